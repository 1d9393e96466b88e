// SQLite's index hints in a tree stored before the index name had a node of
// its own (INDEXED BY and the name in one identifier text): SQLite is written
// the name quoted where it needs quotes, another target the plain statement.
#include <gtest/gtest.h>

#include <string>

#include "entries/entries.h"
#include "expressions/nodes/queries.h"
#include "passes/driver.h"
#include "transforms/statement_context.h"

namespace tarnwick {
namespace {

using D = DialectType;

// SELECT a FROM t with `hint` as the one hint of t, read as SQLite.
Expression select_with_hint(const std::string& hint) {
  auto parsed = parse_sql(dialect_of_type(D::SQLite), "SELECT a FROM t", ComplexityGuardOptions{});
  EXPECT_TRUE(parsed.ok());
  if (!parsed.ok() || parsed->empty()) return Expression();
  Expression statement = std::move(parsed->front());
  ast::Identifier id;
  id.name = hint;
  statement.get<Kind::Select>().from->expressions.front().get<Kind::Table>().hints.push_back(
      Expression::make<Kind::Identifier>(std::move(id)));
  return statement;
}

TEST(SqliteIndexHints, StoredTextFormByTarget) {
  struct Case {
    const char* hint;
    D write;
    const char* expected;
  };
  const Case cases[] = {
      {"INDEXED BY a b", D::SQLite, "SELECT a FROM t INDEXED BY \"a b\""},
      {"INDEXED BY ix", D::Generic, "SELECT a FROM t INDEXED BY ix"},
      {"INDEXED BY a b", D::PostgreSQL, "SELECT a FROM t"},
      {"INDEXED BY ix", D::MySQL, "SELECT a FROM t"},
      {"NOT INDEXED", D::DuckDB, "SELECT a FROM t"},
      {"NOT INDEXED", D::SQLite, "SELECT a FROM t NOT INDEXED"},
  };
  for (const Case& c : cases) {
    StatementContext context{dialect_of_type(D::SQLite), dialect_of_type(c.write), TranspileOptions{}};
    context.options.unsupported_level = ErrorLevel::Raise;
    auto r = transpile_statement(context, select_with_hint(c.hint));
    EXPECT_EQ(r.ok() ? *r : r.error().to_string(), c.expected) << c.hint << " " << dialect_name(c.write);
  }
}

}  // namespace
}  // namespace tarnwick
