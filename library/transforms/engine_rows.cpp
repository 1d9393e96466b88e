// The per-kind recursion of the transform engine.
//
// Which slots of a kind are visited, in which order and by which step, is
// data: one row per kind below. A row step names a field path of the
// catalogue; plain expression steps select the node's child slots by their
// field-name path (list indexes and tuple positions do not count), so they
// follow the catalogue's slot order without code per kind. Each row runs
// over the typed record of its kind, and every name of a step's path is
// matched against the generated constant field lists (`FieldTable`) when
// the step is compiled: a slot step goes down the members its path names,
// a typed step takes the member of its name and type, and no field name is
// compared while a tree is walked. Each row's steps are unrolled into one
// runner per kind, followed by every child slot of the fields that no step
// names (a table's row, with its clause step, excepted). A kind without a
// row never comes here: the engine opens it by its child slots. A row
// without steps (TW_WHOLE) hands its node to the callback with the subtree
// untouched.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "expressions/field_list.h"
#include "expressions/nodes.h"
#include "expressions/record_ops.h"
#include "expressions/record_traits.h"
#include "transforms/engine.h"
#include "transforms/slot_transforms.h"

namespace tarnwick {
namespace {

enum class Step : std::uint8_t {
  Each,           // strict: every child slot whose field path is `path`
  EachUnder,      // strict: every child slot whose field path starts with `path`
  Lenient,        // lenient rule on every child slot whose field path is `path`
  FirstError,     // first-error walk over every child slot under `path`
  JoinList,       // [Join]: this and on, then the callback on the Join
  EachJoin,       // [Join] through transform_join
  EachTableRef,   // [TableRef] through transform_table_ref
  TableRef,       // TableRef through transform_table_ref
  From,           // From through transform_from
  OrderedItems,   // [Ordered] (or an OrderBy's items), lenient
  OrderedStrict,  // [Ordered], strict
  OrderedList,    // OrderBy through transform_ordered_list
  WindowOrders,   // [NamedWindow]: the ordering items of each window, lenient
  DataType,       // DataType through transform_data_type
  Output,         // OutputClause through transform_output_clause
  WithClause,     // With through transform_with_clause
  Clauses,        // the `when` and `changes` clause records of a table
  Kept,           // a field left as it is, for the node's own rules to read whole
};

// A step and the dotted field path it takes, split once, when the table is
// built, into the names a slot's path is compared with.
struct RowStep {
  static constexpr std::size_t kNames = 4;
  Step step{};
  std::string_view path;
  std::array<std::string_view, kNames> names{};
  std::size_t depth = 0;

  constexpr RowStep() = default;
  constexpr RowStep(Step s, std::string_view p) : step(s), path(p) {
    if (p.empty()) return;
    std::size_t pos = 0;
    for (;;) {
      const std::size_t dot = p.find('.', pos);
      const std::string_view name = p.substr(pos, dot == std::string_view::npos ? dot : dot - pos);
      if (depth < kNames) names[depth] = name;
      ++depth;
      if (dot == std::string_view::npos) break;
      pos = dot + 1;
    }
  }
};

struct Row {
  Kind kind;
  std::array<RowStep, 14> steps;
};

using S = Step;

#define TW_ROW(KIND, ...) \
  Row {                   \
    Kind::KIND, {         \
      { __VA_ARGS__ }     \
    }                     \
  }
#define TW_WHOLE(KIND) \
  Row {                \
    Kind::KIND, {}     \
  }
#define TW_AGG(KIND)                                                                                        \
  TW_ROW(KIND, {S::Each, "this"}, {S::Each, "filter"}, {S::Each, "order_by.this"}, {S::Each, "having_max"}, \
         {S::Each, "limit"})

// clang-format off
constexpr Row kRows[] = {
    // Kinds whose every expression slot is visited.
    TW_ROW(Upper, {S::Each, "this"}), TW_ROW(Lower, {S::Each, "this"}), TW_ROW(Length, {S::Each, "this"}),
    TW_ROW(LTrim, {S::Each, "this"}), TW_ROW(RTrim, {S::Each, "this"}), TW_ROW(Reverse, {S::Each, "this"}),
    TW_ROW(Abs, {S::Each, "this"}), TW_ROW(Sqrt, {S::Each, "this"}), TW_ROW(Cbrt, {S::Each, "this"}),
    TW_ROW(Ln, {S::Each, "this"}), TW_ROW(Exp, {S::Each, "this"}), TW_ROW(Sign, {S::Each, "this"}),
    TW_ROW(Date, {S::Each, "this"}), TW_ROW(DateTrunc, {S::Each, "this"}), TW_ROW(Extract, {S::Each, "this"}),
    TW_ROW(ParseJson, {S::Each, "this"}), TW_ROW(ToJson, {S::Each, "this"}),
    TW_ROW(Hour, {S::Each, "this"}), TW_ROW(Minute, {S::Each, "this"}), TW_ROW(DayOfWeek, {S::Each, "this"}),
    TW_ROW(WeekOfYear, {S::Each, "this"}), TW_ROW(LastDay, {S::Each, "this"}),
    TW_ROW(StartsWith, {S::Each, "this"}, {S::Each, "expression"}), TW_ROW(ByteLength, {S::Each, "this"}),
    TW_ROW(EndsWith, {S::Each, "this"}, {S::Each, "expression"}),
    TW_ROW(ArrayDistinct, {S::Each, "this"}), TW_ROW(Explode, {S::Each, "this"}),
    TW_ROW(Power, {S::Each, "this"}, {S::Each, "expression"}),
    TW_ROW(DateDiff, {S::Each, "this"}, {S::Each, "expression"}),
    TW_ROW(IfNull, {S::Each, "this"}, {S::Each, "expression"}),
    TW_ROW(Nvl, {S::Each, "this"}, {S::Each, "expression"}),
    TW_ROW(ModFunc, {S::Each, "this"}, {S::Each, "expression"}),
    TW_ROW(ArrayContains, {S::Each, "this"}, {S::Each, "expression"}),
    TW_ROW(ArrayPosition, {S::Each, "this"}, {S::Each, "expression"}),
    TW_ROW(ArrayExcept, {S::Each, "this"}, {S::Each, "expression"}),
    TW_ROW(MapFromArrays, {S::Each, "this"}, {S::Each, "expression"}),
    TW_ROW(MapContainsKey, {S::Each, "this"}, {S::Each, "expression"}),
    TW_ROW(ElementAt, {S::Each, "this"}, {S::Each, "expression"}),
    TW_ROW(Filter, {S::Each, "this"}, {S::Each, "expression"}),
    TW_ROW(PipeOperator, {S::Each, "this"}, {S::Each, "expression"}),
    TW_ROW(Trim, {S::Each, "this"}, {S::Each, "characters"}),
    TW_ROW(Log, {S::Each, "this"}, {S::Each, "base"}),
    TW_ROW(Left, {S::Each, "this"}, {S::Each, "length"}),
    TW_ROW(Right, {S::Each, "this"}, {S::Each, "length"}),
    TW_ROW(Repeat, {S::Each, "this"}, {S::Each, "times"}),
    TW_ROW(Split, {S::Each, "this"}, {S::Each, "delimiter"}),
    TW_ROW(Subscript, {S::Each, "this"}, {S::Each, "index"}),
    TW_ROW(DateAdd, {S::Each, "this"}, {S::Each, "interval"}),
    TW_ROW(DateSub, {S::Each, "this"}, {S::Each, "interval"}),
    TW_ROW(Count, {S::Each, "this"}, {S::Each, "filter"}),
    TW_ROW(Between, {S::Each, "this"}, {S::Each, "low"}, {S::Each, "high"}),
    TW_ROW(Substring, {S::Each, "this"}, {S::Each, "start"}, {S::Each, "length"}),
    TW_ROW(Replace, {S::Each, "this"}, {S::Each, "old"}, {S::Each, "new"}),
    TW_ROW(Lpad, {S::Each, "this"}, {S::Each, "length"}, {S::Each, "fill"}),
    TW_ROW(Rpad, {S::Each, "this"}, {S::Each, "length"}, {S::Each, "fill"}),
    TW_ROW(ArraySlice, {S::Each, "this"}, {S::Each, "start"}, {S::Each, "end"}),
    TW_ROW(IfFunc, {S::Each, "condition"}, {S::Each, "true_value"}, {S::Each, "false_value"}),
    TW_ROW(Cte, {S::Each, "this"}),
    TW_ROW(NamedArgument, {S::Each, "value"}),
    TW_ROW(Prepare, {S::Each, "statement"}),
    TW_ROW(CreateTask, {S::Each, "body"}),
    TW_ROW(ConcatWs, {S::Each, "separator"}, {S::Each, "expressions"}),
    TW_ROW(Unnest, {S::Each, "this"}, {S::Each, "expressions"}),
    TW_ROW(MapFunc, {S::Each, "keys"}, {S::Each, "values"}),
    TW_ROW(Struct, {S::Each, "fields"}),
    TW_AGG(Sum), TW_AGG(Avg), TW_AGG(Min), TW_AGG(Max), TW_AGG(CountIf), TW_AGG(Stddev), TW_AGG(StddevPop),
    TW_AGG(StddevSamp), TW_AGG(Variance), TW_AGG(VarPop), TW_AGG(VarSamp), TW_AGG(Median), TW_AGG(Mode),
    TW_AGG(First), TW_AGG(Last), TW_AGG(AnyValue), TW_AGG(ApproxDistinct), TW_AGG(ApproxCountDistinct),
    TW_AGG(LogicalAnd), TW_AGG(LogicalOr), TW_AGG(Skewness), TW_AGG(ArrayConcatAgg), TW_AGG(ArrayUniqueAgg),
    TW_AGG(BoolXorAgg), TW_AGG(BitwiseAndAgg), TW_AGG(BitwiseOrAgg), TW_AGG(BitwiseXorAgg),

    // Kinds with typed slots, lists of records, or only some slots visited.
    TW_ROW(Select, {S::Each, "query_hints"}, {S::FirstError, "vertica"}, {S::Each, "expressions"},
           {S::Each, "from.expressions"}, {S::JoinList, "joins"}, {S::Each, "lateral_views.this"},
           {S::Each, "where_clause.this"}, {S::Each, "group_by.expressions"}, {S::Each, "having.this"},
           {S::Lenient, "with.ctes.this"}, {S::Lenient, "with.search"}, {S::OrderedItems, "order_by"},
           {S::WindowOrders, "windows"},
           {S::Each, "qualify.this"}),
    TW_ROW(Union, {S::Each, "left"}, {S::Each, "right"}, {S::OrderedItems, "order_by"}, {S::Lenient, "with.ctes.this"},
           {S::Lenient, "with.search"}),
    TW_ROW(Intersect, {S::Each, "left"}, {S::Each, "right"}, {S::OrderedItems, "order_by"}, {S::Lenient, "with.ctes.this"},
           {S::Lenient, "with.search"}),
    TW_ROW(Except, {S::Each, "left"}, {S::Each, "right"}, {S::OrderedItems, "order_by"}, {S::Lenient, "with.ctes.this"},
           {S::Lenient, "with.search"}),
    TW_ROW(Subquery, {S::Each, "this"}, {S::OrderedList, "order_by"}),
    TW_ROW(With, {S::Lenient, "ctes.this"}),
    TW_ROW(Insert, {S::Each, "values"}, {S::Each, "query"}, {S::Each, "returning"}, {S::Each, "on_conflict"}),
    TW_ROW(Update, {S::TableRef, "table"}, {S::EachTableRef, "extra_tables"}, {S::EachJoin, "table_joins"},
           {S::Lenient, "set"}, {S::From, "from_clause"}, {S::EachJoin, "from_joins"},
           {S::Each, "where_clause.this"}, {S::Each, "returning"}, {S::Output, "output"},
           {S::WithClause, "with"}, {S::Each, "limit"}, {S::OrderedList, "order_by"}),
    TW_ROW(Delete, {S::TableRef, "table"}, {S::EachTableRef, "using"}, {S::Each, "where_clause.this"},
           {S::Output, "output"}, {S::WithClause, "with"}, {S::Each, "limit"}, {S::OrderedList, "order_by"},
           {S::Each, "returning"}, {S::EachTableRef, "tables"}, {S::EachJoin, "joins"}),
    TW_ROW(Upsert, {S::TableRef, "table"}, {S::Each, "source"}, {S::Each, "partition"}, {S::Each, "condition"}),
    // transform_table_ref spares a table without these clauses the run
    // when the callback does not look at tables.
    TW_ROW(Table, {S::Clauses, ""}),
    TW_ROW(JoinedTable, {S::Each, "left"}, {S::JoinList, "joins"}, {S::Each, "lateral_views.this"}),
    TW_ROW(WindowFunction, {S::Each, "this"}, {S::Each, "over.partition_by"}, {S::OrderedStrict, "over"}),
    // The aggregate under WITHIN GROUP is read whole by the rules of the
    // ordered-set form (LISTAGG with its ordering).
    TW_ROW(WithinGroup, {S::OrderedItems, "order_by"}, {S::Kept, "this"}),
    TW_ROW(StringAgg, {S::Each, "this"}, {S::OrderedItems, "order_by"}),
    TW_ROW(GroupConcat, {S::Each, "this"}), TW_ROW(ListAgg, {S::Each, "this"}), TW_ROW(ArrayAgg, {S::Each, "this"}),
    TW_ROW(Ordered, {S::Each, "this"}, {S::EachUnder, "with_fill"}),
    TW_ROW(Cast, {S::Each, "this"}, {S::DataType, "to"}),
    TW_ROW(TryCast, {S::Each, "this"}, {S::DataType, "to"}),
    TW_ROW(SafeCast, {S::Each, "this"}, {S::DataType, "to"}),
    TW_ROW(Case, {S::Each, "operand"}, {S::Lenient, "whens"}, {S::Each, "else_"}),
    TW_ROW(In, {S::Each, "this"}, {S::Each, "expressions"}, {S::Each, "query"}),
    TW_ROW(Floor, {S::Each, "this"}), TW_ROW(Ceil, {S::Each, "this"}),
    TW_ROW(JsonExtract, {S::Each, "this"}, {S::Each, "path"}),
    TW_ROW(JsonExtractScalar, {S::Each, "this"}, {S::Each, "path"}),
    TW_ROW(Lambda, {S::Each, "body"}),
    TW_ROW(Describe, {S::Each, "target"}),
    TW_ROW(CreateView, {S::Each, "query"}),
    TW_ROW(CreateFunction, {S::EachUnder, "body"}),
    TW_ROW(CreateProcedure, {S::EachUnder, "body"}),
    TW_ROW(Execute, {S::Each, "this"}, {S::Each, "arguments"}, {S::Each, "parameters.value"}),
    TW_ROW(HistoricalData, {S::Each, "expression"}),
    TW_ROW(Changes, {S::Each, "at_before"}, {S::Each, "end"}),
    TW_ROW(Lateral, {S::Each, "this"}),
    TW_ROW(JSONExtract, {S::Each, "this"}, {S::Each, "expression"}),
    TW_ROW(JSONExtractScalar, {S::Each, "this"}, {S::Each, "expression"}),
    TW_ROW(StrToTime, {S::Each, "this"}),
    TW_ROW(TimeToStr, {S::Each, "this"}),
    TW_ROW(UnixToTime, {S::Each, "this"}),
    TW_ROW(JsonObject, {S::Each, "pairs"}),

    // Kinds handed over whole. AT TIME ZONE: its rows read the type of its
    // value as it was written (a cast to a zoned type, CURRENT_TIMESTAMP),
    // which a rewrite of the value first would change.
    TW_WHOLE(AtTimeZone),
};
// clang-format on
#undef TW_AGG
#undef TW_WHOLE
#undef TW_ROW

constexpr auto kRowIndex = [] {
  std::array<std::int16_t, kKindCount> index{};
  for (auto& i : index) i = -1;
  for (std::size_t r = 0; r < std::size(kRows); ++r)
    index[static_cast<std::size_t>(kRows[r].kind)] = static_cast<std::int16_t>(r);
  return index;
}();

// Whether a step selects child slots by its path (the others are typed).
constexpr bool slot_step(Step s) {
  return s == Step::Each || s == Step::EachUnder || s == Step::Lenient || s == Step::FirstError;
}
constexpr bool or_under_step(Step s) { return s == Step::EachUnder || s == Step::FirstError; }

// What a slot step does with each slot it selects, in slot order: the
// strict rule, or the lenient one for a lenient step. The first failure
// ends the step: the slots after it are passed by. A slot is rewritten as
// soon as the walk reaches it; rewriting a child replaces only that child,
// so the slots still to come stay where the walk finds them.
class SlotRun {
 public:
  SlotRun(NodeCallback& callback, bool lenient) : callback_(callback), lenient_(lenient) {}
  void operator()(Expression& slot) {
    if (!status_) return;
    Status r = lenient_ ? transform_lenient(slot, callback_) : transform_in_place(slot, callback_);
    if (!r) status_ = std::move(r);
  }
  Status take() { return std::move(status_); }

 private:
  NodeCallback& callback_;
  bool lenient_;
  Status status_;
};

// The step `I` of the row of kind `K`.
template <Kind K, std::size_t I>
constexpr const RowStep& kStepOf = kRows[kRowIndex[static_cast<std::size_t>(K)]].steps[I];

// The generated constant field list of a record type: what a step finds in
// it by name is found when the step's code is compiled.
template <class R>
using FieldsOf = ast::FieldTable<std::remove_const_t<R>>;

template <std::size_t J, class R>
auto& field_at(R& record) {
  return record.*std::get<J>(FieldsOf<R>::kMembers);
}

template <class R, std::size_t J>
using FieldType = std::remove_cvref_t<decltype(field_at<J>(std::declval<R&>()))>;

// Calls `f(std::integral_constant<std::size_t, J>{})` for each field J of a
// record type, in field order.
template <class R, class F>
void each_field(F&& f) {
  [&f]<std::size_t... J>(std::index_sequence<J...>) { (f(std::integral_constant<std::size_t, J>{}), ...); }
  (std::make_index_sequence<std::remove_const_t<R>::kFieldCount>{});
}

// The child slots the slot step `I` of kind `K`'s row selects below a
// value, through the constant field lists: a field is entered only when its
// name is the step's name at that depth (list indexes, tuple positions and
// the positional fields of an alternative add no depth), so the walk goes
// down the step's own path, and each record on the way reaches only the
// fields that the step can enter. At the end of the path a strict step
// takes the slots reached without another name, an `or_under` step every
// slot below.
template <Kind K, std::size_t I>
class PathSlots {
 public:
  explicit PathSlots(SlotRun& run) : run_(run) {}

  template <std::size_t D, class T>
  void value(T& v) {
    Below<D> below{*this};
    detail::visit_shape(v, below);
  }

  template <std::size_t D, class R>
  void record(R& r) {
    each_field<R>([&](auto j) {
      constexpr std::size_t kJ = decltype(j)::value;
      constexpr FieldInfo kInfo = FieldsOf<R>::kInfo[kJ];
      auto& member = field_at<kJ>(r);
      if constexpr (detail::holds_expr<decltype(member)>() && kInfo.walk) {
        if constexpr (kInfo.is_positional()) {
          value<D>(member);
        } else if constexpr (D == kStep.depth) {
          // A name past the end of the path: only an `or_under` step looks
          // below it.
          if constexpr (kOrUnder) all(member);
        } else if constexpr (kInfo.name == kStep.names[D]) {
          value<D + 1>(member);
        }
      }
    });
  }

 private:
  static constexpr const RowStep& kStep = kStepOf<K, I>;
  static constexpr bool kOrUnder = or_under_step(kStep.step);

  // The shape walk below one field at depth `D` of the path: list indexes
  // and tuple positions add no depth.
  template <std::size_t D>
  struct Below {
    static constexpr bool kExpressionsOnly = true;
    PathSlots& self;
    void expr(Expression& e) {
      if constexpr (D == kStep.depth) self.run_(e);
    }
    template <class R>
    void record(R& r) {
      self.template record<D>(r);
    }
  };

  struct RunAll : detail::NoPath {
    SlotRun& run;
    void expr(Expression& e) { run(e); }
  };

  // Every slot below a value whose path already holds the step's names.
  template <class T>
  void all(T& v) {
    RunAll ctx{{}, run_};
    detail::slots(ctx, v);
  }

  SlotRun& run_;
};

// Whether a field of type `M` is the `T` a typed step looks for: the value
// itself, or an optional or a box answering for the value inside.
template <class M, class T>
constexpr bool holds_typed() {
  if constexpr (std::is_same_v<M, T>) {
    return true;
  } else if constexpr (detail::kHasInner<M>) {
    return std::is_same_v<detail::Inner<M>, T>;
  } else {
    return false;
  }
}

// The index of the first field of records `R` named `name` that holds a
// `T`, or the field count when there is none.
template <class T, class R>
constexpr std::size_t typed_field_index(std::string_view name) {
  constexpr auto kHolds = []<std::size_t... J>(std::index_sequence<J...>) {
    return std::array<bool, sizeof...(J)>{holds_typed<FieldType<R, J>, T>()...};
  }
  (std::make_index_sequence<R::kFieldCount>{});
  for (std::size_t j = 0; j < R::kFieldCount; ++j) {
    const FieldInfo& fi = FieldsOf<R>::kInfo[j];
    if (kHolds[j] && !fi.is_positional() && fi.name == name) return j;
  }
  return R::kFieldCount;
}

// The value of the field that the typed step `I` of kind `K`'s row takes as
// a `T`, or null when the record has none (or an absent one).
template <class T, Kind K, std::size_t I, class R>
T* typed_field(R& record) {
  constexpr std::size_t kJ = typed_field_index<T, R>(kStepOf<K, I>.path);
  if constexpr (kJ == R::kFieldCount) {
    return nullptr;
  } else {
    auto& member = field_at<kJ>(record);
    if constexpr (std::is_same_v<FieldType<R, kJ>, T>) {
      return &member;
    } else {
      return detail::inner_value(member);
    }
  }
}

// A `when` or `changes` clause of a table, wrapped as a node of its own kind
// for a full run; a result of another kind leaves the clause absent. After a
// failure the clause is kept as the run left it.
template <Kind K, class Clause>
Status transform_clause(Clause& clause, NodeCallback& callback) {
  if (!clause) return {};
  Expression wrapped = Expression::make<K>(std::move(*clause));
  Status r = transform_in_place(wrapped, callback);
  if (auto* back = wrapped.template get_if<K>()) {
    clause = std::move(*back);
  } else {
    clause.reset();
    if (!r) callback.lost_part = true;
  }
  return r;
}

// One step of a row over the node's record; which step it is, and so what
// it takes and where, is known when the row's runner is compiled.
template <Kind K, std::size_t I, class R>
Status run_step(Expression& node, R& record, NodeCallback& callback) {
  constexpr const RowStep& rs = kStepOf<K, I>;
  if constexpr (slot_step(rs.step)) {
    // The first-error walk differs from the strict rule only in when the
    // error is reported (after the walk); nothing is visited after it.
    static_assert(rs.depth > 0 && rs.depth <= RowStep::kNames,
                  "a slot step names a path of at most four fields");
    SlotRun run(callback, rs.step == Step::Lenient);
    PathSlots<K, I>(run).template record<0>(record);
    return run.take();
  } else if constexpr (rs.step == Step::JoinList) {
    if (auto* joins = typed_field<std::vector<ast::Join>, K, I>(record))
      return transform_join_list(*joins, callback);
    return {};
  } else if constexpr (rs.step == Step::EachJoin) {
    if (auto* joins = typed_field<std::vector<ast::Join>, K, I>(record))
      return transform_each_join(*joins, callback);
    return {};
  } else if constexpr (rs.step == Step::EachTableRef) {
    if (auto* tables = typed_field<std::vector<ast::TableRef>, K, I>(record))
      return transform_each_table_ref(*tables, callback);
    return {};
  } else if constexpr (rs.step == Step::TableRef) {
    if (auto* table = typed_field<ast::TableRef, K, I>(record)) return transform_table_ref(*table, callback);
    return {};
  } else if constexpr (rs.step == Step::From) {
    if (auto* from = typed_field<ast::From, K, I>(record)) return transform_from(*from, callback);
    return {};
  } else if constexpr (rs.step == Step::OrderedItems || rs.step == Step::OrderedList) {
    if (auto* order_by = typed_field<ast::OrderBy, K, I>(record)) {
      return transform_ordered_items(order_by->expressions, callback);
    } else if (auto* items = typed_field<std::vector<ast::Ordered>, K, I>(record)) {
      return transform_ordered_items(*items, callback);
    }
    return {};
  } else if constexpr (rs.step == Step::OrderedStrict) {
    if (auto* over = typed_field<ast::Over, K, I>(record))
      return transform_ordered_items_strict(over->order_by, callback);
    return {};
  } else if constexpr (rs.step == Step::WindowOrders) {
    if (auto* windows = typed_field<std::vector<ast::NamedWindow>, K, I>(record)) {
      for (auto& w : *windows) TW_CHECK(transform_ordered_items(w.spec.order_by, callback));
    }
    return {};
  } else if constexpr (rs.step == Step::DataType) {
    if (auto* type = typed_field<ast::DataType, K, I>(record)) return transform_data_type(*type, callback);
    return {};
  } else if constexpr (rs.step == Step::Output) {
    if (auto* output = typed_field<ast::OutputClause, K, I>(record))
      return transform_output_clause(*output, callback);
    return {};
  } else if constexpr (rs.step == Step::WithClause) {
    if (auto* with = typed_field<ast::With, K, I>(record)) return transform_with_clause(*with, callback);
    return {};
  } else if constexpr (rs.step == Step::Kept) {
    return {};
  } else {
    static_assert(rs.step == Step::Clauses);
    // Each clause record goes through a full run wrapped as a node of its
    // own kind; another kind coming back removes the clause silently.
    auto* table = node.get_if<Kind::Table>();
    if (!table) return {};
    TW_CHECK(transform_clause<Kind::HistoricalData>(table->when, callback));
    return transform_clause<Kind::Changes>(table->changes, callback);
  }
}

// The steps a row runs: those before the first empty one; a clause step
// ends the row.
constexpr std::size_t active_steps(const Row& row) {
  for (std::size_t i = 0; i < row.steps.size(); ++i) {
    if (row.steps[i].step == Step::Clauses) return i + 1;
    if (row.steps[i].path.empty()) return i;
  }
  return row.steps.size();
}

// Step `I`, when the steps before it succeeded; its failure is kept in
// `status` and ends the row.
template <Kind K, std::size_t I, class R>
bool step_succeeds(Expression& node, R& record, NodeCallback& callback, Status& status) {
  Status r = run_step<K, I>(node, record, callback);
  if (r) return true;
  status = std::move(r);
  return false;
}

template <Kind K, class R, std::size_t... I>
Status run_steps(Expression& node, R& record, NodeCallback& callback, std::index_sequence<I...> /*steps*/) {
  Status status;
  (void)(step_succeeds<K, I>(node, record, callback, status) && ...);
  return status;
}

// Whether one of a row's steps starts at the record's field `name`; a row
// with a clause step (a table's) is its own list of what it visits.
constexpr bool row_takes_field(const Row& row, std::string_view name) {
  const std::size_t n = active_steps(row);
  for (std::size_t i = 0; i < n; ++i) {
    if (row.steps[i].step == Step::Clauses) return true;
    if (row.steps[i].depth > 0 && row.steps[i].names[0] == name) return true;
  }
  return false;
}

struct RestSlots : detail::NoPath {
  SlotRun& run;
  void expr(Expression& e) { run(e); }
};

// The fields of the record that no step of the row starts at, each child
// slot of them by the strict rule, in field order: a row names only the
// fields it treats specially, and a rule still sees every other child.
template <Kind K, class R>
Status run_rest(R& record, NodeCallback& callback) {
  constexpr const Row& row = kRows[kRowIndex[static_cast<std::size_t>(K)]];
  SlotRun run(callback, false);
  if constexpr (requires { R::kFieldCount; }) {
    each_field<R>([&](auto j) {
      constexpr std::size_t kJ = decltype(j)::value;
      constexpr FieldInfo kInfo = FieldsOf<R>::kInfo[kJ];
      auto& member = field_at<kJ>(record);
      if constexpr (detail::holds_expr<decltype(member)>() && kInfo.walk && !kInfo.is_positional() &&
                    !row_takes_field(row, kInfo.name)) {
        RestSlots ctx{{}, run};
        detail::slots(ctx, member);
      }
    });
  }
  return run.take();
}

// The steps of one row over the node's record, typed by the row's kind and
// unrolled: each step is its own code, with no choice made per node; then
// the fields no step names.
template <Kind K>
Status run_row(Expression& node, NodeCallback& callback) {
  using R = typename ast::KindRecord<K>::type;
  constexpr const Row& row = kRows[kRowIndex[static_cast<std::size_t>(K)]];
  R& record = *static_cast<R*>(node.payload());
  TW_CHECK(run_steps<K>(node, record, callback, std::make_index_sequence<active_steps(row)>{}));
  if constexpr (active_steps(row) > 0) return run_rest<K>(record, callback);
  return {};
}

using RowRunner = Status (*)(Expression&, NodeCallback&);

constexpr auto kRowRunners = []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<RowRunner, sizeof...(I)>{&run_row<kRows[I].kind>...};
}
(std::make_index_sequence<std::size(kRows)>{});

constexpr auto kHoldsChildren = []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<bool, sizeof...(I)>{
      detail::holds_expr<typename ast::KindRecord<static_cast<Kind>(I)>::type>()...};
}
(std::make_index_sequence<kKindCount>{});

}  // namespace

constinit const std::array<bool, kKindCount> kTransformRowKinds = [] {
  std::array<bool, kKindCount> t{};
  for (std::size_t k = 0; k < kKindCount; ++k) t[k] = kRowIndex[k] >= 0;
  return t;
}();

bool has_transform_row(Kind kind) { return kRowIndex[static_cast<std::size_t>(kind)] >= 0; }

bool transform_reaches_children(Kind kind) {
  const auto row = kRowIndex[static_cast<std::size_t>(kind)];
  return row < 0 || active_steps(kRows[static_cast<std::size_t>(row)]) > 0;
}

bool kind_holds_children(Kind kind) { return kHoldsChildren[static_cast<std::size_t>(kind)]; }

Status transform_node(Expression& node, NodeCallback& callback) {
  const auto row = kRowIndex[static_cast<std::size_t>(node.kind())];
  if (row < 0) return callback.apply(node);
  TW_CHECK(kRowRunners[static_cast<std::size_t>(row)](node, callback));
  return callback.apply(node);
}

}  // namespace tarnwick
