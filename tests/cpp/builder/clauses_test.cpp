// The builder's clause setters and combinators on parsed statements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/clauses.h"
#include "dialects/mod.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "support/support.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using test_support::parse_ok;
using test_support::tree_text;

// The result is unwrapped without an ok() check, so pass only text that parses as one expression.
Expression expr(std::string_view sql) { return test_support::parse_expr(sql).value(); }

// A generator failure comes back as text rather than stopping the test, so a comparison with the
// expected SQL prints the reason in its mismatch.
std::string sql_of(const Expression& e) {
  auto text = generate_sql(dialect_for_type(DialectType::Generic), e);
  return text.ok() ? *text : "error: " + text.error().to_string();
}

// Success maps to "ok", so a setter that unexpectedly succeeds shows up as a plain mismatch
// against the expected error text.
std::string error_of(const Status& s) { return s.ok() ? "ok" : s.error().to_string(); }

// Sets the expression alone. Direction and null placement keep the defaults of a fresh
// ast::Ordered, which is why the expected SQL shows "x, y" with no ASC or DESC.
std::vector<ast::Ordered> ordered(std::initializer_list<const char*> names) {
  std::vector<ast::Ordered> out;
  for (const char* name : names) {
    ast::Ordered item;
    item.this_ = expr(name);
    out.push_back(std::move(item));
  }
  return out;
}

TEST(BuilderClauses, LimitAndOffset) {
  Expression select = parse_ok("SELECT a FROM t LIMIT 3");
  // There is no append flag here: the parsed LIMIT 3 is overwritten by 5, while the OFFSET is
  // added to a statement that had none.
  ASSERT_TRUE(set_limit_clause(select, expr("5")).ok());
  ASSERT_TRUE(set_offset_clause(select, expr("2")).ok());
  EXPECT_FALSE(select.get<Kind::Select>().limit->percent);
  EXPECT_EQ(sql_of(select), "SELECT a FROM t LIMIT 5 OFFSET 2");
  // A union holds its limit as a bare expression, where a select wraps it in a record with a
  // percent flag. The setter has to fill both shapes, so each is read back in its own way.
  Expression u = parse_ok("SELECT 1 UNION SELECT 2");
  ASSERT_TRUE(set_limit_clause(u, expr("5")).ok());
  EXPECT_EQ(tree_text(*u.get<Kind::Union>().limit), "5");
  // Parentheses make this a subquery node, not a select. The setter goes by the kind of the outer
  // node and does not look through to the query inside.
  Expression sub = expr("(SELECT 1)");
  EXPECT_EQ(error_of(set_limit_clause(sub, expr("1"))), "Invalid input: limit is not supported for subquery");
}

TEST(BuilderClauses, WhereCombinesOnTheLeft) {
  Expression select = parse_ok("SELECT * FROM t");
  // With append set, the old condition becomes the left side of a new And: first a, then And(a,
  // b), then And(And(a, b), c). The first call finds no clause and stores the condition bare.
  for (const char* c : {"a", "b", "c"}) ASSERT_TRUE(set_where_clause(select, expr(c), true).ok());
  EXPECT_EQ(tree_text(select.get<Kind::Select>().where_clause->this_),
            "And(left=And(left=a, right=b), right=c)");
  // Without append the whole And tree goes, not just its last operand.
  ASSERT_TRUE(set_where_clause(select, expr("d"), false).ok());
  EXPECT_EQ(tree_text(select.get<Kind::Select>().where_clause->this_), "d");
  // Neither statement has a WHERE yet, so append must also work when there is nothing to combine
  // with.
  for (const char* statement : {"UPDATE t SET a = 1", "DELETE FROM t"}) {
    Expression node = parse_ok(statement);
    ASSERT_TRUE(set_where_clause(node, expr("x"), true).ok()) << statement;
  }
  Expression insert = parse_ok("INSERT INTO t VALUES (1)");
  EXPECT_EQ(error_of(set_where_clause(insert, expr("x"), true)),
            "Invalid input: where is not supported for insert");
  // A refused call leaves the statement as it was.
  EXPECT_EQ(sql_of(insert), "INSERT INTO t VALUES (1)");
}

TEST(BuilderClauses, ListClausesAppendOrReplace) {
  Expression select = parse_ok("SELECT a FROM t ORDER BY x");
  ASSERT_TRUE(set_order_by_clause(select, ordered({"y"}), true).ok());
  EXPECT_EQ(sql_of(select), "SELECT a FROM t ORDER BY x, y");
  // This replaces both x and y. The effect is checked further down, where ORDER BY holds z alone.
  ASSERT_TRUE(set_order_by_clause(select, ordered({"z"}), false).ok());
  ASSERT_TRUE(set_group_by_clause(select, {expr("a")}, true).ok());
  ASSERT_TRUE(set_sort_by_clause(select, ordered({"s"}), true).ok());
  std::vector<Expression> items;
  items.push_back(expr("b"));
  ASSERT_TRUE(set_select_list(select, std::move(items), true).ok());
  // The printed order is the generator's, not the call order: GROUP BY and SORT BY were set after
  // ORDER BY but come out before it. Appending to a missing GROUP BY or SORT BY creates the
  // clause, and b joins the a that was parsed.
  EXPECT_EQ(sql_of(select), "SELECT a, b FROM t GROUP BY a SORT BY s ORDER BY z");
  // Replacing with nothing keeps the clause, empty.
  ASSERT_TRUE(set_group_by_clause(select, {}, false).ok());
  EXPECT_TRUE(select.get<Kind::Select>().group_by.has_value());
  Expression u = parse_ok("SELECT 1 UNION SELECT 2");
  // The node kind is refused even though the list is empty and would change nothing. A union takes
  // ORDER BY, but neither a select list nor SORT BY.
  EXPECT_EQ(error_of(set_select_list(u, {}, true)), "Invalid input: select is not supported for union");
  EXPECT_TRUE(set_order_by_clause(u, ordered({"1"}), true).ok());
  EXPECT_EQ(error_of(set_sort_by_clause(u, {}, true)), "Invalid input: sort_by is not supported for union");
}

TEST(BuilderClauses, FromAndLateralViews) {
  Expression select = parse_ok("SELECT a FROM t");
  // Passing nullopt removes the clause, so no FROM keyword is left in the output.
  ASSERT_TRUE(set_from_clause(select, std::nullopt).ok());
  EXPECT_EQ(sql_of(select), "SELECT a");
  ASSERT_TRUE(
      add_lateral_view(select, expr("EXPLODE(x)"), make_identifier("v"), {make_identifier("c")}, false).ok());
  // The view is attached although the FROM clause was removed just before; the setter does not ask
  // for one.
  EXPECT_EQ(select.get<Kind::Select>().lateral_views.size(), 1u);
  Expression del = parse_ok("DELETE FROM t");
  // Clearing is refused as well as setting, so the kind check does not depend on whether a source
  // was given.
  EXPECT_EQ(error_of(set_from_clause(del, std::nullopt)), "Invalid input: from is not supported for delete");
}

TEST(BuilderClauses, InsertKeepsEitherRowsOrAQuery) {
  Expression insert = parse_ok("INSERT INTO t SELECT 1");
  // One empty row to start with, filled on the next line; each inner vector is one VALUES tuple.
  std::vector<std::vector<Expression>> rows(1);
  rows[0].push_back(expr("1"));
  // An insert carries rows or a query, not both. Setting rows drops the parsed SELECT 1, and
  // setting a query afterwards empties the rows, so the last call decides what is printed.
  ASSERT_TRUE(set_insert_values(insert, std::move(rows), true).ok());
  EXPECT_FALSE(insert.get<Kind::Insert>().query.has_value());
  ASSERT_TRUE(set_insert_query(insert, parse_ok("SELECT 2")).ok());
  EXPECT_TRUE(insert.get<Kind::Insert>().values.empty());
  EXPECT_EQ(sql_of(insert), "INSERT INTO t SELECT 2");
  // The query is checked first, whatever the node.
  Expression column = expr("a");
  // Both arguments are wrong here, a column as the target and a column as the query, so the error
  // that comes back shows the order of the checks. With a real query, the next call gets as far as
  // the node kind.
  EXPECT_EQ(error_of(set_insert_query(column, expr("b"))),
            "Invalid input: insert query requires a query expression");
  EXPECT_EQ(error_of(set_insert_query(column, parse_ok("SELECT 1"))),
            "Invalid input: query is not supported for column");
  ASSERT_TRUE(set_insert_columns(insert, {make_identifier("a")}).ok());
  EXPECT_EQ(insert.get<Kind::Insert>().columns.size(), 1u);
}

TEST(BuilderClauses, UpdateAssignmentsAppend) {
  Expression update = parse_ok("UPDATE t SET a = 1");
  std::vector<std::pair<ast::Identifier, Expression>> pairs;
  // There is no append flag: the pairs go after the parsed a = 1, and the earlier assignment
  // stays.
  pairs.emplace_back(make_identifier("b"), expr("2"));
  ASSERT_TRUE(add_update_assignments(update, std::move(pairs)).ok());
  EXPECT_EQ(sql_of(update), "UPDATE t SET a = 1, b = 2");
}

TEST(BuilderClauses, MergeWhensInCallOrder) {
  Expression merge = parse_ok("MERGE INTO t USING s ON t.id = s.id WHEN MATCHED THEN DELETE");
  // Drops the parsed WHEN branch, so the two added below are the whole list. It also makes the
  // first call create the list from nothing.
  merge.get<Kind::Merge>().whens.reset();
  // DELETE_ME and INSERT_ME parse as plain names, not merge actions, and the calls still succeed:
  // the setter stores the action without judging it.
  ASSERT_TRUE(add_merge_when(merge, true, std::nullopt, expr("DELETE_ME")).ok());
  ASSERT_TRUE(add_merge_when(merge, false, expr("x"), expr("INSERT_ME")).ok());
  const auto& whens = merge.get<Kind::Merge>().whens->get<Kind::Whens>().expressions;
  ASSERT_EQ(whens.size(), 2u);
  // The matched flag is stored as a boolean literal node, so it is compared as tree text. Index 0
  // is the first call and index 1 the second.
  EXPECT_EQ(tree_text(*whens[0].get<Kind::When>().matched), "TRUE");
  EXPECT_EQ(tree_text(*whens[1].get<Kind::When>().matched), "FALSE");
  EXPECT_EQ(tree_text(*whens[1].get<Kind::When>().condition), "x");
}

TEST(BuilderClauses, Combinators) {
  auto u = make_set_operation(SetOperationKind::Union, parse_ok("SELECT 1"), parse_ok("SELECT 2"), true);
  ASSERT_TRUE(u.ok());
  // The last argument means distinct: true gives all = false here, and false gives all = true
  // below.
  EXPECT_FALSE(u->get<Kind::Union>().all);
  auto all = make_set_operation(SetOperationKind::Except, parse_ok("SELECT 1"), parse_ok("SELECT 2"), false);
  ASSERT_TRUE(all.ok());
  EXPECT_TRUE(all->is(Kind::Except));
  EXPECT_TRUE(all->get<Kind::Except>().all);
  // The record's own distinct field stays false and is not the opposite of all, so code that needs
  // to know about duplicates must read all.
  EXPECT_FALSE(all->get<Kind::Except>().distinct);
  // One operand that is no query is enough to fail, even with a valid select on the other side.
  EXPECT_EQ(make_set_operation(SetOperationKind::Intersect, expr("a"), parse_ok("SELECT 1"), true)
                .error()
                .to_string(),
            "Invalid input: set operations require query expressions");
  struct Case {
    BuilderBinaryOp op;
    const char* expected;
  };
  using B = BuilderBinaryOp;
  // Most operators share a left/right record. Xor keeps its second operand in expression, and
  // RLike becomes a RegexpLike node with the operand in pattern, so code that walks binary nodes
  // cannot assume the same two fields throughout.
  const Case cases[] = {
      {B::Eq, "Eq(left=a, right=b)"},       {B::Is, "Is(left=a, right=b)"},
      {B::Xor, "Xor(a, expression=b)"},     {B::RLike, "RegexpLike(a, pattern=b)"},
      {B::ILike, "ILike(left=a, right=b)"}, {B::Mod, "Mod(left=a, right=b)"},
  };
  for (const Case& c : cases) EXPECT_EQ(tree_text(make_binary_op(c.op, expr("a"), expr("b"))), c.expected);
}

}  // namespace
}  // namespace tarnwick
