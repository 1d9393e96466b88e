// The unsupported levels over the shared corpora. Under ignore and warn
// (warn is the default) a construct the target cannot express is written
// with a note and the transpile goes on; only raise and immediate fail on
// it. So each statement of the corpora, transpiled to each of the 36 dialects at
// ignore and at warn, must give its texts, or fail with one of the hard
// errors listed below: a tree that cannot be written at all (the list is
// the one of library/passes/README.md, "Unsupported levels").
//
// The statements that still fail so are recorded in
// tests/data/records/unsupported_levels.txt (level, source, target,
// statement, and the reason of the listed hard error), so that the list
// only shrinks; a failure that is no listed hard error fails the test.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "entries/entries.h"
#include "entries/transpile.h"
#include "support/parallel.h"
#include "support/records.h"
#include "support/roundtrip.h"

namespace tarnwick {
namespace {

using test_support::CorpusStatement;
using test_support::record_field;
using test_support::RecordFigure;
using test_support::RecordFindings;

const std::filesystem::path kData = TW_TEST_DATA_DIR;

// The shared corpora: Spider's SELECTs (SQLite) and Gretel's SELECT,
// INSERT, UPDATE and DELETE statements (MySQL), one statement a line.
std::vector<CorpusStatement> corpus_statements() {
  std::vector<CorpusStatement> all;
  auto lines = [&](const char* file, DialectType dialect) {
    for (std::string& sql : test_support::read_lines(kData / file)) all.push_back({dialect, std::move(sql)});
  };
  lines("spider_select.txt", DialectType::SQLite);
  lines("gretel_select.txt", DialectType::MySQL);
  lines("gretel_insert.txt", DialectType::MySQL);
  lines("gretel_update.txt", DialectType::MySQL);
  lines("gretel_delete.txt", DialectType::MySQL);
  return all;
}

// Refusals of rows and of the generator alike: from raise on they fail the
// statement; below raise the construct is written with a note (warn
// gathers it, ignore does not) and the statement goes on.
TEST(UnsupportedLevels, RefusalsFailFromRaiseAndAreNotedBelowIt) {
  struct Case {
    DialectType source;
    DialectType target;
    const char* sql;
    const char* note;  // a piece of the note under warn
  };
  const Case cases[] = {
      {DialectType::PostgreSQL, DialectType::MySQL, "SELECT a AT TIME ZONE 'UTC' FROM t", "AT TIME ZONE"},
      {DialectType::PostgreSQL, DialectType::MySQL, "SELECT DATE_TRUNC('millennium', d) FROM t",
       "DATE_TRUNC"},
      {DialectType::PostgreSQL, DialectType::Hana, "SELECT STRING_AGG(a, ',') FROM t", "HANA"},
      {DialectType::SQLite, DialectType::Vertica, "SELECT a FROM t ORDER BY RANDOM() DESC",
       "potentially volatile"},
      {DialectType::PostgreSQL, DialectType::Teradata, "SELECT a ~* 'x' FROM t", "case-insensitive"},
  };
  for (const Case& c : cases) {
    const std::string where =
        std::string(dialect_name(c.source)) + " -> " + std::string(dialect_name(c.target)) + ": " + c.sql;
    for (const ErrorLevel level : {ErrorLevel::Raise, ErrorLevel::Immediate}) {
      TranspileOptions options;
      options.unsupported_level = level;
      Result<std::vector<std::string>> texts =
          transpile_sql(dialect_of_type(c.source), c.sql, dialect_of_type(c.target), options);
      EXPECT_FALSE(texts.ok()) << where << " is written under raise or immediate: " << texts->front();
    }
    for (const ErrorLevel level : {ErrorLevel::Ignore, ErrorLevel::Warn}) {
      TranspileOptions options;
      options.unsupported_level = level;
      std::vector<std::string> notes;
      Result<std::vector<std::string>> texts =
          transpile_sql(dialect_of_type(c.source), c.sql, dialect_of_type(c.target), options, &notes);
      ASSERT_TRUE(texts.ok()) << where << ": " << texts.error().to_string();
      ASSERT_EQ(texts->size(), 1u) << where;
      if (level == ErrorLevel::Ignore) {
        EXPECT_TRUE(notes.empty()) << where;
        continue;
      }
      bool noted = false;
      for (const std::string& note : notes) noted = noted || note.find(c.note) != std::string::npos;
      EXPECT_TRUE(noted) << where << ": no note names " << c.note;
    }
  }
}

// Vertica writes a null placement as a leading CASE key, which evaluates the
// sort key twice: fine for columns and aggregates, refused for a key whose
// value may change between evaluations.
TEST(UnsupportedLevels, VerticaNullPlacementOfAggregatesAndColumns) {
  TranspileOptions options;
  options.unsupported_level = ErrorLevel::Raise;
  const Dialect sqlite = dialect_of_type(DialectType::SQLite);
  const Dialect vertica = dialect_of_type(DialectType::Vertica);
  for (const char* sql : {"SELECT a, COUNT(*) FROM t GROUP BY a ORDER BY COUNT(*) DESC LIMIT 1",
                          "SELECT a FROM t GROUP BY a ORDER BY SUM(b * 1), MAX(-b) DESC",
                          "SELECT a AS x FROM t ORDER BY x DESC"}) {
    Result<std::vector<std::string>> texts = transpile_sql(sqlite, sql, vertica, options);
    ASSERT_TRUE(texts.ok()) << sql << ": " << texts.error().to_string();
    EXPECT_NE(texts->front().find("CASE WHEN"), std::string::npos) << sql << ": " << texts->front();
  }
  Result<std::vector<std::string>> volatile_key =
      transpile_sql(sqlite, "SELECT a FROM t ORDER BY SUM(RANDOM()) DESC", vertica, options);
  EXPECT_FALSE(volatile_key.ok());
}

TEST(UnsupportedLevels, CorpusBelowRaiseFailsOnlyWithHardErrorsMatchesTheRecord) {
  // Each shard of the corpus on its own thread, with its own counts and
  // findings, merged after.
  struct Shard {
    std::size_t read = 0;
    std::size_t transpiles = 0;
    std::size_t failed_at_warn = 0;
    std::map<std::string, std::string> entries;
  };
  const std::vector<CorpusStatement> statements = corpus_statements();
  std::vector<Shard> shards(test_support::shard_count());
  test_support::for_each_shard(
      statements.size(), shards.size(), [&](std::size_t n, std::size_t begin, std::size_t end) {
        Shard& shard = shards[n];
        for (std::size_t i = begin; i < end; ++i) {
          const CorpusStatement& s = statements[i];
          const Dialect source = dialect_of_type(s.dialect);
          if (!parse_sql(source, s.sql, default_guard_options(s.dialect)).ok()) continue;
          ++shard.read;
          for (std::size_t t = 0; t < kDialectCount; ++t) {
            const auto target = static_cast<DialectType>(t);
            for (const ErrorLevel level : {ErrorLevel::Ignore, ErrorLevel::Warn}) {
              TranspileOptions options;
              options.unsupported_level = level;
              std::vector<std::string> notes;
              ++shard.transpiles;
              Result<std::vector<std::string>> texts =
                  transpile_sql(source, s.sql, dialect_of_type(target), options, &notes);
              if (texts.ok()) continue;
              const bool warn = level == ErrorLevel::Warn;
              if (warn) ++shard.failed_at_warn;
              // The error's text is the reason it stays (library/passes/README.md
              // names the kinds of hard error).
              const std::string text = texts.error().to_string();
              std::string entry = warn ? "warn" : "ignore";
              for (std::string_view field : {dialect_name(s.dialect), dialect_name(target),
                                             std::string_view(s.sql), std::string_view(text)}) {
                entry += '\t';
                entry += record_field(field);
              }
              shard.entries.emplace(std::move(entry), text);
            }
          }
        }
      });
  RecordFindings found;
  std::size_t read = 0;
  std::size_t transpiles = 0;
  std::size_t failed_at_warn = 0;
  for (Shard& shard : shards) {
    read += shard.read;
    transpiles += shard.transpiles;
    failed_at_warn += shard.failed_at_warn;
    found.entries.merge(shard.entries);
  }
  ASSERT_GT(read, 9000u);
  std::cout << "unsupported levels: " << read << " statements x " << kDialectCount << " targets, "
            << failed_at_warn << " of " << transpiles / 2 << " default-level (warn) transpiles fail, "
            << found.entries.size() << " hard errors recorded (ignore and warn)\n";
  found.comments = {
      "The transpiles of the shared corpora (Spider's SELECTs read as SQLite, Gretel's SELECT / INSERT /",
      "UPDATE / DELETE read as MySQL) that fail below raise, at ignore and at warn, to each of the 36",
      "targets, each with its error: a hard error (a tree that cannot be written at all). Checked by",
      "tests/cpp/entries/unsupported_levels_test.cpp; rewrite with: bash scripts/record-tests.sh.",
      "One a line: level, source dialect, target, statement, error (tab-separated; \\n, \\t, \\\\ escaped).",
  };
  found.figures = {RecordFigure{"statements read", read, false},
                   RecordFigure{"transpiles", transpiles, false}};
  test_support::check_record("unsupported_levels.txt", found, "hard error below raise");
}

}  // namespace
}  // namespace tarnwick
