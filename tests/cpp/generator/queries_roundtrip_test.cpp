// Round trip of the query corpora: a statement read in a dialect, written
// for that dialect and read again gives an equal tree (source positions
// aside), and writing the re-read tree gives the same text (the text is a
// fixpoint). The driver is tests/cpp/support/roundtrip.h.
//
// Corpora: the dialect queries of tests/data/parser_corpus, read in their
// own dialect, and the shared SELECT corpora (tests/data/spider_select.txt,
// gretel_select.txt), read in every dialect that parses them. Each corpus
// has a record of its known differences in tests/data/records/
// (roundtrip_*.txt: kind, dialect, statement a line): a difference that is
// not recorded fails with the text written and where the trees part, a
// recorded one that no longer occurs fails asking for the record to be
// rewritten, and the statements that wait for a writer ("no SQL writer for
// X nodes yet") are capped at the recorded figure, which may only fall.
// After a change that alters a recorded difference on purpose, rewrite the
// records with `bash scripts/record-tests.sh` and review their diff.
// The comparison leaves aside the spellings a target writes its own way
// (LIMIT as TOP or FETCH, EXCEPT DISTINCT, reserved names quoted, booleans
// as 1 and 0, casts as CAST); the SpellingsLeftAside table pins what it
// treats as equal and what it must still tell apart.
// The differences left are where a target rewrites a statement by its own rules
// (a row-limited T-SQL set operation moved into a derived table, ClickHouse
// casts made Nullable), so the re-read tree differs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "parser/parse.h"
#include "support/roundtrip.h"

namespace tarnwick {
namespace {

using test_support::RoundTripOutcome;
using D = DialectType;

struct SpellingCase {
  const char* name;
  D dialect;
  const char* read;
  const char* written;
  bool equal;
};

// Two statements of one dialect, compared as the round trip compares the
// tree read from the source with the tree read back from the target's text.
TEST(GeneratorQueriesRoundTrip, SpellingsLeftAside) {
  for (const SpellingCase& c : {
           SpellingCase{"LIMIT as TOP", D::TSQL, "SELECT a FROM t ORDER BY a LIMIT 1",
                        "SELECT TOP 1 a FROM t ORDER BY a", true},
           SpellingCase{"LIMIT as TOP with another count", D::TSQL, "SELECT a FROM t LIMIT 1",
                        "SELECT TOP 2 a FROM t", false},
           SpellingCase{"TOP PERCENT is no LIMIT", D::TSQL, "SELECT a FROM t LIMIT 10",
                        "SELECT TOP 10 PERCENT a FROM t", false},
           SpellingCase{"LIMIT as FETCH FIRST", D::Oracle, "SELECT a FROM t LIMIT 1",
                        "SELECT a FROM t FETCH FIRST 1 ROWS ONLY", true},
           SpellingCase{"FETCH WITH TIES is no LIMIT", D::Oracle, "SELECT a FROM t ORDER BY a LIMIT 1",
                        "SELECT a FROM t ORDER BY a FETCH FIRST 1 ROWS WITH TIES", false},
           SpellingCase{"OFFSET with ROWS", D::TSQL,
                        "SELECT a FROM t ORDER BY a OFFSET 2 ROWS FETCH NEXT 2 ROWS ONLY",
                        "SELECT a FROM t ORDER BY a OFFSET 2 FETCH NEXT 2 ROWS ONLY", true},
           SpellingCase{"lost OFFSET", D::TSQL,
                        "SELECT a FROM t ORDER BY a OFFSET 2 ROWS FETCH NEXT 2 ROWS ONLY",
                        "SELECT TOP 2 a FROM t ORDER BY a", false},
           SpellingCase{"dropped LIMIT", D::Oracle, "SELECT a FROM t LIMIT 1", "SELECT a FROM t", false},
           SpellingCase{"reserved name quoted", D::Doris, "SELECT year FROM t", "SELECT `year` FROM t", true},
           SpellingCase{"plain name quoted", D::Doris, "SELECT yr FROM t", "SELECT `yr` FROM t", false},
           SpellingCase{"reserved name quoted in upper case", D::Exasol, "SELECT Range FROM t",
                        "SELECT \"RANGE\" FROM t", true},
           SpellingCase{"reserved name quoted in another case", D::Doris, "SELECT year FROM t",
                        "SELECT `YEAR` FROM t", false},
           SpellingCase{"mixed-case reserved name quoted", D::PostgreSQL, "SELECT Range FROM t",
                        "SELECT \"Range\" FROM t", false},
           SpellingCase{"mixed-case reserved name backquoted", D::Doris, "SELECT Year FROM t",
                        "SELECT `Year` FROM t", true},
           SpellingCase{"mixed-case plain name backquoted", D::Doris, "SELECT Yr FROM t",
                        "SELECT `Yr` FROM t", false},
           SpellingCase{"mixed-case reserved name quoted where quotes fold too", D::BigQuery,
                        "SELECT Range FROM t", "SELECT `Range` FROM t", true},
           SpellingCase{"boolean as digit", D::TSQL, "SELECT a FROM t WHERE b = TRUE",
                        "SELECT a FROM t WHERE b = 1", true},
           SpellingCase{"boolean as the other digit", D::TSQL, "SELECT a FROM t WHERE b = TRUE",
                        "SELECT a FROM t WHERE b = 0", false},
           SpellingCase{"boolean kept where the target has them", D::PostgreSQL,
                        "SELECT a FROM t WHERE b = TRUE", "SELECT a FROM t WHERE b = 1", false},
           SpellingCase{"EXCEPT DISTINCT", D::BigQuery, "SELECT a FROM t EXCEPT SELECT a FROM u",
                        "SELECT a FROM t EXCEPT DISTINCT SELECT a FROM u", true},
           SpellingCase{"EXCEPT ALL", D::DuckDB, "SELECT a FROM t EXCEPT SELECT a FROM u",
                        "SELECT a FROM t EXCEPT ALL SELECT a FROM u", false},
           SpellingCase{"cast with ::", D::DuckDB, "SELECT a::INT FROM t", "SELECT CAST(a AS INT) FROM t",
                        true},
           SpellingCase{"cast to another type", D::DuckDB, "SELECT a::INT FROM t",
                        "SELECT CAST(a AS TEXT) FROM t", false},
       }) {
    SCOPED_TRACE(c.name);
    auto read = parse_one_sql(c.read, c.dialect);
    ASSERT_TRUE(read.ok()) << c.read << ": " << read.error().to_string();
    auto written = parse_one_sql(c.written, c.dialect);
    ASSERT_TRUE(written.ok()) << c.written << ": " << written.error().to_string();
    EXPECT_EQ(test_support::equal_round_tripped(*read, *written, c.dialect), c.equal)
        << test_support::first_difference(*read, *written, c.dialect);
  }
}

const std::filesystem::path kData = TW_TEST_DATA_DIR;

TEST(GeneratorQueriesRoundTrip, DialectCorpusMatchesTheRecord) {
  RoundTripOutcome o;
  for (const auto& s : test_support::read_marked_corpus(kData / "parser_corpus", "-- query:")) {
    test_support::round_trip(s.sql, s.dialect, o);
  }
  ASSERT_GT(o.statements, 100u);
  test_support::check_against_record("roundtrip_dialect_corpus.txt",
                                     "the dialect corpus (tests/data/parser_corpus)", o);
}

class SharedSelectCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(SharedSelectCorpus, MatchesTheRecord) {
  const std::string file = GetParam() + ".txt";
  const auto statements = test_support::read_lines(kData / file);
  ASSERT_GT(statements.size(), 1000u) << file;
  RoundTripOutcome o;
  for (const auto& sql : statements) test_support::round_trip_in_every_dialect(sql, o);
  test_support::check_against_record("roundtrip_" + file, "tests/data/" + file + " in every dialect", o);
}

INSTANTIATE_TEST_SUITE_P(GeneratorQueriesRoundTrip, SharedSelectCorpus,
                         ::testing::Values("spider_select", "gretel_select"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace tarnwick
