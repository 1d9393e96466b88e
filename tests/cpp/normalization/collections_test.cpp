// Arrays, structs, maps and ranges through transpile: the length call and
// array literal each target reads, element access and subscript bases,
// struct literals with a ROW type, ARRAY(SELECT AS STRUCT ...) as one
// aggregate, the NULL-aware DuckDB forms of Snowflake's array functions,
// generated names that avoid the query's own, and ranges whose end or
// direction differs between targets.
#include <gtest/gtest.h>

#include <string>

#include "dialect_type.h"
#include "expressions/nodes/functions_251_379.h"
#include "normalization/collections.h"
#include "transforms/dialect_cases.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;

struct CollectionCase {
  const char* name;
  const char* sql;
  D read;
  D write;
  const char* expected;
  ErrorLevel level = ErrorLevel::Ignore;
};
void PrintTo(const CollectionCase& c, std::ostream* os) { *os << c.name; }

class Collections : public ::testing::TestWithParam<CollectionCase> {};

TEST_P(Collections, WritesTheExpectedSql) {
  const CollectionCase& c = GetParam();
  EXPECT_EQ(dialect_cases::transpiled(c.sql, c.read, c.write, c.level), c.expected) << c.sql;
}

const CollectionCase kAccess[] = {
    {"length_for_postgres", "SELECT CARDINALITY(x)", D::Trino, D::PostgreSQL, "SELECT ARRAY_LENGTH(x, 1)"},
    {"length_for_snowflake", "SELECT CARDINALITY(x)", D::Trino, D::Snowflake, "SELECT ARRAY_SIZE(x)"},
    {"length_for_spark", "SELECT CARDINALITY(x)", D::Trino, D::Spark, "SELECT SIZE(x)"},
    {"length_kept_for_mysql", "SELECT CARDINALITY(x)", D::Trino, D::MySQL,
     "SELECT /* the function CARDINALITY */ CARDINALITY(x)"},
    {"cardinality_duckdb_to_duckdb_kept", "SELECT CARDINALITY(x)", D::DuckDB, D::DuckDB,
     "SELECT CARDINALITY(x)"},
    {"cardinality_for_duckdb", "SELECT CARDINALITY(x)", D::PostgreSQL, D::DuckDB, "SELECT ARRAY_LENGTH(x)"},
    {"size_for_drill", "SELECT ARRAY_SIZE(x)", D::Snowflake, D::Drill, "SELECT REPEATED_COUNT(x)"},
    {"array_call_any_case", "SELECT ARRAY(1, 2), Array(1, 2), ARRAYS(1, 2)", D::Spark, D::DuckDB,
     "SELECT [1, 2], [1, 2], ARRAYS(1, 2)"},
    {"array_call_for_trino", "SELECT ARRAY(1, 2)", D::Spark, D::Trino, "SELECT ARRAY[1, 2]"},
    {"bracket_array_for_redshift", "SELECT [1, 2]", D::BigQuery, D::Redshift, "SELECT ARRAY(1, 2)"},
    {"element_at_for_postgres", "SELECT ELEMENT_AT(arr, 2)", D::DuckDB, D::PostgreSQL, "SELECT (arr)[2]"},
    {"element_at_for_bigquery", "SELECT ELEMENT_AT(arr, 2), ELEMENT_AT(ARRAY[1, 2, 3], 2)", D::Trino,
     D::BigQuery, "SELECT arr[SAFE_ORDINAL(2)], [1, 2, 3][SAFE_ORDINAL(2)]"},
    // Only an integer literal index of at least 1 moves to the 0-based base.
    {"subscript_to_zero_based", "SELECT arr[1], arr[+3], arr[1.5], arr[99999999999999999999], arr[0], arr[i]",
     D::PostgreSQL, D::Spark, "SELECT arr[0], arr[2], arr[1.5], arr[99999999999999999999], arr[0], arr[i]"},
};
INSTANTIATE_TEST_SUITE_P(Access, Collections, ::testing::ValuesIn(kAccess),
                         [](const auto& info) { return std::string(info.param.name); });

const CollectionCase kStructs[] = {
    {"brace_literal_as_typed_row", "SELECT {'a': 1, 'b': 'x'}, {'a': 1.5, 'b': TRUE}", D::DuckDB, D::Trino,
     "SELECT CAST(ROW(1, 'x') AS ROW(a INTEGER, b VARCHAR)), CAST(ROW(1.5, TRUE) AS ROW(a DOUBLE, b "
     "BOOLEAN))"},
    {"brace_literal_untyped_row", "SELECT {'a': 1, 'b': c}, {}", D::DuckDB, D::Trino,
     "SELECT ROW(1, c), ROW()"},
    {"brace_literal_for_bigquery", "SELECT {'a': 1, 'b': 'x'}", D::DuckDB, D::BigQuery,
     "SELECT STRUCT(1 AS a, 'x' AS b)"},
    {"struct_call_for_duckdb", "SELECT STRUCT(1 AS a, x)", D::Spark, D::DuckDB, "SELECT {'a': 1, '': x}"},
    {"struct_call_for_trino", "SELECT STRUCT(1 AS a, 'x' AS b)", D::Spark, D::Trino,
     "SELECT CAST(ROW(1, 'x') AS ROW(a INTEGER, b VARCHAR))"},
    // OBJECT_CONSTRUCT takes keys and values in turn: arrays known only at
    // run time cannot be paired, so the call stays (refused under raise).
    {"map_from_arrays_for_snowflake", "SELECT MAP_FROM_ARRAYS(k, v)", D::Spark, D::Snowflake,
     "SELECT MAP_FROM_ARRAYS(k, v)"},
    {"map_from_arrays_for_duckdb", "SELECT MAP_FROM_ARRAYS(k, v)", D::Spark, D::DuckDB, "SELECT MAP(k, v)"},
    {"array_of_structs_as_aggregate", "SELECT ARRAY(SELECT AS STRUCT a, b AS c, x + 1 FROM t WHERE p)",
     D::BigQuery, D::Snowflake,
     "SELECT (SELECT ARRAY_AGG(OBJECT_CONSTRUCT('a', a, 'c', b, x + 1)) FROM t WHERE p)"},
    // The order survives as the aggregate's order; an alias or a position
    // names the output's expression, and BigQuery's NULL placement is kept.
    {"array_of_structs_keeps_order", "SELECT ARRAY(SELECT AS STRUCT a, b AS c FROM t ORDER BY c DESC, 1)",
     D::BigQuery, D::Snowflake,
     "SELECT (SELECT ARRAY_AGG(OBJECT_CONSTRUCT('a', a, 'c', b)) WITHIN GROUP (ORDER BY b DESC NULLS LAST, a "
     "NULLS FIRST) FROM t)"},
    {"array_of_structs_limit_refused", "SELECT ARRAY(SELECT AS STRUCT a FROM t LIMIT 2)", D::BigQuery,
     D::Snowflake,
     "Unsupported: BigQuery ARRAY(SELECT AS STRUCT ...) with LIMIT, OFFSET, DISTINCT or QUALIFY is not "
     "supported "
     "in snowflake",
     ErrorLevel::Raise},
    {"array_of_structs_limit_kept_lenient", "SELECT ARRAY(SELECT AS STRUCT a FROM t LIMIT 2)", D::BigQuery,
     D::Snowflake, "SELECT ARRAY_CONSTRUCT(SELECT AS STRUCT a FROM t LIMIT 2)"},
    {"array_subquery_without_struct_kept", "SELECT ARRAY(SELECT a FROM t)", D::BigQuery, D::Snowflake,
     "SELECT ARRAY_CONSTRUCT(SELECT a FROM t)"},
};
INSTANTIATE_TEST_SUITE_P(Structs, Collections, ::testing::ValuesIn(kStructs),
                         [](const auto& info) { return std::string(info.param.name); });

const CollectionCase kMembership[] = {
    {"contains_null_aware_for_duckdb", "SELECT ARRAY_CONTAINS(v, arr)", D::Snowflake, D::DuckDB,
     "SELECT CASE WHEN v IS NULL THEN NULLIF(ARRAY_LENGTH(arr) <> LIST_COUNT(arr), FALSE) ELSE "
     "ARRAY_CONTAINS(arr, v) END"},
    {"contains_for_snowflake", "SELECT ARRAY_CONTAINS(arr, v)", D::Trino, D::Snowflake,
     "SELECT ARRAY_CONTAINS(CAST(v AS VARIANT), arr)"},
    {"contains_for_presto", "SELECT ARRAY_CONTAINS(arr, v)", D::DuckDB, D::Presto, "SELECT CONTAINS(arr, v)"},
    {"contains_snowflake_kept", "SELECT ARRAY_CONTAINS(v, arr)", D::Snowflake, D::Snowflake,
     "SELECT ARRAY_CONTAINS(v, arr)"},
    {"position_zero_based_for_duckdb", "SELECT ARRAY_POSITION(v, arr)", D::Snowflake, D::DuckDB,
     "SELECT ARRAY_POSITION(arr, v) - 1"},
    {"position_swapped_for_snowflake", "SELECT ARRAY_POSITION(arr, v)", D::DuckDB, D::Snowflake,
     "SELECT ARRAY_POSITION(v, arr)"},
    {"distinct_keeps_one_null", "SELECT ARRAY_DISTINCT(arr)", D::Snowflake, D::DuckDB,
     "SELECT CASE WHEN ARRAY_LENGTH(arr) <> LIST_COUNT(arr) THEN LIST_APPEND(LIST_DISTINCT(LIST_FILTER(arr, "
     "_u -> "
     "NOT _u IS NULL)), NULL) ELSE LIST_DISTINCT(arr) END"},
    {"clickhouse_names", "SELECT ARRAY_DISTINCT(arr), ARRAY_REVERSE(arr)", D::Snowflake, D::ClickHouse,
     "SELECT arrayDistinct(arr), arrayReverse(arr)"},
    {"except_duplicate_aware", "SELECT ARRAY_EXCEPT(a1, a2)", D::Snowflake, D::DuckDB,
     "SELECT CASE WHEN a1 IS NULL OR a2 IS NULL THEN NULL ELSE LIST_TRANSFORM(LIST_FILTER(LIST_ZIP(a1, "
     "GENERATE_SERIES(1, LENGTH(a1))), pair -> (LENGTH(LIST_FILTER(a1[1:pair[2]], e -> e IS NOT DISTINCT "
     "FROM "
     "pair[1])) > LENGTH(LIST_FILTER(a2, e -> e IS NOT DISTINCT FROM pair[1])))), pair -> pair[1]) END"},
    {"except_as_set", "SELECT ARRAY_EXCEPT(a1, a2)", D::Trino, D::DuckDB,
     "SELECT CASE WHEN a1 IS NULL OR a2 IS NULL THEN NULL ELSE LIST_FILTER(LIST_DISTINCT(a1), e -> "
     "LENGTH(LIST_FILTER(a2, x -> x IS NOT DISTINCT FROM e)) = 0) END"},
    {"except_for_snowflake", "SELECT ARRAY_EXCEPT(a1, a2)", D::Trino, D::Snowflake,
     "SELECT ARRAY_EXCEPT(a1, a2)"},
    {"remove_for_duckdb", "SELECT ARRAY_REMOVE(arr, 3)", D::Snowflake, D::DuckDB,
     "SELECT LIST_FILTER(arr, _u -> _u <> 3)"},
    {"remove_for_clickhouse", "SELECT ARRAY_REMOVE(arr, 3)", D::Snowflake, D::ClickHouse,
     "SELECT arrayFilter(_u -> _u <> 3, arr)"},
    {"remove_for_bigquery", "SELECT ARRAY_REMOVE(arr, 3)", D::Snowflake, D::BigQuery,
     "SELECT ARRAY(SELECT _u FROM UNNEST(arr) AS _u WHERE _u <> 3)"},
};
INSTANTIATE_TEST_SUITE_P(Membership, Collections, ::testing::ValuesIn(kMembership),
                         [](const auto& info) { return std::string(info.param.name); });

// A generated element or table name that the operands already use would
// capture their column: each such name takes the next free suffix.
const CollectionCase kGeneratedNames[] = {
    {"remove_value_named_u_duckdb", "SELECT ARRAY_REMOVE(arr, _u)", D::Snowflake, D::DuckDB,
     "SELECT LIST_FILTER(arr, _u_1 -> _u_1 <> _u)"},
    {"remove_value_named_u_bigquery", "SELECT ARRAY_REMOVE(arr, _u)", D::Snowflake, D::BigQuery,
     "SELECT ARRAY(SELECT _u_1 FROM UNNEST(arr) AS _u_1 WHERE _u_1 <> _u)"},
    {"except_operand_named_e", "SELECT ARRAY_EXCEPT(a1, e)", D::Trino, D::DuckDB,
     "SELECT CASE WHEN a1 IS NULL OR e IS NULL THEN NULL ELSE LIST_FILTER(LIST_DISTINCT(a1), e_1 -> "
     "LENGTH(LIST_FILTER(e, x -> x IS NOT DISTINCT FROM e_1)) = 0) END"},
    {"any_test_named_x_and_t0", "SELECT ARRAY_ANY(arr, x), ARRAY_ANY(arr, _t0)", D::DuckDB, D::PostgreSQL,
     "SELECT (ARRAY_LENGTH(arr, 1) = 0 OR ARRAY_LENGTH(ARRAY(SELECT x_1 FROM UNNEST(arr) AS _t0(x_1) WHERE "
     "x), 1) "
     "<> 0), (ARRAY_LENGTH(arr, 1) = 0 OR ARRAY_LENGTH(ARRAY(SELECT x FROM UNNEST(arr) AS _t0_1(x) WHERE "
     "_t0), 1) "
     "<> 0)"},
};
INSTANTIATE_TEST_SUITE_P(GeneratedNames, Collections, ::testing::ValuesIn(kGeneratedNames),
                         [](const auto& info) { return std::string(info.param.name); });

const CollectionCase kRanges[] = {
    {"range_for_postgres", "SELECT ARRAY_GENERATE_RANGE(0, 5), ARRAY_GENERATE_RANGE(5, 0, -1)", D::Snowflake,
     D::PostgreSQL, "SELECT GENERATE_SERIES(0, 5 - 1), GENERATE_SERIES(5, 0 + 1, -1)"},
    {"range_for_bigquery", "SELECT ARRAY_GENERATE_RANGE(0, n, s)", D::Snowflake, D::BigQuery,
     "SELECT GENERATE_ARRAY(0, n - CASE WHEN s < 0 THEN -1 ELSE 1 END, s)"},
    {"range_for_duckdb", "SELECT ARRAY_GENERATE_RANGE(0, 5, 2)", D::Snowflake, D::DuckDB,
     "SELECT RANGE(0, 5, 2)"},
    {"range_kept_for_spark", "SELECT ARRAY_GENERATE_RANGE(0, 5)", D::Snowflake, D::Spark,
     "SELECT ARRAY_GENERATE_RANGE(0, 5)"},
    // Trino's SEQUENCE counts down when its stop is below its start: an
    // empty source range becomes an empty array.
    {"range_for_trino_literals",
     "SELECT ARRAY_GENERATE_RANGE(0, 5), ARRAY_GENERATE_RANGE(0, -5), ARRAY_GENERATE_RANGE(3, 3), "
     "ARRAY_GENERATE_RANGE(5, 0, -1), ARRAY_GENERATE_RANGE(0, 5, -1), ARRAY_GENERATE_RANGE(1, 10, 3)",
     D::Snowflake, D::Trino,
     "SELECT SEQUENCE(0, 4), ARRAY[], ARRAY[], SEQUENCE(5, 1, -1), ARRAY[], SEQUENCE(1, 9, 3)"},
    {"range_for_trino_columns", "SELECT ARRAY_GENERATE_RANGE(0, n), ARRAY_GENERATE_RANGE(0, 10, s)",
     D::Snowflake, D::Trino,
     "SELECT CASE WHEN n > 0 THEN SEQUENCE(0, n - 1) ELSE ARRAY[] END, CASE WHEN (10 - 0) * SIGN(s) > 0 THEN "
     "SEQUENCE(0, 10 - CASE WHEN s < 0 THEN -1 ELSE 1 END, s) ELSE ARRAY[] END"},
    // The end of a range at the limits of 64-bit integers is not folded
    // past them.
    {"range_end_at_integer_limits",
     "SELECT ARRAY_GENERATE_RANGE(9223372036854775807, 0, -1), ARRAY_GENERATE_RANGE(-9223372036854775807, 5)",
     D::Snowflake, D::Trino,
     "SELECT SEQUENCE(9223372036854775807, 1, -1), SEQUENCE(-9223372036854775807, 4)"},
    {"series_for_duckdb", "SELECT * FROM GENERATE_SERIES(CURRENT_TIMESTAMP, x, '1 hour')", D::PostgreSQL,
     D::DuckDB, "SELECT * FROM UNNEST(GENERATE_SERIES(CURRENT_TIMESTAMP, x, INTERVAL '1' HOUR))"},
    {"series_for_trino", "SELECT * FROM GENERATE_SERIES(CURRENT_TIMESTAMP, x, '1 hour')", D::PostgreSQL,
     D::Trino, "SELECT * FROM UNNEST(SEQUENCE(CAST(CURRENT_TIMESTAMP AS TIMESTAMP), x, INTERVAL '1' HOUR))"},
    {"series_step_text_for_postgres",
     "SELECT GENERATE_SERIES(1, 5, '7 days'), GENERATE_SERIES(1, 5, '1 fortnight'), GENERATE_SERIES(1, 5, x)",
     D::PostgreSQL, D::PostgreSQL,
     "SELECT GENERATE_SERIES(1, 5, INTERVAL '7 DAYS'), GENERATE_SERIES(1, 5, '1 fortnight'), "
     "GENERATE_SERIES(1, 5, "
     "x)"},
    {"series_without_step_for_spark",
     "SELECT GENERATE_SERIES(0, -5), GENERATE_SERIES(a, b), GENERATE_SERIES(2, 2)", D::PostgreSQL, D::Spark,
     "SELECT EXPLODE(ARRAY()), EXPLODE(CASE WHEN b >= a THEN SEQUENCE(a, b) ELSE ARRAY() END), "
     "EXPLODE(SEQUENCE(2, 2))"},
    {"array_sum_folds", "SELECT ARRAY_SUM(arr), ARRAY_SUM()", D::DuckDB, D::Spark,
     "SELECT AGGREGATE(arr, 0, (acc, x) -> acc + x, acc -> acc), ARRAY_SUM()"},
    {"array_sum_for_trino", "SELECT ARRAY_SUM(arr), ARRAY_SUM(arr, 1)", D::DuckDB, D::Trino,
     "SELECT REDUCE(arr, 0, (acc, x) -> acc + x, acc -> acc), ARRAY_SUM(arr, 1)"},
    {"array_sum_for_clickhouse", "SELECT ARRAY_SUM(arr)", D::Snowflake, D::ClickHouse,
     "SELECT arraySum(arr)"},
    {"array_any_for_duckdb", "SELECT ARRAY_ANY(arr, v -> v > 1)", D::DuckDB, D::DuckDB,
     "SELECT (ARRAY_LENGTH(arr) = 0 OR ARRAY_LENGTH(LIST_FILTER(arr, v -> v > 1)) <> 0)"},
    {"array_any_for_postgres", "SELECT ARRAY_ANY(arr, v -> v > 1)", D::DuckDB, D::PostgreSQL,
     "SELECT (ARRAY_LENGTH(arr, 1) = 0 OR ARRAY_LENGTH(ARRAY(SELECT v FROM UNNEST(arr) AS _t0(v) WHERE v > "
     "1), 1) "
     "<> 0)"},
    {"array_any_for_bigquery", "SELECT ARRAY_ANY(arr, v -> v > 1)", D::DuckDB, D::BigQuery,
     "SELECT (ARRAY_LENGTH(arr) = 0 OR ARRAY_LENGTH(ARRAY(SELECT v FROM UNNEST(arr) AS v WHERE v > 1)) <> "
     "0)"},
    {"array_any_for_trino", "SELECT ARRAY_ANY(arr, v -> v > 1)", D::DuckDB, D::Trino,
     "SELECT ANY_MATCH(arr, v -> v > 1)"},
    {"array_any_for_clickhouse", "SELECT ARRAY_ANY(arr, v -> v > 1)", D::DuckDB, D::ClickHouse,
     "SELECT (LENGTH(arr) = 0 OR LENGTH(arrayFilter(v -> v > 1, arr)) <> 0)"},
};
INSTANTIATE_TEST_SUITE_P(Ranges, Collections, ::testing::ValuesIn(kRanges),
                         [](const auto& info) { return std::string(info.param.name); });

// What the router guarantees, broken: an internal error rather than an
// abort, and a node of a kind the action does not take left as it was.
TEST(CollectionEntry, BrokenRouterGuaranteesAreInternalErrors) {
  const NormalizationContext c;
  auto range =
      normalize_collection_function(CollectionAction::ArrayGenerateRangeForTarget, make_column("x"), c);
  ASSERT_FALSE(range.ok());
  EXPECT_EQ(range.error().kind, ErrorKind::Internal);
  auto out_of_range = normalize_collection_function(static_cast<CollectionAction>(24), make_column("x"), c);
  ASSERT_FALSE(out_of_range.ok());
  EXPECT_EQ(out_of_range.error().kind, ErrorKind::Internal);
}

TEST(CollectionEntry, OtherKindComesBackUnchanged) {
  NormalizationContext c;
  c.target = DialectType::ClickHouse;
  ast::ArrayConstructor a;
  a.expressions.push_back(make_column("x"));
  const Expression array = Expression::make<Kind::ArrayFunc>(std::move(a));
  auto r = normalize_collection_function(CollectionAction::ArrayReverseToClickhouse, array, c);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, array);
}

}  // namespace
}  // namespace tarnwick
