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
#include "normalization/casts.h"
#include "normalization/dialect_sets.h"
#include "normalization/helpers.h"
#include "normalization/json.h"
#include "normalization/operators.h"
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

// The route codes as the tables below spell them: S8 is scalar rule 8.
// NOLINTNEXTLINE(readability-identifier-naming)
constexpr Route S(std::uint8_t code) { return {C::Scalar, code}; }
// NOLINTNEXTLINE(readability-identifier-naming)
constexpr Route T(std::uint8_t code) { return {C::Temporal, code}; }
// NOLINTNEXTLINE(readability-identifier-naming)
constexpr Route A(std::uint8_t code) { return {C::Aggregate, code}; }
// NOLINTNEXTLINE(readability-identifier-naming)
constexpr Route Col(std::uint8_t code) { return {C::Collection, code}; }
// NOLINTNEXTLINE(readability-identifier-naming)
constexpr Route J(std::uint8_t code) { return {C::Json, code}; }
constexpr Route kNone{};

Route operator_route(OperatorAction a) { return {C::Operator, static_cast<std::uint8_t>(a)}; }

// Names the scalar normalizer matches itself (rule 7), with no condition.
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

// BigQuery calls that the scalar normalizer's second half rewrites (S 2),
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

// The general table: rows with conditions first, then the plain S 7 names.
Route general_route(const ast::Function& f, const std::string& name, const NormalizationContext& c) {
  const std::size_t n = f.args.size();
  const bool pg_source = c.from(kPostgres);
  if (name == "MIN" || name == "MAX") return n > 1 && !c.to(kSQLite) ? S(19) : kNone;
  if (name == "ANY") return n == 1 && c.from(kClickHouse) && !c.to(kClickHouse) ? A(29) : kNone;
  if (name == "NVL2") return n == 2 || n == 3 ? S(20) : kNone;
  if (name == "CBRT") return n == 1 && c.from(kPgLike) && c.to(kTsqlFamily) ? S(18) : kNone;
  if (name == "UNIQ") return c.from(kClickHouse) && !c.to(kClickHouse) ? A(28) : kNone;
  if (name == "ARRAY") return c.to(kArrayTargets) ? Col(2) : kNone;
  if (name == "TRUNC") {
    if (n == 2 && second_is_string_literal(f) && c.to(kTruncTargets)) return T(9);
    if (n > 2) return kNone;
    return S(7);
  }
  if (name == "CONCAT") {
    if (pg_source && n == 1 && c.to(kTsqlFamily)) return S(17);
    if (c.from(kPgRedshift) && c.to(kConcatFunctionTargets)) return S(16);
    return S(7);
  }
  if (name == "IFNULL") return n == 2 ? S(21) : kNone;
  if (name == "MAX_BY" || name == "MIN_BY") return c.to(kMaxByTargets) ? A(7) : kNone;
  if (name == "STRUCT") return c.from(kSparkDatabricks) && !c.to(kHiveFamily) ? Col(8) : kNone;
  if (name == "IS_ASCII") return n == 1 ? S(22) : kNone;
  if (name == "JSON_AGG" || name == "JSONB_AGG") {
    return c.to(kTsqlFamily) && c.from(kPgLike) && !f.quoted && n == 1 ? J(2) : kNone;
  }
  if (name == "DATE_BIN") return c.to(kDuckDB) ? T(12) : kNone;
  if (name == "TRUNCATE") return n <= 2 && !second_is_string_literal(f) ? S(7) : kNone;
  if (name == "CONCAT_WS") return pg_source && n >= 2 && c.to(kTsqlFamily) ? S(17) : S(7);
  if (name == "ARRAY_SUM") return Col(12);
  if (name == "ARRAY_ANY") return n == 2 ? Col(14) : kNone;
  if (name == "DATE_TO_DI") return n == 1 ? T(19) : kNone;
  if (name == "DI_TO_DATE") return n == 1 ? T(20) : kNone;
  if (name == "ARRAY_SIZE") return c.to(kDrill) ? Col(13) : kNone;
  if (name == "DATE_TRUNC") return c.from(kGeneric) && n == 2 && c.to(kDateTruncTargets) ? T(28) : kNone;
  if (name == "UNIX_TO_STR") return n == 2 ? T(22) : kNone;
  if (name == "TIME_TO_STR") return n == 2 ? T(26) : kNone;
  if (name == "STR_TO_UNIX") return n == 2 ? T(27) : kNone;
  if (name == "STR_TO_DATE") return c.from(kGeneric) && n == 2 ? T(30) : S(7);
  if (name == "UNIX_TO_TIME") return n == 1 ? T(23) : kNone;
  if (name == "TIME_TO_UNIX") return n == 1 ? T(25) : kNone;
  if (name == "STR_POSITION") return S(23);
  if (name == "JSONB_EXISTS") return n == 2 && c.to(kDuckDB) ? J(16) : kNone;
  if (name == "TS_OR_DS_ADD") return c.from(kGeneric) && n == 3 ? T(31) : kNone;
  if (name == "TS_OR_DI_TO_DI") return n == 1 ? T(21) : kNone;
  if (name == "TIMESTAMP_TRUNC") return c.from(kGeneric) && n > 1 ? T(29) : kNone;
  if (name == "GENERATE_SERIES") {
    const bool take = c.from(kPgRedshift) && (!c.to(kGenerateSeriesKeep) || (c.to(kPgRedshift) && n > 2));
    return take ? Col(11) : kNone;
  }
  if (name == "JSON_OBJECT_AGG" || name == "JSONB_OBJECT_AGG") return n == 2 && c.to(kDuckDB) ? J(15) : kNone;
  if (name == "TS_OR_DS_TO_DATE") return T(13);
  if (name == "DATE_STR_TO_DATE") return n == 1 ? T(15) : kNone;
  if (name == "TIME_STR_TO_DATE") return n == 1 ? T(16) : kNone;
  if (name == "TIME_STR_TO_TIME") return n <= 2 ? T(17) : kNone;
  if (name == "TIME_STR_TO_UNIX") return n == 1 ? T(33) : kNone;
  if (name == "TIME_TO_TIME_STR") return n == 1 ? T(34) : kNone;
  if (name == "DATE_TO_DATE_STR") return n == 1 ? T(18) : kNone;
  if (name == "UNIX_TO_TIME_STR") return n == 1 ? T(24) : kNone;
  if (name == "JSON_BUILD_OBJECT" || name == "JSONB_BUILD_OBJECT") {
    return c.to(kTsqlFamily) && c.from(kPgLike) && n % 2 == 0 ? J(1) : kNone;
  }
  if (name == "DATE_FROM_UNIX_DATE") return n == 1 ? T(32) : kNone;
  if (name == "TS_OR_DS_TO_DATE_STR") return n == 1 ? T(14) : kNone;
  if (scalar_name_set().contains(name)) return S(7);
  return kNone;
}

Route route_call(const ast::Function& f, const Expression& call, const NormalizationContext& c) {
  const std::string name = ascii_upper(f.name);
  const std::size_t n = f.args.size();
  if (name == "TO_ISO8601" && !f.quoted && c.from(kTrinoFamily) && c.to(kDuckDB)) return T(0);
  if (c.from(kPostgres) && c.to(kTsqlFamily) && (name == "DATEPART" || name == "DATE_PART") && n == 2)
    return T(1);
  if (c.from(kSnowflake) && c.to(kClickHouse) && n <= 1) {
    for (std::string_view w :
         {"LOCALTIME", "CURRENT_TIME", "LOCALTIMESTAMP", "CURRENT_TIMESTAMP", "CURRENT_TIMESTAMP_LTZ"}) {
      if (name == w) return T(2);
    }
  }
  if (c.from(kDuckDB) && c.to(kTrinoFamily) && n == 1) {
    if (name == "JSON") return J(9);
    if (name == "JSON_VALID") return J(10);
  }
  if ((name == "DATEPART" || name == "DATE_PART") && n == 2 && plain_string_text(f.args[0]) &&
      c.to(kSnowflake) && !c.from(kSnowflake)) {
    return T(6);
  }
  if ((c.from(kBigQuery) || c.from(kSnowflake)) && (name == "LEAST" || name == "GREATEST") && n >= 2)
    return S(0);
  if (c.from(kSnowflake)) {
    if (name == "ROUND" && n >= 1 && c.to(kClickHouse)) return S(1);
    if (auto a = operator_action_of_call(call, c)) return operator_route(*a);
    if (name == "ARRAY_GENERATE_RANGE" && n > 1) return Col(0);
  }
  if (c.to(kRedshift) && name == "CONVERT_TIMEZONE" && (n == 2 || n == 3)) return T(3);
  if (c.from(kTrinoFamily) && c.to(kDuckDB)) {
    if (auto a = operator_action_of_call(call, c)) return operator_route(*a);
  }
  if (name == "_BQ_TO_HEX") return S(3);
  if (c.from(kBigQuery)) {
    if (auto a = operator_action_of_call(call, c)) return operator_route(*a);
    if (c.to(kBigQuery)) return bigquery_same_names().contains(name) ? S(2) : kNone;
    if (c.to(kSnowflake) && name == "ARRAY" && n == 1 && is_select_as_struct(f.args[0])) return Col(4);
    if (name == "DATE") return c.to(kDuckDB) && n == 2 ? S(2) : kNone;
    return bigquery_other_names().contains(name) ? S(2) : kNone;
  }
  if (name == "DIV") {
    if (auto a = operator_action_of_call(call, c)) return operator_route(*a);
    return kNone;
  }
  return general_route(f, name, c);
}

Route route_aggregate(const ast::AggregateFunction& f, const NormalizationContext& c) {
  const std::string name = ascii_upper(f.name);
  if (name == "CORR") return c.from(kSnowflake) && c.to(kDuckDB) ? A(25) : kNone;
  if (name == "MAX_BY" || name == "MIN_BY") return c.to(kMaxByTargets) ? A(7) : kNone;
  if ((name == "QUANTILE_CONT" || name == "QUANTILE_DISC") && f.filter && f.args.size() >= 2 &&
      c.to(kSnowflake))
    return S(13);
  if (name == "QUANTILE" || name == "QUANTILE_CONT" || name == "QUANTILE_DISC" || name == "APPROX_QUANTILE") {
    return c.from(kDuckDB) ? A(24) : kNone;
  }
  if (name == "ARBITRARY" || name == "AGGREGATE" || name == "JSON_ARRAYAGG") return S(7);
  if (name == "JSON_AGG" || name == "JSONB_AGG") return c.to(kTsqlFamily) && c.from(kPgLike) ? J(2) : kNone;
  if (name == "ARRAY_AGG") return c.to(kHiveFamily) ? A(8) : kNone;
  if (name == "PERCENTILE") return c.to(DialectSet{D::DuckDB, D::Trino, D::Presto}) ? A(23) : kNone;
  if (name == "COLLECT_SET")
    return c.to(DialectSet{D::Snowflake, D::DuckDB, D::Trino, D::Presto}) ? A(22) : kNone;
  if (name == "COLLECT_LIST") return c.to(DialectSet{D::DuckDB, D::Trino, D::Presto}) ? A(21) : kNone;
  if (name == "JSON_OBJECT_AGG" || name == "JSONB_OBJECT_AGG") return c.to(kDuckDB) ? J(15) : kNone;
  if (name == "PERCENTILE_CONT")
    return c.from(kBigQuery) && c.to(kDuckDB) && f.args.size() > 1 ? A(12) : kNone;
  if (name == "APPROX_QUANTILES") return c.from(kBigQuery) && c.to(kDuckDB) ? A(4) : kNone;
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
    return c.from(kSnowflake) && c.to(DialectSet{D::DuckDB, D::Trino, D::Presto}) ? A(1) : kNone;
  }
  // The inner call may already be written for the target (bottom-up).
  if (inner.is(K::StringAgg) || inner.is(K::GroupConcat) || inner.is(K::ListAgg) ||
      call_named(inner, "STRING_AGG")) {
    return A(5);
  }
  const bool percentile = inner.is(K::PercentileCont) || inner.is(K::PercentileDisc) ||
                          call_named(inner, "PERCENTILE_CONT") || call_named(inner, "PERCENTILE_DISC");
  return percentile && c.to(kPercentileApproxTargets) ? A(27) : kNone;
}

Route route_other(Expression& node, const NormalizationContext& c) {
  const Kind k = node.kind();
  if (kOperatorKinds.has(k)) {
    if (auto a = operator_action_of_node(node, c)) return operator_route(*a);
  }
  if (k == K::Literal) {
    const auto& lit = node.get<K::Literal>();
    if (const auto* e = lit.get_if<ast::Literal::EscapeString>()) {
      if (e->_0.find_first_of("\n\r\t") != std::string::npos) return S(10);
    }
    return kNone;
  }
  if (Route j = route_json_extraction(node, c); j.category != C::None) return j;
  if (Route m = route_statement_rule(node, c); m.category != C::None) return m;
  if (Route y = route_cast_type(node, c); y.category != C::None) return y;
  if (Route y = route_type_fix(node, c); y.category != C::None) return y;
  if (Route j = route_json_node(node, c); j.category != C::None) return j;
  if (kSnowflakeClockKinds.has(k)) return c.from(kSnowflake) && c.to(kClickHouse) ? T(2) : kNone;
  // The NULL tests keep the several-argument meaning (a row with a NULL
  // field is skipped); where the source reads the list as a row value,
  // which such a row is, the count stays as it is.
  if (k == K::Count && count_of_distinct_tuple(node) && c.to(kCountTupleTargets) &&
      dialect_for_type(c.source).settings->multi_argument_count_distinct) {
    return A(13);
  }
  if (kFilterAggregates.has(k)) return c.to(kSnowflake) && has_filter(node) ? A(19) : kNone;
  switch (k) {
    case K::WithinGroup:
      return within_group_route(node.get<K::WithinGroup>().this_, c);
    case K::Array:
      return c.to(kPgRedshift) ? Col(6) : kNone;
    case K::Struct:
      return c.from(kDuckDB) && c.to(kStructLiteralTargets) ? Col(7) : kNone;
    case K::MapFunc:
      return node.get<K::MapFunc>().curly_brace_syntax && c.from(kDuckDB) && c.to(kStructLiteralTargets)
                 ? Col(7)
                 : kNone;
    case K::Subscript:
      return c.from(kOneBasedSubscriptSources) && c.to(kZeroBasedSubscriptTargets) &&
                     one_based_index(node.get<K::Subscript>().index)
                 ? Col(5)
                 : kNone;
    case K::Upper:
      return c.from(kBigQuery) && node.get<K::Upper>().this_.is(K::Lower) ? S(5) : kNone;
    case K::Lower: {
      if (!c.from(kBigQuery)) return kNone;
      const Expression& inner = node.get<K::Lower>().this_;
      const auto* f = inner.get_if<K::Function>();
      if (inner.is(K::Upper) || inner.is(K::Lower) || (f && word_equal(f->name, "TO_HEX"))) return S(4);
      if (c.to(kBigQuery) && f && f->name.size() == 6) return S(4);
      return kNone;
    }
    case K::Round:
      // BigQuery reads ROUND(x[, n]) as this node, not as a call of the pass-on list.
      return c.from(kBigQuerySnowflake) && c.to(kClickHouse) ? S(1) : kNone;
    case K::Cbrt:
      return c.from(kPgLike) && c.to(kTsqlFamily) ? S(18) : kNone;
    case K::Rand:
      return node.get<K::Rand>().lower && node.get<K::Rand>().upper && !c.to(kTeradata) ? S(7) : kNone;
    case K::AtTimeZone:
      return c.to(kAtTimeZoneTargets) ? T(7) : kNone;
    case K::Nvl2:
      return !c.to(kNvl2Keep) ? S(20) : kNone;
    case K::Nvl:
      return node.get<K::Nvl>().original_name ? S(8) : kNone;
    case K::Coalesce: {
      // Written IFNULL in the source: COALESCE from here on, but BigQuery
      // writes its own IFNULL back.
      const auto& name = node.get<K::Coalesce>().original_name;
      return name && *name == "IFNULL" && !(c.from(kBigQuery) && c.to(kBigQuery)) ? S(21) : kNone;
    }
    case K::BitwiseAndAgg:
    case K::BitwiseOrAgg:
    case K::BitwiseXorAgg:
      // The DuckDB row for a cast operand is the type router's, tried above.
      return c.to(kSnowflake) ? A(17) : kNone;
    case K::StrPosition:
      return node.get<K::StrPosition>().position && c.to(kStrPositionShiftTargets) ? S(14) : kNone;
    case K::GroupConcat:
      return A(6);
    case K::StringAgg:
      return c.to(kStringAggTargets) ? A(5) : kNone;
    case K::ArrayAgg: {
      if (c.to(kHiveFamily)) return A(8);
      if (c.to(DialectSet{D::MySQL, D::SingleStore})) return A(9);
      const bool filter = has_filter(node);
      if (c.to(kSnowflake) && filter) return A(19);
      if (c.from(kHiveFamily) && c.to(kDuckDB) && filter) return A(10);
      if (c.to(kDuckDB) && ignore_nulls_true(node)) return A(11);
      if (c.from(kSnowflake) && c.to(DialectSet{D::Trino, D::Presto, D::DuckDB}) && !filter) return A(2);
      return kNone;
    }
    case K::Stddev:
      if (c.to(kClickHouse)) return A(15);
      return c.to(kSnowflake) && has_filter(node) ? A(19) : kNone;
    case K::Variance:
      if (c.to(kClickHouse)) return A(14);
      return c.to(kSnowflake) && has_filter(node) ? A(19) : kNone;
    case K::Median:
      if (c.from(kSnowflake) && c.to(kClickHouse)) return A(30);
      return c.to(kSnowflake) && has_filter(node) ? A(19) : kNone;
    case K::First:
      if (c.to(kSnowflake) && has_filter(node)) return A(19);
      return c.to(kDuckDB) && ignore_nulls_true(node) ? A(26) : kNone;
    case K::AnyValue: {
      if (c.from(kBigQuery)) {
        if (c.to(kSparkDatabricks) && ignore_nulls_absent(node)) return A(18);
        if (c.to(kDuckDB) && node.get<K::AnyValue>().having_max) return A(3);
        return kNone;
      }
      if (!c.from(kSparkDatabricks) && c.to(kSparkDatabricks) && ignore_nulls_absent(node)) return A(18);
      return kNone;
    }
    case K::ApproxCountDistinct:
      return c.to(kTrinoFamily) ? A(20) : kNone;
    case K::Decode:
    case K::DecodeCase:
      return !c.to(kDecodeKeep) ? S(24) : kNone;
    case K::DayOfWeek:
      return c.to(DialectSet{D::DuckDB, D::Spark, D::Databricks}) ? T(8) : kNone;
    case K::Extract:
      return c.from(kPostgres) && c.to(kTsqlFamily) && extract_has_seconds_part(node) ? T(1) : kNone;
    case K::WeekOfYear:
      return c.to(kSnowflake) && !c.from(kSnowflake) ? T(35) : kNone;
    case K::AddMonths:
      return T(11);
    case K::MonthsBetween:
      return !c.to(kHiveFamily) ? T(10) : kNone;
    case K::Epoch:
      return !c.to(kDuckDB) ? T(4) : kNone;
    case K::EpochMs:
      return !c.to(kDuckDB) ? T(5) : kNone;
    case K::ArrayLength:
      return Col(1);
    case K::ArraySize:
      return c.to(kDrill) ? Col(17) : Col(1);
    case K::Cardinality:
      return c.from(kDuckDB) && c.to(kDuckDB) ? kNone : Col(1);
    case K::ArrayContains:
      if (c.to(DialectSet{D::Trino, D::Presto, D::Snowflake}) && !(c.from(kSnowflake) && c.to(kSnowflake))) {
        return Col(9);
      }
      return c.from(kSnowflake) && c.to(kDuckDB) ? Col(22) : kNone;
    case K::ArrayPosition:
      if (c.to(kSnowflake) && !c.from(kSnowflake)) return Col(19);
      return c.from(kSnowflake) && c.to(kDuckDB) ? Col(23) : kNone;
    case K::ArrayReverse:
      return c.to(kClickHouse) ? Col(16) : kNone;
    case K::ArrayDistinct:
      if (c.from(kSnowflake) && c.to(kDuckDB)) return Col(20);
      return c.to(kClickHouse) ? Col(21) : kNone;
    case K::ArrayExcept:
      return c.to(DialectSet{D::Snowflake, D::DuckDB, D::Trino, D::Presto, D::Athena}) ? Col(18) : kNone;
    case K::ArrayRemove:
      return c.to(DialectSet{D::BigQuery, D::DuckDB, D::ClickHouse}) ? Col(15) : kNone;
    case K::MapFromArrays:
      if (c.to(kSnowflake)) return S(7);
      return !c.to(kSparkDatabricks) ? Col(10) : kNone;
    case K::ElementAt:
      return c.to(DialectSet{D::BigQuery, D::PostgreSQL}) ? Col(3) : kNone;
    case K::ArrayFunc:
      if (node.get<K::ArrayFunc>().bracket_notation)
        return c.from(kBigQuery) && c.to(kRedshift) ? Col(6) : kNone;
      return c.to(kCollectionArrayTargets) ? Col(2) : kNone;
    case K::Filter:
      return c.to(kSnowflake) ? S(13) : kNone;
    case K::LastDay:
      return c.from(kBigQuery) && !c.to(kBigQuerySnowflake) && node.get<K::LastDay>().unit ? S(6) : kNone;
    case K::Interval: {
      const auto& iv = node.get<K::Interval>();
      const bool simple = iv.unit && iv.unit->is<ast::IntervalUnitSpec::Simple>();
      return simple && iv.this_ && plain_string_text(*iv.this_) && c.to(kIntervalTextTargets) ? S(11) : kNone;
    }
    case K::CombinedParameterizedAgg:
      return S(7);
    case K::CurrentUser:
      if (c.to(kSnowflake)) return S(9);
      return c.to(kSparkDatabricks) ? S(15) : kNone;
    case K::JSONArrayAgg:
      return c.to(kPostgres) ? S(7) : kNone;
    case K::JsonArray:
      return c.to(kSnowflake) ? S(7) : kNone;
    case K::JSONArray: {
      const auto& a = node.get<K::JSONArray>();
      return c.to(kSnowflake) && !a.null_handling && !a.return_type && !a.strict ? S(7) : kNone;
    }
    case K::ToNumber: {
      const auto& t = node.get<K::ToNumber>();
      const bool plain = !t.format && !t.precision && !t.scale && !t.safe;
      return plain && !c.to(DialectSet{D::Snowflake, D::Oracle, D::Teradata}) ? S(7) : kNone;
    }
    case K::ApproxQuantile:
      return c.to(kSnowflake) ? A(16) : kNone;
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
