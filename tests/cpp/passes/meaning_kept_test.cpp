// Transpiles that used to change, lose or invent what the SQL says: tables
// of a BigQuery FROM list turned into NULL, Oracle cast types written as
// CHAR, a LISTAGG overflow clause dropped, units and plurals changed, forms
// the reader refused or the target cannot run. Each case is SQL read in one
// dialect and the text written for another, or the error that reports it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;
using L = ErrorLevel;

using Case = dialect_cases::PairCase;
constexpr auto case_name = dialect_cases::pair_case_name;

class MeaningKept : public ::testing::TestWithParam<Case> {};

TEST_P(MeaningKept, WritesWhatTheSourceSays) {
  const Case& c = GetParam();
  EXPECT_EQ(dialect_cases::transpiled(c.sql, c.read, c.write, c.level), c.expected);
}

// The UNNEST passes of BigQuery input take FROM lists without an UNNEST
// item and must hand their tables back.
INSTANTIATE_TEST_SUITE_P(
    BigQueryFromLists, MeaningKept,
    ::testing::Values(
        Case{"two_tables_duckdb", D::BigQuery, D::DuckDB, "SELECT * FROM a, b", "SELECT * FROM a, b"},
        Case{"two_tables_bigquery", D::BigQuery, D::BigQuery, "SELECT * FROM a, b",
             "SELECT * FROM a CROSS JOIN b"},
        Case{"three_tables_spark", D::BigQuery, D::Spark, "SELECT * FROM a, b, c",
             "SELECT * FROM a CROSS JOIN b CROSS JOIN c"},
        Case{"path_table_redshift", D::BigQuery, D::Redshift, "SELECT * FROM a, a.arr",
             "SELECT * FROM a, a.arr"},
        Case{"two_tables_trino", D::BigQuery, D::Trino, "SELECT * FROM a, b", "SELECT * FROM a, b"},
        // A list that holds an UNNEST is still rebuilt, its tables kept.
        Case{"tables_around_unnest_duckdb", D::BigQuery, D::DuckDB, "SELECT * FROM a, b, UNNEST(b.arr) AS x",
             "SELECT * FROM a, b CROSS JOIN UNNEST(b.arr) AS _t0(x)"},
        Case{"tables_around_unnest_bigquery", D::BigQuery, D::BigQuery,
             "SELECT * FROM a, b, UNNEST(b.arr) AS x",
             "SELECT * FROM a CROSS JOIN b CROSS JOIN UNNEST(b.arr) AS x"},
        // Every source: DuckDB's own comma-UNNEST rewrite keeps plain lists.
        Case{"postgres_two_tables_duckdb", D::PostgreSQL, D::DuckDB, "SELECT * FROM a, b",
             "SELECT * FROM a, b"}),
    case_name);

// Oracle types in a cast for MySQL, which casts to few types.
INSTANTIATE_TEST_SUITE_P(
    OracleCastsForMySql, MeaningKept,
    ::testing::Values(
        Case{"number_scale_above_precision", D::Oracle, D::MySQL, "SELECT CAST(x AS NUMBER(2, 5))",
             "SELECT CAST(x AS DECIMAL(5, 5))", L::Warn},
        Case{"number_integer", D::Oracle, D::MySQL, "SELECT CAST(x AS NUMBER(10))",
             "SELECT CAST(x AS DECIMAL(10, 0))"},
        Case{"number_unbounded_reported", D::Oracle, D::MySQL, "SELECT CAST(x AS NUMBER)",
             "Generation error: Oracle NUMBER without precision or scale has no exact MySQL mapping"},
        Case{"varchar2", D::Oracle, D::MySQL, "SELECT CAST(x AS VARCHAR2(10))", "SELECT CAST(x AS CHAR(10))"},
        Case{"date_has_a_time", D::Oracle, D::MySQL, "SELECT CAST(x AS DATE)", "SELECT CAST(x AS DATETIME)"},
        Case{"timestamp_zone_reported", D::Oracle, D::MySQL, "SELECT CAST(x AS TIMESTAMP(9) WITH TIME ZONE)",
             "Generation error: Oracle timestamp precision 9 exceeds the target maximum of 6; Oracle "
             "TIMESTAMP WITH "
             "TIME ZONE loses its time zone in MySQL"}),
    case_name);

// LISTAGG's ON OVERFLOW clause: kept where the target has it, reported
// where it has not.
INSTANTIATE_TEST_SUITE_P(
    ListAggOverflow, MeaningKept,
    ::testing::Values(
        Case{"truncate_oracle", D::Oracle, D::Oracle,
             "SELECT LISTAGG(x, ',' ON OVERFLOW TRUNCATE '...' WITH COUNT) WITHIN GROUP (ORDER BY y) FROM t",
             "SELECT LISTAGG(x, ',' ON OVERFLOW TRUNCATE '...' WITH COUNT) WITHIN GROUP (ORDER BY y) FROM t"},
        Case{"error_oracle", D::Oracle, D::Oracle,
             "SELECT LISTAGG(x, ',' ON OVERFLOW ERROR) WITHIN GROUP (ORDER BY y) FROM t",
             "SELECT LISTAGG(x, ',' ON OVERFLOW ERROR) WITHIN GROUP (ORDER BY y) FROM t"},
        Case{"truncate_snowflake", D::Oracle, D::Snowflake,
             "SELECT LISTAGG(x, ',' ON OVERFLOW TRUNCATE '...' WITH COUNT) WITHIN GROUP (ORDER BY y) FROM t",
             "Generation error: LISTAGG ON OVERFLOW has no form in the target"},
        Case{"error_snowflake", D::Oracle, D::Snowflake,
             "SELECT LISTAGG(x, ',' ON OVERFLOW ERROR) WITHIN GROUP (ORDER BY y) FROM t",
             "Generation error: LISTAGG ON OVERFLOW has no form in the target"},
        Case{"without_clause_snowflake", D::Oracle, D::Snowflake,
             "SELECT LISTAGG(x, ',') WITHIN GROUP (ORDER BY y) FROM t",
             "SELECT LISTAGG(x, ',') WITHIN GROUP (ORDER BY y) FROM t"}),
    case_name);

// Date units and intervals.
INSTANTIATE_TEST_SUITE_P(
    DateUnits, MeaningKept,
    ::testing::Values(
        // DATEDIFF counts boundaries where TIMESTAMPDIFF counts whole units.
        Case{
            "timestampdiff_vertica_refused", D::MySQL, D::Vertica, "SELECT TIMESTAMPDIFF(MONTH, a, b)",
            "Unsupported: MySQL TIMESTAMPDIFF elapsed-unit semantics have no verified Vertica mapping is not "
            "supported in vertica"},
        Case{"interval_plural_kept", D::PostgreSQL, D::PostgreSQL, "SELECT INTERVAL '5' DAYS",
             "SELECT INTERVAL '5 DAYS'"},
        Case{"interval_singular_kept", D::PostgreSQL, D::PostgreSQL, "SELECT INTERVAL '5' DAY",
             "SELECT INTERVAL '5 DAY'"},
        // DuckDB's to_days is an interval of days, not MySQL's day number.
        Case{"duckdb_to_days", D::DuckDB, D::DuckDB, "SELECT DATE '2024-03-10' - to_days(3)",
             "SELECT CAST('2024-03-10' AS DATE) - TO_DAYS(3)"},
        Case{"mysql_to_days_still_counts", D::MySQL, D::MySQL, "SELECT TO_DAYS(d)",
             "SELECT (DATEDIFF(d, '0000-01-01') + 1)"}),
    case_name);

// Forms the reader refused or the target cannot run.
INSTANTIATE_TEST_SUITE_P(
    ReadAndRun, MeaningKept,
    ::testing::Values(
        Case{"sqlite_not_glob", D::SQLite, D::SQLite, "SELECT 'abc' NOT GLOB '*[0-9]*'",
             "SELECT NOT 'abc' GLOB '*[0-9]*'"},
        Case{"jsonb_negative_index", D::PostgreSQL, D::PostgreSQL, "SELECT '[\"a\",\"b\"]'::jsonb ->> -1",
             "SELECT CAST('[\"a\",\"b\"]' AS JSONB) ->> -1"},
        Case{"jsonb_first_index", D::PostgreSQL, D::PostgreSQL, "SELECT '[\"a\",\"b\"]'::jsonb ->> 0",
             "SELECT CAST('[\"a\",\"b\"]' AS JSONB) ->> 0"},
        Case{"count_distinct_pair_tsql", D::MySQL, D::TSQL, "SELECT COUNT(DISTINCT a, b) FROM t",
             "Unsupported: COUNT(DISTINCT) of several expressions is not supported in tsql"},
        Case{"count_distinct_one_tsql", D::MySQL, D::TSQL, "SELECT COUNT(DISTINCT a) FROM t",
             "SELECT COUNT_BIG(DISTINCT a) FROM t"},
        // UNIX_SECONDS needs the timestamp UNIX_TIMESTAMP() leaves out.
        Case{"unix_timestamp_now_bigquery", D::MySQL, D::BigQuery, "SELECT UNIX_TIMESTAMP()",
             "SELECT UNIX_SECONDS(CURRENT_TIMESTAMP())"},
        Case{"unix_timestamp_of_value_bigquery", D::MySQL, D::BigQuery, "SELECT UNIX_TIMESTAMP(x)",
             "SELECT UNIX_SECONDS(x)"}),
    case_name);

}  // namespace
}  // namespace tarnwick
