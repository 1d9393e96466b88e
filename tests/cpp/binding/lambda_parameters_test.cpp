// Lambda parameters in lambda bodies become parameter references.
#include "binding/lambda_parameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "support/support.h"
#include "tree/iter.h"

namespace tarnwick {
namespace {

using D = DialectType;

// The kinds of the nodes that name `name`: "Column", "Identifier", "Cast"
// (around an identifier) or "Dot" (of an identifier), in pre-order.
std::vector<std::string> uses_of(const Expression& tree, const std::string& name) {
  std::vector<std::string> out;
  DfsIter walk(tree);
  while (const Expression* e = walk.next()) {
    // A column counts when either its own name or its table qualifier matches, so x.a is listed
    // for "x" while it is still a column.
    if (const auto* c = e->get_if<Kind::Column>()) {
      if (c->name.name == name || (c->table && c->table->name == name)) out.push_back("Column");
    } else if (const auto* cast = e->get_if<Kind::Cast>()) {
      // The walk goes on into the cast, so a cast around a matching identifier yields two entries,
      // "Cast" and then "Identifier". A Dot behaves the same way.
      if (const auto* id = cast->this_.get_if<Kind::Identifier>(); id && id->name == name)
        out.push_back("Cast");
    } else if (const auto* dot = e->get_if<Kind::Dot>()) {
      if (const auto* id = dot->this_.get_if<Kind::Identifier>(); id && id->name == name)
        out.push_back("Dot");
    } else if (const auto* id = e->get_if<Kind::Identifier>(); id && id->name == name) {
      out.push_back("Identifier");
    }
  }
  return out;
}

// Scope and dialect decide each result. With FROM t, x.a in the body becomes a Dot over an
// identifier, but with FROM x it stays a column. Unquoted X matches the parameter x in Snowflake
// and PostgreSQL but not in MySQL, and a quoted "X" does not match in PostgreSQL. A subquery that
// has its own FROM keeps x as a column, while a nested lambda still sees the outer parameter.
TEST(LambdaParameters, BodyColumnsBecomeParameterReferences) {
  struct Case {
    const char* sql;
    D dialect;
    const char* name;
    std::vector<std::string> uses;
  };
  // The parameters themselves are names of the lambda, not nodes: only the
  // body's uses are listed.
  const std::vector<Case> cases = {
      {"SELECT transform(arr, x -> x + 1) FROM t", D::Spark, "x", {"Identifier"}},
      {"SELECT transform(arr, x -> x + 1) FROM t", D::Spark, "arr", {"Column"}},
      {"SELECT transform(arr, x -> x.a) FROM t", D::Spark, "x", {"Dot", "Identifier"}},
      {"SELECT transform(arr, x -> x.a) FROM x", D::Spark, "x", {"Column"}},
      {"SELECT transform(arr, x -> X) FROM t", D::Snowflake, "X", {"Identifier"}},
      {"SELECT transform(arr, x -> X) FROM t", D::MySQL, "X", {"Column"}},
      {"SELECT transform(arr, x -> \"X\") FROM t", D::PostgreSQL, "X", {"Column"}},
      {"SELECT transform(arr, x -> X) FROM t", D::PostgreSQL, "X", {"Identifier"}},
      {"SELECT transform(arr, x -> (SELECT x FROM u)) FROM t", D::Spark, "x", {"Column"}},
      {"SELECT transform(arr, x -> transform(x, y -> x + y)) FROM t",
       D::Spark,
       "x",
       {"Identifier", "Identifier"}},
      {"SELECT transform(arr, x -> transform(x, y -> x + y)) FROM t", D::Spark, "y", {"Identifier"}},
  };
  for (const Case& c : cases) {
    // The parser and the binder get the same dialect, because the match between a name and a
    // parameter depends on it.
    Expression bound = bind_lambda_parameters(test_support::parse_ok(c.sql, c.dialect), c.dialect);
    EXPECT_EQ(uses_of(bound, c.name), c.uses) << c.sql;
  }
}

TEST(LambdaParameters, TypedParameterIsCast) {
  // The SQL text declares no type, so the parameter starts out untyped and the type is written
  // into the tree by hand below.
  Expression tree = test_support::parse_ok("SELECT transform(arr, x -> x) FROM t", D::Spark);
  // Give the parameter a declared type, as a typed lambda does.
  std::vector<Expression*> stack{&tree};
  std::vector<Expression*> children;
  while (!stack.empty()) {
    Expression* e = stack.back();
    stack.pop_back();
    // The type is set before the node's children are collected, so the pointers on the stack are
    // taken after this node was changed.
    if (auto* lambda = e->get_if<Kind::Lambda>())
      lambda->parameter_types = {ast::DataType{ast::DataType::Int{}}};
    // The buffer is shared by all rounds and emptied first, so only the current node's children go
    // onto the stack.
    children.clear();
    collect_children_mut(*e, children);
    stack.insert(stack.end(), children.begin(), children.end());
  }
  // The body's single x turns into a cast to the declared type around the parameter reference,
  // hence two entries for one use.
  EXPECT_EQ(uses_of(bind_lambda_parameters(std::move(tree), D::Spark), "x"),
            (std::vector<std::string>{"Cast", "Identifier"}));
}

TEST(LambdaParameters, TreeWithoutLambdaIsUnchanged) {
  // x is both selected and filtered on here, so a rewrite that took plain columns for parameters
  // would show up in either place.
  const Expression tree = test_support::parse_ok("SELECT x FROM t WHERE x > 1");
  EXPECT_EQ(bind_lambda_parameters(tree, std::nullopt), tree);
}

}  // namespace
}  // namespace tarnwick
