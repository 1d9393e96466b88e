// The node kinds the function area writes (see generator/core/writer.h):
// the shared call forms, whose kinds are listed here with the names they
// write, conditionals and predicates, and the typed function nodes with
// forms of their own. A kind whose writer forwards to an emitter is defined
// here; the others in functions/generic_forms.cpp.
#pragma once

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/encoding_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/ml_functions.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/system_functions.h"
#include "expressions/nodes/text_functions.h"
#include "expressions/nodes/window_functions.h"
#include "expressions/nodes/xml_functions.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/writer.h"
#include "generator/functions/conditionals.h"
#include "generator/functions/generic_forms.h"
#include "generator/functions/predicates.h"
#include "generator/functions/typed_functions.h"
#include "generator/functions/value_clause_writers.h"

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
  X(Chr, "CHR")                           \
  X(Soundex, "SOUNDEX")                   \
  X(Radians, "RADIANS")                   \
  X(Degrees, "DEGREES")                   \
  X(Sin, "SIN")                           \
  X(Cos, "COS")                           \
  X(Tan, "TAN")                           \
  X(Asin, "ASIN")                         \
  X(Acos, "ACOS")                         \
  X(Atan, "ATAN")                         \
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
  X(DateToDateStr, "DATE_TO_DATE_STR")    \
  X(CheckJson, "CHECK_JSON")              \
  X(CheckXml, "CHECK_XML")                \
  X(JSONType, "JSON_TYPE")                \
  X(Dayname, "DAYNAME")                   \
  X(Monthname, "MONTHNAME")               \
  X(HexEncode, "HEX_ENCODE")
// Turns one row into one writer. The same NAME goes to the check and to the output, so the name
// that is checked is the name that is written. The check comes first, so a refused name leaves no
// partial call behind. The function is inline because the header is included by several source
// files.
#define TW_UNARY_CALL_WRITER(K, NAME)                 \
  inline TW_WRITER(K) {                               \
    TW_CHECK(check_typed_call(g, NAME));              \
    return generate_unary_function(g, NAME, n.this_); \
  }
// The list calls the macro it is given once per row, so X(Abs, "ABS") becomes a writer for Abs
// that checks ABS and then writes ABS(x). A new row needs a node with a this_ field. Two kinds may
// share a name, as JsonType and JSONType both write JSON_TYPE, but a kind listed twice, or listed
// and also written by hand, is a redefinition. The row macro is undefined afterwards; the list
// itself stays defined for files that include this header.
TW_UNARY_CALLS(TW_UNARY_CALL_WRITER)
#undef TW_UNARY_CALL_WRITER

// PART(x), or EXTRACT(PART FROM x) where the target has no such call.
#define TW_DATE_PART_CALLS(X) \
  X(Year, "YEAR")             \
  X(Month, "MONTH")           \
  X(Day, "DAY")               \
  X(Hour, "HOUR")             \
  X(Minute, "MINUTE")         \
  X(Second, "SECOND")         \
  X(Quarter, "QUARTER")
#define TW_DATE_PART_CALL_WRITER(K, NAME) \
  inline TW_WRITER(K) { return generate_date_part_call(g, Kind::K, NAME, n.this_); }
TW_DATE_PART_CALLS(TW_DATE_PART_CALL_WRITER)
#undef TW_DATE_PART_CALL_WRITER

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
  X(JsonMergePatch, "JSON_MERGE_PATCH") \
  X(Corr, "CORR")                       \
  X(CovarPop, "COVAR_POP")              \
  X(CovarSamp, "COVAR_SAMP")            \
  X(RegrSxx, "REGR_SXX")                \
  X(RegrSxy, "REGR_SXY")                \
  X(RegrSyy, "REGR_SYY")                \
  X(RegrAvgx, "REGR_AVGX")              \
  X(RegrAvgy, "REGR_AVGY")              \
  X(RegrValx, "REGR_VALX")              \
  X(RegrValy, "REGR_VALY")              \
  X(RegrCount, "REGR_COUNT")            \
  X(RegrSlope, "REGR_SLOPE")            \
  X(RegrIntercept, "REGR_INTERCEPT")    \
  X(RegrR2, "REGR_R2")                  \
  X(ObjectAgg, "OBJECT_AGG")            \
  X(PreviousDay, "PREVIOUS_DAY")        \
  X(ArrayAll, "ARRAY_ALL")              \
  X(ArrayAny, "ARRAY_ANY")              \
  X(Transform, "TRANSFORM")             \
  X(AIAgg, "AI_AGG")                    \
  X(StPoint, "ST_POINT")                \
  X(Getbit, "GETBIT")                   \
  X(FromBase, "FROM_BASE")              \
  X(SearchIp, "SEARCH_IP")              \
  X(RangeBucket, "RANGE_BUCKET")        \
  X(DotProduct, "DOT_PRODUCT")          \
  X(MapCat, "MAP_CAT")
#define TW_BINARY_CALL_WRITER(K, NAME)                               \
  inline TW_WRITER(K) {                                              \
    TW_CHECK(check_typed_call(g, NAME));                             \
    return generate_binary_function(g, NAME, n.this_, n.expression); \
  }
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
#define TW_AGGREGATE_CALL_WRITER(K, NAME)       \
  inline TW_WRITER(K) {                         \
    TW_CHECK(check_typed_call(g, NAME));        \
    return generate_aggregate_call(g, NAME, n); \
  }
TW_AGGREGATE_CALLS(TW_AGGREGATE_CALL_WRITER)
#undef TW_AGGREGATE_CALL_WRITER

// Calls of fixed names over named fields, optional ones in brackets: an
// absent optional argument followed by a present one is refused.
#define TW_FIELD_CALLS(X)                                                                                 \
  X(ArgMax, "ARG_MAX", n.this_, n.expression, n.count)                                                    \
  X(ArgMin, "ARG_MIN", n.this_, n.expression, n.count)                                                    \
  X(ApproxTopK, "APPROX_TOP_K", n.this_, n.expression, n.counters)                                        \
  X(ApproxTopSum, "APPROX_TOP_SUM", n.this_, n.expression, n.count)                                       \
  X(ApproxQuantile, "APPROX_QUANTILE", n.this_, n.quantile, n.accuracy, n.weight)                         \
  X(Lpad, "LPAD", n.this_, n.length, n.fill)                                                              \
  X(Rpad, "RPAD", n.this_, n.length, n.fill)                                                              \
  X(Left, "LEFT", n.this_, n.length)                                                                      \
  X(Right, "RIGHT", n.this_, n.length)                                                                    \
  X(Replace, "REPLACE", n.this_, n.old, n.new_)                                                           \
  X(Repeat, "REPEAT", n.this_, n.times)                                                                   \
  X(Translate, "TRANSLATE", n.this_, n.from_, n.to)                                                       \
  X(Split, "SPLIT", n.this_, n.delimiter)                                                                 \
  X(SplitPart, "SPLIT_PART", n.this_, n.delimiter, n.part_index)                                          \
  X(RegexpSplit, "REGEXP_SPLIT", n.this_, n.expression, n.limit)                                          \
  X(Unhex, "UNHEX", n.this_, n.expression)                                                                \
  X(Base64Encode, "BASE64_ENCODE", n.this_, n.max_line_length, n.alphabet)                                \
  X(StandardHash, "STANDARD_HASH", n.this_, n.expression)                                                 \
  X(Encrypt, "ENCRYPT", n.this_, n.passphrase, n.aad, n.encryption_method)                                \
  X(EncryptRaw, "ENCRYPT_RAW", n.this_, n.key, n.iv, n.aad, n.encryption_method)                          \
  X(ParseUrl, "PARSE_URL", n.this_, n.part_to_extract, n.key, n.permissive)                               \
  X(ParseIp, "PARSE_IP", n.this_, n.type_, n.permissive)                                                  \
  X(JSONBExists, "JSONB_EXISTS", n.this_, n.path)                                                         \
  X(XMLGet, "XMLGET", n.this_, n.expression, n.instance)                                                  \
  X(SortArray, "SORT_ARRAY", n.this_, n.asc)                                                              \
  X(ArrayJoin, "ARRAY_JOIN", n.this_, n.separator, n.null_replacement)                                    \
  X(ArrayToString, "ARRAY_TO_STRING", n.this_, n.separator, n.null_replacement)                           \
  X(ArrayTransform, "TRANSFORM", n.this_, n.transform)                                                    \
  X(TransformKeys, "TRANSFORM_KEYS", n.this_, n.transform)                                                \
  X(TransformValues, "TRANSFORM_VALUES", n.this_, n.transform)                                            \
  X(Reduce, "REDUCE", n.this_, n.initial, n.merge, n.finish)                                              \
  X(MapInsert, "MAP_INSERT", n.this_, n.key, n.value_, n.update_flag)                                     \
  X(ObjectInsert, "OBJECT_INSERT", n.this_, n.key, n.value_, n.update_flag)                               \
  X(Sequence, "SEQUENCE", n.start, n.stop, n.step)                                                        \
  X(Generate, "GENERATE_SERIES", n.start, n.stop, n.step)                                                 \
  X(Float64, "FLOAT64", n.this_, n.expression)                                                            \
  X(StDistance, "ST_DISTANCE", n.this_, n.expression, n.use_spheroid)                                     \
  X(ToFile, "TO_FILE", n.this_, n.path)                                                                   \
  X(AIClassify, "AI_CLASSIFY", n.this_, n.categories, n.config)                                           \
  X(MLForecast, "ML.FORECAST", n.this_, n.expression, n.params_struct)                                    \
  X(MLTranslate, "ML.TRANSLATE", n.this_, n.expression, n.params_struct)                                  \
  X(Search, "SEARCH", n.this_, n.expression, n.json_scope, n.analyzer, n.analyzer_options, n.search_mode) \
  X(Randstr, "RANDSTR", n.this_, n.generator)                                                             \
  X(Uniform, "UNIFORM", n.this_, n.expression, n.gen, n.seed)                                             \
  X(Normal, "NORMAL", n.this_, n.stddev, n.gen)                                                           \
  X(Zipf, "ZIPF", n.this_, n.elementcount, n.gen)                                                         \
  X(Randn, "RANDN", n.this_)                                                                              \
  X(Week, "WEEK", n.this_, n.mode)
#define TW_FIELD_CALL_WRITER(K, NAME, ...)                     \
  inline TW_WRITER(K) {                                        \
    TW_CHECK(check_typed_call(g, NAME));                       \
    return generate_call(g, NAME, {TW_MAP_ARGS(__VA_ARGS__)}); \
  }
#define TW_MAP_ARGS(...) TW_MAP_ARGS_N(__VA_ARGS__, 6, 5, 4, 3, 2, 1)(__VA_ARGS__)
#define TW_MAP_ARGS_N(a, b, c, d, e, f, N, ...) TW_MAP_ARGS_##N
#define TW_MAP_ARGS_1(a) call_arg(a)
#define TW_MAP_ARGS_2(a, b) call_arg(a), call_arg(b)
#define TW_MAP_ARGS_3(a, b, c) call_arg(a), call_arg(b), call_arg(c)
#define TW_MAP_ARGS_4(a, b, c, d) call_arg(a), call_arg(b), call_arg(c), call_arg(d)
#define TW_MAP_ARGS_5(a, b, c, d, e) call_arg(a), call_arg(b), call_arg(c), call_arg(d), call_arg(e)
#define TW_MAP_ARGS_6(a, b, c, d, e, f) \
  call_arg(a), call_arg(b), call_arg(c), call_arg(d), call_arg(e), call_arg(f)
TW_FIELD_CALLS(TW_FIELD_CALL_WRITER)
#undef TW_FIELD_CALL_WRITER

// NAME(this[, expressions...]) and NAME(expressions...).
#define TW_LIST_CALLS(X)     \
  X(HashAgg, "HASH_AGG")     \
  X(Hll, "HLL")              \
  X(Minhash, "MINHASH")      \
  X(MapPick, "MAP_PICK")     \
  X(MapDelete, "MAP_DELETE") \
  X(Elt, "ELT")              \
  X(MD5Digest, "MD5")        \
  X(ReadCSV, "READ_CSV")     \
  X(Format, "FORMAT")        \
  X(JSONSet, "JSON_SET")     \
  X(JSONRemove, "JSON_REMOVE")
#define TW_LIST_CALL_WRITER(K, NAME)                                   \
  inline TW_WRITER(K) {                                                \
    TW_CHECK(check_typed_call(g, NAME));                               \
    return generate_call(g, NAME, {call_arg(n.this_)}, n.expressions); \
  }
TW_LIST_CALLS(TW_LIST_CALL_WRITER)
#undef TW_LIST_CALL_WRITER
inline TW_WRITER(GroupingId) {
  // This kind cannot be a TW_LIST_CALLS row, because those rows read n.this_ as a leading argument
  // and here the arguments are taken from the list alone.
  TW_CHECK(check_typed_call(g, "GROUPING_ID"));
  // The empty braces mean no fixed leading argument, so two expressions a and b give
  // GROUPING_ID(a, b).
  return generate_call(g, "GROUPING_ID", {}, n.expressions);
}
// Takes its arguments from the list alone, like GROUPING_ID. ReadCSV differs: it has a leading
// this_ and is therefore a row of TW_LIST_CALLS.
inline TW_WRITER(ReadParquet) {
  TW_CHECK(check_typed_call(g, "READ_PARQUET"));
  return generate_call(g, "READ_PARQUET", {}, n.expressions);
}
// The separator is a named field and must come first, ahead of the values: separator ',' with
// values a and b gives CONCAT_WS(',', a, b). The list rows would look for this_ instead, and the
// field rows pass no list at all, so the writer is spelt out.
inline TW_WRITER(ConcatWs) {
  TW_CHECK(check_typed_call(g, "CONCAT_WS"));
  return generate_call(g, "CONCAT_WS", {call_arg(n.separator)}, n.expressions);
}
// A different kind from JsonKeys, which is a one-argument row above, though both write JSON_KEYS.
// This one passes two named fields and then the list, so a change to the name has to be made for
// both kinds.
inline TW_WRITER(JSONKeys) {
  TW_CHECK(check_typed_call(g, "JSON_KEYS"));
  return generate_call(g, "JSON_KEYS", {call_arg(n.this_), call_arg(n.expression)}, n.expressions);
}
// The trailing arguments are in n.paths here, whereas JSONRemove keeps them in n.expressions and
// is a list row. Both kinds write JSON_REMOVE with this_ first.
inline TW_WRITER(JsonRemove) {
  TW_CHECK(check_typed_call(g, "JSON_REMOVE"));
  return generate_call(g, "JSON_REMOVE", {call_arg(n.this_)}, n.paths);
}

// Forms without a call name of their own.
inline TW_WRITER(SqlReadWriteProperty) { return generate_passthrough(g, n.this_); }
// The passthrough kinds hand over just their child and write no name. With no function name
// involved, there is nothing to give check_typed_call, so these writers skip that step.
inline TW_WRITER(StabilityProperty) { return generate_passthrough(g, n.this_); }
inline TW_WRITER(ViewAttributeProperty) { return generate_passthrough(g, n.this_); }
inline TW_WRITER(PseudoType) { return generate_passthrough(g, n.this_); }
inline TW_WRITER(ObjectIdentifier) { return generate_passthrough(g, n.this_); }
inline TW_WRITER(JSONPathSelector) { return generate_passthrough(g, n.this_); }
// Two children with a space between them and neither parentheses nor comma, as in a column
// followed by its operator class.
inline TW_WRITER(Opclass) { return generate_space_separated_pair(g, n.this_, n.expression); }
// The same pair form, as in MySQL's _utf8mb4 'abc', where the character set name stands directly
// before the literal.
inline TW_WRITER(Introducer) { return generate_space_separated_pair(g, n.this_, n.expression); }

// Calls that keep a name stored as written.
inline TW_WRITER(Upper) { return generate_unary_with_original_name(g, "UPPER", n); }
// The whole node is passed rather than n.this_, because the emitter also needs the name stored on
// the node. Reducing this to a unary row would lose the source's spelling.
inline TW_WRITER(Lower) { return generate_unary_with_original_name(g, "LOWER", n); }

// LEAD and LAG share one emitter and differ only in the name given to it, so a change to their
// argument handling affects both.
inline TW_WRITER(Lead) { return generate_lead_lag(g, "LEAD", n); }
inline TW_WRITER(Lag) { return generate_lead_lag(g, "LAG", n); }
// Takes the same two steps as a TW_UNARY_CALLS row: the name is checked, then written around the
// single argument.
inline TW_WRITER(Sqrt) {
  TW_CHECK(check_typed_call(g, "SQRT"));
  return generate_unary_function(g, "SQRT", n.this_);
}
// Follows the same steps as SQRT; the name appears twice and both strings must stay equal, or the
// check would cover a different function from the one written.
inline TW_WRITER(Cbrt) {
  TW_CHECK(check_typed_call(g, "CBRT"));
  return generate_unary_function(g, "CBRT", n.this_);
}
// Only the bare operation is passed, since the prefix depends on the target: ADD becomes TRY_ADD
// for Spark and Databricks, whose rows set safe_arithmetic_try_names, and SAFE_ADD otherwise.
// Passing "SAFE_ADD" here would put a prefix on a name that already has one.
inline TW_WRITER(SafeAdd) { return generate_safe_arithmetic(g, "ADD", n.this_, n.expression); }
inline TW_WRITER(SafeSubtract) { return generate_safe_arithmetic(g, "SUBTRACT", n.this_, n.expression); }
inline TW_WRITER(SafeMultiply) { return generate_safe_arithmetic(g, "MULTIPLY", n.this_, n.expression); }
// Division does not go through generate_safe_arithmetic like the three operations above. It passes
// its full name and runs the name check itself, as the binary rows do.
inline TW_WRITER(SafeDivide) {
  TW_CHECK(check_typed_call(g, "SAFE_DIVIDE"));
  return generate_binary_function(g, "SAFE_DIVIDE", n.this_, n.expression);
}
// The last argument is count_spelling: false here for APPROX_DISTINCT and true below for
// APPROX_COUNT_DISTINCT. The emitter takes the node as the ApproxDistinct record, so the two kinds
// must keep a common record type for both calls to compile.
inline TW_WRITER(ApproxDistinct) { return generate_approx_distinct(g, n, false); }
inline TW_WRITER(ApproxCountDistinct) { return generate_approx_distinct(g, n, true); }
// A prefix keyword followed by its operand, not a call, so no function name is checked.
// CONNECT_BY_ROOT below takes the same form.
inline TW_WRITER(Prior) { return generate_prefix_keyword(g, "PRIOR", n.this_); }
inline TW_WRITER(ConnectByRoot) { return generate_prefix_keyword(g, "CONNECT_BY_ROOT", n.this_); }
// ANY and ALL share the quantifier emitter, which gets the whole node because more than one of its
// parts may be needed around the keyword.
inline TW_WRITER(Any) { return generate_quantified_expr(g, "ANY", n); }
inline TW_WRITER(All) { return generate_quantified_expr(g, "ALL", n); }

// conditionals.h
inline TW_WRITER(Case) { return generate_case(g, n); }
// From here on the writers only forward. They tie a kind to its emitter and make no decision, so
// behaviour is changed in the emitter and not in these lines.
inline TW_WRITER(IfFunc) { return generate_if_func(g, n); }
inline TW_WRITER(Nvl) { return generate_nvl(g, n); }
// Nvl2 has an emitter apart from Nvl: NVL2 chooses between two results by whether its first
// argument is null, while NVL returns the first argument itself when it is not null.
inline TW_WRITER(Nvl2) { return generate_nvl2(g, n); }
// Nullif differs from NullIf only in letter case, yet they are two kinds. NullIf is a row of
// TW_BINARY_CALLS and writes NULLIF directly after the name check, while this one goes through
// generate_nullif. A change to one does not reach the other.
inline TW_WRITER(Nullif) { return generate_nullif(g, n); }
inline TW_WRITER(Decode) { return generate_decode(g, n); }
// Decode and DecodeCase are separate kinds with separate emitters, so a change to one leaves the
// other as it was.
inline TW_WRITER(DecodeCase) { return generate_decode_case(g, n); }
inline TW_WRITER(EqualNull) { return generate_equal_null(g, n); }

// predicates.h
inline TW_WRITER(Boolean) { return generate_boolean(g, n); }
// The general IS test; the tests for null, true and false below are kinds of their own with their
// own emitters.
inline TW_WRITER(Is) { return generate_is(g, n); }
inline TW_WRITER(IsNull) { return generate_is_null(g, n); }
inline TW_WRITER(IsTrue) { return generate_is_true(g, n); }
inline TW_WRITER(IsFalse) { return generate_is_false(g, n); }
inline TW_WRITER(Between) { return generate_between(g, n); }
inline TW_WRITER(Exists) { return generate_exists(g, n); }
inline TW_WRITER(SimilarTo) { return generate_similar_to(g, n); }
// The pattern kinds here go to the predicate emitters, unlike RegexpSplit, which is an ordinary
// field call.
inline TW_WRITER(RegexpILike) { return generate_regexp_i_like(g, n); }
inline TW_WRITER(MemberOf) { return generate_member_of(g, n); }
inline TW_WRITER(Overlaps) { return generate_overlaps(g, n); }

// typed_functions.h
inline TW_WRITER(Extract) { return generate_extract(g, n); }
// DateTrunc and TimestampTrunc go to the same emitter, which takes ast::DateTruncFunc. Both nodes
// must remain usable as that type, and a change to the emitter affects both kinds.
inline TW_WRITER(DateTrunc) { return generate_date_trunc(g, n); }
inline TW_WRITER(TimestampTrunc) { return generate_date_trunc(g, n); }
// Targets whose row sets last_day_week_without_day, which is BigQuery, can write WEEK but not WEEK
// with a day in this call.
inline TW_WRITER(LastDay) { return generate_last_day(g, n); }
// The order of the two dates depends on the target: where date_diff_start_first is set, as for
// Snowflake, the start comes before the end. Swapping them would flip the sign of the result.
inline TW_WRITER(DateDiff) { return generate_date_diff(g, n); }
inline TW_WRITER(Ceil) { return generate_ceil(g, n); }
inline TW_WRITER(Floor) { return generate_floor(g, n); }
inline TW_WRITER(Round) { return generate_round(g, n); }
// POWER(a, b) becomes a ** b where power_operator is set, which the feature rows do for Teradata.
inline TW_WRITER(Power) { return generate_power(g, n); }
// Whether this becomes a % b follows mod_function_as_operator. A row starts as a copy of its
// parent's, so TiDB first receives true from MySQL and its own case then sets it back to false. A
// new child of such a dialect uses the operator unless its case resets the flag.
inline TW_WRITER(ModFunc) { return generate_mod_func(g, n); }
// The forms differ in argument order as well as in name: STRPOS(x, s) searches x for s, while
// LOCATE(s, x) and CHARINDEX(s, x) put the searched-for text first. They also differ in what they
// can carry: LOCATE and CHARINDEX have no place for an occurrence, and POSITION(s IN x) has none
// for a start either. Redshift has no case of its own for the form and so keeps PostgreSQL's
// POSITION(s IN x), while CockroachDB is set back to STRPOS.
inline TW_WRITER(StrPosition) { return generate_str_position(g, n); }
inline TW_WRITER(JSONTable) { return generate_json_table(g, n); }
inline TW_WRITER(JSONValue) { return generate_json_value(g, n); }
inline TW_WRITER(JSONArray) { return generate_json_array(g, n); }
// Covers the JSONExtract kind alone; the scalar, array and quote variants are declared in
// functions/value_clause_writers.h.
inline TW_WRITER(JSONExtract) { return generate_json_extract(g, n); }
// A target with subscript_refused set, which is Vertica, has no form for x[i]. Index bases differ
// between dialects, so the same index could pick another element.
inline TW_WRITER(Subscript) { return generate_subscript(g, n); }
// The slice x[a:b] falls under the same subscript_refused choice as the plain subscript.
inline TW_WRITER(ArraySlice) { return generate_array_slice(g, n); }
// Not a row of TW_AGGREGATE_CALLS, because those rows write a fixed name and this aggregate keeps
// the other name the source may have used.
inline TW_WRITER(ArrayAgg) { return generate_array_agg(g, n); }
// Two argument lists follow the name, as in ClickHouse's quantileIf(0.5)(x, c), which none of the
// call tables above can express.
inline TW_WRITER(CombinedParameterizedAgg) { return generate_combined_parameterized_agg(g, n); }
// Four kinds share this emitter, which takes ast::ThisExpressionsRecord: this_ is the name and
// expressions are the arguments. The name comes from the node and not from a constant here, so
// these lines have no fixed name to check first.
inline TW_WRITER(Anonymous) { return generate_anonymous_function(g, n); }
inline TW_WRITER(AnonymousAggFunc) { return generate_anonymous_function(g, n); }
inline TW_WRITER(CombinedAggFunc) { return generate_anonymous_function(g, n); }
// A join hint has the same shape as a call, a name with arguments, and so uses the same emitter. A
// change made there for functions changes hints too.
inline TW_WRITER(JoinHint) { return generate_anonymous_function(g, n); }
inline TW_WRITER(Schema) { return generate_schema(g, n); }
// For SYSDATE the feature row decides the spelling: Oracle, Redshift and generation without a
// target keep SYSDATE, MySQL and ClickHouse take CURRENT_TIMESTAMP(), and a row with neither flag
// takes CURRENT_TIMESTAMP.
inline TW_WRITER(Pseudocolumn) { return generate_pseudocolumn(g, n); }

// Calls whose name depends on the target (functions/generic_forms.cpp).
TW_WRITER(IfNull);
// These kinds are left out of the tables above because a table row binds one constant name to a
// kind, and here the name is chosen per target.
TW_WRITER(Length);
TW_WRITER(ByteLength);
// StddevSamp and VarPop are declared here, while Stddev, StddevPop and VarSamp are fixed-name rows
// of TW_AGGREGATE_CALLS. Related statistics are therefore written in two places.
TW_WRITER(StddevSamp);
TW_WRITER(VarPop);
TW_WRITER(Variance);
TW_WRITER(Skewness);
TW_WRITER(LogicalAnd);
TW_WRITER(LogicalOr);
TW_WRITER(StartsWith);
TW_WRITER(EndsWith);
TW_WRITER(Atan2);
// The day and week parts here are not rows of TW_DATE_PART_CALLS, whose kinds write either PART(x)
// or EXTRACT(PART FROM x).
TW_WRITER(DayOfWeek);
TW_WRITER(DayOfMonth);
TW_WRITER(DayOfYear);
TW_WRITER(WeekOfYear);

// Writers defined in the files of their groups (functions/<group>.cpp).
// aggregates.cpp
TW_WRITER(Booland);
TW_WRITER(Boolor);
// SumIf has a writer of its own, while CountIf is a plain row of TW_AGGREGATE_CALLS that writes
// COUNT_IF.
TW_WRITER(SumIf);
TW_WRITER(PivotAny);
// Grouping is distinct from GroupingId, which is defined above and writes GROUPING_ID over its
// list.
TW_WRITER(Grouping);
// date_parts.cpp
TW_WRITER(DatetimeTrunc);
// The datetime and time truncations have their own writers and do not pass through
// generate_date_trunc, which serves DateTrunc and TimestampTrunc. A change to truncation may have
// to be made in both places.
TW_WRITER(TimeTrunc);
TW_WRITER(TimeSlice);
TW_WRITER(DateBin);
TW_WRITER(TimeUnit);
TW_WRITER(IntervalSpan);
// date_formats.cpp
TW_WRITER(TimeToStr);
TW_WRITER(UnixToStr);
TW_WRITER(DateFormat);
TW_WRITER(FormatDate);
TW_WRITER(NumberToStr);
TW_WRITER(ToChar);
TW_WRITER(ToNumber);
TW_WRITER(FormatPhrase);
// string_functions.cpp
TW_WRITER(Position);
TW_WRITER(Stuff);
// CharFunc is separate from Chr, which is a one-argument row and writes CHR(x).
TW_WRITER(CharFunc);
TW_WRITER(Normalize);
TW_WRITER(UnicodeString);
TW_WRITER(ByteString);
// encodings.cpp
TW_WRITER(ToBinary);
TW_WRITER(SHA2);
// MD5Digest has no declaration in this group: it is a row of TW_LIST_CALLS and writes MD5.
TW_WRITER(SHA2Digest);
// Encrypt and EncryptRaw are rows of TW_FIELD_CALLS, with their argument order given there. The
// decrypting pair has hand-written definitions, so a change to the shared arguments has to be made
// in both places.
TW_WRITER(Decrypt);
TW_WRITER(DecryptRaw);
TW_WRITER(Uuid);
// json_functions.cpp
TW_WRITER(ParseJSON);
TW_WRITER(JSONExists);
TW_WRITER(JSONFormat);
TW_WRITER(JSONKeyValue);
TW_WRITER(JSONPathKey);
TW_WRITER(JSONPathRoot);
TW_WRITER(GetExtract);
TW_WRITER(OnCondition);
// JsonSet and JSONSet are two kinds that differ only in letter case. JSONSet is a row of
// TW_LIST_CALLS; this one has its own writer, so check which kind a node has before changing
// either.
TW_WRITER(JsonSet);
TW_WRITER(JsonInsert);
TW_WRITER(JsonExtractPath);
TW_WRITER(OpenJSON);
// collections.cpp
TW_WRITER(Struct);
TW_WRITER(NamedStruct);
// Map is the kind declared here; MapFunc, in functions/value_clause_writers.h, is another kind
// with its own writer.
TW_WRITER(Map);
TW_WRITER(VarMap);
TW_WRITER(ToMap);
TW_WRITER(StrToMap);
TW_WRITER(StructExtract);
TW_WRITER(List);
TW_WRITER(Get);
TW_WRITER(AtIndex);
// Slice is not ArraySlice: the latter is the x[a:b] form and goes through generate_array_slice.
TW_WRITER(Slice);
TW_WRITER(ArraySort);
TW_WRITER(ArraySum);
TW_WRITER(Comprehension);
TW_WRITER(ForIn);
// numbers.cpp
TW_WRITER(WidthBucket);
TW_WRITER(RangeN);
// ToDecfloat is declared here and its TRY counterpart, TryToDecfloat, in
// functions/value_clause_writers.h.
TW_WRITER(ToDecfloat);
TW_WRITER(ToBoolean);
// Randn, Randstr, Uniform, Normal and Zipf are rows of TW_FIELD_CALLS; Rand alone of these has a
// separate definition.
TW_WRITER(Rand);
// parameters.cpp
TW_WRITER(Parameter);
TW_WRITER(Placeholder);
TW_WRITER(ColumnPrefix);
// aliases.cpp
TW_WRITER(TableAlias);
TW_WRITER(Aliases);
TW_WRITER(ColumnPosition);
TW_WRITER(BracedWildcard);
// operators.cpp
TW_WRITER(MethodCall);
TW_WRITER(Operator);
TW_WRITER(PipeOperator);
TW_WRITER(SqlComment);
TW_WRITER(Tag);
TW_WRITER(Tags);
// table_functions.cpp
TW_WRITER(Predict);
// VectorSearch and GapFill return an error when the node carries options they cannot write, so
// callers must look at the Status and not assume that text was produced. MLForecast and
// MLTranslate need no such handling and are plain field calls.
TW_WRITER(VectorSearch);
TW_WRITER(GapFill);
TW_WRITER(Summarize);
// SemanticView cannot be a field call, because its clauses are introduced by keywords and
// separated by spaces, not commas.
TW_WRITER(SemanticView);
TW_WRITER(FunctionEmits);
TW_WRITER(ProjectionDef);

}  // namespace tarnwick
