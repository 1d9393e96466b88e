// Steps of the rewrite passes: bare-column aliasing in derived tables,
// STRUCT field names, the boolean-predicate list steps and the combiners.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "helper_render.h"
#include "parser/parse.h"
#include "transforms/pass_steps.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using testing_render::render;

// Returns the whole first statement, moved out of the parse result. On a failed parse the test is
// marked as failed and goes on with an empty Expression.
Expression parse_one(const std::string& sql, DialectType dialect = DialectType::PostgreSQL) {
  auto r = parse_sql(sql, dialect);
  EXPECT_TRUE(r.ok()) << sql;
  if (!r.ok()) return Expression();
  return std::move((*r)[0]);
}

std::string select_list(const Expression& select) {
  std::string out;
  for (const auto& e : select.get<Kind::Select>().expressions) out += (out.empty() ? "" : ", ") + render(e);
  return out;
}

// Finds the query inside the first FROM item, stepping through any Alias nodes wrapped around the
// subquery. The result refers into the outer tree, so that tree must outlive it.
const Expression& derived_query(const Expression& outer) {
  const Expression* item = &outer.get<Kind::Select>().from->expressions.at(0);
  while (const auto* alias = item->get_if<Kind::Alias>()) item = &alias->this_;
  return item->get<Kind::Subquery>().this_;
}

TEST(AliasBareColumns, DerivedTablesWithAnAlias) {
  struct Case {
    const char* sql;
    const char* inner;  // the derived table's select list afterwards
  };
  // A bare column is aliased to its own name and keeps its quoting. The list stays untouched when
  // the derived table has no alias, when the alias names its columns as s(x, y) does, or when the
  // list holds a star.
  const std::vector<Case> cases = {
      {"SELECT * FROM (SELECT a, b + 1 AS c FROM t) AS s", "a AS a, <Add> AS c"},
      {"SELECT * FROM (SELECT t.a, \"B\" FROM t) AS s", "t.a AS a, B AS \"B\""},
      {"SELECT * FROM (SELECT a, b FROM t) AS s(x, y)", "a, b"},
      {"SELECT * FROM (SELECT a, b FROM t)", "a, b"},
      {"SELECT * FROM (SELECT *, a FROM t) AS s", "<Star>, a"},
      {"SELECT * FROM (SELECT * FROM (SELECT a FROM t) AS i) AS s", "<Star>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    auto tree = parse_one(c.sql);
    // The pass edits the tree in place, so a copy is needed to tell whether anything changed. In
    // the last row the printed list stays a star, yet the result must be true because the query
    // one level deeper gained an alias.
    const auto before = tree;
    // It says whether it gave a column an alias.
    const bool changed = alias_bare_columns_in_derived_tables(tree);
    EXPECT_EQ(changed, !(tree == before));
    EXPECT_EQ(select_list(derived_query(tree)), c.inner);
  }
}

// The pass must descend through a derived table that it leaves alone itself, into the right side
// of a UNION, and into joined tables.
TEST(AliasBareColumns, ReachesNestedAndSetOperationQueries) {
  auto nested = parse_one("SELECT * FROM (SELECT * FROM (SELECT a FROM t) AS i) AS s");
  alias_bare_columns_in_derived_tables(nested);
  EXPECT_EQ(select_list(derived_query(derived_query(nested))), "a AS a");

  auto set_op = parse_one("SELECT 1 UNION SELECT * FROM (SELECT a FROM t) AS s");
  alias_bare_columns_in_derived_tables(set_op);
  EXPECT_EQ(select_list(derived_query(set_op.get<Kind::Union>().right)), "a AS a");

  auto joined = parse_one("SELECT * FROM u JOIN (SELECT a FROM t) AS s ON TRUE");
  alias_bare_columns_in_derived_tables(joined);
  const auto& join_table = joined.get<Kind::Select>().joins.at(0).this_;
  EXPECT_EQ(select_list(join_table.get<Kind::Subquery>().this_), "a AS a");
}

TEST(AliasBareColumns, WhereQueriesOnlyWhenTheConditionIsAQuery) {
  // Here the condition itself is a subquery, so the pass enters it and aliases the derived table
  // inside.
  auto direct = parse_one("SELECT 1 FROM u WHERE (SELECT 1 FROM (SELECT a FROM t) AS s)");
  alias_bare_columns_in_derived_tables(direct);
  const auto& where = direct.get<Kind::Select>().where_clause->this_;
  ASSERT_TRUE(where.is(Kind::Subquery));
  EXPECT_EQ(select_list(derived_query(where.get<Kind::Subquery>().this_)), "a AS a");

  // The same kind of query under IN is an operand of the condition and not the condition itself.
  // The pass does not look there, and it must report false and leave the tree equal.
  auto in_list = parse_one("SELECT 1 FROM u WHERE x IN (SELECT a FROM (SELECT a FROM t) AS s)");
  const auto before = in_list;
  EXPECT_FALSE(alias_bare_columns_in_derived_tables(in_list));
  EXPECT_EQ(in_list, before);
}

TEST(StructFieldNames, PropagatesTheFirstNames) {
  struct Case {
    const char* sql;
    const char* result;  // "<none>" when nothing is given
  };
  // The first struct gives its names to later structs that have none and hold the same number of
  // fields. STRUCT(5 AS c, 6) has a name of its own and is left whole, STRUCT(5, 6, 7) differs in
  // length, and 8 is no struct. A field unnamed in the first struct stays unnamed in the others: 3
  // becomes a, 4 stays bare. With no names to give, or a single element, there is no result.
  const std::vector<Case> cases = {
      {"SELECT [STRUCT(1 AS a, 2 AS b), STRUCT(3, 4), STRUCT(5 AS c, 6)]",
       "STRUCT(1 AS a, 2 AS b) | STRUCT(3 AS a, 4 AS b) | STRUCT(5 AS c, 6)"},
      {"SELECT [STRUCT(1, 2), STRUCT(3, 4)]", "<none>"},
      {"SELECT [STRUCT(1 AS a, 2), STRUCT(3, 4), STRUCT(5, 6, 7), 8]",
       "STRUCT(1 AS a, 2) | STRUCT(3 AS a, 4) | STRUCT(5, 6, 7) | 8"},
      {"SELECT [STRUCT(1 AS a)]", "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    const auto array = parse_one(c.sql, DialectType::BigQuery).get<Kind::Select>().expressions.at(0);
    std::vector<Expression> elements;
    // An array can arrive as either of two node kinds, so both are tried; the assertion below
    // names the kind if neither matched.
    if (const auto* a = array.get_if<Kind::Array>()) elements = a->expressions;
    if (const auto* a = array.get_if<Kind::ArrayFunc>()) elements = a->expressions;
    ASSERT_FALSE(elements.empty()) << array.kind_name();
    const auto result = propagate_struct_field_names(elements);
    std::string text = "<none>";
    if (result) {
      text.clear();
      for (const auto& e : *result) text += (text.empty() ? "" : " | ") + render(e);
    }
    EXPECT_EQ(text, c.result);
  }
}

TEST(Combiners, LikeAnyChainIsLeftDeep) {
  auto col = [](const char* n) {
    ast::Column c;
    c.name.name = n;
    return Expression::make<Kind::Column>(std::move(c));
  };
  Expression chain = col("p1");
  // Each step makes the chain so far the left operand: p1 OR p2 comes first, and that pair is then
  // joined with p3.
  for (const char* p : {"p2", "p3"}) chain = make_or(std::move(chain), col(p));
  EXPECT_EQ(render(chain), "((p1 OR p2) OR p3)");
  const auto both = make_and(col("a"), col("b"));
  EXPECT_EQ(render(both), "(a AND b)");
  const auto& op = both.get<Kind::And>();
  // The combiners attach no comments and no inferred type, so a node built by a pass carries
  // nothing left over from its operands.
  EXPECT_TRUE(op.left_comments.empty() && op.operator_comments.empty() && op.trailing_comments.empty());
  EXPECT_FALSE(op.inferred_type.has_value());
}

}  // namespace
}  // namespace tarnwick
