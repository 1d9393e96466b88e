// The reserved-word sets that decide which identifiers are quoted on output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/core/reserved_words.h"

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

}  // namespace
}  // namespace tarnwick
