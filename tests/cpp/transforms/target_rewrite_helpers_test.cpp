// The helpers of the target rewrites, on the trees they take and give:
// intervals read as a date part and a count, grouping-set expansion and
// normalization, the row-index fix of range(...), the CASE builders, the
// reference rewrites and the small tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialects/mod.h"
#include "entries/entries.h"
#include "expressions/nodes.h"
#include "generator/core/generator.h"
#include "support/support.h"
#include "transforms/boolean_predicates/boolean_predicates.h"
#include "transforms/duckdb/like_quantifier.h"
#include "transforms/duckdb/range_projection.h"
#include "transforms/grouping/grouping_sets.h"
#include "transforms/shared/case_forms.h"
#include "transforms/shared/reference_rewrites.h"
#include "transforms/tsql/aggregate_filter.h"
#include "transforms/tsql/date_bucket.h"
#include "transforms/tsql/order_offset.h"
#include "transforms/tsql/overlaps.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;
using test_support::parse_expr;

// Exercises the target rewrite helpers one by one, mostly by parsing a small piece of SQL, calling
// the helper on the tree and comparing the generated text. Small adapters turn optional and
// failing results into plain strings, so a table of cases can hold successes and refusals side by
// side. Trees that the parser is not asked for, such as an empty CUBE or a quoted function name,
// are built by hand. Parsing defaults to PostgreSQL, and a test names another dialect where the
// syntax or the output depends on it.
Expression expr(std::string_view sql, D dialect = D::PostgreSQL) {
  auto r = parse_expr(sql, dialect);
  EXPECT_TRUE(r.ok()) << sql;
  return r.ok() ? std::move(*r) : Expression();
}

// A generator failure is returned as text starting with "error: ", so it shows up in the failed
// comparison instead of ending the test.
std::string sql(const Expression& e, D dialect = D::PostgreSQL) {
  auto r = generate_sql(dialect_of_type(dialect), e);
  return r.ok() ? *r : "error: " + r.error().to_string();
}

// Gives the unit, a space and the amount, as in "MINUTE 15", or "none" when the helper refuses the
// interval.
std::string unit_amount(std::string_view text) {
  const std::optional<IntervalUnitAmount> r = interval_unit_and_amount(expr(text));
  return r ? r->first + " " + sql(r->second) : "none";
}

TEST(IntervalUnitAndAmount, AcceptsSimpleUnitsAndPositiveWholeCounts) {
  struct Case {
    const char* interval;
    const char* expected;
  };
  // A string is taken only as one positive whole count, whitespace and one known unit. Padding, a
  // plus sign and leading zeros are dropped, so '+007 sec' gives SECOND 7. Months and microseconds
  // are refused in both the string and the INTERVAL form. The count must fit a signed 64-bit
  // integer: 9223372036854775807 passes and one more gives "none".
  const Case cases[] = {
      {"'15 minutes'", "MINUTE 15"},
      {"'1 day'", "DAY 1"},
      {"'2 HRS'", "HOUR 2"},
      {"'500 ms'", "MILLISECOND 500"},
      {"'  7   w  '", "WEEK 7"},
      {"'+007 sec'", "SECOND 7"},
      {"'1.5 hours'", "none"},
      {"'0 days'", "none"},
      {"'-3 days'", "none"},
      {"'one day'", "none"},
      {"'1 month'", "none"},
      {"'10 us'", "none"},
      {"'1 millisecondss'", "none"},
      {"'15minutes'", "none"},
      {"'1 day 2 hours'", "none"},
      {"'9223372036854775808 s'", "none"},
      {"'9223372036854775807 s'", "SECOND 9223372036854775807"},
      {"INTERVAL '15' MINUTE", "MINUTE 15"},
      {"INTERVAL '1' MONTH", "none"},
      {"INTERVAL '1' MICROSECOND", "none"},
      {"INTERVAL '1.5' SECOND", "none"},
      {"INTERVAL '2 hours'", "HOUR 2"},
      {"INTERVAL '2'", "none"},
      {"x", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(unit_amount(c.interval), c.expected) << c.interval;
  // A column as the amount is taken as it is.
  ast::Interval i;
  i.this_ = make_column("n");
  i.unit = ast::IntervalUnitSpec(ast::IntervalUnitSpec::Simple{ast::IntervalUnit::Hour, false});
  const auto r = interval_unit_and_amount(Expression::make<Kind::Interval>(std::move(i)));
  ASSERT_TRUE(r);
  // The positive-count rule cannot be applied to a column, so n passes through without a check.
  EXPECT_EQ(r->first + " " + sql(r->second), "HOUR n");
}

TEST(FetchWithTies, BecomesTopOnlyWithTiesAndACount) {
  ast::Fetch fetch;
  fetch.count = make_number_literal("10");
  // PERCENT alone is not enough: the same fetch is refused here and accepted once with_ties is set
  // below.
  fetch.percent = true;
  EXPECT_FALSE(fetch_with_ties_to_top(fetch));
  fetch.with_ties = true;
  const std::optional<ast::Top> top = fetch_with_ties_to_top(fetch);
  ASSERT_TRUE(top);
  EXPECT_TRUE(top->percent && top->with_ties && top->parenthesized);
  // WITH TIES is still set at this point, so the refusal comes from the absent count alone.
  fetch.count.reset();
  EXPECT_FALSE(fetch_with_ties_to_top(fetch));
}

TEST(ZeroOffset, OnlyNullAndWholeZeros) {
  EXPECT_TRUE(is_zero_offset(Expression::unit(Kind::Null)));
  for (const char* zero : {"0", "00", "+0", "-0"})
    EXPECT_TRUE(is_zero_offset(make_number_literal(zero))) << zero;
  // The test goes by the digits as written, not the numeric value, so 0.0 is refused although it
  // equals zero. A lone sign and empty text have no digit and are refused too.
  for (const char* other : {"1", "1e0", "0.0", "+", "", "10"}) {
    EXPECT_FALSE(is_zero_offset(make_number_literal(other))) << other;
  }
}

// The result has two layers: an error when the expansion fails, and an empty optional when the
// element is no grouping construct. Each set is printed in its own parentheses, so the empty set
// reads "()" and no sets at all would read as empty text.
std::string sets_text(const Expression& element) {
  auto r = grouping_element_sets(element, D::TSQL);
  if (!r.ok()) return r.error().to_string();
  if (!*r) return "not a grouping construct";
  std::string out;
  for (const GroupingSet& set : **r) {
    out += "(";
    for (std::size_t i = 0; i < set.size(); ++i) out += (i ? ", " : "") + sql(set[i]);
    out += ")";
  }
  return out;
}

// Builds a column list with both ends included: columns(1, 3) gives "c1, c2, c3".
std::string columns(int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) out += (i > from ? ", c" : "c") + std::to_string(i);
  return out;
}

TEST(GroupingElementSets, ExpandsEachConstruct) {
  struct Case {
    const char* element;
    const char* expected;
  };
  // Order matters as well as content. CUBE over three items gives 2 * 2 * 2 = 8 sets, from the
  // full one down to the empty one, with the first item dropped last. ROLLUP over two items gives
  // its prefixes, 3 sets. A parenthesized group such as (a, b) enters or leaves as one item. In
  // GROUPING SETS(((a)), ...) one pair of parentheses marks the set and the inner pair stays part
  // of the item, hence "((a))".
  const Case cases[] = {
      {"CUBE(a, b, c)", "(a, b, c)(a, b)(a, c)(a)(b, c)(b)(c)()"},
      {"ROLLUP(a, b)", "(a, b)(a)()"},
      {"CUBE((a, b), c)", "(a, b, c)(a, b)(c)()"},
      {"GROUPING SETS((a, b), c)", "(a, b)(c)"},
      {"GROUPING SETS(((a)), ROLLUP(b))", "((a))(b)()"},
      {"a", "not a grouping construct"},
  };
  for (const Case& c : cases) {
    std::string text = c.element;
    // The element is parsed inside a full query because GROUPING SETS is only grammar within GROUP
    // BY.
    auto query = test_support::parse_ok("SELECT 1 FROM t GROUP BY " + text, D::PostgreSQL);
    const auto& group_by = query.get<Kind::Select>().group_by;
    ASSERT_TRUE(group_by) << text;
    EXPECT_EQ(sets_text(group_by->expressions.front()), c.expected) << text;
  }
  // Empty constructs give the one empty set; calls so named count, in any case.
  EXPECT_EQ(sets_text(Expression::make<Kind::Cube>(ast::Cube{})), "()");
  // ROLLUP is built from the same record type as CUBE, so only the node kind tells them apart.
  EXPECT_EQ(sets_text(Expression::make<Kind::Rollup>(ast::Cube{})), "()");
  EXPECT_EQ(sets_text(make_function_expression("Cube", {make_column("a")})), "(a)()");
  EXPECT_EQ(sets_text(make_function_expression("grouping sets", {make_column("a")})), "(a)");
}

TEST(GroupingElementSets, BoundedAt4096Sets) {
  const std::string limit =
      "Unsupported: GROUP BY DISTINCT expansion beyond 4096 grouping sets is not supported in tsql";
  auto element = [](const std::string& text) {
    auto q = test_support::parse_ok("SELECT 1 FROM t GROUP BY " + text, D::PostgreSQL);
    // The element is returned by value, since the query that owns it ends with the lambda.
    return q.get<Kind::Select>().group_by->expressions.front();
  };
  // Twelve columns give 2^12 = 4096 sets, exactly the bound, and must pass. Thirteen would give
  // 8192 and are refused, also when nested in GROUPING SETS. The last case shows that the bound
  // covers the total: 4096 sets from the cube plus one for d is 4097.
  auto twelve = grouping_element_sets(element("CUBE(" + columns(1, 12) + ")"), D::TSQL);
  ASSERT_TRUE(twelve.ok());
  EXPECT_EQ((*twelve)->size(), 4096u);
  EXPECT_EQ(sets_text(element("CUBE(" + columns(1, 13) + ")")), limit);
  EXPECT_EQ(sets_text(element("GROUPING SETS(CUBE(" + columns(1, 13) + "))")), limit);
  EXPECT_EQ(sets_text(element("GROUPING SETS(CUBE(" + columns(1, 12) + "), d)")), limit);
}

TEST(GroupingElementNormalization, FlattensAndDedupes) {
  struct Case {
    const char* element;
    const char* expected;
  };
  // A nested GROUPING SETS is spliced into the outer one, while a nested CUBE stays a construct
  // and only its own items are normalized. Repeats go within a parenthesized group, also through
  // inner parentheses: (a, (b, a)) becomes (a, b). A group cut down to one column keeps its
  // parentheses, and elements outside a construct stay as they are.
  const Case cases[] = {
      {"GROUPING SETS(a, GROUPING SETS(b, c))", "GROUPING SETS (a, b, c)"},
      {"GROUPING SETS((a, a, b))", "GROUPING SETS ((a, b))"},
      {"CUBE((a, (b, a)))", "CUBE ((a, b))"},
      {"ROLLUP((a, a))", "ROLLUP ((a))"},
      {"GROUPING SETS(CUBE((a, a)))", "GROUPING SETS (CUBE ((a)))"},
      {"a", "a"},
      {"(a)", "(a)"},
  };
  for (const Case& c : cases) {
    auto q = test_support::parse_ok(std::string("SELECT 1 FROM t GROUP BY ") + c.element, D::PostgreSQL);
    Expression out = grouping_elements_callback(std::move(q));
    std::string text = sql(out);
    const std::size_t at = text.find("GROUP BY ");
    // "GROUP BY " is 9 characters long, so the text after it is the element alone.
    EXPECT_EQ(text.substr(at + 9), c.expected) << c.element;
  }
  ast::Function quoted = make_function("cube", {make_column("a")});
  // Quoting makes the name an ordinary function's, so the call must come back equal although it is
  // spelled cube.
  quoted.quoted = true;
  Expression call = Expression::make<Kind::Function>(quoted);
  EXPECT_EQ(normalize_grouping_element(call), call);
}

TEST(RowNumberIndex, BecomesTheRangeColumnWhereItIsSought) {
  struct Case {
    const char* item;
    const char* expected;
  };
  // The shape sought is a parenthesized ROW_NUMBER() minus exactly 1, as the left operand of a
  // modulo. It is followed down the left side of an operator and into a CASE result, but not into
  // a WHEN condition or a right operand. Without the parentheses 1 % 7 binds first, so that row
  // has a different tree and stays.
  const Case cases[] = {
      {"(ROW_NUMBER() OVER (ORDER BY x) - 1) % 7", "range % 7"},
      {"CASE WHEN (ROW_NUMBER() OVER () - 1) % 7 = 0 THEN 1 END",
       "CASE WHEN (ROW_NUMBER() OVER () - 1) % 7 = 0 THEN 1 END"},
      {"CASE WHEN a THEN (ROW_NUMBER() OVER () - 1) % 7 END", "CASE WHEN a THEN range % 7 END"},
      {"(ROW_NUMBER() OVER () - 1) % 7 - 2", "range % 7 - 2"},
      {"(ROW_NUMBER() OVER () - 1) % 7 >= 2", "range % 7 >= 2"},
      {"ROW_NUMBER() OVER () - 1 % 7", "ROW_NUMBER() OVER () - 1 % 7"},
      {"(ROW_NUMBER() OVER () - 2) % 7", "(ROW_NUMBER() OVER () - 2) % 7"},
      {"7 % (ROW_NUMBER() OVER () - 1)", "7 % (ROW_NUMBER() OVER () - 1)"},
      {"1 + (ROW_NUMBER() OVER () - 1) % 7", "1 + (ROW_NUMBER() OVER () - 1) % 7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sql(replace_row_number_index(expr(c.item, D::DuckDB)), D::DuckDB), c.expected) << c.item;
  }
  std::vector<Expression> list;
  list.push_back(make_alias(make_column("b"), "x"));
  list.push_back(make_column("a"));
  // The list holds b under the alias x, so finding b shows that an alias is looked through. Order
  // does not matter either. An empty search succeeds even in an empty list.
  const Expression ab[] = {make_column("a"), make_column("b")};
  const Expression ac[] = {make_column("a"), make_column("c")};
  EXPECT_TRUE(all_found_in(ab, list));
  EXPECT_FALSE(all_found_in(ac, list));
  EXPECT_TRUE(all_found_in({}, {}));
  EXPECT_FALSE(all_found_in(ab, {}));
}

TEST(CaseForms, PredicatesAndTwoWayBounds) {
  // T-SQL has no boolean literals, so true and false become comparisons of constants. In the AND
  // below only the bare operand gains "<> 0", because a = 1 is a predicate already.
  EXPECT_EQ(sql(to_boolean_predicate(make_boolean(true)), D::TSQL), "(1 = 1)");
  EXPECT_EQ(sql(to_boolean_predicate(make_boolean(false)), D::TSQL), "(1 = 0)");
  EXPECT_EQ(sql(to_boolean_predicate(make_column("flag")), D::TSQL), "flag <> 0");
  EXPECT_EQ(sql(to_boolean_predicate(expr("a = 1 AND flag")), D::TSQL), "a = 1 AND flag <> 0");
  EXPECT_EQ(sql(greater_of_as_case(make_column("a"), make_column("b"))),
            "CASE WHEN a >= b THEN a ELSE b END");
  EXPECT_EQ(sql(lesser_of_as_case(make_column("a"), make_column("b"))), "CASE WHEN a <= b THEN a ELSE b END");
  // Columns are listed by bare name in the order met, with qualifiers dropped and repeats kept,
  // and function arguments are entered: a, t.a and f(b) give a, a, b.
  EXPECT_EQ(collect_columns(expr("a + t.a + f(b)")), (std::vector<std::string>{"a", "a", "b"}));
  EXPECT_TRUE(collect_columns(expr("1")).empty());
  auto select = test_support::parse_ok("SELECT 1", D::PostgreSQL);
  ast::Select s = set_single_item_clause(std::move(select.get<Kind::Select>()), make_column("t"));
  EXPECT_EQ(sql(Expression::make<Kind::Select>(std::move(s))), "SELECT 1 FROM t");
}

// Each condition position the statement fix reaches, with a value there and
// with a predicate there: a statement whose conditions are all predicates
// comes back as it was and unedited; one value anywhere is fixed.
TEST(StatementBooleanPredicates, FixesEveryReachedPositionAndLeavesPredicatesAlone) {
  struct Case {
    const char* source;
    const char* fixed;  // nullptr: left as it was
  };
  // A searched CASE has conditions after WHEN, so a bare f there is fixed. In CASE f WHEN 1 the
  // WHEN part is a value compared with f, so it must stay. Subqueries are reached in FROM, in
  // joins, in the select list, in a WITH and on the right side of a UNION.
  const Case cases[] = {
      {"SELECT a FROM t WHERE flag", "SELECT a FROM t WHERE flag <> 0"},
      {"SELECT a FROM t WHERE a = 1", nullptr},
      {"SELECT a FROM t GROUP BY a HAVING MAX(b)", "SELECT a FROM t GROUP BY a HAVING MAX(b) <> 0"},
      {"SELECT a FROM t JOIN u ON u.flag", "SELECT a FROM t JOIN u ON u.flag <> 0"},
      {"SELECT a FROM t JOIN u ON u.id = t.id", nullptr},
      {"SELECT a FROM t JOIN (SELECT * FROM v WHERE v.f) AS u ON u.id = t.id",
       "SELECT a FROM t JOIN (SELECT * FROM v WHERE v.f <> 0) AS u ON u.id = t.id"},
      {"SELECT a FROM (SELECT * FROM v WHERE v.f) AS s",
       "SELECT a FROM (SELECT * FROM v WHERE v.f <> 0) AS s"},
      {"SELECT (SELECT MAX(b) FROM v WHERE v.f) AS m", "SELECT (SELECT MAX(b) FROM v WHERE v.f <> 0) AS m"},
      {"SELECT CASE WHEN f THEN 1 ELSE 0 END FROM t", "SELECT CASE WHEN f <> 0 THEN 1 ELSE 0 END FROM t"},
      {"SELECT CASE f WHEN 1 THEN 1 ELSE 0 END FROM t", nullptr},
      {"SELECT CASE WHEN a > 1 THEN 1 ELSE 0 END FROM t", nullptr},
      {"WITH c AS (SELECT * FROM v WHERE v.f) SELECT * FROM c",
       "WITH c AS (SELECT * FROM v WHERE v.f <> 0) SELECT * FROM c"},
      {"SELECT a FROM t UNION SELECT a FROM u WHERE u.f",
       "SELECT a FROM t UNION SELECT a FROM u WHERE u.f <> 0"},
      {"SELECT a FROM t UNION SELECT a FROM u WHERE u.f = 1", nullptr},
      // A function's arguments are not entered.
      {"SELECT COALESCE((SELECT 1 FROM v WHERE v.f), 0)", nullptr},
  };
  for (const Case& c : cases) {
    const Expression parsed = test_support::parse_ok(c.source, D::PostgreSQL);
    // The flag starts as the opposite of the expected answer, so the function has to write it in
    // both cases and cannot pass by leaving it alone.
    bool edited = !c.fixed;
    const Expression out = fix_statement_boolean_predicates(parsed, &edited);
    EXPECT_EQ(edited, c.fixed != nullptr) << c.source;
    EXPECT_EQ(sql(out), c.fixed ? c.fixed : c.source) << c.source;
    if (!c.fixed) {
      // Equal text could hide a changed tree, so an unedited statement is also compared node by
      // node with its source.
      EXPECT_TRUE(out == parsed) << c.source;
    }
  }
  // A bare connector statement is made a predicate as a whole.
  bool edited = false;
  EXPECT_EQ(sql(fix_statement_boolean_predicates(expr("a = 1 AND flag"), &edited)), "a = 1 AND flag <> 0");
  EXPECT_TRUE(edited);
  // The flag is still true from the call before, so this also shows that it gets reset to false.
  EXPECT_EQ(sql(fix_statement_boolean_predicates(expr("a = 1 AND b = 2"), &edited)), "a = 1 AND b = 2");
  EXPECT_FALSE(edited);
}

TEST(ReferenceRewrites, RequalifyAndDerivedColumns) {
  const RequalifyColumns requalify{make_identifier("l"), make_identifier("x")};
  // Unquoted L matches l without regard to case and takes the new qualifier. The quoted "l" does
  // not match, and a column without a qualifier has nothing to replace.
  EXPECT_EQ(sql(requalify_columns_callback(requalify, expr("L.a"))), "x.a");
  EXPECT_EQ(sql(requalify_columns_callback(requalify, expr("\"l\".a"))), "\"l\".a");
  EXPECT_EQ(sql(requalify_columns_callback(requalify, expr("a"))), "a");

  DerivedColumnReferences derived{
      make_identifier("d"), {}, {make_identifier("c1"), make_identifier("c2")}, {}, {}};
  // An item's position selects its output column: SUM(v) comes first and maps to c1, dept second
  // and maps to c2. Swapping these two lines would swap the results below.
  derived.items.push_back(make_alias(expr("SUM(v)"), "total"));
  derived.items.push_back(expr("dept"));
  auto ref = [&](std::string_view e) { return sql(derived_column_reference_callback(derived, expr(e))); };
  // An item is found by its expression or by its alias, so SUM(v) and total both give d.c1. The
  // qualified t.dept is not taken for the item dept. A quoted name must match in case: "dept" is
  // found and "Dept" is not.
  EXPECT_EQ(ref("SUM(v)"), "d.c1");
  EXPECT_EQ(ref("total"), "d.c1");
  EXPECT_EQ(ref("dept"), "d.c2");
  EXPECT_EQ(ref("t.dept"), "t.dept");
  EXPECT_EQ(ref("\"Dept\""), "\"Dept\"");
  EXPECT_EQ(ref("\"dept\""), "d.c2");

  for (const char* word : {"HEX", "Hex", "hex"}) EXPECT_TRUE(is_hex_word(word));
  for (const char* word : {"hexa", "he"}) EXPECT_FALSE(is_hex_word(word));
}

TEST(AggregateFilter, KeepsFilterWhereNoArgumentCanTakeIt) {
  // A generic call without arguments keeps its FILTER; COUNT_IF keeps its own.
  ast::AggregateFunction f;
  f.name = "f";
  // With no argument to wrap in a CASE, the condition has to stay in the filter field or it would
  // be lost.
  push_filter_into_aggregate_function(f, make_column("c"));
  EXPECT_TRUE(f.filter);
  ast::AggregateFunction count;
  count.name = "COUNT_BIG";
  count.args.push_back(Expression::make<Kind::Star>(ast::Star{}));
  push_filter_into_aggregate_function(count, make_column("c"));
  // A star cannot be the result of a CASE, so 1 stands in for it. The CASE has no ELSE and gives
  // NULL for rows that fail the condition, which the count then skips. The bare column c also
  // becomes c <> 0, as T-SQL needs a predicate after WHEN.
  EXPECT_EQ(sql(count.args.front(), D::TSQL), "CASE WHEN c <> 0 THEN 1 END");
  ast::AggregateFunction agg;
  agg.name = "STRING_AGG";
  agg.args.push_back(make_column("x"));
  agg.args.push_back(make_string_literal(","));
  push_filter_into_aggregate_function(agg, make_column("c"));
  EXPECT_EQ(sql(agg.args.back(), D::TSQL), "CASE WHEN c <> 0 THEN ',' END");
  // An aggregate outside the lists is rebuilt as a Filter.
  Expression kept = push_filter_into_aggregate(make_column("w"), make_column("c"));
  EXPECT_TRUE(kept.is(Kind::Filter));
}

TEST(LikeQuantifier, MarkerParenthesesResolved) {
  auto run = [](std::string_view e) {
    auto r = expand_like_quantifiers(expr(e, D::Snowflake));
    return r.ok() ? sql(*r, D::DuckDB) : r.error().to_string();
  };
  // ALL joins one comparison per pattern with AND, and ANY joins them with OR. A single pattern
  // leaves one comparison and no connector. ESCAPE belongs to each LIKE, so it is repeated on
  // every comparison.
  EXPECT_EQ(run("x ILIKE ALL ('%a%', '%b%', '%c%')"), "x ILIKE '%a%' AND x ILIKE '%b%' AND x ILIKE '%c%'");
  EXPECT_EQ(run("x LIKE ANY (('a%'))"), "x LIKE 'a%'");
  EXPECT_EQ(run("x LIKE ANY ('a%', 'b%') ESCAPE '!'"), "x LIKE 'a%' ESCAPE '!' OR x LIKE 'b%' ESCAPE '!'");
  // A Paren with the marker and a second comment stays.
  ast::Paren p;
  p.this_ = make_column("a");
  p.trailing_comments = {std::string(kLikeAllMarker), "note"};
  Expression kept = Expression::make<Kind::Paren>(p);
  EXPECT_EQ(like_all_marker_callback(kept), kept);
}

}  // namespace
}  // namespace tarnwick
