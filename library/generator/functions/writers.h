// The node kinds the function area writes (see generator/core/writer.h):
// the shared call forms, whose kinds are listed here with the names they
// write, conditionals and predicates, and the typed function nodes with
// forms of their own. A kind whose writer forwards to an emitter is defined
// here; the others in functions/generic_forms.cpp.
#pragma once

#include "generator/core/writer.h"
#include "generator/functions/conditionals.h"
#include "generator/functions/generic_forms.h"
#include "generator/functions/predicates.h"
#include "generator/functions/typed_functions.h"

namespace tarnwick {

// NAME(x): the one-argument call form.
#define TW_UNARY_CALLS(X)                 \
  X(LTrim, "LTRIM")                       \
  X(RTrim, "RTRIM")                       \
  X(Reverse, "REVERSE")                   \
  X(Abs, "ABS")                           \
  X(Ln, "LN")                             \
  X(Exp, "EXP")                           \
  X(Sign, "SIGN")                         \
  X(Ascii, "ASCII")                       \
  X(Soundex, "SOUNDEX")                   \
  X(Radians, "RADIANS")                   \
  X(Degrees, "DEGREES")                   \
  X(Sin, "SIN")                           \
  X(Cos, "COS")                           \
  X(Tan, "TAN")                           \
  X(Asin, "ASIN")                         \
  X(Acos, "ACOS")                         \
  X(Atan, "ATAN")                         \
  X(Year, "YEAR")                         \
  X(Month, "MONTH")                       \
  X(Day, "DAY")                           \
  X(Hour, "HOUR")                         \
  X(Minute, "MINUTE")                     \
  X(Second, "SECOND")                     \
  X(Quarter, "QUARTER")                   \
  X(Epoch, "EPOCH")                       \
  X(EpochMs, "EPOCH_MS")                  \
  X(ArrayLength, "ARRAY_LENGTH")          \
  X(ArraySize, "ARRAY_SIZE")              \
  X(Cardinality, "CARDINALITY")           \
  X(ArrayReverse, "ARRAY_REVERSE")        \
  X(ArrayDistinct, "ARRAY_DISTINCT")      \
  X(Explode, "EXPLODE")                   \
  X(ExplodeOuter, "EXPLODE_OUTER")        \
  X(ArrayFlatten, "FLATTEN")              \
  X(MapFromEntries, "MAP_FROM_ENTRIES")   \
  X(MapKeys, "MAP_KEYS")                  \
  X(MapValues, "MAP_VALUES")              \
  X(JsonArrayLength, "JSON_ARRAY_LENGTH") \
  X(JsonKeys, "JSON_KEYS")                \
  X(JsonType, "JSON_TYPE")                \
  X(ToJson, "TO_JSON")                    \
  X(Typeof, "TYPEOF")                     \
  X(DateStrToDate, "DATE_STR_TO_DATE")    \
  X(DateToDateStr, "DATE_TO_DATE_STR")
#define TW_UNARY_CALL_WRITER(K, NAME) \
  inline TW_WRITER(K) { return generate_unary_function(g, NAME, n.this_); }
TW_UNARY_CALLS(TW_UNARY_CALL_WRITER)
#undef TW_UNARY_CALL_WRITER

// NAME(x, y): the two-argument call form.
#define TW_BINARY_CALLS(X)              \
  X(NullIf, "NULLIF")                   \
  X(Contains, "CONTAINS")               \
  X(Levenshtein, "LEVENSHTEIN")         \
  X(AddMonths, "ADD_MONTHS")            \
  X(MonthsBetween, "MONTHS_BETWEEN")    \
  X(NextDay, "NEXT_DAY")                \
  X(ArrayContains, "ARRAY_CONTAINS")    \
  X(ArrayPosition, "ARRAY_POSITION")    \
  X(ArrayAppend, "ARRAY_APPEND")        \
  X(ArrayPrepend, "ARRAY_PREPEND")      \
  X(ArrayUnion, "ARRAY_UNION")          \
  X(ArrayExcept, "ARRAY_EXCEPT")        \
  X(ArrayRemove, "ARRAY_REMOVE")        \
  X(MapFromArrays, "MAP_FROM_ARRAYS")   \
  X(MapContainsKey, "MAP_CONTAINS_KEY") \
  X(ElementAt, "ELEMENT_AT")            \
  X(JsonMergePatch, "JSON_MERGE_PATCH")
#define TW_BINARY_CALL_WRITER(K, NAME) \
  inline TW_WRITER(K) { return generate_binary_function(g, NAME, n.this_, n.expression); }
TW_BINARY_CALLS(TW_BINARY_CALL_WRITER)
#undef TW_BINARY_CALL_WRITER

// Aggregates with their modifiers.
#define TW_AGGREGATE_CALLS(X)           \
  X(Sum, "SUM")                         \
  X(Avg, "AVG")                         \
  X(Min, "MIN")                         \
  X(Max, "MAX")                         \
  X(CountIf, "COUNT_IF")                \
  X(Stddev, "STDDEV")                   \
  X(StddevPop, "STDDEV_POP")            \
  X(Variance, "VARIANCE")               \
  X(VarSamp, "VAR_SAMP")                \
  X(Median, "MEDIAN")                   \
  X(Mode, "MODE")                       \
  X(AnyValue, "ANY_VALUE")              \
  X(First, "FIRST")                     \
  X(Last, "LAST")                       \
  X(ArrayConcatAgg, "ARRAY_CONCAT_AGG") \
  X(BitwiseAndAgg, "BIT_AND")           \
  X(BitwiseOrAgg, "BIT_OR")             \
  X(BitwiseXorAgg, "BIT_XOR")
#define TW_AGGREGATE_CALL_WRITER(K, NAME) \
  inline TW_WRITER(K) { return generate_aggregate_call(g, NAME, n); }
TW_AGGREGATE_CALLS(TW_AGGREGATE_CALL_WRITER)
#undef TW_AGGREGATE_CALL_WRITER

// Calls that keep a name stored as written.
inline TW_WRITER(Upper) { return generate_unary_with_original_name(g, "UPPER", n); }
inline TW_WRITER(Lower) { return generate_unary_with_original_name(g, "LOWER", n); }

inline TW_WRITER(Lead) { return generate_lead_lag(g, "LEAD", n); }
inline TW_WRITER(Lag) { return generate_lead_lag(g, "LAG", n); }
inline TW_WRITER(Sqrt) { return generate_unary_function(g, "SQRT", n.this_); }
inline TW_WRITER(Cbrt) { return generate_unary_function(g, "CBRT", n.this_); }
inline TW_WRITER(SafeAdd) { return generate_safe_arithmetic(g, "ADD", n.this_, n.expression); }
inline TW_WRITER(SafeSubtract) { return generate_safe_arithmetic(g, "SUBTRACT", n.this_, n.expression); }
inline TW_WRITER(SafeMultiply) { return generate_safe_arithmetic(g, "MULTIPLY", n.this_, n.expression); }
inline TW_WRITER(SafeDivide) { return generate_binary_function(g, "SAFE_DIVIDE", n.this_, n.expression); }
inline TW_WRITER(ApproxDistinct) { return generate_approx_distinct(g, n, false); }
inline TW_WRITER(ApproxCountDistinct) { return generate_approx_distinct(g, n, true); }
inline TW_WRITER(Prior) { return generate_prefix_keyword(g, "PRIOR", n.this_); }
inline TW_WRITER(ConnectByRoot) { return generate_prefix_keyword(g, "CONNECT_BY_ROOT", n.this_); }
inline TW_WRITER(Any) { return generate_quantified_expr(g, "ANY", n); }
inline TW_WRITER(All) { return generate_quantified_expr(g, "ALL", n); }

// conditionals.h
inline TW_WRITER(Case) { return generate_case(g, n); }
inline TW_WRITER(IfFunc) { return generate_if_func(g, n); }
inline TW_WRITER(Nvl) { return generate_nvl(g, n); }
inline TW_WRITER(Nvl2) { return generate_nvl2(g, n); }
inline TW_WRITER(Nullif) { return generate_nullif(g, n); }
inline TW_WRITER(Decode) { return generate_decode(g, n); }
inline TW_WRITER(DecodeCase) { return generate_decode_case(g, n); }
inline TW_WRITER(EqualNull) { return generate_equal_null(g, n); }

// predicates.h
inline TW_WRITER(Boolean) { return generate_boolean(g, n); }
inline TW_WRITER(Is) { return generate_is(g, n); }
inline TW_WRITER(IsNull) { return generate_is_null(g, n); }
inline TW_WRITER(IsTrue) { return generate_is_true(g, n); }
inline TW_WRITER(IsFalse) { return generate_is_false(g, n); }
inline TW_WRITER(Between) { return generate_between(g, n); }
inline TW_WRITER(Exists) { return generate_exists(g, n); }
inline TW_WRITER(SimilarTo) { return generate_similar_to(g, n); }
inline TW_WRITER(RegexpILike) { return generate_regexp_i_like(g, n); }
inline TW_WRITER(MemberOf) { return generate_member_of(g, n); }
inline TW_WRITER(Overlaps) { return generate_overlaps(g, n); }

// typed_functions.h
inline TW_WRITER(Extract) { return generate_extract(g, n); }
inline TW_WRITER(DateTrunc) { return generate_date_trunc(g, n); }
inline TW_WRITER(TimestampTrunc) { return generate_date_trunc(g, n); }
inline TW_WRITER(LastDay) { return generate_last_day(g, n); }
inline TW_WRITER(DateDiff) { return generate_date_diff(g, n); }
inline TW_WRITER(Ceil) { return generate_ceil(g, n); }
inline TW_WRITER(Floor) { return generate_floor(g, n); }
inline TW_WRITER(Round) { return generate_round(g, n); }
inline TW_WRITER(Power) { return generate_power(g, n); }
inline TW_WRITER(ModFunc) { return generate_mod_func(g, n); }
inline TW_WRITER(StrPosition) { return generate_str_position(g, n); }
inline TW_WRITER(JSONTable) { return generate_json_table(g, n); }
inline TW_WRITER(JSONValue) { return generate_json_value(g, n); }
inline TW_WRITER(JSONArray) { return generate_json_array(g, n); }
inline TW_WRITER(JSONExtract) { return generate_json_extract(g, n); }
inline TW_WRITER(Subscript) { return generate_subscript(g, n); }
inline TW_WRITER(ArraySlice) { return generate_array_slice(g, n); }
inline TW_WRITER(ArrayAgg) { return generate_array_agg(g, n); }
inline TW_WRITER(CombinedParameterizedAgg) { return generate_combined_parameterized_agg(g, n); }
inline TW_WRITER(Anonymous) { return generate_anonymous_function(g, n); }
inline TW_WRITER(AnonymousAggFunc) { return generate_anonymous_function(g, n); }
inline TW_WRITER(CombinedAggFunc) { return generate_anonymous_function(g, n); }
inline TW_WRITER(JoinHint) { return generate_anonymous_function(g, n); }
inline TW_WRITER(Schema) { return generate_schema(g, n); }
inline TW_WRITER(Pseudocolumn) { return generate_pseudocolumn(g, n); }

// Calls whose name depends on the target (functions/generic_forms.cpp).
TW_WRITER(IfNull);
TW_WRITER(Length);
TW_WRITER(ByteLength);
TW_WRITER(StddevSamp);
TW_WRITER(VarPop);
TW_WRITER(Skewness);
TW_WRITER(LogicalAnd);
TW_WRITER(LogicalOr);

}  // namespace tarnwick
