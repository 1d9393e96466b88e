// Casts whose cut or rounding the source does and the target leaves out are
// written with it spelled out: a fraction cast to an integer for a target
// that truncates, a shorter VARCHAR for a target that keeps the whole text,
// a DECIMAL scale for a target without exact decimals, and an unconstrained
// NUMERIC as the target's widest decimal. Where source and target agree the
// cast is written as read. Also the sample and population variance, and a
// known date plus days for DuckDB.
#include <gtest/gtest.h>

#include <string>

#include "dialect_type.h"
#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;

struct CastCase {
  const char* name;
  const char* sql;
  D read;
  D write;
  const char* expected;
};
void PrintTo(const CastCase& c, std::ostream* os) { *os << c.name; }

class CastLimits : public ::testing::TestWithParam<CastCase> {};

TEST_P(CastLimits, KeepsTheSourceMeaning) {
  const CastCase& c = GetParam();
  EXPECT_EQ(dialect_cases::transpiled(c.sql, c.read, c.write, ErrorLevel::Raise), c.expected) << c.sql;
}

std::string case_name(const ::testing::TestParamInfo<CastCase>& info) { return info.param.name; }

const CastCase kCases[] = {
    // A column may hold integers (kept exact), text (converted as the cast
    // converts it) or a fraction (rounded): only a fraction is rounded.
    {"column_to_integer_for_sqlite", "SELECT CAST(score AS BIGINT) FROM t", D::PostgreSQL, D::SQLite,
     "SELECT CASE WHEN TYPEOF(score) = 'real' THEN CAST(ROUND(score) AS BIGINT) ELSE CAST(score AS BIGINT) "
     "END "
     "FROM t"},
    {"arithmetic_to_integer_for_sqlite", "SELECT CAST(a * 2 + 0.5 AS INT) FROM t", D::MySQL, D::SQLite,
     "SELECT CAST(ROUND(a * 2 + 0.5) AS INTEGER) FROM t"},
    // The integer division rewrite builds SQLite's truncating cast itself.
    {"integer_division_keeps_truncation", "SELECT DIV(-7, 2)", D::PostgreSQL, D::SQLite,
     "SELECT CAST(CAST(CAST(-7 AS REAL) / 2 AS INTEGER) AS REAL)"},
    {"call_rounded_for_sqlite", "SELECT CAST(AVG(a) AS INTEGER) FROM t", D::DuckDB, D::SQLite,
     "SELECT CAST(ROUND(AVG(a)) AS INTEGER) FROM t"},
    {"try_cast_rounded_for_sqlite", "SELECT TRY_CAST(AVG(a) AS INTEGER) FROM t", D::DuckDB, D::SQLite,
     "SELECT CAST(ROUND(AVG(a)) AS INTEGER) FROM t"},
    {"literals_need_no_rounding", "SELECT CAST('3.7' AS INTEGER), CAST(12 AS INTEGER)", D::MySQL, D::SQLite,
     "SELECT CAST('3.7' AS INTEGER), CAST(12 AS INTEGER)"},
    {"sqlite_source_keeps_truncation", "SELECT CAST(score AS INTEGER) FROM t", D::SQLite, D::SQLite,
     "SELECT CAST(score AS INTEGER) FROM t"},
    {"rounding_target_unchanged", "SELECT CAST(score AS INTEGER) FROM t", D::PostgreSQL, D::DuckDB,
     "SELECT CAST(score AS INT) FROM t"},
    {"varchar_cut_for_sqlite", "SELECT CAST(name AS VARCHAR(3)) FROM t", D::PostgreSQL, D::SQLite,
     "SELECT SUBSTR(CAST(name AS TEXT), 1, 3) FROM t"},
    {"varchar_cut_for_duckdb", "SELECT CAST(name AS VARCHAR(3)) FROM t", D::PostgreSQL, D::DuckDB,
     "SELECT SUBSTR(CAST(name AS TEXT), 1, 3) FROM t"},
    {"duckdb_varchar_as_read", "SELECT CAST(name AS VARCHAR(3)) FROM t", D::DuckDB, D::DuckDB,
     "SELECT CAST(name AS TEXT) FROM t"},
    {"varchar_cut_kept_by_mysql", "SELECT CAST(name AS VARCHAR(3)) FROM t", D::PostgreSQL, D::MySQL,
     "SELECT CAST(name AS CHAR(3)) FROM t"},
    {"decimal_scale_for_sqlite", "SELECT CAST(ratio AS DECIMAL(10, 1)), CAST(ratio AS DECIMAL(8)) FROM t",
     D::PostgreSQL, D::SQLite,
     "SELECT CAST(ROUND(ratio, 1) AS DECIMAL(10, 1)), CAST(ROUND(ratio, 0) AS DECIMAL(8)) FROM t"},
    {"unbounded_numeric_for_mysql", "SELECT CAST(x AS NUMERIC) FROM t", D::PostgreSQL, D::MySQL,
     "SELECT CAST(x AS DECIMAL(65, 30)) FROM t"},
    {"unbounded_numeric_for_duckdb", "SELECT CAST(x AS NUMERIC) FROM t", D::PostgreSQL, D::DuckDB,
     "SELECT CAST(x AS DECIMAL(38, 10)) FROM t"},
    {"unbounded_numeric_column_for_mysql", "CREATE TABLE t (x NUMERIC)", D::PostgreSQL, D::MySQL,
     "CREATE TABLE t (x DECIMAL(65, 30))"},
    {"duckdb_default_decimal_kept", "SELECT CAST(x AS DECIMAL) FROM t", D::DuckDB, D::DuckDB,
     "SELECT CAST(x AS DECIMAL(18, 3)) FROM t"},
    {"mysql_default_decimal_kept", "SELECT CAST(x AS DECIMAL) FROM t", D::MySQL, D::DuckDB,
     "SELECT CAST(x AS DECIMAL(18, 3)) FROM t"},
    {"redshift_numeric_has_a_default", "SELECT CAST(x AS NUMERIC) FROM t", D::Redshift, D::MySQL,
     "SELECT CAST(x AS DECIMAL) FROM t"},
    // DECIMAL without precision takes the source's own default where the
    // target is known to hold it, and is refused where the target needs a
    // precision it cannot be given; each target checks its own precision
    // range (a child dialect does not take its parent's).
    {"duckdb_default_decimal_for_vertica", "SELECT CAST(x AS DECIMAL) FROM t", D::DuckDB, D::Vertica,
     "SELECT CAST(x AS DECIMAL(18, 3)) FROM t"},
    {"bigquery_default_decimal_for_duckdb", "CREATE TABLE t (x DECIMAL)", D::BigQuery, D::DuckDB,
     "CREATE TABLE t (x DECIMAL(38, 9))"},
    {"bigquery_default_decimal_refused_for_vertica", "CREATE TABLE t (x DECIMAL)", D::BigQuery, D::Vertica,
     "Unsupported: DECIMAL without explicit precision has no verified Vertica mapping; unconstrained NUMERIC "
     "cannot be represented by a fixed precision and scale is not supported in vertica"},
    {"unqualified_decimal_refused_for_vertica", "CREATE TABLE t (x DECIMAL)", D::MySQL, D::Vertica,
     "Unsupported: DECIMAL without explicit precision has no verified Vertica mapping; unconstrained NUMERIC "
     "cannot be represented by a fixed precision and scale is not supported in vertica"},
    {"vertica_precision_range_held", "CREATE TABLE t (x DECIMAL(1024, 2))", D::Generic, D::Vertica,
     "CREATE TABLE t (x DECIMAL(1024, 2))"},
    {"vertica_precision_range", "CREATE TABLE t (x DECIMAL(1025))", D::Generic, D::Vertica,
     "Unsupported: DECIMAL precision 1025 exceeds the target range 1..=1024 is not supported in vertica"},
    {"postgres_precision_range", "CREATE TABLE t (x DECIMAL(1001, 2))", D::Generic, D::PostgreSQL,
     "Unsupported: DECIMAL precision 1001 exceeds the target range 1..=1000 is not supported in postgresql"},
    {"redshift_not_held_to_postgres_range", "CREATE TABLE t (x DECIMAL(1001, 2))", D::Generic, D::Redshift,
     "CREATE TABLE t (x DECIMAL(1001, 2))"},
    {"bigquery_cast_to_bare_numeric", "SELECT CAST(x AS DECIMAL(10, 2)) FROM t", D::Generic, D::BigQuery,
     "SELECT CAST(x AS NUMERIC) FROM t"},
    {"clickhouse_decimal_word", "CREATE TABLE t (x DECIMAL(10, 2))", D::Generic, D::ClickHouse,
     "CREATE TABLE t (x Decimal(10, 2))"},
    // VARIANCE is the sample variance in DuckDB and PostgreSQL, the
    // population variance in MySQL.
    {"sample_variance_for_mysql", "SELECT VARIANCE(n), VAR_SAMP(n) FROM t", D::DuckDB, D::MySQL,
     "SELECT VAR_SAMP(n), VAR_SAMP(n) FROM t"},
    {"mysql_variance_is_population", "SELECT VARIANCE(n) FROM t", D::MySQL, D::PostgreSQL,
     "SELECT VAR_POP(n) FROM t"},
    {"mysql_variance_round_trip", "SELECT VARIANCE(n) FROM t", D::MySQL, D::MySQL,
     "SELECT VAR_POP(n) FROM t"},
    {"known_date_plus_days_for_duckdb",
     "SELECT TIMESTAMPADD(DAY, 3, CAST(d AS DATE)), TIMESTAMPADD(MONTH, 1, CURRENT_DATE), TIMESTAMPADD(HOUR, "
     "1, "
     "CAST(d AS DATE)), TIMESTAMPADD(DAY, 1, d) FROM t",
     D::MySQL, D::DuckDB,
     "SELECT CAST(CAST(d AS DATE) + INTERVAL 3 DAY AS DATE), CAST(CURRENT_DATE + INTERVAL 1 MONTH AS DATE), "
     "CAST(d AS DATE) + INTERVAL 1 HOUR, d + INTERVAL 1 DAY FROM t"},
};
INSTANTIATE_TEST_SUITE_P(Casts, CastLimits, ::testing::ValuesIn(kCases), case_name);

}  // namespace
}  // namespace tarnwick
