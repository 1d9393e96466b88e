// DDL and type writings that once changed the meaning of what was read or
// gave SQL that the target cannot read back: each statement is read in its
// dialect, written for a target, and compared with the expected text; when
// the target is the dialect read, the text must read back to the same tree.
#include <gtest/gtest.h>

#include <string>

#include "dialects/mod.h"
#include "generator/core/generator.h"
#include "parser/parse.h"
#include "support/roundtrip.h"
#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;

struct WriteCase {
  D read;
  D target;
  const char* sql;
  const char* written;
};

void expect_written(const WriteCase& c) {
  auto tree = parse_one_sql(c.sql, c.read);
  ASSERT_TRUE(tree.ok()) << c.sql << ": " << tree.error().to_string();
  auto text = generate_sql(dialect_for_type(c.target), *tree);
  ASSERT_TRUE(text.ok()) << c.sql << ": " << text.error().to_string();
  EXPECT_EQ(*text, c.written) << c.sql << " -> " << dialect_name(c.target);
  if (c.read != c.target) return;
  auto again = parse_one_sql(*text, c.read);
  ASSERT_TRUE(again.ok()) << *text << ": " << again.error().to_string();
  EXPECT_TRUE(test_support::equal_round_tripped(*tree, *again, c.target))
      << c.sql << test_support::first_difference(*tree, *again, c.target);
}

// BigQuery's TIMESTAMP is an instant (zoned); its civil time is DATETIME.
// Neither may turn into the other, in BigQuery or in another target.
TEST(DdlWriterFaults, BigQueryTimestampKeepsItsZone) {
  for (const WriteCase& c : {
           WriteCase{D::BigQuery, D::BigQuery, "CREATE TABLE t (ts TIMESTAMP, dt DATETIME)",
                     "CREATE TABLE t (ts TIMESTAMP, dt DATETIME)"},
           WriteCase{D::BigQuery, D::BigQuery, "SELECT CAST(x AS TIMESTAMP)", "SELECT CAST(x AS TIMESTAMP)"},
           WriteCase{D::BigQuery, D::PostgreSQL, "CREATE TABLE t (ts TIMESTAMP, dt DATETIME)",
                     "CREATE TABLE t (ts TIMESTAMPTZ, dt TIMESTAMP)"},
           WriteCase{D::BigQuery, D::DuckDB, "SELECT CAST(x AS TIMESTAMP)", "SELECT CAST(x AS TIMESTAMPTZ)"},
           WriteCase{D::BigQuery, D::Trino, "SELECT CAST(x AS TIMESTAMP)",
                     "SELECT CAST(x AS TIMESTAMP WITH TIME ZONE)"},
           // A civil timestamp read elsewhere is BigQuery's DATETIME.
           WriteCase{D::PostgreSQL, D::BigQuery, "CREATE TABLE t (a TIMESTAMP, b TIMESTAMPTZ)",
                     "CREATE TABLE t (a DATETIME, b TIMESTAMP)"},
       }) {
    expect_written(c);
  }
}

// Constructs that were written as SQL the target cannot read, or written
// with a value the input did not hold.
TEST(DdlWriterFaults, WritesWhatWasRead) {
  for (const WriteCase& c : {
           // A later DEFAULT replaces the earlier one; it is written once.
           WriteCase{D::MySQL, D::MySQL, "CREATE TABLE t (x INT DEFAULT 1 DEFAULT 2)",
                     "CREATE TABLE t (x INT DEFAULT 2)"},
           WriteCase{D::MySQL, D::MySQL, "CREATE TABLE t (x INT DEFAULT 1 NOT NULL DEFAULT 2)",
                     "CREATE TABLE t (x INT NOT NULL DEFAULT 2)"},
           // A partition read without a name is written without one.
           WriteCase{D::MySQL, D::MySQL,
                     "CREATE TABLE s (y INT) PARTITION BY RANGE (y) (PARTITION VALUES LESS THAN (10))",
                     "CREATE TABLE s (y INT) PARTITION BY RANGE (y) (PARTITION VALUES LESS THAN (10))"},
           WriteCase{D::MySQL, D::MySQL,
                     "CREATE TABLE s (y INT) PARTITION BY LIST (y) (PARTITION VALUES IN (10))",
                     "CREATE TABLE s (y INT) PARTITION BY LIST (y) (PARTITION VALUES IN (10))"},
           WriteCase{D::MySQL, D::MySQL,
                     "CREATE TABLE s (y INT) PARTITION BY LIST (y) (PARTITION p0 VALUES IN (1, 2), PARTITION "
                     "p1 VALUES IN (3))",
                     "CREATE TABLE s (y INT) PARTITION BY LIST (y) (PARTITION p0 VALUES IN (1, 2), PARTITION "
                     "p1 VALUES IN (3))"},
           // A LOCATION without a value is never a NULL location.
           WriteCase{D::Hive, D::Hive, "CREATE TABLE t (a INT) LOCATION", "CREATE TABLE t (a INT) LOCATION"},
           WriteCase{D::Hive, D::Hive, "CREATE TABLE t (a INT) LOCATION 's3://b/it''s'",
                     "CREATE TABLE t (a INT) LOCATION 's3://b/it\\'s'"},
           // Parenthesized EXCLUDE elements are plain SQL.
           WriteCase{D::PostgreSQL, D::PostgreSQL,
                     "CREATE TABLE b (r INT, d TSRANGE, EXCLUDE USING gist ((r) WITH =, d WITH &&))",
                     "CREATE TABLE b (r INT, d TSRANGE, EXCLUDE USING gist((r) WITH =, d WITH &&))"},
           WriteCase{D::PostgreSQL, D::PostgreSQL,
                     "CREATE TABLE b (r TEXT, EXCLUDE USING btree (lower(r) WITH =) WHERE (r <> ''))",
                     "CREATE TABLE b (r TEXT, EXCLUDE USING btree(lower(r) WITH =) WHERE (r <> ''))"},
       }) {
    expect_written(c);
  }
}

// WHEN NOT MATCHED BY TARGET is written as read where the target has the
// BY words; elsewhere NOT MATCHED alone means the same.
TEST(DdlWriterFaults, MergeKeepsByTarget) {
  for (
      const WriteCase& c : {
          WriteCase{
              D::TSQL, D::TSQL,
              "MERGE INTO t USING s ON t.id = s.id WHEN NOT MATCHED BY TARGET THEN INSERT (id) VALUES (s.id)",
              "MERGE INTO t USING s ON t.id = s.id WHEN NOT MATCHED BY TARGET THEN INSERT (id) VALUES "
              "(s.id)"},
          WriteCase{
              D::TSQL, D::BigQuery,
              "MERGE INTO t USING s ON t.id = s.id WHEN NOT MATCHED BY TARGET THEN INSERT (id) VALUES (s.id)",
              "MERGE INTO t USING s ON t.id = s.id WHEN NOT MATCHED BY TARGET THEN INSERT (id) VALUES "
              "(s.id)"},
          WriteCase{
              D::TSQL, D::Snowflake,
              "MERGE INTO t USING s ON t.id = s.id WHEN NOT MATCHED BY TARGET THEN INSERT (id) VALUES (s.id)",
              "MERGE INTO t USING s ON t.id = s.id WHEN NOT MATCHED THEN INSERT (id) VALUES (s.id)"},
          WriteCase{D::TSQL, D::TSQL,
                    "MERGE INTO t USING s ON t.id = s.id WHEN NOT MATCHED THEN INSERT (id) VALUES (s.id)",
                    "MERGE INTO t USING s ON t.id = s.id WHEN NOT MATCHED THEN INSERT (id) VALUES (s.id)"},
      }) {
    expect_written(c);
  }
}

// A dollar-quoted procedure body stays dollar-quoted, with its tag.
TEST(DdlWriterFaults, ProcedureBodyKeepsItsDollarQuotes) {
  for (const WriteCase& c : {
           WriteCase{D::PostgreSQL, D::PostgreSQL,
                     "CREATE PROCEDURE p() LANGUAGE plpgsql AS $$ BEGIN DELETE FROM t; END $$",
                     "CREATE PROCEDURE p() LANGUAGE plpgsql AS $$ BEGIN DELETE FROM t; END $$"},
           WriteCase{D::PostgreSQL, D::PostgreSQL,
                     "CREATE PROCEDURE p() LANGUAGE plpgsql AS $body$ BEGIN DELETE FROM t WHERE a = 'x'; END "
                     "$body$",
                     "CREATE PROCEDURE p() LANGUAGE plpgsql AS $body$ BEGIN DELETE FROM t WHERE a = 'x'; END "
                     "$body$"},
       }) {
    expect_written(c);
  }
}

}  // namespace
// Lengths of MAX exist in T-SQL, Fabric and Redshift only; elsewhere the type
// is the target's unbounded text or binary type. A cast to CHAR CHARACTER SET
// is a cast to text outside the MySQL family.
TEST(DdlWriterFaults, TypesOnlySomeTargetsSpell) {
  for (const WriteCase& c : {
           WriteCase{D::TSQL, D::DuckDB, "SELECT CAST(x AS NVARCHAR(MAX))", "SELECT CAST(x AS TEXT)"},
           WriteCase{D::TSQL, D::SQLite, "CREATE TABLE t (a VARCHAR(MAX), b VARBINARY(MAX))",
                     "CREATE TABLE t (a TEXT, b BLOB)"},
           WriteCase{D::TSQL, D::PostgreSQL, "SELECT CAST(x AS VARCHAR(MAX))", "SELECT CAST(x AS TEXT)"},
           WriteCase{D::TSQL, D::MySQL, "SELECT CAST(x AS VARCHAR(MAX))", "SELECT CAST(x AS CHAR)"},
           WriteCase{D::TSQL, D::Oracle, "CREATE TABLE t (a NVARCHAR(MAX))", "CREATE TABLE t (a CLOB)"},
           WriteCase{D::TSQL, D::TSQL, "CREATE TABLE t (a VARCHAR(MAX), b VARBINARY(MAX))",
                     "CREATE TABLE t (a VARCHAR(MAX), b VARBINARY(MAX))"},
           WriteCase{D::TSQL, D::Redshift, "SELECT CAST(x AS VARCHAR(MAX))",
                     "SELECT CAST(x AS VARCHAR(MAX))"},
           WriteCase{D::TSQL, D::Fabric, "SELECT CAST(x AS NVARCHAR(MAX))", "SELECT CAST(x AS VARCHAR(MAX))"},
           WriteCase{D::MySQL, D::MySQL, "SELECT CAST(x AS CHAR CHARACTER SET utf8mb4)",
                     "SELECT CAST(x AS CHAR CHARACTER SET utf8mb4)"},
           WriteCase{D::MySQL, D::PostgreSQL, "SELECT CAST(x AS CHAR CHARACTER SET utf8mb4)",
                     "SELECT CAST(x AS TEXT)"},
           WriteCase{D::MySQL, D::Oracle, "SELECT CAST(x AS CHAR CHARACTER SET utf8mb4)",
                     "SELECT CAST(x AS CLOB)"},
       }) {
    expect_written(c);
  }
}

// Names and words of statements that were lost or changed on the way out.
TEST(DdlWriterFaults, StatementWordsAndNamesKept) {
  for (const WriteCase& c : {
           WriteCase{D::PostgreSQL, D::PostgreSQL, "ALTER VIEW v OWNER TO \"a-b\"",
                     "ALTER VIEW v OWNER TO \"a-b\""},
           WriteCase{D::PostgreSQL, D::PostgreSQL, "CREATE DOMAIN d AS TEXT CHECK (VALUE <> '')",
                     "CREATE DOMAIN d AS TEXT CHECK (VALUE <> '')"},
           WriteCase{D::PostgreSQL, D::PostgreSQL, "CREATE TABLE t1 USING heap AS SELECT 1",
                     "CREATE TABLE t1 USING heap AS SELECT 1"},
           WriteCase{D::SQLite, D::SQLite, "CREATE VIRTUAL TABLE e USING fts5",
                     "CREATE VIRTUAL TABLE e USING fts5"},
           WriteCase{D::PostgreSQL, D::PostgreSQL, "CREATE TABLE t () INHERITS (p)",
                     "CREATE TABLE t () INHERITS (p)"},
           WriteCase{D::PostgreSQL, D::PostgreSQL, "CREATE TABLE t (a INT) INHERITS (p)",
                     "CREATE TABLE t (a INT) INHERITS (p)"},
           // Kept as text, a string keeps the escaping of its dialect.
           WriteCase{D::Snowflake, D::Snowflake, "CREATE FILE FORMAT f TYPE = CSV ESCAPE = '\\\\'",
                     "CREATE FILE FORMAT f TYPE = CSV ESCAPE = '\\\\'"},
           WriteCase{D::Redshift, D::Redshift, "COPY t FROM 's3://b/p' IAM_ROLE 'r' FORMAT AS PARQUET",
                     "COPY t FROM 's3://b/p' IAM_ROLE 'r' FORMAT AS PARQUET"},
           // A name given by IDENTIFIER(...) is written as the call.
           WriteCase{D::Snowflake, D::Snowflake, "CREATE TABLE IDENTIFIER('t1') (c1 INT)",
                     "CREATE TABLE IDENTIFIER('t1') (c1 INT)"},
           WriteCase{D::Snowflake, D::Snowflake, "DROP TABLE IDENTIFIER('t1')",
                     "DROP TABLE IDENTIFIER('t1')"},
           WriteCase{D::Databricks, D::Databricks, "ALTER VIEW IDENTIFIER('v1') RENAME TO IDENTIFIER('v2')",
                     "ALTER VIEW IDENTIFIER('v1') RENAME TO IDENTIFIER('v2')"},
       }) {
    expect_written(c);
  }
}

// Statements whose written text once lost what was read or did not read
// back in the dialect itself.
TEST(DdlWriterFaults, ReadsBackWhatItWrote) {
  for (const WriteCase& c : {
           // A HANA GLOBAL TEMPORARY table keeps its definition past the
           // session: the scope is kept.
           WriteCase{D::Hana, D::Hana, "CREATE GLOBAL TEMPORARY TABLE t (a INT)",
                     "CREATE GLOBAL TEMPORARY TABLE t (a INT)"},
           WriteCase{D::Hana, D::Hana, "CREATE GLOBAL TEMPORARY COLUMN TABLE t (a INT)",
                     "CREATE GLOBAL TEMPORARY COLUMN TABLE t (a INT)"},
           // A quoted type name is the user's type: its quotes stay, in the
           // target's quoting.
           WriteCase{D::Generic, D::Generic, "CREATE TABLE t (a \"my type\", b s.\"My T\", c \"x\"\"y\")",
                     "CREATE TABLE t (a \"my type\", b s.\"My T\", c \"x\"\"y\")"},
           WriteCase{D::MySQL, D::PostgreSQL, "CREATE TABLE t (a `my type`)",
                     "CREATE TABLE t (a \"my type\")"},
           WriteCase{D::PostgreSQL, D::MySQL, "CREATE TABLE t (a \"my type\")",
                     "CREATE TABLE t (a `my type`)"},
           // Teradata options after the table name are NAME = value [unit].
           WriteCase{D::Teradata, D::Teradata,
                     "CREATE TABLE t, NO FALLBACK, MERGEBLOCKRATIO = 10 PERCENT, DATABLOCKSIZE = 16384 BYTES "
                     "(a INT)",
                     "CREATE TABLE t, NO FALLBACK, MERGEBLOCKRATIO = 10 PERCENT, DATABLOCKSIZE = 16384 BYTES "
                     "(a INT)"},
           // Doris reads ENGINE right after the column list.
           WriteCase{D::Doris, D::Doris,
                     "CREATE TABLE t (a INT) ENGINE=OLAP DUPLICATE KEY(a) DISTRIBUTED BY HASH(a) BUCKETS 1 "
                     "PROPERTIES ('replication_num'='1')",
                     "CREATE TABLE t (a INT) ENGINE=OLAP DUPLICATE KEY (a) DISTRIBUTED BY HASH (a) BUCKETS 1 "
                     "PROPERTIES ('replication_num'='1')"},
           // EXPORT DATA options are written as key='value', as BigQuery's
           // other OPTIONS lists.
           WriteCase{D::BigQuery, D::BigQuery,
                     "EXPORT DATA OPTIONS(uri='gs://b/*.csv', format='CSV') AS SELECT 1",
                     "EXPORT DATA OPTIONS (uri='gs://b/*.csv', format='CSV') AS SELECT 1"},
       }) {
    expect_written(c);
  }
  // PostgreSQL has no DATETIME: there it names a user's type, kept; MySQL's
  // is a timestamp.
  EXPECT_EQ(dialect_cases::transpiled("CREATE TABLE t (a DATETIME)", D::PostgreSQL, D::PostgreSQL),
            "CREATE TABLE t (a DATETIME)");
  EXPECT_EQ(dialect_cases::transpiled("CREATE TABLE t (a DATETIME)", D::MySQL, D::PostgreSQL),
            "CREATE TABLE t (a TIMESTAMP)");
  // Elsewhere a session-scoped temporary table would lose the definition:
  // the scope is reported, not dropped.
  auto tree = parse_one_sql("CREATE GLOBAL TEMPORARY TABLE t (a INT)", D::Hana);
  ASSERT_TRUE(tree.ok());
  TranspileOptions raise;
  raise.unsupported_level = ErrorLevel::Raise;
  EXPECT_FALSE(generate_sql_with_options(dialect_for_type(D::PostgreSQL), *tree, D::Hana, raise).ok());
}

}  // namespace tarnwick
