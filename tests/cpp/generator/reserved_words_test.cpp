// The reserved-word sets that decide which identifiers are quoted on output.
#include <gtest/gtest.h>

#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generator/core/reserved_words.h"
#include "text.h"

namespace tarnwick {
namespace {

using D = DialectType;

TEST(ReservedWords, SetSizes) {
  EXPECT_EQ(reserved_words_default().size(), 117u);
  EXPECT_EQ(reserved_words_sqlite().size(), 144u);
  EXPECT_EQ(reserved_words_redshift().size(), 157u);
  EXPECT_EQ(reserved_words_starrocks().size(), 151u);
  EXPECT_EQ(reserved_words_hive().size(), 149u);
  EXPECT_EQ(reserved_words_spark().size(), 6u);
  EXPECT_EQ(reserved_words_postgresql().size(), 135u);
  EXPECT_EQ(reserved_words_duckdb().size(), 146u);
  EXPECT_EQ(reserved_words_bigquery().size(), 134u);
  EXPECT_EQ(reserved_words_trino().size(), 137u);
  EXPECT_EQ(reserved_words_mysql().size(), 290u);
  EXPECT_EQ(reserved_words_doris().size(), 403u);
  EXPECT_EQ(reserved_words_singlestore().size(), 564u);
}

TEST(ReservedWords, ByTarget) {
  struct Case {
    const char* word;
    std::vector<D> reserved;
    std::vector<D> not_reserved;
  };
  const Case cases[] = {
      {"table",
       {D::SQLite, D::Redshift, D::StarRocks, D::Trino, D::DuckDB, D::Druid, D::Vertica, D::Athena, D::Hive,
        D::Spark, D::Databricks},
       {D::PostgreSQL, D::MySQL, D::TiDB, D::Doris, D::SingleStore, D::BigQuery}},
      {"values", {D::PostgreSQL, D::MySQL}, {D::DuckDB, D::BigQuery, D::Redshift}},
      {"key", {D::PostgreSQL, D::MySQL}, {D::DuckDB, D::BigQuery, D::Trino, D::Redshift}},
      {"SeLeCt",
       {D::PostgreSQL, D::Hana, D::Hive, D::Spark, D::Databricks},
       {D::Generic, D::Snowflake, D::TSQL, D::Oracle, D::ClickHouse, D::Teradata, D::Solr, D::Fabric}},
      // Spark reads most of Hive's reserved words bare, and reserves one
      // Hive reads bare.
      {"date", {D::Hive}, {D::Spark, D::Databricks}},
      {"Following", {D::Hive}, {D::Spark, D::Databricks}},
      {"noscan", {D::Spark, D::Databricks}, {D::Hive}},
      {"all", {D::MySQL}, {D::SingleStore}},
      // MySQL 8 reserves the names of its window functions.
      {"Row_Number", {D::MySQL, D::TiDB, D::Doris, D::SingleStore}, {D::PostgreSQL, D::DuckDB, D::SQLite}},
      {"lag", {D::MySQL, D::SingleStore}, {D::PostgreSQL, D::DuckDB}},
      // A lookup compares whole names: a word's prefix, a word with a
      // letter more, and a word whose first byte is not the letter are
      // none of its words.
      {"Current_User", {D::PostgreSQL, D::DuckDB}, {}},
      {"PIVOT_LONGER", {D::DuckDB}, {D::PostgreSQL}},
      {"current_use", {}, {D::PostgreSQL, D::DuckDB, D::SingleStore}},
      {"current_users", {}, {D::PostgreSQL, D::DuckDB, D::SingleStore}},
      {"@elect", {}, {D::PostgreSQL, D::SingleStore}},
      {"{elect", {}, {D::PostgreSQL, D::SingleStore}},
      {"", {}, {D::PostgreSQL, D::SingleStore}},
  };
  for (const Case& c : cases) {
    for (D d : c.reserved) EXPECT_TRUE(is_reserved_word(c.word, d)) << c.word << " " << dialect_name(d);
    for (D d : c.not_reserved) EXPECT_FALSE(is_reserved_word(c.word, d)) << c.word << " " << dialect_name(d);
  }
  EXPECT_FALSE(is_reserved_word("select", std::nullopt));
  EXPECT_FALSE(is_reserved_word(std::string(129, 'a'), D::PostgreSQL));
}

// The words quoted for every target, whatever its reserved words.
TEST(ReservedWords, ClauseAndTableSyntaxWords) {
  for (const char* word : {"SELECT", "from", "Unpivot", "intersect"})
    EXPECT_TRUE(clause_words().contains(word));
  for (const char* word : {"selected", "fro", "on", ""}) EXPECT_FALSE(clause_words().contains(word)) << word;
  for (const char* word : {"ON", "only", "Create_Replication_Slot", "st_geometry"})
    EXPECT_TRUE(table_syntax_words().contains(word)) << word;
  for (const char* word : {"o", "onl", "select", "st_geometrys"})
    EXPECT_FALSE(table_syntax_words().contains(word)) << word;
}

// Every word of every set, and names one edit away from it: the case of
// each letter changed, the case bit flipped on a byte that is no letter,
// a byte replaced by a neighbour, a digit, "_" or a byte past ASCII, the
// word shortened, lengthened at either end.
std::vector<std::string> words_and_neighbours(
    std::span<const std::pair<const char*, const ReservedWords*>> sets) {
  std::vector<std::string> names = {
      "", "a", "Z", "_", "0", "\xc3\xa9", std::string(32, 'a'), std::string(33, 'a'), std::string(129, 'a')};
  for (const auto& [label, set] : sets) {
    for (std::size_t i = 0; i < set->size(); ++i) {
      const std::string word(set->word(i));
      names.push_back(word);
      names.push_back(ascii_upper(word));
      for (std::size_t k = 0; k < word.size(); ++k) {
        for (char c : {static_cast<char>(word[k] ^ 0x20), static_cast<char>(word[k] + 1),
                       static_cast<char>(word[k] - 1), '7', '_', '\xc3'}) {
          std::string edited = word;
          edited[k] = c;
          names.push_back(std::move(edited));
        }
      }
      names.push_back(word.substr(0, word.size() - 1));
      names.push_back(word.substr(1));
      names.push_back(word + "s");
      names.push_back("x" + word);
      names.push_back(word + "_");
    }
  }
  return names;
}

const std::pair<const char*, const ReservedWords*> kTargetSets[] = {
    {"default", &reserved_words_default()},
    {"sqlite", &reserved_words_sqlite()},
    {"redshift", &reserved_words_redshift()},
    {"starrocks", &reserved_words_starrocks()},
    {"hive", &reserved_words_hive()},
    {"spark", &reserved_words_spark()},
    {"postgresql", &reserved_words_postgresql()},
    {"duckdb", &reserved_words_duckdb()},
    {"bigquery", &reserved_words_bigquery()},
    {"trino", &reserved_words_trino()},
    {"mysql", &reserved_words_mysql()},
    {"doris", &reserved_words_doris()},
    {"singlestore", &reserved_words_singlestore()},
    {"teradata", &reserved_words_teradata()},
};

// The lookup skips most of a set by a mask of last bytes and by buckets; a
// plain scan of every word, folding the name's case, must give the same
// answer for every word of every set and for the names one edit away.
TEST(ReservedWords, LookupAgreesWithScan) {
  std::vector<std::pair<const char*, const ReservedWords*>> sets(std::begin(kTargetSets),
                                                                 std::end(kTargetSets));
  sets.push_back({"clause", &clause_words()});
  sets.push_back({"table syntax", &table_syntax_words()});
  const auto scan = [](const ReservedWords& set, std::string_view name) {
    for (std::size_t i = 0; i < set.size(); ++i) {
      const std::string_view word = set.word(i);
      if (word.size() != name.size()) continue;
      bool same = true;
      for (std::size_t k = 0; k < word.size(); ++k) same = same && fold_lower(name[k]) == word[k];
      if (same) return true;
    }
    return false;
  };
  const std::vector<std::string> names = words_and_neighbours(sets);
  for (const auto& [label, set] : sets) {
    std::size_t found = 0;
    for (const std::string& name : names) {
      const bool expected = scan(*set, name);
      found += expected;
      EXPECT_EQ(set->contains(name), expected) << label << ": \"" << name << "\"";
    }
    // The scan itself finds every word of the set.
    EXPECT_GE(found, set->size()) << label;
  }
}

// Names are quoted by one lookup in a target's set joined with the clause
// words: it holds exactly the words of the two.
TEST(ReservedWords, TargetSetWithClauseWordsIsTheUnion) {
  std::vector<std::pair<const char*, const ReservedWords*>> sets(std::begin(kTargetSets),
                                                                 std::end(kTargetSets));
  sets.push_back({"clause", &clause_words()});
  const std::vector<std::string> names = words_and_neighbours(sets);
  for (const auto& [label, set] : kTargetSets) {
    const ReservedWords* joined = set->with_clause_words();
    ASSERT_NE(joined, nullptr) << label;
    for (const std::string& name : names) {
      EXPECT_EQ(joined->contains(name), set->contains(name) || clause_words().contains(name))
          << label << ": \"" << name << "\"";
    }
  }
}

}  // namespace
}  // namespace tarnwick
