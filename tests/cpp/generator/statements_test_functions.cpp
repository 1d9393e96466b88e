// MATCH_RECOGNIZE, the SQL/JSON functions, JSON_OBJECT and the JSON
// aggregates, LISTAGG, XMLTABLE, hierarchies, table properties, TRUNCATE()
// and MATCH ... AGAINST.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "expressions/nodes/xml_functions.h"
#include "generator/expressions/statement_functions.h"
#include "statements_support.h"

namespace tarnwick::gen_test {
namespace {

struct Case {
  const char* name;
  Expression tree;
  D target;
  std::string expected;
};

void check(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.tree, c.target), c.expected) << c.name;
}

// --------------------------------------------------------- MATCH_RECOGNIZE

Expression full_match_recognize() {
  Rec<Kind::MatchRecognize> m;
  m.this_ = ident("t");
  m.partition_by = std::vector<Expression>{col("a"), col("b")};
  m.order_by = std::vector<ast::Ordered>{ordered(col("ts"))};
  ast::MatchRecognizeMeasure measure;
  Rec<Kind::Alias> alias;
  alias.this_ = col("x");
  alias.alias = name("m");
  measure.this_ = Expression::make<Kind::Alias>(std::move(alias));
  measure.window_frame = ast::MeasureSemantics::Running;
  ast::MatchRecognizeMeasure plain;
  plain.this_ = col("y");
  m.measures = std::vector<ast::MatchRecognizeMeasure>{std::move(measure), std::move(plain)};
  m.rows = ast::MatchRecognizeRows::OneRowPerMatch;
  m.after = ast::MatchRecognizeAfter(ast::MatchRecognizeAfter::ToLast{name("B")});
  m.pattern = "A B+";
  m.define =
      std::vector<std::tuple<ast::Identifier, Expression>>{{name("B"), bin<Kind::Gt>(col("x"), num("0"))}};
  m.alias = name("mr");
  m.alias_explicit_as = true;
  return Expression::make<Kind::MatchRecognize>(std::move(m));
}

TEST(GeneratorMatchRecognize, CompactAndPrettyLayouts) {
  Rec<Kind::MatchRecognize> empty;
  empty.this_ = ident("t");
  const Expression bare = Expression::make<Kind::MatchRecognize>(empty);
  check({
      {"no clauses", bare, D::Trino, "t MATCH_RECOGNIZE ()"},
      {"generic reported", bare, D::Generic, "t/* MATCH_RECOGNIZE not supported in this dialect */"},
  });
  EXPECT_EQ(pretty_sql(bare, D::Trino), "t\nMATCH_RECOGNIZE (\n)");
  EXPECT_EQ(immediate_sql(bare, D::PostgreSQL),
            "ERROR: Generation error: MATCH_RECOGNIZE not supported in this dialect");
  EXPECT_EQ(sql_for(full_match_recognize(), D::Snowflake),
            "t MATCH_RECOGNIZE (PARTITION BY a, b ORDER BY ts MEASURES RUNNING x AS m, y ONE ROW PER MATCH "
            "AFTER MATCH SKIP TO LAST B PATTERN (A B+) DEFINE B AS x > 0) AS mr");
  EXPECT_EQ(pretty_sql(full_match_recognize(), D::Oracle),
            "t\nMATCH_RECOGNIZE (\n  PARTITION BY a, b\n  ORDER BY\n    ts\n  MEASURES\n    RUNNING x AS "
            "m,\n    y\n"
            "  ONE ROW PER MATCH\n  AFTER MATCH SKIP TO LAST B\n  PATTERN (A B+)\n  DEFINE\n    B AS x > "
            "0\n) AS mr");
  EXPECT_EQ(lower_keywords(full_match_recognize(), D::Trino),
            "t match_recognize (partition by a, b order by ts measures running x as m, y one row per match "
            "after match skip to last B pattern (A B+) define B AS x > 0) as mr");
}

// ------------------------------------------------------ SQL/JSON functions

template <Kind K>
Expression json_fn(Expression path, bool arrow = false, bool hash = false) {
  ast::JsonExtractFunc f;
  f.this_ = col("doc");
  f.path = std::move(path);
  f.arrow_syntax = arrow;
  f.hash_arrow_syntax = hash;
  return Expression::make<K>(std::move(f));
}

TEST(GeneratorJsonPath, ShapesPerTarget) {
  auto cast_json = cast(col("doc"), ast::DataType(ast::DataType::Json{}));
  ast::JsonExtractFunc through_cast;
  through_cast.this_ = cast_json;
  through_cast.path = str("$.a");
  check({
      {"arrow scalar postgres", json_fn<Kind::JsonExtractScalar>(str("$.a"), true), D::PostgreSQL,
       "doc ->> '$.a'"},
      {"arrow scalar snowflake", json_fn<Kind::JsonExtractScalar>(str("$.a"), true), D::Snowflake,
       "JSON_EXTRACT_SCALAR(doc, '$.a')"},
      {"hash arrow redshift", json_fn<Kind::JsonExtract>(str("{a}"), false, true), D::Redshift,
       "doc #>> '{a}'"},
      {"postgres path keys", json_fn<Kind::JsonExtract>(str("$.a.b")), D::PostgreSQL,
       "JSON_EXTRACT_PATH(doc, 'a', 'b')"},
      {"redshift bracket keys", json_fn<Kind::JsonExtractScalar>(str("$.a[0][\"c d\"]")), D::Redshift,
       "JSON_EXTRACT_PATH_TEXT(doc, 'a', '0', 'c d')"},
      {"root path", json_fn<Kind::JsonExtract>(str("$")), D::PostgreSQL, "JSON_EXTRACT_PATH(doc)"},
      {"column path", json_fn<Kind::JsonExtract>(col("p")), D::PostgreSQL, "JSON_EXTRACT_PATH(doc, p)"},
      {"query keeps name", json_fn<Kind::JsonQuery>(str("$.a")), D::PostgreSQL, "JSON_QUERY(doc, '$.a')"},
      {"redshift drops json cast", Expression::make<Kind::JsonExtract>(through_cast), D::Redshift,
       "JSON_EXTRACT_PATH_TEXT(doc, 'a')"},
      {"key with quote", json_fn<Kind::JsonExtract>(str("$[\"it's\"]")), D::PostgreSQL,
       "JSON_EXTRACT_PATH(doc, 'it''s')"},
      {"no escapes in bracket runs", json_fn<Kind::JsonExtract>(str("$['it''s']")), D::PostgreSQL,
       "JSON_EXTRACT_PATH(doc, 'its')"},
  });
}

TEST(GeneratorJsonPath, WildcardStepsAreReportedNotLost) {
  EXPECT_EQ(sql_for(json_fn<Kind::JsonExtract>(str("$.items[*].name")), D::PostgreSQL),
            "JSON_EXTRACT_PATH(doc, 'items', 'name' /* JSON path wildcard [*] has no form in the target's "
            "path functions "
            "*/)");
  EXPECT_EQ(immediate_sql(json_fn<Kind::JsonExtract>(str("$.items[*].name")), D::PostgreSQL),
            "ERROR: Generation error: JSON path wildcard [*] has no form in the target's path functions");
  bool wildcard = false;
  EXPECT_EQ(split_json_path_keys("$.items[*].name", &wildcard), (std::vector<std::string>{"items", "name"}));
  EXPECT_TRUE(wildcard);
  EXPECT_EQ(split_json_path_keys("$."), std::vector<std::string>{});
  EXPECT_EQ(split_json_path_keys("a[]['x.y'"), (std::vector<std::string>{"a", "", "x.y"}));
}

TEST(GeneratorJsonPath, OptionsHanaAndRefusals) {
  ast::JsonExtractFunc f;
  f.this_ = col("doc");
  f.path = str("$.a");
  f.wrapper_option = "WITH WRAPPER";
  f.quotes_option = "KEEP QUOTES";
  f.on_scalar_string = true;
  f.on_error = "NULL ON ERROR";
  f.returning = ast::DataType(ast::DataType::Json{});
  EXPECT_EQ(sql_for(Expression::make<Kind::JsonQuery>(f), D::Oracle),
            "JSON_QUERY(doc, '$.a' WITH WRAPPER KEEP QUOTES ON SCALAR STRING NULL ON ERROR RETURNING JSON)");
  ast::JsonExtractFunc hana;
  hana.this_ = col("doc");
  hana.path = str("$.a");
  hana.source_dialect = D::Hana;
  EXPECT_EQ(lower_keywords(Expression::make<Kind::JsonValue>(hana), D::Hana), "JSON_VALUE(doc, '$.a')");
  EXPECT_EQ(sql_for(Expression::make<Kind::JsonValue>(hana), D::DuckDB),
            "ERROR: Unsupported: SQL/JSON path and error semantics have no verified target mapping is not "
            "supported in duckdb");
  ast::JsonExtractFunc options;
  options.this_ = col("doc");
  options.path = str("$.a");
  options.options = ast::JsonOptions{};
  EXPECT_EQ(sql_for(Expression::make<Kind::JsonValue>(std::move(options)), D::Generic),
            "ERROR: Unsupported: SQL/JSON behavior options have no verified target mapping is not supported "
            "in generic");
}

// ------------------------------------------ JSON_OBJECT, JSON aggregates

Expression json_object(bool star) {
  Rec<Kind::JsonObject> o;
  o.pairs = {{str("a"), num("1")}, {str("b"), num("2")}};
  o.star = star;
  return Expression::make<Kind::JsonObject>(std::move(o));
}

TEST(GeneratorJsonObject, SeparatorsAndOptions) {
  // DuckDB's parser refuses the colon form.
  for (D d :
       {D::MySQL, D::BigQuery, D::SQLite, D::ClickHouse, D::StarRocks, D::CockroachDB, D::Solr, D::DuckDB}) {
    EXPECT_EQ(sql_for(json_object(false), d), "JSON_OBJECT('a', 1, 'b', 2)") << static_cast<int>(d);
  }
  for (D d : {D::Snowflake, D::PostgreSQL, D::Oracle, D::Generic, D::TiDB}) {
    EXPECT_EQ(sql_for(json_object(false), d), "JSON_OBJECT('a': 1, 'b': 2)") << static_cast<int>(d);
  }
  EXPECT_EQ(sql_for(json_object(true), D::Generic), "JSON_OBJECT(*)");
  Rec<Kind::JsonObject> o;
  o.null_handling = ast::JsonNullHandling::AbsentOnNull;
  o.with_unique_keys = true;
  o.format_json = true;
  o.encoding = "UTF8";
  EXPECT_EQ(sql_for(Expression::make<Kind::JsonObject>(o), D::Oracle),
            "JSON_OBJECT( ABSENT ON NULL WITH UNIQUE KEYS)");
  o.returning_type = ast::DataType(ast::DataType::Json{});
  EXPECT_EQ(lower_keywords(Expression::make<Kind::JsonObject>(std::move(o)), D::Oracle),
            "json_object( absent on null with unique keys returning json format json encoding UTF8)");
}

TEST(GeneratorJsonAggregates, ArrayAndObjectAggregates) {
  Rec<Kind::JSONArrayAgg> a;
  a.this_ = col("x");
  a.order = Expression::make<Kind::OrderBy>(ast::OrderBy{});
  a.strict = boolean(true);
  EXPECT_EQ(sql_for(Expression::make<Kind::JSONArrayAgg>(std::move(a)), D::Oracle),
            "JSON_ARRAYAGG(x ORDER BY  STRICT)");
  Rec<Kind::JSONObjectAgg> o;
  o.expressions = {col("kv")};
  o.unique_keys = boolean(false);
  o.encoding = str("UTF8");
  o.return_type = ident("CLOB");
  EXPECT_EQ(sql_for(Expression::make<Kind::JSONObjectAgg>(std::move(o)), D::Oracle),
            "JSON_OBJECTAGG(kv WITHOUT UNIQUE KEYS RETURNING CLOB)");
}

// ---------------------------------------------------------------- LISTAGG

Expression listagg(std::optional<Expression> separator, std::optional<ast::ListAggOverflow> overflow,
                   std::optional<std::vector<ast::Ordered>> order = std::nullopt,
                   std::optional<DialectType> source = std::nullopt) {
  Rec<Kind::ListAgg> l;
  l.this_ = col("x");
  l.separator = std::move(separator);
  l.on_overflow = std::move(overflow);
  l.order_by = std::move(order);
  l.source_dialect = source;
  return Expression::make<Kind::ListAgg>(std::move(l));
}

ast::ListAggOverflow truncate_overflow(bool filler, bool count) {
  ast::ListAggOverflow::Truncate t;
  if (filler) t.filler = str("...");
  t.with_count = count;
  return ast::ListAggOverflow(std::move(t));
}

TEST(GeneratorListAgg, SeparatorOverflowAndOrdering) {
  check({
      {"trino default separator", listagg(std::nullopt, std::nullopt), D::Trino, "LISTAGG(x, ',')"},
      {"postgres no separator", listagg(std::nullopt, std::nullopt), D::PostgreSQL, "LISTAGG(x)"},
      {"overflow filler count", listagg(str(","), truncate_overflow(true, true)), D::Trino,
       "LISTAGG(x, ',' ON OVERFLOW TRUNCATE '...' WITH COUNT)"},
      {"overflow bare", listagg(str(","), truncate_overflow(false, false)), D::Oracle,
       "LISTAGG(x, ',' ON OVERFLOW TRUNCATE WITHOUT COUNT)"},
      {"overflow error", listagg(std::nullopt, ast::ListAggOverflow(ast::ListAggOverflow::Error{})),
       D::Oracle, "LISTAGG(x ON OVERFLOW ERROR)"},
      {"empty order", listagg(std::nullopt, std::nullopt, std::vector<ast::Ordered>{}), D::Oracle,
       "LISTAGG(x) WITHIN GROUP (ORDER BY )"},
      {"duckdb empty order", listagg(std::nullopt, std::nullopt, std::vector<ast::Ordered>{}), D::DuckDB,
       "LISTAGG(x ORDER BY )"},
      {"vertica parameters", listagg(str(","), truncate_overflow(true, true), std::nullopt, D::Vertica),
       D::Vertica, "LISTAGG(x USING PARAMETERS separator = ',', on_overflow = 'TRUNCATE')"},
  });
  EXPECT_EQ(
      sql_for(listagg(std::nullopt, std::nullopt, std::nullopt, D::Vertica), D::Snowflake),
      "ERROR: Unsupported: Vertica LISTAGG byte limit and overflow behavior is not supported in snowflake");
  EXPECT_EQ(
      sql_for(listagg(std::nullopt, std::nullopt), D::Vertica),
      "ERROR: Unsupported: Vertica LISTAGG byte limit and overflow behavior is not supported in vertica");
  auto limited = listagg(std::nullopt, std::nullopt);
  limited.get<Kind::ListAgg>().max_length = num("100");
  EXPECT_EQ(sql_for(limited, D::Oracle),
            "ERROR: Unsupported: Vertica LISTAGG byte limit is not supported in oracle");
  EXPECT_EQ(lower_keywords(listagg(str(","), truncate_overflow(false, true), std::vector<ast::Ordered>{}),
                           D::Oracle),
            "listagg(x, ',' on overflow truncate with count) within group (order by )");

  Rec<Kind::OverflowTruncateBehavior> o;
  EXPECT_EQ(sql_for(Expression::make<Kind::OverflowTruncateBehavior>(o), D::Generic),
            "TRUNCATE WITHOUT COUNT");
  o.this_ = str("~");
  o.with_count = boolean(true);
  EXPECT_EQ(sql_for(Expression::make<Kind::OverflowTruncateBehavior>(std::move(o)), D::Generic),
            "TRUNCATE '~' WITH COUNT");
}

// ------------------------------------------------- XMLTABLE, hierarchies

Expression xml_table() {
  Rec<Kind::XMLTable> x;
  x.this_ = str("/rows/row");
  x.passing = tuple({col("doc"), col("other")});
  x.by_ref = boolean(true);
  x.columns = {ident("a"), ident("b")};
  return Expression::make<Kind::XMLTable>(std::move(x));
}

TEST(GeneratorXmlTable, CompactPrettyAndNamespaces) {
  EXPECT_EQ(sql_for(xml_table(), D::Oracle),
            "XMLTABLE('/rows/row' PASSING doc, other RETURNING SEQUENCE BY REF COLUMNS a, b)");
  EXPECT_EQ(pretty_sql(xml_table(), D::Oracle),
            "XMLTABLE(\n  '/rows/row'\n  PASSING\n    doc,\n    other\n  RETURNING SEQUENCE BY REF\n  "
            "COLUMNS\n    a,\n    b\n)");
  Rec<Kind::Alias> ns;
  ns.this_ = str("http://x");
  ns.alias = name("x");
  Rec<Kind::XMLTable> x;
  x.this_ = str("/r");
  x.namespaces = tuple({Expression::make<Kind::Alias>(std::move(ns)), str("http://d")});
  EXPECT_EQ(sql_for(Expression::make<Kind::XMLTable>(std::move(x)), D::Oracle),
            "XMLTABLE(XMLNAMESPACES('http://x' AS x, DEFAULT 'http://d'), '/r')");
}

TEST(GeneratorHierarchy, HanaOnly) {
  Rec<Kind::Hierarchy> h;
  h.name = "HIERARCHY";
  h.source = ident("src");
  h.depth = num("3");
  h.cycle = "BREAKUP";
  h.orphan = "";
  h.multiparent = "ALLOW";
  const Expression node = Expression::make<Kind::Hierarchy>(std::move(h));
  EXPECT_EQ(lower_keywords(node, D::Hana),
            "HIERARCHY(SOURCE src DEPTH 3 MULTIPARENT ALLOW ORPHAN CYCLE BREAKUP)");
  EXPECT_EQ(
      sql_for(node, D::Snowflake),
      "ERROR: Unsupported: HANA hierarchy has no verified target mapping is not supported in snowflake");
}

// ------------------------------------ properties, TRUNCATE(), MATCH AGAINST

TEST(GeneratorProperties, FixedForms) {
  Rec<Kind::MergeBlockRatioProperty> both;
  both.no = boolean(true);
  both.default_ = boolean(true);
  Rec<Kind::MergeBlockRatioProperty> ratio;
  ratio.this_ = num("10");
  ratio.percent = boolean(true);
  Rec<Kind::LockingProperty> locking;
  locking.kind = "Table";
  locking.override_ = boolean(true);
  Rec<Kind::PartitionByTruncate> by_truncate;
  by_truncate.this_ = col("c");
  by_truncate.expression = num("10");
  Rec<Kind::ExecuteAsProperty> execute_as;
  execute_as.this_ = ident("OWNER");
  check({
      {"no ratio", Expression::make<Kind::MergeBlockRatioProperty>(both), D::Teradata, "NO MERGEBLOCKRATIO"},
      {"ratio percent", Expression::make<Kind::MergeBlockRatioProperty>(ratio), D::Teradata,
       "MERGEBLOCKRATIO=10 PERCENT"},
      {"bare ratio", Expression::make<Kind::MergeBlockRatioProperty>(Rec<Kind::MergeBlockRatioProperty>{}),
       D::Teradata, "MERGEBLOCKRATIO="},
      {"partition by truncate", Expression::make<Kind::PartitionByTruncate>(by_truncate), D::Generic,
       "TRUNCATE(10, c)"},
      {"execute as", Expression::make<Kind::ExecuteAsProperty>(execute_as), D::TSQL, "EXECUTE AS OWNER"},
  });
  EXPECT_EQ(lower_keywords(Expression::make<Kind::LockingProperty>(locking), D::Teradata),
            "locking Table override");
}

Expression match_against(std::vector<Expression> columns) {
  Rec<Kind::MatchAgainst> m;
  m.this_ = str("x");
  m.expressions = std::move(columns);
  m.modifier = Expression::make<Kind::Raw>(Rec<Kind::Raw>{"IN BOOLEAN MODE"});
  return Expression::make<Kind::MatchAgainst>(std::move(m));
}

TEST(GeneratorMatchAgainst, TextSearchOperatorsAndCalls) {
  Rec<Kind::TruncFunc> trunc;
  trunc.this_ = col("n");
  check({
      {"postgres two columns", match_against({col("a"), col("b")}), D::PostgreSQL, "(a @@ 'x' OR b @@ 'x')"},
      {"redshift one column", match_against({col("a")}), D::Redshift, "a @@ 'x'"},
      {"mysql", match_against({col("a"), col("b")}), D::MySQL, "MATCH(a, b) AGAINST('x' IN BOOLEAN MODE)"},
      {"postgres no columns reported", match_against({}), D::PostgreSQL,
       "/* MATCH ... AGAINST without columns has no text-search form */"},
      {"trunc", Expression::make<Kind::TruncFunc>(trunc), D::Generic, "TRUNCATE(n)"},
  });
  EXPECT_EQ(lower_keywords(match_against({col("a"), col("b")}), D::PostgreSQL), "(a @@ 'x' or b @@ 'x')");
  EXPECT_EQ(lower_keywords(Expression::make<Kind::TruncFunc>(trunc), D::Generic), "truncate(n)");
}

}  // namespace
}  // namespace tarnwick::gen_test

namespace tarnwick::gen_test {
namespace {

// Reads `sql`, writes it back for the same dialect and reads the result:
// both trees must be equal.
void expect_round_trip(std::string_view sql, D dialect) {
  auto first = parse_one_sql(sql, dialect);
  ASSERT_TRUE(first.ok()) << sql << ": " << first.error().to_string();
  auto text = generate_sql(dialect_for_type(dialect), *first);
  ASSERT_TRUE(text.ok()) << sql << ": " << text.error().to_string();
  auto second = parse_one_sql(*text, dialect);
  ASSERT_TRUE(second.ok()) << *text << ": " << second.error().to_string();
  EXPECT_TRUE(*first == *second) << sql << " -> " << *text;
}

TEST(GeneratorStatementRoundTrip, OrderedSetAggregatesAndRowPatterns) {
  expect_round_trip("SELECT PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x DESC) FROM t", D::PostgreSQL);
  expect_round_trip("SELECT LISTAGG(x, ',') WITHIN GROUP (ORDER BY x) FROM t", D::Snowflake);
  expect_round_trip(
      "SELECT * FROM t MATCH_RECOGNIZE (PARTITION BY a ORDER BY ts MEASURES FINAL LAST(x) AS lx ONE ROW PER "
      "MATCH "
      "AFTER MATCH SKIP PAST LAST ROW PATTERN (A B*) DEFINE B AS x > PREV(x)) AS m",
      D::Snowflake);
}

TEST(GeneratorStatementRoundTrip, XmlTableColumnsKeepTheirPaths) {
  for (const auto& [sql, dialect] : std::vector<std::pair<std::string, D>>{
           {"SELECT * FROM XMLTABLE('/r' PASSING doc COLUMNS a TEXT PATH 'a', b INT PATH '@b''s')",
            D::PostgreSQL},
           {"SELECT x.a FROM t, XMLTABLE('/r' PASSING t.doc COLUMNS a VARCHAR2(10) PATH 'a') x",
            D::Oracle}}) {
    auto tree = parse_one_sql(sql, dialect);
    ASSERT_TRUE(tree.ok()) << sql << ": " << tree.error().to_string();
    const std::string text = sql_for(*tree, dialect);
    EXPECT_NE(text.find("PATH 'a'"), std::string::npos) << text;
    expect_round_trip(sql, dialect);
  }
  EXPECT_NE(
      sql_for(parse_one_sql("SELECT * FROM XMLTABLE('/r' COLUMNS b INT PATH '@b''s')", D::PostgreSQL).value(),
              D::PostgreSQL)
          .find("PATH '@b''s'"),
      std::string::npos);
  // PATH without its text is not a path: the column list refuses it.
  EXPECT_FALSE(parse_one_sql("SELECT * FROM XMLTABLE('/r' COLUMNS a INT PATH)", D::PostgreSQL).ok());
}

}  // namespace
}  // namespace tarnwick::gen_test
