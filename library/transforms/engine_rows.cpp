// The per-kind recursion of the transform engine.
//
// Which slots of a kind are visited, in which order and by which step, is
// data: one row per kind below. A row step names a field path of the
// catalogue; plain expression steps select the node's child slots by their
// field-name path (list indexes and tuple positions do not count), so they
// follow the catalogue's slot order without code per kind. Each row runs
// over the typed record of its kind: a step goes down the generated field
// list along its own path, and a typed step takes the field of its name and
// type found once per row (its place in the record); each row's steps are
// unrolled into one runner per kind. A kind without a row is
// callback-only: its subtree reaches the callback untouched.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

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
           {S::Lenient, "with.ctes.this"}, {S::OrderedItems, "order_by"}, {S::WindowOrders, "windows"},
           {S::Each, "qualify.this"}),
    TW_ROW(Union, {S::Each, "left"}, {S::Each, "right"}, {S::OrderedItems, "order_by"}, {S::Lenient, "with.ctes.this"}),
    TW_ROW(Intersect, {S::Each, "left"}, {S::Each, "right"}, {S::OrderedItems, "order_by"}, {S::Lenient, "with.ctes.this"}),
    TW_ROW(Except, {S::Each, "left"}, {S::Each, "right"}, {S::OrderedItems, "order_by"}, {S::Lenient, "with.ctes.this"}),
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
    TW_ROW(WithinGroup, {S::OrderedItems, "order_by"}),
    TW_ROW(StringAgg, {S::Each, "this"}, {S::OrderedItems, "order_by"}),
    TW_ROW(GroupConcat, {S::Each, "this"}), TW_ROW(ListAgg, {S::Each, "this"}), TW_ROW(ArrayAgg, {S::Each, "this"}),
    TW_ROW(Ordered, {S::Each, "this"}),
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
    TW_ROW(UnixToTime, {S::Each, "this"}),
    TW_ROW(JsonObject, {S::Each, "pairs"}),
};
// clang-format on
#undef TW_AGG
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

// The child slots one slot step selects below a value, found through the
// typed field lists: a field is entered only when its name is the step's
// name at that depth (list indexes, tuple positions and the positional
// fields of an alternative add no depth), so the walk goes down the step's
// own path and keeps no path of names. At the end of the path a strict
// step takes the slots reached without another name, an `or_under` step
// every slot below.
class PathSlots {
 public:
  PathSlots(const RowStep& step, SlotRun& run)
      : step_(step), or_under_(or_under_step(step.step)), run_(run) {}

  template <class T>
  void value(T& v, std::size_t depth) {
    Below below{*this, depth};
    detail::visit_shape(v, below);
  }

  template <class R>
  void record(R& r, std::size_t depth) {
    std::remove_const_t<R>::fields(r, [&](FieldInfo fi, auto& member) {
      if constexpr (detail::holds_expr<decltype(member)>()) {
        if (!fi.walk) return;
        if (fi.is_positional()) {
          value(member, depth);
          return;
        }
        if (depth == step_.depth) {
          // A name past the end of the path: only an `or_under` step looks
          // below it.
          if (or_under_) all(member);
          return;
        }
        if (fi.name == step_.names[depth]) value(member, depth + 1);
      }
    });
  }

 private:
  // The shape walk below one field at one depth of the path: list indexes
  // and tuple positions add no depth.
  struct Below {
    static constexpr bool kExpressionsOnly = true;
    PathSlots& self;
    std::size_t depth;
    void expr(Expression& e) {
      if (depth == self.step_.depth) self.run_(e);
    }
    template <class R>
    void record(R& r) {
      self.record(r, depth);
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

  const RowStep& step_;
  bool or_under_;
  SlotRun& run_;
};

// Where a slot step starts in the record of its row's kind, resolved once
// per row: the place of the field whose name starts the step's path and the
// visit of its type, so a node's step goes straight to that field and
// passes the others by. A record with a positional field of its own (or a
// path whose first name two fields answer) is walked step by step instead.
struct FieldVisit {
  using Visit = void (*)(void* member, const RowStep& step, SlotRun& run);
  std::size_t offset = 0;
  Visit visit = nullptr;  // null: the record has no such field
};

template <class M>
void visit_member(void* member, const RowStep& step, SlotRun& run) {
  PathSlots(step, run).value(*static_cast<M*>(member), 1);
}

// The record field a typed step takes (the first field of its name that
// holds the step's type, a present optional or a box answering for the value
// inside), resolved once per row: where it sits and how to reach the value.
struct TypedField {
  using Get = void* (*)(void* member);
  std::size_t offset = 0;
  Get get = nullptr;  // null: the record has no such field
};

// The types a typed step looks for, in the order it asks (the ordering
// steps take an ORDER BY record, or else a list of ordering items).
constexpr std::size_t kTypedChoices = 2;
constexpr std::size_t kSteps = std::tuple_size_v<decltype(Row::steps)>;

struct RowFields {
  std::array<FieldVisit, kSteps> slots{};
  bool by_step = false;
  std::array<std::array<TypedField, kTypedChoices>, kSteps> typed{};

  // The value of the field that the typed step `index` resolved for its
  // `choice`-th type `T`, or null when the record has none (or an absent one).
  template <class T, class R>
  T* field(R& record, std::size_t index, std::size_t choice) const {
    const TypedField& f = typed[index][choice];
    if (!f.get) return nullptr;
    return static_cast<T*>(f.get(reinterpret_cast<unsigned char*>(&record) + f.offset));
  }
};

template <class M, class T>
void* typed_member(void* member) {
  auto& m = *static_cast<M*>(member);
  if constexpr (std::is_same_v<M, T>) {
    return &m;
  } else {
    return detail::inner_value(m);
  }
}

// Where the field named `name` holding a `T` sits in records of type `R`.
template <class T, class R>
TypedField resolve_typed_field(R& record, std::string_view name) {
  TypedField found;
  const auto* base = reinterpret_cast<const unsigned char*>(&record);
  R::fields(record, [&](FieldInfo fi, auto& member) {
    using M = std::remove_cvref_t<decltype(member)>;
    constexpr bool kHolds = [] {
      if constexpr (std::is_same_v<M, T>) {
        return true;
      } else if constexpr (detail::kHasInner<M>) {
        return std::is_same_v<detail::Inner<M>, T>;
      } else {
        return false;
      }
    }();
    if constexpr (kHolds) {
      if (!found.get && !fi.is_positional() && fi.name == name) {
        found.offset = static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(&member) - base);
        found.get = &typed_member<M, T>;
      }
    }
  });
  return found;
}

// The fields of the typed step `rs` in records of type `R`.
template <class R>
std::array<TypedField, kTypedChoices> resolve_typed_step(R& record, const RowStep& rs) {
  switch (rs.step) {
    case Step::JoinList:
    case Step::EachJoin:
      return {resolve_typed_field<std::vector<ast::Join>>(record, rs.path)};
    case Step::EachTableRef:
      return {resolve_typed_field<std::vector<ast::TableRef>>(record, rs.path)};
    case Step::TableRef:
      return {resolve_typed_field<ast::TableRef>(record, rs.path)};
    case Step::From:
      return {resolve_typed_field<ast::From>(record, rs.path)};
    case Step::OrderedItems:
    case Step::OrderedList:
      return {resolve_typed_field<ast::OrderBy>(record, rs.path),
              resolve_typed_field<std::vector<ast::Ordered>>(record, rs.path)};
    case Step::OrderedStrict:
      return {resolve_typed_field<ast::Over>(record, rs.path)};
    case Step::WindowOrders:
      return {resolve_typed_field<std::vector<ast::NamedWindow>>(record, rs.path)};
    case Step::DataType:
      return {resolve_typed_field<ast::DataType>(record, rs.path)};
    case Step::Output:
      return {resolve_typed_field<ast::OutputClause>(record, rs.path)};
    case Step::WithClause:
      return {resolve_typed_field<ast::With>(record, rs.path)};
    default:
      return {};
  }
}

template <class R>
RowFields resolve_row_fields(const Row& row) {
  RowFields out;
  R record{};
  const auto* base = reinterpret_cast<const unsigned char*>(&record);
  R::fields(record, [&](FieldInfo fi, auto& member) {
    using M = std::remove_cvref_t<decltype(member)>;
    if (fi.is_positional()) out.by_step = true;
    if constexpr (detail::holds_expr<M>()) {
      if (!fi.walk) return;
      const auto offset = static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(&member) - base);
      for (std::size_t s = 0; s < row.steps.size(); ++s) {
        const RowStep& rs = row.steps[s];
        if (!slot_step(rs.step) || rs.depth == 0 || fi.name != rs.names[0]) continue;
        if (out.slots[s].visit) out.by_step = true;
        out.slots[s] = FieldVisit{offset, &visit_member<M>};
      }
    }
  });
  for (std::size_t s = 0; s < row.steps.size(); ++s) out.typed[s] = resolve_typed_step(record, row.steps[s]);
  return out;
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
Status run_step(Expression& node, R& record, const RowFields& fields, NodeCallback& callback) {
  constexpr const RowStep& rs = kRows[kRowIndex[static_cast<std::size_t>(K)]].steps[I];
  constexpr std::size_t index = I;
  if constexpr (slot_step(rs.step)) {
    // The first-error walk differs from the strict rule only in when the
    // error is reported (after the walk); nothing is visited after it.
    static_assert(rs.depth > 0 && rs.depth <= RowStep::kNames,
                  "a slot step names a path of at most four fields");
    SlotRun run(callback, rs.step == Step::Lenient);
    if (fields.by_step) {
      PathSlots(rs, run).record(record, 0);
    } else if (const FieldVisit& v = fields.slots[index]; v.visit) {
      v.visit(reinterpret_cast<unsigned char*>(&record) + v.offset, rs, run);
    }
    return run.take();
  } else if constexpr (rs.step == Step::JoinList) {
    if (auto* joins = fields.field<std::vector<ast::Join>>(record, index, 0))
      return transform_join_list(*joins, callback);
    return {};
  } else if constexpr (rs.step == Step::EachJoin) {
    if (auto* joins = fields.field<std::vector<ast::Join>>(record, index, 0))
      return transform_each_join(*joins, callback);
    return {};
  } else if constexpr (rs.step == Step::EachTableRef) {
    if (auto* tables = fields.field<std::vector<ast::TableRef>>(record, index, 0))
      return transform_each_table_ref(*tables, callback);
    return {};
  } else if constexpr (rs.step == Step::TableRef) {
    if (auto* table = fields.field<ast::TableRef>(record, index, 0))
      return transform_table_ref(*table, callback);
    return {};
  } else if constexpr (rs.step == Step::From) {
    if (auto* from = fields.field<ast::From>(record, index, 0)) return transform_from(*from, callback);
    return {};
  } else if constexpr (rs.step == Step::OrderedItems || rs.step == Step::OrderedList) {
    if (auto* order_by = fields.field<ast::OrderBy>(record, index, 0)) {
      return transform_ordered_items(order_by->expressions, callback);
    } else if (auto* items = fields.field<std::vector<ast::Ordered>>(record, index, 1)) {
      return transform_ordered_items(*items, callback);
    }
    return {};
  } else if constexpr (rs.step == Step::OrderedStrict) {
    if (auto* over = fields.field<ast::Over>(record, index, 0))
      return transform_ordered_items_strict(over->order_by, callback);
    return {};
  } else if constexpr (rs.step == Step::WindowOrders) {
    if (auto* windows = fields.field<std::vector<ast::NamedWindow>>(record, index, 0)) {
      for (auto& w : *windows) TW_CHECK(transform_ordered_items(w.spec.order_by, callback));
    }
    return {};
  } else if constexpr (rs.step == Step::DataType) {
    if (auto* type = fields.field<ast::DataType>(record, index, 0))
      return transform_data_type(*type, callback);
    return {};
  } else if constexpr (rs.step == Step::Output) {
    if (auto* output = fields.field<ast::OutputClause>(record, index, 0))
      return transform_output_clause(*output, callback);
    return {};
  } else if constexpr (rs.step == Step::WithClause) {
    if (auto* with = fields.field<ast::With>(record, index, 0)) return transform_with_clause(*with, callback);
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
bool step_succeeds(Expression& node, R& record, const RowFields& fields, NodeCallback& callback,
                   Status& status) {
  Status r = run_step<K, I>(node, record, fields, callback);
  if (r) return true;
  status = std::move(r);
  return false;
}

template <Kind K, class R, std::size_t... I>
Status run_steps(Expression& node, R& record, const RowFields& fields, NodeCallback& callback,
                 std::index_sequence<I...> /*steps*/) {
  Status status;
  (void)(step_succeeds<K, I>(node, record, fields, callback, status) && ...);
  return status;
}

// The steps of one row over the node's record, typed by the row's kind and
// unrolled: each step is its own code, with no choice made per node.
template <Kind K>
Status run_row(Expression& node, NodeCallback& callback) {
  using R = typename ast::KindRecord<K>::type;
  constexpr const Row& row = kRows[kRowIndex[static_cast<std::size_t>(K)]];
  static const RowFields fields = resolve_row_fields<R>(row);
  return run_steps<K>(node, *static_cast<R*>(node.payload()), fields, callback,
                      std::make_index_sequence<active_steps(row)>{});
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

bool has_transform_row(Kind kind) { return kRowIndex[static_cast<std::size_t>(kind)] >= 0; }

bool kind_holds_children(Kind kind) { return kHoldsChildren[static_cast<std::size_t>(kind)]; }

Status transform_node(Expression& node, NodeCallback& callback) {
  const auto row = kRowIndex[static_cast<std::size_t>(node.kind())];
  if (row < 0) return callback.apply(node);
  TW_CHECK(kRowRunners[static_cast<std::size_t>(row)](node, callback));
  return callback.apply(node);
}

}  // namespace tarnwick
