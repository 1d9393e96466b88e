// Array literals, || chains, transactions, pivot aliases and JSON paths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/constructors.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

// Arrays, || chains, BEGIN statements, JSON paths and pivot aliases are built as trees and checked
// against the exact SQL text for a target. Builders wrap one record each and can be nested, so
// longer chains and paths come from combining them. The tests share no state: each fills its own
// vector of rows and compares them in a closing loop through sql_for.
Expression array(std::vector<Expression> items) {
  ast::KindRecord<Kind::Array>::type a;
  a.expressions = std::move(items);
  return Expression::make<Kind::Array>(std::move(a));
}

Expression dpipe(Expression l, Expression r) {
  ast::KindRecord<Kind::DPipe>::type d;
  d.this_ = std::move(l);
  d.expression = std::move(r);
  return Expression::make<Kind::DPipe>(std::move(d));
}

Expression ident(std::string name) {
  ast::Identifier id;
  id.name = std::move(name);
  return Expression::make<Kind::Identifier>(std::move(id));
}

// The name slot is read differently by target: a transaction name for T-SQL, a mode such as
// deferred for SQLite. The mark slot likewise carries either a keyword identifier or a T-SQL mark
// string.
Expression transaction(std::optional<Expression> name, std::optional<Expression> mark,
                       std::optional<Expression> modes = std::nullopt) {
  ast::KindRecord<Kind::Transaction>::type t;
  t.this_ = std::move(name);
  t.mark = std::move(mark);
  t.modes = std::move(modes);
  return Expression::make<Kind::Transaction>(std::move(t));
}

struct Case {
  const char* name;
  Expression tree;
  D target;
  std::string expected;
};

TEST(GeneratorCollections, ArraysAndConcatenation) {
  std::vector<Case> cases;
  cases.push_back({"pg", array({col("a"), col("b")}), D::PostgreSQL, "ARRAY[a, b]"});
  cases.push_back({"duckdb", array({col("a"), col("b")}), D::DuckDB, "[a, b]"});
  cases.push_back({"generic", array({col("a"), col("b")}), D::Generic, "ARRAY(a, b)"});
  cases.push_back({"empty", array({}), D::PostgreSQL, "ARRAY[]"});
  // The left-nested tree (a || b) || c is flattened into one call with three arguments, not
  // CONCAT(CONCAT(a, b), c).
  cases.push_back({"dpipe mysql", dpipe(dpipe(col("a"), col("b")), col("c")), D::MySQL, "CONCAT(a, b, c)"});
  // Solr reads || as a logical OR, so the operator is spelled that way.
  cases.push_back({"dpipe solr", dpipe(col("a"), col("b")), D::Solr, "a OR b"});
  cases.push_back({"dpipe tsql", dpipe(col("a"), col("b")), D::TSQL, "a || b"});
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.tree, c.target), c.expected) << c.name;
}

TEST(GeneratorCollections, Transactions) {
  std::vector<Case> cases;
  cases.push_back({"bare", transaction(std::nullopt, std::nullopt), D::Generic, "BEGIN"});
  // A mark of TRANSACTION is only a noise word: it is repeated here but dropped for Oracle and
  // BigQuery, and the lower-case row shows that its letter case does not matter.
  cases.push_back({"word", transaction(std::nullopt, ident("TRANSACTION")), D::Generic, "BEGIN TRANSACTION"});
  cases.push_back({"word oracle", transaction(std::nullopt, ident("TRANSACTION")), D::Oracle, "BEGIN"});
  cases.push_back({"lower word", transaction(std::nullopt, ident("transaction")), D::BigQuery, "BEGIN"});
  cases.push_back({"sqlite mode", transaction(ident("deferred"), ident("TRANSACTION")), D::SQLite,
                   "BEGIN deferred TRANSACTION"});
  // A string mark, unlike the TRANSACTION identifier, becomes a WITH MARK clause after the name,
  // with its apostrophe doubled.
  cases.push_back({"tsql mark", transaction(ident("tx1"), str("it's")), D::TSQL,
                   "BEGIN TRANSACTION tx1 WITH MARK 'it''s'"});
  cases.push_back(
      {"tsql empty mark", transaction(ident("tx1"), str("")), D::TSQL, "BEGIN TRANSACTION tx1 WITH MARK"});
  // Trino's form has no place for the name, so tx1 is left out and only the modes follow START
  // TRANSACTION.
  cases.push_back({"trino", transaction(ident("tx1"), std::nullopt, ident("READ ONLY")), D::Trino,
                   "START TRANSACTION READ ONLY"});
  cases.push_back(
      {"start mark", transaction(std::nullopt, ident("START")), D::PostgreSQL, "START TRANSACTION"});
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.tree, c.target), c.expected) << c.name;
}

// Steps are written in the order given, and the root is a step too, so callers put JSONPathRoot
// first to get the leading $.
Expression path_of(std::vector<Expression> steps) {
  ast::KindRecord<Kind::JSONPath>::type p;
  p.expressions = std::move(steps);
  return Expression::make<Kind::JSONPath>(std::move(p));
}

// Works for step kinds whose record keeps its value in this_. The typename is needed because the
// record type depends on K.
template <Kind K>
Expression step(Expression inner) {
  typename ast::KindRecord<K>::type s;
  s.this_ = std::move(inner);
  return Expression::make<K>(std::move(s));
}

TEST(GeneratorCollections, JsonPathsAndPivotAliases) {
  std::vector<Case> cases;
  // Traced by step: the root gives $, key a gives .a, subscript 0 gives [0], and key "b c" needs
  // quotes because of its blank. The joined path is then wrapped as one SQL string.
  cases.push_back({"path",
                   path_of({Expression::unit(Kind::JSONPathRoot), step<Kind::JSONPathKey>(str("a")),
                            step<Kind::JSONPathSubscript>(num("0")), step<Kind::JSONPathKey>(str("b c"))}),
                   D::Generic, "'$.a[0].\"b c\"'"});
  // Two layers of escaping meet here. The double quote gets a backslash for the path syntax, then
  // the apostrophe is doubled for the SQL literal around it.
  cases.push_back({"quote in key",
                   path_of({Expression::unit(Kind::JSONPathRoot), step<Kind::JSONPathKey>(str("a\"'b"))}),
                   D::Generic, "'$.\"a\\\"''b\"'"});
  cases.push_back({"string subscript dropped",
                   path_of({Expression::unit(Kind::JSONPathRoot), step<Kind::JSONPathSubscript>(str("x"))}),
                   D::Generic, "'$'"});
  ast::KindRecord<Kind::PivotAlias>::type pa;
  pa.this_ = col("x");
  pa.alias = str("total");
  // A string alias turns into a bare name for Snowflake but stays a string literal for BigQuery.
  cases.push_back({"pivot alias", Expression::make<Kind::PivotAlias>(pa), D::Snowflake, "x AS total"});
  cases.push_back({"pivot alias bq", Expression::make<Kind::PivotAlias>(pa), D::BigQuery, "x AS 'total'"});
  // A number cannot stand bare as an alias, so PostgreSQL gets it as the quoted identifier "1".
  pa.alias = num("1");
  cases.push_back({"pivot number", Expression::make<Kind::PivotAlias>(pa), D::PostgreSQL, "x AS \"1\""});
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.tree, c.target), c.expected) << c.name;
}

}  // namespace
}  // namespace tarnwick::gen_test
