#include "generator/functions/generic_forms.h"

#include "expressions/nodes/functions_111_250.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/core/settings.h"
#include "generator/expressions/functions.h"
#include "generator/queries/queries.h"
#include "text.h"

namespace tarnwick {

namespace {

using D = DialectType;

bool target_in(const Generator& g, std::initializer_list<D> dialects) {
  const auto t = g.target();
  if (!t) return false;
  for (D d : dialects) {
    if (*t == d) return true;
  }
  return false;
}

void write_null_treatment(Generator& g, bool ignore) {
  write_space(g);
  write_keyword(g, ignore ? "IGNORE NULLS" : "RESPECT NULLS");
}

// The aggregate's name by the target's function-name case.
void write_aggregate_name(Generator& g, std::string_view name, const std::optional<std::string>& stored) {
  switch (g.s().function_name_case) {
    case FunctionNameCase::Upper:
      write(g, ascii_upper(name));
      return;
    case FunctionNameCase::Lower:
      write(g, ascii_lower(name));
      return;
    case FunctionNameCase::AsWritten:
      if (stored) {
        write(g, *stored);
      } else {
        write(g, ascii_lower(name));
      }
      return;
  }
}

}  // namespace

Status generate_unary_function(Generator& g, std::string_view name, const Expression& child) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, child));
  write_char(g, ')');
  return {};
}

Status generate_binary_function(Generator& g, std::string_view name, const Expression& first,
                                const Expression& second) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, first));
  write(g, ", ");
  TW_CHECK(generate_guarded(g, second));
  write_char(g, ')');
  return {};
}

Status generate_unary_with_original_name(Generator& g, std::string_view name, const ast::UnaryFunc& record) {
  return generate_unary_function(g, record.original_name ? std::string_view(*record.original_name) : name,
                                 record.this_);
}

Status generate_aggregate_call(Generator& g, std::string_view name, const ast::AggFunc& r) {
  bool case_rewrite = false;
  if (r.filter && target_in(g, {D::Vertica})) {
    const bool simple = (name == "SUM" || name == "AVG" || name == "MIN" || name == "MAX") &&
                        !r.ignore_nulls && !r.having_max && r.order_by.empty() && !r.limit;
    if (!simple) return Error::unsupported("aggregate FILTER without a verified CASE rewrite", "vertica");
    case_rewrite = true;
  }
  write_aggregate_name(g, name, r.name);
  write_char(g, '(');
  if (r.distinct) {
    write_keyword(g, "DISTINCT");
    write_space(g);
  }
  if (case_rewrite) {
    write_keyword(g, "CASE WHEN");
    write_space(g);
    TW_CHECK(generate_guarded(g, *r.filter));
    write_space(g);
    write_keyword(g, "THEN");
    write_space(g);
    TW_CHECK(generate_guarded(g, r.this_));
    write_space(g);
    write_keyword(g, "END");
  } else if (!(word_equal(name, "MODE") && r.this_.is(Kind::Null))) {
    TW_CHECK(generate_guarded(g, r.this_));
  }
  const bool inside = g.f().null_treatment_inside_aggregate;
  const bool duckdb = target_in(g, {D::DuckDB});
  if (inside && !duckdb && r.ignore_nulls) write_null_treatment(g, *r.ignore_nulls);
  if (r.having_max) {
    write_space(g);
    write_keyword(g, "HAVING");
    write_space(g);
    write_keyword(g, std::get<1>(*r.having_max) ? "MAX" : "MIN");
    write_space(g);
    TW_CHECK(generate_guarded(g, std::get<0>(*r.having_max)));
  }
  if (!r.order_by.empty()) {
    write_space(g);
    write_keyword(g, "ORDER BY");
    write_space(g);
    for (std::size_t i = 0; i < r.order_by.size(); ++i) {
      if (i) write(g, ", ");
      TW_CHECK(generate_ordered(g, r.order_by[i]));
    }
  }
  if (r.limit) {
    write_space(g);
    write_keyword(g, "LIMIT");
    write_space(g);
    const auto* pair = r.limit->get_if<Kind::Tuple>();
    if (pair && pair->expressions.size() == 2) {
      TW_CHECK(generate_guarded(g, pair->expressions[0]));
      write(g, ", ");
      TW_CHECK(generate_guarded(g, pair->expressions[1]));
    } else {
      TW_CHECK(generate_guarded(g, *r.limit));
    }
  }
  write_char(g, ')');
  if (!inside && !duckdb && r.ignore_nulls) write_null_treatment(g, *r.ignore_nulls);
  if (r.filter && !case_rewrite) TW_CHECK(generate_aggregate_filter(g, *r.filter));
  return {};
}

Status generate_lead_lag(Generator& g, std::string_view name, const ast::LeadLagFunc& r) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, r.this_));
  if (r.offset) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *r.offset));
    if (r.default_) {
      write(g, ", ");
      TW_CHECK(generate_guarded(g, *r.default_));
    }
  }
  const bool inside = g.f().null_treatment_inside_aggregate;
  if (inside && r.ignore_nulls) write_null_treatment(g, *r.ignore_nulls);
  write_char(g, ')');
  if (!inside && r.ignore_nulls) write_null_treatment(g, *r.ignore_nulls);
  return {};
}

std::optional<Status> generate_generic_function(Generator& g, const Expression& e) {
  switch (e.kind()) {
#define TW_UNARY(K, NAME) \
  case Kind::K:           \
    return generate_unary_function(g, NAME, e.get<Kind::K>().this_);
    TW_UNARY(LTrim, "LTRIM")
    TW_UNARY(RTrim, "RTRIM")
    TW_UNARY(Reverse, "REVERSE")
    TW_UNARY(Abs, "ABS")
    TW_UNARY(Ln, "LN")
    TW_UNARY(Exp, "EXP")
    TW_UNARY(Sign, "SIGN")
    TW_UNARY(Ascii, "ASCII")
    TW_UNARY(Soundex, "SOUNDEX")
    TW_UNARY(Radians, "RADIANS")
    TW_UNARY(Degrees, "DEGREES")
    TW_UNARY(Sin, "SIN")
    TW_UNARY(Cos, "COS")
    TW_UNARY(Tan, "TAN")
    TW_UNARY(Asin, "ASIN")
    TW_UNARY(Acos, "ACOS")
    TW_UNARY(Atan, "ATAN")
    TW_UNARY(Year, "YEAR")
    TW_UNARY(Month, "MONTH")
    TW_UNARY(Day, "DAY")
    TW_UNARY(Hour, "HOUR")
    TW_UNARY(Minute, "MINUTE")
    TW_UNARY(Second, "SECOND")
    TW_UNARY(Quarter, "QUARTER")
    TW_UNARY(Epoch, "EPOCH")
    TW_UNARY(EpochMs, "EPOCH_MS")
    TW_UNARY(ArrayLength, "ARRAY_LENGTH")
    TW_UNARY(ArraySize, "ARRAY_SIZE")
    TW_UNARY(Cardinality, "CARDINALITY")
    TW_UNARY(ArrayReverse, "ARRAY_REVERSE")
    TW_UNARY(ArrayDistinct, "ARRAY_DISTINCT")
    TW_UNARY(Explode, "EXPLODE")
    TW_UNARY(ExplodeOuter, "EXPLODE_OUTER")
    TW_UNARY(ArrayFlatten, "FLATTEN")
    TW_UNARY(MapFromEntries, "MAP_FROM_ENTRIES")
    TW_UNARY(MapKeys, "MAP_KEYS")
    TW_UNARY(MapValues, "MAP_VALUES")
    TW_UNARY(JsonArrayLength, "JSON_ARRAY_LENGTH")
    TW_UNARY(JsonKeys, "JSON_KEYS")
    TW_UNARY(JsonType, "JSON_TYPE")
    TW_UNARY(ToJson, "TO_JSON")
    TW_UNARY(Typeof, "TYPEOF")
    TW_UNARY(DateStrToDate, "DATE_STR_TO_DATE")
    TW_UNARY(DateToDateStr, "DATE_TO_DATE_STR")
#undef TW_UNARY
#define TW_BINARY(K, NAME) \
  case Kind::K:            \
    return generate_binary_function(g, NAME, e.get<Kind::K>().this_, e.get<Kind::K>().expression);
    TW_BINARY(NullIf, "NULLIF")
    TW_BINARY(Contains, "CONTAINS")
    TW_BINARY(Levenshtein, "LEVENSHTEIN")
    TW_BINARY(AddMonths, "ADD_MONTHS")
    TW_BINARY(MonthsBetween, "MONTHS_BETWEEN")
    TW_BINARY(NextDay, "NEXT_DAY")
    TW_BINARY(ArrayContains, "ARRAY_CONTAINS")
    TW_BINARY(ArrayPosition, "ARRAY_POSITION")
    TW_BINARY(ArrayAppend, "ARRAY_APPEND")
    TW_BINARY(ArrayPrepend, "ARRAY_PREPEND")
    TW_BINARY(ArrayUnion, "ARRAY_UNION")
    TW_BINARY(ArrayExcept, "ARRAY_EXCEPT")
    TW_BINARY(ArrayRemove, "ARRAY_REMOVE")
    TW_BINARY(MapFromArrays, "MAP_FROM_ARRAYS")
    TW_BINARY(MapContainsKey, "MAP_CONTAINS_KEY")
    TW_BINARY(ElementAt, "ELEMENT_AT")
    TW_BINARY(JsonMergePatch, "JSON_MERGE_PATCH")
#undef TW_BINARY
    case Kind::IfNull: {
      const auto& r = e.get<Kind::IfNull>();
      return generate_binary_function(g, target_in(g, {D::Snowflake}) ? "COALESCE" : "IFNULL", r.this_,
                                      r.expression);
    }
    case Kind::Upper:
      return generate_unary_with_original_name(g, "UPPER", e.get<Kind::Upper>());
    case Kind::Lower:
      return generate_unary_with_original_name(g, "LOWER", e.get<Kind::Lower>());
    case Kind::Length:
      return generate_unary_with_original_name(g, target_in(g, {D::TSQL, D::Fabric}) ? "LEN" : "LENGTH",
                                               e.get<Kind::Length>());
#define TW_AGG(K, NAME) \
  case Kind::K:         \
    return generate_aggregate_call(g, NAME, e.get<Kind::K>());
      TW_AGG(Sum, "SUM")
      TW_AGG(Avg, "AVG")
      TW_AGG(Min, "MIN")
      TW_AGG(Max, "MAX")
      TW_AGG(CountIf, "COUNT_IF")
      TW_AGG(Stddev, "STDDEV")
      TW_AGG(StddevPop, "STDDEV_POP")
      TW_AGG(Variance, "VARIANCE")
      TW_AGG(VarSamp, "VAR_SAMP")
      TW_AGG(Median, "MEDIAN")
      TW_AGG(Mode, "MODE")
      TW_AGG(AnyValue, "ANY_VALUE")
      TW_AGG(First, "FIRST")
      TW_AGG(Last, "LAST")
      TW_AGG(ArrayConcatAgg, "ARRAY_CONCAT_AGG")
      TW_AGG(BitwiseAndAgg, "BIT_AND")
      TW_AGG(BitwiseOrAgg, "BIT_OR")
      TW_AGG(BitwiseXorAgg, "BIT_XOR")
#undef TW_AGG
    case Kind::StddevSamp:
      return generate_aggregate_call(g, target_in(g, {D::Snowflake}) ? "STDDEV" : "STDDEV_SAMP",
                                     e.get<Kind::StddevSamp>());
    case Kind::VarPop:
      return generate_aggregate_call(g, target_in(g, {D::Snowflake}) ? "VARIANCE_POP" : "VAR_POP",
                                     e.get<Kind::VarPop>());
    case Kind::Skewness:
      return generate_aggregate_call(g, target_in(g, {D::Snowflake}) ? "SKEW" : "SKEWNESS",
                                     e.get<Kind::Skewness>());
    case Kind::LogicalAnd:
      return generate_aggregate_call(g,
                                     target_in(g, {D::MySQL, D::SQLite, D::Oracle})
                                         ? "MIN"
                                         : (target_in(g, {D::Snowflake}) ? "BOOLAND_AGG" : "BOOL_AND"),
                                     e.get<Kind::LogicalAnd>());
    case Kind::LogicalOr:
      return generate_aggregate_call(g,
                                     target_in(g, {D::MySQL, D::SQLite, D::Oracle})
                                         ? "MAX"
                                         : (target_in(g, {D::Snowflake}) ? "BOOLOR_AGG" : "BOOL_OR"),
                                     e.get<Kind::LogicalOr>());
    case Kind::Lead:
      return generate_lead_lag(g, "LEAD", e.get<Kind::Lead>());
    case Kind::Lag:
      return generate_lead_lag(g, "LAG", e.get<Kind::Lag>());
    default:
      return std::nullopt;
  }
}

}  // namespace tarnwick
