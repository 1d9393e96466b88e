// Round trip of the statement and DDL corpora through the shared driver
// (tests/cpp/support/roundtrip.h): a statement read in a dialect, written for
// that dialect and read again gives an equal tree, and the text it gives is
// a fixpoint.
//
// Corpora: the statement corpus (tests/data/statement_corpus) and the DDL
// corpus (tests/data/ddl_corpus), each file read in its own dialect, and the
// shared INSERT, UPDATE and DELETE corpora read in every dialect that
// parses them. Each corpus has a record of its known differences in
// tests/data/records/ (roundtrip_*.txt: kind, dialect, statement a line): a
// difference that is not recorded fails, a recorded one that no longer
// occurs fails asking for the record to be rewritten, and the statements
// that meet a node kind without a writer are capped at the recorded figure,
// which may only fall. After a change that alters a recorded difference on
// purpose, rewrite the records with `bash scripts/record-tests.sh` and
// review their diff.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialects/mod.h"
#include "generator/core/generator.h"
#include "parser/parse.h"
#include "support/roundtrip.h"

namespace tarnwick {
namespace {

using test_support::RoundTripOutcome;
using D = DialectType;

const std::filesystem::path kData = TW_TEST_DATA_DIR;

TEST(GeneratorStatementsRoundTrip, StatementCorpusMatchesTheRecord) {
  RoundTripOutcome o;
  for (const auto& s : test_support::read_marked_corpus(kData / "statement_corpus", "-- stmt:")) {
    test_support::round_trip(s.sql, s.dialect, o);
  }
  ASSERT_GT(o.statements, 300u);
  test_support::check_against_record("roundtrip_statement_corpus.txt",
                                     "the statement corpus (tests/data/statement_corpus)", o);
}

// The DDL statements left over are rewrites the targets force, whose text
// reads back as another tree: PostgreSQL SERIAL columns written as identity
// columns, T-SQL CREATE TABLE ... AS SELECT written as SELECT ... INTO, the
// Snowflake sequence COMMENT written right after the name, AS written before
// a RETURN body; and a function return type kept as the name INTEGER, which
// is written INT.
TEST(GeneratorStatementsRoundTrip, DdlCorpusMatchesTheRecord) {
  RoundTripOutcome o;
  for (const auto& s : test_support::read_line_corpus(kData / "ddl_corpus")) {
    test_support::round_trip(s.sql, s.dialect, o);
  }
  ASSERT_GT(o.statements, 300u);
  test_support::check_against_record("roundtrip_ddl_corpus.txt", "the DDL corpus (tests/data/ddl_corpus)", o);
}

class SharedDmlCorpus : public ::testing::TestWithParam<const char*> {};

TEST_P(SharedDmlCorpus, MatchesTheRecord) {
  const std::filesystem::path file = kData / GetParam();
  const auto statements = test_support::read_lines(file);
  ASSERT_GT(statements.size(), 900u) << file;
  RoundTripOutcome o;
  for (const auto& sql : statements) test_support::round_trip_in_every_dialect(sql, o);
  const std::string name = file.filename().string();
  test_support::check_against_record("roundtrip_" + name,
                                     "tests/data/" + std::string(GetParam()) + " in every dialect", o);
}

std::string corpus_name(const ::testing::TestParamInfo<const char*>& info) {
  return std::filesystem::path(info.param).stem().string();
}

INSTANTIATE_TEST_SUITE_P(GeneratorStatementsRoundTrip, SharedDmlCorpus,
                         ::testing::Values("gretel_insert.txt", "gretel_update.txt", "gretel_delete.txt"),
                         corpus_name);

// Statements whose first writing lost meaning or could not be read back:
// each is written as given and reads back to the same tree.
TEST(GeneratorStatementsRoundTrip, WritesWhatTheTargetReadsBack) {
  struct Case {
    D dialect;
    const char* sql;
    const char* written;
  };
  for (const Case& c : {
           // ONLY empties the table itself, not its descendants.
           Case{D::PostgreSQL, "TRUNCATE ONLY parent_table", "TRUNCATE TABLE ONLY parent_table"},
           Case{D::PostgreSQL, "TRUNCATE TABLE ONLY a RESTART IDENTITY",
                "TRUNCATE TABLE ONLY a RESTART IDENTITY"},
           // The open upper bound is the keyword, not a quoted column name.
           Case{D::MySQL,
                "CREATE TABLE s (y INT) PARTITION BY RANGE (y) (PARTITION p VALUES LESS THAN MAXVALUE)",
                "CREATE TABLE s (y INT) PARTITION BY RANGE (y) (PARTITION p VALUES LESS THAN MAXVALUE)"},
           Case{D::MySQL,
                "CREATE TABLE s (y INT) PARTITION BY RANGE (y) (PARTITION p VALUES LESS THAN (MAXVALUE))",
                "CREATE TABLE s (y INT) PARTITION BY RANGE (y) (PARTITION p VALUES LESS THAN (MAXVALUE))"},
           // DuckDB reads COPY options only in parentheses.
           Case{D::DuckDB, "COPY t FROM 'a.csv' (HEADER, DELIMITER ',')",
                "COPY t FROM 'a.csv' (HEADER, DELIMITER ',')"},
           Case{D::DuckDB, "COPY t TO 'a.parquet' (FORMAT PARQUET)",
                "COPY t TO 'a.parquet' (FORMAT PARQUET)"},
           Case{D::PostgreSQL, "COPY t FROM 'a.csv' WITH (FORMAT csv, HEADER true)",
                "COPY t FROM 'a.csv' WITH (FORMAT csv, HEADER TRUE)"},
           // The collation of SET NAMES is no assignment of its own.
           Case{D::MySQL, "SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci",
                "SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"},
           Case{D::MySQL, "SET autocommit = 1, sql_mode = 'ANSI'", "SET autocommit = 1, sql_mode = 'ANSI'"},
       }) {
    auto tree = parse_one_sql(c.sql, c.dialect);
    ASSERT_TRUE(tree.ok()) << c.sql << ": " << tree.error().to_string();
    auto text = generate_sql(dialect_for_type(c.dialect), *tree);
    ASSERT_TRUE(text.ok()) << c.sql << ": " << text.error().to_string();
    EXPECT_EQ(*text, c.written) << c.sql;
    auto again = parse_one_sql(*text, c.dialect);
    ASSERT_TRUE(again.ok()) << *text << ": " << again.error().to_string();
    EXPECT_TRUE(test_support::equal_round_tripped(*tree, *again))
        << c.sql << test_support::first_difference(*tree, *again);
  }
}

// Column constraints and table constraints are written in the order they
// were read, whatever the order: the text comes back unchanged.
TEST(GeneratorStatementsRoundTrip, ColumnAndConstraintOrderIsKept) {
  struct Case {
    D dialect;
    const char* sql;
  };
  for (const Case& c : {
           Case{D::PostgreSQL, "CREATE TABLE t (x INT NOT NULL DEFAULT 0)"},
           Case{D::PostgreSQL, "CREATE TABLE t (x INT DEFAULT 0 NOT NULL)"},
           Case{D::MySQL, "CREATE TABLE t (x INT NOT NULL DEFAULT 0)"},
           Case{D::MySQL, "CREATE TABLE t (x INT DEFAULT 0 NOT NULL)"},
           Case{D::SQLite, "CREATE TABLE t (x INTEGER DEFAULT 0 NOT NULL UNIQUE)"},
           Case{D::SQLite, "CREATE TABLE t (x INTEGER UNIQUE NOT NULL DEFAULT 0)"},
           Case{D::DuckDB, "CREATE TABLE t (x INT CHECK (x > 0) DEFAULT 1 NOT NULL)"},
           Case{D::Generic, "CREATE TABLE t (x INT PRIMARY KEY DEFAULT 1 NOT NULL, y INT NULL DEFAULT 2)"},
           Case{D::PostgreSQL,
                "CREATE TABLE t (b INT, a INT, CONSTRAINT c2 UNIQUE (b), CONSTRAINT c1 PRIMARY KEY (a))"},
           Case{D::PostgreSQL, "CREATE TABLE t (a INT, b INT, CHECK (a < b), PRIMARY KEY (b, a))"},
       }) {
    auto tree = parse_one_sql(c.sql, c.dialect);
    ASSERT_TRUE(tree.ok()) << c.sql << ": " << tree.error().to_string();
    auto text = generate_sql(dialect_for_type(c.dialect), *tree);
    ASSERT_TRUE(text.ok()) << c.sql << ": " << text.error().to_string();
    EXPECT_EQ(*text, c.sql) << dialect_name(c.dialect);
  }
}

}  // namespace
}  // namespace tarnwick
