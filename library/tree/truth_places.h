// Where a node reads a value and where it reads a truth value: the places a
// target without a boolean value type must convert what stands there (a
// truth value where a value is read, a value where a condition is). The
// facts of a tree (`kMisplacedTruthKind`, tree/budget.h) and the rewrite
// that converts them both read the places from here, so that the facts
// name every place the rewrite would change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes.h"
#include "text.h"
#include "tree/kind_set.h"

namespace tarnwick {

enum class TruthPlace : std::uint8_t {
  Value,       // a value: a truth value there becomes one
  Condition,   // a condition: a value there becomes a truth value
  Aggregated,  // what an aggregate of numbers reads (SUM, MIN, MAX, COUNT, a call by name): a number
  Averaged,    // what AVG reads: a number with its fraction
  Text,        // what a concatenation or a string aggregate reads: a text
};

namespace truth_places_detail {

// Whether a record holds values only: an operator's or a call's of one,
// two or any number of values, a row's, and a window call's of a value
// taken from another row.
template <class Record>
constexpr bool holds_operand_values() {
  return std::is_same_v<Record, ast::BinaryOp> || std::is_same_v<Record, ast::UnaryOp> ||
         std::is_same_v<Record, ast::UnaryFunc> || std::is_same_v<Record, ast::BinaryFunc> ||
         std::is_same_v<Record, ast::VarArgFunc> || std::is_same_v<Record, ast::LeadLagFunc> ||
         std::is_same_v<Record, ast::ValueFunc> || std::is_same_v<Record, ast::NthValueFunc>;
}

}  // namespace truth_places_detail

// The kinds whose every child is a value: the operators and the calls of
// one, two or any number of values (AND, OR and NOT apart: they read
// conditions, a concatenation texts), the rows of VALUES, IN and BETWEEN, a window
// call's value of another row (LEAD, LAG, FIRST_VALUE, NTH_VALUE, ...) and
// a call by its name.
inline constexpr KindSet kValueOperandKinds = [] {
  constexpr auto flags = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<bool, kKindCount>{
        truth_places_detail::holds_operand_values<typename ast::KindRecord<static_cast<Kind>(I)>::type>()...};
  }
  (std::make_index_sequence<kKindCount>{});
  // AND, OR and NOT read conditions; a concatenation reads texts.
  constexpr KindSet kApart{Kind::And, Kind::Or, Kind::Not, Kind::Concat};
  KindSet out{Kind::In, Kind::Between, Kind::Values, Kind::Function, Kind::Anonymous};
  for (std::size_t i = 0; i < kKindCount; ++i) {
    if (flags[i] && !kApart.has(static_cast<Kind>(i))) out.add(static_cast<Kind>(i));
  }
  return out;
}();

namespace truth_places_detail {

template <Kind... K>
constexpr KindSet agg_func_kinds() {
  static_assert((std::is_same_v<typename ast::KindRecord<K>::type, ast::AggFunc> && ...));
  return KindSet{K...};
}

}  // namespace truth_places_detail

// The aggregates of one value that read it as a number (their record is
// `AggFunc`): a truth value there is the number 1 or 0.
inline constexpr KindSet kNumberAggregateKinds =
    truth_places_detail::agg_func_kinds<Kind::Sum, Kind::Avg, Kind::Min, Kind::Max, Kind::AnyValue,
                                        Kind::Stddev, Kind::StddevPop, Kind::StddevSamp, Kind::Variance,
                                        Kind::VarPop, Kind::VarSamp, Kind::ApproxDistinct,
                                        Kind::ApproxCountDistinct>();

// A call by name that joins texts: the index of its first argument read as
// a text (CONCAT's every argument, CONCAT_WS's after the separator), or
// `kNoTextArguments`. Its arguments are places of `kValueOperandKinds`
// (a value or a text, both places).
inline constexpr std::size_t kNoTextArguments = static_cast<std::size_t>(-1);
inline std::size_t first_text_argument(const Expression& node) {
  const auto* call = node.get_if<Kind::Function>();
  if (!call) return kNoTextArguments;
  if (word_equal(call->name, "concat")) return 0;
  if (word_equal(call->name, "concat_ws")) return 1;
  return kNoTextArguments;
}

// The kinds whose places `for_each_truth_place` names, one by one.
inline constexpr KindSet kNamedTruthPlaceKinds =
    kNumberAggregateKinds |
    KindSet{Kind::And,         Kind::Or,     Kind::Not,         Kind::Case,     Kind::IfFunc,
            Kind::Alias,       Kind::Cast,   Kind::TryCast,     Kind::SafeCast, Kind::WindowFunction,
            Kind::WithinGroup, Kind::Select, Kind::JoinedTable, Kind::Count,    Kind::AggregateFunction,
            Kind::Update,      Kind::Insert, Kind::Tuple,       Kind::Concat,   Kind::StringAgg,
            Kind::GroupConcat, Kind::IsNull};
static_assert(!kNamedTruthPlaceKinds.intersects(kValueOperandKinds));

// The kinds whose places are read only where the node itself stands as a
// value: what a CASE, an IF, an alias, a cast, a row value or a window's
// keys give is the node's own value (a row's items are values where the row
// is one: a MERGE's SET list or a table option list is a row too). The
// places of the other kinds are places wherever the node stands.
inline constexpr KindSet kValueWrapperKinds{Kind::Case,           Kind::IfFunc,      Kind::Alias,
                                            Kind::Cast,           Kind::TryCast,     Kind::SafeCast,
                                            Kind::WindowFunction, Kind::WithinGroup, Kind::Tuple};

// Calls `f(slot, place)` for each place a node of `kNamedTruthPlaceKinds`
// holds (absent optional slots skipped), in slot order, until `f` answers
// true; answers whether it did. A node of `kValueOperandKinds` holds a
// value in every child (its children are not named here); a node of any
// other kind holds no place.
template <class Node, class F>
bool for_each_truth_place(Node& node, F&& f) {
  constexpr bool kConst = std::is_const_v<Node>;
  using Ex = std::conditional_t<kConst, const Expression, Expression>;
  auto at = [&f](auto& slot, TruthPlace place) -> bool {
    using Slot = std::remove_cvref_t<decltype(slot)>;
    if constexpr (std::is_same_v<Slot, Expression>) {
      return f(static_cast<Ex&>(slot), place);
    } else {
      return slot && f(static_cast<Ex&>(*slot), place);
    }
  };
  auto all = [&at](auto& list, TruthPlace place) -> bool {
    for (auto& e : list) {
      if (at(e, place)) return true;
    }
    return false;
  };
  auto keys = [&at](auto& items) -> bool {
    for (auto& item : items) {
      if (at(item.this_, TruthPlace::Value)) return true;
      if (item.with_fill) {
        auto& fill = *item.with_fill;
        if (at(fill.from_, TruthPlace::Value) || at(fill.to, TruthPlace::Value) ||
            at(fill.step, TruthPlace::Value) || at(fill.staleness, TruthPlace::Value) ||
            at(fill.interpolate, TruthPlace::Value))
          return true;
      }
    }
    return false;
  };
  auto joins = [&at](auto& list) -> bool {
    for (auto& join : list) {
      if (at(join.on, TruthPlace::Condition) || at(join.match_condition, TruthPlace::Condition)) return true;
    }
    return false;
  };
  constexpr TruthPlace V = TruthPlace::Value;
  constexpr TruthPlace C = TruthPlace::Condition;
  switch (node.kind()) {
    case Kind::And:
    case Kind::Or: {
      auto& op =
          *static_cast<std::conditional_t<kConst, const ast::BinaryOp, ast::BinaryOp>*>(node.payload());
      return at(op.left, C) || at(op.right, C);
    }
    case Kind::Not:
      return at(node.template get<Kind::Not>().this_, C);
    case Kind::Case: {
      auto& c = node.template get<Kind::Case>();
      if (at(c.operand, V)) return true;
      // With an operand the WHENs are values compared with it.
      for (auto& [when, result] : c.whens) {
        if (at(when, c.operand ? V : C) || at(result, V)) return true;
      }
      return at(c.else_, V);
    }
    case Kind::IfFunc: {
      auto& i = node.template get<Kind::IfFunc>();
      return at(i.condition, C) || at(i.true_value, V) || at(i.false_value, V);
    }
    case Kind::Alias:
      return at(node.template get<Kind::Alias>().this_, V);
    case Kind::IsNull:
      // A truth value tested for NULL is a value there.
      return at(node.template get<Kind::IsNull>().this_, V);
    case Kind::Tuple:
      return all(node.template get<Kind::Tuple>().expressions, V);
    case Kind::Cast:
    case Kind::TryCast:
    case Kind::SafeCast: {
      auto& cast = *static_cast<std::conditional_t<kConst, const ast::Cast, ast::Cast>*>(node.payload());
      return at(cast.this_, V) || at(cast.default_, V);
    }
    case Kind::WindowFunction: {
      auto& w = node.template get<Kind::WindowFunction>();
      return all(w.over.partition_by, V) || keys(w.over.order_by) || (w.keep && keys(w.keep->order_by));
    }
    case Kind::WithinGroup:
      return keys(node.template get<Kind::WithinGroup>().order_by);
    case Kind::Select: {
      auto& s = node.template get<Kind::Select>();
      if (all(s.expressions, V) || joins(s.joins) || at(s.prewhere, C)) return true;
      if (s.where_clause && at(s.where_clause->this_, C)) return true;
      if (s.group_by && all(s.group_by->expressions, V)) return true;
      if (s.having && at(s.having->this_, C)) return true;
      if (s.qualify && at(s.qualify->this_, C)) return true;
      if (s.order_by && keys(s.order_by->expressions)) return true;
      if (s.distribute_by && all(s.distribute_by->expressions, V)) return true;
      if (s.cluster_by && keys(s.cluster_by->expressions)) return true;
      if (s.sort_by && keys(s.sort_by->expressions)) return true;
      if (s.limit_by && all(*s.limit_by, V)) return true;
      if (s.distinct_on && all(*s.distinct_on, V)) return true;
      if (s.windows) {
        for (auto& window : *s.windows) {
          if (all(window.spec.partition_by, V) || keys(window.spec.order_by)) return true;
        }
      }
      return false;
    }
    case Kind::JoinedTable:
      return joins(node.template get<Kind::JoinedTable>().joins);
    case Kind::Count:
      return at(node.template get<Kind::Count>().this_, TruthPlace::Aggregated);
    case Kind::Sum:
    case Kind::Avg:
    case Kind::Min:
    case Kind::Max:
    case Kind::AnyValue:
    case Kind::Stddev:
    case Kind::StddevPop:
    case Kind::StddevSamp:
    case Kind::Variance:
    case Kind::VarPop:
    case Kind::VarSamp:
    case Kind::ApproxDistinct:
    case Kind::ApproxCountDistinct: {
      auto& agg = *static_cast<std::conditional_t<kConst, const ast::AggFunc, ast::AggFunc>*>(node.payload());
      return at(agg.this_, node.kind() == Kind::Avg ? TruthPlace::Averaged : TruthPlace::Aggregated);
    }
    case Kind::Concat: {
      auto& op =
          *static_cast<std::conditional_t<kConst, const ast::BinaryOp, ast::BinaryOp>*>(node.payload());
      return at(op.left, TruthPlace::Text) || at(op.right, TruthPlace::Text);
    }
    case Kind::StringAgg:
      return at(node.template get<Kind::StringAgg>().this_, TruthPlace::Text);
    case Kind::GroupConcat:
      return at(node.template get<Kind::GroupConcat>().this_, TruthPlace::Text);
    case Kind::AggregateFunction:
      return all(node.template get<Kind::AggregateFunction>().args, TruthPlace::Aggregated);
    case Kind::Update:
      for (auto& [column, value] : node.template get<Kind::Update>().set) {
        if (at(value, V)) return true;
      }
      return false;
    case Kind::Insert:
      for (auto& row : node.template get<Kind::Insert>().values) {
        if (all(row, V)) return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace tarnwick
