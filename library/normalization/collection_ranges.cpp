// Number and time series and two array folds between dialects: Snowflake's
// end-exclusive ARRAY_GENERATE_RANGE, PostgreSQL's set-returning
// GENERATE_SERIES with its interval step, ARRAY_SUM (a call in some
// dialects, a fold with a lambda in others) and ARRAY_ANY (an any-match
// test that dialects without it express through a filtered array and its
// length).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/collections.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/intervals.h"
#include "normalization/temporal_builders.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::collection {

namespace {

using K = Kind;
using D = DialectType;
using DT = ast::DataType;

Expression zero() { return make_number_literal(std::int64_t{0}); }

// ------------------------------------------------------------ range ends
// What the sign of a range's step is known to be.
enum class StepSign : std::uint8_t { Positive, Negative, Unknown };

StepSign step_sign(const std::optional<Expression>& step) {
  if (!step) return StepSign::Positive;
  const auto v = literal_as_i64(*step);
  if (!v || *v == 0) return StepSign::Unknown;
  return *v > 0 ? StepSign::Positive : StepSign::Negative;
}

// The last value an end-exclusive range can reach, for a series whose end
// is inclusive: end - 1 counting up, end + 1 counting down, and the one
// that the step's sign picks when it is known only at run time. `fold` folds literals.
Result<Expression> inclusive_end(Expression end, const std::optional<Expression>& step, bool fold,
                                 const NormalizationContext& c) {
  const StepSign sign = step_sign(step);
  if (sign == StepSign::Unknown) {
    // CASE WHEN step < 0 THEN -1 ELSE 1 END keeps the end's integer type,
    // which a series over integers needs (SIGN gives a float in some).
    TW_TRY(Expression s, c.copy(*step));
    Expression unit = case_when(make_binary<K::Lt>(std::move(s), zero()),
                                make_number_literal(std::int64_t{-1}), make_number_literal(std::int64_t{1}));
    return make_binary<K::Sub>(std::move(end), std::move(unit));
  }
  const std::int64_t delta = sign == StepSign::Positive ? -1 : 1;
  if (fold) {
    if (const auto v = literal_as_i64(end)) {
      std::int64_t sum = 0;
      if (!__builtin_add_overflow(*v, delta, &sum)) return make_number_literal(sum);
    }
  }
  Expression one = make_number_literal(std::int64_t{1});
  if (delta < 0) return make_binary<K::Sub>(std::move(end), std::move(one));
  return make_binary<K::Add>(std::move(end), std::move(one));
}

// A SEQUENCE for a target whose SEQUENCE without a step counts down when
// stop < start and fails when the step points away from stop: where the
// source's range from `start` to `bound` is empty the result is an empty
// array. `bound` is the source's end (inclusive or not); `stop` is the
// SEQUENCE's inclusive end, built from it once the range is known to be
// non-empty. Literal bounds decide here; other bounds get a CASE.
using StopOf = Result<Expression> (*)(Expression bound, const std::optional<Expression>& step,
                                      const NormalizationContext& c);

Result<Expression> guarded_sequence(std::string_view name, Expression start, Expression bound, bool inclusive,
                                    std::optional<Expression> step, StopOf stop_of,
                                    const NormalizationContext& c) {
  const auto lo = literal_as_i64(start);
  const auto hi = literal_as_i64(bound);
  const StepSign sign = step_sign(step);
  if (lo && hi && sign != StepSign::Unknown) {
    const bool reaches = sign == StepSign::Positive ? (inclusive ? *hi >= *lo : *hi > *lo)
                                                    : (inclusive ? *hi <= *lo : *hi < *lo);
    if (!reaches) return array_constructor({}, false);
    TW_TRY(Expression stop, stop_of(std::move(bound), step, c));
    std::vector<Expression> args = make_expression_list(std::move(start), std::move(stop));
    if (step) args.push_back(std::move(*step));
    return call(name, std::move(args));
  }
  TW_TRY(Expression s0, c.copy(start));
  TW_TRY(Expression s1, c.copy(bound));
  Expression reaches;
  if (sign == StepSign::Unknown) {
    // (bound - start) * SIGN(step) > 0 holds when the step points at bound.
    TW_TRY(Expression s2, c.copy(*step));
    Expression span = make_paren(make_binary<K::Sub>(std::move(s1), paren_if_arithmetic(std::move(s0))));
    Expression signed_span = make_binary<K::Mul>(std::move(span), call_of("SIGN", std::move(s2)));
    reaches = inclusive ? make_binary<K::Gte>(std::move(signed_span), zero())
                        : make_binary<K::Gt>(std::move(signed_span), zero());
  } else if (sign == StepSign::Positive) {
    reaches = inclusive ? make_binary<K::Gte>(std::move(s1), std::move(s0))
                        : make_binary<K::Gt>(std::move(s1), std::move(s0));
  } else {
    reaches = inclusive ? make_binary<K::Lte>(std::move(s1), std::move(s0))
                        : make_binary<K::Lt>(std::move(s1), std::move(s0));
  }
  TW_TRY(Expression stop, stop_of(std::move(bound), step, c));
  std::vector<Expression> args = make_expression_list(std::move(start), std::move(stop));
  if (step) args.push_back(std::move(*step));
  return case_when(std::move(reaches), call(name, std::move(args)), array_constructor({}, false));
}

Result<Expression> folded_inclusive_end(Expression end, const std::optional<Expression>& step,
                                        const NormalizationContext& c) {
  return inclusive_end(std::move(end), step, true, c);
}

Result<Expression> same_stop(Expression stop, const std::optional<Expression>&, const NormalizationContext&) {
  return stop;
}

// ------------------------------------------------------------ series steps

// ------------------------------------------------------------ ARRAY_ANY
// (LEN(array, extras) = 0 OR LEN(filtered, extras) <> 0).
Expression emptiness_test(Expression array, std::string_view length, bool dimension, Expression filtered) {
  auto length_of = [&](Expression e) {
    if (dimension) return call_of(length, std::move(e), make_number_literal(std::int64_t{1}));
    return call_of(length, std::move(e));
  };
  return make_paren(make_or(make_binary<K::Eq>(length_of(std::move(array)), zero()),
                            make_binary<K::Neq>(length_of(std::move(filtered)), zero())));
}

// ARRAY(SELECT p FROM UNNEST(a) AS <from alias> WHERE body).
Expression filtered_by_subquery(Expression a, Expression body, const std::string& p,
                                const std::optional<std::string>& table_alias) {
  ast::UnnestFunc unnest;
  unnest.this_ = std::move(a);
  Expression from;
  if (table_alias) {
    ast::Alias alias;
    alias.this_ = Expression::make<K::Unnest>(std::move(unnest));
    alias.alias = make_identifier(*table_alias);
    alias.column_aliases.push_back(make_identifier(p));
    from = Expression::make<K::Alias>(std::move(alias));
  } else {
    unnest.alias = make_identifier(p);
    from = Expression::make<K::Unnest>(std::move(unnest));
  }
  return call_of("ARRAY", select_from(make_column(p), std::move(from), std::move(body)));
}

}  // namespace

Result<Expression> array_generate_range_for_target(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (f.args.size() < 2) return rebuilt_call(std::move(f));
  Expression start = std::move(f.args[0]);
  Expression end = std::move(f.args[1]);
  std::optional<Expression> step;
  if (f.args.size() > 2) step = std::move(f.args[2]);
  auto with_step = [&step](Expression a, Expression b) {
    std::vector<Expression> args = make_expression_list(std::move(a), std::move(b));
    if (step) args.push_back(std::move(*step));
    return args;
  };
  if (c.to(norm::kPgRedshift) || writes_array_calls(c, ArrayCallStyle::GenerateArrayCalls)) {
    TW_TRY(Expression last, inclusive_end(std::move(end), step, false, c));
    if (writes_array_calls(c, ArrayCallStyle::GenerateArrayCalls))
      return call("GENERATE_ARRAY", with_step(std::move(start), std::move(last)));
    // The series node: written GENERATE_SERIES where the target has that
    // call, reported where it has none (Redshift's runs on the leader alone).
    ast::KindRecord<K::GenerateSeries>::type series;
    series.start = std::move(start);
    series.end = std::move(last);
    series.step = std::move(step);
    return Expression::make<K::GenerateSeries>(std::move(series));
  }
  if (writes_array_calls(c, ArrayCallStyle::ArrayConstructCalls))
    return call("ARRAY_GENERATE_RANGE", with_step(std::move(start), std::move(end)));
  if (writes_array_calls(c, ArrayCallStyle::ListCalls))
    return call("RANGE", with_step(std::move(start), std::move(end)));
  if (c.to(norm::kTrinoPresto)) {
    return guarded_sequence("SEQUENCE", std::move(start), std::move(end), false, std::move(step),
                            folded_inclusive_end, c);
  }
  std::vector<Expression> args = with_step(std::move(start), std::move(end));
  for (std::size_t i = args.size(); i < f.args.size(); ++i) args.push_back(std::move(f.args[i]));
  return call(f.name, std::move(args));
}

namespace {

// A series of integers as a call whose end is exclusive (range(1, 4) for
// 1 to 3): the end moves one past, the way the step points, which needs a
// step of known sign. A series of dates, of times or of fractions has no
// such call.
Result<Expression> exclusive_series(Expression node, const NumberSeriesForm& row,
                                    const NormalizationContext& c) {
  auto& args = node.get<K::Function>().args;
  const auto integer = [](const Expression& e) {
    return literal_as_i64(e).has_value() || e.is(K::Column) || e.is(K::Identifier);
  };
  const bool constant_step =
      args.size() == 2 || (args.size() == 3 && literal_as_i64(args[2]).value_or(0) != 0);
  if (!constant_step || !integer(args[0]) || !integer(args[1]))
    return refuse(std::move(node), c, "GENERATE_SERIES of other than integers by a constant step");
  const bool down = args.size() == 3 && *literal_as_i64(args[2]) < 0;
  Expression end = std::move(args[1]);
  std::int64_t past = 0;
  if (const auto v = literal_as_i64(end); v && !__builtin_add_overflow(*v, down ? -1 : 1, &past)) {
    end = make_number_literal(past);
  } else {
    Expression one = make_number_literal(std::int64_t{1});
    end = down ? make_binary<K::Sub>(std::move(end), std::move(one))
               : make_binary<K::Add>(std::move(end), std::move(one));
  }
  std::vector<Expression> series_args = make_expression_list(std::move(args[0]), std::move(end));
  if (args.size() == 3) series_args.push_back(std::move(args[2]));
  Expression series = call(row.series, std::move(series_args));
  if (row.outer.empty()) return series;
  return call_of(row.outer, std::move(series));
}

}  // namespace

Result<Expression> generate_series_for_target(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (!word_equal(f.name, "GENERATE_SERIES") || f.args.size() < 2) return node;
  const NumberSeriesForm& row = target_row(c).number_series;
  if (row.series.empty()) return refuse(std::move(node), c, "the function GENERATE_SERIES");
  if (row.end_exclusive) return exclusive_series(std::move(node), row, c);
  Expression start = cast_current_timestamp_for_dialect(c.target, std::move(f.args[0]));
  Expression stop = cast_current_timestamp_for_dialect(c.target, std::move(f.args[1]));
  std::optional<Expression> step;
  if (f.args.size() > 2) step = interval_from_count_text(c.target, std::move(f.args[2]));
  Expression series;
  if (row.series == "SEQUENCE" && !step) {
    // SEQUENCE(start, stop) counts down when stop < start, where the
    // source's series is empty.
    TW_TRY(Expression s,
           guarded_sequence(row.series, std::move(start), std::move(stop), true, std::nullopt, same_stop, c));
    series = std::move(s);
  } else {
    std::vector<Expression> args = make_expression_list(std::move(start), std::move(stop));
    if (step) args.push_back(std::move(*step));
    series = call(row.series, std::move(args));
  }
  if (row.outer.empty()) return series;
  return call_of(row.outer, std::move(series));
}

Result<Expression> array_sum_for_target(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (writes_array_calls(c, ArrayCallStyle::ListCalls)) return call("LIST_SUM", std::move(f.args));
  if (writes_array_calls(c, ArrayCallStyle::CamelCaseArrayCalls)) return call("arraySum", std::move(f.args));
  const bool fold = (c.to(norm::kSparkDatabricks) && !f.args.empty()) ||
                    (target_row(c).array_sum_by_reduce && f.args.size() == 1);
  if (!fold) return call("ARRAY_SUM", std::move(f.args));
  // The lambdas hold only their own parameters: the fixed names capture
  // nothing of the query.
  Expression add = lambda(
      {"acc", "x"}, make_binary<K::Add>(make_identifier_expression("acc"), make_identifier_expression("x")));
  Expression finish = lambda({"acc"}, make_identifier_expression("acc"));
  return call_of(c.to(norm::kSparkDatabricks) ? "AGGREGATE" : "REDUCE", std::move(f.args[0]), zero(),
                 std::move(add), std::move(finish));
}

Result<Expression> array_any_for_target(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (f.args.size() != 2) return call("ARRAY_ANY", std::move(f.args));
  Expression a = std::move(f.args[0]);
  Expression pred = std::move(f.args[1]);
  if (c.to(norm::kTrinoFamily)) return call_of("ANY_MATCH", std::move(a), std::move(pred));
  const bool pg = writes_array_calls(c, ArrayCallStyle::CardinalityCalls);
  if (pg || writes_array_calls(c, ArrayCallStyle::GenerateArrayCalls)) {
    // The subquery names the element and its source: a generated name must
    // not capture a name the array or the test uses.
    GeneratedNames names{&a, &pred};
    std::string p;
    Expression body;
    if (auto* l = pred.get_if<K::Lambda>()) {
      p = l->parameters.empty() ? names.claim("x") : l->parameters.front().name;
      body = std::move(l->body);
    } else {
      p = names.claim("x");
      body = std::move(pred);
    }
    std::optional<std::string> table_alias;
    if (pg) table_alias = names.claim("_t0");
    TW_TRY(Expression copy, c.copy(a));
    Expression filtered = filtered_by_subquery(std::move(copy), std::move(body), p, table_alias);
    return emptiness_test(std::move(a), "ARRAY_LENGTH", pg, std::move(filtered));
  }
  if (const ArrayAnyFilterForm& row = target_row(c).array_any_filter; !row.filter.empty()) {
    TW_TRY(Expression copy, c.copy(a));
    Expression filtered = row.predicate_first ? call_of(row.filter, std::move(pred), std::move(copy))
                                              : call_of(row.filter, std::move(copy), std::move(pred));
    return emptiness_test(std::move(a), row.length, false, std::move(filtered));
  }
  return call_of("ARRAY_ANY", std::move(a), std::move(pred));
}

Result<Expression> ordinality_columns_named(Expression node, const NormalizationContext&) {
  auto& a = node.get<K::Alias>();
  const auto* u = a.this_.get_if<K::Unnest>();
  if (!u || !u->with_ordinality || !u->expressions.empty() || !a.column_aliases.empty() ||
      a.alias.name.empty())
    return node;
  a.column_aliases.push_back(a.alias);
  a.column_aliases.push_back(make_identifier("ordinality"));
  return node;
}

}  // namespace tarnwick::collection
