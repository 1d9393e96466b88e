// The DDL corpus: realistic CREATE TABLE / CREATE VIEW / INSERT / MERGE
// statements of several dialects (tests/data/ddl_corpus/<dialect>.sql), each
// after a "-- facts:" line naming what its tree must hold. Every statement
// must parse and show its facts; every prefix of it, cut at a blank, must
// parse or fail with a parse or tokenize error, never anything else.
//
// The INSERT acceptance corpus (tests/data/gretel_insert.txt, one statement
// a line) must parse in the generic, MySQL, PostgreSQL and SQLite dialects:
// every line does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "expressions/expression.h"
#include "parser/ddl_facts.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

struct CorpusEntry {
  std::string file;
  DialectType dialect = DialectType::Generic;
  std::string facts;
  std::string sql;
};

std::vector<CorpusEntry> load_ddl_corpus() {
  std::vector<CorpusEntry> out;
  const std::filesystem::path dir = std::filesystem::path(TW_TEST_DATA_DIR) / "ddl_corpus";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".sql") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    auto dialect = parse_dialect_name(path.stem().string());
    EXPECT_TRUE(dialect.ok()) << path;
    if (!dialect.ok()) continue;
    std::ifstream in(path);
    std::string line;
    std::string facts;
    while (std::getline(in, line)) {
      if (line.rfind("-- facts: ", 0) == 0) {
        facts = line.substr(10);
      } else if (!line.empty() && line.rfind("--", 0) != 0) {
        EXPECT_FALSE(facts.empty()) << path << ": statement without facts: " << line;
        out.push_back(CorpusEntry{path.filename().string(), *dialect, facts, line});
        facts.clear();
      }
    }
  }
  return out;
}

const std::vector<CorpusEntry>& ddl_corpus() {
  static const std::vector<CorpusEntry> corpus = load_ddl_corpus();
  return corpus;
}

TEST(DdlCorpus, EveryStatementHoldsItsFacts) {
  const auto& corpus = ddl_corpus();
  ASSERT_GE(corpus.size(), 300u);
  for (const CorpusEntry& c : corpus) {
    auto r = parse_one_sql(c.sql, c.dialect);
    ASSERT_TRUE(r.ok()) << c.file << ": " << c.sql << "\n  -> " << r.error().to_string();
    const std::string text = ddl_test::facts(*r);
    std::size_t from = 0;
    while (from <= c.facts.size()) {
      const std::size_t to = std::min(c.facts.find(";;", from), c.facts.size());
      const std::string part = c.facts.substr(from, to - from);
      EXPECT_NE(text.find(part), std::string::npos)
          << c.file << ": " << c.sql << "\n  facts: " << text << "\n  missing: " << part;
      from = to + 2;
    }
  }
}

TEST(DdlCorpus, EveryPrefixParsesOrFailsCleanly) {
  for (const CorpusEntry& c : ddl_corpus()) {
    for (std::size_t n = 0; n < c.sql.size(); ++n) {
      if (c.sql[n] != ' ') continue;
      auto r = parse_sql(std::string_view(c.sql).substr(0, n), c.dialect);
      if (r.ok()) continue;
      const ErrorKind k = r.error().kind;
      ASSERT_TRUE(k == ErrorKind::Parse || k == ErrorKind::Tokenize)
          << c.file << ": prefix of " << n << " bytes of " << c.sql << "\n  -> " << r.error().to_string();
    }
  }
}

// ------------------------------------------------------------ INSERT acceptance

std::vector<std::string> load_lines(const char* name) {
  std::vector<std::string> out;
  std::ifstream in(std::filesystem::path(TW_TEST_DATA_DIR) / name);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

class InsertCorpus : public ::testing::TestWithParam<DialectType> {};

TEST_P(InsertCorpus, EveryLineParses) {
  static const std::vector<std::string> lines = load_lines("gretel_insert.txt");
  ASSERT_GE(lines.size(), 900u);
  for (const std::string& sql : lines) {
    auto r = parse_sql(sql, GetParam());
    EXPECT_TRUE(r.ok()) << sql << "\n  -> " << r.error().to_string();
  }
}

INSTANTIATE_TEST_SUITE_P(Dialects, InsertCorpus,
                         ::testing::Values(DialectType::Generic, DialectType::MySQL, DialectType::PostgreSQL,
                                           DialectType::SQLite),
                         [](const ::testing::TestParamInfo<DialectType>& info) {
                           return std::string(dialect_name(info.param));
                         });

}  // namespace
}  // namespace tarnwick
