// The helpers of the target rewrites: predicate tests and the NULL-keeping
// CASE, the date arithmetic rewrite, the VALUES source rewrite, interval unit
// words, and deep AND chains through the boolean rewrites.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "entries/entries.h"
#include "entries/transpile.h"
#include "generator/core/generator.h"
#include "support/support.h"
#include "tokens/interval_units.h"
#include "transforms/date_arithmetic/date_arithmetic.h"
#include "transforms/rewrite_tsql_queries/boolean_positions.h"
#include "transforms/rewrite_tsql_queries/predicate_tests.h"
#include "transforms/values_source/values_source.h"
#include "tree/budget.h"
#include "tree/build.h"
#include "tree/kind_set.h"

namespace tarnwick {
namespace {

using D = DialectType;
using test_support::parse_expr;
using test_support::parse_ok;

// A parse failure is recorded as a non-fatal expectation with the SQL text, and an empty
// Expression comes back so the calling test can go on. Text is read as PostgreSQL unless the
// caller names another dialect, as the date cases do.
Expression expr(const char* sql, D dialect = D::PostgreSQL) {
  Result<Expression> e = parse_expr(sql, dialect);
  EXPECT_TRUE(e.ok()) << sql;
  return e.ok() ? std::move(*e) : Expression();
}

// A generator failure is returned as text starting with "error: ", so a comparison with expected
// SQL fails and shows the reason instead of dereferencing a failed Result.
std::string sql_of(const Expression& e, D dialect = D::Generic) {
  Result<std::string> text = generate_sql(dialect_of_type(dialect), e);
  return text.ok() ? *text : "error: " + text.error().to_string();
}

// The three flags are independent. For instance, x is no predicate but may be NULL, TRUE is
// neither a predicate nor unknown, and x IS NULL AND y IS NOT NULL is a predicate that cannot be
// unknown.
struct PredicateCase {
  const char* sql;
  bool predicate;
  bool unknown;
  bool row_subquery;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the label for a failing
// case in place of the struct's raw bytes.
void PrintTo(const PredicateCase& c, std::ostream* os) {
  *os << test_support::case_label(D::PostgreSQL, c.sql);
}

class PredicateTests : public ::testing::TestWithParam<PredicateCase> {};

// All three classifiers read the same tree, and EXPECT rather than ASSERT lets one run report
// every flag that is wrong.
TEST_P(PredicateTests, ClassifiesTheExpression) {
  const PredicateCase& c = GetParam();
  const Expression e = expr(c.sql);
  EXPECT_EQ(is_predicate(e), c.predicate);
  EXPECT_EQ(may_be_unknown(e), c.unknown);
  EXPECT_EQ(is_row_value_subquery_comparison(e), c.row_subquery);
}

// Unknownness spreads through AND: x IS NULL cannot be unknown but y = 1 can, so their AND can.
// The last flag needs a row of several values, written as (a, b) or ROW(a, b), on either side of
// =, <> or IN with a subquery. A single (a), the ordinary call ROWS(a, b), a list of literal rows
// and the operator < all leave it false.
INSTANTIATE_TEST_SUITE_P(
    Rewrites, PredicateTests,
    ::testing::Values(PredicateCase{"((a = b))", true, true, false},
                      PredicateCase{"TRUE", false, false, false}, PredicateCase{"x", false, true, false},
                      PredicateCase{"NOT x", true, true, false},
                      PredicateCase{"x IS NULL AND y IS NOT NULL", true, false, false},
                      PredicateCase{"x IS NULL AND y = 1", true, true, false},
                      PredicateCase{"NOT EXISTS (SELECT 1)", true, false, false},
                      PredicateCase{"a <> b", true, true, false},
                      PredicateCase{"(a, b) = (SELECT x, y FROM t)", true, true, true},
                      PredicateCase{"(SELECT x, y FROM t) <> ROW(a, b)", true, true, true},
                      PredicateCase{"ROW(a, b) IN (SELECT x, y FROM t)", true, true, true},
                      PredicateCase{"(a) = (SELECT x FROM t)", true, true, false},
                      PredicateCase{"ROWS(a, b) = (SELECT x, y FROM t)", true, true, false},
                      PredicateCase{"(a, b) IN ((1, 2), (3, 4))", true, true, false},
                      PredicateCase{"(a, b) < (SELECT x, y FROM t)", true, true, false},
                      PredicateCase{"COALESCE(a, b)", false, true, false}));

// The condition is written twice, plain and negated, because a NULL condition satisfies neither
// WHEN and must reach ELSE NULL. A shorter CASE WHEN p THEN a ELSE b would turn that NULL into b.
TEST(NullPreservingCase, ParenthesizesOnlyAndOr) {
  // NOT binds tighter than OR, so without the added parentheses the second test would mean (NOT p)
  // OR q.
  EXPECT_EQ(sql_of(build_null_preserving_case(expr("p OR q"), expr("a"), expr("b"))),
            "CASE WHEN p OR q THEN a WHEN NOT (p OR q) THEN b ELSE NULL END");
  // A comparison binds tighter than NOT, so NOT p = q already negates the whole comparison.
  EXPECT_EQ(sql_of(build_null_preserving_case(expr("p = q"), expr("a"), expr("b"))),
            "CASE WHEN p = q THEN a WHEN NOT p = q THEN b ELSE NULL END");
  // A condition that brings its own parentheses must not get a second pair.
  EXPECT_EQ(sql_of(build_null_preserving_case(expr("(p OR q)"), expr("a"), expr("b"))),
            "CASE WHEN (p OR q) THEN a WHEN NOT (p OR q) THEN b ELSE NULL END");
}

// The dialect in read is used both to parse the text and to steer the rewrite, since the same SQL
// can be rewritten for one source dialect and stay for another.
struct DateCase {
  const char* sql;
  D read;
  const char* expected;  // null: the node stays
};
void PrintTo(const DateCase& c, std::ostream* os) { *os << test_support::case_label(c.read, c.sql); }

class DateArithmetic : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateArithmetic, RewritesToCalls) {
  const DateCase& c = GetParam();
  const std::optional<Expression> out = rewrite_date_arithmetic(expr(c.sql, c.read), c.read);
  if (!c.expected) {
    // The streamed message is evaluated only when the expectation fails, that is when out holds a
    // value, so *out is not read from an empty optional.
    EXPECT_FALSE(out.has_value()) << sql_of(*out);
  } else {
    // This must be an ASSERT, because the next line dereferences out.
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(sql_of(*out), c.expected);
  }
}

// Subtracting negates the amount: 3 becomes -3, n becomes -n, and -n becomes n with the two signs
// cancelled. A cast to INTERVAL with no unit counts as days. In a - b the operands swap, because
// DATEDIFF takes the start first. Null rows are those where the operands do not allow the rewrite:
// date subtraction read as MySQL, a timestamp minus a number, a fractional day count, and a
// 20-digit integer beyond the 64-bit range.
INSTANTIATE_TEST_SUITE_P(
    Rewrites, DateArithmetic,
    ::testing::Values(DateCase{"d - INTERVAL '3' DAY", D::MySQL, "DATEADD(DAY, -3, d)"},
                      DateCase{"d + INTERVAL '1.5 hours'", D::PostgreSQL, "DATEADD(HOUR, 1.5, d)"},
                      DateCase{"d + CAST(n AS INTERVAL)", D::PostgreSQL, "DATEADD(DAY, n, d)"},
                      DateCase{"d - CAST(n AS INTERVAL)", D::PostgreSQL, "DATEADD(DAY, -n, d)"},
                      DateCase{"d - CAST(-n AS INTERVAL)", D::PostgreSQL, "DATEADD(DAY, n, d)"},
                      DateCase{"CAST(a AS DATE) - CAST(b AS DATE)", D::PostgreSQL,
                               "DATEDIFF(DAY, CAST(b AS DATE), CAST(a AS DATE))"},
                      DateCase{"DATE '2024-01-01' + 7", D::PostgreSQL, "DATEADD(DAY, 7, DATE '2024-01-01')"},
                      DateCase{"7 + DATE '2024-01-01'", D::PostgreSQL, "DATEADD(DAY, 7, DATE '2024-01-01')"},
                      DateCase{"CAST(a AS DATE) - CAST(b AS DATE)", D::MySQL, nullptr},
                      DateCase{"CAST(a AS TIMESTAMP) - 1", D::PostgreSQL, nullptr},
                      DateCase{"DATE '2024-01-01' + 1.5", D::PostgreSQL, nullptr},
                      DateCase{"DATE '2024-01-01' + 99999999999999999999", D::PostgreSQL, nullptr}));

// An amount text that starts with a colon is a placeholder and must become a Parameter node, since
// a quoted ':x' would no longer be bound. A word after the colon gives a name.
TEST(DateArithmetic, ParameterAmounts) {
  const Expression named = interval_amount_expression(make_string_literal(":x"), false);
  ASSERT_TRUE(named.is(Kind::Parameter));
  EXPECT_EQ(named.get<Kind::Parameter>().name, std::optional<std::string>("x"));
  EXPECT_EQ(named.get<Kind::Parameter>().style, ast::ParameterStyle::Colon);
  // Digits after the colon give an index, here 12, instead of a name. The true flag asks for
  // negation, which wraps the parameter in Neg because its value is not known yet.
  const Expression numbered = interval_amount_expression(make_string_literal(":12"), true);
  ASSERT_TRUE(numbered.is(Kind::Neg));
  const Expression& inner = numbered.get<Kind::Neg>().this_;
  ASSERT_TRUE(inner.is(Kind::Parameter));
  EXPECT_EQ(inner.get<Kind::Parameter>().index, std::optional<std::uint32_t>(12));
}

// Units are matched without regard to case and accept plurals and short forms, so "Days" and "hrs"
// both resolve. The numeric codes are pinned here, so renumbering the units breaks this test.
TEST(IntervalUnits, WordsAndTexts) {
  EXPECT_EQ(interval_unit_code("Days"), std::optional<std::uint8_t>(4));
  EXPECT_EQ(interval_unit_code("hrs"), std::optional<std::uint8_t>(5));
  EXPECT_EQ(interval_unit_code("fortnight"), std::nullopt);
  // Leading and repeated blanks are skipped and the text after the unit word is ignored, so
  // "later" does no harm. The amount stays text and is not converted to a number.
  const std::optional<IntervalText> read = parse_interval_text("  3  months later");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->amount, "3");
  EXPECT_EQ(read->unit, 2);
  // An amount without a unit, or with a word that is no unit, yields no value instead of a default
  // unit.
  EXPECT_FALSE(parse_interval_text("3").has_value());
  EXPECT_FALSE(parse_interval_text("3 fortnights").has_value());
}

// A row whose expected text equals the input's own Generic SQL stands for a query the rewrite must
// leave alone; the test derives that from the two texts, so there is no separate flag.
struct ValuesCase {
  const char* sql;
  const char* expected;
};
void PrintTo(const ValuesCase& c, std::ostream* os) { *os << test_support::case_label(D::Generic, c.sql); }

class ValuesSources : public ::testing::TestWithParam<ValuesCase> {};

TEST_P(ValuesSources, BecomeDerivedTables) {
  const Expression parsed = parse_ok(GetParam().sql);
  // Whether the rewrite changes the tree is known before it runs.
  EXPECT_EQ(holds_values_source(parsed), sql_of(parsed) != GetParam().expected);
  EXPECT_EQ(sql_of(rewrite_values_sources(parsed)), GetParam().expected);
}

// A bare VALUES is wrapped under the alias _v with one generated column name per value, so rows of
// two values get column1 and column2. In a UNION each arm is handled by itself, and an alias
// _values(x) becomes _v(x) with its column kept. The last three rows stay: another alias, an added
// WHERE, or a select list other than the star is enough to rule the rewrite out.
INSTANTIATE_TEST_SUITE_P(
    Rewrites, ValuesSources,
    ::testing::Values(
        ValuesCase{"VALUES (1, 'a'), (2, 'b')",
                   "SELECT * FROM (VALUES (1, 'a'), (2, 'b')) _v(column1, column2)"},
        ValuesCase{"SELECT * FROM (VALUES (1)) AS _values(x) UNION ALL VALUES (2)",
                   "SELECT * FROM (VALUES (1)) _v(x) UNION ALL SELECT * FROM (VALUES (2)) _v(column1)"},
        ValuesCase{"SELECT * FROM (VALUES (1)) AS t", "SELECT * FROM (VALUES (1)) AS t"},
        ValuesCase{"SELECT * FROM (VALUES (1)) AS _values(x) WHERE TRUE",
                   "SELECT * FROM (VALUES (1)) AS _values(x) WHERE TRUE"},
        ValuesCase{"SELECT a FROM (VALUES (1)) AS _values(a)", "SELECT a FROM (VALUES (1)) AS _values(a)"}));

// A condition of 100,000 ANDs reaches T-SQL through the boolean rewrites
// without exhausting the native stack.
TEST(TsqlBooleans, DeepAndChain) {
  std::string sql = "SELECT 1 FROM t WHERE a0 = 0";
  // The loop starts at 1 because a0 is already in the text, which makes exactly 100,000
  // conditions.
  for (int i = 1; i < 100000; ++i) sql += " AND a" + std::to_string(i) + " = 0";
  TranspileOptions options;
  // The limits are lifted so that no complexity guard turns the query away before it reaches the
  // rewrites.
  options.limits = ComplexityGuardOptions::unlimited();
  auto r = transpile_sql(dialect_of_type(D::PostgreSQL), sql, dialect_of_type(D::TSQL), options);
  if (r.ok()) {
    ASSERT_EQ(r->size(), 1u);
    // The first 28 characters are exactly the text up to the first condition; comparing only these
    // keeps a failure message from printing the whole huge statement.
    EXPECT_EQ(r->front().substr(0, 28), "SELECT 1 FROM t WHERE a0 = 0");
  } else {
    // A refusal is an acceptable outcome for a chain this long, but not one reported as an
    // internal error.
    EXPECT_NE(r.error().kind, ErrorKind::Internal) << r.error().to_string();
  }
}

// The boolean rewrite says whether it rewrote a position; a query it says it
// left alone comes back equal to the one handed in.
TEST(TsqlBooleans, SaysWhetherItRewrote) {
  struct Case {
    const char* sql;
    bool edited;
  };
  // T-SQL has no boolean values: a condition needs a real predicate, and a select item cannot be
  // one. So WHERE a and AND TRUE need an edit, as does a = 1 in the select list, while comparisons
  // already standing in WHERE or ON do not.
  const Case cases[] = {
      {"SELECT a FROM t WHERE a = 1 AND NOT (b < 2)", false},
      {"SELECT a + 1 AS x FROM t JOIN u ON t.id = u.id", false},
      {"SELECT a FROM t WHERE a = 1 AND TRUE", true},
      {"SELECT a FROM t WHERE a", true},
      {"SELECT a = 1 FROM t", true},
      {"SELECT CASE WHEN b THEN 1 END FROM t", true},
      // The one position to fix lies deep: under a call, a derived table, a CTE.
      {"SELECT a FROM t WHERE f(CAST(a = 1 AS INT)) > 0", true},
      {"SELECT s.a FROM (SELECT a FROM t WHERE a) AS s", true},
      {"WITH c AS (SELECT a = 1 AS x FROM t) SELECT x FROM c", true},
      {"SELECT s.a FROM (SELECT a FROM t WHERE a > 0) AS s WHERE s.a IN (SELECT b FROM u)", false},
  };
  std::size_t root_only = 0;
  for (const Case& c : cases) {
    const Expression parsed = parse_ok(c.sql);
    // The flag starts as the opposite of the expected answer, so a rewrite that forgets to set it
    // fails the test.
    bool edited = !c.edited;
    auto out = rewrite_booleans_in_query(parsed, UINT64_MAX, &edited);
    ASSERT_TRUE(out.ok()) << c.sql;
    EXPECT_EQ(edited, c.edited) << c.sql;
    if (!c.edited) {
      EXPECT_TRUE(*out == parsed) << c.sql;
    }
    // A query whose facts show no SELECT below it and no cast is read at
    // its root alone, to the same effect.
    std::vector<TreeFacts> facts;
    ASSERT_TRUE(check_ast_budget({parsed}, ComplexityGuardOptions{}, &facts).ok());
    // kinds_below leaves out the root, which is itself a SELECT; testing kinds for Select would
    // skip all the cases. The cast, derived table, CTE and IN subquery cases stop here.
    if (facts.front().kinds_below.has(Kind::Select) ||
        facts.front().kinds.intersects(KindSet{Kind::Cast, Kind::TryCast, Kind::SafeCast})) {
      continue;
    }
    ++root_only;
    bool edited_at_root = !c.edited;
    auto at_root = rewrite_booleans_in_query(parsed, UINT64_MAX, &edited_at_root, true);
    ASSERT_TRUE(at_root.ok()) << c.sql;
    EXPECT_EQ(edited_at_root, c.edited) << c.sql;
    EXPECT_TRUE(*at_root == *out) << c.sql;
  }
  // This guards against the root-only comparison silently covering nothing if the facts ever sent
  // each case to the continue above.
  EXPECT_GT(root_only, 0u);
}

// The T-SQL rewrites of DATE_BIN, FETCH ... WITH TIES and DISTINCT ON, and
// the refusal of a COUNT(DISTINCT) of several expressions (no expected SQL),
// are found from the tree's facts where the limits make them known, and by
// a read of the tree where no limit is set: both give the same SQL.
TEST(TsqlDateBuckets, FactsAndReadAgree) {
  struct Case {
    const char* sql;
    const char* expected;
  };
  // DuckDB sorts NULLs last and T-SQL sorts them first, hence the CASE key put before a. DISTINCT
  // ON keeps the row numbered 1 of each partition. COUNT(DISTINCT (a)) is still one expression and
  // passes, while (b, c) is refused even inside a subquery. The row comparison is split into 1 = a
  // AND 2 = b, then turned into a BIT that keeps NULL.
  const Case cases[] = {
      {"SELECT COUNT(*) FROM t", "SELECT COUNT_BIG(*) FROM t"},
      {"SELECT lower(a), COUNT(DISTINCT b) FROM t GROUP BY 1",
       "SELECT LOWER(a), COUNT_BIG(DISTINCT b) FROM t GROUP BY 1"},
      {"SELECT date_bin(INTERVAL '15 minutes', ts, TIMESTAMP '2001-01-01') FROM t",
       "SELECT DATE_BUCKET(MINUTE, 15, ts, CAST('2001-01-01' AS DATETIME2)) FROM t"},
      {"SELECT lower(a) FROM t ORDER BY a FETCH FIRST 2 ROWS WITH TIES",
       "SELECT TOP (2) WITH TIES LOWER(a) FROM t ORDER BY CASE WHEN a IS NULL THEN 1 ELSE 0 END, a"},
      {"SELECT a FROM t ORDER BY a FETCH FIRST 2 ROWS ONLY",
       "SELECT a FROM t ORDER BY CASE WHEN t.a IS NULL THEN 1 ELSE 0 END, t.a OFFSET 0 ROWS FETCH FIRST 2 "
       "ROWS ONLY"},
      {"SELECT DISTINCT ON (a) a, COUNT(*) OVER () FROM t",
       "SELECT a, _c1 FROM (SELECT a AS a, COUNT_BIG(*) OVER () AS _c1, ROW_NUMBER() OVER (PARTITION BY a "
       "ORDER BY a) "
       "AS _row_number FROM t) AS _t WHERE _row_number = 1"},
      {"SELECT lower(a) FROM t", "SELECT LOWER(a) FROM t"},
      {"SELECT COUNT(DISTINCT a, b) FROM t", nullptr},
      {"SELECT a FROM t WHERE (SELECT COUNT(DISTINCT (b, c)) FROM u) > 1", nullptr},
      {"SELECT COUNT(DISTINCT (a)), (1, 2) = (a, b) FROM t",
       "SELECT COUNT_BIG(DISTINCT (a)), CAST(CASE WHEN (1 = a AND 2 = b) THEN 1 WHEN NOT (1 = a AND 2 = b) "
       "THEN 0 ELSE NULL END AS BIT) FROM t"},
  };
  TranspileOptions limited;
  // Unsupported constructs must come back as errors, which the rows without expected SQL rely on.
  limited.unsupported_level = ErrorLevel::Raise;
  // Copying limited first means that the two option sets differ in their limits and in nothing
  // else.
  TranspileOptions unlimited = limited;
  unlimited.limits = ComplexityGuardOptions::unlimited();
  for (const Case& c : cases) {
    auto with_facts = transpile_sql(dialect_of_type(D::DuckDB), c.sql, dialect_of_type(D::TSQL), limited);
    auto read = transpile_sql(dialect_of_type(D::DuckDB), c.sql, dialect_of_type(D::TSQL), unlimited);
    if (!c.expected) {
      // Both runs have to refuse; a single refusal would mean that the facts and the tree read
      // disagree.
      EXPECT_TRUE(!with_facts.ok() && !read.ok()) << c.sql;
      continue;
    }
    ASSERT_TRUE(with_facts.ok() && read.ok()) << c.sql;
    ASSERT_EQ(with_facts->size(), 1u) << c.sql;
    EXPECT_EQ(with_facts->front(), c.expected) << c.sql;
    EXPECT_EQ(*read, *with_facts) << c.sql;
  }
}

}  // namespace
}  // namespace tarnwick
