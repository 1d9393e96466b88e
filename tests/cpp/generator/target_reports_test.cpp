// SQL a target cannot run is reported, not written as success: bitwise
// operators without a form (or rewritten where a form exists), column character sets and table properties the
// target reads with another meaning, subscripts for targets without arrays,
// and FILTER on every aggregate. Each case is SQL, read and write dialect,
// level, and the SQL written or the error.
#include <gtest/gtest.h>

#include <string>

#include "dialect_type.h"
#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;
using L = ErrorLevel;

// Runs SQL text through dialect_cases::transpiled for a read and a write dialect and compares the
// outcome with one string, which holds either the written SQL or the error text. Three tables of
// rows feed a single parameterized test, so covering another construct takes a new row and no new
// code. The level of a row decides how a construct the target lacks shows up: as an error in place
// of the SQL, or as a block comment inside it. Many constructs appear in several rows, kept for a
// related target and reported for an unrelated one.
struct ReportCase {
  // Becomes the last part of the test's name through case_name, so it is limited to letters,
  // digits and underscores and must be unique within its table; GoogleTest rejects duplicates when
  // it registers the tests.
  const char* name;
  const char* sql;
  // Decides more than how the text is parsed, because a clause carries the meaning of the dialect
  // it was read in. CHARACTER SET written for MySQL is kept when read as Generic or MySQL but left
  // out when read as Teradata.
  D read;
  // One operator can end in three ways depending on this field: PostgreSQL's # is an error for
  // Oracle, is rewritten with |, & and - for SQLite, and becomes BIT_XOR for Exasol.
  D write;
  // Raise gathers the messages of a statement and joins them with "; ": a ClickHouse table with
  // ENGINE, ORDER BY and TTL written for DuckDB gives one error with three parts. Warn still
  // returns SQL, with a separate comment for each message. Immediate is used by one row, whose
  // statement has a single unsupported clause, so its text equals that of the matching Raise row
  // for PostgreSQL.
  L level;
  // Has to match the whole result, spacing and prefix included. Error rows begin with "Generation
  // error: ", except Hive's LOCATION written for DuckDB, which is refused with "Unsupported: ".
  // Long texts are split into adjacent literals that the compiler joins, so a break in the middle
  // of a message adds nothing to it, and a missing space at a break would make the row fail.
  const char* expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReportCase. Without it, a parameter would be printed as the raw bytes of the struct, pointers
// included.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

// Has no state of its own; it ties the three instantiations below to one test body and gives that
// body GetParam().
class TargetReports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(TargetReports, WritesOrReports) {
  const ReportCase& c = GetParam();
  // The source statement is added to the failure message because the two compared texts show only
  // the outcome, and an error text rarely tells which SQL led to it.
  EXPECT_EQ(dialect_cases::transpiled(c.sql, c.read, c.write, c.level), c.expected) << c.sql;
}

// Replaces GoogleTest's default numbering, so a row runs as
// Bitwise/TargetReports.WritesOrReports/or_refused_for_oracle and can be picked by that name in a
// filter. It also keeps names stable when rows are inserted or moved.
std::string case_name(const ::testing::TestParamInfo<ReportCase>& info) { return info.param.name; }

// The XOR rewrite for SQLite works because the shared bits are a subset of the combined ones, so
// the subtraction never borrows: for 7 and 3, 7 | 3 is 7, 7 & 3 is 3, and 7 - 3 is 4, which is 7
// XOR 3. Each operand is written twice, which is why RANDOM() and a subquery are refused: two
// evaluations could differ or repeat the work. In the first row + binds tighter than &, so b + 1
// moves into BITAND as one argument.
const ReportCase kBitwise[] = {
    {"and_is_bitand_for_oracle", "SELECT 7 & 3, a & b + 1 FROM t", D::PostgreSQL, D::Oracle, L::Raise,
     "SELECT BITAND(7, 3), BITAND(a, b + 1) FROM t"},
    {"or_refused_for_oracle", "SELECT 7 | 3", D::PostgreSQL, D::Oracle, L::Raise,
     "Generation error: bitwise operator |"},
    {"xor_refused_for_oracle", "SELECT 7 # 3", D::PostgreSQL, D::Oracle, L::Raise,
     "Generation error: bitwise operator XOR"},
    {"shift_refused_for_oracle", "SELECT 1 << 2", D::PostgreSQL, D::Oracle, L::Raise,
     "Generation error: bitwise operator <<"},
    {"not_refused_for_oracle", "SELECT ~7", D::PostgreSQL, D::Oracle, L::Raise,
     "Generation error: bitwise operator ~"},
    {"oracle_notes_under_warn", "SELECT 8 >> 1 FROM t WHERE a | 2 = 3", D::PostgreSQL, D::Oracle, L::Warn,
     "SELECT /* bitwise operator >> */ 8 >> 1 FROM t WHERE /* bitwise operator | */ a | 2 = 3"},
    // SQLite has no XOR: over operands that may be written twice it is the
    // bits of either less the bits of both; anything else stays reported.
    {"xor_rewritten_for_sqlite", "SELECT 7 # 3, a # t.b FROM t", D::PostgreSQL, D::SQLite, L::Raise,
     "SELECT ((7 | 3) - (7 & 3)), ((a | t.b) - (a & t.b)) FROM t"},
    {"xor_operands_parenthesized_for_sqlite", "SELECT a # (b & c), -a # b + 1, (a # b) * 2 FROM t",
     D::PostgreSQL, D::SQLite, L::Raise,
     "SELECT ((a | (b & c)) - (a & (b & c))), (((-a) | (b + 1)) - ((-a) & (b + 1))), "
     "(((a | b) - (a & b))) * 2 FROM t"},
    {"xor_of_volatile_call_refused_for_sqlite", "SELECT a # RANDOM() FROM t", D::PostgreSQL, D::SQLite,
     L::Raise, "Generation error: bitwise operator XOR"},
    {"xor_of_subquery_refused_for_sqlite", "SELECT a # (SELECT MAX(b) FROM u) FROM t", D::PostgreSQL,
     D::SQLite, L::Raise, "Generation error: bitwise operator XOR"},
    {"nested_xor_noted_once_for_sqlite", "SELECT a # (b # c) FROM t", D::PostgreSQL, D::SQLite, L::Warn,
     "SELECT /* bitwise operator XOR */ a ^ (((b | c) - (b & c))) FROM t"},
    // Exasol writes every bitwise operator as its BIT_ call.
    {"exasol_bit_calls", "SELECT a & b, a | b, a # b, ~a, a << 1, a >> 1 FROM t", D::PostgreSQL, D::Exasol,
     L::Raise,
     "SELECT BIT_AND(a, b), BIT_OR(a, b), BIT_XOR(a, b), BIT_NOT(a), BIT_LSHIFT(a, 1), BIT_RSHIFT(a, 1) FROM "
     "t"},
    {"trino_bitwise_calls", "SELECT a & b, a | b, ~a, a << 1 FROM t", D::PostgreSQL, D::Trino, L::Raise,
     "SELECT BITWISE_AND(a, b), BITWISE_OR(a, b), BITWISE_NOT(a), BITWISE_LEFT_SHIFT(a, 1) FROM t"},
    {"spark_shift_calls", "SELECT a << 1, a >> 1, a & b FROM t", D::PostgreSQL, D::Spark, L::Raise,
     "SELECT SHIFTLEFT(a, 1), SHIFTRIGHT(a, 1), a & b FROM t"},
    {"sqlite_keeps_and_or_shifts", "SELECT 7 & 3, 7 | 3, 1 << 2, ~7", D::PostgreSQL, D::SQLite, L::Raise,
     "SELECT 7 & 3, 7 | 3, 1 << 2, ~7"},
    {"oracle_reads_its_own_bitand", "SELECT BITAND(7, 3) FROM dual", D::Oracle, D::Oracle, L::Raise,
     "SELECT BITAND(7, 3) FROM dual"},
};
// ValuesIn takes the row count from the array, so an added row runs without a change here. The
// prefix must differ from those of the other two instantiations. In the Warn rows of this table
// the comment stands in front of the expression and the source operator is still written after it,
// so that output records the problem and is not a form the target accepts. The nested XOR row
// shows both outcomes at once: the inner operation is rewritten, the outer one is noted.
INSTANTIATE_TEST_SUITE_P(Bitwise, TargetReports, ::testing::ValuesIn(kBitwise), case_name);

// A column's CHARACTER SET stays where the target names character sets as
// the source does; elsewhere the column keeps its type, as the cast does.
const ReportCase kCharacterSets[] = {
    {"mysql_charset_left_out_for_postgres", "CREATE TABLE t (c CHAR(10) CHARACTER SET utf8, d INT)", D::MySQL,
     D::PostgreSQL, L::Raise, "CREATE TABLE t (c CHAR(10), d INT)"},
    {"mysql_charset_kept_for_tidb", "CREATE TABLE t (c CHAR(10) CHARACTER SET utf8)", D::MySQL, D::TiDB,
     L::Raise, "CREATE TABLE t (c CHAR(10) CHARACTER SET utf8)"},
    {"mysql_charset_kept_for_mysql", "CREATE TABLE t (c VARCHAR(10) CHARACTER SET latin1)", D::MySQL,
     D::MySQL, L::Raise, "CREATE TABLE t (c VARCHAR(10) CHARACTER SET latin1)"},
    {"mysql_charset_left_out_for_teradata", "CREATE TABLE t (c CHAR(10) CHARACTER SET utf8mb4)", D::MySQL,
     D::Teradata, L::Raise, "CREATE TABLE t (c CHAR(10))"},
    {"teradata_charset_left_out_for_mysql", "CREATE TABLE t (c VARCHAR(10) CHARACTER SET LATIN)", D::Teradata,
     D::MySQL, L::Raise, "CREATE TABLE t (c VARCHAR(10))"},
    {"generic_charset_kept_for_mysql", "CREATE TABLE t (c CHAR(10) CHARACTER SET utf8)", D::Generic, D::MySQL,
     L::Raise, "CREATE TABLE t (c CHAR(10) CHARACTER SET utf8)"},
    {"cast_becomes_text_for_postgres", "SELECT CAST(x AS CHAR CHARACTER SET utf8)", D::MySQL, D::PostgreSQL,
     L::Raise, "SELECT CAST(x AS TEXT)"},
};
// All of these rows run under Raise, so a character set that is left out counts as success and not
// as a reported loss. MySQL and Teradata are tried in both directions, and neither accepts the
// other's names. The length survives when the clause goes, as CHAR(10) shows, and a neighbouring
// column is untouched. The cast row differs from the column rows in that its type is written as
// TEXT for PostgreSQL.
INSTANTIATE_TEST_SUITE_P(CharacterSets, TargetReports, ::testing::ValuesIn(kCharacterSets), case_name);

// Table properties cross only between dialects that give them one meaning.
const ReportCase kTableProperties[] = {
    {"clickhouse_engine_refused_for_postgres", "CREATE TABLE t (a Int32) ENGINE = MergeTree ORDER BY a",
     D::ClickHouse, D::PostgreSQL, L::Raise,
     "Generation error: table ENGINE of the source dialect is not supported by the target dialect; ORDER BY "
     "of "
     "the source dialect's table engine is not supported by the target dialect"},
    {"clickhouse_engine_noted_under_warn", "CREATE TABLE t (a Int32) ENGINE = Memory", D::ClickHouse,
     D::MySQL, L::Warn,
     "CREATE TABLE t (a Int32) /* table ENGINE of the source dialect is not supported by the target dialect "
     "*/"},
    {"clickhouse_engine_kept", "CREATE TABLE t (a Int32) ENGINE = Memory", D::ClickHouse, D::ClickHouse,
     L::Raise, "CREATE TABLE t (a Int32) ENGINE=Memory"},
    {"bigquery_options_refused_for_snowflake", "CREATE TABLE t (a INT64) OPTIONS (description = 'x')",
     D::BigQuery, D::Snowflake, L::Raise,
     "Generation error: OPTIONS of the source dialect's tables are not supported by the target dialect"},
    {"bigquery_options_noted_for_spark", "CREATE TABLE t (a INT64) OPTIONS (description = 'x')", D::BigQuery,
     D::Spark, L::Warn,
     "CREATE TABLE t (a BIGINT) /* OPTIONS of the source dialect's tables are not supported by the target "
     "dialect */"},
    {"bigquery_options_kept", "CREATE TABLE t (a INT64) OPTIONS (description = 'x')", D::BigQuery,
     D::BigQuery, L::Raise, "CREATE TABLE t (a INT64) OPTIONS (description='x')"},
    {"trino_with_refused_for_postgres", "CREATE TABLE t (a INT) WITH (format = 'ORC')", D::Trino,
     D::PostgreSQL, L::Raise,
     "Generation error: WITH table properties of the source dialect are not supported by the target dialect"},
    {"trino_with_kept_for_athena", "CREATE TABLE t (a INT) WITH (format = 'ORC')", D::Trino, D::Athena,
     L::Raise, "CREATE TABLE t (a INT) WITH (format='ORC')"},
    {"postgres_with_refused_for_trino", "CREATE TABLE t (a INT) WITH (fillfactor = 70)", D::PostgreSQL,
     D::Trino, L::Raise,
     "Generation error: WITH table properties of the source dialect are not supported by the target dialect"},
    {"postgres_with_kept_for_cockroach", "CREATE TABLE t (a INT) WITH (fillfactor = 70)", D::PostgreSQL,
     D::CockroachDB, L::Raise, "CREATE TABLE t (a INT) WITH (fillfactor=70)"},
    {"teradata_primary_index_refused", "CREATE TABLE t (id INTEGER) UNIQUE PRIMARY INDEX (id)", D::Teradata,
     D::PostgreSQL, L::Raise,
     "Generation error: Teradata PRIMARY INDEX clauses are not supported by the target dialect"},
    // The table engine's sort key, settings and row expiry go with it.
    {"clickhouse_engine_clauses_noted_under_warn",
     "CREATE TABLE t (a Int32, d DATE) ENGINE = MergeTree ORDER BY a TTL d + INTERVAL 1 DAY SETTINGS "
     "index_granularity = 8192",
     D::ClickHouse, D::PostgreSQL, L::Warn,
     "CREATE TABLE t (a Int32, d DATE) /* table ENGINE of the source dialect is not supported by the target "
     "dialect */ /* ORDER BY of the source dialect's table engine is not supported by the target dialect */ "
     "/* "
     "TTL of the source dialect's table engine is not supported by the target dialect */ /* SETTINGS of the "
     "source dialect's table engine are not supported by the target dialect */"},
    {"clickhouse_order_by_refused_without_engine", "CREATE TABLE t (a Int32) ORDER BY a", D::ClickHouse,
     D::MySQL, L::Raise,
     "Generation error: ORDER BY of the source dialect's table engine is not supported by the target "
     "dialect"},
    {"clickhouse_engine_clauses_kept",
     "CREATE TABLE t (a Int32) ENGINE = MergeTree ORDER BY a SETTINGS x = 1", D::ClickHouse, D::ClickHouse,
     L::Raise, "CREATE TABLE t (a Int32) ENGINE=MergeTree ORDER BY a SETTINGS x = 1"},
    {"mysql_range_partitions_refused_for_postgres",
     "CREATE TABLE t (a INT) PARTITION BY RANGE (a) (PARTITION p0 VALUES LESS THAN (10))", D::MySQL,
     D::PostgreSQL, L::Raise,
     "Generation error: PARTITION BY RANGE of the source dialect is not supported by the target dialect"},
    {"mysql_list_partitions_refused_for_sqlite",
     "CREATE TABLE t (a INT) PARTITION BY LIST (a) (PARTITION p0 VALUES IN (1, 2))", D::MySQL, D::SQLite,
     L::Raise,
     "Generation error: PARTITION BY LIST of the source dialect is not supported by the target dialect"},
    {"mysql_range_partitions_kept_for_doris",
     "CREATE TABLE t (a INT) PARTITION BY RANGE (a) (PARTITION p0 VALUES LESS THAN (10))", D::MySQL, D::Doris,
     L::Raise, "CREATE TABLE t (a INT) PARTITION BY RANGE (a) (PARTITION p0 VALUES LESS THAN (10))"},
    {"bigquery_cluster_by_refused_for_postgres", "CREATE TABLE t (a INT64) CLUSTER BY a", D::BigQuery,
     D::PostgreSQL, L::Raise,
     "Generation error: CLUSTER BY of the source dialect's tables is not supported by the target dialect"},
    {"bigquery_cluster_by_kept", "CREATE TABLE t (a INT64) CLUSTER BY a", D::BigQuery, D::BigQuery, L::Raise,
     "CREATE TABLE t (a INT64) CLUSTER BY a"},
    // Clustering keys of Snowflake and Databricks tables mean the same in both.
    {"snowflake_cluster_by_refused_for_duckdb", "CREATE TABLE t (a INT) CLUSTER BY (a)", D::Snowflake,
     D::DuckDB, L::Raise,
     "Generation error: CLUSTER BY of the source dialect's tables is not supported by the target dialect"},
    {"snowflake_cluster_by_kept_for_databricks", "CREATE TABLE t (a INT) CLUSTER BY (a)", D::Snowflake,
     D::Databricks, L::Raise, "CREATE TABLE t (a INT) CLUSTER BY (a)"},
    {"generic_cluster_by_kept", "CREATE TABLE t (a INT) CLUSTER BY (a)", D::Generic, D::Generic, L::Raise,
     "CREATE TABLE t (a INT) CLUSTER BY (a)"},
    {"redshift_distribution_noted_for_hana", "CREATE TABLE t (a INT) DISTSTYLE KEY DISTKEY (a) SORTKEY (a)",
     D::Redshift, D::Hana, L::Warn,
     "CREATE TABLE t (a INT) /* DISTSTYLE of the source dialect is not supported by the target dialect */ /* "
     "DISTKEY of the source dialect is not supported by the target dialect */ /* SORTKEY of the source "
     "dialect "
     "is not supported by the target dialect */"},
    {"redshift_distribution_kept", "CREATE TABLE t (a INT) DISTSTYLE KEY DISTKEY (a) SORTKEY (a)",
     D::Redshift, D::Redshift, L::Raise, "CREATE TABLE t (a INTEGER) DISTSTYLE KEY DISTKEY(a) SORTKEY(a)"},
    {"teradata_primary_index_kept", "CREATE TABLE t (id INTEGER) UNIQUE PRIMARY INDEX (id)", D::Teradata,
     D::Teradata, L::Raise, "CREATE TABLE t (id INT) UNIQUE PRIMARY INDEX (id)"},
    // DuckDB tables have no such properties: each is reported, not dropped.
    {"clickhouse_engine_clauses_refused_for_duckdb",
     "CREATE TABLE t (a Int32, d DATE) ENGINE = MergeTree ORDER BY a TTL d + INTERVAL 1 DAY", D::ClickHouse,
     D::DuckDB, L::Raise,
     "Generation error: table ENGINE of the source dialect is not supported by the target dialect; ORDER BY "
     "of the source dialect's table engine is not supported by the target dialect; TTL of the source "
     "dialect's table engine is not supported by the target dialect"},
    {"redshift_distribution_refused_for_duckdb", "CREATE TABLE t (a INT) DISTSTYLE EVEN", D::Redshift,
     D::DuckDB, L::Raise,
     "Generation error: DISTSTYLE of the source dialect is not supported by the target dialect"},
    {"hive_location_refused_for_duckdb", "CREATE TABLE t (a INT) STORED AS ORC LOCATION '/x'", D::Hive,
     D::DuckDB, L::Raise, "Unsupported: a table LOCATION is not supported in duckdb"},
    // LOCATION places an external table's data files: kept where the
    // target reads the files there, reported where the table would be
    // another kind of table holding other rows.
    {"spark_location_refused_for_postgresql", "CREATE TABLE t (a INT) LOCATION 's3://b/p'", D::Spark,
     D::PostgreSQL, L::Raise,
     "Generation error: LOCATION of the source dialect's external tables is not supported by the target "
     "dialect"},
    {"spark_location_refused_at_once_for_sqlite", "CREATE TABLE t (a INT) LOCATION 's3://b/p'", D::Spark,
     D::SQLite, L::Immediate,
     "Generation error: LOCATION of the source dialect's external tables is not supported by the target "
     "dialect"},
    {"databricks_location_noted_for_mysql", "CREATE TABLE t (a INT) USING DELTA LOCATION '/x'", D::Databricks,
     D::MySQL, L::Warn,
     "CREATE TABLE t (a INT) /* table file format of the source dialect is not supported by the target "
     "dialect */ /* LOCATION of the source dialect's external tables is not supported by the target dialect "
     "*/"},
    {"hive_location_kept_for_spark", "CREATE EXTERNAL TABLE t (a INT) STORED AS ORC LOCATION '/x'", D::Hive,
     D::Spark, L::Raise, "CREATE EXTERNAL TABLE t (a INT) STORED AS ORC LOCATION '/x'"},
    {"spark_location_kept_for_databricks", "CREATE TABLE t (a INT) LOCATION 's3://b/p'", D::Spark,
     D::Databricks, L::Raise, "CREATE TABLE t (a INT) LOCATION 's3://b/p'"},
    {"generic_location_kept_for_hive", "CREATE TABLE t (a INT) LOCATION '/x'", D::Generic, D::Hive, L::Raise,
     "CREATE TABLE t (a INT) LOCATION '/x'"},
    // ENGINE names the target's own engine: another dialect's name is
    // reported, also when the option list is not written at all.
    {"generic_engine_refused_for_clickhouse", "CREATE TABLE t (a INT) ENGINE=InnoDB", D::Generic,
     D::ClickHouse, L::Raise,
     "Generation error: table ENGINE of the source dialect is not supported by the target dialect"},
    {"mysql_engine_noted_for_doris", "CREATE TABLE t (a INT) ENGINE=InnoDB COMMENT='c'", D::MySQL, D::Doris,
     L::Warn,
     "CREATE TABLE t (a INT) /* table ENGINE of the source dialect is not supported by the target dialect */ "
     "COMMENT 'c'"},
    {"mysql_engine_refused_for_starrocks", "CREATE TABLE t (a INT) ENGINE=InnoDB", D::MySQL, D::StarRocks,
     L::Raise, "Generation error: table ENGINE of the source dialect is not supported by the target dialect"},
    {"mysql_engine_kept_for_tidb", "CREATE TABLE t (a INT) ENGINE=InnoDB", D::MySQL, D::TiDB, L::Raise,
     "CREATE TABLE t (a INT) ENGINE=InnoDB"},
    {"doris_engine_kept_for_starrocks", "CREATE TABLE t (a INT) ENGINE=OLAP", D::Doris, D::StarRocks,
     L::Raise, "CREATE TABLE t (a INT) ENGINE=OLAP"},
    // Oracle keeps MySQL's listed partitions in its own spelling.
    {"mysql_range_partitions_kept_for_oracle",
     "CREATE TABLE t (a INT) PARTITION BY RANGE (a) (PARTITION p0 VALUES LESS THAN (10), PARTITION p1 "
     "VALUES LESS THAN MAXVALUE)",
     D::MySQL, D::Oracle, L::Raise,
     "CREATE TABLE t (a INT) PARTITION BY RANGE (a) (PARTITION p0 VALUES LESS THAN (10), PARTITION p1 "
     "VALUES LESS THAN (MAXVALUE))"},
    {"mysql_list_partitions_kept_for_oracle",
     "CREATE TABLE t (a INT) PARTITION BY LIST (a) (PARTITION p0 VALUES IN (1, 2))", D::MySQL, D::Oracle,
     L::Raise, "CREATE TABLE t (a INT) PARTITION BY LIST (a) (PARTITION p0 VALUES (1, 2))"},
    {"mysql_expression_partition_key_refused_for_oracle",
     "CREATE TABLE t (d DATE) PARTITION BY RANGE (YEAR(d)) (PARTITION p0 VALUES LESS THAN (2020))", D::MySQL,
     D::Oracle, L::Raise,
     "Generation error: a partition key that is not a column is not supported by the target dialect"},
    {"mysql_open_bound_stays_bare_for_mysql",
     "CREATE TABLE t (a INT) PARTITION BY RANGE (a) (PARTITION p1 VALUES LESS THAN MAXVALUE)", D::MySQL,
     D::MySQL, L::Raise,
     "CREATE TABLE t (a INT) PARTITION BY RANGE (a) (PARTITION p1 VALUES LESS THAN MAXVALUE)"},
};
// A kept property is not always a copy of the source text. Options lose the spaces around =,
// Redshift writes INT as INTEGER, and Oracle puts MAXVALUE in parentheses and turns VALUES IN (1,
// 2) into VALUES (1, 2), while MySQL keeps MAXVALUE bare. Under Warn the comment takes the place
// of the clause, so a supported clause after it is still written: ENGINE=InnoDB COMMENT='c' for
// Doris gives the note and then COMMENT 'c'. Clauses are judged one by one, so ORDER BY is
// reported even when the ClickHouse table names no engine.
INSTANTIATE_TEST_SUITE_P(TableProperties, TargetReports, ::testing::ValuesIn(kTableProperties), case_name);

}  // namespace
}  // namespace tarnwick
