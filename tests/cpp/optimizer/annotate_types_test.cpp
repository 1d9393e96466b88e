// Type annotation of whole statements: the types stored in the tree and the
// typed output columns, through CTEs, FROM sources, nested queries and DML
// statements; deep input and the SELECT corpora.
#include "optimizer/annotate_types.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/statements.h"
#include "generator/core/generator.h"
#include "optimizer/inferred_types.h"
#include "parser/parse.h"
#include "parser/types/data_types.h"
#include "schema/schema_info.h"
#include "support/roundtrip.h"
#include "support/support.h"
#include "tree/iter.h"

namespace tarnwick {
namespace {

using D = DialectType;
using DT = ast::DataType;

Expression parse_one(const std::string& sql, D dialect = D::Generic,
                     const ComplexityGuardOptions& limits = ComplexityGuardOptions{}) {
  auto r = parse_one_sql(sql, dialect, limits);
  EXPECT_TRUE(r.ok()) << sql << ": " << (r.ok() ? "" : r.error().message);
  return r.ok() ? std::move(*r) : Expression();
}

std::string shown(const DT* type) { return type ? data_type_debug_text(*type) : "none"; }
std::string shown(const DT& type) { return data_type_debug_text(type); }

std::string sql_of(const Expression& e) {
  Generator generator = new_generator();
  auto text = generate_statement(generator, e);
  return text.ok() ? *text : "?";
}

// The schema of the cases: t(i INT, c VARCHAR, d DATE), u(i BIGINT, y TEXT).
const SchemaInfo& tables() {
  static const SchemaInfo schema = [] {
    SchemaInfo s(std::nullopt);
    s.add_table("t", {{"i", DT(DT::Int{})}, {"c", DT(DT::VarChar{})}, {"d", DT(DT::Date{})}});
    s.add_table("u", {{"i", DT(DT::BigInt{})}, {"y", DT(DT::Text{})}});
    return s;
  }();
  return schema;
}

// "name type, ..." of the output columns.
std::string output_of(Expression& tree, D dialect, const SchemaLookup* schema = &tables()) {
  std::string out;
  for (const auto& column : annotate_query_types(tree, schema, dialect)) {
    if (!out.empty()) out += ", ";
    out += column.name + " " + shown(column.data_type);
  }
  return out;
}

// The stored type of the first node (pre-order) whose SQL text is `text`.
std::string stored_at(const Expression& tree, const std::string& text) {
  DfsIter walk(tree);
  while (const Expression* e = walk.next()) {
    if (sql_of(*e) == text) return shown(stored_inferred_type(*e));
  }
  return "no such node";
}

TEST(AnnotateTypes, OutputColumns) {
  struct Case {
    const char* sql;
    D dialect;
    std::string columns;
  };
  const std::string int_text = shown(DT(DT::Int{}));
  const std::string unknown_text = shown(DT(DT::Unknown{}));
  const std::string varchar_text = shown(DT(DT::VarChar{}));
  const std::string double_text = shown(DT(DT::Double{}));
  const std::string bigint_text = shown(DT(DT::BigInt{}));
  const std::vector<Case> cases = {
      {"WITH t AS (SELECT 1 AS a) SELECT a FROM t", D::Generic, "a " + int_text},
      {"SELECT i, c AS name, i + 1.5, TRUE, 'x' FROM t", D::Generic,
       "i " + int_text + ", name " + varchar_text + ",  " + double_text + ",  " + shown(DT(DT::Boolean{})) +
           ",  " + varchar_text},
      // A scalar subquery reads the enclosing query's sources for its own
      // unresolved columns.
      {"SELECT (SELECT d) AS x FROM t", D::Generic, "x " + shown(DT(DT::Date{}))},
      // Its own FROM names the caller's table t, not the enclosing source t.
      {"SELECT (SELECT y FROM u) AS x FROM t AS u", D::Generic, "x " + shown(DT(DT::Text{}))},
      // A derived table sees the sources before it only when LATERAL.
      {"SELECT s.k FROM t, (SELECT i AS k) AS s", D::PostgreSQL, "k " + unknown_text},
      {"SELECT s.k FROM t, LATERAL (SELECT i AS k) AS s", D::PostgreSQL, "k " + int_text},
      // A function no rule knows: the column is UNKNOWN.
      {"SELECT nosuch(i) AS f FROM t", D::Generic, "f " + unknown_text},
      {"SELECT upper(c) AS f FROM t", D::Generic, "f " + varchar_text},
      // In two sources: no type.
      {"SELECT i FROM t, u", D::Generic, "i " + unknown_text},
      {"SELECT t.i, u.i FROM t, u", D::Generic, "i " + int_text + ", i " + bigint_text},
      // An unnamed column is not registered when the query is a source.
      {"SELECT b FROM (SELECT 1 + 1, 2 AS b) AS s", D::Generic, "b " + int_text},
      // Positional column aliases follow the CTE's declared column order.
      {"WITH c AS (SELECT 1 AS z, 'x' AS a) SELECT p, q FROM c AS w(p, q)", D::PostgreSQL,
       "p " + int_text + ", q " + varchar_text},
      {"WITH c(m, n) AS (SELECT c, i FROM t) SELECT n, m FROM c", D::Generic,
       "n " + int_text + ", m " + varchar_text},
      {"SELECT x FROM t CROSS JOIN UNNEST([1, 2]) AS x", D::DuckDB, "x " + int_text},
      {"SELECT 1 AS a UNION ALL SELECT 2.5", D::Generic, "a " + double_text},
      {"SELECT * FROM t", D::Generic, " " + unknown_text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    Expression tree = parse_one(c.sql, c.dialect);
    EXPECT_EQ(output_of(tree, c.dialect), c.columns);
  }
}

TEST(AnnotateTypes, RecursiveCtes) {
  const std::string int_text = shown(DT(DT::Int{}));
  const std::string unknown_text = shown(DT(DT::Unknown{}));
  struct Case {
    const char* sql;
    D dialect;
    std::string columns;
  };
  const std::vector<Case> cases = {
      {"WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT n FROM r", D::PostgreSQL,
       "n " + int_text},
      // The whole union's type differs from the anchor's: UNKNOWN.
      {"WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1.5 FROM r) SELECT n FROM r", D::PostgreSQL,
       "n " + unknown_text},
      {"WITH r(n) AS (SELECT 1 UNION ALL SELECT n + 1.5 FROM r) SELECT n FROM r", D::Snowflake,
       "n " + unknown_text},
      // Without RECURSIVE elsewhere, r inside the CTE is no CTE yet: its n
      // has no type, and the union is typed by its branches alone.
      {"WITH r(n) AS (SELECT 1 UNION ALL SELECT n + 1.5 FROM r) SELECT n FROM r", D::PostgreSQL,
       "n " + shown(DT(DT::Double{}))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sql) + " in " + std::string(dialect_name(c.dialect)));
    Expression tree = parse_one(c.sql, c.dialect);
    EXPECT_EQ(output_of(tree, c.dialect), c.columns);
  }
  // The recursive branch's reference is typed by the anchor's registration.
  Expression tree = parse_one(
      "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT n FROM r", D::PostgreSQL);
  (void)output_of(tree, D::PostgreSQL);
  EXPECT_EQ(stored_at(tree, "n + 1"), int_text);
}

TEST(AnnotateTypes, StoredTypes) {
  Expression tree = parse_one(
      "SELECT SUM(i) FILTER(WHERE i > 0) OVER (PARTITION BY c ORDER BY d) AS s, CAST(c AS DATE), "
      "(SELECT MAX(y) FROM u) AS m FROM t WHERE d > CURRENT_DATE",
      D::PostgreSQL);
  (void)output_of(tree, D::PostgreSQL);
  EXPECT_EQ(stored_at(tree, "d > CURRENT_DATE"), shown(DT(DT::Boolean{})));
  EXPECT_EQ(stored_at(tree, "CAST(c AS DATE)"), shown(DT(DT::Date{})));
  EXPECT_EQ(stored_at(tree, "(SELECT MAX(y) FROM u)"), shown(DT(DT::Text{})));
  // The aggregate's filter and the window's partition keep their slots.
  EXPECT_EQ(stored_at(tree, "i > 0"), "none");
  EXPECT_EQ(stored_at(tree, "c"), "none");
  // A call no rule knows is typed by its first argument; its output column
  // stays UNKNOWN.
  Expression unknown = parse_one("SELECT nosuch(i) AS f FROM t");
  EXPECT_EQ(output_of(unknown, D::Generic), "f " + shown(DT(DT::Unknown{})));
  EXPECT_EQ(stored_at(unknown, "NOSUCH(i)"), shown(DT(DT::Int{})));
  // Annotating again gives the same tree.
  Expression again = tree;
  (void)output_of(again, D::PostgreSQL);
  EXPECT_EQ(again, tree);
}

TEST(AnnotateTypes, DmlStatementsThroughTheirSelectView) {
  Expression update = parse_one("UPDATE t SET c = i + 1 WHERE d > CURRENT_DATE");
  EXPECT_EQ(output_of(update, D::Generic), "");
  EXPECT_EQ(stored_at(update, "i + 1"), shown(DT(DT::Int{})));
  EXPECT_EQ(stored_at(update, "d > CURRENT_DATE"), shown(DT(DT::Boolean{})));
  Expression del = parse_one("DELETE FROM u WHERE y = 'a'");
  (void)output_of(del, D::Generic);
  EXPECT_EQ(stored_at(del, "y"), shown(DT(DT::Text{})));
  Expression insert = parse_one("INSERT INTO t SELECT i + 1 FROM u");
  (void)output_of(insert, D::Generic);
  EXPECT_EQ(stored_at(insert, "i + 1"), shown(DT(DT::BigInt{})));
}

TEST(SetInferredType, LooksThroughParenthesesAndReplaces) {
  Expression e = test_support::parse_ok("SELECT ((c))").get<Kind::Select>().expressions[0];
  set_inferred_type(e, DT(DT::Int{}));
  set_inferred_type(e, DT(DT::Date{}));
  const auto& outer = e.get<Kind::Paren>();
  const auto& inner = outer.this_.get<Kind::Paren>();
  EXPECT_EQ(shown(stored_inferred_type(e)), shown(DT(DT::Date{})));
  EXPECT_EQ(shown(stored_inferred_type(inner.this_)), shown(DT(DT::Date{})));
  EXPECT_TRUE(inner.this_.is(Kind::Column));
  // A kind without a slot drops the type.
  Expression star = test_support::parse_ok("SELECT *").get<Kind::Select>().expressions[0];
  set_inferred_type(star, DT(DT::Int{}));
  EXPECT_EQ(stored_inferred_type(star), nullptr);
}

TEST(InferMedianType, ByDialect) {
  Expression tree = parse_one("SELECT MEDIAN(i), MEDIAN(d) FROM t", D::DuckDB);
  EXPECT_EQ(output_of(tree, D::DuckDB), " " + shown(DT(DT::Double{})) + ",  " + shown(DT(DT::Timestamp{})));
  Expression pg = parse_one("SELECT MEDIAN(i) FROM t", D::PostgreSQL);
  (void)output_of(pg, D::PostgreSQL);
  // Outside duckdb the median kind has no type rule of its own.
  EXPECT_EQ(stored_at(pg, "i"), shown(DT(DT::Int{})));
}

// ---------------------------------------------------------------- deep input

std::string nested(std::size_t depth, std::string_view open, std::string_view core, std::string_view close) {
  std::string s;
  for (std::size_t i = 0; i < depth; ++i) s += open;
  s += core;
  for (std::size_t i = 0; i < depth; ++i) s += close;
  return s;
}

TEST(AnnotateTypes, HundredThousandDeepExpressions) {
  constexpr std::size_t kDepth = 100000;
  const ComplexityGuardOptions unlimited = ComplexityGuardOptions::unlimited();
  std::string sum = "SELECT 1";
  std::string ors = "SELECT 1 FROM t WHERE i = 1";
  for (std::size_t i = 1; i < kDepth; ++i) {
    sum += "+1";
    ors += " OR i = 1";
  }
  struct Case {
    std::string sql;
    std::string columns;
  };
  const std::vector<Case> cases = {
      {sum, " " + shown(DT(DT::Int{}))},
      {"SELECT " + nested(kDepth, "(", "1", ")"), " " + shown(DT(DT::Int{}))},
      {"SELECT " + nested(kDepth, "-(", "CAST(1 AS BIGINT)", ")"), " " + shown(DT(DT::BigInt{}))},
      {"SELECT " + nested(kDepth, "ABS(", "i", ")") + " FROM t", " " + shown(DT(DT::Double{}))},
      {"SELECT " + nested(kDepth, "COALESCE(", "d", ", d)") + " FROM t", " " + shown(DT(DT::Date{}))},
      {"SELECT " + nested(kDepth, "CASE WHEN TRUE THEN ", "c", " END") + " FROM t",
       " " + shown(DT(DT::VarChar{}))},
      {ors, " " + shown(DT(DT::Int{}))},
      // A DML statement is typed through its SELECT view and has no columns.
      {"UPDATE t SET i = " + nested(kDepth, "(", "i + 1", ")"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql.substr(0, 40));
    Expression tree = parse_one(c.sql, D::Generic, unlimited);
    test_support::run_on_small_stack([&] { EXPECT_EQ(output_of(tree, D::Generic), c.columns); });
    if (const auto* select = tree.get_if<Kind::Select>(); select && select->where_clause) {
      EXPECT_EQ(shown(stored_inferred_type(select->where_clause->this_)), shown(DT(DT::Boolean{})));
    }
  }
}

TEST(AnnotateTypes, TenThousandNestedSubqueries) {
  constexpr std::size_t kDepth = 10000;
  const ComplexityGuardOptions unlimited = ComplexityGuardOptions::unlimited();
  Expression scalar = parse_one(nested(kDepth, "SELECT (", "SELECT i FROM t", ")"), D::Generic, unlimited);
  Expression derived =
      parse_one(nested(kDepth, "SELECT * FROM (", "SELECT i FROM t", ") AS s"), D::Generic, unlimited);
  test_support::run_on_small_stack([&] {
    EXPECT_EQ(output_of(scalar, D::Generic), " " + shown(DT(DT::Int{})));
    EXPECT_EQ(output_of(derived, D::Generic), " " + shown(DT(DT::Unknown{})));
  });
}

// --------------------------------------------------------------- the corpora

TEST(AnnotateTypes, SelectCorporaAnnotate) {
  const std::filesystem::path data = TW_TEST_DATA_DIR;
  for (const auto& [file, dialect] :
       {std::pair{"spider_select.txt", D::SQLite}, std::pair{"gretel_select.txt", D::MySQL}}) {
    const auto statements = test_support::read_lines(data / file);
    ASSERT_GT(statements.size(), 1000u) << file;
    // Every statement reads and annotates.
    for (const auto& sql : statements) {
      auto parsed = parse_sql(sql, dialect);
      ASSERT_TRUE(parsed.ok()) << file << ": " << sql << ": " << parsed.error().message;
      for (auto& statement : *parsed) (void)annotate_query_types(statement, &tables(), dialect);
    }
  }
}

}  // namespace
}  // namespace tarnwick
