// JSON calls, casts and constructors through transpile: objects and arrays
// built from arguments and aggregates, JSON text parsed and tested, casts
// to and from JSON, serialization, key lists and RETURNING types.
#include <gtest/gtest.h>

#include <string>

#include "dialect_type.h"
#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;

// One statement, the dialect it is read in, the dialect it is written for and the exact text
// wanted. The pointers refer to string literals, so the copies GoogleTest makes of a case stay
// valid.
struct JsonCase {
  const char* name;
  const char* sql;
  D read;
  D write;
  const char* expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would show the raw bytes of the struct.
void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.name; }

class JsonFunctions : public ::testing::TestWithParam<JsonCase> {};

// The comparison is on the whole text, so a change in spacing or keyword case fails too.
TEST_P(JsonFunctions, WritesTheExpectedSql) {
  const JsonCase& c = GetParam();
  EXPECT_EQ(dialect_cases::transpiled(c.sql, c.read, c.write), c.expected) << c.sql;
}

// Several rows differ only in what the argument is. Three arguments do not form key and value
// pairs, so that call keeps its name. A literal key turns into a path, quoted when it holds a
// space ('$."a b"'), while the column k cannot be turned into one and leaves the call as it was,
// with a note before it. A RETURNING type other than JSON moves into a cast around the object.
const JsonCase kCases[] = {
    {"key_value_object", "SELECT JSON_BUILD_OBJECT('a', 1, 'b', x)", D::PostgreSQL, D::TSQL,
     "SELECT JSON_OBJECT('a': 1, 'b': x)"},
    {"odd_key_value_list_kept", "SELECT JSON_BUILD_OBJECT('a', 1, 'b')", D::PostgreSQL, D::TSQL,
     "SELECT JSON_BUILD_OBJECT('a', 1, 'b')"},
    {"json_agg_distinct", "SELECT JSON_AGG(DISTINCT x) FROM t", D::PostgreSQL, D::TSQL,
     "SELECT JSON_ARRAYAGG(DISTINCT x) FROM t"},
    {"returning_text_becomes_cast", "SELECT JSON_OBJECT('a': 1 RETURNING VARCHAR(100))", D::Generic, D::TSQL,
     "SELECT CAST(JSON_OBJECT('a': 1) AS VARCHAR(100))"},
    {"returning_json_dropped", "SELECT JSON_OBJECT('a': 1 RETURNING JSON)", D::Generic, D::TSQL,
     "SELECT JSON_OBJECT('a': 1)"},
    {"json_cast_as_variant", "SELECT x::JSON", D::DuckDB, D::Snowflake, "SELECT CAST(x AS VARIANT)"},
    {"json_text_parsed", "SELECT '{\"a\":1}'::JSON", D::DuckDB, D::Trino, "SELECT JSON_PARSE('{\"a\":1}')"},
    {"json_cast_to_json_for_spark", "SELECT x::JSON", D::DuckDB, D::Spark, "SELECT TO_JSON(x)"},
    {"try_cast_to_json", "SELECT TRY_CAST(x AS JSON)", D::DuckDB, D::Trino, "SELECT TRY(JSON_PARSE(x))"},
    {"map_from_json", "SELECT CAST(GET_JSON_OBJECT(j, '$.a') AS MAP<STRING, INT>)", D::Generic, D::Databricks,
     "SELECT FROM_JSON(GET_JSON_OBJECT(j, '$.a'), 'MAP<STRING, INT>')"},
    {"struct_from_parsed_json", "SELECT CAST(PARSE_JSON(t) AS STRUCT<a INT, b ARRAY<STRING>>)", D::Databricks,
     D::Spark, "SELECT FROM_JSON(t, 'STRUCT<a: INT, b: ARRAY<STRING>>')"},
    {"jsonb_exists", "SELECT JSONB_EXISTS(x, 'k'), JSONB_EXISTS(x, 'a b'), JSONB_EXISTS(x, k)", D::PostgreSQL,
     D::DuckDB,
     "SELECT JSON_EXISTS(x, '$.k'), JSON_EXISTS(x, '$.\"a b\"'), /* the function JSONB_EXISTS */ "
     "JSONB_EXISTS(x, k)"},
    {"object_agg_for_duckdb", "SELECT JSON_OBJECT_AGG(k, v) FROM t", D::PostgreSQL, D::DuckDB,
     "SELECT JSON_GROUP_OBJECT(k, v) FROM t"},
    {"json_and_json_valid_for_trino", "SELECT JSON_VALID(x), JSON(x)", D::DuckDB, D::Trino,
     "SELECT x IS JSON, JSON_PARSE(x)"},
    {"to_json_for_duckdb", "SELECT TO_JSON(x)", D::Generic, D::DuckDB, "SELECT CAST(TO_JSON(x) AS TEXT)"},
    {"to_json_for_bigquery", "SELECT TO_JSON(x)", D::Generic, D::BigQuery, "SELECT TO_JSON_STRING(x)"},
    {"to_json_for_trino", "SELECT TO_JSON(x)", D::Generic, D::Trino, "SELECT JSON_FORMAT(CAST(x AS JSON))"},
    {"json_keys_for_snowflake", "SELECT JSON_KEYS(j)", D::MySQL, D::Snowflake, "SELECT OBJECT_KEYS(j)"},
    {"parse_json_unwrapped_for_mysql", "SELECT PARSE_JSON('[1]')", D::Snowflake, D::MySQL, "SELECT '[1]'"},
};
// The case name becomes part of the test name, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Json, JsonFunctions, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
