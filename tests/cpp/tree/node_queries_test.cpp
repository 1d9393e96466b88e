// The per-kind questions about one node.
#include <gtest/gtest.h>

#include <string>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/common/binary_func.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "support/support.h"
#include "tree/node_queries.h"

namespace tarnwick {
namespace {

using test_support::parse_expr;
using test_support::tree_text;

// Small trees, parsed or built by hand, are put to the query functions, which answer by node kind:
// children, lists, names, comments, inferred type and source dialect. Nodes are built by hand
// where the test must set a field directly, such as an inferred type or a source dialect. A parse
// failure is reported with its SQL and gives a default expression, so the remaining cases still
// run.
Expression expr(std::string_view sql) {
  auto r = parse_expr(sql);
  EXPECT_TRUE(r.ok()) << sql;
  return r.ok() ? std::move(r).value() : Expression();
}

// A null pointer becomes the word "nothing", so a missing child can stand in the same table as a
// present one.
std::string text_of(const Expression* e) { return e ? tree_text(*e) : "nothing"; }

TEST(NodeQueries, PrimaryAndSecondaryChildren) {
  struct Case {
    const char* sql;
    const char* this_child;
    const char* expression_child;
  };
  // BETWEEN has a primary child but no secondary one, as its two bounds are not reported. A call
  // such as f(a) has neither; its arguments are reached through expression_list.
  const Case cases[] = {
      {"a + b", "a", "b"},         {"x BETWEEN 1 AND 2", "x", "nothing"}, {"a = b", "a", "b"},
      {"NOT a", "a", "nothing"},   {"f(a)", "nothing", "nothing"},        {"a", "nothing", "nothing"},
      {"*", "nothing", "nothing"},
  };
  for (const Case& c : cases) {
    Expression e = expr(c.sql);
    EXPECT_EQ(text_of(this_child(e)), c.this_child) << c.sql;
    EXPECT_EQ(text_of(expression_child(e)), c.expression_child) << c.sql;
  }
  // Power keeps its operands in this_ and expression, not in left and right as BinaryOp does, yet
  // must answer the same two questions.
  ast::BinaryFunc power;
  power.this_ = expr("2");
  power.expression = expr("3");
  Expression p = Expression::make<Kind::Power>(std::move(power));
  EXPECT_EQ(text_of(this_child(p)), "2");
  EXPECT_EQ(text_of(expression_child(p)), "3");
}

TEST(NodeQueries, ListsNamesAndKeys) {
  EXPECT_EQ(expression_list(expr("COALESCE(a, b, c)")).size(), 3u);
  // IN with a subquery has no value list, so the answer is empty and the query is not counted as
  // an item.
  EXPECT_EQ(expression_list(expr("x IN (SELECT y FROM t)")).size(), 0u);
  EXPECT_EQ(expression_list(expr("f(1, 2)")).size(), 2u);
  EXPECT_TRUE(expression_list(expr("a")).empty());
  struct Case {
    const char* sql;
    const char* name;
  };
  const Case names[] = {{"NULL", "NULL"}, {"1.5", "1.5"}, {"*", "*"}, {"myFunc(x)", "myFunc"}};
  for (const Case& c : names) EXPECT_EQ(expression_name(expr(c.sql)), c.name) << c.sql;
  EXPECT_EQ(expression_name(Expression::make<Kind::Boolean>(ast::Boolean{true})), "TRUE");
  Expression select = test_support::parse_ok("SELECT a AS b");
  const Expression& alias = select.get<Kind::Select>().expressions.front();
  ASSERT_TRUE(alias.is(Kind::Alias));
  // The name is that of the aliased expression, a, and not the alias b.
  EXPECT_EQ(expression_name(alias), "a");
  // An aggregate does not borrow the name of its argument: SUM over x answers with an empty name.
  ast::AggFunc sum;
  sum.this_ = expr("x");
  EXPECT_EQ(expression_name(Expression::make<Kind::Sum>(std::move(sum))), "");
  EXPECT_EQ(expression_type_name(expr("a")), "column");
  EXPECT_EQ(expression_type_name(Expression::unit(Kind::Null)), "null");
}

// Both nodes are made from copies of one record with the same trailing comment, so the kind alone
// explains why Gte reports it and Is does not.
TEST(NodeQueries, CommentsOnlyWhereKept) {
  ast::BinaryOp op;
  op.left = expr("a");
  op.right = expr("b");
  op.trailing_comments = {"c1"};
  Expression gte = Expression::make<Kind::Gte>(op);
  Expression is = Expression::make<Kind::Is>(op);
  ASSERT_EQ(collect_comments(gte).size(), 1u);
  EXPECT_EQ(collect_comments(gte).front(), "c1");
  EXPECT_TRUE(collect_comments(is).empty());
}

// Only the innermost column carries a type, so the lookup has to pass through two Paren layers to
// find it. A freshly parsed literal has none and gives null.
TEST(NodeQueries, InferredTypeThroughParentheses) {
  ast::Column column;
  column.name.name = "a";
  column.inferred_type = ast::DataType::Int{};
  ast::Paren inner;
  inner.this_ = Expression::make<Kind::Column>(std::move(column));
  ast::Paren outer;
  outer.this_ = Expression::make<Kind::Paren>(std::move(inner));
  Expression e = Expression::make<Kind::Paren>(std::move(outer));
  ASSERT_NE(inferred_type_of(e), nullptr);
  EXPECT_TRUE(std::holds_alternative<ast::DataType::Int>(inferred_type_of(e)->value));
  EXPECT_EQ(inferred_type_of(expr("1")), nullptr);
}

// A cast takes its dialect from its target type, here a Hana one, while a function takes it from
// its own source_dialect field. TryCast holds the same record as Cast and still answers nothing,
// so the rule is tied to the kind and not to the type.
TEST(NodeQueries, SourceDialect) {
  ast::Cast cast;
  cast.this_ = expr("x");
  cast.to = ast::DataType::Hana{ast::HanaDataType{"NVARCHAR", {}}};
  EXPECT_EQ(node_source_dialect(Expression::make<Kind::Cast>(cast)), DialectType::Hana);
  EXPECT_EQ(node_source_dialect(Expression::make<Kind::TryCast>(cast)), std::nullopt);
  EXPECT_EQ(node_source_dialect(test_support::parse_ok("SELECT 1")), std::nullopt);
  ast::Function f;
  f.name = "f";
  f.source_dialect = DialectType::Vertica;
  EXPECT_EQ(node_source_dialect(Expression::make<Kind::Function>(f)), DialectType::Vertica);
}

}  // namespace
}  // namespace tarnwick
