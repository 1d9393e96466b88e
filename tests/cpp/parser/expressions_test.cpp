// The expression grammar: precedence levels, predicates, primaries, literals
// and the keyword forms, as tables of (dialect, SQL, expected tree text or
// error message).
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "parser/core/core.h"
#include "parser/expressions/expressions.h"
#include "parser/parse.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using test_support::expr_text;
using test_support::parse_expr;
using test_support::tree_text;
using D = DialectType;

struct Case {
  std::optional<DialectType> dialect;
  const char* sql;
  const char* expected;  // tree text, or "error: <message>"
};

void PrintTo(const Case& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

class ExpressionTable : public ::testing::TestWithParam<Case> {};

TEST_P(ExpressionTable, ParsesToExpectedTree) {
  const Case& c = GetParam();
  EXPECT_EQ(expr_text(c.sql, c.dialect), c.expected);
}

// ------------------------------------------------- precedence and operators

INSTANTIATE_TEST_SUITE_P(
    Operators, ExpressionTable,
    ::testing::Values(
        Case{D::Generic, "1 + 2 * 3", "Add(left=1, right=Mul(left=2, right=3))"},
        Case{D::Generic, "1 - 2 - 3", "Sub(left=Sub(left=1, right=2), right=3)"},
        Case{D::Generic, "1 + 2 << 3", "BitwiseLeftShift(left=Add(left=1, right=2), right=3)"},
        Case{D::Generic, "a | b & c", "BitwiseOr(left=a, right=BitwiseAnd(left=b, right=c))"},
        Case{D::Generic, "a ^ b", "BitwiseXor(left=a, right=b)"},
        Case{D::PostgreSQL, "a ^ b", "Power(a, expression=b)"},
        Case{D::PostgreSQL, "a # b", "BitwiseXor(left=a, right=b)"},
        Case{D::Redshift, "a # b", "BitwiseXor(left=a, right=b)"},
        Case{D::DuckDB, "2 ^ 3", "Power(2, expression=3)"},
        Case{D::Generic, "a || b", "Concat(left=a, right=b)"},
        Case{D::MySQL, "a || b", "Or(left=a, right=b)"},
        Case{D::MySQL, "a ?? b", "Coalesce(expressions=[a, b])"},
        Case{D::Generic, "a DIV b", "IntDiv(a, expression=b)"},
        Case{D::Generic, "a MOD b", "Mod(left=a, right=b)"},
        Case{D::Generic, "a % b", "Mod(left=a, right=b)"},
        Case{D::Generic, "a * b AT TIME ZONE 'UTC'", "AtTimeZone(Mul(left=a, right=b), zone='UTC')"},
        Case{D::Generic, "a + b AT TIME ZONE 'UTC'", "Add(left=a, right=AtTimeZone(b, zone='UTC'))"},
        Case{D::Generic, "t AT LOCAL", "AtTimeZone(t, zone=Identifier(name=\"LOCAL\"))"},
        Case{D::Generic, "t AT TIME x", "error: Expected ZONE after AT TIME"},
        Case{D::PostgreSQL, "x + a <<->> b", "Raw(sql=\"x + a <<->> b\")"},
        Case{D::Generic, "- - x", "Neg(Neg(x))"}, Case{D::Generic, "+x", "x"},
        Case{D::Generic, "- ~ x", "Neg(BitwiseNot(x))"},
        Case{D::PostgreSQL, "|/ 16", "Sqrt(16, original_name=\"|/\")"},
        Case{D::PostgreSQL, "||/ 27", "Cbrt(27, original_name=\"||/\")"},
        Case{D::Vertica, "!!5", "Function(name=\"FACTORIAL\", args=[5])"},
        Case{D::Generic, "NOT NOT a", "Not(Not(a))"},
        Case{D::ClickHouse, "NOT a = b", "Eq(left=Not(a), right=b)"},
        Case{D::Generic, "NOT a LIKE 'x%'", "Raw(sql=\"NOT a LIKE 'x%'\")"},
        Case{D::TSQL, "NOT a LIKE 'x%'", "Not(Like(left=a, right='x%'))"},
        Case{D::Generic, "NOT NOT a LIKE 'x'", "Not(Raw(sql=\"NOT a LIKE 'x'\"))"},
        Case{D::Generic, "a := b := c", "PropertyEQ(left=PropertyEQ(left=a, right=b), right=c)"},
        Case{D::ClickHouse, "c ? 1 : 2", "IfFunc(condition=c, true_value=1, false_value=2)"},
        Case{D::ClickHouse, "c ? 1", "IfFunc(condition=c, true_value=1, false_value=Null)"},
        Case{D::ClickHouse, "c ? : 1", "error: Expected true expression after ? in ClickHouse ternary"},
        Case{D::ClickHouse, "x APPLY(f) APPLY(g)", "Apply(Apply(x, expression=f), expression=g)"},
        Case{D::Generic, "a AND b OR c", "Or(left=And(left=a, right=b), right=c)"}));

// ------------------------------------------------------------- predicates

INSTANTIATE_TEST_SUITE_P(
    Predicates, ExpressionTable,
    ::testing::Values(
        Case{D::Generic, "a = b = c", "Eq(left=Eq(left=a, right=b), right=c)"},
        Case{D::Generic, "x < ALL (SELECT y FROM t)", "All(x, subquery=Subquery(Select(...)), op=Lt)"},
        Case{D::Generic, "x = ANY (SELECT y FROM t)", "Any(x, subquery=Subquery(Select(...)), op=Eq)"},
        Case{D::Generic, "x = SOME (SELECT y FROM t)", "Any(x, subquery=Select(...), op=Eq)"},
        Case{D::Generic, "x NOT IN (1, 2)", "In(x, expressions=[1, 2], not=true)"},
        Case{D::SQLite, "x NOT IN (1, 2)", "Not(In(x, expressions=[1, 2]))"},
        Case{D::SQLite, "x NOT IN (1) IS NULL", "IsNull(Paren(Not(In(x, expressions=[1]))))"},
        Case{D::Generic, "x IN ()", "In(x)"},
        Case{D::Generic, "x IN (SELECT y FROM t)", "In(x, query=Select(...))"},
        Case{D::Generic, "x IN UNNEST(arr)", "In(x, unnest=arr)"},
        Case{D::Generic, "x IN t", "In(x, expressions=[t], is_field=true)"},
        Case{D::ClickHouse, "x GLOBAL NOT IN (1)", "In(x, expressions=[1], not=true, global=true)"},
        Case{D::Generic, "x BETWEEN 1 AND 2", "Between(x, low=1, high=2)"},
        Case{D::Generic, "x NOT BETWEEN SYMMETRIC 2 AND 1",
             "Between(x, low=2, high=1, not=true, symmetric=true)"},
        Case{D::Generic, "x BETWEEN 1 AND 2 AND y = 3",
             "And(left=Between(x, low=1, high=2), right=Eq(left=y, right=3))"},
        Case{D::Generic, "x BETWEEN 1 OR 2", "error: Expected And, got Or ('OR') near [x BETWEEN 1 OR 2]"},
        Case{D::Generic, "a LIKE 'x%'", "Like(left=a, right='x%')"},
        Case{D::Generic, "a like some (b)", "Like(left=a, right=Paren(b), quantifier=\"SOME\")"},
        Case{D::Generic, "a ILIKE ANY ('x%', 'y%')",
             "ILike(left=a, right=Tuple(expressions=['x%', 'y%']), quantifier=\"ANY\")"},
        Case{D::Generic, "a NOT LIKE ALL (b, c)",
             "Not(Like(left=a, right=Tuple(expressions=[b, c]), quantifier=\"ALL\"))"},
        Case{D::Generic, "a LIKE b ESCAPE '!'", "Like(left=a, right=b, escape='!')"},
        Case{D::Generic, "a LIKE b LIKE c", "Like(left=Like(left=a, right=b), right=c)"},
        Case{D::Generic, "a SIMILAR TO b ESCAPE '!'", "SimilarTo(a, pattern=b, escape='!')"},
        Case{D::Generic, "a SOUNDS LIKE b",
             "Eq(left=Function(name=\"SOUNDEX\", args=[a]), right=Function(name=\"SOUNDEX\", args=[b]))"},
        Case{D::Generic, "a RLIKE 'x'", "RegexpLike(a, pattern='x')"},
        Case{D::Exasol, "a REGEXP_LIKE 'x'", "RegexpLike(a, pattern='x')"},
        Case{D::Generic, "x IS NULL", "IsNull(x)"}, Case{D::Generic, "x IS NOT NULL", "IsNull(x, not=true)"},
        Case{D::Generic, "x NOT NULL", "Not(Is(left=x, right=Null))"},
        Case{D::Generic, "x IS UNKNOWN", "IsNull(x)"},
        Case{D::Generic, "x IS NOT TRUE", "IsTrue(x, not=true)"},
        Case{D::Generic, "x IS FALSE", "IsFalse(x)"},
        Case{D::Generic, "x IS DISTINCT FROM y", "NullSafeNeq(left=x, right=y)"},
        Case{D::Generic, "x IS NOT DISTINCT FROM y", "NullSafeEq(left=x, right=y)"},
        Case{D::Generic, "x IS JSON OBJECT WITH UNIQUE KEYS",
             "IsJson(x, json_type=\"OBJECT\", unique_keys=With)"},
        Case{D::Generic, "x IS NOT JSON UNIQUE KEYS", "IsJson(x, unique_keys=Shorthand, negated=true)"},
        Case{D::Generic, "x IS y", "Is(left=x, right=y)"},
        Case{D::Generic, "x IS NOT y", "Not(Is(left=x, right=y))"},
        Case{D::Generic, "a OVERLAPS b", "Overlaps(a, expression=b)"},
        Case{D::PostgreSQL, "a @> b", "ArrayContainsAll(left=a, right=b)"},
        Case{D::PostgreSQL, "a ? 'k'", "JSONBContains(a, expression='k', original_name=\"?\")"},
        Case{D::PostgreSQL, "a OPERATOR(pg_catalog.=) b",
             "Operator(a, operator=Var(\"pg_catalog.=\"), expression=b)"},
        Case{D::MySQL, "x MEMBER OF (arr)", "MemberOf(left=x, right=arr)"},
        Case{D::MySQL, "x MEMBER arr", "error: Expected Of, got Var ('arr') near [x MEMBER arr]"},
        Case{D::Vertica, "a INTERPOLATE PREVIOUS VALUE b",
             "Vertica(Interpolate(left=a, right=b, previous=true))"},
        Case{D::Vertica, "a INTERPOLATE LAST VALUE b",
             "error: Expected PREVIOUS or NEXT after INTERPOLATE"}));

// ------------------------------------------------- primaries and literals

INSTANTIATE_TEST_SUITE_P(
    Primaries, ExpressionTable,
    ::testing::Values(
        Case{D::Generic, "TRUE", "TRUE"}, Case{D::Generic, "NULL", "Null"},
        Case{D::Generic, "'a' 'b' 'c'", "Function(name=\"CONCAT\", args=['a', 'b', 'c'])"},
        Case{D::MySQL, "_utf8mb4'abc'", "Introducer(_utf8mb4, expression='abc')"},
        Case{D::Generic, "DATE '2020-01-01'", "Literal(Date(\"2020-01-01\"))"},
        Case{std::nullopt, "DATE '2020-01-01'", "Cast('2020-01-01', to=Date)"},
        Case{D::Generic, "DATE(x)", "Function(name=\"DATE\", args=[x])"},
        Case{D::Generic, "TIMESTAMP(3) WITH TIME ZONE '2020-01-01 00:00:00'",
             "Cast('2020-01-01 00:00:00', to=Timestamp(precision=3, timezone=true))"},
        Case{D::Generic, "TIMESTAMP WITH LOCAL TIME ZONE", "DataType(Custom(name=\"TIMESTAMPLTZ\"))"},
        Case{D::Generic, "TIMESTAMP(3) WITH LOCAL TIME ZONE", "DataType(Custom(name=\"TIMESTAMPLTZ(3)\"))"},
        Case{D::Generic, "NUMERIC '1.5'", "Cast('1.5', to=Decimal)"},
        Case{D::Generic, "INTEGER '5'", "Cast('5', to=Int(integer_spelling=true))"},
        Case{D::Generic, "JSON '{}'", "ParseJson('{}')"},
        Case{D::Generic, ":1", "Parameter(index=1, style=Colon)"},
        Case{D::Generic, ":name", "Parameter(name=\"name\", style=Colon)"},
        Case{D::Generic, ":99999999999", "error: Invalid colon parameter: :99999999999"},
        Case{D::Generic, "%s", "Parameter(style=Percent)"},
        Case{D::Generic, "%(user_id)s", "Parameter(name=\"user_id\", style=Percent)"},
        Case{D::Generic, "@@session.sql_mode", "Parameter(name=\"session.sql_mode\", style=DoubleAt)"},
        Case{D::Generic, "${x:INT}", "Parameter(name=\"x\", style=DollarBrace, expression=\"INT\")"},
        Case{D::PostgreSQL, "$1", "Parameter(index=1, style=Dollar)"},
        Case{D::BigQuery, "@p", "Parameter(name=\"p\", style=At)"},
        Case{D::Vertica, "SET[1, 2]", "Vertica(Set(values=[1, 2]))"},
        Case{D::Generic, "CASE WHEN a THEN 1 END", "Case(whens=[(a, 1)])"},
        Case{D::Generic, "CASE x WHEN 1 THEN 'a' WHEN 2 THEN 'b' ELSE 'c' END",
             "Case(operand=x, whens=[(1, 'a'), (2, 'b')], else_='c')"},
        Case{D::Generic, "CASE x END", "Case(operand=x)"}, Case{D::Generic, "case.x", "case.x"},
        Case{D::Generic, "CAST(a AS INT)", "Cast(a, to=Int)"},
        Case{D::Generic, "CAST(x AS DATE FORMAT 'YYYY-MM-DD')", "Cast(x, to=Date, format='YYYY-MM-DD')"},
        Case{D::Generic, "CAST(x AS DATE, 'YYYY-MM-DD')", "Cast(x, to=Date, format='YYYY-MM-DD')"},
        Case{D::Generic, "CAST(x AS INT DEFAULT 0 ON CONVERSION ERROR)", "Cast(x, to=Int, default=0)"},
        Case{D::Generic, "CAST(x AS INT DEFAULT 0)", "error: Expected ON CONVERSION ERROR"},
        Case{D::Generic, "TRY_CAST(x AS INT FORMAT 'f')", "TryCast(x, to=Int, format='f')"},
        Case{D::ClickHouse, "CAST(x, 'UInt8')", "CastToStrType(x, to='UInt8')"},
        Case{D::Generic, "LAMBDA x, y : x + y",
             "Lambda(parameters=[x, y], body=Add(left=x, right=y), colon=true)"},
        Case{D::Generic, "LAMBDA : 1", "error: LAMBDA requires at least one parameter"},
        Case{D::Generic, "LAMBDA x 1", "error: Expected ':' after LAMBDA parameters"},
        Case{D::Generic, "IF a > 1 THEN 'x' ELSE 'y' END",
             "IfFunc(condition=Gt(left=a, right=1), true_value='x', false_value='y')"},
        Case{D::Generic, "IF a > 1 THEN ELSE 'y'", "error: Expected expression after THEN"},
        Case{D::Generic, "EXISTS (SELECT 1)", "Exists(Select(...))"},
        Case{D::Generic, "EXISTS (x, y)", "Function(name=\"EXISTS\", args=[x, y])"},
        Case{D::PostgreSQL, "VARIADIC a + b", "Variadic(Add(left=a, right=b))"},
        Case{D::Generic, "ROW(1, 2)", "Function(name=\"ROW\", args=[1, 2])"},
        Case{D::Generic, "NEXT VALUE FOR s.seq", "NextValueFor(s.seq)"},
        Case{D::Generic, "NEXT VALUE FOR 1", "error: Expected sequence name after NEXT VALUE FOR"},
        Case{D::Generic, "{fn UCASE('a')}", "Function(name=\"UCASE\", args=['a'])"},
        Case{D::Generic, "{d '2020-01-01'}", "Date('2020-01-01')"},
        Case{D::Generic, "{'a': 1, 'b': 2,}",
             "MapFunc(keys=['a', 'b'], values=[1, 2], curly_brace_syntax=true)"},
        Case{D::Generic, "[]", "ArrayFunc(bracket_notation=true)"},
        Case{D::Generic, "[[1, 2], [3]]",
             "ArrayFunc(expressions=[ArrayFunc(expressions=[1, 2], bracket_notation=true), "
             "ArrayFunc(expressions=[3], bracket_notation=true)], bracket_notation=true)"},
        Case{D::Generic, "[x * 2 FOR x IN xs IF x > 1]",
             "Comprehension(Mul(left=x, right=2), expression=x, iterator=xs, condition=Gt(left=x, right=1))"},
        Case{D::Generic, "[x FOR x y]", "error: Expected IN in comprehension"},
        Case{D::Hana, "CURRENT_TIMESTAMP(8)", "error: HANA timestamp precision must be between 0 and 7"},
        Case{D::Hana, "CURRENT_DATE()", "error: This HANA reserved expression does not take parentheses"},
        Case{D::Generic, "col:a.b", "JSONExtract(col, expression='a.b', variant_extract=TRUE)"},
        Case{D::Snowflake, "col:arr[t.i].x",
             "JSONExtract(Subscript(JSONExtract(col, expression='arr', variant_extract=TRUE), index=t.i), "
             "expression='x', variant_extract=TRUE)"},
        Case{D::DuckDB, "col::INT", "Cast(col, to=Int, double_colon_syntax=true)"},
        Case{
            D::ClickHouse, "quantile(0.9)(latency)",
            "CombinedParameterizedAgg(Identifier(name=\"quantile\"), expressions=[latency], params=[0.9])"}));

// ---------------------------------------------------------- parentheses

// Every shape read after an opening parenthesis, and the prefix forms that
// are tried before the parenthesis, inside one.
INSTANTIATE_TEST_SUITE_P(
    Parentheses, ExpressionTable,
    ::testing::Values(Case{D::Generic, "(a)", "Paren(a)"}, Case{D::Generic, "((a))", "Paren(Paren(a))"},
                      Case{D::Generic, "()", "Tuple"},
                      Case{D::Generic, "(a, b)", "Tuple(expressions=[a, b])"},
                      Case{D::Generic, "((a, b), (c))",
                           "Tuple(expressions=[Tuple(expressions=[a, b]), Paren(c)])"},
                      Case{D::Generic, "(SELECT 1)", "Subquery(Select(...))"},
                      Case{D::Generic, "((SELECT 1))", "Paren(Subquery(Select(...)))"},
                      Case{D::Generic, "(WITH c AS (SELECT 1) SELECT * FROM c)", "Subquery(Select(...))"},
                      Case{D::Generic, "(a, b", "error: Expected RParen, got end of input ('') near [a, b]"},
                      Case{D::Generic, "(a b", "error: Expected RParen, got Var ('b') near [(a b]"},
                      Case{D::Generic, "(((1)) + (2)) * 3",
                           "Mul(left=Paren(Add(left=Paren(Paren(1)), right=Paren(2))), right=3)"},
                      Case{D::Generic, "(IF a THEN 1 ELSE 2 END)",
                           "Paren(IfFunc(condition=a, true_value=1, false_value=2))"},
                      Case{D::BigQuery, "(@p)", "Paren(Parameter(name=\"p\", style=At))"},
                      Case{D::PostgreSQL, "(VARIADIC a)", "Paren(Variadic(a))"},
                      Case{D::MySQL, "(_utf8mb4'abc')", "Paren(Introducer(_utf8mb4, expression='abc'))"},
                      Case{D::Generic, "(TRUE)", "Paren(TRUE)"},
                      Case{D::Generic, "([1])", "Paren(ArrayFunc(expressions=[1], bracket_notation=true))"}));

// ----------------------------------------------------- dialect word forms

INSTANTIATE_TEST_SUITE_P(
    DialectForms, ExpressionTable,
    ::testing::Values(
        Case{D::Generic, "left.x(+)", "Column(name=x, table=left, join_mark=true)"},
        Case{D::Generic, "top.*", "Star(table=top)"},
        Case{D::Generic, "RLIKE(a, 'x')", "Function(name=\"RLIKE\", args=[a, 'x'])"},
        Case{D::MySQL, "BINARY a + b", "Add(left=Cast(a, to=Binary), right=b)"},
        Case{D::Generic, "APPROXIMATE COUNT(DISTINCT x)", "ApproxDistinct(x, name=\"APPROX_DISTINCT\")"},
        Case{D::Generic, "APPROXIMATE PERCENTILE_DISC(0.5) WITHIN GROUP (ORDER BY x)",
             "WithinGroup(Function(name=\"APPROXIMATE PERCENTILE_DISC\", args=[0.5]), order_by=[{x}])"},
        Case{D::Generic, "POINT '(1,2)'", "Cast('(1,2)', to=Custom(name=\"POINT\"))"},
        Case{D::PostgreSQL, "U&'a' UESCAPE '!'", "UnicodeString('a', escape='!')"},
        Case{D::Generic, "DATETIME '2020-01-01'", "Literal(Datetime(\"2020-01-01\"))"},
        Case{D::Generic, "TIMESTAMPTZ(6) '2020'", "Cast('2020', to=Timestamp(precision=6, timezone=true))"},
        Case{D::Generic, "SUM(b) OVER (PARTITION BY c)",
             "WindowFunction(Sum(b, name=\"SUM\"), over={partition_by=[c]})"},
        Case{D::Hana, "CURRENT_DATE", "Function(source_dialect=hana, name=\"CURRENT_DATE\", no_parens=true)"},
        Case{D::Hana, "current_user", "Function(source_dialect=hana, name=\"current_user\", no_parens=true)"},
        Case{D::Hana, "CURRENT_TIMESTAMP(3)",
             "Function(source_dialect=hana, name=\"CURRENT_TIMESTAMP\", args=[3])"},
        Case{D::Hana, "CURRENT_DATE.x", "CURRENT_DATE.x"},
        Case{D::Hana, "a NOT LIKE_REGEXPR 'x' FLAG 'i'",
             "RegexpLike(options={source_dialect=hana, source_name=\"LIKE_REGEXPR\", negated=true}, a, "
             "pattern='x', "
             "flags='i')"},
        Case{D::Vertica, "INTERVAL(3) '1' SECOND",
             "Vertica(Interval(value='1', precision=3, unit=\"SECOND\"))"},
        Case{D::Vertica, "INTERVAL(7) '1'", "error: Interval precision must be between 0 and 6"},
        Case{D::Vertica, "INTERVALYM '1-2'", "Vertica(Interval(value='1-2', year_month=true))"},
        Case{D::Vertica, "B'101'", "Vertica(Binary(hex=\"05\"))"},
        Case{D::Vertica, "B'12'", "error: Invalid binary literal"},
        Case{D::Vertica, "X'ABC'", "Vertica(Binary(hex=\"0abc\"))"},
        Case{D::Vertica, "X'0G'", "error: Invalid hexadecimal literal"},
        Case{D::Vertica, "SET[]", "Vertica(Set)"},
        Case{D::BigQuery, "@`x y`", "Parameter(name=\"x y\", style=At, quoted=true)"},
        Case{D::BigQuery, "@1a", "error: Invalid BigQuery parameter name"},
        Case{D::BigQuery, "@_x9", "Parameter(name=\"_x9\", style=At)"},
        Case{D::BigQuery, "@\xC3\xA4", "Parameter(name=\"\xC3\xA4\", style=At)"},
        Case{D::BigQuery, "@", "error: Expected parameter name after @"},
        Case{D::TSQL, "IF (@n > 0) SELECT 1", "Command(\"IF @n > 0 SELECT 1\")"},
        Case{D::TSQL, "IF ((a)) PRINT 'x'", "Command(\"IF (a) PRINT 'x'\")"},
        Case{D::TSQL, "IF OBJECT_ID('tempdb..#t') IS NOT NULL DROP TABLE #t",
             "DropTable(names=[{name=#t}], if_exists=true, object_id_args=\"'tempdb..#t'\")"},
        Case{D::Fabric, "IF OBJECT_ID('t') IS NOT NULL BEGIN DROP TABLE a, b; END",
             "DropTable(names=[{name=a}, {name=b}], if_exists=true, object_id_args=\"'t'\")"}));

// ---------------------------------------------------------------- INTERVAL

INSTANTIATE_TEST_SUITE_P(
    Intervals, ExpressionTable,
    ::testing::Values(
        Case{D::Generic, "INTERVAL '1' DAY", "Interval('1', unit=Simple(unit=Day))"},
        Case{D::Generic, "INTERVAL '2' days", "Interval('2', unit=Simple(unit=Day, use_plural=true))"},
        Case{D::Generic, "INTERVAL 5 DAY", "Interval('5', unit=Simple(unit=Day))"},
        Case{D::Generic, "INTERVAL 5", "Interval(5)"},
        Case{D::Generic, "INTERVAL '5 days'", "Interval('5', unit=Simple(unit=Day, use_plural=true))"},
        Case{D::PostgreSQL, "INTERVAL '5 days'", "Interval('5 days')"},
        Case{D::Generic, "INTERVAL '-1.5 hour'", "Interval('-1.5', unit=Simple(unit=Hour))"},
        Case{D::Generic, "INTERVAL '1 day 2 hours'", "Interval('1 day 2 hours')"},
        Case{D::Generic, "INTERVAL '1' DAY + '2' HOUR",
             "Add(left=Interval('1', unit=Simple(unit=Day)), right=Interval('2', unit=Simple(unit=Hour)))"},
        Case{D::Generic, "INTERVAL '1' DAY + 2",
             "Add(left=Interval('1', unit=Simple(unit=Day)), right=Interval(2))"},
        Case{D::Generic, "INTERVAL '1' DAY + x", "Add(left=Interval('1', unit=Simple(unit=Day)), right=x)"},
        Case{D::Generic, "INTERVAL x DAY", "Interval(x, unit=Simple(unit=Day))"},
        Case{D::Generic, "interval = 1", "Eq(left=Identifier(name=\"interval\"), right=1)"}));

// ----------------------------------------------------------- statement level

TEST(ExpressionErrors, UnexpectedTokenIsPositionedAtThePlusSign) {
  auto r = parse_sql("SELECT 1 +", D::Generic);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, ErrorKind::Parse);
  EXPECT_EQ(r.error().line, 1u);
  EXPECT_EQ(r.error().start, 9u);
  EXPECT_EQ(r.error().end, 10u);
}

// --------------------------------------------------------- comment placement

TEST(ExpressionComments, BinaryAdditionCarriesTheTokenComments) {
  auto r = parse_expr("a /* l */ + /* o */ b /* t */");
  ASSERT_TRUE(r.ok()) << r.error().message;
  const auto* add = r->get_if<Kind::Add>();
  ASSERT_NE(add, nullptr) << tree_text(*r);
  EXPECT_EQ(add->left_comments.size(), 1u);
  EXPECT_EQ(add->operator_comments.size(), 1u);
  EXPECT_EQ(add->trailing_comments.size(), 1u);
  auto m = parse_expr("a /* l */ * /* o */ b /* t */");
  ASSERT_TRUE(m.ok());
  const auto* mul = m->get_if<Kind::Mul>();
  ASSERT_NE(mul, nullptr);
  EXPECT_TRUE(mul->left_comments.empty() && mul->operator_comments.empty() && mul->trailing_comments.empty());
}

}  // namespace
}  // namespace tarnwick

namespace tarnwick {
namespace {

TEST(IntervalUnits, WordsAndPlurals) {
  struct Word {
    const char* word;
    std::optional<ast::IntervalUnit> unit;
    bool plural;
  };
  const Word words[] = {
      {"MS", ast::IntervalUnit::Millisecond, false},
      {"M", std::nullopt, false},
      {"mins", ast::IntervalUnit::Minute, true},
      {"NANOSECONDS", ast::IntervalUnit::Nanosecond, true},
      {"MILLISECON", ast::IntervalUnit::Millisecond, false},
      {" day ", ast::IntervalUnit::Day, false},
      {"DAYS", ast::IntervalUnit::Day, true},
      {"qtrs", ast::IntervalUnit::Quarter, true},
      {"YYYY", ast::IntervalUnit::Year, false},
      {"", std::nullopt, false},
      {"S", ast::IntervalUnit::Second, false},
      {"FOO", std::nullopt, false},
  };
  for (const Word& w : words) {
    EXPECT_EQ(parse_interval_unit_name(w.word), w.unit) << w.word;
    EXPECT_EQ(is_plural_interval_unit_word(w.word), w.plural) << w.word;
  }
}

TEST(IntervalUnits, ClickHouseCurrentTimestampIsNoUnitExpression) {
  EXPECT_EQ(expr_text("INTERVAL 1 CURRENT_TIMESTAMP", D::ClickHouse),
            "error: trailing input at token 2: CURRENT_TIMESTAMP");
  EXPECT_EQ(expr_text("INTERVAL 1 CURRENT_TIMESTAMP", D::Generic),
            "Interval('1', unit=Expr(Function(name=\"CURRENT_TIMESTAMP\", no_parens=true)))");
}

TEST(IntervalUnits, ChainLongerThanTheDepthAllowanceFailsWithTheGuardError) {
  std::string sql = "INTERVAL '1' DAY";
  for (int i = 0; i < 40; ++i) sql += " + '1' DAY";
  ComplexityGuardOptions limits;
  limits.max_parser_depth = 20;
  auto r = parse_expr(sql, D::Generic, limits);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message.rfind("E_GUARD_PARSER_DEPTH_EXCEEDED", 0), 0u) << r.error().message;
  EXPECT_TRUE(parse_expr(sql, D::Generic).ok());
}

}  // namespace
}  // namespace tarnwick
