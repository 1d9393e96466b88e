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

Result<Expression> run_transform_stack(Expression root, NodeCallback& callback) {
  std::vector<TransformFrame> work;
  std::vector<Expression> results;
  std::vector<Expression> children;
  work.emplace_back(EnterFrame{std::move(root)});
  while (!work.empty()) {
    TransformFrame frame = std::move(work.back());
    work.pop_back();
    if (auto* enter = std::get_if<EnterFrame>(&frame)) {
      Expression node = std::move(enter->node);
      if (!can_transform_by_child_slots(node)) {
        auto r = transform_node(std::move(node), callback);
        if (!r) return std::move(r).error();
        results.push_back(std::move(*r));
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
    if (results.size() < exit.child_count) return Error::internal(kTransformResultUnderflow);
    const std::size_t first = results.size() - exit.child_count;
    const std::size_t filled = restore_children(exit.node, results, first);
    if (filled < exit.child_count) return Error::internal(kTransformChildCount);
    if (first + filled != results.size()) return Error::internal(kTransformRestoreMismatch);
    results.resize(first);
    auto r = callback(std::move(exit.node));
    if (!r) return std::move(r).error();
    results.push_back(std::move(*r));
  }
  if (results.size() != 1) return Error::internal(kTransformResultSize);
  return std::move(results.front());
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

Result<Expression> transform(Expression root, NodeCallback& callback) {
  return stack::grow_stack(
      [&]() -> Result<Expression> { return run_transform_stack(std::move(root), callback); });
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
