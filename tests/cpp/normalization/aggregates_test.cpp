// Aggregates through transpile: collected arrays and their NULL values,
// string aggregation with its separator and NULL ordering, percentiles and
// quantile lists, value picking, statistics and FILTER for Snowflake; the
// refusals under raise; and the invariant the action table enforces.
#include <gtest/gtest.h>

#include <string>

#include "dialect_type.h"
#include "normalization/aggregates.h"
#include "normalization/context.h"
#include "transforms/dialect_cases.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;

struct AggregateCase {
  const char* name;
  const char* sql;
  D read;
  D write;
  const char* expected;
};
void PrintTo(const AggregateCase& c, std::ostream* os) { *os << c.name; }

class Aggregates : public ::testing::TestWithParam<AggregateCase> {};

TEST_P(Aggregates, WritesTheExpectedSql) {
  const AggregateCase& c = GetParam();
  EXPECT_EQ(dialect_cases::transpiled(c.sql, c.read, c.write, dialect_cases::level_for(c.expected)),
            c.expected)
      << c.sql;
}

const AggregateCase kArrayCases[] = {
    {"snowflake_within_group_desc_nulls_first", "SELECT ARRAY_AGG(x) WITHIN GROUP (ORDER BY y DESC) FROM t",
     D::Snowflake, D::DuckDB,
     "SELECT ARRAY_AGG(x ORDER BY y DESC NULLS FIRST) FILTER(WHERE x IS NOT NULL) FROM t"},
    {"snowflake_within_group_explicit_nulls_kept",
     "SELECT ARRAY_AGG(x) WITHIN GROUP (ORDER BY y DESC NULLS LAST) FROM t", D::Snowflake, D::DuckDB,
     "SELECT ARRAY_AGG(x ORDER BY y DESC NULLS LAST) FILTER(WHERE x IS NOT NULL) FROM t"},
    {"snowflake_array_agg_skips_nulls", "SELECT ARRAY_AGG(x) FROM t", D::Snowflake, D::Trino,
     "SELECT ARRAY_AGG(x) FILTER(WHERE x IS NOT NULL) FROM t"},
    {"array_agg_named_group_concat", "SELECT ARRAY_AGG(x) FROM t", D::PostgreSQL, D::MySQL,
     "SELECT GROUP_CONCAT(x) FROM t"},
    // Both conditions hold, the OR keeps its grouping.
    {"collect_list_filter_combined", "SELECT COLLECT_LIST(x) FILTER (WHERE c > 0 OR d) FROM t", D::Spark,
     D::Trino, "SELECT ARRAY_AGG(x) FILTER(WHERE (c > 0 OR d) AND x IS NOT NULL) FROM t"},
    {"ignore_nulls_first_key_nulls_first", "SELECT ARRAY_AGG(x IGNORE NULLS ORDER BY y DESC) FROM t",
     D::BigQuery, D::DuckDB,
     "SELECT ARRAY_AGG(x ORDER BY y DESC NULLS FIRST) FILTER(WHERE x IS NOT NULL) FROM t"},
    {"ignore_nulls_explicit_placement_kept",
     "SELECT ARRAY_AGG(x IGNORE NULLS ORDER BY y DESC NULLS LAST) FROM t", D::BigQuery, D::DuckDB,
     "SELECT ARRAY_AGG(x ORDER BY y DESC NULLS LAST) FILTER(WHERE x IS NOT NULL) FROM t"},
    {"collect_list_without_argument", "SELECT COLLECT_LIST() FROM t", D::Spark, D::DuckDB,
     "SELECT ARRAY_AGG(NULL) FROM t"},
    {"collect_set_unique_agg_drops_distinct", "SELECT COLLECT_SET(DISTINCT x) FROM t", D::Spark, D::Snowflake,
     "SELECT ARRAY_UNIQUE_AGG(x) FROM t"},
    {"collect_set_distinct_without_nulls", "SELECT COLLECT_SET(x) FILTER (WHERE c) FROM t", D::Spark,
     D::DuckDB, "SELECT COALESCE(ARRAY_AGG(DISTINCT x) FILTER(WHERE c AND x IS NOT NULL), []) FROM t"},
    {"collect_set_for_presto", "SELECT COLLECT_SET(x) FROM t", D::Spark, D::Presto,
     "SELECT SET_AGG(x) FROM t"},
};
INSTANTIATE_TEST_SUITE_P(Arrays, Aggregates, ::testing::ValuesIn(kArrayCases),
                         [](const auto& i) { return std::string(i.param.name); });

const AggregateCase kStringCases[] = {
    {"group_concat_default_separator", "SELECT GROUP_CONCAT(x) FROM t", D::MySQL, D::PostgreSQL,
     "SELECT STRING_AGG(CAST(x AS TEXT), ',') FROM t"},
    {"group_concat_nulls_explicit", "SELECT GROUP_CONCAT(x ORDER BY y DESC, z) FROM t", D::MySQL,
     D::PostgreSQL,
     "SELECT STRING_AGG(CAST(x AS TEXT), ',' ORDER BY y DESC NULLS LAST, z NULLS FIRST) FROM t"},
    {"group_concat_concat_as_pipes", "SELECT GROUP_CONCAT(CONCAT(a, b) ORDER BY y) FROM t", D::MySQL,
     D::DuckDB, "SELECT LISTAGG(a || b, ',' ORDER BY y NULLS FIRST) FROM t"},
    {"group_concat_concat_as_varchar", "SELECT GROUP_CONCAT(CONCAT(a, b) ORDER BY y) FROM t", D::MySQL,
     D::Trino,
     "SELECT LISTAGG(CONCAT(CAST(a AS VARCHAR), CAST(b AS VARCHAR)), ',') WITHIN GROUP (ORDER BY y NULLS "
     "FIRST) "
     "FROM t"},
    {"group_concat_concat_as_plus", "SELECT GROUP_CONCAT(CONCAT(a, b) ORDER BY y) FROM t", D::MySQL, D::TSQL,
     "SELECT STRING_AGG(a + b, ',') WITHIN GROUP (ORDER BY y) FROM t"},
    {"group_concat_presto_array_join", "SELECT GROUP_CONCAT(x SEPARATOR '-') FROM t", D::MySQL, D::Presto,
     "SELECT ARRAY_JOIN(ARRAY_AGG(x), '-') FROM t"},
    {"group_concat_spark_listagg", "SELECT GROUP_CONCAT(x ORDER BY y) FROM t", D::MySQL, D::Spark,
     "SELECT LISTAGG(x, ',') WITHIN GROUP (ORDER BY y) FROM t"},
    {"group_concat_doris_unchanged", "SELECT GROUP_CONCAT(x) FROM t", D::MySQL, D::Doris,
     "SELECT GROUP_CONCAT(x) FROM t"},
    {"group_concat_starrocks_separator", "SELECT GROUP_CONCAT(x) FROM t", D::MySQL, D::StarRocks,
     "SELECT GROUP_CONCAT(x SEPARATOR ',') FROM t"},
    {"group_concat_distinct_tsql_best_effort", "SELECT GROUP_CONCAT(DISTINCT x) FROM t", D::MySQL, D::TSQL,
     "SELECT STRING_AGG(x, ',') FROM t"},
    {"string_agg_filter_kept_for_spark", "SELECT STRING_AGG(x, '-' ORDER BY y) FILTER (WHERE c) FROM t",
     D::PostgreSQL, D::Spark,
     "SELECT LISTAGG(x, '-') WITHIN GROUP (ORDER BY y NULLS LAST) FILTER(WHERE c) FROM t"},
    {"string_agg_sqlite_keeps_order", "SELECT STRING_AGG(DISTINCT x, '-' ORDER BY y) FROM t", D::PostgreSQL,
     D::SQLite, "SELECT GROUP_CONCAT(DISTINCT x, '-' ORDER BY y NULLS LAST) FROM t"},
    {"within_group_for_sqlite", "SELECT STRING_AGG(x, ',') WITHIN GROUP (ORDER BY y) FROM t", D::TSQL,
     D::SQLite,
     "SELECT (SELECT DISTINCT GROUP_CONCAT(x, ',') OVER (ORDER BY y ROWS BETWEEN UNBOUNDED PRECEDING AND "
     "UNBOUNDED FOLLOWING) FROM t)"},
    {"within_group_for_mysql", "SELECT STRING_AGG(x, ',') WITHIN GROUP (ORDER BY y) FROM t", D::TSQL,
     D::MySQL, "SELECT GROUP_CONCAT(x ORDER BY y SEPARATOR ',') FROM t"},
    {"within_group_for_postgresql", "SELECT STRING_AGG(x, ',') WITHIN GROUP (ORDER BY y) FROM t", D::TSQL,
     D::PostgreSQL, "SELECT STRING_AGG(x, ',' ORDER BY y NULLS FIRST) FROM t"},
    {"within_group_tsql_stays", "SELECT STRING_AGG(x, ',') WITHIN GROUP (ORDER BY y) FROM t", D::TSQL,
     D::TSQL, "SELECT STRING_AGG(x, ',') WITHIN GROUP (ORDER BY y) FROM t"},
    {"within_group_one_argument_unchanged", "SELECT STRING_AGG(x) WITHIN GROUP (ORDER BY y) FROM t",
     D::Snowflake, D::PostgreSQL, "SELECT STRING_AGG(x) WITHIN GROUP (ORDER BY y) FROM t"},
};
INSTANTIATE_TEST_SUITE_P(Strings, Aggregates, ::testing::ValuesIn(kStringCases),
                         [](const auto& i) { return std::string(i.param.name); });

const AggregateCase kPercentileCases[] = {
    {"approx_quantiles_lists", "SELECT APPROX_QUANTILES(x, 3), APPROX_QUANTILES(x, 4) FROM t", D::BigQuery,
     D::DuckDB,
     "SELECT APPROX_QUANTILE(x, [0, 0.3333333333333333, 0.6666666666666666, 1]), "
     "APPROX_QUANTILE(x, [0, 0.25, 0.5, 0.75, 1]) FROM t"},
    {"approx_quantiles_unread_count_is_two", "SELECT APPROX_QUANTILES(x, y), APPROX_QUANTILES(x, -1) FROM t",
     D::BigQuery, D::DuckDB,
     "SELECT APPROX_QUANTILE(x, [0, 0.5, 1]), APPROX_QUANTILE(x, [0, 0.5, 1]) FROM t"},
    {"approx_quantiles_kept",
     "SELECT APPROX_QUANTILES(x), APPROX_QUANTILES(x, 0), APPROX_QUANTILES(x, 100000) FROM t", D::BigQuery,
     D::DuckDB, "SELECT APPROX_QUANTILES(x), APPROX_QUANTILES(x, 0), APPROX_QUANTILES(x, 100000) FROM t"},
    {"bigquery_percentile_cont", "SELECT PERCENTILE_CONT(x, 0.5) OVER () FROM t", D::BigQuery, D::DuckDB,
     "SELECT QUANTILE_CONT(x, 0.5) OVER () FROM t"},
    {"duckdb_quantile_cont_ordered_set",
     "SELECT QUANTILE_CONT(x, 0.9), QUANTILE_CONT(DISTINCT x, 0.9) FROM t", D::DuckDB, D::PostgreSQL,
     "SELECT PERCENTILE_CONT(0.9) WITHIN GROUP (ORDER BY x), /* the function QUANTILE_CONT */ "
     "QUANTILE_CONT(DISTINCT x, 0.9) FROM t"},
    {"duckdb_quantile_for_bigquery", "SELECT QUANTILE(x, 0.5) FROM t", D::DuckDB, D::BigQuery,
     "SELECT PERCENTILE_CONT(x, 0.5) FROM t"},
    {"duckdb_quantile_for_spark", "SELECT QUANTILE(x, 0.5) FROM t", D::DuckDB, D::Spark,
     "SELECT PERCENTILE(x, 0.5) FROM t"},
    {"duckdb_approx_quantile_for_snowflake", "SELECT APPROX_QUANTILE(x, 0.5) FROM t", D::DuckDB, D::Snowflake,
     "SELECT APPROX_PERCENTILE(x, 0.5) FROM t"},
    {"percentile_for_duckdb", "SELECT PERCENTILE(x, 0.5) FROM t", D::Spark, D::DuckDB,
     "SELECT QUANTILE(x, 0.5) FROM t"},
    {"percentile_for_trino", "SELECT PERCENTILE(x, 0.5) FROM t", D::Spark, D::Trino,
     "SELECT APPROX_PERCENTILE(x, 0.5) FROM t"},
    {"within_group_for_trino", "SELECT PERCENTILE_DISC(0.9) WITHIN GROUP (ORDER BY x) FROM t", D::PostgreSQL,
     D::Trino, "SELECT APPROX_PERCENTILE(x, 0.9) FROM t"},
    {"within_group_for_databricks", "SELECT PERCENTILE_DISC(0.9) WITHIN GROUP (ORDER BY x) FROM t",
     D::PostgreSQL, D::Databricks, "SELECT PERCENTILE_APPROX(x, 0.9) FROM t"},
    // A descending ordering counts the fraction from the top.
    {"within_group_desc_fraction", "SELECT PERCENTILE_DISC(0.9) WITHIN GROUP (ORDER BY n DESC) FROM t",
     D::PostgreSQL, D::Trino, "SELECT APPROX_PERCENTILE(n, 1 - 0.9) FROM t"},
    {"within_group_filter_kept",
     "SELECT PERCENTILE_DISC(0.9) WITHIN GROUP (ORDER BY n) FILTER (WHERE c) FROM t", D::PostgreSQL,
     D::Databricks, "SELECT PERCENTILE_APPROX(n, 0.9) FILTER(WHERE c) FROM t"},
    {"median_integer_as_decimal", "SELECT MEDIAN(CAST(x AS INT)) FILTER (WHERE c) FROM t", D::Snowflake,
     D::ClickHouse,
     "SELECT medianExactWeightedInterpolatedOrNull(CASE WHEN c THEN CAST(CAST(x AS Nullable(Int32)) AS "
     "Decimal(39, 1)) ELSE NULL END, 1) FROM t"},
    {"median_float_and_decimal", "SELECT MEDIAN(CAST(x AS DOUBLE)), MEDIAN(CAST(x AS DECIMAL(10, 0))) FROM t",
     D::Snowflake, D::ClickHouse,
     "SELECT medianExactWeightedInterpolatedOrNull(CAST(x AS Nullable(Float64)), 1), "
     "medianExactWeightedInterpolatedOrNull(CAST(CAST(x AS Decimal(10, 0)) AS Decimal(11, 1)), 1) FROM t"},
    {"median_unresolved_best_effort", "SELECT MEDIAN(x) FROM t", D::Snowflake, D::ClickHouse,
     "SELECT medianExactWeightedInterpolatedOrNull(x, 1) FROM t"},
};
INSTANTIATE_TEST_SUITE_P(Percentiles, Aggregates, ::testing::ValuesIn(kPercentileCases),
                         [](const auto& i) { return std::string(i.param.name); });

const AggregateCase kValueCases[] = {
    {"any_value_having", "SELECT ANY_VALUE(x HAVING MIN y), ANY_VALUE(x HAVING MAX y), ANY_VALUE(x) FROM t",
     D::BigQuery, D::DuckDB, "SELECT ARG_MIN_NULL(x, y), ARG_MAX_NULL(x, y), ANY_VALUE(x) FROM t"},
    {"max_by_from_trino", "SELECT max_by(x, y), max_by(x, y, 3), min_by(x, y) FROM t", D::Trino, D::DuckDB,
     "SELECT ARG_MAX_NULL(x, y), ARG_MAX(x, y, 3), ARG_MIN_NULL(x, y) FROM t"},
    {"max_by_from_spark", "SELECT max_by(x, y) FROM t", D::Spark, D::DuckDB, "SELECT ARG_MAX(x, y) FROM t"},
    {"max_by_for_clickhouse", "SELECT MAX_BY(x, y), MIN_BY(x, y) FROM t", D::DuckDB, D::ClickHouse,
     "SELECT argMax(x, y), argMin(x, y) FROM t"},
    {"max_by_filter_kept", "SELECT MAX_BY(x, y) FILTER (WHERE c) FROM t", D::DuckDB, D::ClickHouse,
     "SELECT argMax(x, y) FILTER(WHERE c) FROM t"},
    {"max_by_count_kept_without_raise", "SELECT MAX_BY(x, y, 3) FROM t", D::DuckDB, D::Spark,
     "SELECT MAX_BY(x, y, 3) FROM t"},
    // MySQL's several arguments skip a row with a NULL field; a PostgreSQL
    // row value with a NULL field is counted, and stays a row value.
    {"count_distinct_arguments", "SELECT COUNT(DISTINCT a, b) FROM t", D::MySQL, D::DuckDB,
     "SELECT COUNT(DISTINCT CASE WHEN a IS NULL THEN NULL WHEN b IS NULL THEN NULL ELSE (a, b) END) FROM t"},
    {"count_distinct_row_value", "SELECT COUNT(DISTINCT (a, b)) FROM t", D::PostgreSQL, D::DuckDB,
     "SELECT COUNT(DISTINCT (a, b)) FROM t"},
    {"count_distinct_row_value_same_dialect", "SELECT COUNT(DISTINCT (a, b)) FROM t", D::PostgreSQL,
     D::PostgreSQL, "SELECT COUNT(DISTINCT (a, b)) FROM t"},
    // A row value counts a row with a NULL field, which MySQL's several
    // arguments skip: one JSON array of the fields counts it.
    {"count_distinct_row_value_for_mysql", "SELECT COUNT(DISTINCT (a, b)) FROM t", D::PostgreSQL, D::MySQL,
     "SELECT COUNT(DISTINCT JSON_ARRAY(a, b)) FROM t"},
    {"sample_statistics_keep_distinct_and_filter",
     "SELECT VARIANCE(DISTINCT x), STDDEV(x) FILTER (WHERE c) FROM t", D::DuckDB, D::ClickHouse,
     "SELECT varSamp(DISTINCT x), stddevSamp(x) FILTER(WHERE c) FROM t"},
    {"any_value_ignore_nulls_for_spark", "SELECT ANY_VALUE(x) FROM t", D::BigQuery, D::Spark,
     "SELECT ANY_VALUE(x) IGNORE NULLS FROM t"},
    {"any_value_respect_nulls_unchanged", "SELECT ANY_VALUE(x RESPECT NULLS) FROM t", D::DuckDB, D::Spark,
     "SELECT ANY_VALUE(x) RESPECT NULLS FROM t"},
    {"approx_count_distinct_for_trino", "SELECT APPROX_COUNT_DISTINCT(x) FROM t", D::Snowflake, D::Trino,
     "SELECT APPROX_DISTINCT(x) FROM t"},
    {"first_ignore_nulls_any_value", "SELECT FIRST(x IGNORE NULLS) FROM t", D::Spark, D::DuckDB,
     "SELECT ANY_VALUE(x) FROM t"},
    {"clickhouse_uniq_and_any", "SELECT uniq(a, b), any(x) FROM t", D::ClickHouse, D::DuckDB,
     "SELECT APPROX_COUNT_DISTINCT(a, b), ANY_VALUE(x) FROM t"},
    {"snowflake_corr_nan_as_null", "SELECT CORR(a, b) FROM t", D::Snowflake, D::DuckDB,
     "SELECT CASE WHEN ISNAN(CORR(a, b)) THEN NULL ELSE CORR(a, b) END FROM t"},
};
INSTANTIATE_TEST_SUITE_P(Values, Aggregates, ::testing::ValuesIn(kValueCases),
                         [](const auto& i) { return std::string(i.param.name); });

const AggregateCase kFilterCases[] = {
    {"count_star_and_distinct",
     "SELECT COUNT(*) FILTER (WHERE y > 0), COUNT(DISTINCT x) FILTER (WHERE c) FROM t", D::PostgreSQL,
     D::Snowflake, "SELECT COUNT_IF(y > 0), COUNT(DISTINCT IFF(c, x, NULL)) FROM t"},
    {"value_aggregates_and_ordered_array",
     "SELECT SUM(x) FILTER (WHERE y > 0), COUNT(x) FILTER (WHERE y > 0), ARRAY_AGG(x ORDER BY y) FILTER "
     "(WHERE c) "
     "FROM t",
     D::PostgreSQL, D::Snowflake,
     "SELECT SUM(IFF(y > 0, x, NULL)), COUNT(IFF(y > 0, x, NULL)), ARRAY_AGG(IFF(c, x, NULL)) WITHIN GROUP "
     "(ORDER "
     "BY y) FROM t"},
    {"not_null_condition", "SELECT SUM(x) FILTER (WHERE y IS NOT NULL) FROM t", D::PostgreSQL, D::Snowflake,
     "SELECT SUM(IFF(NOT y IS NULL, x, NULL)) FROM t"},
};
INSTANTIATE_TEST_SUITE_P(Filters, Aggregates, ::testing::ValuesIn(kFilterCases),
                         [](const auto& i) { return std::string(i.param.name); });

// Under raise, what cannot keep its meaning is refused rather than written lossily.
class AggregateRefusals : public ::testing::TestWithParam<AggregateCase> {};

TEST_P(AggregateRefusals, RefusesUnderRaise) {
  const AggregateCase& c = GetParam();
  EXPECT_EQ(dialect_cases::transpiled(c.sql, c.read, c.write, ErrorLevel::Raise), c.expected) << c.sql;
}

const AggregateCase kRefusalCases[] = {
    {"median_unresolved_type", "SELECT MEDIAN(x) FROM t", D::Snowflake, D::ClickHouse,
     "Unsupported: Snowflake MEDIAN with an unresolved input type cannot be preserved is not supported in "
     "clickhouse"},
    // The modifiers are tested first.
    {"median_modifiers", "SELECT MEDIAN(DISTINCT x) FROM t", D::Snowflake, D::ClickHouse,
     "Unsupported: Snowflake MEDIAN modifiers cannot be preserved for ClickHouse is not supported in "
     "clickhouse"},
    {"approx_quantiles_zero", "SELECT APPROX_QUANTILES(x, 0) FROM t", D::BigQuery, D::DuckDB,
     "Unsupported: APPROX_QUANTILES with zero quantiles has no fractions to compute is not supported in "
     "duckdb"},
    {"max_by_count_argument", "SELECT MAX_BY(x, y, 3) FROM t", D::DuckDB, D::Spark,
     "Unsupported: MAX_BY and MIN_BY with a count argument cannot be preserved is not supported in spark"},
    {"group_concat_distinct_tsql", "SELECT GROUP_CONCAT(DISTINCT x) FROM t", D::MySQL, D::TSQL,
     "Unsupported: GROUP_CONCAT with DISTINCT cannot be written as T-SQL's STRING_AGG is not supported in "
     "tsql"},
    // COLLECT_LIST has no ordering: the call stays for the target's writer to report.
    {"ordered_array_agg_for_collect_list", "SELECT ARRAY_AGG(x ORDER BY y LIMIT 2) FROM t", D::PostgreSQL,
     D::Spark, "Unsupported: ARRAY_AGG with ORDER BY or LIMIT is not supported in spark"},
};
INSTANTIATE_TEST_SUITE_P(Strict, AggregateRefusals, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& i) { return std::string(i.param.name); });

// A node the router never hands an action: an Internal error for the
// actions that say so, the node unchanged for the others.
TEST(AggregateActionTable, KindMismatchIsInternalOnlyWhereDeclared) {
  const NormalizationContext c{false, D::Snowflake, D::DuckDB, nullptr};
  struct Row {
    AggregateAction action;
    const char* message;  // nullptr: unchanged
  };
  const Row rows[] = {
      {AggregateAction::SnowflakeArrayAggWithinGroup,
       "internal error: entered unreachable code: action only triggered for WithinGroup expressions"},
      {AggregateAction::ArrayAggIgnoreNullsToFilter,
       "internal error: entered unreachable code: action only triggered for ArrayAgg expressions"},
      {AggregateAction::DuckdbQuantileForTarget,
       "internal error: entered unreachable code: action only triggered for AggregateFunction expressions"},
      {AggregateAction::SnowflakeMedianToClickhouse,
       "internal error: entered unreachable code: action only triggered for Median expressions"},
      {AggregateAction::AnyValueHavingToArgNull, nullptr},
      {AggregateAction::FilterToIff, nullptr},
      {AggregateAction::StringAggForTarget, nullptr},
  };
  for (const Row& row : rows) {
    auto r = normalize_aggregate(row.action, make_column("x"), c);
    if (row.message) {
      ASSERT_FALSE(r.ok()) << static_cast<int>(row.action);
      EXPECT_EQ(r.error().kind, ErrorKind::Internal);
      EXPECT_NE(r.error().to_string().find(row.message), std::string::npos) << r.error().to_string();
    } else {
      ASSERT_TRUE(r.ok()) << static_cast<int>(row.action);
      EXPECT_TRUE(r->is(Kind::Column)) << static_cast<int>(row.action);
    }
  }
}

TEST(AggregateActionTable, CorrWrapsAnyNode) {
  const NormalizationContext c{false, D::Snowflake, D::DuckDB, nullptr};
  auto r = normalize_aggregate(AggregateAction::CorrNanToNull, make_column("x"), c);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->is(Kind::Case));
}

}  // namespace
}  // namespace tarnwick
