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

// Builds property nodes field by field, without the parser, and compares the SQL written for a
// target dialect with a literal string. A Rec is filled, then moved or copied into an Expression,
// and a table pairs the finished nodes with targets, so one node can be checked under two
// dialects. The pretty layout is checked on a parsed CREATE TABLE instead, and the last test
// covers column lists and the words of ANALYZE.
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
  // The input half of the pair stays unset, so the clause has to leave it out rather than write an
  // empty one.
  formats.output_format = str("o");
  const Expression formats_node = Expression::make<Kind::InputOutputFormat>(std::move(formats));

  Rec<Kind::DataBlocksizeProperty> block;
  block.maximum = boolean(true);
  block.default_ = boolean(true);
  const Expression block_node = Expression::make<Kind::DataBlocksizeProperty>(std::move(block));

  Rec<Kind::JournalProperty> journal;
  // The record is copied here, not moved, because the same variable gets its fields below. This
  // node keeps the empty state and must give the bare word JOURNAL.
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
  // Nothing is set on this record, yet the expected text is a complete setting: with no choice
  // made, the checksum is written as OFF.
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
  // A tuple without items must still leave its parentheses, so that the result is SORTKEY() and
  // not a bare keyword.
  sort_key.this_ = tuple({});
  const Expression sort_key_node = Expression::make<Kind::SortKeyProperty>(std::move(sort_key));

  struct Case {
    const char* name;
    // Held by reference, so the node has to outlive the table. The rows name locals of the test; a
    // temporary built inside a row would not be owned by it.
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
  // Keyword case is a choice made while writing, so the nodes from the table can be written again
  // in lower case. Spacing, punctuation and the quoting of the option key stay as they were.
  EXPECT_EQ(lower_keywords(options_node, D::BigQuery), "options (`a b`=1, c='x')");
  EXPECT_EQ(lower_keywords(fallback_node, D::Teradata), "no fallback protection");
}

TEST(GeneratorKeywordProperties, OptionsPrettyLayout) {
  auto tree = parse_one_sql("CREATE TABLE t (a INT64) OPTIONS (x = 1, y = 2)", D::BigQuery);
  ASSERT_TRUE(tree.ok());
  const std::string text = pretty_sql(*tree, D::BigQuery);
  // The search is for the OPTIONS block alone, which leaves the layout of the rest of the CREATE
  // statement open. One option per line, indented by two spaces, is what matters here.
  EXPECT_NE(text.find("OPTIONS (\n  x=1,\n  y=2\n)"), std::string::npos) << text;
}

TEST(GeneratorStatementParts, ColumnListsAndStatisticsWordsStayNames) {
  Rec<Kind::Schema> schema;
  schema.expressions.push_back(col("a"));
  // Made from a copy before the table name is set, so one column list gives both forms: "(a)" on
  // its own and "t (a)" once this_ is filled.
  const Expression bare_list = Expression::make<Kind::Schema>(schema);
  schema.this_ = table_node("t");
  const Expression named_list = Expression::make<Kind::Schema>(schema);

  // A statistics word that is not plain words is a name, quoted as one.
  Rec<Kind::AnalyzeStatistics> stats;
  stats.kind = "COMPUTE";
  stats.this_ = ident("x; DROP TABLE t");
  const Expression stats_node = Expression::make<Kind::AnalyzeStatistics>(std::move(stats));
  Rec<Kind::AnalyzeStatistics> bad_kind;
  // Unlike this_, the kind is keyword text that cannot be quoted as a name. A value that is more
  // than a plain word is therefore replaced by a comment, while STATISTICS is still written.
  bad_kind.kind = "COMPUTE; DROP";
  const Expression bad_kind_node = Expression::make<Kind::AnalyzeStatistics>(std::move(bad_kind));

  EXPECT_EQ(sql_for(bare_list, D::PostgreSQL), "(a)");
  EXPECT_EQ(sql_for(named_list, D::PostgreSQL), "t (a)");
  EXPECT_EQ(sql_for(stats_node, D::Spark), "COMPUTE STATISTICS `x; DROP TABLE t`");
  EXPECT_EQ(sql_for(bad_kind_node, D::Spark),
            "/* ANALYZE statistics kind that is not a plain SQL word cannot be written */ STATISTICS");
}

}  // namespace
}  // namespace tarnwick::gen_test
