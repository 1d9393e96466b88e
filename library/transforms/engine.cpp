#include "transforms/engine.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "expressions/nodes.h"
#include "expressions/record_traits.h"
#include "expressions/walk.h"
#include "stack.h"
#include "tree/visit.h"

namespace tarnwick {
namespace {

// The pending slots of a run: a slot whose node is still to be opened, or,
// with bit 0 set, one whose children are all rewritten and whose node now
// goes to the callback. Children are rewritten where they sit, so an entry
// stays valid until its node is replaced; the list is borrowed from the
// thread's pool, one per run in progress (the per-kind recursion starts runs
// of its own).
constexpr std::uintptr_t kChildrenDone = 1;
static_assert(alignof(Expression) >= 2, "slot addresses leave bit 0 free");

Expression* slot_of(std::uintptr_t bits) { return reinterpret_cast<Expression*>(bits & ~kChildrenDone); }

// Opens the node in `slot`: marks the entry on top done and appends its
// child slots, first child on top.
void open_slot(std::vector<Expression*>& pending, Expression* slot) {
  pending.back() = reinterpret_cast<Expression*>(reinterpret_cast<std::uintptr_t>(slot) | kChildrenDone);
  const std::size_t first = pending.size();
  collect_children_mut(*slot, pending);
  std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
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
    // Calls whose arguments are all plain slots, the ones a dialect's
    // per-node rows look at.
    Kind::Acos,
    Kind::AddMonths,
    Kind::ApproxTopK,
    Kind::ArgMax,
    Kind::ArgMin,
    Kind::ArrayAppend,
    Kind::ArrayLength,
    Kind::ArrayPrepend,
    Kind::ArraySize,
    Kind::ArraySort,
    Kind::ArrayToString,
    Kind::Ascii,
    Kind::Asin,
    Kind::BitwiseCount,
    Kind::BitwiseLeftShift,
    Kind::BitwiseNot,
    Kind::BitwiseRightShift,
    Kind::Cardinality,
    Kind::Chr,
    Kind::CombinedAggFunc,
    Kind::Contains,
    Kind::Convert,
    Kind::Corr,
    Kind::CosineDistance,
    Kind::CovarPop,
    Kind::CovarSamp,
    Kind::DateBin,
    Kind::DateFromParts,
    Kind::DateFromUnixDate,
    Kind::Day,
    Kind::DayOfMonth,
    Kind::DayOfWeekIso,
    Kind::DayOfYear,
    Kind::Dayname,
    Kind::DecodeCase,
    Kind::EuclideanDistance,
    Kind::ExplodeOuter,
    Kind::ExplodingGenerateSeries,
    Kind::FromTimeZone,
    Kind::GenerateSeries,
    Kind::Glob,
    Kind::HexStringExpr,
    Kind::Initcap,
    Kind::Int64,
    Kind::IsInf,
    Kind::IsNan,
    Kind::JSONArray,
    Kind::JSONArrayAgg,
    Kind::JSONBool,
    Kind::JSONKeysAtDepth,
    Kind::JSONValueArray,
    Kind::JsonArrayAgg,
    Kind::JsonExtractPath,
    Kind::JsonObjectAgg,
    Kind::JsonValue,
    Kind::Localtime,
    Kind::Localtimestamp,
    Kind::LowerHex,
    Kind::MD5Digest,
    Kind::MakeDate,
    Kind::MakeInterval,
    Kind::MakeTimestamp,
    Kind::MethodCall,
    Kind::Month,
    Kind::Monthname,
    Kind::NextDay,
    Kind::Normalize,
    Kind::Nvl2,
    Kind::Overlaps,
    Kind::Overlay,
    Kind::PercentileCont,
    Kind::PercentileDisc,
    Kind::Quarter,
    Kind::Rand,
    Kind::RegexpExtractAll,
    Kind::RegexpSplit,
    Kind::RegrAvgx,
    Kind::RegrAvgy,
    Kind::RegrCount,
    Kind::RegrIntercept,
    Kind::RegrR2,
    Kind::RegrSlope,
    Kind::RegrSxx,
    Kind::RegrSxy,
    Kind::RegrSyy,
    Kind::Round,
    Kind::SHA,
    Kind::SHA1Digest,
    Kind::SHA2Digest,
    Kind::SafeDivide,
    Kind::Second,
    Kind::SimilarTo,
    Kind::SortArray,
    Kind::Soundex,
    Kind::StrPosition,
    Kind::StrToDate,
    Kind::StrToUnix,
    Kind::StringFunc,
    Kind::Systimestamp,
    Kind::TimeFromParts,
    Kind::TimeStrToUnix,
    Kind::TimeToUnix,
    Kind::Timestamp,
    Kind::TimestampDiff,
    Kind::TimestampTrunc,
    Kind::ToDate,
    Kind::ToNumber,
    Kind::ToTimestamp,
    Kind::Translate,
    Kind::TsOrDsToDate,
    Kind::TsOrDsToDatetime,
    Kind::TsOrDsToTimestamp,
    Kind::Typeof,
    Kind::Unhex,
    Kind::Unicode,
    Kind::UnixDate,
    Kind::UnixMicros,
    Kind::UnixMillis,
    Kind::UnixTimestamp,
    Kind::Uuid,
    Kind::Xor,
    Kind::Year,
};

constexpr auto kSlotKindTable = [] {
  std::array<bool, kKindCount> t{};
  for (Kind k : kSlotKinds) t[static_cast<std::size_t>(k)] = true;
  return t;
}();

// The kinds whose records cannot hold a child expression (a literal, an
// identifier, a star, a column): a node of these has no child slot to open.
constexpr auto kLeafKinds = []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<bool, sizeof...(I)>{
      !detail::holds_expr<typename ast::KindRecord<static_cast<Kind>(I)>::type>()...};
}
(std::make_index_sequence<kKindCount>{});

bool has_no_child_slot(const Expression& node) { return kLeafKinds[static_cast<std::size_t>(node.kind())]; }

template <class SetOp>
bool set_operation_by_slots(const SetOp& op) {
  return !op.with && !op.order_by;
}

// `can_transform_by_child_slots`, inlined into the engine's own loop.
inline bool by_child_slots(const Expression& node) {
  if (kSlotKindTable[static_cast<std::size_t>(node.kind())]) return true;
  // Queries take the slot path only without the clauses that the per-kind
  // rows treat specially (joins, WITH, ORDER BY, named windows, SETTINGS).
  switch (node.kind()) {
    case Kind::Select: {
      const auto& s = node.get<Kind::Select>();
      return s.joins.empty() && !s.with && !s.order_by && !s.windows && !s.settings;
    }
    case Kind::Union:
      return set_operation_by_slots(node.get<Kind::Union>());
    case Kind::Intersect:
      return set_operation_by_slots(node.get<Kind::Intersect>());
    case Kind::Except:
      return set_operation_by_slots(node.get<Kind::Except>());
    case Kind::Subquery:
      return !node.get<Kind::Subquery>().order_by;
    default:
      return false;
  }
}

// Rewrites `tree` where it stands. Every node is rewritten in its own slot,
// so a failure leaves the tree as the run left it: the nodes rewritten
// before stay rewritten, the failed node is what its callback handed back,
// the rest is untouched.
template <bool EveryNode>
Status run_in_place(Expression& tree, NodeCallback& callback) {
  tree_detail::PooledList<Expression*> list;
  std::vector<Expression*>& pending = list.list();
  pending.push_back(&tree);
  while (!pending.empty()) {
    const auto bits = reinterpret_cast<std::uintptr_t>(pending.back());
    Expression* slot = slot_of(bits);
    if (bits & kChildrenDone) {
      pending.pop_back();
      TW_CHECK(callback.apply(*slot));
      continue;
    }
    if constexpr (!EveryNode) {
      if (!by_child_slots(*slot)) {
        pending.pop_back();
        TW_CHECK(transform_node(*slot, callback));
        continue;
      }
    }
    // A node with no child slot goes to the callback without being opened.
    if (has_no_child_slot(*slot)) {
      pending.pop_back();
      TW_CHECK(callback.apply(*slot));
      continue;
    }
    open_slot(pending, slot);
  }
  return {};
}

}  // namespace

Status NodeCallback::call(Expression& node) {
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
  return stack::grow_stack([&]() -> Status {
    // A root that the per-kind recursion takes, or that has no child slot,
    // needs no list of pending slots (most children that a row visits).
    if (!by_child_slots(tree)) return transform_node(tree, callback);
    if (has_no_child_slot(tree)) return callback.apply(tree);
    return run_in_place<false>(tree, callback);
  });
}

Result<Expression> transform(Expression root, NodeCallback& callback) {
  TW_CHECK(transform_in_place(root, callback));
  return root;
}

Result<Expression> transform_every_node(Expression root, NodeCallback& callback) {
  callback.lost_part = false;
  TW_CHECK(stack::grow_stack([&]() -> Status { return run_in_place<true>(root, callback); }));
  return root;
}

bool transform_reaches_children(Kind kind) {
  return kSlotKindTable[static_cast<std::size_t>(kind)] || has_transform_row(kind);
}

bool can_transform_by_child_slots(const Expression& node) { return by_child_slots(node); }

}  // namespace tarnwick
