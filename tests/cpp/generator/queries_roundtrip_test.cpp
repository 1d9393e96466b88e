// Round trip of the query corpora: a statement read in a dialect, written
// for that dialect and read again gives an equal tree (source positions
// aside), and writing the re-read tree gives the same text (the text is a
// fixpoint). The driver is tests/cpp/support/roundtrip.h.
//
// Corpora: the dialect queries of tests/data/parser_corpus, read in their
// own dialect, and the shared SELECT corpora (bench/data/spider_select.txt,
// gretel_select.txt), read in every dialect that parses them. Statements
// whose writers are not built yet (some function kinds) fail generation
// with a "no SQL writer" error and are counted apart; every other failure
// is a fault. The share of statements with writers that round-trips must
// not fall below its floor.
// The faults left are where a target rewrites a statement by its own rules
// (a row-limited T-SQL set operation moved into a derived table, ClickHouse
// casts made Nullable), so the re-read tree differs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "support/roundtrip.h"

namespace tarnwick {
namespace {

using test_support::RoundTripOutcome;

const std::filesystem::path kData = TW_TEST_DATA_DIR;

TEST(GeneratorQueriesRoundTrip, DialectCorpus) {
  RoundTripOutcome o;
  for (const auto& s : test_support::read_marked_corpus(kData / "parser_corpus", "-- query:")) {
    test_support::round_trip(s.sql, s.dialect, o);
  }
  ASSERT_GT(o.statements, 100u);
  test_support::report("dialect corpus", o, 0.99);
}

TEST(GeneratorQueriesRoundTrip, SharedSelectCorpora) {
  for (const char* file : {"spider_select.txt", "gretel_select.txt"}) {
    const auto statements = test_support::read_lines(kData / ".." / ".." / "bench" / "data" / file);
    ASSERT_GT(statements.size(), 1000u) << file;
    RoundTripOutcome o;
    for (const auto& sql : statements) test_support::round_trip_in_every_dialect(sql, o);
    test_support::report(file, o, 0.97);
  }
}

}  // namespace
}  // namespace tarnwick
