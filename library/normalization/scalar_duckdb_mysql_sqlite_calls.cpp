// DuckDB calls for MySQL and SQLite (and PostgreSQL where it lacks them):
//
// - to_years(n), to_months(n), to_weeks(n), to_hours(n), to_minutes(n),
//   to_microseconds(n), to_milliseconds(n), to_quarters(n), to_decades(n),
//   to_centuries(n) and to_millennia(n) build an interval of n units: the
//   interval node of one unit those targets' date arithmetic writes
//   (INTERVAL n MONTH, SQLite's '+n months' modifier), n times a unit of
//   several (a week is 7 days, a quarter 3 months, a decade 10 years, a
//   millisecond 1000 microseconds). An interval selected as a value is
//   reported by the interval writers, as for to_days; so are SQLite's
//   microseconds and milliseconds, finer than its modifiers and texts.
// - signbit(x): whether x's sign bit is set, which holds for -0.0 and
//   -Infinity and fails for NaN: ATAN2(x, -1) < 0, whose angle is below
//   zero for those and for every negative x alone (a sign test x < 0 misses
//   -0.0, and the engines' texts of -0.0 drop the sign).
// - arg_min(v, k), arg_max, min_by, max_by and their _null forms for MySQL
//   and SQLite: the _nulls_last form of the call over the rows the source's
//   form takes (v and k not NULL; k not NULL for _null; the rows of a
//   FILTER), whose v and k the others' are made NULL, so that they order
//   last and give NULL where no row is taken. The window rewrites of those
//   targets (rewrite_extreme_rows_for_mysql,
//   rewrite_ordered_group_concat_for_sqlite) write that form as the
//   FIRST_VALUE of a window ordered by k; a call they cannot take is
//   reported there. A DISTINCT or ordered call, a count of values and a
//   FILTER of a _nulls_last form are reported here. Under a window the
//   call has no such form: PostgreSQL's first element of an ordered
//   ARRAY_AGG takes no OVER, and is reported there too.
// - sem(x), the standard error of the mean, for PostgreSQL, MySQL and
//   SQLite (whose STDDEV_POP write_statistical_aggregates_for_sqlite writes
//   as sums): STDDEV_POP(x) / SQRT(COUNT(x)) over the same rows (a FILTER's rows are
//   those where x is kept, CASE WHEN f THEN x END, which both skip alike);
//   under a window each aggregate takes the window. A DISTINCT or ordered call, a count of values and a
//   FILTER of a _nulls_last form are reported here. Under a window the
//   call has no such form: PostgreSQL's first element of an ordered
//   ARRAY_AGG takes no OVER, and is reported there too.
// - sem(x), the standard error of the mean, for PostgreSQL, MySQL and
//   SQLite (whose STDDEV_POP write_statistical_aggregates_for_sqlite writes
//   as sums): STDDEV_POP(x) / SQRT(COUNT(x)) over the same rows (a FILTER's rows are
//   those where x is kept, CASE WHEN f THEN x END, which both skip alike);
//   under a window each aggregate takes the window.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/common/interval_unit.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/context.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/windowed_form.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using U = ast::IntervalUnit;

struct UnitCount {
  std::string_view name;
  U unit;
  std::int64_t per;  // units of `unit` in one unit of the call
};

constexpr std::array kUnitCounts = {
    UnitCount{"TO_CENTURIES", U::Year, 100},  UnitCount{"TO_DECADES", U::Year, 10},
    UnitCount{"TO_HOURS", U::Hour, 1},        UnitCount{"TO_MICROSECONDS", U::Microsecond, 1},
    UnitCount{"TO_MILLENNIA", U::Year, 1000}, UnitCount{"TO_MILLISECONDS", U::Microsecond, 1000},
    UnitCount{"TO_MINUTES", U::Minute, 1},    UnitCount{"TO_MONTHS", U::Month, 1},
    UnitCount{"TO_QUARTERS", U::Month, 3},    UnitCount{"TO_WEEKS", U::Day, 7},
    UnitCount{"TO_YEARS", U::Year, 1},
};

}  // namespace

Result<Expression> interval_of_unit_count(Expression node, const NormalizationContext& c) {
  const bool modifiers = writes_date_calls(c, DateCallStyle::DateModifiers);
  if (!modifiers && !writes_date_calls(c, DateCallStyle::DateAddIntervalNodes)) return node;
  ast::Function& f = node.get<K::Function>();
  if (f.args.size() != 1) return node;
  for (const UnitCount& u : kUnitCounts) {
    if (!word_equal(f.name, u.name)) continue;
    // SQLite's modifiers and the texts it writes hold milliseconds at most.
    if (modifiers && u.unit == U::Microsecond) return node;
    Expression count = std::move(f.args.front());
    if (u.per != 1)
      count = make_binary<K::Mul>(paren_unless_simple(std::move(count)), make_number_literal(u.per));
    ast::Interval interval;
    interval.this_ = std::move(count);
    interval.unit.emplace(ast::IntervalUnitSpec::Simple{u.unit, false});
    return Expression::make<K::Interval>(std::move(interval));
  }
  return node;
}

Result<Expression> sign_bit_by_text(Expression node, const NormalizationContext&) {
  ast::Function& f = node.get<K::Function>();
  if (f.args.size() != 1) return node;
  Expression angle = make_named_function(
      "ATAN2", make_expression_list(std::move(f.args.front()), make_number_literal(std::int64_t{-1})));
  return make_paren(make_binary<K::Lt>(std::move(angle), make_number_literal(std::int64_t{0})));
}

namespace {

Expression known(Expression e) {
  ast::IsNull n;
  n.this_ = std::move(e);
  n.not_ = true;
  return Expression::make<K::IsNull>(std::move(n));
}

}  // namespace

Result<Expression> extreme_row_as_nulls_last(Expression node, const NormalizationContext& c) {
  std::string name;
  std::vector<Expression>* args = nullptr;
  std::optional<Expression> filter;
  bool plain = true;
  if (auto* agg = node.get_if<K::AggregateFunction>()) {
    name = ascii_upper(agg->name);
    args = &agg->args;
    filter = std::move(agg->filter);
    agg->filter.reset();
    plain = !agg->distinct && agg->order_by.empty() && !agg->limit && !agg->ignore_nulls;
  } else {
    ast::Function& f = node.get<K::Function>();
    name = ascii_upper(f.name);
    args = &f.args;
    plain = !f.distinct;
  }
  const bool nulls_last = name.ends_with("_NULLS_LAST");
  const bool value_kept = name.ends_with("_NULL");
  const bool greatest = name.starts_with("ARG_MAX") || name == "ARGMAX" || name == "MAX_BY";
  auto reported = [&]() -> Result<Expression> {
    if (filter) node.get<K::AggregateFunction>().filter = std::move(filter);
    return extreme_row_reported(std::move(node), c);
  };
  if (args->size() != 2 || !plain || (nulls_last && filter)) return reported();
  Expression value = std::move((*args)[0]);
  Expression key = std::move((*args)[1]);
  if (!nulls_last) {
    Expression taken = known(key);
    if (!value_kept) taken = make_binary<K::And>(known(value), std::move(taken));
    if (filter) taken = make_binary<K::And>(make_paren(std::move(*filter)), std::move(taken));
    value = case_when(taken, std::move(value), std::nullopt);
    key = case_when(std::move(taken), std::move(key), std::nullopt);
  }
  return make_aggregate_function_node(greatest ? "ARG_MAX_NULLS_LAST" : "ARG_MIN_NULLS_LAST",
                                      make_expression_list(std::move(value), std::move(key)), false,
                                      std::nullopt);
}

Result<Expression> extreme_row_in_window_reported(Expression node, const NormalizationContext& c) {
  return refuse(std::move(node), c, "the value at the row of an extreme (ARG_MIN, ARG_MAX) in a window");
}

Result<Expression> mean_error_as_deviation_over_root_count(Expression node, const NormalizationContext&) {
  auto& agg = node.get<K::AggregateFunction>();
  if (agg.args.size() != 1 || agg.distinct || !agg.order_by.empty() || agg.limit) return node;
  Expression x = std::move(agg.args.front());
  if (agg.filter) x = case_when(std::move(*agg.filter), std::move(x), std::nullopt);
  Expression deviation =
      make_aggregate_function_node("STDDEV_POP", make_expression_list(x), false, std::nullopt);
  Expression count =
      make_aggregate_function_node("COUNT", make_expression_list(std::move(x)), false, std::nullopt);
  Expression root = make_named_function("SQRT", make_expression_list(std::move(count)));
  return make_paren(make_binary<K::Div>(std::move(deviation), std::move(root)));
}

// The form above under a window.
bool is_mean_error_form(const Expression& e) {
  const auto* p = e.get_if<K::Paren>();
  const auto* div = p ? p->this_.get_if<K::Div>() : nullptr;
  const auto* left = div ? div->left.get_if<K::AggregateFunction>() : nullptr;
  const auto* root = div ? div->right.get_if<K::Function>() : nullptr;
  return left && root && word_equal(left->name, "STDDEV_POP") && word_equal(root->name, "SQRT") &&
         root->args.size() == 1 && root->args.front().is(K::AggregateFunction);
}

Result<Expression> window_over_mean_error(Expression node, const NormalizationContext&) {
  if (!is_mean_error_form(node.get<K::WindowFunction>().this_)) return node;
  return window_each_aggregate(std::move(node));
}

}  // namespace tarnwick::scalar
