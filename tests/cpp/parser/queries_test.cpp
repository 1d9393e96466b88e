// Query grammar: SELECT clauses, set operations, WITH, ORDER BY items,
// LIMIT / OFFSET / FETCH, GROUP BY, windows, hierarchical queries and
// FROM-first queries.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "expressions/expression.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/generator.h"
#include "guard.h"
#include "parser/parse.h"
#include "parser/queries/query.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using D = DialectType;

// Hands back the raw Result, so tests of rejected input can look at the error. Most examples go
// through parse_ok instead, which turns an error into a test failure and passes the tree on to a
// check function; as_select then opens the top query for that check.
Result<Expression> parse_query(std::string_view sql, D dialect) { return parse_one_sql(sql, dialect); }

// A failed parse is recorded without stopping the caller, which then gets a default-built
// Expression. Callers that go on to read the tree test HasFailure() or the kind first, or use
// as_select, which copes with a wrong kind.
Expression parse_ok(std::string_view sql, D dialect = D::Generic) {
  auto r = parse_query(sql, dialect);
  EXPECT_TRUE(r.ok()) << sql << "\n  -> " << (r.ok() ? "" : r.error().to_string());
  return r.ok() ? std::move(*r) : Expression();
}

const ast::Select& as_select(const Expression& e) {
  // Gives the function something to refer to when e is no Select: the failure is recorded, and the
  // caller reads empty fields instead of following a null pointer. In the normal case the
  // reference points into e, so e must outlive it.
  static const ast::Select empty;
  const auto* s = e.get_if<Kind::Select>();
  EXPECT_NE(s, nullptr) << "expected a Select, got " << kind_name(e.kind());
  return s ? *s : empty;
}

std::string column_name(const Expression& e) {
  // Returns the bare name and drops any table qualifier. Other kinds give text such as
  // "<Literal>", which cannot be mistaken for a plain name and shows in the failure message what
  // was found.
  if (const auto* c = e.get_if<Kind::Column>()) return c->name.name;
  if (const auto* i = e.get_if<Kind::Identifier>()) return i->name;
  return "<" + std::string(kind_name(e.kind())) + ">";
}

std::string number_text(const Expression& e) {
  if (const auto* l = e.get_if<Kind::Literal>()) {
    // Literals come in several forms, and this one accepts the number form. The result is the text
    // as stored, not a value, so the tests compare with strings such as "10"; a string literal
    // falls through to "<Literal>".
    if (const auto* n = std::get_if<ast::Literal::Number>(&l->value)) return n->_0;
  }
  return "<" + std::string(kind_name(e.kind())) + ">";
}

// ----------------------------------------------------- SELECT and its clauses

struct ExampleCase {
  D dialect;
  const char* sql;
  // Runs after a successful parse. An ASSERT inside it returns from the check function alone,
  // which is why these functions return void and why nothing that depends on them follows in the
  // test body.
  std::function<void(const Expression&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExampleCase. It makes a failing case show its dialect and SQL instead of the raw bytes of the
// struct.
void PrintTo(const ExampleCase& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

// One fixture serves seven example lists, from Select to FromFirst. Each list is attached with its
// own INSTANTIATE_TEST_SUITE_P prefix, and a new list needs a prefix not used yet.
class QueryExamples : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(QueryExamples, BuildTheirTrees) {
  const ExampleCase& c = GetParam();
  Expression e = parse_ok(c.sql, c.dialect);
  // Stops before the check when parsing failed, because the tree is then an empty Expression and
  // the check would add misleading failures or use get on the wrong kind.
  if (HasFailure()) return;
  c.check(e);
}

std::vector<ExampleCase> select_examples() {
  return {
      {D::Generic, "SELECT 1",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_EQ(s.expressions.size(), 1u);
         // Clauses that were not written must be absent, not present and empty; code that tests a
         // clause for presence relies on that difference.
         EXPECT_FALSE(s.from || s.where_clause || s.limit || s.with || s.vertica);
         EXPECT_FALSE(s.distinct);
       }},
      {D::Generic, "SELECT a FROM t WHERE x GROUP BY a",
       [](const Expression& e) {
         const auto& s = as_select(e);
         EXPECT_TRUE(s.from && s.where_clause && s.group_by);
       }},
      {D::Generic, "SELECT DISTINCT ON (a, b) a, b, c FROM t",
       [](const Expression& e) {
         const auto& s = as_select(e);
         EXPECT_TRUE(s.distinct);
         // Asserted rather than expected, since the next line dereferences the optional list. The
         // same order, presence first and content second, is used throughout these checks.
         ASSERT_TRUE(s.distinct_on);
         EXPECT_EQ(s.distinct_on->size(), 2u);
       }},
      {D::Generic, "SELECT ALL a FROM t", [](const Expression& e) { EXPECT_FALSE(as_select(e).distinct); }},
      {D::Oracle, "SELECT UNIQUE a FROM t", [](const Expression& e) { EXPECT_TRUE(as_select(e).distinct); }},
      {D::TSQL, "SELECT TOP 10 PERCENT WITH TIES a FROM t",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.top);
         EXPECT_TRUE(s.top->percent);
         EXPECT_TRUE(s.top->with_ties);
         // Records whether parentheses stood around the count. TOP 10 leaves it false, and TOP (5)
         // in the next example sets it.
         EXPECT_FALSE(s.top->parenthesized);
       }},
      {D::TSQL, "SELECT DISTINCT TOP (5) a FROM t",
       [](const Expression& e) {
         const auto& s = as_select(e);
         EXPECT_TRUE(s.distinct);
         ASSERT_TRUE(s.top);
         EXPECT_TRUE(s.top->parenthesized);
       }},
      {D::TSQL, "SELECT TOP (SELECT MAX(n) FROM t) a FROM u",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.top);
         // Parentheses holding a query make the count a Subquery node, so the inner SELECT is kept
         // as a tree.
         EXPECT_TRUE(s.top->this_.is(Kind::Subquery));
       }},
      {D::MySQL, "SELECT SQL_NO_CACHE STRAIGHT_JOIN a FROM t",
       [](const Expression& e) {
         EXPECT_EQ(as_select(e).operation_modifiers,
                   (std::vector<std::string>{"SQL_NO_CACHE", "STRAIGHT_JOIN"}));
       }},
      // Modifiers in any case are kept upper-case; the first other word ends them.
      {D::MySQL, "SELECT sql_calc_found_rows High_Priority sql_cache FROM t",
       [](const Expression& e) {
         const auto& s = as_select(e);
         EXPECT_EQ(s.operation_modifiers, (std::vector<std::string>{"SQL_CALC_FOUND_ROWS", "HIGH_PRIORITY"}));
         ASSERT_EQ(s.expressions.size(), 1u);
         // sql_cache is not among the recognised modifiers, so it ends the list and is read as the
         // one projected column.
         EXPECT_TRUE(s.expressions[0].is(Kind::Column));
       }},
      {D::BigQuery, "SELECT AS STRUCT 1 AS x",
       [](const Expression& e) { EXPECT_EQ(as_select(e).kind, std::optional<std::string>("STRUCT")); }},
      {D::Redshift, "SELECT * EXCLUDE a, b FROM t",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_EQ(s.expressions.size(), 1u);
         // The names after EXCLUDE go to the select's own list and not into the star. Both a and b
         // belong to that list; if it ended at the comma, b would be counted as a second
         // projection.
         EXPECT_TRUE(s.expressions[0].is(Kind::Star));
         ASSERT_TRUE(s.exclude);
         EXPECT_EQ(s.exclude->size(), 2u);
       }},
      {D::PostgreSQL, "SELECT a INTO TEMP t FROM s",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.into);
         EXPECT_TRUE(s.into->temporary);
         EXPECT_TRUE(s.into->this_.is(Kind::Table));
       }},
      {D::Generic, "SELECT a, b INTO x, y FROM s",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.into);
         // With several targets the single-target slot holds a Null node and the names go to
         // expressions. Code that reads this_ alone would miss x and y.
         EXPECT_TRUE(s.into->this_.is(Kind::Null));
         EXPECT_EQ(s.into->expressions.size(), 2u);
       }},
      {D::Oracle, "SELECT a BULK COLLECT INTO v FROM s",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.into);
         EXPECT_TRUE(s.into->bulk_collect);
       }},
      {D::Generic, "SELECT a FROM\n/* c */\nt1, t2, t3",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.from);
         ASSERT_EQ(s.from->expressions.size(), 3u);
         const auto* t1 = s.from->expressions[0].get_if<Kind::Table>();
         ASSERT_NE(t1, nullptr);
         // A comment between FROM and the first table has no node of its own to sit on, so it is
         // expected on t1, the table that follows it.
         ASSERT_EQ(t1->trailing_comments.size(), 1u);
         EXPECT_NE(t1->trailing_comments[0].find('c'), std::string::npos);
       }},
      {D::Generic, "SELECT a FROM t, WHERE x",
       [](const Expression& e) {
         const auto& s = as_select(e);
         // A comma before WHERE is accepted and adds no table: one entry remains, and WHERE is
         // still read as a clause.
         EXPECT_EQ(s.from->expressions.size(), 1u);
         EXPECT_TRUE(s.where_clause);
       }},
      {D::Generic, "SELECT top.x FROM top",
       [](const Expression& e) {
         const auto& s = as_select(e);
         // The word top followed by a dot is a qualifier, so no row limit may be read from it. The
         // projection must come out as column x.
         EXPECT_FALSE(s.top);
         const auto* c = s.expressions.at(0).get_if<Kind::Column>();
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->name.name, "x");
       }},
      {D::Generic, "SELECT a FROM t CLUSTER BY a DESC, b",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.cluster_by);
         ASSERT_EQ(s.cluster_by->expressions.size(), 2u);
         EXPECT_TRUE(s.cluster_by->expressions[0].desc);
         // b was written without a direction, so both flags stay false. That keeps "no direction
         // given" apart from a written ASC.
         EXPECT_FALSE(s.cluster_by->expressions[1].desc || s.cluster_by->expressions[1].explicit_asc);
       }},
      {D::Generic, "SELECT a FROM t LIMIT 10 % OFFSET 5",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.limit && s.offset);
         // The word after % decides its meaning. Before OFFSET it can only be the percent sign; in
         // the later example LIMIT 10 % 3 an operand follows, and the limit becomes a Mod
         // expression without the percent flag.
         EXPECT_TRUE(s.limit->percent);
       }},
      // Hive names a column LIMIT only when no LIMIT value follows.
      {D::Hive, "SELECT 1 LIMIT 10",
       [](const Expression& e) {
         const auto& s = as_select(e);
         EXPECT_TRUE(s.expressions.at(0).is(Kind::Literal));
         ASSERT_TRUE(s.limit);
         EXPECT_EQ(number_text(s.limit->this_), "10");
       }},
      {D::Generic, "SELECT a FROM t WINDOW w AS (PARTITION BY x) QUALIFY y",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.windows);
         // Remembers that QUALIFY was written after WINDOW. The next example has the two clauses
         // swapped and expects false, so the order in the source can be told from the tree.
         EXPECT_TRUE(s.qualify_after_window);
       }},
      {D::Generic, "SELECT a FROM t QUALIFY y WINDOW w AS (PARTITION BY x)",
       [](const Expression& e) {
         const auto& s = as_select(e);
         EXPECT_TRUE(s.qualify);
         EXPECT_FALSE(s.qualify_after_window);
       }},
      {D::Generic, "SELECT a FROM t LIMIT 5, 10",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.offset && s.limit);
         // In the comma form the first number is the offset and the second the limit: LIMIT 5, 10
         // skips 5 rows and returns 10. The plain order of the two values would swap them.
         EXPECT_EQ(number_text(s.offset->this_), "5");
         // No ROW or ROWS word was written, so the field is unset rather than false. The next
         // example writes OFFSET 5 ROWS and expects true.
         EXPECT_FALSE(s.offset->rows.has_value());
         EXPECT_EQ(number_text(s.limit->this_), "10");
         EXPECT_FALSE(s.limit->percent);
       }},
      {D::Generic, "SELECT a FROM t OFFSET 5 ROWS LIMIT 10",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.offset && s.limit);
         EXPECT_EQ(s.offset->rows, std::optional<bool>(true));
         EXPECT_EQ(number_text(s.limit->this_), "10");
         EXPECT_TRUE(s.limit->comments.empty());
       }},
      {D::Generic, "SELECT a FROM t LIMIT 10 PERCENT",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.limit);
         EXPECT_TRUE(s.limit->percent);
         EXPECT_EQ(number_text(s.limit->this_), "10");
       }},
      {D::Generic, "SELECT a FROM t LIMIT 10 % 3",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.limit);
         EXPECT_FALSE(s.limit->percent);
         EXPECT_TRUE(s.limit->this_.is(Kind::Mod));
       }},
      // LIMIT n WITH TIES keeps its meaning as FETCH FIRST n ROWS WITH TIES.
      {D::Generic, "SELECT a FROM t ORDER BY a LIMIT 10 WITH TIES",
       [](const Expression& e) {
         const auto& s = as_select(e);
         EXPECT_FALSE(s.limit);
         ASSERT_TRUE(s.fetch);
         EXPECT_TRUE(s.fetch->with_ties);
         // The direction is filled in as FIRST although the text has no such word, and the count
         // 10 moves over from the limit. The limit must be empty, or the row count would stand in
         // the tree twice.
         EXPECT_EQ(s.fetch->direction, "FIRST");
         ASSERT_TRUE(s.fetch->count);
         EXPECT_EQ(number_text(*s.fetch->count), "10");
       }},
      {D::Generic, "SELECT a FROM t FETCH NEXT 5 ROWS ONLY",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.fetch);
         EXPECT_EQ(s.fetch->direction, "NEXT");
         EXPECT_TRUE(s.fetch->rows);
         EXPECT_FALSE(s.fetch->with_ties);
       }},
      {D::Generic, "SELECT a FROM t FETCH FIRST ROW ONLY",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.fetch);
         // FETCH FIRST ROW ONLY gives no number, so the count stays absent instead of becoming 1.
         // The singular ROW sets the same flag as ROWS.
         EXPECT_FALSE(s.fetch->count);
         EXPECT_TRUE(s.fetch->rows);
       }},
      {D::Generic, "SELECT a FROM t FETCH 10 PERCENT ROWS WITH TIES",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.fetch);
         // FETCH followed straight by the count, without FIRST or NEXT, is accepted, and the three
         // options are recorded independently of each other.
         EXPECT_TRUE(s.fetch->percent && s.fetch->rows && s.fetch->with_ties);
       }},
      {D::Generic, "SELECT a FROM t WHERE a = b /* c */ LIMIT 1",
       [](const Expression& e) {
         const auto& s = as_select(e);
         // The comparison holds the comment once: not its column, not LIMIT.
         ASSERT_TRUE(s.limit);
         EXPECT_TRUE(s.limit->comments.empty());
         const auto* eq = s.where_clause->this_.get_if<Kind::Eq>();
         ASSERT_NE(eq, nullptr);
         ASSERT_EQ(eq->trailing_comments.size(), 1u);
         const auto* b = eq->right.get_if<Kind::Column>();
         ASSERT_NE(b, nullptr);
         EXPECT_TRUE(b->trailing_comments.empty());
       }},
      {D::ClickHouse, "SELECT a FROM t LIMIT 2 BY a, b",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.limit && s.limit_by);
         // The 2 stays in limit, while a and b form limit_by. The two fields belong together:
         // limit_by tells what the number in limit is counted for.
         EXPECT_EQ(s.limit_by->size(), 2u);
       }},
      // The LIMIT after LIMIT ... BY limits what LIMIT BY left: it becomes
      // the limit of an outer query over this one.
      {D::ClickHouse, "SELECT a FROM t LIMIT 2 BY a LIMIT 5, 10",
       [](const Expression& e) {
         const auto& outer = as_select(e);
         ASSERT_TRUE(outer.limit && outer.offset && outer.from);
         // Traced for LIMIT 2 BY a LIMIT 5, 10: the outer query gets limit 10 and offset 5, its
         // FROM holds a Subquery, and the select inside keeps limit 2 with the BY list.
         EXPECT_EQ(number_text(outer.limit->this_), "10");
         EXPECT_EQ(number_text(outer.offset->this_), "5");
         const auto* sq = outer.from->expressions.at(0).get_if<Kind::Subquery>();
         ASSERT_NE(sq, nullptr);
         const auto& inner = as_select(sq->this_);
         ASSERT_TRUE(inner.limit && inner.limit_by);
         EXPECT_EQ(number_text(inner.limit->this_), "2");
       }},
      {D::ClickHouse, "SELECT count() FROM t WITH TOTALS",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.group_by);
         // WITH TOTALS without GROUP BY still creates a group_by, with no keys and just the totals
         // flag. An empty key list therefore does not mean that the clause is absent.
         EXPECT_TRUE(s.group_by->expressions.empty());
         EXPECT_TRUE(s.group_by->totals);
       }},
      {D::ClickHouse, "SELECT count() FROM t WITH ROLLUP WITH TOTALS",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.group_by);
         // With no keys to roll up, WITH ROLLUP adds a single Rollup entry, while WITH TOTALS sets
         // a flag and adds no entry. That makes the size 1 and not 2.
         ASSERT_EQ(s.group_by->expressions.size(), 1u);
         EXPECT_TRUE(s.group_by->expressions[0].is(Kind::Rollup));
         EXPECT_TRUE(s.group_by->totals);
       }},
      {D::Oracle, "SELECT a FROM t START WITH a = 1 CONNECT BY PRIOR id = pid",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.connect);
         EXPECT_TRUE(s.connect->start);
         EXPECT_FALSE(s.connect->nocycle);
         const auto* eq = s.connect->connect.get_if<Kind::Eq>();
         ASSERT_NE(eq, nullptr);
         // PRIOR covers the column next to it and not the whole comparison, so it sits under the
         // left side of Eq: (PRIOR id) = pid.
         EXPECT_TRUE(eq->left.is(Kind::Prior));
       }},
      {D::Oracle, "SELECT a FROM t CONNECT BY NOCYCLE PRIOR id = pid START WITH a = 1",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.connect);
         // START WITH may stand before or after CONNECT BY. Both orders fill the same field, so
         // this example checks the order that the previous one does not.
         EXPECT_TRUE(s.connect->start);
         EXPECT_TRUE(s.connect->nocycle);
       }},
      {D::Oracle, "SELECT a FROM t CONNECT BY PRIOR a = b AND c = d AND e = f AND g = h",
       [](const Expression& e) {
         // Four comparisons come back balanced: And(And(c1, c2), And(c3, c4)).
         const auto* top = as_select(e).connect->connect.get_if<Kind::And>();
         ASSERT_NE(top, nullptr);
         EXPECT_TRUE(top->left.is(Kind::And));
         EXPECT_TRUE(top->right.is(Kind::And));
       }},
      {D::Oracle, "SELECT CONNECT_BY_ROOT(last_name) FROM t CONNECT BY PRIOR a = b",
       [](const Expression& e) {
         const auto& s = as_select(e);
         // The form with parentheses looks like a function call but must give the dedicated
         // ConnectByRoot node, with the column itself as its operand.
         const auto* root = s.expressions.at(0).get_if<Kind::ConnectByRoot>();
         ASSERT_NE(root, nullptr);
         EXPECT_EQ(column_name(root->this_), "last_name");
       }},
      {D::Hana, "SELECT a FROM t LIMIT 10 TOTAL ROWCOUNT",
       [](const Expression& e) {
         const auto& s = as_select(e);
         EXPECT_TRUE(s.total_rowcount);
         // The tree records the dialect it was read under when this option is present, so the Hana
         // origin is still known after parsing.
         EXPECT_EQ(s.source_dialect, std::optional<DialectType>(DialectType::Hana));
       }},
      {D::TSQL, "SELECT a FROM t FOR BROWSE",
       [](const Expression& e) { EXPECT_EQ(as_select(e).option, std::optional<std::string>("FOR BROWSE")); }},
      {D::TSQL, "SELECT a FROM t OPTION (MAXDOP 1, RECOMPILE)",
       [](const Expression& e) {
         // The option is kept as one string and not as a tree. Its text is rebuilt rather than
         // copied: the blank between OPTION and the parenthesis is gone, while the blanks inside
         // the list remain.
         EXPECT_EQ(as_select(e).option, std::optional<std::string>("OPTION(MAXDOP 1, RECOMPILE)"));
       }},
      {D::TSQL, "SELECT a FROM t OPTION (LABEL = 'x')",
       [](const Expression& e) {
         EXPECT_EQ(as_select(e).option, std::optional<std::string>("OPTION(LABEL = 'x')"));
       }},
      {D::TSQL, "SELECT a FROM t OPTION (MAXDOP 1",
       [](const Expression& e) {
         EXPECT_EQ(as_select(e).option, std::optional<std::string>("OPTION(MAXDOP 1)"));
       }},
      {D::ClickHouse, "SELECT a FROM t SETTINGS max_threads = 4, x = 1 FORMAT JSON",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.settings && s.format);
         EXPECT_EQ(s.settings->size(), 2u);
       }},
      {D::ClickHouse, "SELECT a FROM t FORMAT JSON SETTINGS max_threads = 4",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.settings && s.format);
         // FORMAT may come before SETTINGS as well as after it. The pair of examples makes sure
         // that reading one of the clauses does not end the search for the other.
         EXPECT_EQ(s.settings->size(), 1u);
       }},
      {D::Vertica, "SELECT ts FROM t TIMESERIES ts AS '1 hour' OVER (PARTITION BY k ORDER BY t)",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.vertica);
         EXPECT_TRUE(s.vertica->timeseries);
       }},
      {D::Generic, "SELECT a FROM t ORDER BY a DESC NULLS LAST, b",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_TRUE(s.order_by);
         ASSERT_EQ(s.order_by->expressions.size(), 2u);
         EXPECT_TRUE(s.order_by->expressions[0].desc);
         // A three-way field: false for NULLS LAST, and unset for b, where nothing was written.
         // The unset state leaves room for a dialect's default order.
         EXPECT_EQ(s.order_by->expressions[0].nulls_first, std::optional<bool>(false));
         EXPECT_FALSE(s.order_by->expressions[1].desc);
         EXPECT_FALSE(s.order_by->expressions[1].nulls_first.has_value());
       }},
      {D::Generic, "SELECT a FROM t ORDER BY a ASC",
       [](const Expression& e) {
         const auto& o = as_select(e).order_by->expressions.at(0);
         // Ascending is also what desc == false stands for, so a written ASC needs its own flag to
         // be told from an item without a direction.
         EXPECT_TRUE(o.explicit_asc);
         EXPECT_FALSE(o.desc);
       }},
      {D::Vertica, "SELECT a FROM t ORDER BY a NULLS AUTO",
       [](const Expression& e) {
         const auto& o = as_select(e).order_by->expressions.at(0);
         EXPECT_TRUE(o.nulls_auto);
         // NULLS AUTO has a flag of its own and leaves nulls_first unset, as it names neither
         // first nor last.
         EXPECT_FALSE(o.nulls_first.has_value());
       }},
      {D::DuckDB, "SELECT a FROM t ORDER BY ALL",
       [](const Expression& e) {
         // Under DuckDB the word ALL is a keyword here and becomes a Var. The PostgreSQL example
         // right after it reads the same text as a column called ALL, so the kind depends on the
         // dialect.
         EXPECT_TRUE(as_select(e).order_by->expressions.at(0).this_.is(Kind::Var));
       }},
      {D::PostgreSQL, "SELECT a FROM t ORDER BY ALL",
       [](const Expression& e) {
         EXPECT_TRUE(as_select(e).order_by->expressions.at(0).this_.is(Kind::Column));
       }},
      {D::ClickHouse, "SELECT a FROM t ORDER BY x AS y DESC",
       [](const Expression& e) {
         const auto& o = as_select(e).order_by->expressions.at(0);
         EXPECT_TRUE(o.this_.is(Kind::Alias));
         EXPECT_TRUE(o.desc);
       }},
      {D::ClickHouse, "SELECT a FROM t ORDER BY name COLLATE 'd''e'",
       [](const Expression& e) {
         const auto* raw = as_select(e).order_by->expressions.at(0).this_.get_if<Kind::Raw>();
         ASSERT_NE(raw, nullptr);
         // The item is held as raw SQL text, so the doubled quote inside the collation name must
         // survive as '' for the text to remain valid when it is used again.
         EXPECT_EQ(raw->sql, "name COLLATE 'd''e'");
       }},
      {D::ClickHouse, "SELECT a FROM t ORDER BY t WITH FILL FROM 1 TO 10 STEP 2",
       [](const Expression& e) {
         const auto& o = as_select(e).order_by->expressions.at(0);
         ASSERT_TRUE(o.with_fill);
         EXPECT_TRUE(o.with_fill->from_ && o.with_fill->to && o.with_fill->step);
       }},
      {D::ClickHouse, "SELECT a FROM t ORDER BY t WITH FILL INTERPOLATE (x AS x + 1, y)",
       [](const Expression& e) {
         const auto& o = as_select(e).order_by->expressions.at(0);
         ASSERT_TRUE(o.with_fill && o.with_fill->interpolate);
         const auto* tuple = o.with_fill->interpolate->get_if<Kind::Tuple>();
         ASSERT_NE(tuple, nullptr);
         // The list may mix both forms: "x AS x + 1" gives an Alias, and the bare y gives an
         // Identifier. INTERPOLATE is held in the fill clause of the ordered item, not in the
         // ORDER BY as a whole.
         ASSERT_EQ(tuple->expressions.size(), 2u);
         EXPECT_TRUE(tuple->expressions[0].is(Kind::Alias));
         EXPECT_TRUE(tuple->expressions[1].is(Kind::Identifier));
       }},
      {D::Generic, "SELECT a FROM t ORDER BY a, b,",
       [](const Expression& e) { EXPECT_EQ(as_select(e).order_by->expressions.size(), 2u); }},
      {D::Oracle, "SELECT a FROM t CONNECT BY PRIOR a = b ORDER SIBLINGS BY a",
       [](const Expression& e) { EXPECT_TRUE(as_select(e).order_by->siblings); }},
  };
}

// The list is built when the tests are registered, before any of them runs, so a list function
// must not depend on state that a test sets up.
INSTANTIATE_TEST_SUITE_P(Select, QueryExamples, ::testing::ValuesIn(select_examples()));

// ----------------------------------------------------------------- GROUP BY

std::vector<ExampleCase> group_by_examples() {
  // Works like as_select for the GROUP BY clause: a missing clause is recorded as a failure and a
  // static empty one is returned. The cases capture this helper by copy ([=]) because they outlive
  // the function that builds them.
  auto group = [](const Expression& e) -> const ast::GroupBy& {
    static const ast::GroupBy empty;
    const auto& s = as_select(e);
    EXPECT_TRUE(s.group_by);
    return s.group_by ? *s.group_by : empty;
  };
  auto function_name = [](const Expression& e) -> std::string {
    const auto* f = e.get_if<Kind::Function>();
    // GROUP BY extensions can arrive as plain functions, so the tests compare names here. For any
    // other kind the bracketed kind name makes the comparison fail with a readable message.
    return f ? f->name : "<" + std::string(kind_name(e.kind())) + ">";
  };
  return {
      {D::Generic, "SELECT a FROM t GROUP BY ALL ORDER BY a",
       [=](const Expression& e) {
         // true stands for GROUP BY ALL and, in the next example, false for GROUP BY DISTINCT.
         // Code that reads this field must test for presence and value separately.
         EXPECT_EQ(group(e).all, std::optional<bool>(true));
         EXPECT_TRUE(group(e).expressions.empty());
       }},
      {D::Generic, "SELECT a FROM t GROUP BY DISTINCT",
       [=](const Expression& e) { EXPECT_EQ(group(e).all, std::optional<bool>(false)); }},
      {D::Generic, "SELECT a FROM t GROUP BY ALL a, b",
       [=](const Expression& e) {
         EXPECT_EQ(group(e).all, std::optional<bool>(true));
         // ALL may be a modifier in front of a list: the flag is set and a and b are still kept as
         // keys, so the flag does not imply an empty list.
         EXPECT_EQ(group(e).expressions.size(), 2u);
       }},
      {D::PostgreSQL, "SELECT a FROM t GROUP BY DISTINCT ROLLUP (a, b)",
       [=](const Expression& e) {
         ASSERT_EQ(group(e).expressions.size(), 1u);
         EXPECT_EQ(function_name(group(e).expressions[0]), "ROLLUP");
       }},
      {D::Generic, "SELECT a FROM t GROUP BY ALL WITH TOTALS",
       [=](const Expression& e) { EXPECT_TRUE(group(e).totals); }},
      {D::Generic, "SELECT a FROM t GROUP BY a, b WITH ROLLUP WITH TOTALS",
       [=](const Expression& e) {
         // a and b give two entries and WITH ROLLUP adds a third behind them, while WITH TOTALS
         // sets the flag. The count is therefore 3, with the Rollup at index 2.
         ASSERT_EQ(group(e).expressions.size(), 3u);
         EXPECT_TRUE(group(e).expressions[2].is(Kind::Rollup));
         EXPECT_TRUE(group(e).totals);
       }},
      // The columns before the sets only declare what they group by.
      {D::Generic, "SELECT a FROM t GROUP BY a, b GROUPING SETS ((a), (b), ())",
       [=](const Expression& e) {
         const auto& gb = group(e);
         // a and b are left out of the keys, so the one entry is the GROUPING SETS function
         // itself. Had they been kept, the count would be 3 and the grouping would mean something
         // else.
         ASSERT_EQ(gb.expressions.size(), 1u);
         EXPECT_EQ(function_name(gb.expressions[0]), "GROUPING SETS");
         const auto& args = gb.expressions[0].get<Kind::Function>().args;
         ASSERT_EQ(args.size(), 3u);
         // Even the one-column set (a) must be a Tuple and not a parenthesised expression, so the
         // sets can be handled alike. The empty set () remains as a Tuple without members, the
         // grand total.
         for (const auto& a : args) EXPECT_TRUE(a.is(Kind::Tuple));
         EXPECT_TRUE(args[2].get<Kind::Tuple>().expressions.empty());
       }},
      {D::Generic, "SELECT a FROM t GROUP BY a ROLLUP (b)",
       [=](const Expression& e) { EXPECT_EQ(group(e).expressions.size(), 2u); }},
      {D::Generic, "SELECT a FROM t GROUP BY cube (a, b)",
       [=](const Expression& e) { EXPECT_EQ(function_name(group(e).expressions.at(0)), "CUBE"); }},
      {D::ClickHouse, "SELECT a FROM t GROUP BY x AS y",
       [=](const Expression& e) {
         const auto* a = group(e).expressions.at(0).get_if<Kind::Alias>();
         ASSERT_NE(a, nullptr);
         // The flag is expected to be false although the text writes AS, so for a GROUP BY alias a
         // false value does not show that the word was missing.
         EXPECT_FALSE(a->alias_explicit_as);
       }},
      {D::Hana,
       "SELECT a FROM t GROUP BY GROUPING SETS BEST -3 LIMIT 10 OFFSET 5 WITH SUBTOTAL WITH TOTAL "
       "STRUCTURED RESULT WITH OVERVIEW PREFIX 'p_' ((a), (b))",
       [=](const Expression& e) {
         const auto* gs = group(e).expressions.at(0).get_if<Kind::GroupingSets>();
         ASSERT_NE(gs, nullptr);
         ASSERT_TRUE(gs->options);
         const auto& o = *gs->options;
         // The sign is part of the literal's text here, so -3 comes back as one number and not as
         // a negation around 3.
         EXPECT_EQ(number_text(*o.best), "-3");
         EXPECT_EQ(number_text(*o.limit), "10");
         EXPECT_EQ(number_text(*o.offset), "5");
         EXPECT_TRUE(o.subtotal && o.total && o.structured && o.overview);
         // The two options that the text does not name must stay false; this catches a reader that
         // sets one flag for another word.
         EXPECT_FALSE(o.balance || o.multiple_resultsets);
         EXPECT_TRUE(o.prefix);
         EXPECT_EQ(o.source_dialect, std::optional<DialectType>(DialectType::Hana));
       }},
      {D::Hana, "SELECT a FROM t GROUP BY ROLLUP (a, b)",
       [=](const Expression& e) {
         // Under Hana ROLLUP becomes its own node with room for options, whereas under PostgreSQL
         // above it is a function named ROLLUP. Code that looks for rollups has to know both
         // forms.
         const auto* r = group(e).expressions.at(0).get_if<Kind::Rollup>();
         ASSERT_NE(r, nullptr);
         // Without option words there is no options record at all. The next example adds MULTIPLE
         // RESULTSETS and expects the record to exist.
         EXPECT_FALSE(r->options);
         EXPECT_EQ(r->expressions.size(), 2u);
       }},
      {D::Hana, "SELECT a FROM t GROUP BY ROLLUP MULTIPLE RESULTSETS (a)",
       [=](const Expression& e) {
         const auto* r = group(e).expressions.at(0).get_if<Kind::Rollup>();
         ASSERT_NE(r, nullptr);
         ASSERT_TRUE(r->options);
         EXPECT_TRUE(r->options->multiple_resultsets);
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(GroupBy, QueryExamples, ::testing::ValuesIn(group_by_examples()));

// ------------------------------------------------------------ WINDOW, frames

std::vector<ExampleCase> window_examples() {
  // Returns the list of named windows, or a static empty list after recording a failure. The at(0)
  // calls in the cases then throw, which GoogleTest reports, instead of reading past the end of an
  // empty list.
  auto windows = [](const Expression& e) -> const std::vector<ast::NamedWindow>& {
    static const std::vector<ast::NamedWindow> empty;
    const auto& s = as_select(e);
    EXPECT_TRUE(s.windows);
    return s.windows ? *s.windows : empty;
  };
  return {
      {D::Generic, "SELECT a FROM t WINDOW w AS ()",
       [=](const Expression& e) {
         const auto& w = windows(e).at(0);
         EXPECT_EQ(w.name.name, "w");
         // Compared with a default-built Over, so the empty parentheses must leave each compared
         // field untouched: no base window, no keys, no frame.
         EXPECT_EQ(w.spec, ast::Over{});
       }},
      {D::Generic, "SELECT a FROM t WINDOW w2 AS (w1 ORDER BY x)",
       [=](const Expression& e) {
         const auto& w = windows(e).at(0);
         ASSERT_TRUE(w.spec.window_name);
         // A name at the start of the parentheses refers to another window that this one extends.
         // It must not be taken for a key, and the ORDER BY that follows belongs to w2 itself.
         EXPECT_EQ(w.spec.window_name->name, "w1");
         EXPECT_EQ(w.spec.order_by.size(), 1u);
       }},
      {D::Generic, "SELECT a FROM t WINDOW a AS (PARTITION BY x), b AS (a ROWS UNBOUNDED PRECEDING)",
       [=](const Expression& e) {
         const auto& ws = windows(e);
         ASSERT_EQ(ws.size(), 2u);
         const auto& f = ws[1].spec.frame;
         ASSERT_TRUE(f);
         EXPECT_EQ(f->kind, ast::WindowFrameKind::Rows);
         EXPECT_TRUE(f->start.is<ast::WindowFrameBound::UnboundedPreceding>());
         // The side word is stored as text beside the bound's type, so its spelling can be kept;
         // the lower-case example that follows expects "preceding" here.
         EXPECT_EQ(f->start_side_text, std::optional<std::string>("PRECEDING"));
       }},
      {D::Generic, "SELECT a FROM t WINDOW w AS (ORDER BY x rows between 1 preceding and current row)",
       [=](const Expression& e) {
         const auto& f = windows(e).at(0).spec.frame;
         ASSERT_TRUE(f);
         // The kind is an enum, which cannot hold the letter case, so the source spelling "rows"
         // is kept in a separate field. Changing one of the two fields means changing the other as
         // well.
         EXPECT_EQ(f->kind_text, std::optional<std::string>("rows"));
         EXPECT_EQ(f->start_side_text, std::optional<std::string>("preceding"));
         ASSERT_TRUE(f->end);
         EXPECT_TRUE(f->end->is<ast::WindowFrameBound::CurrentRow>());
         // CURRENT ROW has no PRECEDING or FOLLOWING, so no side text is stored, though the end
         // bound itself exists.
         EXPECT_FALSE(f->end_side_text);
       }},
      {D::Generic, "SELECT a FROM t WINDOW w AS (ORDER BY x ROWS 5)",
       [=](const Expression& e) {
         const auto& f = windows(e).at(0).spec.frame;
         ASSERT_TRUE(f);
         // ROWS 5 names no side, so the bound is the plain Value form. It is kept apart from "5
         // PRECEDING" rather than silently turned into it.
         EXPECT_TRUE(f->start.is<ast::WindowFrameBound::Value>());
         EXPECT_FALSE(f->start_side_text);
       }},
      {D::Generic, "SELECT a FROM t WINDOW w AS (ORDER BY x ROWS BETWEEN PRECEDING 2 AND FOLLOWING 2)",
       [=](const Expression& e) {
         const auto& f = windows(e).at(0).spec.frame;
         ASSERT_TRUE(f && f->end);
         // The side word may come before the number: PRECEDING 2 gives the same bound type as 2
         // PRECEDING, and the end bound is read the same way.
         EXPECT_TRUE(f->start.is<ast::WindowFrameBound::Preceding>());
         EXPECT_TRUE(f->end->is<ast::WindowFrameBound::Following>());
       }},
      {D::Generic, "SELECT a FROM t WINDOW w AS (ORDER BY x ROWS PRECEDING)",
       [=](const Expression& e) {
         // PRECEDING without a number or UNBOUNDED has its own bound type, so it is told apart
         // from both of those forms.
         EXPECT_TRUE(windows(e).at(0).spec.frame->start.is<ast::WindowFrameBound::BarePreceding>());
       }},
      {D::Generic,
       "SELECT a FROM t WINDOW w AS (ORDER BY x GROUPS BETWEEN 1 PRECEDING AND 1 FOLLOWING EXCLUDE NO "
       "OTHERS)",
       [=](const Expression& e) {
         const auto& f = windows(e).at(0).spec.frame;
         ASSERT_TRUE(f);
         EXPECT_EQ(f->kind, ast::WindowFrameKind::Groups);
         EXPECT_EQ(f->exclude, std::optional<ast::WindowFrameExclude>(ast::WindowFrameExclude::NoOthers));
       }},
      {D::Generic, "SELECT a FROM t WINDOW v AS (), \"w\" AS (\"v\")",
       [=](const Expression& e) {
         const auto& w = windows(e).at(1);
         EXPECT_EQ(w.name.name, "w");
         // A window's name is stored without its quotes and with the quoted flag off. The
         // reference ("v") still matches the window v, as both are held as plain text.
         EXPECT_FALSE(w.name.quoted);
         ASSERT_TRUE(w.spec.window_name);
         EXPECT_EQ(w.spec.window_name->name, "v");
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(Windows, QueryExamples, ::testing::ValuesIn(window_examples()));

// ------------------------------------------------------------- LATERAL VIEW

std::vector<ExampleCase> lateral_view_examples() {
  auto views = [](const Expression& e) -> const std::vector<ast::LateralView>& {
    // The returned reference points into the tree, so the results of views(e) may be used as long
    // as e lives. The list is a plain vector: no views means size 0, not an absent field.
    return as_select(e).lateral_views;
  };
  auto names = [](const std::vector<ast::Identifier>& ids) {
    std::vector<std::string> out;
    for (const auto& i : ids) out.push_back(i.name);
    return out;
  };
  return {
      {D::Hive, "SELECT a FROM t", [=](const Expression& e) { EXPECT_TRUE(views(e).empty()); }},
      {D::Hive, "SELECT a FROM t LATERAL VIEW explode(arr) x AS c",
       [=](const Expression& e) {
         const auto& v = views(e).at(0);
         // Either node is accepted, because this example is about the aliases and not about
         // whether explode is a generic function or has its own kind.
         EXPECT_TRUE(v.this_.is(Kind::Function) || v.this_.is(Kind::Explode)) << kind_name(v.this_.kind());
         ASSERT_TRUE(v.table_alias);
         EXPECT_EQ(v.table_alias->name, "x");
         EXPECT_EQ(names(v.column_aliases), std::vector<std::string>{"c"});
         EXPECT_FALSE(v.outer);
       }},
      {D::Hive, "SELECT a FROM t LATERAL VIEW OUTER posexplode(m) p AS (k, v)",
       [=](const Expression& e) {
         const auto& v = views(e).at(0);
         EXPECT_TRUE(v.outer);
         EXPECT_EQ(names(v.column_aliases), (std::vector<std::string>{"k", "v"}));
       }},
      {D::Hive, "SELECT a FROM t LATERAL VIEW explode(a) x AS c LATERAL VIEW explode(b) y AS d",
       [=](const Expression& e) { EXPECT_EQ(views(e).size(), 2u); }},
      {D::Hive, "SELECT a FROM t LATERAL VIEW explode(arr) AS c",
       [=](const Expression& e) {
         const auto& v = views(e).at(0);
         // With AS straight after the function call there is no table alias, and c must be read as
         // a column alias. Taking the first name for the table alias would lose the column.
         EXPECT_FALSE(v.table_alias);
         EXPECT_EQ(names(v.column_aliases), std::vector<std::string>{"c"});
       }},
      {D::Hive, "SELECT a FROM t LATERAL VIEW explode(arr) x AS c1, c2 WHERE c1 > 0",
       [=](const Expression& e) {
         // Several column names may follow AS without parentheses. The list has to end at WHERE,
         // which the next line checks by looking for the clause.
         EXPECT_EQ(names(views(e).at(0).column_aliases), (std::vector<std::string>{"c1", "c2"}));
         EXPECT_TRUE(as_select(e).where_clause);
       }},
      // A quoted table alias is the table alias, its quotes kept.
      {D::Spark, "SELECT x FROM t LATERAL VIEW EXPLODE(arr) `a b` AS x",
       [=](const Expression& e) {
         const auto& v = views(e).at(0);
         ASSERT_TRUE(v.table_alias);
         EXPECT_EQ(v.table_alias->name, "a b");
         EXPECT_TRUE(v.table_alias->quoted);
         EXPECT_EQ(names(v.column_aliases), std::vector<std::string>{"x"});
       }},
      {D::Hive, "SELECT a FROM t LATERAL VIEW explode(arr) x AS c1, WHERE c1 > 0",
       [=](const Expression& e) {
         // A comma at the end of the alias list is tolerated. WHERE must not be taken for a second
         // alias, so the result is c1 alone and the clause is still present.
         EXPECT_EQ(names(views(e).at(0).column_aliases), std::vector<std::string>{"c1"});
         EXPECT_TRUE(as_select(e).where_clause);
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(LateralView, QueryExamples, ::testing::ValuesIn(lateral_view_examples()));

// ------------------------------------------------------------ set operations

std::vector<ExampleCase> set_operation_examples() {
  return {
      {D::Generic, "SELECT 1 UNION SELECT 2 UNION ALL SELECT 3",
       [](const Expression& e) {
         // Chains group to the left, so the last operator is the root: (1 UNION 2) UNION ALL 3.
         // The ALL flag therefore sits on the outer node, and the inner one stays distinct.
         const auto* outer = e.get_if<Kind::Union>();
         ASSERT_NE(outer, nullptr);
         EXPECT_TRUE(outer->all);
         const auto* inner = outer->left.get_if<Kind::Union>();
         ASSERT_NE(inner, nullptr);
         EXPECT_FALSE(inner->all);
       }},
      {D::Generic, "SELECT 1 UNION SELECT 2 INTERSECT SELECT 3",
       [](const Expression& e) {
         const auto* i = e.get_if<Kind::Intersect>();
         ASSERT_NE(i, nullptr);
         // The operators are taken from left to right with no higher rank for INTERSECT: the UNION
         // ends up as the left operand of the INTERSECT, not the other way round.
         EXPECT_TRUE(i->left.is(Kind::Union));
       }},
      {D::Generic, "SELECT a FROM t UNION SELECT a FROM u ORDER BY a LIMIT 5",
       [](const Expression& e) {
         const auto& u = e.get<Kind::Union>();
         EXPECT_TRUE(u.order_by);
         EXPECT_TRUE(u.limit);
         const auto& right = as_select(u.right);
         // The last SELECT is read together with its trailing clauses, but without parentheses
         // ORDER BY and LIMIT apply to the whole union. They must stand on the Union alone; left
         // on the right operand as well, they would be applied twice.
         EXPECT_FALSE(right.order_by);
         EXPECT_FALSE(right.limit);
       }},
      // Under ClickHouse a last SELECT with FETCH keeps its own clauses.
      {D::ClickHouse, "SELECT a FROM t UNION ALL SELECT a FROM u ORDER BY a FETCH FIRST 1 ROW ONLY",
       [](const Expression& e) {
         const auto& u = e.get<Kind::Union>();
         // The difference from the previous example lies in dialect and clause: the union keeps
         // neither clause, and the right SELECT holds both ORDER BY and FETCH.
         EXPECT_FALSE(u.order_by || u.limit);
         const auto& right = as_select(u.right);
         EXPECT_TRUE(right.order_by && right.fetch);
       }},
      {D::Generic, "SELECT 1 UNION (SELECT 2) ORDER BY 1 LIMIT 3",
       [](const Expression& e) {
         const auto& u = e.get<Kind::Union>();
         // Parentheses close the right operand, so the clauses after them can belong to the union
         // alone. The operand remains a Subquery, which keeps the parentheses in the tree.
         EXPECT_TRUE(u.right.is(Kind::Subquery));
         EXPECT_TRUE(u.order_by);
         EXPECT_TRUE(u.limit);
       }},
      {D::Generic, "SELECT 1 UNION (SELECT 2) FETCH FIRST 2 ROWS ONLY",
       [](const Expression& e) { EXPECT_TRUE(e.get<Kind::Union>().limit->is(Kind::Fetch)); }},
      {D::Generic, "SELECT 1 UNION (SELECT 2) OFFSET 1 ROWS",
       [](const Expression& e) { EXPECT_EQ(number_text(*e.get<Kind::Union>().offset), "1"); }},
      {D::BigQuery, "SELECT a FROM t LEFT UNION ALL SELECT b FROM u",
       [](const Expression& e) { EXPECT_EQ(e.get<Kind::Union>().side, std::optional<std::string>("LEFT")); }},
      {D::Generic, "SELECT 1 FROM t WHERE x FULL OUTER UNION SELECT 2",
       [](const Expression& e) {
         // Two words before the operator are split into two fields: FULL is the side and OUTER the
         // kind. They follow a WHERE expression, so x must not swallow FULL as an alias.
         EXPECT_EQ(e.get<Kind::Union>().side, std::optional<std::string>("FULL"));
         EXPECT_EQ(e.get<Kind::Union>().kind, std::optional<std::string>("OUTER"));
       }},
      {D::Generic, "SELECT 1 FROM t WHERE x INNER INTERSECT SELECT 2",
       [](const Expression& e) {
         EXPECT_EQ(e.get<Kind::Intersect>().kind, std::optional<std::string>("INNER"));
       }},
      {D::Generic, "SELECT 1 UNION CORRESPONDING SELECT 2",
       [](const Expression& e) {
         EXPECT_TRUE(e.get<Kind::Union>().corresponding);
         // CORRESPONDING without a further word implies the kind INNER. With STRICT in front the
         // kind stays unset, and a written OUTER wins, as the two examples after this one show.
         EXPECT_EQ(e.get<Kind::Union>().kind, std::optional<std::string>("INNER"));
       }},
      {D::Generic, "SELECT 1 UNION STRICT CORRESPONDING SELECT 2",
       [](const Expression& e) {
         EXPECT_TRUE(e.get<Kind::Union>().strict);
         EXPECT_FALSE(e.get<Kind::Union>().kind);
       }},
      {D::Generic, "SELECT 1 FROM t WHERE x OUTER UNION CORRESPONDING SELECT 2",
       [](const Expression& e) {
         EXPECT_EQ(e.get<Kind::Union>().kind, std::optional<std::string>("OUTER"));
       }},
      {D::Generic, "SELECT 1 UNION CORRESPONDING BY (a, b) SELECT 2",
       [](const Expression& e) { EXPECT_EQ(e.get<Kind::Union>().on_columns.size(), 2u); }},
      {D::DuckDB, "SELECT 1 UNION BY NAME SELECT 2",
       [](const Expression& e) {
         EXPECT_TRUE(e.get<Kind::Union>().by_name);
         // BY NAME alone matches columns by name over both queries. An explicit list needs ON, as
         // in the next example, where the two names arrive as Column nodes.
         EXPECT_TRUE(e.get<Kind::Union>().on_columns.empty());
       }},
      {D::DuckDB, "SELECT 1 UNION ALL BY NAME ON (a, b) SELECT 2",
       [](const Expression& e) {
         const auto& u = e.get<Kind::Union>();
         EXPECT_TRUE(u.all && u.by_name);
         ASSERT_EQ(u.on_columns.size(), 2u);
         EXPECT_TRUE(u.on_columns[0].is(Kind::Column));
       }},
      {D::PostgreSQL, "SELECT 1 UNION VALUES (2)",
       [](const Expression& e) {
         const auto& s = as_select(e.get<Kind::Union>().right);
         ASSERT_TRUE(s.from);
         ASSERT_EQ(s.expressions.size(), 1u);
         // A bare VALUES operand is rewritten as SELECT * FROM (VALUES ...), so the operand is a
         // Select like the others. The table inside has no name of its own and is given the alias
         // _values.
         EXPECT_TRUE(s.expressions[0].is(Kind::Star));
         const auto* v = s.from->expressions.at(0).get_if<Kind::Values>();
         ASSERT_NE(v, nullptr);
         ASSERT_TRUE(v->alias);
         EXPECT_EQ(v->alias->name, "_values");
       }},
      {D::Generic, "SELECT 1\n/* note */\nUNION SELECT 2",
       [](const Expression& e) {
         // A comment between an operand and the operator is kept by wrapping the left operand in
         // an Annotated node. Code that inspects operands has to look through that wrapper.
         const auto* a = e.get<Kind::Union>().left.get_if<Kind::Annotated>();
         ASSERT_NE(a, nullptr);
         EXPECT_EQ(a->trailing_comments, std::vector<std::string>{"/* note */"});
       }},
      {D::Generic, "SELECT 1 UNION ((SELECT 2) UNION (SELECT 3)) AS s",
       [](const Expression& e) {
         const auto* sq = e.get<Kind::Union>().right.get_if<Kind::Subquery>();
         ASSERT_NE(sq, nullptr);
         ASSERT_TRUE(sq->alias);
         // The alias belongs to the right operand and not to the whole union. The outer
         // parentheses are the Subquery named s, and the pair inside it is a Union of two
         // parenthesised queries.
         EXPECT_EQ(sq->alias->name, "s");
         const auto* inner = sq->this_.get_if<Kind::Union>();
         ASSERT_NE(inner, nullptr);
         EXPECT_TRUE(inner->left.is(Kind::Subquery));
         EXPECT_TRUE(inner->right.is(Kind::Subquery));
       }},
      {D::Generic, "SELECT 1 EXCEPT ((SELECT 2))",
       [](const Expression& e) { EXPECT_TRUE(e.is(Kind::Except)); }},
      {D::DuckDB, "FROM t UNION FROM u",
       [](const Expression& e) {
         const auto& u = e.get<Kind::Union>();
         // FROM-first queries can stand on both sides of an operator; the first one must end at
         // UNION instead of reading it as an alias of t.
         EXPECT_TRUE(u.left.is(Kind::Select));
         EXPECT_TRUE(u.right.is(Kind::Select));
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(SetOperations, QueryExamples, ::testing::ValuesIn(set_operation_examples()));

// Each modifier word is read in any case; a word that shares its length,
// its first letter or most of its letters is the first projection.
TEST(QuerySelectModifiers, EveryWordAndItsNearMisses) {
  for (std::string_view word : {"HIGH_PRIORITY", "STRAIGHT_JOIN", "SQL_SMALL_RESULT", "SQL_BIG_RESULT",
                                "SQL_BUFFER_RESULT", "SQL_NO_CACHE", "SQL_CALC_FOUND_ROWS"}) {
    std::string lower(word);
    // Shifts just the ASCII letters, so 'H' (72) becomes 'h' (104) while underscores stay as they
    // are. The result does not depend on the locale.
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    for (const std::string& spelling : {std::string(word), lower}) {
      const Expression e = parse_ok("SELECT " + spelling + " a FROM t", D::MySQL);
      ASSERT_TRUE(e.is(Kind::Select)) << spelling;
      // The expected value is the upper-case word for both spellings, and the column a must still
      // be there as the single projection.
      EXPECT_EQ(as_select(e).operation_modifiers, std::vector<std::string>{std::string(word)}) << spelling;
      EXPECT_EQ(as_select(e).expressions.size(), 1u) << spelling;
    }
  }
  // These differ by one letter, lack one, have one too many, contain non-ASCII letters, or are
  // much longer than any modifier. A lookup by length or first letter alone would wrongly accept
  // some of them.
  for (std::string_view word :
       {"HIGH_PRIORITZ", "SQL_NO_CACH", "SQL_NO_CACHEE", "XQL_NO_CACHE", "high_priority_x", "SQL_BIG_RESULTS",
        "sql_calc_found_row", "Straight_Joim", "SQL_SMALL_RESULT\u00e9", "\u00c9QL_NO_CACHE", "s",
        "SQL_CALC_FOUND_ROWS_AND_MORE_TEXT_THAN_SIXTY_FOUR_"
        "LETTERS_IN_ONE_WORD_OF_TEXT"}) {
    const Expression e = parse_ok(std::string("SELECT ") + std::string(word) + " FROM t", D::MySQL);
    ASSERT_TRUE(e.is(Kind::Select)) << word;
    EXPECT_TRUE(as_select(e).operation_modifiers.empty()) << word;
    ASSERT_EQ(as_select(e).expressions.size(), 1u) << word;
    // A near miss stands directly before FROM, so it has to be a column name. If it were taken for
    // a modifier, the projection would be missing.
    EXPECT_TRUE(as_select(e).expressions[0].is(Kind::Column)) << word;
  }
}

TEST(QuerySetOperations, ClickHouseExceptBeforeParenthesisIsNoOperator) {
  // Under ClickHouse EXCEPT (a) is no set operator (the chain ends before
  // it); EXCEPT ((SELECT 2)) is one in every dialect.
  auto op = parse_query("SELECT 1 EXCEPT ((SELECT 2))", D::ClickHouse);
  ASSERT_TRUE(op.ok()) << op.error().to_string();
  EXPECT_TRUE(op->is(Kind::Except));
  auto generic = parse_query("SELECT 1 EXCEPT (a)", D::Generic);
  ASSERT_FALSE(generic.ok());
  // Compares the exact message, which shows that the operator was accepted and its operand
  // refused. The ClickHouse part below must not end with this message.
  EXPECT_EQ(generic.error().message, "Expected SELECT, VALUES, or ( after (");
  auto clickhouse = parse_query("SELECT 1 EXCEPT (a)", D::ClickHouse);
  // Whether this input parses under ClickHouse is left open; if it fails, the reason must differ
  // from the operand error, as EXCEPT was not read as an operator there.
  if (!clickhouse.ok()) {
    EXPECT_NE(clickhouse.error().message, "Expected SELECT, VALUES, or ( after (");
  }
}

TEST(QuerySetOperations, ValuesOperandsBecomeSelectsAndKeepTheirAlias) {
  ast::Values named;
  named.alias = ast::Identifier{};
  named.alias->name = "v";
  Expression wrapped = wrap_values_as_select(Expression::make<Kind::Values>(std::move(named)));
  const auto& s = as_select(wrapped);
  ASSERT_TRUE(s.from);
  // An alias that is already present must survive the wrapping; _values is just for operands
  // without one.
  EXPECT_EQ(s.from->expressions.at(0).get<Kind::Values>().alias->name, "v");
  // Anything else comes back unchanged.
  EXPECT_TRUE(wrap_values_as_select(Expression::unit(Kind::Null)).is(Kind::Null));
}

TEST(QuerySetOperations, LongChainsAreLeftDeepWithoutRecursion) {
  // 10,000 UNIONs: one loop, each operand entered and left through the
  // depth guard, so the parser depth limit is never approached.
  std::string sql = "SELECT 0";
  const int n = 10000;
  // Odd numbers add UNION and even ones UNION ALL: "SELECT 0 UNION SELECT 1 UNION ALL SELECT 2".
  // Mixing the two shows that a change of operator does not add a level either.
  for (int i = 1; i <= n; ++i) sql += (i % 2 ? " UNION SELECT " : " UNION ALL SELECT ") + std::to_string(i);
  ComplexityGuardOptions limits = ComplexityGuardOptions::unlimited();
  // 64 is far below the 10,000 operators, so the parse can succeed only if the depth in use does
  // not grow with the length of the chain. The other limits are off and cannot interfere.
  limits.max_parser_depth = 64;
  auto r = parse_sql(sql, D::Generic, limits);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  ASSERT_EQ(r->size(), 1u);
  const Expression* node = &r->front();
  int depth = 0;
  // Walks down the left side with a loop, as a recursive check would need 10,000 stack frames.
  // Each step must find a plain Select on the right, and the walk ends at SELECT 0.
  while (const auto* u = node->get_if<Kind::Union>()) {
    EXPECT_TRUE(u->right.is(Kind::Select));
    node = &u->left;
    ++depth;
  }
  EXPECT_EQ(depth, n);
  EXPECT_TRUE(node->is(Kind::Select));
}

TEST(QuerySetOperations, DeeplyNestedOperandsHitTheDepthGuard) {
  std::string sql = "SELECT 1 UNION ";
  for (int i = 0; i < 3000; ++i) sql += "(";
  sql += "SELECT 2";
  for (int i = 0; i < 3000; ++i) sql += ")";
  ComplexityGuardOptions limits = ComplexityGuardOptions::unlimited();
  // 3,000 parentheses against a depth limit of 1,024: the guard has to stop the parser about a
  // third of the way in and report it as an ordinary parse error.
  limits.max_parser_depth = 1024;
  auto r = parse_sql(sql, D::Generic, limits);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, ErrorKind::Parse);
  // rfind with position 0 tests whether the message starts with the code, so details may follow it
  // without breaking the test.
  EXPECT_EQ(r.error().message.rfind("E_GUARD_PARSER_DEPTH_EXCEEDED", 0), 0u) << r.error().message;
}

// A parenthesised set operation is an operand of a further one at any
// depth: as a statement, in an expression and in FROM, each written back as
// read.
TEST(QuerySetOperations, ParenthesisedSetOperationsNestAtAnyDepth) {
  std::string deep = "SELECT 0";
  // Wraps the text once per round: first "(SELECT 0) UNION SELECT 1", then "((SELECT 0) UNION
  // SELECT 1) UNION SELECT 2". After 40 rounds the opening parentheses stand together at the
  // front, where the parser must still tell a query from an expression.
  for (int i = 1; i <= 40; ++i) deep = "(" + deep + ") UNION SELECT " + std::to_string(i);
  const std::string cases[] = {
      "(((SELECT 1) UNION SELECT 3) UNION SELECT 4)",
      "((SELECT 1) UNION SELECT 3) UNION SELECT 4",
      "((((SELECT 1) UNION SELECT 3) INTERSECT SELECT 4) EXCEPT SELECT 5) UNION ALL SELECT 6",
      "SELECT * FROM (((SELECT 1) UNION SELECT 3) UNION SELECT 4)",
      "SELECT x IN (((SELECT 1) UNION SELECT 3) UNION SELECT 4)",
      "(" + deep + ")",
  };
  for (const std::string& sql : cases) {
    SCOPED_TRACE(sql);
    Expression e = parse_ok(sql);
    if (HasFailure()) return;
    auto text = generate_sql(dialect_for_type(D::Generic), e);
    ASSERT_TRUE(text.ok()) << text.error().to_string();
    // Compares with the input character by character, so a new case must be written the way the
    // generator spaces and capitalises its output.
    EXPECT_EQ(*text, sql);
  }
  // ((SELECT 1) UNION SELECT 3) UNION SELECT 4: the inner operation is the
  // left operand, as a subquery.
  Expression two = parse_ok("((SELECT 1) UNION SELECT 3) UNION SELECT 4");
  const auto& outer = two.get<Kind::Union>();
  // The parentheses are kept as a Subquery around the inner Union. If the left operand were the
  // Union itself, the written text would lose them.
  ASSERT_TRUE(outer.left.is(Kind::Subquery));
  EXPECT_TRUE(outer.left.get<Kind::Subquery>().this_.is(Kind::Union));
  EXPECT_TRUE(outer.right.is(Kind::Select));
}

// Deeply nested query constructs end in the depth guard's error, never in
// a crash.
TEST(QueryDeepInput, NestedQueryConstructsHitTheDepthGuard) {
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const int n = 3000;
  // Each input nests a different construct, so each reaches the guard through its own grammar
  // path: grouping sets, rollups, CTE bodies, set operands and PRIOR. A new recursive construct
  // deserves an entry here.
  const std::vector<std::pair<D, std::string>> inputs = {
      {D::Generic, "SELECT a FROM t GROUP BY " + repeat("GROUPING SETS (", n) + "a" + repeat(")", n)},
      {D::Hana, "SELECT a FROM t GROUP BY " + repeat("ROLLUP (", n) + "a" + repeat(")", n)},
      {D::Generic, repeat("WITH t AS (", n) + "SELECT 1" + repeat(") SELECT 1", n)},
      {D::Generic, repeat("SELECT 1 UNION (", n) + "SELECT 1" + repeat(")", n)},
      {D::Oracle, "SELECT a FROM t CONNECT BY " + repeat("PRIOR (", n) + "a" + repeat(")", n) + " = b"},
  };
  // Only the parser depth limit: the nesting must be stopped by the
  // parser's own guard, not by the tokenizer's parenthesis budget.
  ComplexityGuardOptions limits = ComplexityGuardOptions::unlimited();
  limits.max_parser_depth = 1024;
  for (const auto& [dialect, sql] : inputs) {
    auto r = parse_sql(sql, dialect, limits);
    // Prints the first 60 characters alone, because the inputs run to thousands of characters and
    // would bury the message.
    ASSERT_FALSE(r.ok()) << sql.substr(0, 60);
    EXPECT_EQ(r.error().kind, ErrorKind::Parse);
    EXPECT_EQ(r.error().message.rfind("E_GUARD_PARSER_DEPTH_EXCEEDED", 0), 0u) << r.error().message;
  }
}

// --------------------------------------------------------------------- WITH

std::vector<std::string> cte_names(const Expression& e) {
  std::vector<std::string> names;
  // Points at the WITH slot of the root, which is itself optional, so both the pointer and the box
  // are tested below. Roots that are neither Select nor Union give an empty list.
  const OptionalBox<ast::With>* with = nullptr;
  if (const auto* s = e.get_if<Kind::Select>()) with = &s->with;
  if (const auto* u = e.get_if<Kind::Union>()) with = &u->with;
  if (with && *with) {
    for (const auto& c : (*with)->ctes) names.push_back(c.alias.name);
  }
  return names;
}

std::vector<ExampleCase> with_examples() {
  // Records a failure and returns a static empty clause when the query has no WITH, so the cases
  // can go on reading without a null check.
  auto with_of = [](const Expression& e) -> const ast::With& {
    static const ast::With empty;
    const auto& s = as_select(e);
    EXPECT_TRUE(s.with);
    return s.with ? *s.with : empty;
  };
  return {
      {D::Generic, "WITH t AS (SELECT 1) SELECT * FROM t",
       [=](const Expression& e) {
         const auto& w = with_of(e);
         ASSERT_EQ(w.ctes.size(), 1u);
         // true when the name stands before the query, as in "t AS (SELECT 1)". The ClickHouse
         // form "1 AS x" has the value first and expects false.
         EXPECT_TRUE(w.ctes[0].alias_first);
         // Unset when nothing was written. The example with MATERIALIZED and NOT MATERIALIZED
         // expects true and false, so all three states occur.
         EXPECT_FALSE(w.ctes[0].materialized.has_value());
       }},
      {D::PostgreSQL, "WITH RECURSIVE t (n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t) SELECT n FROM t",
       [=](const Expression& e) {
         const auto& w = with_of(e);
         EXPECT_TRUE(w.recursive);
         ASSERT_EQ(w.ctes.size(), 1u);
         ASSERT_EQ(w.ctes[0].columns.size(), 1u);
         EXPECT_EQ(w.ctes[0].columns[0].name, "n");
         // The body of the recursive CTE is the whole UNION ALL, and the column list (n) is stored
         // on the CTE, not on the first SELECT.
         EXPECT_TRUE(w.ctes[0].this_.is(Kind::Union));
       }},
      {D::PostgreSQL, "WITH a AS MATERIALIZED (SELECT 1), b AS NOT MATERIALIZED (SELECT 2) SELECT 1",
       [=](const Expression& e) {
         const auto& w = with_of(e);
         ASSERT_EQ(w.ctes.size(), 2u);
         EXPECT_EQ(w.ctes[0].materialized, std::optional<bool>(true));
         EXPECT_EQ(w.ctes[1].materialized, std::optional<bool>(false));
       }},
      {D::Generic, "WITH t (SELECT 1) SELECT * FROM t",
       [=](const Expression& e) { EXPECT_EQ(with_of(e).ctes.size(), 1u); }},
      {D::Generic, "WITH a AS (SELECT 1) WITH b AS (SELECT 2) SELECT 1",
       [=](const Expression& e) {
         // Two WITH clauses in a row are merged into one list in the order they were written, so b
         // comes after a and can still refer to it.
         EXPECT_EQ(cte_names(e), (std::vector<std::string>{"a", "b"}));
       }},
      {D::Generic, "WITH t AS (SELECT 1) SEARCH DEPTH FIRST BY id SET ord SELECT 1",
       [=](const Expression& e) {
         const auto& w = with_of(e);
         ASSERT_TRUE(w.search);
         // SEARCH and CYCLE share this field and are told apart by kind: "DEPTH" here, "CYCLE" in
         // the next example.
         EXPECT_EQ(w.search->get<Kind::RecursiveWithSearch>().kind, "DEPTH");
       }},
      {D::Generic, "WITH t AS (SELECT 1) CYCLE id SET is_cycle USING path SELECT 1",
       [=](const Expression& e) {
         const auto& r = with_of(e).search->get<Kind::RecursiveWithSearch>();
         EXPECT_EQ(r.kind, "CYCLE");
         EXPECT_TRUE(r.using_);
       }},
      {D::DuckDB, "WITH t USING KEY (id) AS (SELECT 1) SELECT 1",
       [=](const Expression& e) {
         ASSERT_EQ(with_of(e).ctes.at(0).key_expressions.size(), 1u);
         EXPECT_EQ(with_of(e).ctes.at(0).key_expressions[0].name, "id");
       }},
      {D::Generic, "WITH t AS (SELECT 1) (SELECT * FROM t)",
       [=](const Expression& e) { EXPECT_EQ(cte_names(e), std::vector<std::string>{"t"}); }},
      {D::Generic, "WITH t AS (SELECT 1) SELECT 1 UNION SELECT 2",
       [=](const Expression& e) {
         ASSERT_TRUE(e.is(Kind::Union));
         // The WITH belongs to the whole set operation, so it must be found on the Union. Left on
         // the first SELECT, its names would not be visible to the second one.
         EXPECT_EQ(cte_names(e), std::vector<std::string>{"t"});
       }},
      {D::ClickHouse, "WITH 1 AS x SELECT x",
       [=](const Expression& e) {
         const auto& c = with_of(e).ctes.at(0);
         EXPECT_EQ(c.alias.name, "x");
         EXPECT_FALSE(c.alias_first);
         // The scalar form holds an expression where other CTEs hold a query, so code that walks
         // CTE bodies cannot assume a Select.
         EXPECT_TRUE(c.this_.is(Kind::Literal));
       }},
      {D::ClickHouse, "WITH t AS (SELECT 1), SELECT * FROM t",
       [=](const Expression& e) { EXPECT_EQ(with_of(e).ctes.size(), 1u); }},
      {D::DuckDB, "WITH 'x' AS (SELECT 1) SELECT * FROM x",
       [=](const Expression& e) {
         const auto& c = with_of(e).ctes.at(0);
         EXPECT_EQ(c.alias.name, "x");
         // A string used as a CTE name turns into a quoted identifier: the text x without its
         // quotes, and the flag set so that they are not lost.
         EXPECT_TRUE(c.alias.quoted);
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(With, QueryExamples, ::testing::ValuesIn(with_examples()));

TEST(QueryWith, TrailingCommaNeedsAnotherCteOutsideClickHouse) {
  // The same text parses with one CTE under ClickHouse in the list above; here SELECT is read as
  // the start of another CTE and the parse must fail.
  EXPECT_FALSE(parse_query("WITH t AS (SELECT 1), SELECT * FROM t", D::PostgreSQL).ok());
}

TEST(QueryWith, KeptOnTheQueryInsideAModifiedSubquery) {
  // The parenthesised query carries its own ORDER BY: the WITH goes onto the
  // query inside it instead of being dropped.
  auto r = parse_query("WITH t AS (SELECT 1) (SELECT * FROM t) ORDER BY 1", D::PostgreSQL);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  // The loop that follows steps through the Subquery layers until it meets the query inside, since
  // the names are looked up on that query and not on its wrapper.
  const Expression* node = &*r;
  while (const auto* sq = node->get_if<Kind::Subquery>()) node = &sq->this_;
  EXPECT_EQ(cte_names(*node), std::vector<std::string>{"t"});
}

// ---------------------------------------------------------- FROM-first queries

std::vector<ExampleCase> from_first_examples() {
  return {
      {D::DuckDB, "FROM t",
       [](const Expression& e) {
         const auto& s = as_select(e);
         ASSERT_EQ(s.expressions.size(), 1u);
         // A query that is just "FROM t" gets a star as its projection, so later stages see the
         // same shape as for SELECT * FROM t.
         EXPECT_TRUE(s.expressions[0].is(Kind::Star));
         ASSERT_TRUE(s.from);
         EXPECT_EQ(s.from->expressions.size(), 1u);
       }},
      {D::DuckDB, "FROM t SELECT a, b WHERE a > 1 ORDER BY b LIMIT 10 OFFSET 5 ROWS",
       [](const Expression& e) {
         const auto& s = as_select(e);
         EXPECT_EQ(s.expressions.size(), 2u);
         // The clauses written after SELECT must reach the same Select as the FROM before it;
         // reading FROM first must not end the query early.
         EXPECT_TRUE(s.where_clause && s.order_by && s.limit && s.offset);
         EXPECT_EQ(s.offset->rows, std::optional<bool>(true));
       }},
      {D::DuckDB, "FROM a JOIN b ON a.id = b.id",
       [](const Expression& e) { EXPECT_EQ(as_select(e).joins.size(), 1u); }},
  };
}

INSTANTIATE_TEST_SUITE_P(FromFirst, QueryExamples, ::testing::ValuesIn(from_first_examples()));

TEST(QueryFromFirst, ClausesOutOfOrderAreLeftToTheCaller) {
  // Grouping and filtering stand before SELECT here, an order that the FROM-first grammar does not
  // take, so the result must be an error and not a tree with clauses missing.
  EXPECT_FALSE(parse_query("FROM t GROUP BY a, b HAVING COUNT(*) > 1 SELECT a", D::DuckDB).ok());
  EXPECT_FALSE(parse_query("FROM t LIMIT 5, 10", D::DuckDB).ok());
}

// ------------------------------------------------------ connector balancing

Expression column(const char* name) {
  // Builds a column by hand, with no table qualifier, so the chain tests depend on the tree
  // functions alone and not on the parser. The name is copied into the node, so the pointer need
  // not live on.
  ast::Column c;
  c.name.name = name;
  return Expression::make<Kind::Column>(std::move(c));
}

// Takes both sides by value and moves them in, so a chain can grow by passing itself back without
// copying the tree at each step.
Expression and_of(Expression l, Expression r) {
  ast::BinaryOp op;
  op.left = std::move(l);
  op.right = std::move(r);
  return Expression::make<Kind::And>(std::move(op));
}

// The operands of an And chain, left to right, and its height.
void flatten(const Expression& e, std::vector<std::string>& out, int depth, int& height) {
  // depth counts the And nodes above e, so a single operand has height 0 and a pair height 1.
  // Callers start with depth 0, height 0 and an empty list, as this function only adds to them.
  height = std::max(height, depth);
  if (const auto* op = e.get_if<Kind::And>()) {
    // Left before right puts the names in reading order, which the tests need to show that
    // balancing did not reorder the operands.
    flatten(op->left, out, depth + 1, height);
    flatten(op->right, out, depth + 1, height);
  } else {
    out.push_back(column_name(e));
  }
}

TEST(QueryConnectorChains, LeftDeepChainsComeBackBalancedInOrder) {
  // Covers a single operand, powers of two, the odd sizes 3 and 5, and a long chain, where a shape
  // error would show in the height.
  for (int n : {1, 2, 3, 4, 5, 8, 1000}) {
    Expression chain = column("c0");
    std::vector<std::string> expected{"c0"};
    for (int i = 1; i < n; ++i) {
      const std::string name = "c" + std::to_string(i);
      // Puts the old chain on the left each time, giving ((c0 AND c1) AND c2) and so on. For 1,000
      // operands the input has height 999.
      chain = and_of(std::move(chain), column(name.c_str()));
      expected.push_back(name);
    }
    Expression balanced = balance_connector_chain(std::move(chain), true);
    std::vector<std::string> operands;
    int height = 0;
    flatten(balanced, operands, 0, height);
    EXPECT_EQ(operands, expected) << n;
    // Computes the base-2 logarithm rounded up, the least height a binary tree with n leaves can
    // have: n = 1 gives 0, 5 gives 3 because 4 < 5 <= 8, and 1000 gives 10 because 1024 is the
    // first power that is large enough.
    int log2 = 0;
    while ((1 << log2) < n) ++log2;
    EXPECT_EQ(height, log2) << n;
  }
}

TEST(QueryConnectorChains, FourOperandsPairUp) {
  Expression chain = and_of(and_of(and_of(column("a"), column("b")), column("c")), column("d"));
  Expression r = balance_connector_chain(std::move(chain), true);
  const auto& top = r.get<Kind::And>();
  ASSERT_TRUE(top.left.is(Kind::And));
  ASSERT_TRUE(top.right.is(Kind::And));
  // Together with the two kinds above this fixes the shape And(And(a, b), And(c, d)): c starts the
  // right pair, so the split falls in the middle.
  EXPECT_EQ(column_name(top.right.get<Kind::And>().left), "c");
}

TEST(QueryConnectorChains, CommentsAndOtherConnectorsKeepTheShape) {
  Expression commented = and_of(and_of(and_of(column("a"), column("b")), column("c")), column("d"));
  // Puts a comment on the And that joins (a AND b) with c. Four operands would otherwise be
  // regrouped, so an unchanged result shows that the comment prevented it.
  commented.get<Kind::And>().left.get<Kind::And>().operator_comments.push_back("keep");
  // Copied before the move, because the chain is handed over to the function and cannot be read
  // for the comparison afterwards.
  Expression copy = commented;
  EXPECT_EQ(balance_connector_chain(std::move(commented), true), copy);

  // An And chain passed as an Or chain is one operand.
  Expression ands = and_of(and_of(column("a"), column("b")), column("c"));
  Expression same = ands;
  // With false the function looks for Or nodes. The root is an And, so there is nothing to split,
  // and the three operands come back as they were.
  EXPECT_EQ(balance_connector_chain(std::move(ands), false), same);

  // A parenthesised chain is one operand: three operands here, same shape.
  ast::Paren paren;
  paren.this_ = and_of(column("a"), column("b"));
  Expression with_paren =
      and_of(and_of(Expression::make<Kind::Paren>(std::move(paren)), column("c")), column("d"));
  Expression r = balance_connector_chain(std::move(with_paren), true);
  // Follows the left side down: the root, then the And that holds c, then the Paren. Looking
  // through the parentheses would have exposed a and b as operands of their own.
  EXPECT_TRUE(r.get<Kind::And>().left.get<Kind::And>().left.is(Kind::Paren));
}

}  // namespace
}  // namespace tarnwick
