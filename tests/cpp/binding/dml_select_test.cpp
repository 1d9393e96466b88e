// The SELECT view of INSERT, UPDATE, DELETE and MERGE statements.
#include "binding/dml_select.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

using D = DialectType;

// Each case parses one statement, asks statement_select_view for its SELECT view, and compares the
// view's projections, sources and WHERE condition with the expected ones. The comparison is done
// on generated SQL text, so parse_one feeds the code under test while sql_of and texts turn its
// result back into strings. The last test checks alias_into_table the same way, with a parsed "t
// AS x" as the expected form.
Expression parse_one(const std::string& sql, D dialect = D::Generic) {
  auto r = parse_one_sql(sql, dialect);
  EXPECT_TRUE(r.ok()) << sql;
  return r.ok() ? std::move(*r) : Expression();
}

// A generator failure is returned as its message in angle brackets, so it shows up as a text
// mismatch in the calling test.
std::string sql_of(const Expression& e) {
  Generator generator = new_generator();
  auto text = generate_statement(generator, e);
  return text.ok() ? *text : "<" + text.error().message + ">";
}

std::vector<std::string> texts(const std::vector<Expression>& list) {
  std::vector<std::string> out;
  for (const auto& e : list) out.push_back(sql_of(e));
  return out;
}

using Texts = std::vector<std::string>;

TEST(DmlSelectView, ProjectionsSourcesAndClauses) {
  struct Case {
    const char* sql;
    D dialect;
    Texts projections;
    Texts from;
    std::string where;
  };
  // The target table leads the sources unless another source already goes by its name: "UPDATE t
  // ... FROM t AS t2" gives t and t AS t2, but "UPDATE t ... FROM u AS t" gives only u AS t.
  const std::vector<Case> cases = {
      {"UPDATE t SET a = b + 1 WHERE c > 0", D::Generic, {"b + 1"}, {"t"}, "c > 0"},
      {"UPDATE t SET a = 1 FROM t AS t2", D::PostgreSQL, {"1"}, {"t", "t AS t2"}, ""},
      {"UPDATE t SET a = 1 FROM u AS t", D::PostgreSQL, {"1"}, {"u AS t"}, ""},
      {"DELETE FROM t AS x USING u WHERE x.a = u.a", D::PostgreSQL, {}, {"t AS x", "u"}, "x.a = u.a"},
      {"INSERT INTO t (a) SELECT 1", D::Generic, {}, {"t"}, ""},
      {"INSERT INTO t (a) VALUES (1) RETURNING a, b", D::PostgreSQL, {"a", "b"}, {"t"}, ""},
      {"MERGE INTO t AS x USING s ON x.id = s.id WHEN MATCHED THEN DELETE",
       D::PostgreSQL,
       {},
       {"t AS x", "s"},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    const auto view = statement_select_view(parse_one(c.sql, c.dialect));
    ASSERT_TRUE(view.has_value());
    // For MERGE only the first expression is compared; the empty projections list in that case is
    // not used.
    if (std::string(c.sql).starts_with("MERGE")) {
      ASSERT_FALSE(view->expressions.empty());
      EXPECT_EQ(sql_of(view->expressions.front()), "x.id = s.id");  // the ON condition comes first
    } else {
      EXPECT_EQ(texts(view->expressions), c.projections);
    }
    ASSERT_TRUE(view->from.has_value());
    EXPECT_EQ(texts(view->from->expressions), c.from);
    // An absent WHERE is read as empty text, which is what "" in a case stands for.
    EXPECT_EQ(view->where_clause ? sql_of(view->where_clause->this_) : std::string(), c.where);
  }
}

TEST(DmlSelectView, OtherStatementsHaveNone) {
  EXPECT_FALSE(statement_select_view(parse_one("SELECT 1")).has_value());
  EXPECT_FALSE(statement_select_view(parse_one("CREATE TABLE t (a INT)")).has_value());
}

TEST(DmlSelectView, AliasIntoTable) {
  const Expression aliased = parse_one("SELECT * FROM t AS x").get<Kind::Select>().from->expressions[0];
  ast::Alias alias;
  alias.this_ = parse_one("SELECT * FROM t").get<Kind::Select>().from->expressions[0];
  alias.alias = ast::Identifier{"x", false, {}, {}};
  EXPECT_EQ(sql_of(alias_into_table(Expression::make<Kind::Alias>(alias))), sql_of(aliased));
  // The literal 1 is not an alias, so it must come back equal to what was passed in.
  const Expression other = parse_one("SELECT 1").get<Kind::Select>().expressions[0];
  EXPECT_EQ(alias_into_table(other), other);
}

}  // namespace
}  // namespace tarnwick
