// APPLY joins whose aggregates mix an outer column with another column, and
// LATERAL constructs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/parse.h"
#include "passes/target/apply_checks.h"
#include "text.h"
#include "transforms/engine.h"
#include "tree/aggregate_kinds.h"

namespace tarnwick {
namespace {

// Parses short queries and compares what the APPLY and LATERAL helpers answer with a table of
// expectations. For the aggregate tables the tree goes from parse_one through typed_aggregates,
// and the joins of the resulting Select go to apply_join_mixes_outer_reference; the remaining
// tests hand parsed nodes straight to the helper under test. A failed parse is recorded without
// ending the test and yields a default Expression, which is why the loops that read a Select
// assert its kind first.
Expression parse_one(const std::string& sql, DialectType dialect) {
  auto r = parse_sql(sql, dialect);
  EXPECT_TRUE(r.ok()) << sql << ": " << (r.ok() ? "" : r.error().to_string());
  // A successful parse may still hold no statement. The expectation above does not catch that, so
  // the empty list is tested before its first element is taken.
  if (!r.ok() || r->empty()) return Expression();
  return std::move((*r)[0]);
}

// The check looks for the typed aggregate kinds, which the parser builds for
// SUM, MAX and COUNT; a generic call of one of those names is turned into
// its typed kind as well.
Expression typed_aggregates(Expression tree) {
  // The callback is given the nodes of the tree one by one and returns what stands in their place,
  // so a call nested in an expression or in the applied query is reached too.
  auto r = transform(std::move(tree), [](Expression node) -> Result<Expression> {
    auto* f = node.get_if<Kind::Function>();
    // The single argument is moved into the typed node below, so a call with none or several is
    // returned as it is.
    if (!f || f->args.size() != 1) return node;
    if (word_equal(f->name, "COUNT")) {
      ast::KindRecord<Kind::Count>::type count;
      count.this_ = std::move(f->args[0]);
      return Expression::make<Kind::Count>(std::move(count));
    }
    ast::KindRecord<Kind::Sum>::type agg;
    agg.this_ = std::move(f->args[0]);
    if (word_equal(f->name, "SUM")) return Expression::make<Kind::Sum>(std::move(agg));
    if (word_equal(f->name, "MAX")) return Expression::make<Kind::Max>(std::move(agg));
    return node;
  });
  EXPECT_TRUE(r.ok());
  return r.ok() ? std::move(*r) : Expression();
}

// A query mixes when one aggregate's argument holds an outer column together with a different
// column. With FROM l the local source is l: in SUM(o.a + l.b) o.a is outer and l.b local, so it
// mixes. SUM(o.a) + MAX(o.a) does not, since the aggregates are judged one at a time and both hold
// a single column. Aggregates in WHERE and ORDER BY count as well as those in the select list.
TEST(ApplyOuterReference, AggregatesOverTheApplySource) {
  struct Case {
    const char* inner;  // the select list and FROM of the applied query
    bool mixes;
  };
  const std::vector<Case> cases = {
      {"SUM(o.a + l.b) AS s FROM l", true},
      {"SUM(o.a) AS s FROM l", false},
      {"SUM(o.a) + MAX(o.a) AS s FROM l", false},
      {"SUM(l.b) AS s FROM l", false},
      {"SUM(O.A + o.a) AS s FROM l", false},  // the same column in another case
      {"COUNT(x + y) AS c", true},            // no FROM: every unqualified column is outer
      {"COUNT(x) AS c", false},
      {"SUM(x + o.a) AS s FROM l", true},  // unqualified columns are local here
      {"SUM(l.b) AS s FROM l WHERE SUM(o.a + l.b) > 0", true},
      {"SUM(l.b) AS s FROM l GROUP BY l.b ORDER BY MAX(o.a * l.b)", true},
      {"SUM(l.b) AS s FROM l AS q", false},
      {"SUM(q.b + o.a) AS s FROM l AS q", true},
      {"SUM((SELECT o.a + z.b FROM z)) AS s FROM l", false},  // nested queries are not entered
  };
  for (const auto& c : cases) {
    // The inner text lands inside the parentheses, so a WHERE, GROUP BY or ORDER BY in it belongs
    // to the applied query. The outer source is o in every row, which makes o.a the outer column.
    const std::string sql = std::string("SELECT * FROM o CROSS APPLY (SELECT ") + c.inner + ") AS x";
    SCOPED_TRACE(sql);
    const auto tree = typed_aggregates(parse_one(sql, DialectType::TSQL));
    ASSERT_TRUE(tree.is(Kind::Select));
    EXPECT_EQ(apply_join_mixes_outer_reference(tree.get<Kind::Select>().joins), c.mixes);
  }
}

TEST(ApplyOuterReference, GenericCallsAreNotAggregates) {
  // The tree is checked as parsed. MY_SUM remains a generic Function, so its argument is not
  // examined although it mixes o.a with l.b.
  const auto tree =
      parse_one("SELECT * FROM o CROSS APPLY (SELECT MY_SUM(o.a + l.b) AS s FROM l) AS x", DialectType::TSQL);
  EXPECT_FALSE(apply_join_mixes_outer_reference(tree.get<Kind::Select>().joins));
}

// The applied query is the same mixing one in the three rows, so the kind of join alone decides
// the answer.
TEST(ApplyOuterReference, OnlyApplyJoinsAreExamined) {
  const char* inner = "(SELECT SUM(o.a + l.b) AS s FROM l) AS x";
  struct Case {
    std::string sql;
    bool mixes;
  };
  const std::vector<Case> cases = {
      {std::string("SELECT * FROM o OUTER APPLY ") + inner, true},
      {std::string("SELECT * FROM o INNER JOIN ") + inner + " ON 1 = 1", false},
      {std::string("SELECT * FROM o CROSS JOIN ") + inner, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    const auto tree = typed_aggregates(parse_one(c.sql, DialectType::TSQL));
    ASSERT_TRUE(tree.is(Kind::Select));
    EXPECT_EQ(apply_join_mixes_outer_reference(tree.get<Kind::Select>().joins), c.mixes);
  }
}

// An alias replaces the table's own name, a schema qualifier is dropped and names are folded to
// lower case: db.T gives t, db.T AS Q gives q. A derived table without an alias adds nothing. A
// parenthesized join adds the names of both its sides.
TEST(ApplyOuterReference, SourceNamesOfFromItems) {
  struct Case {
    const char* from;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"db.T", {"t"}},
      {"db.T AS Q", {"q"}},
      {"(SELECT 1) AS Sub", {"sub"}},
      {"(SELECT 1)", {}},
      {"(a JOIN B ON a.x = B.x)", {"a", "b"}},
  };
  for (const auto& c : cases) {
    const std::string sql = std::string("SELECT 1 FROM ") + c.from;
    SCOPED_TRACE(sql);
    const auto tree = parse_one(sql, DialectType::PostgreSQL);
    ASSERT_TRUE(tree.is(Kind::Select));
    const auto& select = tree.get<Kind::Select>();
    ASSERT_TRUE(select.from.has_value());
    SourceNameSet names;
    // The sources of a Select sit in two places, the FROM items and the joins, and both feed one
    // set. The result is compared in the order the set iterates, so the expected names must be
    // listed in that order.
    for (const auto& item : select.from->expressions) collect_source_names(item, names);
    for (const auto& join : select.joins) collect_source_names(join.this_, names);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), c.names);
  }
}

TEST(ApplyOuterReference, LocalColumnsSkipNestedQueries) {
  const auto tree = parse_one("SELECT a + f(b, (SELECT c FROM t)) + d FROM t", DialectType::PostgreSQL);
  // These are pointers into tree, which therefore has to outlive them and stay unchanged while
  // they are read.
  std::vector<const Expression*> columns;
  collect_query_local_columns(tree.get<Kind::Select>().expressions.at(0), columns);
  std::vector<std::string> names;
  for (const auto* c : columns) names.push_back(c->get<Kind::Column>().name.name);
  // The walk enters the arguments of f and finds b, passes over c in the nested SELECT, and goes
  // on to d, keeping source order.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "d"}));
}

// A lateral item counts among the FROM sources, in a join, as a LATERAL VIEW, or inside a derived
// table of the FROM clause. One inside a scalar subquery of the select list does not.
TEST(ContainsLateral, LateralConstructsBySourcePosition) {
  struct Case {
    const char* sql;
    DialectType dialect;
    bool lateral;
  };
  const std::vector<Case> cases = {
      {"SELECT * FROM t, LATERAL (SELECT t.a) AS s", DialectType::PostgreSQL, true},
      {"SELECT * FROM t JOIN LATERAL (SELECT t.a) AS s ON TRUE", DialectType::PostgreSQL, true},
      {"SELECT * FROM t CROSS JOIN (SELECT 1) AS s", DialectType::PostgreSQL, false},
      {"SELECT * FROM (SELECT * FROM t, LATERAL (SELECT t.a) AS s) AS q", DialectType::PostgreSQL, true},
      {"SELECT * FROM t LATERAL VIEW EXPLODE(t.a) v AS x", DialectType::Hive, true},
      {"SELECT (SELECT 1 FROM t, LATERAL (SELECT t.a) AS s) FROM u", DialectType::PostgreSQL, false},
      {"SELECT a FROM t", DialectType::PostgreSQL, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(contains_lateral(parse_one(c.sql, c.dialect)), c.lateral);
  }
}

TEST(ContainsLateral, ParenIsNotEntered) {
  const auto tree = parse_one("SELECT * FROM t, LATERAL (SELECT t.a) AS s", DialectType::PostgreSQL);
  ast::Paren paren;
  // tree is const, so this copies it and the bare tree can still be checked below. The same query
  // answers true on its own and false under a Paren.
  paren.this_ = tree;
  EXPECT_TRUE(contains_lateral(tree));
  EXPECT_FALSE(contains_lateral(Expression::make<Kind::Paren>(std::move(paren))));
}

// Kind::Function is listed as no aggregate: a generic call is not counted by its name, which is
// why the APPLY tests convert such calls first.
TEST(AggregateKinds, AggregatesAndOtherCalls) {
  struct Case {
    Kind kind;
    bool aggregate;
  };
  const std::vector<Case> cases = {
      {Kind::Count, true},  {Kind::Sum, true},       {Kind::CovarPop, true}, {Kind::GroupingId, true},
      {Kind::Upper, false}, {Kind::Function, false}, {Kind::Select, false},  {Kind::Column, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_aggregate_kind(c.kind), c.aggregate) << kind_name(c.kind);
  }
}

}  // namespace
}  // namespace tarnwick
