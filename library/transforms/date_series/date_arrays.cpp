/*
 * Turns an UNNEST of a date series in FROM or a join into a derived table that reads a recursive
 * CTE, which produces the dates one step at a time. The statement's own CTE bodies are visited
 * first and its top SELECT after them, with one Lift numbering and collecting the new CTEs until
 * they are put into the WITH clause at the end. Series bounds are pointers into the tree, so an
 * item is overwritten only after its replacement has been built. A step without a clear number and
 * unit ends the rewrite with an error.
 */
#include "transforms/date_series/date_arrays.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialects/dialect_settings.h"
#include "dialects/mod.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/aggregate_kinds.h"
#include "tree/build.h"
#include "tree/date_cast.h"
#include "tree/iter.h"

namespace tarnwick {

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;
using Unit = ast::IntervalUnit;

// Shared by all the selects of one statement, so that the counter gives each generated CTE a
// different name.
struct Lift {
  DialectType dialect;
  unsigned counter = 0;
  std::vector<ast::Cte> ctes;
};

using Series = SeriesBounds;

// Accepts three spellings inside UNNEST: the GenerateDateArray node, a GENERATE_SERIES that is not
// over numbers or clock times, and a plain function call named generate_date_array. A missing step
// is passed on as null, which series_step reads as one day.
std::optional<Series> date_series(const Expression& item) {
  const auto* unnest = item.get_if<Kind::Unnest>();
  if (!unnest) return std::nullopt;
  const Expression& a = unnest->this_;
  if (const auto* g = a.get_if<Kind::GenerateDateArray>()) {
    if (!g->start || !g->end) return std::nullopt;
    return Series{&*g->start, &*g->end, g->step ? &*g->step : nullptr};
  }
  if (auto series = series_bounds(a)) {
    if (is_number_or_clock_series(a)) return std::nullopt;
    return series;
  }
  if (const auto* f = a.get_if<Kind::Function>()) {
    // 19 is the length of "generate_date_array", so names of another length are dismissed before
    // the word comparison.
    if (f->name.size() != 19 || !word_equal(f->name, "generate_date_array") || f->args.size() < 2)
      return std::nullopt;
    return Series{&f->args[0], &f->args[1], f->args.size() > 2 ? &f->args[2] : nullptr};
  }
  return std::nullopt;
}

// A plain decimal number: an optional sign, digits with at most one point,
// at least one digit, an optional exponent.
bool is_number_text(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // At least one digit is needed before any exponent: ".5" and "1." pass, while "." and "e3" fail.
  if (!digits) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool exp_digits = false;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) exp_digits = true;
    if (!exp_digits) return false;
  }
  // Anything left over, such as the second point in "1.2.3", makes the text no number.
  return i == t.size();
}

std::optional<Unit> unit_word(std::string_view word) {
  struct Row {
    std::string_view one;
    Unit unit;
  };
  static constexpr Row kUnits[] = {
      {"YEAR", Unit::Year},
      {"QUARTER", Unit::Quarter},
      {"MONTH", Unit::Month},
      {"WEEK", Unit::Week},
      {"DAY", Unit::Day},
      {"HOUR", Unit::Hour},
      {"MINUTE", Unit::Minute},
      {"SECOND", Unit::Second},
      {"MILLISECOND", Unit::Millisecond},
      {"MICROSECOND", Unit::Microsecond},
  };
  for (const Row& r : kUnits) {
    if (word_equal(word, r.one)) return r.unit;
    // Accepts a plural by comparing all but the last letter: "DAYS" has one character more than
    // "DAY", ends in S, and its first three letters match.
    if (word.size() == r.one.size() + 1 && (word.back() == 's' || word.back() == 'S') &&
        word_equal(word.substr(0, r.one.size()), r.one))
      return r.unit;
  }
  return std::nullopt;
}

// `is_string` is written only when a text is returned, so callers must check the pointer before
// reading it.
const std::string* literal_text(const Expression& e, bool& is_string) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return nullptr;
  if (const auto* s = std::get_if<ast::Literal::String>(&lit->value)) {
    is_string = true;
    return &s->_0;
  }
  if (const auto* n = std::get_if<ast::Literal::Number>(&lit->value)) {
    is_string = false;
    return &n->_0;
  }
  return nullptr;
}

// The views point into the text behind `t`, which must outlive them. Runs of whitespace count as
// one gap, so no empty word is produced.
std::vector<std::string_view> words(std::string_view t) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (i < t.size()) {
    while (i < t.size() && space(t[i])) ++i;
    const std::size_t b = i;
    while (i < t.size() && !space(t[i])) ++i;
    if (i > b) out.push_back(t.substr(b, i - b));
  }
  return out;
}

struct Step {
  Expression amount;
  Unit unit;
};

// The amount and unit of a series step. Only a number with a unit is taken:
// a step given another way (a plain number, an expression, a text that is
// no number and unit) has no fixed meaning as a date step and is refused.
Result<Step> series_step(const Expression* step, DialectType dialect) {
  if (!step) return Step{make_number_literal("1"), Unit::Day};
  auto refuse = [&] {
    return tarnwick::refuse("a date series step that is not an interval of a number and a unit",
                            std::string(dialect_name(dialect)));
  };
  const auto* interval = step->get_if<Kind::Interval>();
  if (!interval || !interval->this_) return refuse();
  const Expression& value = *interval->this_;
  bool is_string = false;
  const std::string* text = literal_text(value, is_string);
  if (interval->unit) {
    const auto* simple = std::get_if<ast::IntervalUnitSpec::Simple>(&interval->unit->value);
    if (!simple) return refuse();
    // With a separate unit, the amount may be quoted or bare: INTERVAL '2' WEEK and INTERVAL 2
    // WEEK both give 2 and Week.
    if (text && is_number_text(*text)) return Step{make_number_literal(*text), simple->unit};
    // An amount that is no literal, such as a column, is kept as it stands because the unit is
    // already known. Other literals are refused.
    if (!text && !value.is(Kind::Literal)) return Step{value, simple->unit};
    return refuse();
  }
  if (!text) return refuse();
  const std::vector<std::string_view> parts = words(*text);
  // Without a separate unit, the text must supply it: '1 month' gives 1 and Month. A compound such
  // as '1 year 2 months' has four words and is refused.
  if (parts.size() == 2 && is_number_text(parts[0])) {
    if (auto unit = unit_word(parts[1])) return Step{make_number_literal(std::string(parts[0])), *unit};
  }
  // A lone number counts days, so INTERVAL '7' steps by a week.
  if (parts.size() == 1 && is_number_text(parts[0]))
    return Step{make_number_literal(std::string(parts[0])), Unit::Day};
  return refuse();
}

Expression table_named(const std::string& name) {
  Rec<Kind::Table> t;
  t.name = make_identifier(name);
  return Expression::make<Kind::Table>(std::move(t));
}

Expression cast_date(Expression e) {
  Rec<Kind::Cast> c;
  c.this_ = std::move(e);
  c.to = ast::DataType(ast::DataType::Date{});
  return Expression::make<Kind::Cast>(std::move(c));
}

// The derived table that replaces a date series item, with its CTE added to
// `lift`; none when the item is no date series.
Result<std::optional<Expression>> date_array_to_recursive_cte(const Expression& item, Lift& lift) {
  // For UNNEST(...) AS t(d), the table alias is t and the column is d. Without any alias, the
  // column is date_value and the table takes the name of the CTE.
  const Expression* inner = &item;
  std::optional<ast::Identifier> table_alias;
  std::optional<std::string> column;
  if (const auto* a = item.get_if<Kind::Alias>()) {
    inner = &a->this_;
    if (!a->alias.name.empty()) table_alias = a->alias;
    if (!a->column_aliases.empty()) {
      column = a->column_aliases.front().name;
    } else if (table_alias) {
      // A bare alias of a one-column series names its value too
      // (UNNEST(...) AS d, then SELECT d), so the date column takes it.
      column = table_alias->name;
    }
  }
  auto series = date_series(*inner);
  // An empty optional is a success that leaves the item alone, unlike the error that a refused
  // step returns.
  if (!series) return std::optional<Expression>();
  TW_TRY(Step step, series_step(series->step, lift.dialect));
  // The first CTE has no suffix and the next ones are _generated_dates_1, _generated_dates_2 and
  // so on.
  const std::string name = lift.counter == 0 ? std::string("_generated_dates")
                                             : "_generated_dates_" + std::to_string(lift.counter);
  ++lift.counter;
  const std::string c = column ? *column : std::string("date_value");

  // The non-recursive half of the union, which yields the start date as the first row.
  Rec<Kind::Select> anchor;
  anchor.expressions.push_back(make_alias(cast_to_date(*series->start), c));
  Rec<Kind::DateAdd> add;
  add.this_ = make_column(c);
  add.interval = std::move(step.amount);
  add.unit = step.unit;
  // The sum is cast back to DATE because adding an interval gives a timestamp in some dialects,
  // and both halves of the union should have the same column type.
  Expression next = cast_date(Expression::make<Kind::DateAdd>(std::move(add)));
  Rec<Kind::Select> recursive;
  // Copied here because the same expression is moved into the WHERE clause below.
  recursive.expressions.push_back(next);
  recursive.from.emplace();
  recursive.from->expressions.push_back(table_named(name));
  recursive.where_clause.emplace();
  // The test is on the next date, not the current one, so the end is included but never passed.
  // From 01-01 to 01-03 by one day, the recursive half adds 01-02 and 01-03, then stops because
  // 01-04 is past the end.
  recursive.where_clause->this_ = make_binary<Kind::Lte>(std::move(next), cast_to_date(*series->end));
  Rec<Kind::Union> body;
  body.left = Expression::make<Kind::Select>(std::move(anchor));
  body.right = Expression::make<Kind::Select>(std::move(recursive));
  body.all = true;
  ast::Cte cte;
  cte.alias = make_identifier(name);
  cte.this_ = Expression::make<Kind::Union>(std::move(body));
  // The column list names the result for both halves, which is why the recursive SELECT needs no
  // alias of its own.
  cte.columns.push_back(make_identifier(c));
  cte.alias_first = true;
  lift.ctes.push_back(std::move(cte));

  Rec<Kind::Select> read;
  read.expressions.push_back(make_column(c));
  read.from.emplace();
  read.from->expressions.push_back(table_named(name));
  Rec<Kind::Subquery> derived;
  derived.this_ = Expression::make<Kind::Select>(std::move(read));
  // The item's own alias keeps naming the rows, so that references such as
  // t.d still resolve.
  derived.alias = table_alias ? *table_alias : make_identifier(name);
  derived.alias_explicit_as = table_alias.has_value();
  return std::optional<Expression>(Expression::make<Kind::Subquery>(std::move(derived)));
}

// Adds MAXRECURSION 0 (no cap) to the query's OPTION clause, unless the
// clause already sets a cap of its own.
void lift_recursion_cap(ast::Select& select) {
  constexpr std::string_view kNoCap = "MAXRECURSION 0";
  if (!select.option) {
    select.option = "OPTION(" + std::string(kNoCap) + ")";
    return;
  }
  std::string& option = *select.option;
  if (ascii_upper(option).find("MAXRECURSION") != std::string::npos || option.empty() || option.back() != ')')
    return;
  // Inserted before the closing parenthesis, so OPTION(HASH JOIN) becomes OPTION(HASH JOIN,
  // MAXRECURSION 0).
  option.insert(option.size() - 1, ", " + std::string(kNoCap));
}

// Looks only at the direct items of FROM and the joins; subqueries nested in them are not entered.
Status lift_in_select(ast::Select& select, Lift& lift) {
  if (select.from) {
    for (Expression& item : select.from->expressions) {
      TW_TRY(std::optional<Expression> r, date_array_to_recursive_cte(item, lift));
      if (r) item = std::move(*r);
    }
  }
  for (ast::Join& join : select.joins) {
    TW_TRY(std::optional<Expression> r, date_array_to_recursive_cte(join.this_, lift));
    if (r) join.this_ = std::move(*r);
  }
  return {};
}

// Recurses into the left side of each UNION and loops over the right side and subquery wrappers,
// so every SELECT of the union is reached. A body of another kind is left unchanged.
Status lift_date_arrays_in_cte_body(Expression& query, Lift& lift) {
  Expression* q = &query;
  while (true) {
    if (auto* u = q->get_if<Kind::Union>()) {
      TW_CHECK(lift_date_arrays_in_cte_body(u->left, lift));
      q = &u->right;
    } else if (auto* s = q->get_if<Kind::Subquery>()) {
      q = &s->this_;
    } else {
      break;
    }
  }
  if (auto* select = q->get_if<Kind::Select>()) return lift_in_select(*select, lift);
  return {};
}

}  // namespace

// The returned pointers borrow from `series` and are valid only while it is unchanged. A null step
// means that none was written.
std::optional<SeriesBounds> series_bounds(const Expression& series) {
  if (const auto* g = series.get_if<Kind::GenerateSeries>()) {
    if (!g->start || !g->end) return std::nullopt;
    return SeriesBounds{&*g->start, &*g->end, g->step ? &*g->step : nullptr};
  }
  if (const auto* f = series.get_if<Kind::Function>()) {
    if (!word_equal(f->name, "GENERATE_SERIES") || f->args.size() < 2 || f->args.size() > 3)
      return std::nullopt;
    return SeriesBounds{&f->args[0], &f->args[1], f->args.size() == 3 ? &f->args[2] : nullptr};
  }
  return std::nullopt;
}

bool is_number_or_clock_series(const Expression& series) {
  const std::optional<SeriesBounds> g = series_bounds(series);
  if (!g) return false;
  if (!g->step) {
    // With no step, a number literal at either end, also a negated one, marks a number series:
    // GENERATE_SERIES(-3, x) counts as one.
    auto number = [](const Expression* v) {
      if (v->is(Kind::Neg)) v = &v->get<Kind::Neg>().this_;
      const auto* lit = v->get_if<Kind::Literal>();
      return lit && std::holds_alternative<ast::Literal::Number>(lit->value);
    };
    return number(g->start) || number(g->end);
  }
  // A step that is not an interval, such as the 2 in GENERATE_SERIES(1, 9, 2), makes it a number
  // series.
  if (!g->step->is(Kind::Interval)) return true;
  Result<Step> step = series_step(g->step, DialectType::Generic);
  // An unreadable interval is not classed as clock time, so date_series keeps the item and
  // series_step then reports the refusal under the real dialect.
  if (!step.ok()) return false;
  switch (step->unit) {
    case Unit::Year:
    case Unit::Quarter:
    case Unit::Month:
    case Unit::Week:
    case Unit::Day:
      return false;
    default:
      return true;
  }
}

// Only a root SELECT is rewritten; any other root comes back unchanged. `lifted` may be null, and
// otherwise turns true only when at least one CTE was added.
Result<Expression> lift_generated_date_arrays(Expression root, DialectType dialect, bool* lifted) {
  if (lifted) *lifted = false;
  auto* select = root.get_if<Kind::Select>();
  if (!select) return root;
  Lift lift;
  lift.dialect = dialect;
  // A refused step fails the statement, so the rewrite works in place.
  auto& s = *select;
  if (s.with) {
    for (ast::Cte& cte : s.with->ctes) TW_CHECK(lift_date_arrays_in_cte_body(cte.this_, lift));
  }
  TW_CHECK(lift_in_select(s, lift));
  if (lift.ctes.empty()) return root;
  if (lifted) *lifted = true;
  if (!s.with) s.with.emplace();
  s.with->recursive = true;
  // The new CTEs go in front because the statement's own ones may read them: a CTE `a` over a date
  // series ends up after _generated_dates.
  for (ast::Cte& cte : s.with->ctes) lift.ctes.push_back(std::move(cte));
  s.with->ctes = std::move(lift.ctes);
  // A series of more dates than a target's recursion cap would fail at run
  // time.
  if (dialect_for_type(dialect).settings->recursive_cte_depth_capped) lift_recursion_cap(s);
  return root;
}

const Expression& unaliased_output(const Expression& output) {
  if (const auto* a = output.get_if<Kind::Alias>()) return a->this_;
  return output;
}

// Gives the index of the one output that is itself a series, with or without an alias. For SELECT
// 1, GENERATE_SERIES(1, 3) that is 1. A second series, an aggregate or a window function in
// another output makes the result empty.
std::optional<std::size_t> lone_series_output(const std::vector<Expression>& outputs) {
  const auto reads_rows = [](const Expression& e) {
    DfsIter walk(e);
    // The whole output is searched, so a series inside a larger expression, such as
    // GENERATE_SERIES(1, 3) + 1, also rules the list out.
    while (const Expression* node = walk.next())
      if (series_bounds(*node) || is_aggregate_kind(*node) || node->is(Kind::Window)) return true;
    return false;
  };
  std::optional<std::size_t> at;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (!at && series_bounds(unaliased_output(outputs[i]))) {
      at = i;
    } else if (reads_rows(outputs[i])) {
      return std::nullopt;
    }
  }
  return at;
}

}  // namespace tarnwick
