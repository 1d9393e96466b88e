#include "transforms/engine.h"

#include <array>
#include <cstddef>
#include <variant>

#include "expressions/nodes/queries.h"
#include "expressions/walk.h"
#include "stack.h"

namespace tarnwick {
namespace {

// One entry of the work stack: a node not yet processed, or a node whose
// `child_count` children are out of their slots and being transformed.
struct EnterFrame {
  Expression node;
};
struct ExitFrame {
  Expression node;
  std::size_t child_count;
};
using TransformFrame = std::variant<EnterFrame, ExitFrame>;

// After a failure: puts the tree together again from the two stacks without
// running the callback. Frames not processed yet give their nodes as they
// are; a taken-apart node gets back the results of its children. A stack
// that does not fit (a broken invariant) loses the tree.
Expression reassemble(std::vector<TransformFrame>& work, std::vector<Expression>& results,
                      NodeCallback& callback) {
  while (!work.empty()) {
    TransformFrame frame = std::move(work.back());
    work.pop_back();
    if (auto* enter = std::get_if<EnterFrame>(&frame)) {
      results.push_back(std::move(enter->node));
      continue;
    }
    auto& exit = std::get<ExitFrame>(frame);
    if (results.size() < exit.child_count) break;
    const std::size_t first = results.size() - exit.child_count;
    if (restore_children(exit.node, results, first) != exit.child_count) break;
    results.resize(first);
    results.push_back(std::move(exit.node));
  }
  if (!work.empty() || results.size() != 1) {
    callback.lost_part = true;
    return Expression();
  }
  return std::move(results.front());
}

Status run_transform_stack(Expression& tree, NodeCallback& callback) {
  std::vector<TransformFrame> work;
  std::vector<Expression> results;
  std::vector<Expression> children;
  work.emplace_back(EnterFrame{std::move(tree)});
  // A failure at `node`: it goes back where it stood and the tree is put
  // together around it.
  auto stop = [&](Expression node, PassedError error) -> Status {
    results.push_back(std::move(node));
    tree = reassemble(work, results, callback);
    return error;
  };
  auto broken = [&](const char* text) -> Status {
    callback.lost_part = true;
    return Error::internal(text);
  };
  while (!work.empty()) {
    TransformFrame frame = std::move(work.back());
    work.pop_back();
    if (auto* enter = std::get_if<EnterFrame>(&frame)) {
      Expression node = std::move(enter->node);
      if (!can_transform_by_child_slots(node)) {
        if (auto r = transform_node(node, callback); !r)
          return stop(std::move(node), std::move(r).pass_error());
        results.push_back(std::move(node));
        continue;
      }
      children.clear();
      take_children(node, children);
      const std::size_t n = children.size();
      work.emplace_back(ExitFrame{std::move(node), n});
      // Last child pushed first: the first child is processed first.
      for (std::size_t i = n; i-- > 0;) work.emplace_back(EnterFrame{std::move(children[i])});
      continue;
    }
    auto& exit = std::get<ExitFrame>(frame);
    if (results.size() < exit.child_count) return broken(kTransformResultUnderflow);
    const std::size_t first = results.size() - exit.child_count;
    const std::size_t filled = restore_children(exit.node, results, first);
    if (filled < exit.child_count) return broken(kTransformChildCount);
    if (first + filled != results.size()) return broken(kTransformRestoreMismatch);
    results.resize(first);
    if (auto r = callback.apply(exit.node); !r) return stop(std::move(exit.node), std::move(r).pass_error());
    results.push_back(std::move(exit.node));
  }
  if (results.size() != 1) return broken(kTransformResultSize);
  tree = std::move(results.front());
  return {};
}

// The kinds whose children all sit in plain child slots, restored in the
// same order by the generic slot operations.
constexpr std::array kSlotKinds = {
    Kind::Vertica,
    Kind::Literal,
    Kind::Boolean,
    Kind::Null,
    Kind::Identifier,
    Kind::Star,
    Kind::Alias,
    Kind::And,
    Kind::Or,
    Kind::Add,
    Kind::Sub,
    Kind::Mul,
    Kind::Div,
    Kind::Mod,
    Kind::Eq,
    Kind::Neq,
    Kind::Lt,
    Kind::Lte,
    Kind::Gt,
    Kind::Gte,
    Kind::Like,
    Kind::ILike,
    Kind::BitwiseAnd,
    Kind::BitwiseOr,
    Kind::BitwiseXor,
    Kind::Concat,
    Kind::Adjacent,
    Kind::TsMatch,
    Kind::ArrayContainsAll,
    Kind::ArrayContainedBy,
    Kind::ArrayOverlaps,
    Kind::Not,
    Kind::Neg,
    Kind::IsNull,
    Kind::IsTrue,
    Kind::IsFalse,
    Kind::Is,
    Kind::Exists,
    Kind::MemberOf,
    Kind::Function,
    Kind::StorageProperty,
    Kind::Hierarchy,
    Kind::ViewParameter,
    Kind::Call,
    Kind::AggregateFunction,
    Kind::From,
    Kind::Hint,
    Kind::Array,
    Kind::Tuple,
    Kind::Interval,
    Kind::RegexpLike,
    Kind::RegexpReplace,
    Kind::RegexpExtract,
    Kind::Greatest,
    Kind::Least,
    Kind::Coalesce,
    Kind::Lead,
    Kind::Lag,
    Kind::IntDiv,
    Kind::ArrayFunc,
    Kind::ArrayConcat,
    Kind::ArrayIntersect,
    Kind::ArrayZip,
    Kind::MapConcat,
    Kind::JsonArray,
    Kind::JsonQuery,
    Kind::Parameter,
    Kind::Placeholder,
    Kind::TableArgument,
    Kind::NullSafeEq,
    Kind::NullSafeNeq,
    Kind::Any,
    Kind::All,
    Kind::CreateTable,
    Kind::Paren,
    Kind::Cube,
    Kind::Rollup,
    Kind::GroupingSets,
    Kind::PartitionByProperty,
    Kind::SessionParameter,
    Kind::JSONColumnDef,
    Kind::JSONValue,
    Kind::JSONTable,
    Kind::RegexpInstr,
    Kind::RegexpCount,
};

constexpr auto kSlotKindTable = [] {
  std::array<bool, kKindCount> t{};
  for (Kind k : kSlotKinds) t[static_cast<std::size_t>(k)] = true;
  return t;
}();

template <class SetOp>
bool set_operation_by_slots(const SetOp& op) {
  return !op.with && !op.order_by;
}

}  // namespace

Status NodeCallback::apply(Expression& node) {
  has_handed_back_ = false;
  Result<Expression> r = (*this)(std::move(node));
  if (r) {
    node = std::move(*r);
    return {};
  }
  if (has_handed_back_) {
    node = std::move(handed_back_);
    has_handed_back_ = false;
  } else {
    lost_part = true;
  }
  return std::move(r).pass_error();
}

Status transform_in_place(Expression& tree, NodeCallback& callback) {
  callback.lost_part = false;
  return stack::grow_stack([&]() -> Status { return run_transform_stack(tree, callback); });
}

Result<Expression> transform(Expression root, NodeCallback& callback) {
  TW_CHECK(transform_in_place(root, callback));
  return root;
}

bool can_transform_by_child_slots(const Expression& node) {
  if (kSlotKindTable[static_cast<std::size_t>(node.kind())]) return true;
  // Queries take the slot path only without the clauses that the per-kind
  // rows treat specially (joins, WITH, ORDER BY, named windows, SETTINGS).
  if (const auto* s = node.get_if<Kind::Select>()) {
    return s->joins.empty() && !s->with && !s->order_by && !s->windows && !s->settings;
  }
  if (const auto* u = node.get_if<Kind::Union>()) return set_operation_by_slots(*u);
  if (const auto* i = node.get_if<Kind::Intersect>()) return set_operation_by_slots(*i);
  if (const auto* e = node.get_if<Kind::Except>()) return set_operation_by_slots(*e);
  if (const auto* q = node.get_if<Kind::Subquery>()) return !q->order_by;
  return false;
}

}  // namespace tarnwick
