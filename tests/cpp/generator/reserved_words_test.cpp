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
  EXPECT_EQ(reserved_words_postgresql().size(), 135u);
  EXPECT_EQ(reserved_words_duckdb().size(), 146u);
  EXPECT_EQ(reserved_words_bigquery().size(), 134u);
  EXPECT_EQ(reserved_words_trino().size(), 137u);
  EXPECT_EQ(reserved_words_mysql().size(), 263u);
  EXPECT_EQ(reserved_words_doris().size(), 376u);
  EXPECT_EQ(reserved_words_singlestore().size(), 543u);
}

TEST(ReservedWords, ByTarget) {
  struct Case {
    const char* word;
    std::vector<D> reserved;
    std::vector<D> not_reserved;
  };
  const Case cases[] = {
      {"table",
       {D::SQLite, D::Redshift, D::StarRocks, D::Trino, D::DuckDB, D::Druid, D::Vertica, D::Athena},
       {D::PostgreSQL, D::MySQL, D::TiDB, D::Doris, D::SingleStore, D::BigQuery}},
      {"values", {D::PostgreSQL, D::MySQL}, {D::DuckDB, D::BigQuery, D::Redshift}},
      {"key", {D::PostgreSQL, D::MySQL}, {D::DuckDB, D::BigQuery, D::Trino, D::Redshift}},
      {"SeLeCt",
       {D::PostgreSQL, D::Hana},
       {D::Generic, D::Snowflake, D::Hive, D::Spark, D::TSQL, D::Oracle, D::ClickHouse, D::Databricks,
        D::Teradata, D::Solr, D::Fabric}},
      {"all", {D::MySQL}, {D::SingleStore}},
  };
  for (const Case& c : cases) {
    for (D d : c.reserved) EXPECT_TRUE(is_reserved_word(c.word, d)) << c.word << " " << dialect_name(d);
    for (D d : c.not_reserved) EXPECT_FALSE(is_reserved_word(c.word, d)) << c.word << " " << dialect_name(d);
  }
  EXPECT_FALSE(is_reserved_word("select", std::nullopt));
  EXPECT_FALSE(is_reserved_word(std::string(129, 'a'), D::PostgreSQL));
}

}  // namespace
}  // namespace tarnwick
