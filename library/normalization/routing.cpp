#include "normalization/routing.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>

#include "dialects/dialect_settings.h"
#include "dialects/mod.h"
#include "expressions/nodes/functions_111_250.h"
#include "expressions/nodes/functions_251_379.h"
#include "expressions/nodes/functions_660_756.h"
#include "expressions/nodes/functions_json_path_757_839.h"
#include "expressions/nodes/functions_statements_840_931.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "normalization/aggregates.h"
#include "normalization/casts.h"
#include "normalization/collections.h"
#include "normalization/dialect_sets.h"
#include "normalization/helpers.h"
#include "normalization/json.h"
#include "normalization/operators.h"
#include "normalization/scalar_dispatch.h"
#include "normalization/statements.h"
#include "normalization/temporal.h"
#include "text.h"
#include "tree/field_lookup.h"
#include "tree/kind_set.h"

namespace tarnwick {

using K = Kind;
using C = Category;
using namespace norm;

namespace {

// The route of each category's rule.
constexpr Route rule(ScalarRule r) { return {C::Scalar, static_cast<std::uint8_t>(r)}; }
constexpr Route rule(TemporalRule r) { return {C::Temporal, static_cast<std::uint8_t>(r)}; }
constexpr Route rule(AggregateAction r) { return {C::Aggregate, static_cast<std::uint8_t>(r)}; }
constexpr Route rule(CollectionAction r) { return {C::Collection, static_cast<std::uint8_t>(r)}; }
constexpr Route rule(JsonAction r) { return {C::Json, static_cast<std::uint8_t>(r)}; }
constexpr Route kNone{};

Route operator_route(OperatorAction a) { return {C::Operator, static_cast<std::uint8_t>(a)}; }

// Names the scalar normalizer matches itself (`ScalarRule::ByName`), with no condition.
const std::unordered_set<std::string_view>& scalar_name_set() {
  static const std::unordered_set<std::string_view> names = {"XOR",
                                                             "MAP",
                                                             "HAS",
                                                             "NVL",
                                                             "LEN",
                                                             "HEX",
                                                             "SIZE",
                                                             "LEFT",
                                                             "LIKE",
                                                             "CHAR",
                                                             "UUID",
                                                             "EPOCH",
                                                             "RLIKE",
                                                             "ISNAN",
                                                             "RIGHT",
                                                             "ILIKE",
                                                             "INSTR",
                                                             "SPLIT",
                                                             "UNHEX",
                                                             "ISINF",
                                                             "RANGE",
                                                             "LTRIM",
                                                             "RTRIM",
                                                             "ENCODE",
                                                             "DECODE",
                                                             "FILTER",
                                                             "REDUCE",
                                                             "IS_NAN",
                                                             "LOCATE",
                                                             "STRPOS",
                                                             "ISNULL",
                                                             "TO_HEX",
                                                             "STRTOL",
                                                             "FORMAT",
                                                             "STDDEV",
                                                             "STRING",
                                                             "UNICODE",
                                                             "TO_DAYS",
                                                             "DATEADD",
                                                             "EOMONTH",
                                                             "EXPLODE",
                                                             "CURDATE",
                                                             "CURTIME",
                                                             "TO_DATE",
                                                             "TO_JSON",
                                                             "TO_CHAR",
                                                             "CONVERT",
                                                             "GETDATE",
                                                             "TO_UTF8",
                                                             "SYSDATE",
                                                             "UNIFORM",
                                                             "QUANTILE",
                                                             "EPOCH_MS",
                                                             "DATEDIFF",
                                                             "DATE_ADD",
                                                             "DATE_SUB",
                                                             "LAST_DAY",
                                                             "TOMONDAY",
                                                             "CONTAINS",
                                                             "STRFTIME",
                                                             "STRPTIME",
                                                             "FROM_HEX",
                                                             "LIST_HAS",
                                                             "VARIANCE",
                                                             "DATEPART",
                                                             "DATENAME",
                                                             "JSON_SET",
                                                             "ARBITRARY",
                                                             "AGGREGATE",
                                                             "LIST_SORT",
                                                             "STR_SPLIT",
                                                             "HASHBYTES",
                                                             "DATE_DIFF",
                                                             "DATETRUNC",
                                                             "ARRAY_CAT",
                                                             "MONTHNAME",
                                                             "ARRAYJOIN",
                                                             "REPLICATE",
                                                             "COUNT_BIG",
                                                             "TO_BASE64",
                                                             "FROM_UTF8",
                                                             "EDITDIST3",
                                                             "DATE_PART",
                                                             "MAKE_DATE",
                                                             "JSON_KEYS",
                                                             "ARRAY_MAX",
                                                             "ARRAY_MIN",
                                                             "DATE_PARSE",
                                                             "ADD_MONTHS",
                                                             "ELEMENT_AT",
                                                             "POSEXPLODE",
                                                             "SPLIT_PART",
                                                             "JSON_QUERY",
                                                             "JSON_VALUE",
                                                             "ARRAY_SORT",
                                                             "SORT_ARRAY",
                                                             "ARRAY_JOIN",
                                                             "PARSE_DATE",
                                                             "STARTSWITH",
                                                             "LOGICAL_OR",
                                                             "MONTHS_ADD",
                                                             "STRING_AGG",
                                                             "STR_TO_MAP",
                                                             "WEEKOFYEAR",
                                                             "TRY_DIVIDE",
                                                             "PARSE_JSON",
                                                             "TO_VARIANT",
                                                             "LIST_FILTER",
                                                             "CARDINALITY",
                                                             "COLLECT_SET",
                                                             "JSON_SEARCH",
                                                             "LIST_CONCAT",
                                                             "REGEXP_LIKE",
                                                             "TRY_CONVERT",
                                                             "DATE_FORMAT",
                                                             "FORMAT_DATE",
                                                             "FROM_BASE64",
                                                             "STARTS_WITH",
                                                             "JSON_FORMAT",
                                                             "LOGICAL_AND",
                                                             "SCHEMA_NAME",
                                                             "TO_UNIXTIME",
                                                             "STR_TO_TIME",
                                                             "ARRAY_SLICE",
                                                             "JSON_REMOVE",
                                                             "LEVENSHTEIN",
                                                             "ARRAY_LENGTH",
                                                             "ARRAY_FILTER",
                                                             "COLLECT_LIST",
                                                             "JSON_EXTRACT",
                                                             "ARRAY_CONCAT",
                                                             "TO_TIMESTAMP",
                                                             "REGEXP_SPLIT",
                                                             "LIST_HAS_ANY",
                                                             "ARRAY_REMOVE",
                                                             "REGEXP_SUBSTR",
                                                             "ARRAY_COMPACT",
                                                             "ARRAY_REVERSE",
                                                             "FORMAT_NUMBER",
                                                             "TOSTARTOFWEEK",
                                                             "TOSTARTOFYEAR",
                                                             "EXPLODE_OUTER",
                                                             "QUANTILE_CONT",
                                                             "QUANTILE_DISC",
                                                             "SPLITBYSTRING",
                                                             "SPLITBYREGEXP",
                                                             "DATEFROMPARTS",
                                                             "LIST_CONTAINS",
                                                             "FROM_UNIXTIME",
                                                             "JSON_ARRAYAGG",
                                                             "ARRAY_HAS_ANY",
                                                             "ARRAY_PREPEND",
                                                             "REGEXP_MATCHES",
                                                             "STRUCT_EXTRACT",
                                                             "LIST_TRANSFORM",
                                                             "SPLIT_TO_ARRAY",
                                                             "SUBSTRINGINDEX",
                                                             "REGEXP_EXTRACT",
                                                             "MONTHS_BETWEEN",
                                                             "TOSTARTOFMONTH",
                                                             "UNIX_TIMESTAMP",
                                                             "ARRAY_CONTAINS",
                                                             "FORMATDATETIME",
                                                             "PARSE_DATETIME",
                                                             "TRY_ELEMENT_AT",
                                                             "CURRENT_SCHEMA",
                                                             "ARRAYS_OVERLAP",
                                                             "STRING_TO_ARRAY",
                                                             "STR_SPLIT_REGEX",
                                                             "APPROX_DISTINCT",
                                                             "FORMAT_DATETIME",
                                                             "ARRAY_CONSTRUCT",
                                                             "ARRAY_TO_STRING",
                                                             "MAP_FROM_ARRAYS",
                                                             "PERCENTILE_CONT",
                                                             "PERCENTILE_DISC",
                                                             "PARSE_TIMESTAMP",
                                                             "APPROX_QUANTILE",
                                                             "CURRENT_VERSION",
                                                             "CURRENT_SCHEMAS",
                                                             "MAP_FROM_ENTRIES",
                                                             "TO_UTC_TIMESTAMP",
                                                             "FARM_FINGERPRINT",
                                                             "JSON_GROUP_ARRAY",
                                                             "REGEXP_FULL_MATCH",
                                                             "LIST_REVERSE_SORT",
                                                             "JSON_EXTRACT_PATH",
                                                             "LAST_DAY_OF_MONTH",
                                                             "JSON_EXTRACT_JSON",
                                                             "BSON_EXTRACT_BSON",
                                                             "TO_UNIX_TIMESTAMP",
                                                             "PERCENTILE_APPROX",
                                                             "APPROX_PERCENTILE",
                                                             "DBMS_RANDOM.VALUE",
                                                             "DATETIMEFROMPARTS",
                                                             "FROM_ISO8601_DATE",
                                                             "JSON_GROUP_OBJECT",
                                                             "ARRAY_REVERSE_SORT",
                                                             "FROM_UTC_TIMESTAMP",
                                                             "ARRAY_INTERSECTION",
                                                             "JSON_EXTRACT_SCALAR",
                                                             "GENERATE_DATE_ARRAY",
                                                             "APPROX_COUNT_DISTINCT",
                                                             "JSON_EXTRACT_PATH_TEXT",
                                                             "FROM_ISO8601_TIMESTAMP",
                                                             "JAROWINKLER_SIMILARITY",
                                                             "FROM_ISO8601_TIMESTAMP_NANOS"};
  return names;
}

// BigQuery calls that the scalar normalizer's second half rewrites
// (`ScalarRule::BigQueryCall`),
// written for BigQuery itself and for the other targets.
const std::unordered_set<std::string_view>& bigquery_same_names() {
  static const std::unordered_set<std::string_view> names = {
      "INSTR",          "TO_HEX",          "DATE_ADD",         "DATETIME",          "TIME_DIFF",
      "DATE_DIFF",      "CURRENT_DATE",    "CURRENT_TIME",     "DATETIME_DIFF",     "MAKE_INTERVAL",
      "TIMESTAMP_DIFF", "FORMAT_DATETIME", "CURRENT_DATETIME", "CURRENT_TIMESTAMP", "GENERATE_DATE_ARRAY"};
  return names;
}

const std::unordered_set<std::string_view>& bigquery_other_names() {
  static const std::unordered_set<std::string_view> names = {"DIV",
                                                             "MD5",
                                                             "MOD",
                                                             "TIME",
                                                             "SHA1",
                                                             "INSTR",
                                                             "INT64",
                                                             "ROUND",
                                                             "TO_HEX",
                                                             "STRING",
                                                             "SHA256",
                                                             "SHA512",
                                                             "CONCAT",
                                                             "STRUCT",
                                                             "COUNTIF",
                                                             "TIME_ADD",
                                                             "TIME_SUB",
                                                             "DATE_ADD",
                                                             "DATE_SUB",
                                                             "LAST_DAY",
                                                             "DATETIME",
                                                             "SAFE_ADD",
                                                             "TIME_DIFF",
                                                             "DATE_DIFF",
                                                             "UNIX_DATE",
                                                             "TIMESTAMP",
                                                             "SAFE_CAST",
                                                             "DATE_TRUNC",
                                                             "PARSE_DATE",
                                                             "JSON_QUERY",
                                                             "TO_HEX_MD5",
                                                             "SAFE_DIVIDE",
                                                             "UNIX_MILLIS",
                                                             "UNIX_MICROS",
                                                             "FORMAT_DATE",
                                                             "DATETIME_ADD",
                                                             "DATETIME_SUB",
                                                             "UNIX_SECONDS",
                                                             "ARRAY_CONCAT",
                                                             "CURRENT_DATE",
                                                             "CURRENT_TIME",
                                                             "DATETIME_DIFF",
                                                             "TIMESTAMP_ADD",
                                                             "TIMESTAMP_SUB",
                                                             "GENERATE_UUID",
                                                             "EDIT_DISTANCE",
                                                             "SAFE_SUBTRACT",
                                                             "SAFE_MULTIPLY",
                                                             "MAKE_INTERVAL",
                                                             "TIMESTAMP_DIFF",
                                                             "DATETIME_TRUNC",
                                                             "TO_JSON_STRING",
                                                             "GENERATE_ARRAY",
                                                             "PARSE_DATETIME",
                                                             "REGEXP_EXTRACT",
                                                             "TIMESTAMP_TRUNC",
                                                             "REGEXP_CONTAINS",
                                                             "CONTAINS_SUBSTR",
                                                             "PARSE_TIMESTAMP",
                                                             "FORMAT_DATETIME",
                                                             "ARRAY_TO_STRING",
                                                             "PERCENTILE_CONT",
                                                             "TIMESTAMP_MILLIS",
                                                             "TIMESTAMP_MICROS",
                                                             "FORMAT_TIMESTAMP",
                                                             "JSON_VALUE_ARRAY",
                                                             "ARRAY_CONCAT_AGG",
                                                             "CURRENT_DATETIME",
                                                             "TIMESTAMP_SECONDS",
                                                             "CURRENT_TIMESTAMP",
                                                             "REGEXP_EXTRACT_ALL",
                                                             "GENERATE_DATE_ARRAY",
                                                             "GENERATE_TIMESTAMP_ARRAY"};
  return names;
}

bool second_is_string_literal(const ast::Function& f) {
  return f.args.size() >= 2 && plain_string_text(f.args[1]) != nullptr;
}

bool is_select_as_struct(const Expression& e) {
  const Expression* q = &e;
  if (const auto* s = e.get_if<K::Subquery>()) q = &s->this_;
  const auto* sel = q->get_if<K::Select>();
  return sel && sel->kind && word_equal(*sel->kind, "STRUCT");
}

constexpr DialectSet kArrayTargets{D::BigQuery, D::Snowflake,  D::DuckDB, D::Trino,
                                   D::Presto,   D::ClickHouse, D::Athena, D::StarRocks};
constexpr DialectSet kMaxByTargets{D::DuckDB, D::Spark, D::ClickHouse, D::Databricks};
constexpr DialectSet kDateTruncTargets{D::MySQL,      D::BigQuery, D::Spark,
                                       D::Databricks, D::Doris,    D::StarRocks};
constexpr DialectSet kTruncTargets{D::Trino, D::Presto, D::ClickHouse};
constexpr DialectSet kConcatFunctionTargets{D::Trino, D::Presto, D::ClickHouse};
constexpr DialectSet kGenerateSeriesKeep{D::PostgreSQL, D::Redshift, D::TSQL, D::Fabric};

// The general table: rows with conditions first, then the plain by-name calls.
Route general_route(const ast::Function& f, const std::string& name, const NormalizationContext& c) {
  const std::size_t n = f.args.size();
  const bool pg_source = c.from(kPostgres);
  if (name == "MIN" || name == "MAX")
    return n > 1 && !c.to(kSQLite) ? rule(ScalarRule::MinMaxOfSeveral) : kNone;
  if (name == "ANY")
    return n == 1 && c.from(kClickHouse) && !c.to(kClickHouse) ? rule(AggregateAction::AnyToAnyValue) : kNone;
  if (name == "NVL2") return n == 2 || n == 3 ? rule(ScalarRule::Nvl2) : kNone;
  if (name == "CBRT")
    return n == 1 && c.from(kPgLike) && c.to(kTsqlFamily) ? rule(ScalarRule::CubeRoot) : kNone;
  if (name == "UNIQ")
    return c.from(kClickHouse) && !c.to(kClickHouse) ? rule(AggregateAction::UniqToApproxCountDistinct)
                                                     : kNone;
  if (name == "ARRAY") return c.to(kArrayTargets) ? rule(CollectionAction::ArrayCallToConstructor) : kNone;
  if (name == "TRUNC") {
    if (n == 2 && second_is_string_literal(f) && c.to(kTruncTargets))
      return rule(TemporalRule::TruncWithUnit);
    if (n > 2) return kNone;
    return rule(ScalarRule::ByName);
  }
  if (name == "CONCAT") {
    if (pg_source && n == 1 && c.to(kTsqlFamily)) return rule(ScalarRule::ConcatForTsql);
    if (c.from(kPgRedshift) && c.to(kConcatFunctionTargets)) return rule(ScalarRule::ConcatCoalesced);
    return rule(ScalarRule::ByName);
  }
  if (name == "IFNULL") return n == 2 ? rule(ScalarRule::IfnullCall) : kNone;
  if (name == "MAX_BY" || name == "MIN_BY")
    return c.to(kMaxByTargets) ? rule(AggregateAction::MaxByMinByForTarget) : kNone;
  if (name == "STRUCT")
    return c.from(kSparkDatabricks) && !c.to(kHiveFamily) ? rule(CollectionAction::StructCallForTarget)
                                                          : kNone;
  if (name == "IS_ASCII") return n == 1 ? rule(ScalarRule::IsAsciiCall) : kNone;
  if (name == "JSON_AGG" || name == "JSONB_AGG") {
    return c.to(kTsqlFamily) && c.from(kPgLike) && !f.quoted && n == 1
               ? rule(JsonAction::AggregateToJsonArrayAgg)
               : kNone;
  }
  if (name == "DATE_BIN") return c.to(kDuckDB) ? rule(TemporalRule::DateBinForDuckdb) : kNone;
  if (name == "TRUNCATE") return n <= 2 && !second_is_string_literal(f) ? rule(ScalarRule::ByName) : kNone;
  if (name == "CONCAT_WS")
    return pg_source && n >= 2 && c.to(kTsqlFamily) ? rule(ScalarRule::ConcatForTsql)
                                                    : rule(ScalarRule::ByName);
  if (name == "ARRAY_SUM") return rule(CollectionAction::ArraySumForTarget);
  if (name == "ARRAY_ANY") return n == 2 ? rule(CollectionAction::ArrayAnyForTarget) : kNone;
  if (name == "DATE_TO_DI") return n == 1 ? rule(TemporalRule::DateToDi) : kNone;
  if (name == "DI_TO_DATE") return n == 1 ? rule(TemporalRule::DiToDate) : kNone;
  if (name == "ARRAY_SIZE")
    return c.to(kDrill) ? rule(CollectionAction::ArraySizeCallToRepeatedCount) : kNone;
  if (name == "DATE_TRUNC")
    return c.from(kGeneric) && n == 2 && c.to(kDateTruncTargets) ? rule(TemporalRule::GenericDateTrunc)
                                                                 : kNone;
  if (name == "UNIX_TO_STR") return n == 2 ? rule(TemporalRule::UnixToStr) : kNone;
  if (name == "TIME_TO_STR") return n == 2 ? rule(TemporalRule::TimeToStr) : kNone;
  if (name == "STR_TO_UNIX") return n == 2 ? rule(TemporalRule::StrToUnix) : kNone;
  if (name == "STR_TO_DATE")
    return c.from(kGeneric) && n == 2 ? rule(TemporalRule::GenericStrToDate) : rule(ScalarRule::ByName);
  if (name == "UNIX_TO_TIME") return n == 1 ? rule(TemporalRule::UnixToTime) : kNone;
  if (name == "TIME_TO_UNIX") return n == 1 ? rule(TemporalRule::TimeToUnix) : kNone;
  if (name == "STR_POSITION") return rule(ScalarRule::StrPositionCall);
  if (name == "JSONB_EXISTS")
    return n == 2 && c.to(kDuckDB) ? rule(JsonAction::JsonbExistsToJsonExists) : kNone;
  if (name == "TS_OR_DS_ADD") return c.from(kGeneric) && n == 3 ? rule(TemporalRule::TsOrDsAdd) : kNone;
  if (name == "TS_OR_DI_TO_DI") return n == 1 ? rule(TemporalRule::TsOrDiToDi) : kNone;
  if (name == "TIMESTAMP_TRUNC")
    return c.from(kGeneric) && n > 1 ? rule(TemporalRule::GenericTimestampTrunc) : kNone;
  if (name == "GENERATE_SERIES") {
    const bool take = c.from(kPgRedshift) && (!c.to(kGenerateSeriesKeep) || (c.to(kPgRedshift) && n > 2));
    return take ? rule(CollectionAction::GenerateSeriesForTarget) : kNone;
  }
  if (name == "JSON_OBJECT_AGG" || name == "JSONB_OBJECT_AGG")
    return n == 2 && c.to(kDuckDB) ? rule(JsonAction::ObjectAggToGroupObject) : kNone;
  if (name == "TS_OR_DS_TO_DATE") return rule(TemporalRule::TsOrDsToDate);
  if (name == "DATE_STR_TO_DATE") return n == 1 ? rule(TemporalRule::DateStrToDate) : kNone;
  if (name == "TIME_STR_TO_DATE") return n == 1 ? rule(TemporalRule::TimeStrToDate) : kNone;
  if (name == "TIME_STR_TO_TIME") return n <= 2 ? rule(TemporalRule::TimeStrToTime) : kNone;
  if (name == "TIME_STR_TO_UNIX") return n == 1 ? rule(TemporalRule::TimeStrToUnix) : kNone;
  if (name == "TIME_TO_TIME_STR") return n == 1 ? rule(TemporalRule::TimeToTimeStr) : kNone;
  if (name == "DATE_TO_DATE_STR") return n == 1 ? rule(TemporalRule::DateToDateStr) : kNone;
  if (name == "UNIX_TO_TIME_STR") return n == 1 ? rule(TemporalRule::UnixToTimeStr) : kNone;
  if (name == "JSON_BUILD_OBJECT" || name == "JSONB_BUILD_OBJECT") {
    return c.to(kTsqlFamily) && c.from(kPgLike) && n % 2 == 0 ? rule(JsonAction::KeyValueArgsToJsonObject)
                                                              : kNone;
  }
  if (name == "DATE_FROM_UNIX_DATE") return n == 1 ? rule(TemporalRule::DateFromUnixDate) : kNone;
  if (name == "TS_OR_DS_TO_DATE_STR") return n == 1 ? rule(TemporalRule::TsOrDsToDateStr) : kNone;
  if (scalar_name_set().contains(name)) return rule(ScalarRule::ByName);
  return kNone;
}

Route route_call(const ast::Function& f, const Expression& call, const NormalizationContext& c) {
  const std::string name = ascii_upper(f.name);
  const std::size_t n = f.args.size();
  if (name == "TO_ISO8601" && !f.quoted && c.from(kTrinoFamily) && c.to(kDuckDB))
    return rule(TemporalRule::Iso8601ForDuckdb);
  if (c.from(kPostgres) && c.to(kTsqlFamily) && (name == "DATEPART" || name == "DATE_PART") && n == 2)
    return rule(TemporalRule::SecondsPartForTsql);
  if (c.from(kSnowflake) && c.to(kClickHouse) && n <= 1) {
    for (std::string_view w :
         {"LOCALTIME", "CURRENT_TIME", "LOCALTIMESTAMP", "CURRENT_TIMESTAMP", "CURRENT_TIMESTAMP_LTZ"}) {
      if (name == w) return rule(TemporalRule::SnowflakeClockForClickhouse);
    }
  }
  if (c.from(kDuckDB) && c.to(kTrinoFamily) && n == 1) {
    if (name == "JSON") return rule(JsonAction::JsonToJsonParse);
    if (name == "JSON_VALID") return rule(JsonAction::JsonValidToIsJson);
  }
  if ((name == "DATEPART" || name == "DATE_PART") && n == 2 && plain_string_text(f.args[0]) &&
      c.to(kSnowflake) && !c.from(kSnowflake)) {
    return rule(TemporalRule::DatepartUnitForSnowflake);
  }
  if ((c.from(kBigQuery) || c.from(kSnowflake)) && (name == "LEAST" || name == "GREATEST") && n >= 2)
    return rule(ScalarRule::GreatestNullGuard);
  if (c.from(kSnowflake)) {
    if (name == "ROUND" && n >= 1 && c.to(kClickHouse)) return rule(ScalarRule::RoundForClickHouse);
    if (auto a = operator_action_of_call(call, c)) return operator_route(*a);
    if (name == "ARRAY_GENERATE_RANGE" && n > 1) return rule(CollectionAction::ArrayGenerateRangeForTarget);
  }
  if (c.to(kRedshift) && name == "CONVERT_TIMEZONE" && (n == 2 || n == 3))
    return rule(TemporalRule::ConvertTimezoneForRedshift);
  if (c.from(kTrinoFamily) && c.to(kDuckDB)) {
    if (auto a = operator_action_of_call(call, c)) return operator_route(*a);
  }
  if (name == "_BQ_TO_HEX") return rule(ScalarRule::KeepBigQueryToHex);
  if (c.from(kBigQuery)) {
    if (auto a = operator_action_of_call(call, c)) return operator_route(*a);
    if (c.to(kBigQuery)) return bigquery_same_names().contains(name) ? rule(ScalarRule::BigQueryCall) : kNone;
    if (c.to(kSnowflake) && name == "ARRAY" && n == 1 && is_select_as_struct(f.args[0]))
      return rule(CollectionAction::ArrayOfStructSubqueryToAggregate);
    if (name == "DATE") return c.to(kDuckDB) && n == 2 ? rule(ScalarRule::BigQueryCall) : kNone;
    return bigquery_other_names().contains(name) ? rule(ScalarRule::BigQueryCall) : kNone;
  }
  if (name == "DIV") {
    if (auto a = operator_action_of_call(call, c)) return operator_route(*a);
    return kNone;
  }
  return general_route(f, name, c);
}

Route route_aggregate(const ast::AggregateFunction& f, const NormalizationContext& c) {
  const std::string name = ascii_upper(f.name);
  if (name == "CORR")
    return c.from(kSnowflake) && c.to(kDuckDB) ? rule(AggregateAction::CorrNanToNull) : kNone;
  if (name == "MAX_BY" || name == "MIN_BY")
    return c.to(kMaxByTargets) ? rule(AggregateAction::MaxByMinByForTarget) : kNone;
  if ((name == "QUANTILE_CONT" || name == "QUANTILE_DISC") && f.filter && f.args.size() >= 2 &&
      c.to(kSnowflake))
    return rule(ScalarRule::FilterForSnowflake);
  if (name == "QUANTILE" || name == "QUANTILE_CONT" || name == "QUANTILE_DISC" || name == "APPROX_QUANTILE") {
    return c.from(kDuckDB) ? rule(AggregateAction::DuckdbQuantileForTarget) : kNone;
  }
  if (name == "ARBITRARY" || name == "AGGREGATE" || name == "JSON_ARRAYAGG") return rule(ScalarRule::ByName);
  if (name == "JSON_AGG" || name == "JSONB_AGG")
    return c.to(kTsqlFamily) && c.from(kPgLike) ? rule(JsonAction::AggregateToJsonArrayAgg) : kNone;
  if (name == "ARRAY_AGG") return c.to(kHiveFamily) ? rule(AggregateAction::ArrayAggToCollectList) : kNone;
  if (name == "PERCENTILE")
    return c.to(DialectSet{D::DuckDB, D::Trino, D::Presto}) ? rule(AggregateAction::PercentileForTarget)
                                                            : kNone;
  if (name == "COLLECT_SET")
    return c.to(DialectSet{D::Snowflake, D::DuckDB, D::Trino, D::Presto})
               ? rule(AggregateAction::CollectSetForTarget)
               : kNone;
  if (name == "COLLECT_LIST")
    return c.to(DialectSet{D::DuckDB, D::Trino, D::Presto}) ? rule(AggregateAction::CollectListToArrayAgg)
                                                            : kNone;
  if (name == "JSON_OBJECT_AGG" || name == "JSONB_OBJECT_AGG")
    return c.to(kDuckDB) ? rule(JsonAction::ObjectAggToGroupObject) : kNone;
  if (name == "PERCENTILE_CONT")
    return c.from(kBigQuery) && c.to(kDuckDB) && f.args.size() > 1
               ? rule(AggregateAction::PercentileContToQuantileCont)
               : kNone;
  if (name == "APPROX_QUANTILES")
    return c.from(kBigQuery) && c.to(kDuckDB) ? rule(AggregateAction::ApproxQuantilesToList) : kNone;
  return kNone;
}

// A field test over the catalogue's field names, for any kind.
bool has_filter(Expression& node) { return field_lookup::field<Expression>(node, "filter") != nullptr; }
bool ignore_nulls_true(Expression& node) {
  const bool* b = field_lookup::field<bool>(node, "ignore_nulls");
  return b && *b;
}
bool ignore_nulls_absent(Expression& node) {
  return field_lookup::field<bool>(node, "ignore_nulls") == nullptr;
}

constexpr KindSet kFilterAggregates{K::Count,   K::Sum,       K::Avg,           K::Min,    K::Max,
                                    K::CountIf, K::StddevPop, K::StddevSamp,    K::VarPop, K::VarSamp,
                                    K::Mode,    K::Last,      K::ApproxDistinct};
constexpr KindSet kSnowflakeClockKinds{K::CurrentTime, K::CurrentTimestamp, K::CurrentTimestampLTZ,
                                       K::Localtime, K::Localtimestamp};
// An `Ordered` node is no sort key of its own (ON CONFLICT (a), index
// columns): the ORDER BY elements are settled by the nodes that own their
// lists (normalize_node).
constexpr KindSet kOperatorKinds{K::Div,        K::Concat,      K::WindowFunction, K::IfFunc,
                                 K::RegexpLike, K::RegexpILike, K::SimilarTo,      K::Any,
                                 K::Parameter,  K::Xor,         K::SafeDivide};
constexpr DialectSet kAtTimeZoneTargets{D::BigQuery, D::Snowflake,  D::Spark, D::Trino,
                                        D::Presto,   D::Databricks, D::Athena};
constexpr DialectSet kNvl2Keep{D::Snowflake,  D::Spark,    D::Redshift, D::Oracle,
                               D::Databricks, D::Teradata, D::Vertica};
constexpr DialectSet kStringAggTargets{D::MySQL, D::SQLite,    D::Spark,      D::Databricks,
                                       D::Doris, D::StarRocks, D::SingleStore};
constexpr DialectSet kDecodeKeep{D::Snowflake, D::Oracle, D::Vertica};
constexpr DialectSet kCollectionArrayTargets{D::BigQuery,   D::Snowflake, D::DuckDB,   D::Hive,
                                             D::Spark,      D::Trino,     D::Presto,   D::ClickHouse,
                                             D::Databricks, D::Athena,    D::StarRocks};

constexpr DialectSet kStructLiteralTargets{D::BigQuery, D::Trino, D::Presto};
constexpr DialectSet kOneBasedSubscriptSources{D::PostgreSQL, D::DuckDB,   D::Trino,
                                               D::Presto,     D::Redshift, D::ClickHouse};
constexpr DialectSet kZeroBasedSubscriptTargets{D::BigQuery, D::Hive, D::Spark, D::Databricks};

// A subscript index written as an integer literal of at least 1.
bool one_based_index(const Expression& index) {
  const std::string* text = number_text(index);
  const auto n = text ? parse_i64(*text) : std::nullopt;
  return n && *n >= 1;
}

// A search from a position: shifted for the targets whose search takes no
// start (or, for SQLite and the PostgreSQL family, no such argument at all).
constexpr DialectSet kStrPositionShiftTargets{D::DuckDB,   D::Trino,       D::Presto,
                                              D::Athena,   D::SQLite,      D::PostgreSQL,
                                              D::Redshift, D::Materialize, D::RisingWave};
constexpr DialectSet kBigQuerySnowflake{D::BigQuery, D::Snowflake};
// Snowflake is left out: its transform reads the unit of INTERVAL n UNIT
// when it writes DATEADD.
constexpr DialectSet kIntervalTextTargets{D::PostgreSQL, D::Redshift};

constexpr DialectSet kCountTupleTargets{D::PostgreSQL, D::DuckDB, D::Trino, D::Presto};
constexpr DialectSet kPercentileApproxTargets{D::Spark, D::Trino, D::Presto, D::Databricks, D::Athena};

bool count_of_distinct_tuple(const Expression& node) {
  const auto& count = node.get<K::Count>();
  return count.distinct && count.this_ && count.this_->is(K::Tuple);
}

// Whether `call` is a call of `name`: a plain or aggregate call so named.
bool call_named(const Expression& call, std::string_view name) {
  if (const auto* f = call.get_if<K::Function>()) return word_equal(f->name, name);
  if (const auto* a = call.get_if<K::AggregateFunction>()) return word_equal(a->name, name);
  return false;
}

// WITHIN GROUP over ARRAY_AGG (Snowflake), a string aggregation, or a percentile.
Route within_group_route(const Expression& inner, const NormalizationContext& c) {
  if (inner.is(K::ArrayAgg)) {
    return c.from(kSnowflake) && c.to(DialectSet{D::DuckDB, D::Trino, D::Presto})
               ? rule(AggregateAction::SnowflakeArrayAggWithinGroup)
               : kNone;
  }
  // The inner call may already be written for the target (bottom-up).
  if (inner.is(K::StringAgg) || inner.is(K::GroupConcat) || inner.is(K::ListAgg) ||
      call_named(inner, "STRING_AGG")) {
    return rule(AggregateAction::StringAggForTarget);
  }
  const bool percentile = inner.is(K::PercentileCont) || inner.is(K::PercentileDisc) ||
                          call_named(inner, "PERCENTILE_CONT") || call_named(inner, "PERCENTILE_DISC");
  return percentile && c.to(kPercentileApproxTargets) ? rule(AggregateAction::PercentileWithinGroupToApprox)
                                                      : kNone;
}

Route route_other(Expression& node, const NormalizationContext& c) {
  const Kind k = node.kind();
  if (kOperatorKinds.has(k)) {
    if (auto a = operator_action_of_node(node, c)) return operator_route(*a);
  }
  if (k == K::Literal) {
    const auto& lit = node.get<K::Literal>();
    if (const auto* e = lit.get_if<ast::Literal::EscapeString>()) {
      if (e->_0.find_first_of("\n\r\t") != std::string::npos) return rule(ScalarRule::EscapeStringLiteral);
    }
    return kNone;
  }
  if (Route j = route_json_extraction(node, c); j.category != C::None) return j;
  if (Route m = route_statement_rule(node, c); m.category != C::None) return m;
  if (Route y = route_cast_type(node, c); y.category != C::None) return y;
  if (Route y = route_type_fix(node, c); y.category != C::None) return y;
  if (Route j = route_json_node(node, c); j.category != C::None) return j;
  if (kSnowflakeClockKinds.has(k))
    return c.from(kSnowflake) && c.to(kClickHouse) ? rule(TemporalRule::SnowflakeClockForClickhouse) : kNone;
  // The NULL tests keep the several-argument meaning (a row with a NULL
  // field is skipped); where the source reads the list as a row value,
  // which such a row is, the count stays as it is.
  if (k == K::Count && count_of_distinct_tuple(node) && c.to(kCountTupleTargets) &&
      dialect_for_type(c.source).settings->multi_argument_count_distinct) {
    return rule(AggregateAction::CountDistinctTupleNullSafe);
  }
  if (kFilterAggregates.has(k))
    return c.to(kSnowflake) && has_filter(node) ? rule(AggregateAction::FilterToIff) : kNone;
  switch (k) {
    case K::WithinGroup:
      return within_group_route(node.get<K::WithinGroup>().this_, c);
    case K::Array:
      return c.to(kPgRedshift) ? rule(CollectionAction::ArrayLiteralForTarget) : kNone;
    case K::Struct:
      return c.from(kDuckDB) && c.to(kStructLiteralTargets) ? rule(CollectionAction::StructLiteralForTarget)
                                                            : kNone;
    case K::MapFunc:
      return node.get<K::MapFunc>().curly_brace_syntax && c.from(kDuckDB) && c.to(kStructLiteralTargets)
                 ? rule(CollectionAction::StructLiteralForTarget)
                 : kNone;
    case K::Subscript:
      return c.from(kOneBasedSubscriptSources) && c.to(kZeroBasedSubscriptTargets) &&
                     one_based_index(node.get<K::Subscript>().index)
                 ? rule(CollectionAction::SubscriptToZeroBased)
                 : kNone;
    case K::Upper:
      return c.from(kBigQuery) && node.get<K::Upper>().this_.is(K::Lower) ? rule(ScalarRule::UpperOverLower)
                                                                          : kNone;
    case K::Lower: {
      if (!c.from(kBigQuery)) return kNone;
      const Expression& inner = node.get<K::Lower>().this_;
      const auto* f = inner.get_if<K::Function>();
      if (inner.is(K::Upper) || inner.is(K::Lower) || (f && word_equal(f->name, "TO_HEX")))
        return rule(ScalarRule::LowerOverCase);
      if (c.to(kBigQuery) && f && f->name.size() == 6) return rule(ScalarRule::LowerOverCase);
      return kNone;
    }
    case K::Round:
      // BigQuery reads ROUND(x[, n]) as this node, not as a call of the pass-on list.
      return c.from(kBigQuerySnowflake) && c.to(kClickHouse) ? rule(ScalarRule::RoundForClickHouse) : kNone;
    case K::Cbrt:
      return c.from(kPgLike) && c.to(kTsqlFamily) ? rule(ScalarRule::CubeRoot) : kNone;
    case K::Rand:
      return node.get<K::Rand>().lower && node.get<K::Rand>().upper && !c.to(kTeradata)
                 ? rule(ScalarRule::ByName)
                 : kNone;
    case K::AtTimeZone:
      return c.to(kAtTimeZoneTargets) ? rule(TemporalRule::AtTimeZoneCall) : kNone;
    case K::Nvl2:
      return !c.to(kNvl2Keep) ? rule(ScalarRule::Nvl2) : kNone;
    case K::Nvl:
      return node.get<K::Nvl>().original_name ? rule(ScalarRule::NvlNode) : kNone;
    case K::Coalesce: {
      // Written IFNULL in the source: COALESCE from here on, but BigQuery
      // writes its own IFNULL back.
      const auto& name = node.get<K::Coalesce>().original_name;
      return name && *name == "IFNULL" && !(c.from(kBigQuery) && c.to(kBigQuery))
                 ? rule(ScalarRule::IfnullCall)
                 : kNone;
    }
    case K::BitwiseAndAgg:
    case K::BitwiseOrAgg:
    case K::BitwiseXorAgg:
      // The DuckDB row for a cast operand is the type router's, tried above.
      return c.to(kSnowflake) ? rule(AggregateAction::BitwiseAggToSnowflake) : kNone;
    case K::StrPosition:
      return node.get<K::StrPosition>().position && c.to(kStrPositionShiftTargets)
                 ? rule(ScalarRule::StrPositionFromStart)
                 : kNone;
    case K::GroupConcat:
      return rule(AggregateAction::GroupConcatForTarget);
    case K::StringAgg:
      return c.to(kStringAggTargets) ? rule(AggregateAction::StringAggForTarget) : kNone;
    case K::ArrayAgg: {
      if (c.to(kHiveFamily)) return rule(AggregateAction::ArrayAggToCollectList);
      if (c.to(DialectSet{D::MySQL, D::SingleStore})) return rule(AggregateAction::ArrayAggAsGroupConcat);
      const bool filter = has_filter(node);
      if (c.to(kSnowflake) && filter) return rule(AggregateAction::FilterToIff);
      if (c.from(kHiveFamily) && c.to(kDuckDB) && filter)
        return rule(AggregateAction::CollectListFilterToDuckdb);
      if (c.to(kDuckDB) && ignore_nulls_true(node)) return rule(AggregateAction::ArrayAggIgnoreNullsToFilter);
      if (c.from(kSnowflake) && c.to(DialectSet{D::Trino, D::Presto, D::DuckDB}) && !filter)
        return rule(AggregateAction::SnowflakeArrayAggDropNulls);
      return kNone;
    }
    case K::Stddev:
      if (c.to(kClickHouse)) return rule(AggregateAction::StddevToStddevSamp);
      return c.to(kSnowflake) && has_filter(node) ? rule(AggregateAction::FilterToIff) : kNone;
    case K::Variance:
      if (c.to(kClickHouse)) return rule(AggregateAction::VarianceToVarSamp);
      return c.to(kSnowflake) && has_filter(node) ? rule(AggregateAction::FilterToIff) : kNone;
    case K::Median:
      if (c.from(kSnowflake) && c.to(kClickHouse)) return rule(AggregateAction::SnowflakeMedianToClickhouse);
      return c.to(kSnowflake) && has_filter(node) ? rule(AggregateAction::FilterToIff) : kNone;
    case K::First:
      if (c.to(kSnowflake) && has_filter(node)) return rule(AggregateAction::FilterToIff);
      return c.to(kDuckDB) && ignore_nulls_true(node) ? rule(AggregateAction::FirstIgnoreNullsToAnyValue)
                                                      : kNone;
    case K::AnyValue: {
      if (c.from(kBigQuery)) {
        if (c.to(kSparkDatabricks) && ignore_nulls_absent(node))
          return rule(AggregateAction::AnyValueIgnoreNulls);
        if (c.to(kDuckDB) && node.get<K::AnyValue>().having_max)
          return rule(AggregateAction::AnyValueHavingToArgNull);
        return kNone;
      }
      if (!c.from(kSparkDatabricks) && c.to(kSparkDatabricks) && ignore_nulls_absent(node))
        return rule(AggregateAction::AnyValueIgnoreNulls);
      return kNone;
    }
    case K::ApproxCountDistinct:
      return c.to(kTrinoFamily) ? rule(AggregateAction::ApproxCountDistinctToApproxDistinct) : kNone;
    case K::Decode:
    case K::DecodeCase:
      return !c.to(kDecodeKeep) ? rule(ScalarRule::DecodeToCase) : kNone;
    case K::DayOfWeek:
      return c.to(DialectSet{D::DuckDB, D::Spark, D::Databricks}) ? rule(TemporalRule::DayOfWeek) : kNone;
    case K::Extract:
      return c.from(kPostgres) && c.to(kTsqlFamily) && extract_has_seconds_part(node)
                 ? rule(TemporalRule::SecondsPartForTsql)
                 : kNone;
    case K::WeekOfYear:
      return c.to(kSnowflake) && !c.from(kSnowflake) ? rule(TemporalRule::WeekOfYearForSnowflake) : kNone;
    case K::AddMonths:
      return rule(TemporalRule::AddMonths);
    case K::MonthsBetween:
      return !c.to(kHiveFamily) ? rule(TemporalRule::MonthsBetween) : kNone;
    case K::Epoch:
      return !c.to(kDuckDB) ? rule(TemporalRule::EpochSeconds) : kNone;
    case K::EpochMs:
      return !c.to(kDuckDB) ? rule(TemporalRule::EpochMillis) : kNone;
    case K::ArrayLength:
      return rule(CollectionAction::ArrayLengthForTarget);
    case K::ArraySize:
      return c.to(kDrill) ? rule(CollectionAction::ArraySizeToRepeatedCount)
                          : rule(CollectionAction::ArrayLengthForTarget);
    case K::Cardinality:
      return c.from(kDuckDB) && c.to(kDuckDB) ? kNone : rule(CollectionAction::ArrayLengthForTarget);
    case K::ArrayContains:
      if (c.to(DialectSet{D::Trino, D::Presto, D::Snowflake}) && !(c.from(kSnowflake) && c.to(kSnowflake))) {
        return rule(CollectionAction::ArrayContainsForTarget);
      }
      return c.from(kSnowflake) && c.to(kDuckDB) ? rule(CollectionAction::ArrayContainsNullAware) : kNone;
    case K::ArrayPosition:
      if (c.to(kSnowflake) && !c.from(kSnowflake)) return rule(CollectionAction::ArrayPositionSwapArguments);
      return c.from(kSnowflake) && c.to(kDuckDB) ? rule(CollectionAction::ArrayPositionZeroBased) : kNone;
    case K::ArrayReverse:
      return c.to(kClickHouse) ? rule(CollectionAction::ArrayReverseToClickhouse) : kNone;
    case K::ArrayDistinct:
      if (c.from(kSnowflake) && c.to(kDuckDB)) return rule(CollectionAction::ArrayDistinctKeepNull);
      return c.to(kClickHouse) ? rule(CollectionAction::ArrayDistinctToClickhouse) : kNone;
    case K::ArrayExcept:
      return c.to(DialectSet{D::Snowflake, D::DuckDB, D::Trino, D::Presto, D::Athena})
                 ? rule(CollectionAction::ArrayExceptForTarget)
                 : kNone;
    case K::ArrayRemove:
      return c.to(DialectSet{D::BigQuery, D::DuckDB, D::ClickHouse})
                 ? rule(CollectionAction::ArrayRemoveForTarget)
                 : kNone;
    case K::MapFromArrays:
      if (c.to(kSnowflake)) return rule(ScalarRule::ByName);
      return !c.to(kSparkDatabricks) ? rule(CollectionAction::MapFromArraysToCall) : kNone;
    case K::ElementAt:
      return c.to(DialectSet{D::BigQuery, D::PostgreSQL}) ? rule(CollectionAction::ElementAtForTarget)
                                                          : kNone;
    case K::ArrayFunc:
      if (node.get<K::ArrayFunc>().bracket_notation)
        return c.from(kBigQuery) && c.to(kRedshift) ? rule(CollectionAction::ArrayLiteralForTarget) : kNone;
      return c.to(kCollectionArrayTargets) ? rule(CollectionAction::ArrayCallToConstructor) : kNone;
    case K::Filter:
      return c.to(kSnowflake) ? rule(ScalarRule::FilterForSnowflake) : kNone;
    case K::LastDay:
      return c.from(kBigQuery) && !c.to(kBigQuerySnowflake) && node.get<K::LastDay>().unit
                 ? rule(ScalarRule::LastDayWithUnit)
                 : kNone;
    case K::Interval: {
      const auto& iv = node.get<K::Interval>();
      const bool simple = iv.unit && iv.unit->is<ast::IntervalUnitSpec::Simple>();
      return simple && iv.this_ && plain_string_text(*iv.this_) && c.to(kIntervalTextTargets)
                 ? rule(ScalarRule::IntervalUnitIntoText)
                 : kNone;
    }
    case K::CombinedParameterizedAgg:
      return rule(ScalarRule::ByName);
    case K::CurrentUser:
      if (c.to(kSnowflake)) return rule(ScalarRule::CurrentUserForSnowflake);
      return c.to(kSparkDatabricks) ? rule(ScalarRule::CurrentUserForSpark) : kNone;
    case K::JSONArrayAgg:
      return c.to(kPostgres) ? rule(ScalarRule::ByName) : kNone;
    case K::JsonArray:
      return c.to(kSnowflake) ? rule(ScalarRule::ByName) : kNone;
    case K::JSONArray: {
      const auto& a = node.get<K::JSONArray>();
      return c.to(kSnowflake) && !a.null_handling && !a.return_type && !a.strict ? rule(ScalarRule::ByName)
                                                                                 : kNone;
    }
    case K::ToNumber: {
      const auto& t = node.get<K::ToNumber>();
      const bool plain = !t.format && !t.precision && !t.scale && !t.safe;
      return plain && !c.to(DialectSet{D::Snowflake, D::Oracle, D::Teradata}) ? rule(ScalarRule::ByName)
                                                                              : kNone;
    }
    case K::ApproxQuantile:
      return c.to(kSnowflake) ? rule(AggregateAction::ApproxQuantileToApproxPercentile) : kNone;
    default:
      return kNone;
  }
}

}  // namespace

Route route_function(const Expression& call, const NormalizationContext& c) {
  if (const auto* f = call.get_if<K::Function>()) return route_call(*f, call, c);
  if (const auto* a = call.get_if<K::AggregateFunction>()) return route_aggregate(*a, c);
  return kNone;
}

Route route_node(const Expression& node, const NormalizationContext& c) {
  // The field lookup reads through a mutable reference; nothing is changed.
  return route_other(const_cast<Expression&>(node), c);
}

Route route(const Expression& node, const NormalizationContext& c) {
  if (node.is(K::Function) || node.is(K::AggregateFunction)) {
    Route r = route_function(node, c);
    if (r.category != C::None) return r;
  }
  return route_node(node, c);
}

char category_letter(Category category) {
  switch (category) {
    case C::Scalar:
      return 'S';
    case C::Temporal:
      return 'T';
    case C::Aggregate:
      return 'A';
    case C::Collection:
      return 'C';
    case C::Json:
      return 'J';
    case C::Operator:
      return 'O';
    case C::Type:
      return 'Y';
    case C::Statement:
      return 'M';
    case C::None:
      break;
  }
  return '-';
}

}  // namespace tarnwick
