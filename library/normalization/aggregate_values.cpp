// Value-picking aggregates (ANY_VALUE with HAVING MAX/MIN, FIRST, MAX_BY
// and MIN_BY, ClickHouse's any), ClickHouse's -If aggregates, approximate
// distinct counts, COUNT of DISTINCT rows of values, sample statistics for
// ClickHouse, the bitwise aggregates for Snowflake and Snowflake's CORR,
// which gives NULL where DuckDB's gives NaN.
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "dialects/query_readings.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/common/var_arg_func.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/aggregate_actions.h"
#include "normalization/categories.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/route_rules.h"
#include "normalization/routing.h"
#include "normalization/scalar_builders.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/kind_set.h"

namespace tarnwick::aggregate {

using K = Kind;
using namespace norm;

namespace {

template <Kind Of>
using Rec = typename ast::KindRecord<Of>::type;

// The one-value aggregate `a` under `name`: DISTINCT and FILTER are kept
// (on a generic aggregate call when either is set), the other modifiers go.
Expression one_value_call(std::string_view name, ast::AggFunc& a) {
  std::vector<Expression> args;
  args.push_back(std::move(a.this_));
  if (!a.filter) {
    Expression out = make_named_function(name, std::move(args));
    out.get<K::Function>().distinct = a.distinct;
    return out;
  }
  Expression out = fresh_aggregate(name, std::move(args));
  auto& f = out.get<K::AggregateFunction>();
  f.distinct = a.distinct;
  f.filter = std::move(a.filter);
  return out;
}

struct ByCall {
  std::string* name;
  std::vector<Expression>* args;
  std::optional<Expression>* filter;  // nullptr for a plain call
  std::optional<bool>* ignore_nulls;  // nullptr for a plain call
};
ByCall by_call_parts(Expression& node) {
  if (auto* f = node.get_if<K::Function>()) return {&f->name, &f->args, nullptr, nullptr};
  auto& a = node.get<K::AggregateFunction>();
  return {&a.name, &a.args, &a.filter, &a.ignore_nulls};
}

}  // namespace

Result<Expression> any_value_having_to_arg_null(Expression node, const NormalizationContext& c) {
  auto& v = node.get<K::AnyValue>();
  if (!v.having_max) return node;
  auto& [by, is_max] = *v.having_max;
  ast::AggregateFunction f;
  // The value at the extreme row, a NULL there kept: DuckDB's ARG_MAX_NULL,
  // else the target's MAX_BY (which takes no null treatment).
  const ByCallNames names = target_row(c).by_call_names;
  if (names.max.empty()) {
    f.name = is_max ? "ARG_MAX_NULL" : "ARG_MIN_NULL";
    f.ignore_nulls = v.ignore_nulls;
  } else {
    f.name = std::string(is_max ? names.max : names.min);
  }
  f.args.push_back(std::move(v.this_));
  f.args.push_back(std::move(by));
  f.distinct = v.distinct;
  f.filter = std::move(v.filter);
  f.order_by = std::move(v.order_by);
  f.limit = std::move(v.limit);
  f.inferred_type = std::move(v.inferred_type);
  return Expression::make<K::AggregateFunction>(std::move(f));
}

Result<Expression> max_by_min_by_for_target(Expression node, const NormalizationContext& c) {
  ByCall call = by_call_parts(node);
  const bool max = word_equal(*call.name, "MAX_BY");
  if (target_row(c).arg_max_calls) {
    const bool null_aware = call.args->size() == 2 && c.from(kTrinoFamily);
    if (null_aware) {
      *call.name = max ? "ARG_MAX_NULL" : "ARG_MIN_NULL";
    } else {
      *call.name = max ? "ARG_MAX" : "ARG_MIN";
    }
    return node;
  }
  const ByCallNames names = target_row(c).by_call_names;
  if (names.max.empty()) return node;
  // The count argument (the top n values as an array) has no two-argument
  // form that keeps it.
  if (call.args->size() > 2) {
    return refuse(std::move(node), c, "MAX_BY and MIN_BY with a count argument cannot be preserved");
  }
  // The null treatment is no clause of the target's call: it goes without
  // saying where the call already passes over NULL values as it says, and
  // is reported where it does not.
  if (call.ignore_nulls && *call.ignore_nulls &&
      **call.ignore_nulls != query_readings(c.target).by_calls_skip_null_values) {
    return refuse(
        std::move(node), c,
        **call.ignore_nulls ? "IGNORE NULLS of MAX_BY and MIN_BY" : "RESPECT NULLS of MAX_BY and MIN_BY");
  }
  const std::string_view name = max ? names.max : names.min;
  if (!call.filter || !*call.filter) return make_named_function(name, std::move(*call.args));
  // The FILTER still selects the rows the value is picked from.
  Expression out = fresh_aggregate(name, std::move(*call.args));
  out.get<K::AggregateFunction>().filter = std::move(*call.filter);
  return out;
}

// count() with no argument counts the rows in SQLite, ClickHouse and
// DuckDB, as COUNT(*) does; the other targets take no aggregate call
// without arguments (PostgreSQL, MySQL, Snowflake ... refuse it). The count
// then goes to the pair's later rows of its kind.
Result<Expression> empty_count_as_row_count(Expression node, const NormalizationContext& c) {
  node.get<K::Count>().star = true;
  const Route next = route_node_after(node, c, rule(AggregateAction::EmptyCountAsRowCount));
  if (next.category == Category::None) return node;
  return run_route(next, std::move(node), c);
}

Result<Expression> count_distinct_tuple_null_safe(Expression node, const NormalizationContext& c) {
  auto& count = node.get<K::Count>();
  if (!count.this_ || !count.this_->is(K::Tuple)) return node;
  Rec<K::Case> when;
  for (const Expression& e : count.this_->get<K::Tuple>().expressions) {
    TW_TRY(Expression copy, c.copy(e));
    when.whens.emplace_back(make_is_null(std::move(copy)), Expression::unit(K::Null));
  }
  when.else_ = std::move(*count.this_);
  count.this_ = Expression::make<K::Case>(std::move(when));
  count.star = false;
  count.distinct = true;
  count.inferred_type.reset();
  return node;
}

Result<Expression> variance_to_var_samp(Expression node, const NormalizationContext&) {
  return one_value_call("varSamp", node.get<K::Variance>());
}

Result<Expression> stddev_to_stddev_samp(Expression node, const NormalizationContext&) {
  return one_value_call("stddevSamp", node.get<K::Stddev>());
}

Result<Expression> bitwise_agg_to_snowflake(Expression node, const NormalizationContext&) {
  std::string_view name = node.is(K::BitwiseAndAgg)  ? "BITANDAGG"
                          : node.is(K::BitwiseOrAgg) ? "BITORAGG"
                                                     : "BITXORAGG";
  auto& a = shared_record<ast::AggFunc>(node);
  // Snowflake has no FILTER clause: the rows it leaves out become NULL
  // values, which the aggregate skips.
  if (a.filter) {
    a.this_ = iff_else_null(std::move(a.this_), std::move(*a.filter));
    a.filter.reset();
  }
  return one_value_call(name, a);
}

// BIT_AND, BIT_OR and BIT_XOR for a target whose results are unsigned 64-bit
// numbers: the result is cast back to a signed number, and it is NULL where
// no value was aggregated, as in the source:
//   CASE WHEN COUNT(x) = 0 THEN NULL ELSE CAST(BIT_AND(x) AS SIGNED) END
Result<Expression> bitwise_agg_signed(Expression node, const NormalizationContext& c) {
  const auto& a = shared_record<ast::AggFunc>(node);
  Rec<K::Count> count;
  TW_TRY(Expression operand, c.copy(a.this_));
  count.this_ = std::move(operand);
  if (a.filter) {
    TW_TRY(Expression filter, c.copy(*a.filter));
    count.filter = std::move(filter);
  }
  Rec<K::Case> when;
  when.whens.emplace_back(
      make_binary<K::Eq>(Expression::make<K::Count>(std::move(count)), make_number_literal("0")),
      Expression::unit(K::Null));
  when.else_ = make_cast(std::move(node), custom_type("SIGNED"));
  return Expression::make<K::Case>(std::move(when));
}

bool is_signed_bitwise_form(const Expression& e) {
  const auto* when = e.get_if<K::Case>();
  if (!when || when->operand || when->whens.size() != 1 || !when->else_) return false;
  const auto* eq = std::get<0>(when->whens.front()).get_if<K::Eq>();
  const auto* cast = when->else_->get_if<K::Cast>();
  return eq && eq->left.is(K::Count) && cast &&
         KindSet{K::BitwiseAndAgg, K::BitwiseOrAgg, K::BitwiseXorAgg}.has(cast->this_.kind());
}

// That form under a window: a CASE takes no window, so the COUNT and the
// aggregate each take one.
Result<Expression> window_over_signed_bitwise(Expression node, const NormalizationContext& c) {
  if (!is_signed_bitwise_form(node.get<K::WindowFunction>().this_)) return node;
  TW_TRY(Expression second, c.copy(node));
  Expression form = std::move(node.get<K::WindowFunction>().this_);
  auto& when = form.get<K::Case>();
  auto& eq = std::get<0>(when.whens.front()).get<K::Eq>();
  auto& cast = when.else_->get<K::Cast>();
  node.get<K::WindowFunction>().this_ = std::move(eq.left);
  eq.left = std::move(node);
  second.get<K::WindowFunction>().this_ = std::move(cast.this_);
  cast.this_ = std::move(second);
  return form;
}

namespace {

bool statistic_without_variance(const ast::AggregateFunction& f) {
  return f.args.size() == 2 && f.order_by.empty() &&
         (word_equal(f.name, "CORR") || word_equal(f.name, "REGR_SLOPE"));
}

Expression nan_literal() {
  return make_cast(make_string_literal(std::string("NaN")), ast::DataType{ast::DataType::Double{}});
}

// COALESCE(statistic, CASE WHEN count > 0 THEN NaN END).
Expression nan_when_counted(Expression statistic, Expression count) {
  Rec<K::Case> when;
  when.whens.emplace_back(make_binary<K::Gt>(std::move(count), make_number_literal(std::string("0"))),
                          nan_literal());
  return make_coalesce(
      make_expression_list(std::move(statistic), Expression::make<K::Case>(std::move(when))));
}

}  // namespace

// CORR(y, x) and REGR_SLOPE(y, x) over rows without variance (one row, or a
// constant operand) are NaN in DuckDB, NULL in PostgreSQL; both are NULL
// over no rows: COALESCE(f(y, x), CASE WHEN REGR_COUNT(y, x) > 0 THEN NaN
// END), REGR_COUNT with the same DISTINCT and FILTER.
Result<Expression> nan_without_variance(Expression node, const NormalizationContext& c) {
  if (!statistic_without_variance(node.get<K::AggregateFunction>())) return node;
  TW_TRY(Expression count, c.copy(node));
  count.get<K::AggregateFunction>().name = "REGR_COUNT";
  return nan_when_counted(std::move(node), std::move(count));
}

bool is_nan_without_variance_form(const Expression& e) {
  const auto* c = e.get_if<K::Coalesce>();
  if (!c || c->expressions.size() != 2 || !c->expressions[1].is(K::Case)) return false;
  const auto* agg = c->expressions[0].get_if<K::AggregateFunction>();
  return agg && statistic_without_variance(*agg);
}

// That form under a window: each call takes the window.
Result<Expression> window_over_nan_without_variance(Expression node, const NormalizationContext& c) {
  if (!is_nan_without_variance_form(node.get<K::WindowFunction>().this_)) return node;
  auto& w = node.get<K::WindowFunction>();
  Expression statistic = std::move(w.this_.get<K::Coalesce>().expressions[0]);
  w.this_ = std::move(statistic);
  TW_TRY(Expression count, c.copy(node));
  count.get<K::WindowFunction>().this_.get<K::AggregateFunction>().name = "REGR_COUNT";
  return nan_when_counted(std::move(node), std::move(count));
}

Result<Expression> any_value_ignore_nulls(Expression node, const NormalizationContext&) {
  auto& v = node.get<K::AnyValue>();
  if (!v.ignore_nulls) v.ignore_nulls = true;
  return node;
}

Result<Expression> approx_count_distinct_to_approx_distinct(Expression node, const NormalizationContext&) {
  return Expression::make<K::ApproxDistinct>(std::move(node.get<K::ApproxCountDistinct>()));
}

Result<Expression> corr_nan_to_null(Expression node, const NormalizationContext& c) {
  TW_TRY(Expression copy, c.copy(node));
  std::vector<Expression> args;
  args.push_back(std::move(copy));
  Rec<K::Case> when;
  when.whens.emplace_back(make_named_function("ISNAN", std::move(args)), Expression::unit(K::Null));
  when.else_ = std::move(node);
  return Expression::make<K::Case>(std::move(when));
}

Result<Expression> first_ignore_nulls_to_any_value(Expression node, const NormalizationContext&) {
  ast::AggFunc a = std::move(node.get<K::First>());
  a.ignore_nulls.reset();
  a.name = "ANY_VALUE";
  return Expression::make<K::AnyValue>(std::move(a));
}

// The targets' value of some row of the group: Trino's ARBITRARY and the
// others' ANY_VALUE, both skipping NULLs, which FIRST's order-free pick may
// give as well (the row it takes is any row). A call with DISTINCT, FILTER,
// an ORDER BY or a limit of its own stays as read.
Result<Expression> first_last_as_any_value(Expression node, const NormalizationContext& c) {
  ast::AggFunc& a = node.is(K::First) ? node.get<K::First>() : node.get<K::Last>();
  if (a.distinct || a.filter || !a.order_by.empty() || a.having_max || a.limit) return node;
  if (c.to(kTrinoFamily)) {
    std::vector<Expression> args;
    args.push_back(std::move(a.this_));
    return make_named_function("ARBITRARY", std::move(args));
  }
  ast::AggFunc value = std::move(a);
  value.ignore_nulls.reset();
  value.name = "ANY_VALUE";
  return Expression::make<K::AnyValue>(std::move(value));
}

// uniq(x): the approximate distinct count, which every target writes in its
// own form. uniq(a, b) counts distinct tuples, which the targets' calls of
// two arguments do not (Spark's and Trino's second argument is the error
// bound): it stays as read and is reported.
Result<Expression> uniq_to_approx_count_distinct(Expression node, const NormalizationContext& c) {
  auto& args = node.get<K::Function>().args;
  if (args.size() != 1) return refuse(std::move(node), c, "uniq of several arguments");
  ast::AggFunc a;
  a.this_ = std::move(args.front());
  return Expression::make<K::ApproxDistinct>(std::move(a));
}

// ClickHouse's any(x), the value of some row of the group that skips NULLs:
// the ANY_VALUE of the tree, which each target writes as its own (Trino's
// ARBITRARY, T-SQL's and SQLite's MAX), as it does that of other readers.
Result<Expression> any_to_any_value(Expression node, const NormalizationContext& c) {
  auto& args = node.get<K::Function>().args;
  ast::AggFunc a;
  a.this_ = std::move(args.front());
  a.name = "ANY_VALUE";
  // Spark's any_value keeps NULLs unless told otherwise.
  if (c.to(kSparkDatabricks)) a.ignore_nulls = true;
  return Expression::make<K::AnyValue>(std::move(a));
}

// ClickHouse's -If combinator: countIf(x, c), sumIf, avgIf, minIf and
// maxIf aggregate x over the rows where c holds. The standard aggregate of
// CASE WHEN c THEN x END does the same: a row whose condition is false or
// NULL gives NULL, which the aggregate skips as it skips a NULL x (so
// countIf counts the rows where c holds and x is not NULL).
Result<Expression> if_combinator_as_case(Expression node, const NormalizationContext&) {
  std::string_view name;
  std::vector<Expression>* args = nullptr;
  // countIf(DISTINCT x, c) counts the distinct values of the rows where c
  // holds: the DISTINCT goes on the aggregate of the picked values (a 0 of
  // sumIf's other rows adds nothing to a sum of distinct values).
  bool distinct = false;
  if (auto* f = node.get_if<K::Function>()) {
    if (f->quoted || !f->qualified_name.empty()) return node;
    name = f->name;
    args = &f->args;
    distinct = f->distinct;
  } else if (auto* a = node.get_if<K::AggregateFunction>()) {
    if (a->filter || !a->order_by.empty() || a->limit) return node;
    name = a->name;
    args = &a->args;
    distinct = a->distinct;
  } else if (auto* c = node.get_if<K::CombinedAggFunc>()) {
    name = "countIf";
    args = &c->expressions;
  } else {
    return node;
  }
  if (args->size() != 2 || name.size() < 3 || !word_equal(name.substr(name.size() - 2), "if")) return node;
  const std::string_view base = name.substr(0, name.size() - 2);
  ast::Case pick;
  pick.whens.emplace_back(std::move((*args)[1]), std::move((*args)[0]));
  // sumIf of a group in which c holds for no row is 0 there, where SUM of
  // no value is NULL: the other rows add 0 (inside the call, so that a
  // window over it stays a window).
  if (word_equal(base, "sum")) pick.else_ = make_number_literal(std::string("0"));
  Expression value = Expression::make<K::Case>(std::move(pick));
  if (word_equal(base, "count")) {
    ast::CountFunc count;
    count.this_ = std::move(value);
    count.distinct = distinct;
    return Expression::make<K::Count>(std::move(count));
  }
  ast::AggFunc a;
  a.this_ = std::move(value);
  a.distinct = distinct;
  if (word_equal(base, "sum")) return Expression::make<K::Sum>(std::move(a));
  if (word_equal(base, "avg")) return Expression::make<K::Avg>(std::move(a));
  if (word_equal(base, "min")) return Expression::make<K::Min>(std::move(a));
  if (word_equal(base, "max")) return Expression::make<K::Max>(std::move(a));
  return node;
}

}  // namespace tarnwick::aggregate
