// Keyword properties of CREATE statements (ENGINE, OPTIONS, DISTSTYLE,
// SORTKEY, the Teradata table options, ...), the statement parts written
// beside them (ANALYZE ... STATISTICS / VALIDATE, ALTER SESSION items,
// QUERY_BAND, column lists of COPY), EXPLAIN where there is no DESCRIBE,
// and runs of added constraints.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "parser/parse.h"
#include "statements_support.h"

namespace tarnwick::gen_test {
namespace {

struct TextCase {
  D read;
  const char* sql;
  D write;
  const char* expected;
};

std::string written(const TextCase& c) {
  auto tree = parse_one_sql(c.sql, c.read);
  if (!tree.ok()) return "PARSE ERROR: " + tree.error().to_string();
  return sql_for(*tree, c.write);
}

void check_text(const std::vector<TextCase>& cases) {
  for (const auto& c : cases) EXPECT_EQ(written(c), c.expected) << dialect_name(c.read) << ": " << c.sql;
}

TEST(GeneratorKeywordProperties, TableProperties) {
  check_text({
      // ClickHouse writes ENGINE=x; every other target ENGINE = x.
      {D::ClickHouse, "CREATE TABLE t (a Int32) ENGINE = Memory", D::ClickHouse,
       "CREATE TABLE t (a Int32) ENGINE=Memory"},
      {D::ClickHouse, "CREATE TABLE t (a Int32) ENGINE = Memory", D::Generic,
       "CREATE TABLE t (a Int32) ENGINE = Memory"},
      // ClickHouse's reader marks every AS query parenthesized: written back
      // for ClickHouse the query keeps its bare form.
      {D::ClickHouse, "CREATE TABLE b ENGINE = Memory AS SELECT * FROM t", D::ClickHouse,
       "CREATE TABLE b ENGINE=Memory AS SELECT * FROM t"},
      {D::ClickHouse, "CREATE TABLE b ENGINE = Memory AS SELECT * FROM t", D::Generic,
       "CREATE TABLE b ENGINE = Memory AS (SELECT * FROM t)"},
      {D::BigQuery, "CREATE TABLE t (a INT64) OPTIONS (description = 'it''s')", D::BigQuery,
       "CREATE TABLE t (a INT64) OPTIONS (description='it\\'s')"},
      {D::BigQuery, "CREATE TABLE t (a INT64) OPTIONS ()", D::BigQuery,
       "CREATE TABLE t (a INT64) OPTIONS ()"},
      {D::Redshift, "CREATE TABLE t (a INT, b INT) DISTSTYLE KEY DISTKEY (a) SORTKEY (a, b)", D::Redshift,
       "CREATE TABLE t (a INTEGER, b INTEGER) DISTSTYLE KEY DISTKEY(a) SORTKEY(a, b)"},
      {D::Redshift, "CREATE TABLE t (a INT) COMPOUND SORTKEY (a)", D::Redshift,
       "CREATE TABLE t (a INTEGER) COMPOUND SORTKEY(a)"},
  });
}

TEST(GeneratorKeywordProperties, NodesBuiltDirectly) {
  Rec<Kind::OptionsProperty> options;
  options.entries.push_back({name("a b"), num("1")});
  options.entries.push_back({name("c"), str("x")});
  const Expression options_node = Expression::make<Kind::OptionsProperty>(std::move(options));

  Rec<Kind::TransientProperty> transient;
  const Expression transient_node = Expression::make<Kind::TransientProperty>(transient);

  Rec<Kind::IncludeProperty> include;
  include.this_ = col("c");
  include.alias = "x y";
  const Expression include_node = Expression::make<Kind::IncludeProperty>(std::move(include));

  Rec<Kind::InputOutputFormat> formats;
  formats.output_format = str("o");
  const Expression formats_node = Expression::make<Kind::InputOutputFormat>(std::move(formats));

  Rec<Kind::DataBlocksizeProperty> block;
  block.maximum = boolean(true);
  block.default_ = boolean(true);
  const Expression block_node = Expression::make<Kind::DataBlocksizeProperty>(std::move(block));

  Rec<Kind::JournalProperty> journal;
  const Expression journal_node = Expression::make<Kind::JournalProperty>(journal);
  journal.no = boolean(true);
  journal.local = var("LOCAL");
  journal.after = boolean(true);
  const Expression after_journal_node = Expression::make<Kind::JournalProperty>(journal);

  Rec<Kind::FallbackProperty> fallback;
  fallback.no = boolean(true);
  fallback.protection = boolean(true);
  const Expression fallback_node = Expression::make<Kind::FallbackProperty>(std::move(fallback));

  Rec<Kind::ChecksumProperty> checksum;
  const Expression checksum_node = Expression::make<Kind::ChecksumProperty>(checksum);

  Rec<Kind::FreespaceProperty> freespace;
  freespace.this_ = num("10");
  freespace.percent = boolean(true);
  const Expression freespace_node = Expression::make<Kind::FreespaceProperty>(std::move(freespace));

  Rec<Kind::BlockCompressionProperty> compression;
  compression.autotemp = col("x");
  const Expression compression_node =
      Expression::make<Kind::BlockCompressionProperty>(std::move(compression));

  Rec<Kind::SortKeyProperty> sort_key;
  sort_key.this_ = tuple({});
  const Expression sort_key_node = Expression::make<Kind::SortKeyProperty>(std::move(sort_key));

  struct Case {
    const char* name;
    const Expression& tree;
    D target;
    const char* expected;
  };
  const Case cases[] = {
      // Option keys are names: quoted when they are not plain words.
      {"options", options_node, D::BigQuery, "OPTIONS (`a b`=1, c='x')"},
      {"transient for snowflake", transient_node, D::Snowflake, "TRANSIENT"},
      {"transient dropped", transient_node, D::PostgreSQL, ""},
      // The alias is a name kept as text and goes through the quoting routine.
      {"include alias", include_node, D::PostgreSQL, "INCLUDE c AS \"x y\""},
      {"output format only", formats_node, D::Hive, "OUTPUTFORMAT 'o'"},
      {"block size: maximum wins over default", block_node, D::Teradata, "DATABLOCKSIZE=MAXIMUM"},
      {"journal", journal_node, D::Teradata, "JOURNAL"},
      {"no local after journal", after_journal_node, D::Teradata, "NO LOCAL AFTER JOURNAL"},
      {"fallback", fallback_node, D::Teradata, "NO FALLBACK PROTECTION"},
      {"checksum off", checksum_node, D::Teradata, "CHECKSUM=OFF"},
      {"freespace", freespace_node, D::Teradata, "FREESPACE=10 PERCENT"},
      {"autotemp", compression_node, D::Teradata, "BLOCKCOMPRESSION=AUTOTEMP(x)"},
      {"empty sort key", sort_key_node, D::Redshift, "SORTKEY()"},
  };
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.tree, c.target), c.expected) << c.name;
  EXPECT_EQ(lower_keywords(options_node, D::BigQuery), "options (`a b`=1, c='x')");
  EXPECT_EQ(lower_keywords(fallback_node, D::Teradata), "no fallback protection");
}

TEST(GeneratorKeywordProperties, OptionsPrettyLayout) {
  auto tree = parse_one_sql("CREATE TABLE t (a INT64) OPTIONS (x = 1, y = 2)", D::BigQuery);
  ASSERT_TRUE(tree.ok());
  const std::string text = pretty_sql(*tree, D::BigQuery);
  EXPECT_NE(text.find("OPTIONS (\n  x=1,\n  y=2\n)"), std::string::npos) << text;
}

TEST(GeneratorStatementParts, AnalyzeSessionQueryBandAndExplain) {
  check_text({
      {D::Spark, "ANALYZE TABLE t COMPUTE STATISTICS NOSCAN", D::Spark,
       "ANALYZE TABLE t COMPUTE STATISTICS NOSCAN"},
      {D::Spark, "ANALYZE TABLE t COMPUTE STATISTICS FOR ALL COLUMNS", D::Spark,
       "ANALYZE TABLE t COMPUTE STATISTICS FOR ALL COLUMNS"},
      {D::Databricks, "ANALYZE TABLE t COMPUTE STATISTICS FOR COLUMNS a, b", D::Databricks,
       "ANALYZE TABLE t COMPUTE STATISTICS FOR COLUMNS a, b"},
      {D::Databricks, "ANALYZE TABLE t COMPUTE DELTA STATISTICS", D::Databricks,
       "ANALYZE TABLE t COMPUTE DELTA STATISTICS"},
      {D::Oracle, "ANALYZE TABLE t VALIDATE STRUCTURE CASCADE FAST", D::Oracle,
       "ANALYZE TABLE t VALIDATE STRUCTURE CASCADE FAST"},
      {D::Oracle, "ANALYZE TABLE t VALIDATE STRUCTURE CASCADE COMPLETE OFFLINE INTO bad_rows", D::Oracle,
       "ANALYZE TABLE t VALIDATE STRUCTURE CASCADE COMPLETE OFFLINE INTO bad_rows"},
      {D::Snowflake, "ALTER SESSION SET QUERY_TAG = 'nightly', TIMEZONE = 'UTC'", D::Snowflake,
       "ALTER SESSION SET QUERY_TAG = 'nightly', TIMEZONE = 'UTC'"},
      // SET belongs to the statement in Teradata; other targets write the
      // band alone.
      {D::Teradata, "SET QUERY_BAND = 'app=etl;' UPDATE FOR SESSION", D::Teradata,
       "SET QUERY_BAND = 'app=etl;' UPDATE FOR SESSION"},
      {D::Teradata, "SET QUERY_BAND = 'app=etl;' FOR TRANSACTION", D::Generic,
       "QUERY_BAND = 'app=etl;' FOR TRANSACTION"},
      {D::PostgreSQL, "COPY t (a, b) FROM 'f.csv' WITH (FORMAT csv)", D::PostgreSQL,
       "COPY t (a, b) FROM 'f.csv' WITH (FORMAT csv)"},
      // PostgreSQL and SQLite have no DESCRIBE: a described query is EXPLAIN.
      {D::PostgreSQL, "EXPLAIN ANALYZE SELECT a FROM t", D::PostgreSQL, "EXPLAIN ANALYZE SELECT a FROM t"},
      {D::PostgreSQL, "EXPLAIN SELECT a FROM t", D::Redshift, "EXPLAIN SELECT a FROM t"},
      {D::SQLite, "EXPLAIN SELECT a FROM t", D::SQLite, "EXPLAIN SELECT a FROM t"},
      {D::DuckDB, "DESCRIBE SELECT a FROM t", D::DuckDB, "DESCRIBE SELECT a FROM t"},
  });
}

TEST(GeneratorStatementParts, ColumnListsAndStatisticsWordsStayNames) {
  Rec<Kind::Schema> schema;
  schema.expressions.push_back(col("a"));
  const Expression bare_list = Expression::make<Kind::Schema>(schema);
  schema.this_ = table_node("t");
  const Expression named_list = Expression::make<Kind::Schema>(schema);

  // A statistics word that is not plain words is a name, quoted as one.
  Rec<Kind::AnalyzeStatistics> stats;
  stats.kind = "COMPUTE";
  stats.this_ = ident("x; DROP TABLE t");
  const Expression stats_node = Expression::make<Kind::AnalyzeStatistics>(std::move(stats));
  Rec<Kind::AnalyzeStatistics> bad_kind;
  bad_kind.kind = "COMPUTE; DROP";
  const Expression bad_kind_node = Expression::make<Kind::AnalyzeStatistics>(std::move(bad_kind));

  EXPECT_EQ(sql_for(bare_list, D::PostgreSQL), "(a)");
  EXPECT_EQ(sql_for(named_list, D::PostgreSQL), "t (a)");
  EXPECT_EQ(sql_for(stats_node, D::Spark), "COMPUTE STATISTICS `x; DROP TABLE t`");
  EXPECT_EQ(sql_for(bad_kind_node, D::Spark),
            "/* ANALYZE statistics kind that is not a plain SQL word cannot be written */ STATISTICS");
}

// Only T-SQL reads one ADD for a run of added constraints; MySQL and
// PostgreSQL need ADD before each.
TEST(GeneratorAlterTable, AddedConstraintRuns) {
  check_text({
      {D::MySQL, "ALTER TABLE t ADD CONSTRAINT f FOREIGN KEY (a) REFERENCES u (id), ADD UNIQUE (b)", D::MySQL,
       "ALTER TABLE t ADD CONSTRAINT f FOREIGN KEY (a) REFERENCES u (id), ADD UNIQUE (b)"},
      {D::PostgreSQL, "ALTER TABLE t ADD CONSTRAINT c1 CHECK (a > 0), ADD CONSTRAINT c2 CHECK (b > 0)",
       D::PostgreSQL, "ALTER TABLE t ADD CONSTRAINT c1 CHECK (a > 0), ADD CONSTRAINT c2 CHECK (b > 0)"},
      {D::PostgreSQL, "ALTER TABLE t ADD CONSTRAINT c1 CHECK (a > 0), ADD CONSTRAINT c2 CHECK (b > 0)",
       D::TSQL, "ALTER TABLE t ADD CONSTRAINT c1 CHECK (a > 0), CONSTRAINT c2 CHECK (b > 0)"},
  });
}

}  // namespace
}  // namespace tarnwick::gen_test
