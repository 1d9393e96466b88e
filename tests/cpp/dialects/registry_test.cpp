// The dialect registry, the per-dialect settings and ORDER BY ALL.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "dialects/dialect_settings.h"
#include "dialects/mod.h"
#include "dialects/order_by_all.h"
#include "dialects/settings_builders.h"
#include "expressions/nodes.h"
#include "tokens/tokenizer_settings.h"

namespace tarnwick {
namespace {

using D = DialectType;

TEST(DialectNames, AllNamesResolveInOrder) {
  const char* names[] = {"generic",    "postgresql", "mysql",       "bigquery",    "snowflake", "duckdb",
                         "sqlite",     "hive",       "spark",       "trino",       "presto",    "redshift",
                         "tsql",       "oracle",     "clickhouse",  "databricks",  "athena",    "teradata",
                         "doris",      "starrocks",  "materialize", "risingwave",  "singlestore", "cockroachdb",
                         "tidb",       "druid",      "solr",        "tableau",     "dune",      "fabric",
                         "drill",      "dremio",     "exasol",      "datafusion",  "hana",      "vertica"};
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    auto r = parse_dialect_name(names[i]);
    ASSERT_TRUE(r.ok()) << names[i];
    EXPECT_EQ(static_cast<std::size_t>(*r), i) << names[i];
    EXPECT_EQ(dialect_name(*r), names[i]);
    auto d = lookup_dialect(names[i]);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->dialect_type, *r);
    ASSERT_TRUE(d->tokenizer_settings && d->settings && d->transform);
  }
}

TEST(DialectNames, AliasesCaseAndUnknownNames) {
  const std::pair<const char*, D> aliases[] = {
      {"POSTGRES", D::PostgreSQL}, {"postgres", D::PostgreSQL}, {"PostgreSQL", D::PostgreSQL},
      {"spark2", D::Spark},        {"MSSQL", D::TSQL},          {"sqlserver", D::TSQL},
      {"memsql", D::SingleStore},  {"cockroach", D::CockroachDB}, {"saphana", D::Hana},
      {"sap_hana", D::Hana},       {"arrow-datafusion", D::DataFusion}, {"arrow_datafusion", D::DataFusion},
      {"", D::Generic}};
  for (const auto& [name, type] : aliases) {
    auto r = parse_dialect_name(name);
    ASSERT_TRUE(r.ok()) << name;
    EXPECT_EQ(*r, type) << name;
  }
  for (const std::string& bad : std::vector<std::string>{"nosuch", "NoSuch", "postgres ", std::string(100, 'x')}) {
    auto r = parse_dialect_name(bad);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, ErrorKind::Parse);
    EXPECT_EQ(r.error().message, "Unknown dialect: " + bad);
    EXPECT_EQ(r.error().line, 0u);
    EXPECT_EQ(r.error().column, 0u);
    EXPECT_FALSE(lookup_dialect(bad).has_value());
  }
}

TEST(Registry, SharesRecordsAndTransforms) {
  const Dialect a = dialect_for_type(D::PostgreSQL);
  const Dialect b = dialect_for_type(D::PostgreSQL);
  EXPECT_EQ(a.tokenizer_settings.get(), b.tokenizer_settings.get());
  EXPECT_EQ(a.settings.get(), b.settings.get());
  const Dialect trino = dialect_for_type(D::Trino);
  const Dialect dune = dialect_for_type(D::Dune);
  EXPECT_NE(trino.settings.get(), dune.settings.get());
  EXPECT_NE(trino.tokenizer_settings.get(), dune.tokenizer_settings.get());
  EXPECT_EQ(trino.transform, dune.transform);
  EXPECT_EQ(dialect_for_type(D::Generic).transform, &identity_transform);
  EXPECT_EQ(dialect_for_type(D::Hana).transform, &identity_transform);
  EXPECT_EQ(lookup_dialect("athena")->settings_for_statement, &athena_settings_for_statement);
  EXPECT_EQ(lookup_dialect("trino")->settings_for_statement, nullptr);
}

TEST(Registry, IdentityTransformReturnsTheTree) {
  ast::Column column;
  column.name.name = "x";
  const Expression tree = Expression::make<Kind::Column>(std::move(column));
  for (D d : {D::Generic, D::Hana, D::PostgreSQL, D::Dune}) {
    auto r = dialect_for_type(d).transform(tree);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, tree);
  }
}

TEST(Registry, ConcurrentFirstRequestsBuildOneRecord) {
  std::vector<std::thread> threads;
  std::vector<const DialectSettings*> seen(32);
  std::atomic<bool> go{false};
  for (std::size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&, i] {
      while (!go.load()) {
      }
      seen[i] = dialect_for_type(D::Vertica).settings.get();
    });
  }
  go = true;
  for (auto& t : threads) t.join();
  for (const DialectSettings* p : seen) EXPECT_EQ(p, seen[0]);
}

// ------------------------------------------------------ per-dialect settings

TEST(DialectSettingsRecord, GenericIsTheDefaultRecord) {
  const DialectSettings& generic = *dialect_for_type(D::Generic).settings;
  EXPECT_EQ(generic, DialectSettings{});
  EXPECT_FALSE(generic.target_dialect.has_value());
  EXPECT_EQ(generic.max_parser_depth, 1024u);
  EXPECT_EQ(generic.max_input_bytes, 16777216u);
  EXPECT_EQ(generic.indent_unit, "  ");
  EXPECT_EQ(generic.unsupported_level, ErrorLevel::Warn);
}

TEST(DialectSettingsRecord, EveryDialect) {
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const auto type = static_cast<D>(i);
    const DialectSettings& s = *dialect_for_type(type).settings;
    EXPECT_EQ(s.name_quote, s.identifier_quote_start) << dialect_name(type);
    EXPECT_TRUE(s.uppercase_keywords);
    EXPECT_EQ(s.column_constraint_scan, type != D::TSQL) << dialect_name(type);
    if (type != D::Generic) {
      EXPECT_EQ(s.target_dialect, type) << dialect_name(type);
    }
    EXPECT_FALSE(s.source_dialect.has_value());
  }
}

TEST(DialectSettingsRecord, Differences) {
  EXPECT_EQ(dialect_for_type(D::ClickHouse).settings->max_ast_depth, 4096u);
  EXPECT_EQ(dialect_for_type(D::ClickHouse).settings->max_function_call_depth, 512u);
  EXPECT_EQ(dialect_for_type(D::PostgreSQL).settings->max_ast_depth, 512u);
  EXPECT_EQ(dialect_for_type(D::MySQL).settings->identifier_quote_start, U'`');
  EXPECT_EQ(dialect_for_type(D::TSQL).settings->identifier_quote_start, U'[');
  EXPECT_EQ(dialect_for_type(D::TSQL).settings->identifier_quote_end, U']');
  EXPECT_EQ(dialect_for_type(D::TSQL).settings->limit_style, 1);
  EXPECT_EQ(dialect_for_type(D::Oracle).settings->limit_style, 2);
  EXPECT_EQ(dialect_for_type(D::BigQuery).settings->table_properties_keyword, "OPTIONS");
  EXPECT_EQ(dialect_for_type(D::Spark).settings->struct_field_type_separator, ": ");
  EXPECT_FALSE(dialect_for_type(D::Spark).settings->function_body_as_keyword);
  EXPECT_TRUE(dialect_for_type(D::Hive).settings->function_body_as_keyword);
  EXPECT_EQ(dialect_for_type(D::DataFusion).settings->function_name_case, 1);
  EXPECT_EQ(dialect_for_type(D::Drill).settings->function_name_case, 2);
  EXPECT_EQ(dialect_for_type(D::Drill).settings->identifier_quote_start, U'`');
  EXPECT_EQ(dialect_for_type(D::StarRocks).settings->insert_overwrite_phrase, " OVERWRITE");
  EXPECT_TRUE(dialect_for_type(D::Exasol).settings->lowercase_window_frame_keywords);
}

TEST(DialectTokenizerSettings, Differences) {
  auto tok = [](D d) -> const TokenizerSettings& { return *dialect_for_type(d).tokenizer_settings; };
  EXPECT_FALSE(tok(D::Teradata).single_tokens.contains(U'%'));
  EXPECT_TRUE(tok(D::Generic).single_tokens.contains(U'%'));
  for (D d : {D::Hive, D::Spark, D::Databricks}) {
    EXPECT_EQ(tok(d).identifier_quotes.size(), 1u);
    EXPECT_EQ(tok(d).number_suffixes.size(), 6u);
  }
  EXPECT_TRUE(tok(D::Hive).raw_string_backslash_quote);
  EXPECT_FALSE(tok(D::Spark).raw_string_backslash_quote);
  EXPECT_FALSE(tok(D::Databricks).raw_string_backslash_quote);
  for (D d : {D::TSQL, D::Fabric, D::SQLite, D::Exasol, D::Tableau})
    EXPECT_EQ(tok(d).identifier_quotes.find(U'['), U']') << dialect_name(d);
  for (D d : {D::MySQL, D::BigQuery, D::StarRocks}) {
    EXPECT_FALSE(tok(d).identifier_quotes.contains(U'"'));
    EXPECT_TRUE(tok(d).identifier_quotes.contains(U'`'));
  }
  for (D d : {D::Snowflake, D::SQLite, D::Teradata, D::Vertica, D::Trino, D::Presto, D::Dune, D::Redshift, D::Oracle,
              D::Athena, D::Doris, D::StarRocks, D::SingleStore, D::TiDB, D::Hana})
    EXPECT_FALSE(tok(d).nested_comments) << dialect_name(d);
  for (D d : {D::Generic, D::PostgreSQL, D::MySQL, D::DuckDB, D::ClickHouse, D::TSQL})
    EXPECT_TRUE(tok(d).nested_comments) << dialect_name(d);
  EXPECT_EQ(tok(D::MySQL).escape_follow_chars.size(), 8u);
  EXPECT_EQ(tok(D::Snowflake).escape_follow_chars.size(), 18u);
  EXPECT_TRUE(tok(D::ClickHouse).has_backslash_escape());
  EXPECT_FALSE(tok(D::PostgreSQL).has_backslash_escape());
}

TEST(AthenaSettings, QuoteByStatementKind) {
  auto quote_of = [](const Expression& e) { return athena_settings_for_statement(e).identifier_quote_start; };
  EXPECT_EQ(quote_of(Expression::make<Kind::DropTable>()), U'`');
  EXPECT_EQ(quote_of(Expression::make<Kind::Show>()), U'`');
  EXPECT_EQ(quote_of(Expression::make<Kind::Select>()), U'"');
  EXPECT_EQ(quote_of(Expression::make<Kind::Insert>()), U'"');
  ast::CreateTable external;
  external.table_modifier = "external";
  EXPECT_EQ(quote_of(Expression::make<Kind::CreateTable>(std::move(external))), U'`');
  EXPECT_EQ(quote_of(Expression::make<Kind::CreateTable>()), U'`');
  ast::CreateTable ctas;
  ctas.as_select = Expression::make<Kind::Select>();
  const DialectSettings s = athena_settings_for_statement(Expression::make<Kind::CreateTable>(std::move(ctas)));
  EXPECT_EQ(s.identifier_quote_start, U'"');
  EXPECT_EQ(s.identifier_quote_end, U'"');
  EXPECT_EQ(s.name_quote, U'"');
  EXPECT_FALSE(s.table_comment_with_equals);
  EXPECT_EQ(s.target_dialect, D::Athena);
}

// ------------------------------------------------------------ ORDER BY ALL

ast::Ordered all_item(const char* word, bool desc, std::optional<bool> nulls_first = std::nullopt) {
  ast::Ordered item;
  ast::Var var;
  var.this_ = word;
  item.this_ = Expression::make<Kind::Var>(std::move(var));
  item.desc = desc;
  item.nulls_first = nulls_first;
  return item;
}

std::string number_text(const ast::Ordered& item) {
  return std::get<ast::Literal::Number>(item.this_.get<Kind::Literal>().value)._0;
}

TEST(OrderByAll, ExpandsToPositions) {
  std::vector<ast::Ordered> list = {all_item("all", true, false)};
  ASSERT_TRUE(expand_order_by_all(list, true, 3, D::DuckDB, D::PostgreSQL).ok());
  ASSERT_EQ(list.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(number_text(list[i]), std::to_string(i + 1));
    EXPECT_TRUE(list[i].desc);
    EXPECT_EQ(list[i].nulls_first, false);
  }
  std::vector<ast::Ordered> none = {all_item("ALL", false)};
  ASSERT_TRUE(expand_order_by_all(none, true, 0, D::DuckDB, D::PostgreSQL).ok());
  EXPECT_TRUE(none.empty());
}

TEST(OrderByAll, LeavesOtherListsAlone) {
  std::vector<ast::Ordered> two = {all_item("ALL", false), all_item("x", false)};
  ASSERT_TRUE(expand_order_by_all(two, true, 3, D::DuckDB, D::MySQL).ok());
  EXPECT_EQ(two.size(), 2u);
  std::vector<ast::Ordered> other = {all_item("alls", false)};
  ASSERT_TRUE(expand_order_by_all(other, true, 3, D::DuckDB, D::MySQL).ok());
  EXPECT_EQ(other.size(), 1u);
}

TEST(OrderByAll, Refusals) {
  std::vector<ast::Ordered> star = {all_item("ALL", false)};
  auto r = expand_order_by_all(star, false, 0, D::DuckDB, D::PostgreSQL);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, ErrorKind::Unsupported);
  EXPECT_EQ(r.error().dialect, "postgresql");
  EXPECT_EQ(r.error().message,
            "ORDER BY ALL over a projection with an unknown column count (*, COLUMNS(...), or UNION BY NAME) cannot "
            "be expanded to positional ORDER BY");
  EXPECT_EQ(star.size(), 1u);

  std::vector<ast::Ordered> asc = {all_item("ALL", false)};
  auto m = expand_order_by_all(asc, true, 2, D::DuckDB, D::MySQL);
  ASSERT_FALSE(m.ok());
  EXPECT_EQ(m.error().dialect, "mysql");
  EXPECT_EQ(m.error().message,
            "ORDER BY ALL's NULL ordering (MySQL's default NULL placement does not match and cannot be emulated with "
            "positional ordering)");
  EXPECT_EQ(asc.size(), 1u);
}

TEST(OrderByAll, MysqlTargetWhenPlacementsAgree) {
  std::vector<ast::Ordered> desc = {all_item("ALL", true)};
  ASSERT_TRUE(expand_order_by_all(desc, true, 2, D::DuckDB, D::MySQL).ok());
  EXPECT_EQ(desc.size(), 2u);
  std::vector<ast::Ordered> spark = {all_item("ALL", false)};
  ASSERT_TRUE(expand_order_by_all(spark, true, 2, D::Spark, D::MySQL).ok());
  ASSERT_EQ(spark.size(), 2u);
  EXPECT_FALSE(spark[0].nulls_first.has_value());
  std::vector<ast::Ordered> explicit_first = {all_item("ALL", false, true)};
  ASSERT_TRUE(expand_order_by_all(explicit_first, true, 1, D::DuckDB, D::MySQL).ok());
  EXPECT_FALSE(explicit_first[0].nulls_first.has_value());
}

}  // namespace
}  // namespace tarnwick
