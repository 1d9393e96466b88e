// Arms of the second half for BigQuery's array series (GENERATE_ARRAY,
// GENERATE_DATE_ARRAY, GENERATE_TIMESTAMP_ARRAY), ARRAY_TO_STRING with a
// NULL text, ARRAY_CONCAT_AGG, PERCENTILE_CONT, JSON_VALUE_ARRAY and
// TO_JSON_STRING. A series becomes the GenerateSeries node, which the
// generator spells per target.
#include <optional>
#include <string>
#include <utility>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar_arms.h"
#include "tree/build.h"

namespace tarnwick::other_scalar {

namespace {
using K = Kind;
using DT = ast::DataType;

Expression one_day() { return unit_interval(make_string_literal("1"), ast::IntervalUnit::Day); }

// The series' start, end and step; what the call leaves out is absent, and
// arguments after the third are dropped.
struct Series {
  // An argument the call omits stays an empty optional all the way into the GenerateSeries node,
  // so an arm must test a bound before unwrapping it.
  std::optional<Expression> start, end, step;
};
// Moves the arguments out of the call: f.args keeps its size but holds moved-from values, so a
// caller can't rebuild the call from f afterwards. GENERATE_ARRAY(1, 10) gives start 1, end 10 and
// no step.
Series series_of(ast::Function& f) {
  Series s;
  const std::size_t n = f.args.size();
  if (n > 0) s.start = std::move(f.args[0]);
  if (n > 1) s.end = std::move(f.args[1]);
  if (n > 2) s.step = std::move(f.args[2]);
  return s;
}

Expression series_node(Series s) {
  ast::KindRecord<K::GenerateSeries>::type g;
  g.start = std::move(s.start);
  g.end = std::move(s.end);
  g.step = std::move(s.step);
  return Expression::make<K::GenerateSeries>(std::move(g));
}

// x -> body, with x an unquoted identifier.
Expression lambda_of_x(Expression body) {
  ast::LambdaExpr l;
  l.parameters.push_back(make_identifier("x"));
  // One empty type for the one parameter, which keeps the two lists the same length.
  l.parameter_types.emplace_back();
  l.body = std::move(body);
  return Expression::make<K::Lambda>(std::move(l));
}

Expression x_identifier() { return make_identifier_expression("x"); }

DT array_of(DT element) { return DT{DT::Array{std::move(element), std::nullopt}}; }

Expression string_literal_as_date(Expression e) {
  return cast_literal_of(std::move(e), kStringLiteral, date_type());
}
Expression string_literal_as_timestamp(Expression e) {
  return cast_literal_of(std::move(e), kStringLiteral, timestamp_type());
}

// A JSON path without its leading "$" and "." characters, as Snowflake's
// GET_PATH reads it.
Expression snowflake_path(Expression path) {
  // A path that is not a plain string, such as a column or a computed value, can't be trimmed here
  // and goes through unchanged.
  const std::string* text = plain_string_text(path);
  if (!text) return path;
  // The "$" run is cut first and the "." run second: "$.a.b" becomes ".a.b", then "a.b", and
  // "$[0]" becomes "[0]". Later dots stay. A path of "$" alone finds no other character, and the
  // npos tests then give an empty text, because substr(npos) would throw.
  const std::size_t dollars = text->find_first_not_of('$');
  std::string rest = dollars == std::string::npos ? std::string() : text->substr(dollars);
  const std::size_t dots = rest.find_first_not_of('.');
  return make_string_literal(dots == std::string::npos ? std::string() : rest.substr(dots));
}

}  // namespace

// No step is filled in when the call has none; the node simply carries it as absent, for every
// target.
Result<Expression> generate_array_arm(ast::Function f, const NormalizationContext&) {
  return series_node(series_of(f));
}

Result<Expression> generate_date_array_arm(ast::Function f, const NormalizationContext& c) {
  // These targets keep the call form, so this test must come before series_of empties the
  // arguments.
  if (writes_array_calls(c, ArrayCallStyle::GenerateArrayCalls) ||
      writes_array_calls(c, ArrayCallStyle::ArrayConstructCalls)) {
    // Only the two-argument form lacks just its step; any other count is passed on as it came.
    if (f.args.size() == 2) f.args.push_back(one_day());
    return fresh_call("GENERATE_DATE_ARRAY", std::move(f.args));
  }
  Series s = series_of(f);
  if (!s.step) s.step = one_day();
  if (!writes_array_calls(c, ArrayCallStyle::ListCalls)) return series_node(std::move(s));
  // Bounds written as strings become dates before the series is built, and the cast of the whole
  // result below fixes the element type as DATE, whatever the series itself yields.
  if (s.start) s.start = string_literal_as_date(std::move(*s.start));
  if (s.end) s.end = string_literal_as_date(std::move(*s.end));
  return make_cast(series_node(std::move(s)), array_of(date_type()));
}

// Unlike the date arm, this one adds no default step and leaves the result uncast; only the bounds
// are adjusted, and only for list-call targets.
Result<Expression> generate_timestamp_array_arm(ast::Function f, const NormalizationContext& c) {
  Series s = series_of(f);
  if (writes_array_calls(c, ArrayCallStyle::ListCalls)) {
    if (s.start) s.start = string_literal_as_timestamp(std::move(*s.start));
    if (s.end) s.end = string_literal_as_timestamp(std::move(*s.end));
  }
  return series_node(std::move(s));
}

Result<Expression> array_to_string_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 3) return rebuilt_call(std::move(f));
  if (!writes_array_calls(c, ArrayCallStyle::ListCalls))
    return fresh_call("ARRAY_TO_STRING", std::move(f.args));
  // The NULL text is applied to each element before joining: for ['a', NULL] with ',' and '-', the
  // lambda x -> COALESCE(x, '-') gives ['a', '-'], which the two-argument call joins as 'a,-'. The
  // separator, f.args[1], is still unmoved for that call.
  Expression with_nulls =
      fresh("LIST_TRANSFORM", std::move(f.args[0]),
            lambda_of_x(make_coalesce(make_expression_list(x_identifier(), std::move(f.args[2])))));
  return fresh("ARRAY_TO_STRING", std::move(with_nulls), std::move(f.args[1]));
}

Result<Expression> array_concat_agg_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 1) return rebuilt_call(std::move(f));
  if (!writes_array_calls(c, ArrayCallStyle::ArrayConstructCalls))
    return fresh_call("ARRAY_CONCAT_AGG", std::move(f.args));
  // ARRAY_AGG collects the input arrays into an array of arrays, and ARRAY_FLATTEN then joins them
  // into one.
  ast::AggFunc agg;
  agg.this_ = std::move(f.args[0]);
  return fresh("ARRAY_FLATTEN", Expression::make<K::ArrayAgg>(std::move(agg)));
}

Result<Expression> percentile_cont_arm(ast::Function f, const NormalizationContext& c) {
  // The rewrites below hold only for a source whose call takes the value and the fraction as its
  // arguments. The size test also protects the reads of f.args[0] and f.args[1]; the QUANTILE_CONT
  // form drops anything after them.
  if (f.args.size() < 2 || !source_row(c).percentile_cont_value_and_fraction)
    return rebuilt_call(std::move(f));
  if (!writes_array_calls(c, ArrayCallStyle::ListCalls))
    return fresh_call("PERCENTILE_CONT", std::move(f.args));
  return fresh("QUANTILE_CONT", std::move(f.args[0]), std::move(f.args[1]));
}

Result<Expression> json_value_array_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  Expression json = std::move(f.args[0]);
  Expression path = std::move(f.args[1]);
  if (writes_array_calls(c, ArrayCallStyle::ArrayConstructCalls)) {
    // With '$.a' as path this builds TRANSFORM(GET_PATH(PARSE_JSON(json), 'a'), x -> CAST(x AS
    // VARCHAR)): the text is parsed first, and the cast then runs on each element, not on the
    // array.
    Expression values =
        fresh("GET_PATH", fresh("PARSE_JSON", std::move(json)), snowflake_path(std::move(path)));
    return fresh("TRANSFORM", std::move(values), lambda_of_x(make_cast(x_identifier(), DT{DT::VarChar{}})));
  }
  if (writes_array_calls(c, ArrayCallStyle::ListCalls)) {
    ast::JsonExtractFunc j;
    j.this_ = std::move(json);
    j.path = std::move(path);
    j.arrow_syntax = true;
    // The extracted value is cast as a whole to an array of text, so no lambda is needed here.
    return make_cast(Expression::make<K::JsonExtract>(std::move(j)), array_of(DT{DT::Text{}}));
  }
  return fresh("JSON_VALUE_ARRAY", std::move(json), std::move(path));
}

Result<Expression> to_json_string_arm(ast::Function f, const NormalizationContext& c) {
  // Tested before the target's family, so a target with this feature takes TO_JSON without the
  // outer text cast added at the end.
  if (target_row(c).to_json_string_as_to_json) return fresh_call("TO_JSON", std::move(f.args));
  const bool trino = c.to(norm::kTrinoPresto);
  if (!trino && !writes_array_calls(c, ArrayCallStyle::ListCalls))
    return fresh_call("TO_JSON_STRING", std::move(f.args));
  // A call without arguments is treated as one of NULL, since f.args[0] does not exist then.
  Expression x = f.args.empty() ? Expression::make<K::Null>() : std::move(f.args[0]);
  if (trino) return fresh("JSON_FORMAT", make_cast(std::move(x), custom_type("JSON")));
  return make_cast(fresh("TO_JSON", std::move(x)), DT{DT::Text{}});
}

}  // namespace tarnwick::other_scalar
