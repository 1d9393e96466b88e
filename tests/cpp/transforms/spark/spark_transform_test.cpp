// The per-node transforms of the Spark and Dremio write dialects.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

class SparkTransform : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SparkTransform, WritesTheExpectedSql) {
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SparkTransform,
    ::testing::Values(
        WriteCase{"concat_and_null_handling", "SELECT a || b, nvl(a, b)", D::Generic, D::Spark,
                  "SELECT CONCAT(a, b), COALESCE(a, b)"},
        WriteCase{"random_and_unnest", "SELECT random(), UNNEST(arr)", D::Generic, D::Spark,
                  "SELECT RAND(), EXPLODE(arr)"},
        WriteCase{"character_casts",
                  "SELECT CAST(x AS VARCHAR), CAST(y AS VARCHAR(5)), SAFE_CAST(z AS STRING)", D::BigQuery,
                  D::Spark, "SELECT CAST(x AS STRING), CAST(y AS VARCHAR(5)), TRY_CAST(z AS STRING)"},
        WriteCase{"collection_aggregates", "SELECT array_agg(DISTINCT x), logical_or(b)", D::Generic,
                  D::Spark, "SELECT COLLECT_LIST(DISTINCT x), BOOL_OR(b)"},
        // COLLECT_LIST has no ordering: the values are sorted in structs
        // behind their key; keys sorted two ways have no such form.
        WriteCase{"ordered_array_agg", "SELECT array_agg(x ORDER BY y)", D::Generic, D::Spark,
                  "SELECT TRANSFORM(ARRAY_SORT(COLLECT_LIST(NAMED_STRUCT('k0', y, 'v', x))), e -> e.v)"},
        WriteCase{"array_agg_keys_two_ways", "SELECT array_agg(x ORDER BY y DESC, z)", D::Generic, D::Spark,
                  "Unsupported: ARRAY_AGG with ORDER BY is not supported in spark"},
        WriteCase{"trim_characters", "SELECT TRIM(s, 'x'), LTRIM(s, 'y')", D::Snowflake, D::Spark,
                  "SELECT TRIM('x' FROM s), TRIM(LEADING 'y' FROM s)"},
        // Spark binds `?` by position and substitutes ${name}; it binds no ${1}.
        WriteCase{"dollar_parameters", "SELECT $1, $2 FROM t WHERE x = 1", D::PostgreSQL, D::Spark,
                  "SELECT ?, ? FROM t WHERE x = 1"},
        WriteCase{"named_dollar_parameters", "SELECT $a FROM t", D::DuckDB, D::Spark, "SELECT ${a} FROM t"},
        // A variant path gets the root; one that starts at the root keeps it.
        WriteCase{"variant_extraction", "SELECT col:a.b, col:a[0], col:['$.a']", D::Databricks, D::Spark,
                  "SELECT GET_JSON_OBJECT(col, '$.a.b'), GET_JSON_OBJECT(col, '$.a[0]'), "
                  "GET_JSON_OBJECT(col, '$[\"$.a\"]')"},
        // DATE_ADD takes a count of days; another unit is TIMESTAMPADD's.
        WriteCase{"date_moves_by_unit", "SELECT TIMESTAMPADD('day', 3, d), TIMESTAMPADD('month', a + b, d)",
                  D::Vertica, D::Spark, "SELECT DATE_ADD(d, 3), TIMESTAMPADD(MONTH, a + b, d)"}),
    write_cases::case_name);

class DremioTransform : public ::testing::TestWithParam<WriteCase> {};

TEST_P(DremioTransform, WritesTheExpectedSql) {
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DremioTransform,
    ::testing::Values(
        WriteCase{"renames",
                  "SELECT strftime(d, '%Y'), date_format(d, '%m'), generate_series(1, 5), repeatstr('a', 3), "
                  "regexp_matches(s, 'a')",
                  D::Generic, D::Dremio,
                  "SELECT TO_CHAR(d, '%Y'), TO_CHAR(d, 'MM'), ARRAY_GENERATE_RANGE(1, 5), REPEAT('a', 3), "
                  "REGEXP_LIKE(s, 'a')"},
        WriteCase{"unchanged_names", "SELECT date_add(d, 1), to_date(s)", D::Generic, D::Dremio,
                  "SELECT DATE_ADD(d, 1), TO_DATE(s)"},
        WriteCase{"bitwise_aggregates",
                  "SELECT bitwise_or_agg(x), bitwise_and_agg(DISTINCT x), bit_or_agg(y)", D::Generic,
                  D::Dremio, "SELECT BIT_OR(x), BIT_AND(x), BIT_OR(y)"},
        // The plain call has no FILTER: it is reported, not dropped.
        WriteCase{"bitwise_aggregate_filter", "SELECT bitwise_or_agg(x) FILTER (WHERE c)", D::Generic,
                  D::Dremio, "Unsupported: BITWISE_OR_AGG with FILTER or LIMIT is not supported in dremio"}),
    write_cases::case_name);

}  // namespace
}  // namespace tarnwick
