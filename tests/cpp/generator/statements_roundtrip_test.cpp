// Round trip of the statement and DDL corpora through the shared driver
// (tests/cpp/support/roundtrip.h): a statement read in a dialect, written for
// that dialect and read again gives an equal tree, and the text it gives is
// a fixpoint.
//
// Corpora: the statement corpus (tests/data/statement_corpus) and the DDL
// corpus (tests/data/ddl_corpus), each file read in its own dialect, and the
// shared INSERT, UPDATE and DELETE corpora read in every dialect that
// parses them; the MERGE and index corpus (tests/data/merge_index_corpus)
// and the BigQuery calls of tests/data/bigquery_pass_on.sql. Each corpus has a record of its known
// differences in tests/data/records/ (roundtrip_*.txt: kind, dialect, statement a line): a difference that is
// not recorded fails, a recorded one that no longer occurs fails asking for the record to be rewritten, and
// the statements that meet a node kind without a writer are capped at the recorded figure, which may only
// fall. After a change that alters a recorded difference on purpose, rewrite the records with `bash
// scripts/record-tests.sh` and review their diff.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/roundtrip.h"

namespace tarnwick {
namespace {

using test_support::RoundTripOutcome;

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

// The MERGE, multi-table INSERT and CREATE INDEX corpus, whose own test
// compares facts and texts, goes through the tree round trip too.
TEST(GeneratorStatementsRoundTrip, MergeIndexCorpusTreeRoundTripMatchesTheRecord) {
  RoundTripOutcome o;
  for (const auto& s : test_support::read_marked_corpus(kData / "merge_index_corpus", "-- stmt:")) {
    test_support::round_trip(s.sql, s.dialect, o);
  }
  ASSERT_GT(o.statements, 30u);
  test_support::check_against_record("roundtrip_merge_index_trees.txt",
                                     "the MERGE and index corpus (tests/data/merge_index_corpus)", o);
}

// The BigQuery calls of tests/data/bigquery_pass_on.sql, one a line after
// comment lines, read in BigQuery.
TEST(GeneratorStatementsRoundTrip, BigQueryPassOnCorpusMatchesTheRecord) {
  RoundTripOutcome o;
  for (const std::string& line : test_support::read_lines(kData / "bigquery_pass_on.sql")) {
    if (line.rfind("--", 0) == 0) continue;
    test_support::round_trip(line, DialectType::BigQuery, o);
  }
  ASSERT_GT(o.statements, 10u);
  test_support::check_against_record("roundtrip_bigquery_pass_on.txt",
                                     "tests/data/bigquery_pass_on.sql in BigQuery", o);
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

}  // namespace
}  // namespace tarnwick
