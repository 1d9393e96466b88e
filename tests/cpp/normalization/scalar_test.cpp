// Function calls written for another dialect through transpile: names,
// argument orders, positions, NULL handling, patterns, JSON paths, arrays,
// series, maps and aggregates keep the source's meaning, or are refused
// under raise where they cannot.
#include <gtest/gtest.h>

#include <string>

#include "dialects/mod.h"
#include "entries/transpile.h"
#include "normalization/scalar_builders.h"
#include "normalization/scalar_dispatch.h"
#include "support/support.h"
#include "transforms/dialect_cases.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;
using L = ErrorLevel;

std::string written(std::string_view sql, D read, D write, L level) {
  return dialect_cases::transpiled(sql, read, write, level);
}

struct Case {
  const char* name;
  const char* sql;
  D read;
  D write;
  L level;
  const char* expected;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ScalarCalls : public ::testing::TestWithParam<Case> {};

TEST_P(ScalarCalls, KeepTheSourceMeaning) {
  const Case& c = GetParam();
  EXPECT_EQ(written(c.sql, c.read, c.write, c.level), c.expected) << c.sql;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Strings, ScalarCalls,
    ::testing::Values(
        Case{"left_trino", "SELECT LEFT('abc', 2)", D::Snowflake, D::Trino, L::Raise, "SELECT SUBSTR('abc', 1, 2)"},
        Case{"left_three_args_kept", "SELECT LEFT(s, 2, 3)", D::Snowflake, D::Trino, L::Raise, "SELECT LEFT(s, 2, 3)"},
        Case{"left_bigquery_source_kept", "SELECT LEFT(s, 2)", D::BigQuery, D::Trino, L::Raise, "SELECT LEFT(s, 2)"},
        Case{"right_hive", "SELECT RIGHT(s, n)", D::Generic, D::Hive, L::Raise,
             "SELECT SUBSTRING(s, LENGTH(s) - (n - 1))"},
        Case{"split_part_empty_delimiter", "SELECT SPLIT_PART(s, '', 0)", D::Snowflake, D::DuckDB, L::Raise,
             "SELECT CASE WHEN '' = '' THEN (CASE WHEN (CASE WHEN 0 = 0 THEN 1 ELSE 0 END) = 1 OR "
             "(CASE WHEN 0 = 0 THEN 1 ELSE 0 END) = -1 THEN s ELSE '' END) ELSE SPLIT_PART(s, '', "
             "(CASE WHEN 0 = 0 THEN 1 ELSE 0 END)) END"},
        // DuckDB's pattern rounds a half to even; MySQL rounds it away from zero.
        Case{"format_decimals", "SELECT FORMAT(x, 2)", D::MySQL, D::DuckDB, L::Raise,
             "SELECT FORMAT('{:,.2f}', ROUND(x, 2))"},
        Case{"format_decimals_postgres", "SELECT FORMAT(x, 0)", D::MySQL, D::PostgreSQL, L::Raise,
             "SELECT TO_CHAR(CAST(x AS DECIMAL), 'FM999,999,999,999,999,999,999,999,999,990')"},
        Case{"format_decimals_sqlite", "SELECT FORMAT(x, 2)", D::MySQL, D::SQLite, L::Raise,
             "SELECT CASE WHEN ROUND(x, 2) < 0 THEN '-' WHEN ROUND(x, 2) >= 0 THEN '' END || PRINTF('%,d', "
             "ABS(CAST(ROUND(x, 2) AS BIGINT))) || SUBSTR(PRINTF('%.2f', ABS(ROUND(x, 2))), -3)"},
        Case{"locate_from_position_postgres", "SELECT LOCATE('b', s, 3)", D::MySQL, D::PostgreSQL, L::Raise,
             "SELECT CASE WHEN POSITION('b' IN SUBSTRING(s FROM 3)) = 0 THEN 0 ELSE POSITION('b' IN "
             "SUBSTRING(s FROM 3)) + 3 - 1 END"},
        Case{"format_column_digits_refused", "SELECT FORMAT(x, d)", D::MySQL, D::DuckDB, L::Raise,
             "Unsupported: FORMAT with a non-literal digit count is not supported in duckdb"},
        Case{"locate_from_position", "SELECT LOCATE('b', s, 3)", D::MySQL, D::DuckDB, L::Raise,
             "SELECT CASE WHEN STRPOS(SUBSTRING(s, 3), 'b') = 0 THEN 0 ELSE STRPOS(SUBSTRING(s, 3), 'b') + 3 - 1 END"},
        Case{"str_position_sqlite", "SELECT STR_POSITION(s, 'b', 3)", D::Generic, D::SQLite, L::Raise,
             "SELECT IIF(INSTR(SUBSTRING(s, 3), 'b') = 0, 0, INSTR(SUBSTRING(s, 3), 'b') + 3 - 1)"},
        Case{"concat_pg_trino", "SELECT concat(a, b)", D::PostgreSQL, D::Trino, L::Raise,
             "SELECT CONCAT(COALESCE(CAST(a AS VARCHAR), ''), COALESCE(CAST(b AS VARCHAR), ''))"},
        Case{"concat_ws_pg_tsql", "SELECT CONCAT_WS(sep, a, b)", D::PostgreSQL, D::TSQL, L::Raise,
             "SELECT CASE WHEN sep IS NULL THEN NULL ELSE CONCAT_WS(sep, a, b) END"},
        // IFNULL is read as COALESCE for every pair but BigQuery's own.
        Case{"ifnull_same_dialect", "SELECT IFNULL(a, 1)", D::MySQL, D::MySQL, L::Raise,
             "SELECT COALESCE(a, 1)"},
        Case{"ifnull_bigquery_to_duckdb", "SELECT IFNULL(a, 1)", D::BigQuery, D::DuckDB, L::Raise,
             "SELECT COALESCE(a, 1)"},
        Case{"ifnull_bigquery_kept", "SELECT IFNULL(a, 1)", D::BigQuery, D::BigQuery, L::Raise,
             "SELECT IFNULL(a, 1)"}));

INSTANTIATE_TEST_SUITE_P(
    Patterns, ScalarCalls,
    ::testing::Values(
        Case{"regexp_like_duckdb", "SELECT REGEXP_LIKE(x, 'a.c')", D::MySQL, D::DuckDB, L::Raise,
             "SELECT REGEXP_MATCHES(x, 'a.c')"},
        Case{"regexp_like_flags_duckdb", "SELECT REGEXP_LIKE(x, 'a.c', 'i')", D::MySQL, D::DuckDB, L::Raise,
             "SELECT REGEXP_MATCHES(x, 'a.c', 'i')"},
        // PATINDEX reads LIKE patterns: the regular expression is translated.
        Case{"regexp_like_tsql", "SELECT * FROM t WHERE REGEXP_LIKE(x, 'abc')", D::PostgreSQL, D::TSQL, L::Ignore,
             "SELECT * FROM t WHERE PATINDEX('%abc%', x) > 0"},
        Case{"regexp_like_tsql_operators_kept", "SELECT * FROM t WHERE REGEXP_LIKE(x, 'a.c')", D::PostgreSQL,
             D::TSQL, L::Ignore, "SELECT * FROM t WHERE REGEXP_LIKE(x, 'a.c')"},
        Case{"regexp_extract_group_appended", "SELECT REGEXP_EXTRACT(s, p)", D::Spark, D::DuckDB, L::Raise,
             "SELECT REGEXP_EXTRACT(s, p, 1)"},
        Case{"regexp_extract_same_default", "SELECT REGEXP_EXTRACT(s, p)", D::Trino, D::BigQuery, L::Raise,
             "SELECT REGEXP_EXTRACT(s, p)"},
        Case{"regexp_extract_snowflake_options", "SELECT REGEXP_EXTRACT(s, p, g, o)", D::Generic, D::Snowflake,
             L::Raise, "SELECT REGEXP_SUBSTR(s, p, 1, 1, o, g)"},
        Case{"like_sqlite_swapped", "SELECT LIKE(a, b)", D::SQLite, D::PostgreSQL, L::Raise, "SELECT b LIKE a"},
        Case{"like_other_source", "SELECT LIKE(a, b)", D::Generic, D::PostgreSQL, L::Raise, "SELECT a LIKE b"}));

INSTANTIATE_TEST_SUITE_P(
    Json, ScalarCalls,
    ::testing::Values(
        Case{"extract_path_bigquery", "SELECT JSON_EXTRACT_PATH(j, 'a', '0', 'b')", D::Generic, D::BigQuery,
             L::Raise, "SELECT JSON_EXTRACT(j, '$.a[0].b')"},
        // A key holding path syntax stays one key.
        Case{"extract_path_key_quoted", "SELECT JSON_EXTRACT_PATH(j, 'a.b', 'c\"d')", D::Generic, D::BigQuery,
             L::Raise, "SELECT JSON_EXTRACT(j, '$.\"a.b\".\"c\\\\\"d\"')"},
        Case{"extract_path_column_key_refused", "SELECT JSON_EXTRACT_PATH_TEXT(j, k)", D::Generic, D::Snowflake,
             L::Raise, "Unsupported: JSON key lists with non-literal keys is not supported in snowflake"},
        Case{"extract_path_postgres_kept", "SELECT JSON_EXTRACT_PATH(j, 'a', k)", D::Generic, D::PostgreSQL,
             L::Raise, "SELECT JSON_EXTRACT_PATH(j, 'a', k)"},
        // SingleStore's key lists: a signed number is an index, other keys stay one step.
        Case{"extract_json_singlestore", "SELECT JSON_EXTRACT_JSON(j, 'a', '-1', 'b.c')", D::SingleStore,
             D::Generic, L::Raise, "SELECT JSON_EXTRACT(j, '$.a[-1].\"b.c\"')"},
        Case{"extract_bson_singlestore", "SELECT BSON_EXTRACT_BSON(j, 'a')", D::SingleStore, D::Generic,
             L::Raise, "SELECT JSONB_EXTRACT(j, '$.a')"},
        Case{"extract_json_column_key_refused", "SELECT JSON_EXTRACT_JSON(j, k)", D::SingleStore, D::DuckDB,
             L::Raise, "Unsupported: JSON key lists with non-literal keys is not supported in duckdb"},
        Case{"extract_json_other_source_kept", "SELECT JSON_EXTRACT_JSON(j, 'a')", D::Generic, D::DuckDB,
             L::Raise, "SELECT JSON_EXTRACT_JSON(j, 'a')"},
        Case{"json_format_duckdb", "SELECT JSON_FORMAT(x)", D::Trino, D::DuckDB, L::Raise,
             "SELECT CAST(TO_JSON(x) AS TEXT)"},
        Case{"json_format_spark_scalar", "SELECT JSON_FORMAT(JSON '1')", D::Trino, D::Spark, L::Raise,
             "SELECT REGEXP_EXTRACT(TO_JSON(FROM_JSON('[1]', SCHEMA_OF_JSON('[1]'))), '^.(.*).$', 1)"},
        Case{"json_format_bigquery", "SELECT JSON_FORMAT(x)", D::Trino, D::BigQuery, L::Raise,
             "SELECT TO_JSON_STRING(x)"},
        Case{"json_query_tsql_spark", "SELECT JSON_QUERY(j, '$.a')", D::TSQL, D::Spark, L::Raise,
             "SELECT GET_JSON_OBJECT(j, '$.a')"},
        Case{"to_variant_duckdb", "SELECT TO_VARIANT(x)", D::Snowflake, D::DuckDB, L::Raise,
             "SELECT CAST(x AS VARIANT)"},
        Case{"json_array_snowflake", "SELECT JSON_ARRAY(1, x)", D::MySQL, D::Snowflake, L::Raise,
             "SELECT TO_VARIANT(ARRAY_CONSTRUCT(1, x))"},
        Case{"json_array_null_clause_kept", "SELECT JSON_ARRAY(1, x NULL ON NULL)", D::Oracle, D::Snowflake,
             L::Raise, "SELECT JSON_ARRAY(1, x NULL ON NULL)"},
        // Oracle and PostgreSQL both sort NULLs last in ascending order.
        Case{"json_arrayagg_postgres", "SELECT JSON_ARRAYAGG(x ORDER BY y) FROM t", D::Oracle, D::PostgreSQL,
             L::Raise, "SELECT JSON_AGG(x ORDER BY y) FROM t"},
        // JSON_AGG keeps NULL elements: ABSENT ON NULL filters them out.
        Case{"json_arrayagg_absent_on_null_postgres", "SELECT JSON_ARRAYAGG(x ORDER BY y ABSENT ON NULL) FROM t",
             D::Oracle, D::PostgreSQL, L::Raise, "SELECT JSON_AGG(x ORDER BY y) FILTER(WHERE NOT x IS NULL) FROM t"},
        Case{"json_arrayagg_null_on_null_postgres", "SELECT JSON_ARRAYAGG(x NULL ON NULL) FROM t", D::Oracle,
             D::PostgreSQL, L::Raise, "SELECT JSON_AGG(x) FROM t"}));

INSTANTIATE_TEST_SUITE_P(
    Collections, ScalarCalls,
    ::testing::Values(
        Case{"array_sort_descending", "SELECT ARRAY_SORT(arr, FALSE)", D::Snowflake, D::DuckDB, L::Raise,
             "SELECT LIST_SORT(arr, 'DESC', 'NULLS FIRST')"},
        Case{"array_sort_hive_desc", "SELECT ARRAY_SORT(arr, 'DESC')", D::Generic, D::Hive, L::Raise,
             "SELECT SORT_ARRAY(arr, FALSE)"},
        Case{"array_sort_hive_unknown_refused", "SELECT ARRAY_SORT(arr, d)", D::Generic, D::Hive, L::Raise,
             "Unsupported: ARRAY_SORT with this sort order is not supported in hive"},
        Case{"array_slice_bounds", "SELECT ARRAY_SLICE(arr, 0, 2)", D::Snowflake, D::DuckDB, L::Raise,
             "SELECT ARRAY_SLICE(arr, CASE WHEN 0 >= 0 THEN 0 + 1 ELSE 0 END, CASE WHEN 2 < 0 THEN 2 - 1 ELSE 2 END)"},
        Case{"range_spark", "SELECT RANGE(0, 10)", D::DuckDB, D::Spark, L::Raise, "SELECT SEQUENCE(0, 9)"},
        Case{"range_spark_step", "SELECT RANGE(0, 10, 2)", D::DuckDB, D::Spark, L::Raise, "SELECT SEQUENCE(0, 8, 2)"},
        // The last element is the one the step reaches, not stop - step.
        Case{"range_spark_uneven_step", "SELECT RANGE(0, 9, 2)", D::DuckDB, D::Spark, L::Raise,
             "SELECT SEQUENCE(0, 8, 2)"},
        Case{"range_spark_descending", "SELECT RANGE(10, 0, -3)", D::DuckDB, D::Spark, L::Raise,
             "SELECT SEQUENCE(10, 1, -3)"},
        Case{"range_spark_zero_step", "SELECT RANGE(1, 10, 0)", D::DuckDB, D::Spark, L::Raise, "SELECT ARRAY()"},
        Case{"range_spark_empty", "SELECT RANGE(5, 3)", D::DuckDB, D::Spark, L::Raise, "SELECT ARRAY()"},
        Case{"range_spark_columns", "SELECT RANGE(a, b)", D::DuckDB, D::Spark, L::Raise,
             "SELECT IF((b - 1) < a, ARRAY(), SEQUENCE(a, (b - 1)))"},
        // The values keep DuckDB's name for them, range.
        Case{"range_sqlite_excludes_stop", "SELECT * FROM RANGE(0, 10, 2)", D::DuckDB, D::SQLite, L::Raise,
             "SELECT * FROM (SELECT value AS \"range\" FROM (WITH RECURSIVE _tarnwick_series(value) AS (SELECT 0 "
             "AS value WHERE 0 <= 8 UNION ALL SELECT value + 2 FROM _tarnwick_series WHERE value + 2 <= 8) SELECT "
             "value FROM _tarnwick_series) AS _tarnwick_series) AS _tarnwick_range"},
        Case{"range_sqlite_descending", "SELECT * FROM RANGE(10, 0, -3)", D::DuckDB, D::SQLite, L::Raise,
             "SELECT * FROM (SELECT value AS \"range\" FROM (WITH RECURSIVE _tarnwick_series(value) AS (SELECT 10 "
             "AS value WHERE 10 >= 1 UNION ALL SELECT value + -3 FROM _tarnwick_series WHERE value + -3 >= 1) SELECT "
             "value FROM _tarnwick_series) AS _tarnwick_series) AS _tarnwick_range"},
        Case{"map_duckdb", "SELECT MAP('a', 1, 'b', 2)", D::Hive, D::DuckDB, L::Raise,
             "SELECT MAP(['a', 'b'], [1, 2])"},
        Case{"map_snowflake", "SELECT MAP('a', 1, 'b', 2)", D::Hive, D::Snowflake, L::Raise,
             "SELECT OBJECT_CONSTRUCT('a', 1, 'b', 2)"},
        Case{"array_concat_postgres", "SELECT ARRAY_CONCAT(a, b)", D::Generic, D::PostgreSQL, L::Raise,
             "SELECT ARRAY_CAT(a, b)"},
        Case{"array_concat_three_kept", "SELECT LIST_CONCAT(a, b, c)", D::DuckDB, D::Spark, L::Raise,
             "SELECT LIST_CONCAT(a, b, c)"},
        Case{"array_construct_duckdb", "SELECT ARRAY_CONSTRUCT(1, 2)", D::Generic, D::DuckDB, L::Raise,
             "SELECT [1, 2]"},
        // PostgreSQL's ARRAY_LENGTH needs a dimension and gives NULL for an empty array.
        Case{"size_postgres", "SELECT SIZE(arr)", D::Spark, D::PostgreSQL, L::Raise, "SELECT CARDINALITY(arr)"},
        Case{"size_trino", "SELECT SIZE(arr)", D::Spark, D::Trino, L::Raise, "SELECT CARDINALITY(arr)"},
        Case{"array_prepend_duckdb", "SELECT ARRAY_PREPEND(arr, 1)", D::Generic, D::DuckDB, L::Raise,
             "SELECT LIST_PREPEND(1, arr)"},
        Case{"array_prepend_spark_kept", "SELECT ARRAY_PREPEND(arr, 1)", D::Generic, D::Spark, L::Raise,
             "SELECT ARRAY_PREPEND(arr, 1)"},
        // Snowflake: value first, and a NULL value is found in an array holding a NULL.
        Case{"array_contains_snowflake_duckdb", "SELECT ARRAY_CONTAINS(v, arr)", D::Snowflake, D::DuckDB,
             L::Raise,
             "SELECT CASE WHEN v IS NULL THEN NULLIF(ARRAY_LENGTH(arr) <> LIST_COUNT(arr), FALSE) "
             "ELSE ARRAY_CONTAINS(arr, v) END"},
        Case{"arrays_overlap_snowflake_duckdb", "SELECT ARRAYS_OVERLAP(a, b)", D::Snowflake, D::DuckDB, L::Raise,
             "SELECT (a && b) OR (ARRAY_LENGTH(a) <> LIST_COUNT(a) AND ARRAY_LENGTH(b) <> LIST_COUNT(b))"},
        Case{"arrays_overlap_trino_kept", "SELECT ARRAYS_OVERLAP(a, b)", D::Trino, D::DuckDB, L::Raise,
             "SELECT ARRAYS_OVERLAP(a, b)"},
        Case{"array_reverse_sort_trino", "SELECT ARRAY_REVERSE_SORT(arr)", D::DuckDB, D::Trino, L::Raise,
             "SELECT ARRAY_SORT(arr, (a, b) -> CASE WHEN a < b THEN 1 WHEN a > b THEN -1 ELSE 0 END)"},
        Case{"array_reverse_sort_spark", "SELECT ARRAY_REVERSE_SORT(arr)", D::DuckDB, D::Spark, L::Raise,
             "SELECT SORT_ARRAY(arr, FALSE)"},
        Case{"sort_array_desc_duckdb", "SELECT SORT_ARRAY(arr, FALSE)", D::Spark, D::DuckDB, L::Raise,
             "SELECT ARRAY_REVERSE_SORT(arr)"},
        Case{"sort_array_unknown_order_refused", "SELECT SORT_ARRAY(arr, d)", D::Spark, D::DuckDB, L::Raise,
             "Unsupported: SORT_ARRAY with this sort order is not supported in duckdb"},
        Case{"try_element_at_duckdb", "SELECT TRY_ELEMENT_AT(arr, 2)", D::Spark, D::DuckDB, L::Raise,
             "SELECT arr[2]"},
        Case{"array_to_string_snowflake_duckdb", "SELECT ARRAY_TO_STRING(arr, sep)", D::Snowflake, D::DuckDB,
             L::Raise,
             "SELECT CASE WHEN sep IS NULL THEN NULL ELSE ARRAY_TO_STRING(LIST_TRANSFORM(arr, x -> "
             "COALESCE(CAST(x AS TEXT), '')), sep) END"},
        // The built lambda's parameter does not capture a column of the query.
        Case{"array_to_string_parameter_named_apart", "SELECT ARRAY_TO_STRING(x, sep)", D::Snowflake, D::DuckDB,
             L::Raise,
             "SELECT CASE WHEN sep IS NULL THEN NULL ELSE ARRAY_TO_STRING(LIST_TRANSFORM(x, x_1 -> "
             "COALESCE(CAST(x_1 AS TEXT), '')), sep) END"},
        Case{"array_to_string_tsql_refused", "SELECT ARRAY_TO_STRING(arr, ',')", D::Generic, D::TSQL, L::Raise,
             "Unsupported: ARRAY_TO_STRING is not supported in tsql"},
        Case{"reduce_spark", "SELECT REDUCE(arr, 0, (acc, e) -> acc + e)", D::DuckDB, D::Spark, L::Raise,
             "SELECT AGGREGATE(arr, 0, (acc, e) -> acc + e)"},
        Case{"list_transform_spark", "SELECT LIST_TRANSFORM(arr, e -> e + 1)", D::DuckDB, D::Spark, L::Raise,
             "SELECT TRANSFORM(arr, e -> e + 1)"},
        Case{"array_join_hive", "SELECT ARRAY_JOIN(arr, ',')", D::Trino, D::Hive, L::Raise,
             "SELECT CONCAT_WS(',', arr)"}));

INSTANTIATE_TEST_SUITE_P(
    Aggregates, ScalarCalls,
    ::testing::Values(
        Case{"arbitrary_clickhouse", "SELECT ARBITRARY(x) FROM t", D::Trino, D::ClickHouse, L::Ignore,
             "SELECT any(x) FROM t"},
        Case{"arbitrary_tsql", "SELECT ARBITRARY(x) FROM t", D::Trino, D::TSQL, L::Raise, "SELECT MAX(x) FROM t"},
        // A renamed aggregate keeps DISTINCT.
        Case{"count_big_distinct", "SELECT COUNT_BIG(DISTINCT x) FROM t", D::TSQL, D::DuckDB, L::Raise,
             "SELECT COUNT(DISTINCT x) FROM t"},
        // The plain call keeps its FILTER, moved into its input for Snowflake.
        Case{"arbitrary_filter_snowflake", "SELECT ARBITRARY(x) FILTER (WHERE c) FROM t", D::Trino, D::Snowflake,
             L::Raise, "SELECT ANY_VALUE(IFF(c, x, NULL)) FROM t"},
        Case{"quantile_cont_postgres", "SELECT QUANTILE_CONT(x, 0.5) FROM t", D::Generic, D::PostgreSQL, L::Raise,
             "SELECT PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x) FROM t"},
        Case{"filter_snowflake", "SELECT SUM(x) FILTER (WHERE c) FROM t", D::PostgreSQL, D::Snowflake, L::Raise,
             "SELECT SUM(IFF(c, x, NULL)) FROM t"},
        // COUNT(*) keeps its condition.
        Case{"filter_count_star_snowflake", "SELECT COUNT(*) FILTER (WHERE c) FROM t", D::PostgreSQL, D::Snowflake,
             L::Raise, "SELECT COUNT_IF(c) FROM t"},
        Case{"group_concat_mysql", "SELECT groupConcat(',')(x) FROM t", D::ClickHouse, D::MySQL, L::Raise,
             "SELECT GROUP_CONCAT(x SEPARATOR ',') FROM t"},
        // ClickHouse joins without a separator by default; GROUP_CONCAT would use a comma.
        Case{"group_concat_default_separator", "SELECT groupConcat()(x) FROM t", D::ClickHouse, D::MySQL, L::Raise,
             "SELECT GROUP_CONCAT(x SEPARATOR '') FROM t"},
        Case{"group_concat_duckdb", "SELECT groupConcat(',')(x) FROM t", D::ClickHouse, D::DuckDB, L::Raise,
             "SELECT LISTAGG(x, ',') FROM t"}));

INSTANTIATE_TEST_SUITE_P(
    Conditionals, ScalarCalls,
    ::testing::Values(
        Case{"greatest_null_guard", "SELECT GREATEST(a, b)", D::BigQuery, D::PostgreSQL, L::Raise,
             "SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL ELSE GREATEST(a, b) END"},
        Case{"try_divide_snowflake", "SELECT TRY_DIVIDE(a + 1, b)", D::Spark, D::Snowflake, L::Raise,
             "SELECT IFF(b <> 0, (a + 1) / b, NULL)"},
        Case{"window_nulls_last_mysql", "SELECT ROW_NUMBER() OVER (ORDER BY a, b DESC) FROM t", D::DuckDB, D::MySQL,
             L::Raise, "SELECT ROW_NUMBER() OVER (ORDER BY CASE WHEN a IS NULL THEN 1 ELSE 0 END, a, b DESC) FROM t"},
        // An ascending key that asks for NULLs first sorts so in MySQL already.
        Case{"window_nulls_first_kept", "SELECT ROW_NUMBER() OVER (ORDER BY a NULLS FIRST) FROM t", D::DuckDB,
             D::MySQL, L::Raise, "SELECT ROW_NUMBER() OVER (ORDER BY a) FROM t"},
        Case{"decode_null_search", "SELECT DECODE(c, NULL, 'none', 'other')", D::Oracle, D::DuckDB, L::Raise,
             "SELECT CASE WHEN c IS NULL THEN 'none' ELSE 'other' END"},
        Case{"decode_null_safe_pair", "SELECT DECODE(a, b, 'x')", D::Oracle, D::DuckDB, L::Raise,
             "SELECT CASE WHEN a = b OR (a IS NULL AND b IS NULL) THEN 'x' END"},
        Case{"unicode_mysql", "SELECT UNICODE(x)", D::DuckDB, D::MySQL, L::Raise,
             "SELECT CASE WHEN CHAR_LENGTH(x) = 0 THEN -1 ELSE ORD(CONVERT(x USING utf32)) END"},
        Case{"hashbytes_databricks", "SELECT HASHBYTES('sha1', x)", D::TSQL, D::Databricks, L::Raise,
             "SELECT SHA(x)"},
        Case{"xor_trino", "SELECT XOR(a, b, c)", D::Generic, D::Trino, L::Raise,
             "SELECT BITWISE_XOR(BITWISE_XOR(a, b), c)"},
        // UPPER(LOWER(y)) is UPPER(y), not y.
        Case{"upper_lower_kept_upper", "SELECT UPPER(LOWER(name))", D::BigQuery, D::DuckDB, L::Raise,
             "SELECT UPPER(name)"},
        Case{"cbrt_tsql", "SELECT CBRT(x)", D::PostgreSQL, D::TSQL, L::Raise,
             "SELECT POWER(CAST(x AS FLOAT), 1.0 / 3.0)"},
        Case{"cbrt_duckdb_kept", "SELECT CBRT(x)", D::PostgreSQL, D::DuckDB, L::Raise, "SELECT CBRT(x)"}));

INSTANTIATE_TEST_SUITE_P(
    Encodings, ScalarCalls,
    ::testing::Values(
        Case{"to_hex_hive", "SELECT to_hex(x)", D::Generic, D::Hive, L::Raise, "SELECT HEX(x)"},
        // Snowflake's TO_HEX is not renamed to Hive's HEX.
        Case{"to_hex_own_spelling", "SELECT to_hex(x)", D::Generic, D::Snowflake, L::Raise, "SELECT TO_HEX(x)"},
        Case{"unhex_trino", "SELECT UNHEX(x)", D::Spark, D::Trino, L::Raise, "SELECT FROM_HEX(x)"},
        Case{"from_base64_hive", "SELECT FROM_BASE64(x)", D::MySQL, D::Hive, L::Raise, "SELECT UNBASE64(x)"},
        Case{"to_utf8_spark", "SELECT TO_UTF8(x)", D::Trino, D::Spark, L::Raise, "SELECT ENCODE(x, 'utf-8')"},
        Case{"from_utf8_spark", "SELECT FROM_UTF8(x)", D::Trino, D::Spark, L::Raise, "SELECT DECODE(x, 'utf-8')"},
        Case{"decode_one_argument_trino", "SELECT DECODE(x)", D::Generic, D::Trino, L::Raise,
             "SELECT FROM_UTF8(x)"},
        Case{"char_postgres", "SELECT CHAR(65)", D::MySQL, D::PostgreSQL, L::Raise, "SELECT CHR(65)"},
        Case{"char_tsql_kept", "SELECT CHAR(65)", D::MySQL, D::TSQL, L::Raise, "SELECT CHAR(65)"},
        Case{"string_from_spark", "SELECT STRING(x)", D::Spark, D::PostgreSQL, L::Raise,
             "SELECT CAST(x AS TEXT)"},
        Case{"strtol_trino", "SELECT STRTOL(s, 16)", D::Generic, D::Trino, L::Raise, "SELECT FROM_BASE(s, 16)"},
        Case{"levenshtein_bigquery", "SELECT LEVENSHTEIN(a, b)", D::DuckDB, D::BigQuery, L::Raise,
             "SELECT EDIT_DISTANCE(a, b)"},
        Case{"editdist3_spark", "SELECT EDITDIST3(a, b)", D::SQLite, D::Spark, L::Raise,
             "SELECT LEVENSHTEIN(a, b)"},
        // Snowflake's similarity is a case-blind percentage.
        Case{"jarowinkler_duckdb", "SELECT JAROWINKLER_SIMILARITY(a, b)", D::Snowflake, D::DuckDB, L::Raise,
             "SELECT CAST(JARO_WINKLER_SIMILARITY(UPPER(a), UPPER(b)) * 100 AS INT)"},
        Case{"jarowinkler_clickhouse", "SELECT JAROWINKLER_SIMILARITY(a, b)", D::Snowflake, D::ClickHouse,
             L::Raise, "SELECT CAST(jaroWinklerSimilarity(UPPER(a), UPPER(b)) * 100 AS Nullable(Int32))"},
        Case{"is_ascii_postgres", "SELECT IS_ASCII(x)", D::Generic, D::PostgreSQL, L::Raise,
             "SELECT (x ~ '^[[:ascii:]]*$')"},
        Case{"is_ascii_sqlite", "SELECT IS_ASCII(x)", D::Generic, D::SQLite, L::Raise,
             "SELECT (NOT x GLOB CAST(x'2a5b5e012d7f5d2a' AS TEXT))"},
        Case{"to_number_duckdb", "SELECT TO_NUMBER(x)", D::Oracle, D::DuckDB, L::Raise,
             "SELECT CAST(x AS DOUBLE)"}));

INSTANTIATE_TEST_SUITE_P(
    SplitsSeriesAndSearches, ScalarCalls,
    ::testing::Values(
        Case{"split_plain_delimiter_quoted", "SELECT SPLIT(s, '.')", D::Trino, D::Spark, L::Raise,
             "SELECT SPLIT(s, CONCAT('\\\\Q', '.', '\\\\E'))"},
        Case{"split_regex_duckdb", "SELECT SPLIT(s, ',')", D::Spark, D::DuckDB, L::Raise,
             "SELECT STR_SPLIT_REGEX(s, ',')"},
        Case{"split_snowflake_null_and_empty", "SELECT SPLIT(s, d)", D::Snowflake, D::DuckDB, L::Raise,
             "SELECT CASE WHEN d IS NULL THEN NULL WHEN d = '' THEN [s] ELSE STR_SPLIT(s, d) END"},
        Case{"split_to_array_default_comma", "SELECT SPLIT_TO_ARRAY(s)", D::Redshift, D::PostgreSQL, L::Raise,
             "SELECT STRING_TO_ARRAY(s, ',')"},
        Case{"splitbyregexp_pattern_second", "SELECT splitByRegexp('[,;]', s)", D::ClickHouse, D::Spark,
             L::Raise, "SELECT SPLIT(s, '[,;]')"},
        Case{"splitbystring_duckdb", "SELECT splitByString(',', s)", D::ClickHouse, D::DuckDB, L::Raise,
             "SELECT STR_SPLIT(s, ',')"},
        // SPLIT has no text that stands for NULL parts.
        Case{"string_to_array_null_text_refused", "SELECT STRING_TO_ARRAY('a,b', ',', 'x')", D::PostgreSQL,
             D::Hive, L::Raise, "Unsupported: STRING_TO_ARRAY with a null text is not supported in hive"},
        Case{"string_to_array_hive", "SELECT STRING_TO_ARRAY(s, '|')", D::PostgreSQL, D::Hive, L::Raise,
             "SELECT SPLIT(s, CONCAT('\\\\Q', '|', '\\\\E'))"},
        Case{"str_to_map_trino", "SELECT STR_TO_MAP(s, ',', ':')", D::Spark, D::Trino, L::Raise,
             "SELECT SPLIT_TO_MAP(s, ',', ':')"},
        Case{"struct_extract_field", "SELECT STRUCT_EXTRACT(s, 'f')", D::DuckDB, D::Spark, L::Raise,
             "SELECT s.f"},
        Case{"generate_date_array_duckdb", "SELECT GENERATE_DATE_ARRAY(d1, d2)", D::Generic, D::DuckDB,
             L::Raise, "SELECT CAST(GENERATE_SERIES(d1, d2, INTERVAL '1' DAY) AS DATE[])"},
        Case{"generate_date_array_mysql_kept", "SELECT GENERATE_DATE_ARRAY(d1, d2)", D::Generic, D::MySQL,
             L::Raise, "SELECT GENERATE_DATE_ARRAY(d1, d2)"},
        Case{"json_search_one", "SELECT JSON_SEARCH(j, 'one', 'x')", D::MySQL, D::DuckDB, L::Raise,
             "SELECT (SELECT TO_JSON(__jt.fullkey) FROM json_tree(j, '$') AS __jt WHERE __jt.atom = "
             "TO_JSON('x') ORDER BY __jt.id LIMIT 1)"},
        Case{"json_search_all_with_path", "SELECT JSON_SEARCH(j, 'ALL', s, NULL, '$.a')", D::MySQL, D::DuckDB,
             L::Raise,
             "SELECT (SELECT CASE WHEN COUNT(*) = 1 THEN TO_JSON(MIN(__jt.fullkey)) ELSE "
             "TO_JSON(LIST(__jt.fullkey ORDER BY __jt.id)) END FROM json_tree(j, '$.a') AS __jt WHERE __jt.atom = "
             "TO_JSON(s))"},
        Case{"json_search_wildcard_refused", "SELECT JSON_SEARCH(j, 'one', 'a%')", D::MySQL, D::DuckDB,
             L::Raise, "Unsupported: JSON_SEARCH with a wildcard pattern is not supported in duckdb"},
        // DuckDB has no JSON_SEARCH to keep the call for.
        Case{"json_search_escape_refused", "SELECT JSON_SEARCH(j, 'one', 'x', '|')", D::MySQL, D::DuckDB,
             L::Raise, "Unsupported: the function JSON_SEARCH is not supported in duckdb"},
        // The built lambdas' names stay apart from the operands' columns.
        Case{"array_remove_names_apart", "SELECT ARRAY_REMOVE(arr, _u)", D::Generic, D::DuckDB, L::Raise,
             "SELECT LIST_FILTER(arr, _u_1 -> _u_1 <> _u)"},
        Case{"array_remove_bigquery", "SELECT ARRAY_REMOVE(arr, x)", D::Generic, D::BigQuery, L::Raise,
             "SELECT ARRAY(SELECT _u FROM UNNEST(arr) AS _u WHERE _u <> x)"},
        Case{"array_intersection_names_apart", "SELECT ARRAY_INTERSECTION(pair, e)", D::Snowflake, D::DuckDB,
             L::Raise,
             "SELECT CASE WHEN pair IS NULL OR e IS NULL THEN NULL ELSE LIST_TRANSFORM(LIST_FILTER(LIST_ZIP(pair, "
             "GENERATE_SERIES(1, LENGTH(pair))), pair_1 -> (LENGTH(LIST_FILTER(pair[1:pair_1[2]], e_1 -> e_1 IS "
             "NOT DISTINCT FROM pair_1[1])) <= LENGTH(LIST_FILTER(e, e_1 -> e_1 IS NOT DISTINCT FROM "
             "pair_1[1])))), pair_1 -> pair_1[1]) END"},
        Case{"is_ascii_oracle", "SELECT IS_ASCII(x)", D::Generic, D::Oracle, L::Raise,
             "SELECT NVL(REGEXP_LIKE(x, '^[' || CHR(1) || '-' || CHR(127) || ']*$'), TRUE)"},
        Case{"is_ascii_tsql", "SELECT IS_ASCII(x) AS a", D::Generic, D::TSQL, L::Raise,
             "SELECT CAST(CASE WHEN (PATINDEX(CONVERT(VARCHAR(MAX), 0x255b5e002d7f5d25) COLLATE "
             "Latin1_General_BIN, x) = 0) THEN 1 WHEN NOT (PATINDEX(CONVERT(VARCHAR(MAX), 0x255b5e002d7f5d25) "
             "COLLATE Latin1_General_BIN, x) = 0) THEN 0 ELSE NULL END AS BIT) AS a"},
        // LOCATE finds nothing from a start below 1; a NULL operand stays NULL.
        Case{"locate_start_zero", "SELECT LOCATE('b', s, 0)", D::MySQL, D::DuckDB, L::Raise,
             "SELECT STRPOS(SUBSTRING(s, 0), 'b') * 0"},
        Case{"locate_start_column", "SELECT LOCATE('b', s, p)", D::MySQL, D::PostgreSQL, L::Raise,
             "SELECT CASE WHEN POSITION('b' IN SUBSTRING(s FROM p)) = 0 THEN 0 WHEN p < 1 THEN POSITION('b' IN "
             "SUBSTRING(s FROM p)) * 0 ELSE POSITION('b' IN SUBSTRING(s FROM p)) + p - 1 END"},
        Case{"truncate_mysql_needs_digits", "SELECT TRUNC(x)", D::Oracle, D::MySQL, L::Raise,
             "SELECT TRUNCATE(x, 0)"},
        // OBJECT_CONSTRUCT takes alternating keys and values, not two arrays.
        Case{"map_from_arrays_node_snowflake", "SELECT MAP_FROM_ARRAYS(ARRAY('a', 'b'), ARRAY(1, 2))", D::Spark,
             D::Snowflake, L::Raise, "SELECT OBJECT_CONSTRUCT('a', 1, 'b', 2)"},
        Case{"map_from_arrays_node_columns_refused", "SELECT MAP_FROM_ARRAYS(k, v)", D::Spark, D::Snowflake,
             L::Raise, "Unsupported: MAP_FROM_ARRAYS of non-literal arrays is not supported in snowflake"},
        // The targets' random calls take no bounds: a whole number from l to u.
        Case{"bounded_random_spark", "SELECT RANDOM(1, 10)", D::Teradata, D::Databricks, L::Raise,
             "SELECT 1 + CAST(FLOOR(RAND() * (10 - 1 + 1)) AS BIGINT)"},
        Case{"bounded_random_duckdb", "SELECT RANDOM(a, b)", D::Teradata, D::DuckDB, L::Raise,
             "SELECT a + CAST(FLOOR(RANDOM() * (b - a + 1)) AS BIGINT)"},
        Case{"bounded_random_snowflake", "SELECT RANDOM(1, 10)", D::Teradata, D::Snowflake, L::Raise,
             "SELECT UNIFORM(1, 10, RANDOM())"},
        Case{"map_of_arrays_pairs_for_hive", "SELECT MAP(ARRAY['a', 'b'], ARRAY[1, 2])", D::Trino, D::Hive,
             L::Raise, "SELECT MAP('a', 1, 'b', 2)"},
        // Hive's MAP of two arrays would be one entry keyed by the first array.
        Case{"map_of_unequal_arrays_refused", "SELECT MAP(ARRAY['a', 'b'], ARRAY[1])", D::Trino, D::Hive,
             L::Raise, "Unsupported: MAP of two arrays of unknown pairs is not supported in hive"},
        // Under WITHIN GROUP the filter goes into the keys a percentile or
        // MODE reads, and into the value of any other aggregate.
        Case{"filter_percentile_keys", "SELECT PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x) FILTER (WHERE c)",
             D::PostgreSQL, D::Snowflake, L::Raise,
             "SELECT PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY IFF(c, x, NULL))"},
        Case{"filter_mode_key", "SELECT MODE() WITHIN GROUP (ORDER BY x) FILTER (WHERE c)", D::PostgreSQL,
             D::Snowflake, L::Raise, "SELECT MODE(IFF(c, x, NULL))"},
        Case{"filter_ordered_array_agg", "SELECT ARRAY_AGG(x ORDER BY y) FILTER (WHERE c)", D::PostgreSQL,
             D::Snowflake, L::Raise, "SELECT ARRAY_AGG(IFF(c, x, NULL)) WITHIN GROUP (ORDER BY y)"},
        Case{"filter_quantile_aggregate", "SELECT QUANTILE_CONT(x, 0.5) FILTER (WHERE c)", D::DuckDB,
             D::Snowflake, L::Raise, "SELECT PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY IFF(c, x, NULL))"},
        Case{"truncate_trino_one_argument", "SELECT TRUNC(x)", D::Oracle, D::Trino, L::Raise,
             "SELECT TRUNCATE(x)"}));
// clang-format on

// Calls that no parser leaves as plain calls, given to the rule directly.
TEST(ScalarRules, RewriteCallsBuiltByOtherSteps) {
  struct Direct {
    const char* name;
    ScalarRule rule;
    D read;
    D write;
    const char* expected;
  };
  const Direct cases[] = {
      // A set has no duplicates.
      {"COLLECT_SET", ScalarRule::ByName, D::Spark, D::DuckDB, "ARRAY_AGG(DISTINCT x)"},
      {"COLLECT_SET", ScalarRule::ByName, D::Spark, D::Trino, "SET_AGG(x)"},
      {"STDDEV", ScalarRule::ByName, D::Generic, D::ClickHouse, "stddevSamp(x)"},
      {"JSON_EXTRACT", ScalarRule::ByName, D::Generic, D::Spark, "GET_JSON_OBJECT(x, '$.a')"},
  };
  for (const Direct& d : cases) {
    std::vector<Expression> args;
    args.push_back(make_column("x"));
    if (std::string_view(d.name) == "JSON_EXTRACT") {
      std::vector<Expression> inner;
      inner.push_back(make_column("x"));
      args[0] = make_named_function("TRY", std::move(inner));
      args.push_back(make_string_literal("$.a"));
    }
    const NormalizationContext c{true, d.read, d.write, nullptr};
    auto out = normalize_scalar(d.rule, make_named_function(d.name, std::move(args)), c);
    ASSERT_TRUE(out.ok()) << d.name;
    auto text = generate_sql(dialect_for_type(d.write), *out);
    ASSERT_TRUE(text.ok()) << d.name;
    EXPECT_EQ(*text, d.expected) << d.name;
  }
}

TEST(ScalarBuilders, ReadUnsignedLiteralsAndDateStyles) {
  EXPECT_EQ(literal_as_u32(make_number_literal(std::string("+7"))), std::optional<std::uint32_t>(7));
  EXPECT_EQ(literal_as_u32(make_number_literal(std::string("4294967295"))),
            std::optional<std::uint32_t>(4294967295u));
  for (const char* bad : {"-7", "7.0", "4294967296", "+"}) {
    EXPECT_EQ(literal_as_u32(make_number_literal(std::string(bad))), std::nullopt) << bad;
  }
  EXPECT_EQ(literal_as_u32(make_string_literal("7")), std::nullopt);
  EXPECT_EQ(tsql_style_date_format(106), std::nullopt);
  EXPECT_EQ(tsql_style_date_format(126), tsql_style_date_format(127));
  EXPECT_EQ(tsql_style_date_format(112), std::optional<std::string_view>("yyyyMMdd"));
}

}  // namespace
}  // namespace tarnwick
