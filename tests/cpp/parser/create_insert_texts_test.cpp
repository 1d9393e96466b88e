// CREATE TABLE, CREATE VIEW and INSERT texts that used to lose input or
// turn text into code: each statement is read, written back for its own
// dialect and read again, and the clause must survive both steps; the
// forms that have nowhere to go in the tree fail with a clean parse error.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "expressions/expression.h"
#include "generator/core/generator.h"
#include "parser/parse.h"
#include "support/roundtrip.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using D = DialectType;

// ------------------------------------------------------------ errors

struct ErrorCase {
  D dialect;
  const char* sql;
  const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

class CreateInsertErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CreateInsertErrors, FailWithTheirText) {
  const ErrorCase& c = GetParam();
  auto r = parse_one_sql(c.sql, c.dialect);
  ASSERT_FALSE(r.ok()) << c.sql;
  EXPECT_EQ(r.error().kind, ErrorKind::Parse) << r.error().to_string();
  EXPECT_EQ(r.error().message, c.message) << c.sql;
}

INSTANTIATE_TEST_SUITE_P(
    ReaderTexts, CreateInsertErrors,
    ::testing::Values(
        ErrorCase{D::TiDB, "CREATE TABLE t (id BIGINT AUTO_RANDOM(5, -1))",
                  "AUTO_RANDOM range bits must be a non-negative integer"},
        ErrorCase{D::TiDB, "CREATE TABLE t (a INT) /*T! SHARD_ROW_ID_BITS=4 ENGINE=InnoDB */",
                  "Unsupported TiDB table option in executable comment"},
        ErrorCase{D::TiDB, "CREATE TABLE t (a INT) /*T![placement] PLACEMENT POLICY = p1 COMMENT='x' */",
                  "Unsupported TiDB table option in executable comment"},
        ErrorCase{D::Hive, "CREATE TABLE t (a INT) CLUSTERED BY (a) INTO 4",
                  "Expected BUCKETS after INTO <n>"},
        ErrorCase{D::Hive, "CREATE TABLE t (a INT) CLUSTERED BY (a) SORTED BY (a) INTO 4",
                  "Expected BUCKETS after INTO <n>"},
        ErrorCase{D::Snowflake, "CREATE TABLE t CLONE s TIMESTAMP AS 'of'", "Expected OF after AS"},
        ErrorCase{D::Snowflake, "CREATE ICEBERG TABLE t CATALOG = ;",
                  "Expected Snowflake table option value"},
        ErrorCase{D::Snowflake, "CREATE DYNAMIC TABLE t TARGET_LAG = , WAREHOUSE = wh AS SELECT 1",
                  "Expected Snowflake table option value"},
        ErrorCase{D::MySQL, "CREATE TABLE t (a TEXT, KEY k (a(x)))",
                  "Expected a numeric prefix length or a parenthesized index expression"},
        ErrorCase{D::MySQL, "CREATE TABLE t (a TEXT, KEY k (a()))",
                  "Expected a numeric prefix length or a parenthesized index expression"},
        ErrorCase{D::ClickHouse,
                  "CREATE DICTIONARY d (id UInt64) PRIMARY KEY id SOURCE() LAYOUT(FLAT()) LIFETIME(1)",
                  "Expected dictionary property kind"},
        ErrorCase{D::ClickHouse, "CREATE TABLE t (a Int32, INDEX i) ENGINE = Memory",
                  "Expected expression in ClickHouse INDEX definition"},
        // A constraint name that names nothing would be dropped.
        ErrorCase{D::Generic, "CREATE TABLE t (a INT CONSTRAINT c)",
                  "Expected a constraint after CONSTRAINT name"},
        ErrorCase{D::Generic, "CREATE TABLE t (a INT CONSTRAINT c, b INT)",
                  "Expected a constraint after CONSTRAINT name"},
        ErrorCase{D::Oracle, "CREATE TABLE t (a INT CONSTRAINT c NULL)",
                  "Expected a constraint after CONSTRAINT name"},
        ErrorCase{D::PostgreSQL, "CREATE MATERIALIZED VIEW mv (a INT CONSTRAINT c) AS SELECT 1",
                  "Expected a constraint after CONSTRAINT name"},
        ErrorCase{D::MySQL, "ALTER TABLE t ADD COLUMN a INT CONSTRAINT c FIRST",
                  "Expected a constraint after CONSTRAINT name"},
        // A named CHECK without its condition, as an unnamed one.
        ErrorCase{D::Generic, "CREATE TABLE t (a INT CONSTRAINT c CHECK)", "Expected ( after CHECK"},
        ErrorCase{D::PostgreSQL, "CREATE TABLE t (a INT CONSTRAINT c CHECK a > 0)", "Expected ( after CHECK"},
        // A named DEFAULT has no place for its name.
        ErrorCase{D::TSQL, "CREATE TABLE t (a INT CONSTRAINT df DEFAULT 0)",
                  "Constraint names are not supported on DEFAULT"},
        ErrorCase{D::PostgreSQL, "CREATE MATERIALIZED VIEW mv (a INT CONSTRAINT c DEFAULT 1) AS SELECT 1",
                  "Constraint names are not supported on DEFAULT"},
        // Column lists of views have no place for a foreign key.
        ErrorCase{D::PostgreSQL, "CREATE MATERIALIZED VIEW mv (a INT, FOREIGN KEY NO ACTION) AS SELECT 1",
                  "FOREIGN KEY is not supported in a column list"},
        // A kept clause text must be closed: it is never closed for the
        // writer.
        ErrorCase{D::MySQL, "CREATE TABLE t (a INT) PARTITION BY KEY (a, 'x'",
                  "Expected RParen, got end of input ('') near [a, 'x']"},
        ErrorCase{D::Snowflake, "CREATE TABLE t CLONE s AT (STATEMENT => 'a'",
                  "Expected RParen, got end of input ('') near [STATEMENT => 'a']"},
        ErrorCase{D::PostgreSQL,
                  "CREATE TABLE p PARTITION OF t FOR VALUES FROM (1) TO (5) PARTITION BY RANGE (a, b",
                  "Expected RParen, got end of input ('') near [a, b]"},
        ErrorCase{D::Snowflake, "CREATE TABLE t (a INT) STAGE_FILE_FORMAT = (TYPE = 'CSV'",
                  "Expected RParen, got end of input ('') near [TYPE = 'CSV']"},
        ErrorCase{D::Snowflake, "CREATE DYNAMIC TABLE t TARGET_LAG = (a, b",
                  "Expected RParen, got end of input ('') near [a, b]"},
        ErrorCase{D::Snowflake, "CREATE TABLE t (a INT) WITH ROW ACCESS POLICY p ON (a",
                  "Invalid expression / Unexpected token"},
        ErrorCase{D::Generic,
                  "MERGE INTO t USING s ON t.id = s.id WHEN NOT MATCHED THEN INSERT (a, b VALUES (1, 2)",
                  "Expected RParen, got Values ('VALUES') near [a, b VALUES (1,]"},
        ErrorCase{D::Redshift, "CREATE TABLE t (a INT) DISTKEY(a SORTKEY(a)",
                  "Expected RParen, got Var ('SORTKEY') near [DISTKEY(a SORTKEY(a)]"},
        ErrorCase{D::Doris, "CREATE TABLE t (a INT) DISTRIBUTED BY HASH (a BUCKETS 10",
                  "Expected RParen, got Var ('BUCKETS') near [HASH (a BUCKETS 10]"},
        ErrorCase{D::Teradata,
                  "CREATE TABLE t AS (SELECT 1 AS a) WITH DATA PRIMARY INDEX (a ON COMMIT PRESERVE ROWS",
                  "Expected RParen, got end of input ('') near [COMMIT PRESERVE ROWS]"},
        // A row access policy ends with its column list.
        ErrorCase{D::Snowflake, "CREATE TABLE t (a INT) WITH ROW ACCESS POLICY p ON (a) BOGUS",
                  "Invalid expression / Unexpected token"},
        ErrorCase{D::Snowflake, "CREATE TABLE t (a INT) WITH ROW ACCESS POLICY p ON (a) )",
                  "Invalid expression / Unexpected token"},
        // ClickHouse forms the tree has no place for.
        ErrorCase{D::ClickHouse, "INSERT INTO t FORMAT CSV 1,2",
                  "Inline data after INSERT ... FORMAT is not supported"},
        ErrorCase{D::ClickHouse, "INSERT INTO t (* EXCEPT (b)) VALUES (1)",
                  "Only (*) is supported as a ClickHouse INSERT column pattern"},
        ErrorCase{D::ClickHouse, "CREATE MATERIALIZED VIEW mv UUID 'x' TO t AS SELECT 1",
                  "UUID is not supported on CREATE VIEW"},
        ErrorCase{D::ClickHouse, "CREATE VIEW v REFRESH AFTER 1 HOUR AS SELECT 1",
                  "REFRESH clauses of views are not supported"}));

// ------------------------------------------------------------ written back and read again

struct RoundTripCase {
  D dialect;
  const char* sql;
  const char* fragment;  // must occur in the text written
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

class CreateInsertRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CreateInsertRoundTrip, KeepsTheClause) {
  const RoundTripCase& c = GetParam();
  auto tree = parse_one_sql(c.sql, c.dialect);
  ASSERT_TRUE(tree.ok()) << tree.error().to_string();
  auto sql = generate_sql(dialect_for_type(c.dialect), *tree);
  ASSERT_TRUE(sql.ok()) << sql.error().to_string();
  EXPECT_NE(sql->find(c.fragment), std::string::npos) << *sql;

  test_support::RoundTripOutcome outcome;
  test_support::round_trip(c.sql, c.dialect, outcome);
  EXPECT_EQ(outcome.round_tripped, 1u)
      << (outcome.differences.empty() ? std::string("not read")
                                      : outcome.differences[0].kind + ": " + outcome.differences[0].detail);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CreateInsertRoundTrip,
    ::testing::Values(
        // Kept clause texts keep their strings as strings, quotes doubled,
        // and quoted names quoted.
        RoundTripCase{D::ClickHouse, "CREATE TABLE IF NOT EXISTS db.\"my t\" EMPTY AS SELECT 'a''b'",
                      "CREATE TABLE IF NOT EXISTS db.\"my t\" EMPTY AS SELECT 'a''b'"},
        RoundTripCase{D::MySQL, "CREATE TABLE t (a INT) PARTITION BY KEY (a, 'it''s')", "KEY(a, 'it''s')"},
        RoundTripCase{
            D::PostgreSQL,
            "CREATE TABLE p PARTITION OF t FOR VALUES FROM (1) TO (5) PARTITION BY LIST (a, 'x''y')",
            "PARTITION BY LIST(a, 'x''y')"},
        RoundTripCase{D::Doris, "CREATE TABLE t (a INT) PARTITION BY FOO (a, 'x''y')",
                      "PARTITION BY FOO(a, 'x''y')"},
        RoundTripCase{D::Trino, "CREATE TABLE t WITH (note = 'it''s', \"my key\" = 'v') AS SELECT 1",
                      "WITH (note='it''s', \"my key\"='v')"},
        RoundTripCase{D::Snowflake, "CREATE ICEBERG TABLE t CATALOG = 'it''s' EXTERNAL_VOLUME = v",
                      "CATALOG="},
        RoundTripCase{D::Snowflake,
                      "CREATE DYNAMIC TABLE t (a) WAREHOUSE = \"My WH\" TARGET_LAG = 'x''y' AS SELECT 1",
                      "WAREHOUSE=\"My WH\""},
        RoundTripCase{D::Snowflake, "CREATE TABLE t (a INT) TARGET_LAG = 'x''y'", "TARGET_LAG='x''y'"},
        RoundTripCase{D::Snowflake,
                      "CREATE TABLE t (a INT) FILE_FORMAT = (TYPE = CSV FIELD_DELIMITER = '''')",
                      "FIELD_DELIMITER = ''''"},
        RoundTripCase{D::Snowflake,
                      "CREATE TABLE t (a INT) STAGE_FILE_FORMAT = (TYPE = 'CSV' FIELD_DELIMITER = 'it''s')",
                      "FIELD_DELIMITER = 'it''s'"},
        RoundTripCase{D::Snowflake, "CREATE TABLE t CLONE s AT (STATEMENT => 'a''b')",
                      "AT (STATEMENT => 'a''b')"},
        RoundTripCase{D::MySQL,
                      "CREATE TABLE t (a INT) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COMMENT='it''s'",
                      "COMMENT='it''s'"},
        RoundTripCase{D::TiDB, "CREATE TABLE t (a INT) TTL = a + INTERVAL 1 DAY TTL_JOB_INTERVAL = 'it''s'",
                      "TTL_JOB_INTERVAL='it''s'"},
        RoundTripCase{D::PostgreSQL,
                      "CREATE TABLE t (a TEXT, EXCLUDE USING gist (a WITH =) WHERE (a <> 'it''s'))",
                      "WHERE (a <> 'it''s')"},
        RoundTripCase{D::ClickHouse,
                      "CREATE TABLE t (a Int32, PRIMARY KEY (n.\"x\"\"y\", a)) ENGINE = Memory",
                      "PRIMARY KEY (n.\"x\"\"y\", a)"},
        // A dynamic partition interval keeps its unit.
        RoundTripCase{
            D::Doris,
            "CREATE TABLE t (dt DATE) PARTITION BY RANGE (dt) (FROM ('2020-01-01') TO ('2021-01-01') "
            "INTERVAL 2 WEEKS)",
            "INTERVAL 2 WEEKS"},
        RoundTripCase{
            D::Doris,
            "CREATE TABLE t (dt DATE) PARTITION BY RANGE (dt) (FROM ('2020-01-01') TO ('2021-01-01') "
            "INTERVAL 1 QUARTER)",
            "INTERVAL 1 QUARTER"},
        // Attributes written before the body are kept.
        RoundTripCase{D::Redshift, "CREATE TABLE t DISTKEY(a) SORTKEY(a, b) AS SELECT 1",
                      "DISTKEY(a) SORTKEY(a, b)"},
        // Column lists of views keep their attributes.
        RoundTripCase{
            D::PostgreSQL,
            "CREATE MATERIALIZED VIEW mv (a INT COMMENT 'x' REFERENCES p (id), b TEXT NOT NULL COLLATE de) "
            "AS SELECT 1, 2",
            "a INT COMMENT 'x' REFERENCES p (id), b TEXT NOT NULL COLLATE de"},
        RoundTripCase{
            D::PostgreSQL,
            "CREATE MATERIALIZED VIEW mv (a INT CONSTRAINT c NOT NULL, b INT CONSTRAINT d CHECK (b > 0)) "
            "AS SELECT 1, 2",
            "CONSTRAINT c NOT NULL"},
        // ClickHouse rows after FORMAT Values, and (*) (every column, the
        // same as no list).
        RoundTripCase{D::ClickHouse, "INSERT INTO t FORMAT Values (1), (2)", "VALUES (1), (2)"},
        RoundTripCase{D::ClickHouse, "INSERT INTO t FORMAT CSV", "INSERT INTO t FORMAT CSV"},
        RoundTripCase{D::ClickHouse, "INSERT INTO t (*) VALUES (1)", "INSERT INTO t VALUES (1)"},
        // The view query after COMMENT = and COPY GRANTS is read.
        RoundTripCase{D::Snowflake, "CREATE VIEW v COMMENT = 'c' COPY GRANTS AS SELECT 1",
                      "COPY GRANTS COMMENT='c' AS SELECT 1"},
        RoundTripCase{D::Snowflake, "CREATE SECURE VIEW v COMMENT = 'it''s' COPY GRANTS AS SELECT 1",
                      "AS SELECT 1"},
        RoundTripCase{D::Snowflake, "CREATE TABLE t (a INT) WITH ROW ACCESS POLICY p ON (a, b)",
                      "WITH ROW ACCESS POLICY p ON (a, b)"},
        RoundTripCase{D::Snowflake, "CREATE VIEW v WITH ROW ACCESS POLICY p ON (a) TAG (t = 'x') AS SELECT 1",
                      "WITH ROW ACCESS POLICY p ON (a) TAG (t='x') AS SELECT 1"},
        // A Snowflake table comment written with "=" is written back.
        RoundTripCase{D::Snowflake, "CREATE TABLE t (a INT) COMMENT = 'x'", "COMMENT='x'"},
        RoundTripCase{D::Snowflake, "CREATE TABLE t (a INT) CHANGE_TRACKING = TRUE COMMENT = 'x'",
                      "CHANGE_TRACKING=TRUE COMMENT='x'"},
        // ODBC escapes: the index type of a ClickHouse index, and a table
        // hint.
        RoundTripCase{
            D::ClickHouse,
            "CREATE TABLE t (a Int32, INDEX i a TYPE {fn bloom_filter(0.1)} GRANULARITY 4) ENGINE = Memory",
            "TYPE bloom_filter(0.1) GRANULARITY 4"},
        RoundTripCase{D::TSQL, "SELECT * FROM t WITH ({fn NOLOCK})", "WITH (NOLOCK)"}));

// ------------------------------------------------------------ ODBC escapes lose nothing

// The DDL reader reads calls: an OVER without its window is not part of the
// call and is left over, so the statement fails instead of dropping it.
TEST(CreateInsertOdbc, IndexTypeKeepsOrRefusesEveryToken) {
  for (const char* sql :
       {"CREATE TABLE t (a Int32, INDEX i a TYPE f(x) OVER GRANULARITY 4) ENGINE = Memory",
        "CREATE TABLE t (a Int32, INDEX i a TYPE {fn f(x) OVER} GRANULARITY 4) ENGINE = Memory",
        "CREATE TABLE t (a Int32, INDEX i a TYPE {fn 1} GRANULARITY 4) ENGINE = Memory"}) {
    EXPECT_FALSE(parse_one_sql(sql, D::ClickHouse).ok()) << sql;
  }
}

// The table-hint reader reads any expression inside the braces and needs
// the closing brace; whatever it does not take fails the statement.
TEST(CreateInsertOdbc, TableHintsKeepOrRefuseEveryToken) {
  for (const char* sql : {"SELECT * FROM t WITH ({fn NOLOCK)", "SELECT * FROM t WITH (NOLOCK x)",
                          "SELECT * FROM t WITH ({fn NOLOCK} x)"}) {
    EXPECT_FALSE(parse_one_sql(sql, D::TSQL).ok()) << sql;
  }
  auto e = parse_one_sql("SELECT * FROM t WITH ({fn UCASE(x)}, NOLOCK)", D::TSQL);
  ASSERT_TRUE(e.ok()) << e.error().to_string();
  auto sql = generate_sql(dialect_for_type(D::TSQL), *e);
  ASSERT_TRUE(sql.ok()) << sql.error().to_string();
  EXPECT_NE(sql->find("WITH (UPPER(x), NOLOCK)"), std::string::npos) << *sql;
}

}  // namespace
}  // namespace tarnwick
