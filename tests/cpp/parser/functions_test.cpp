// Function calls as tables of (dialect, SQL, expected tree text or error
// message): the dispatch by name, the typed and special forms, aggregates,
// window functions, the clauses after a call and the primaries that begin
// with a name.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "dialect_type.h"
#include "parser/core/parser.h"
#include "parser/expressions/expressions.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using test_support::expr_text;
using D = DialectType;

struct Case {
  std::optional<DialectType> dialect;
  const char* sql;
  const char* expected;  // tree text, or "error: <message>"
};

void PrintTo(const Case& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

class FunctionTable : public ::testing::TestWithParam<Case> {};

TEST_P(FunctionTable, ParsesToExpectedTree) {
  const Case& c = GetParam();
  EXPECT_EQ(expr_text(c.sql, c.dialect), c.expected);
}

// ------------------------------------------------------------------
// Call dispatch: dialect pre-dispatch, alias resolution, the call parser's own groups, the generic call.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, FunctionTable,
    ::testing::Values(
        Case{D::DuckDB, "lcase(x)", "Lower(x)"},
        Case{D::Generic, "ln(x, y)", "error: Expected RParen, got Comma (',') near [ln(x, y)]"},
        Case{D::ClickHouse, "lower(x AS y)", "Lower(Alias(x, alias=y))"},
        Case{D::Generic, "time_to_time_str(t)", "Cast(t, to=Text)"},
        Case{D::Generic, "my_udf(a, b)", "Function(name=\"my_udf\", args=[a, b])"},
        Case{D::Snowflake, "current_warehouse()", "Function(name=\"current_warehouse\")"},
        Case{D::Snowflake, "current_warehouse(1)",
             "error: Expected RParen, got Number ('1') near [current_warehouse(1)]"},
        Case{D::Snowflake, "object_construct('a', 1) FILTER (WHERE b)",
             "AggregateFunction(name=\"object_construct\", args=['a', 1], filter=b)"},
        Case{D::Snowflake, "object_construct('a', 1)", "Function(name=\"object_construct\", args=['a', 1])"},
        Case{D::Snowflake, "bitmap_or_agg(x)", "AggregateFunction(name=\"bitmap_or_agg\", args=[x])"},
        Case{D::Snowflake, "booland(a, b)", "Function(name=\"booland\", args=[a, b])"},
        Case{D::Snowflake, "hll(DISTINCT *)", "AggregateFunction(name=\"hll\", args=[Star], distinct=true)"},
        Case{D::Snowflake, "hll()", "AggregateFunction(name=\"hll\")"},
        Case{D::ClickHouse, "bitAnd(a, b)", "Function(name=\"bitAnd\", args=[a, b])"},
        Case{D::BigQuery, "round(x)", "Round(x)"},
        Case{D::BigQuery, "round(x, 2, 'ROUND_HALF_EVEN')",
             "Function(name=\"round\", args=[x, 2, 'ROUND_HALF_EVEN'])"},
        Case{D::BigQuery, "safe_divide(a)", "Function(name=\"safe_divide\", args=[a])"},
        Case{D::BigQuery, "`round`(x)", "Function(name=\"round\", args=[x], quoted=true)"},
        Case{D::Teradata, "TRANSLATE(s USING LATIN_TO_UNICODE WITH ERROR)",
             "TranslateCharacters(s, expression=LATIN_TO_UNICODE, with_error=TRUE)"},
        Case{D::Teradata, "TRANSLATE(a, b, c)", "Function(name=\"TRANSLATE\", args=[a, b, c])"},
        Case{D::Generic, "TRANSLATE(s USING x)",
             "error: Expected RParen, got Using ('USING') near [TRANSLATE(s USING x)]"},
        Case{D::Vertica, "approximate_percentile(x USING PARAMETERS percentile = 0.5)",
             "Vertica(UsingParameters(AggregateFunction(name=\"approximate_percentile\", args=[x]), "
             "parameters=[{name=percentile, value=0.5}]))"},
        Case{D::Vertica, "f(x USING PARAMETERS a = 1, A = 2)", "error: Duplicate USING PARAMETERS name"},
        Case{D::Vertica, "f(x USING a = 1)", "error: Expected PARAMETERS after USING"},
        Case{D::Vertica, "explode(arr)", "Vertica(UsingParameters(Function(name=\"explode\", args=[arr])))"},
        Case{D::Vertica, "f(g(x USING PARAMETERS k = 1))",
             "Function(name=\"f\", args=[Vertica(UsingParameters(Function(name=\"g\", args=[x]), "
             "parameters=[{name=k, value=1}]))])"},
        Case{D::Vertica, "LISTAGG(x USING PARAMETERS separator = ';')",
             "ListAgg(source_dialect=vertica, x, separator=';')"},
        Case{D::Hana, "\"MyFunc\"(1)",
             "Function(qualified_name=[\"MyFunc\"], name=\"MyFunc\", args=[1], quoted=true)"},
        Case{D::Hana, "add_days(d)", "error: Invalid arguments for HANA ADD_DAYS"},
        Case{D::Hana, "add_days(d, 1)", "Function(source_dialect=hana, name=\"add_days\", args=[d, 1])"},
        Case{D::Hana, "lower(x)", "Function(source_dialect=hana, name=\"lower\", args=[x])"},
        Case{D::Hana, "count(*)", "Count(star=true, original_name=\"count\")"},
        Case{D::Hana, "rank()", "Rank"},
        Case{D::Hana, "contains(a, 'x')", "Function(source_dialect=hana, name=\"contains\", args=[a, 'x'])"},
        Case{D::Hana, "my_udf(a)", "Function(name=\"my_udf\", args=[a])"},
        Case{D::Hana, "locate(a)", "error: Invalid arguments for HANA LOCATE"},
        Case{D::Hana, "string_agg(a, ',')",
             "AggregateFunction(source_dialect=hana, name=\"string_agg\", args=[a, ','])"},
        Case{D::Hana, "\"VAR\"(x ORDER BY y)",
             "error: Expected RParen, got Order ('ORDER') near [\"VAR\"(x ORDER BY y)]"},
        Case{D::Hana, "VAR(x ORDER BY y)",
             "AggregateFunction(source_dialect=hana, name=\"VAR\", args=[x], order_by=[{y}])"}));

// ------------------------------------------------------------------
// The registry's typed unary and binary names, COUNT_IF, IF and TRY_CAST.
INSTANTIATE_TEST_SUITE_P(
    Typed, FunctionTable,
    ::testing::Values(
        Case{D::Generic, "ATAN(y, x)", "Atan2(y, expression=x, original_name=\"ATAN\")"},
        Case{D::Generic, "ATAN(x)", "Atan(x)"},
        Case{D::Generic, "array_size(a, 1)", "Function(name=\"array_size\", args=[a, 1])"},
        Case{D::Generic, "CARDINALITY(a, 1)",
             "error: Expected RParen, got Comma (',') near [CARDINALITY(a, 1)]"},
        Case{D::Generic, "char_length(s, 'utf8')", "Function(name=\"CHAR_LENGTH\", args=[s, 'utf8'])"},
        Case{D::Generic, "typeof(a, b, c)", "Function(name=\"typeof\", args=[a, b, c])"},
        Case{D::Generic, "DAY_OF_WEEK(d)", "DayOfWeek(d)"},
        Case{D::Generic, "YEAR()", "error: Unexpected token: RParen"},
        Case{D::Generic, "SIN(a, b)", "error: Expected RParen, got Comma (',') near [SIN(a, b)]"},
        Case{D::Generic, "MONTHS_BETWEEN(a, b, TRUE)",
             "Function(name=\"MONTHS_BETWEEN\", args=[a, b, TRUE])"},
        Case{D::Generic, "months_between(a, b)", "MonthsBetween(a, expression=b)"},
        Case{D::Generic, "CONTAINS(a)", "error: Expected Comma, got RParen (')') near [CONTAINS(a)]"},
        Case{D::Generic, "POW(a, b, c)", "error: Expected RParen, got Comma (',') near [a, b, c)]"},
        Case{D::Generic, "ATAN2(y, x)", "Atan2(y, expression=x)"},
        Case{D::Generic, "STARTSWITH(s, 'a')", "StartsWith(s, expression='a')"},
        Case{D::Generic, "COUNT_IF(DISTINCT x > 0)",
             "CountIf(Gt(left=x, right=0), distinct=true, name=\"COUNT_IF\")"},
        Case{D::Generic, "countif(x) FILTER (WHERE y)", "CountIf(x, filter=y, name=\"countif\")"},
        Case{D::ClickHouse, "countIf(x, y > 1)",
             "CombinedAggFunc(Identifier(name=\"countIf\"), expressions=[x, Gt(left=y, right=1)])"},
        Case{D::ClickHouse, "countIf(x AS a)", "CountIf(Alias(x, alias=a), name=\"countIf\")"},
        Case{D::Generic, "COUNT_IF(x, y)", "error: Expected RParen, got Comma (',') near [COUNT_IF(x, y)]"},
        Case{D::Generic, "IF()", "Function(name=\"IF\")"},
        Case{D::Generic, "IF(c)", "error: IF function requires 2 or 3 arguments"},
        Case{D::Generic, "IF(a, b, c, d)", "error: IF function requires 2 or 3 arguments"},
        Case{D::Generic, "IIF(c, a, b)",
             "IfFunc(condition=c, true_value=a, false_value=b, original_name=\"IIF\")"},
        Case{D::Generic, "TRY_CAST(x AS VARCHAR(10))", "TryCast(x, to=VarChar(length=10))"},
        Case{D::Generic, "TRY_CAST(x, INT)", "error: Expected As, got Comma (',') near [TRY_CAST(x, INT)]"}));

// ------------------------------------------------------------------
// Arguments and clauses that have no field of their own stay in the tree
// (a plain call keeps them all) or are refused; none is dropped.
INSTANTIATE_TEST_SUITE_P(
    Kept, FunctionTable,
    ::testing::Values(
        Case{D::ClickHouse, "countIf(DISTINCT x, y)",
             "Function(name=\"countIf\", args=[x, y], distinct=true)"},
        Case{D::Generic, "NVL2(a, b, c, d)", "Function(name=\"NVL2\", args=[a, b, c, d])"},
        Case{D::Generic, "POSITION(a, b, c, d)", "Function(name=\"POSITION\", args=[a, b, c, d])"},
        Case{D::Generic, "TO_NUMBER(a, b, c, d, e)", "Function(name=\"TO_NUMBER\", args=[a, b, c, d, e])"},
        Case{D::ClickHouse, "SUM(DISTINCT) FILTER (WHERE x)",
             "AggregateFunction(name=\"SUM\", distinct=true, filter=x)"},
        Case{D::Generic, "SUM(DISTINCT x, y)", "Function(name=\"SUM\", args=[x, y], distinct=true)"},
        Case{D::Generic, "FIRST(x, FALSE)", "Function(name=\"FIRST\", args=[x, FALSE])"},
        Case{D::ClickHouse, "NTILE(4, 5)", "Function(name=\"NTILE\", args=[4, 5])"},
        Case{D::Generic, "NTILE(4, 5)", "error: Expected RParen, got Comma (',') near [NTILE(4, 5)]"},
        Case{D::Generic, "FIRST_VALUE(x, FALSE)", "Function(name=\"FIRST_VALUE\", args=[x, FALSE])"},
        Case{D::ClickHouse, "any(x) IGNORE NULLS OVER (ORDER BY y)",
             "WindowFunction(AggregateFunction(name=\"any\", args=[x], ignore_nulls=true), "
             "over={order_by=[{y}]})"},
        Case{D::ClickHouse, "f(x) FILTER (WHERE y) RESPECT NULLS",
             "AggregateFunction(name=\"f\", args=[x], filter=y, ignore_nulls=false)"},
        Case{D::ClickHouse, "FIRST(x IGNORE NULLS) FILTER (WHERE y) RESPECT NULLS",
             "error: IGNORE NULLS or RESPECT NULLS is not allowed here"},
        Case{D::Generic, "f(x) FILTER (WHERE y) RESPECT NULLS",
             "AggregateFunction(name=\"f\", args=[x], filter=y, ignore_nulls=false)"},
        Case{D::ClickHouse, "t.* APPLY(sum) EXCEPT (a)", "error: EXCEPT after APPLY is not supported"}));

// ------------------------------------------------------------------
// Special forms with an argument syntax of their own.
INSTANTIATE_TEST_SUITE_P(
    Forms, FunctionTable,
    ::testing::Values(
        Case{D::Generic, "TRIM(s)", "Trim(s, position=Both)"},
        Case{D::Generic, "TRIM(s, 'x')", "Trim(s, characters='x', position=Both)"},
        Case{D::Spark, "TRIM(s, 'x')", "Trim('x', characters=s, position=Both)"},
        Case{D::Databricks, "TRIM(s, 'x')", "Trim(s, characters='x', position=Both)"},
        Case{D::Generic, "TRIM('x' FROM s)",
             "Trim(s, characters='x', position=Both, sql_standard_syntax=true)"},
        Case{D::Generic, "TRIM(LEADING 'x' FROM s)",
             "Trim(s, characters='x', position=Leading, sql_standard_syntax=true, position_explicit=true)"},
        Case{D::Generic, "TRIM(BOTH FROM s)",
             "Trim(s, position=Both, sql_standard_syntax=true, position_explicit=true)"},
        Case{D::Generic, "TRIM(FROM s)", "Trim(s, position=Both, sql_standard_syntax=true)"},
        Case{D::Generic, "TRIM(TRAILING s)",
             "Trim(s, position=Trailing, sql_standard_syntax=true, position_explicit=true)"},
        Case{D::Generic, "TRIM(LEADING a = b FROM s)",
             "error: Expected RParen, got Eq ('=') near [(LEADING a = b FROM s]"},
        Case{D::Generic, "TRIM(a = b FROM s)",
             "Trim(s, characters=Eq(left=a, right=b), position=Both, sql_standard_syntax=true)"},
        Case{D::ClickHouse, "TRIM(BOTH ' ' AS c FROM s)",
             "Trim(s, characters=Alias(' ', alias=c), position=Both, sql_standard_syntax=true, "
             "position_explicit=true)"},
        Case{D::Generic, "PI()", "Pi"},
        Case{D::Generic, "PI(1)", "error: Expected RParen, got Number ('1') near [PI(1)]"},
        Case{D::Generic, "LOG(2, 8)", "Log(8, base=2)"}, Case{D::BigQuery, "LOG(2, 8)", "Log(2, base=8)"},
        Case{D::MySQL, "LOG(x)", "Ln(x)"}, Case{D::ClickHouse, "LOG(x)", "Ln(x)"},
        Case{D::PostgreSQL, "LOG(x)", "Log(x)"}, Case{D::Snowflake, "LOG(x)", "Log(x)"},
        Case{D::Generic, "RAND()", "Rand"}, Case{D::Generic, "RAND(42)", "Rand(seed=42)"},
        Case{D::Generic, "RAND(1, 2)", "error: Expected RParen, got Comma (',') near [RAND(1, 2)]"},
        Case{D::Generic, "NVL(a, b)", "Nvl(a, expression=b, original_name=\"NVL\")"},
        Case{D::Generic, "NVL(a, b, c)", "Function(name=\"COALESCE\", args=[a, b, c])"},
        Case{D::Generic, "nvl(a)", "Function(name=\"nvl\", args=[a])"},
        Case{D::Generic, "NVL2(a, b, c)", "Nvl2(a, true_value=b, false_value=c)"},
        Case{D::Generic, "NVL2(a, b)", "Function(name=\"NVL2\", args=[a, b])"},
        Case{D::MySQL, "CHR(65 USING utf8)", "CharFunc(args=[65], charset=\"utf8\", name=\"CHR\")"},
        Case{D::MySQL, "CHAR(65 USING `a b`)", "CharFunc(args=[65], charset=\"a b\")"},
        Case{D::Generic, "CHAR(65, 66)", "Function(name=\"CHAR\", args=[65, 66])"},
        Case{D::Generic, "SUBSTRING(s, 2)", "Substring(s, start=2)"},
        Case{D::Generic, "SUBSTR(s FROM 2 FOR 3)", "Substring(s, start=2, length=3, from_for_syntax=true)"},
        Case{D::Generic, "SUBSTRING(s FOR 3)", "Substring(s, start=1, length=3, from_for_syntax=true)"},
        Case{D::Generic, "SUBSTRING(s FOR 3 FROM 2)",
             "Substring(s, start=2, length=3, from_for_syntax=true)"},
        Case{D::Generic, "SUBSTRING(s)", "Function(name=\"SUBSTRING\", args=[s])"},
        Case{D::Generic, "POSITION('b' IN 'abc')", "StrPosition('abc', substr='b')"},
        Case{D::Generic, "POSITION('b', 'abc')", "StrPosition('abc', substr='b')"},
        Case{D::ClickHouse, "position('abc', 'b', 2)", "StrPosition('abc', substr='b', position=2)"},
        Case{D::Generic, "POSITION()", "error: Expected expression in POSITION"},
        Case{D::Generic, "POSITION('b' IN )", "error: Expected expression after IN in POSITION"},
        Case{D::Snowflake, "TO_NUMBER(x, 10, 2)", "ToNumber(x, precision=10, scale=2)"},
        Case{D::Generic, "TO_NUMBER(x, 10, 2)", "ToNumber(x, format=10, precision=2)"},
        Case{D::Generic, "TO_NUMBER(x, '999', 10, 2)", "ToNumber(x, format='999', precision=10, scale=2)"},
        Case{D::Generic, "TRY_TO_DECIMAL(x)", "ToNumber(x, safe=TRUE)"},
        Case{D::Generic, "TO_NUMBER()", "ToNumber(Null)"}, Case{D::Generic, "COALESCE()", "Coalesce"},
        Case{D::Generic, "coalesce(a, b)", "Coalesce(expressions=[a, b])"},
        Case{D::ClickHouse, "coalesce(a, b)", "Coalesce(expressions=[a, b], original_name=\"coalesce\")"},
        Case{D::Generic, "INSTR('abc', 'b', 2)", "StrPosition('abc', substr='b', position=2)"},
        Case{D::Generic, "STRPOS('abc', 'b', 2)", "StrPosition('abc', substr='b', occurrence=2)"},
        Case{D::Generic, "INSTR('abc', 'b', 1, 2)",
             "error: Expected RParen, got Comma (',') near ['b', 1, 2)]"},
        Case{D::Generic, "LOCATE('b', 'abc', 2)", "StrPosition('abc', substr='b', position=2)"},
        Case{D::Generic, "locate()", "Function(name=\"locate\")"},
        Case{D::Generic, "locate(x)", "Function(name=\"locate\", args=[x])"},
        Case{D::Generic, "OVERLAY('abc' PLACING 'x' FROM 2 FOR 1)",
             "Overlay('abc', replacement='x', from=2, length=1)"},
        Case{D::Generic, "OVERLAY('abc', 'x', 2, 1)", "Overlay('abc', replacement='x', from=2, length=1)"},
        Case{D::Generic, "OVERLAY('abc', 'x')", "Function(name=\"OVERLAY\", args=['abc', 'x'])"},
        Case{D::Generic, "OVERLAY('abc' PLACING 'x' 2)",
             "error: Expected From, got Number ('2') near ['abc' PLACING 'x' 2)]"},
        Case{D::Generic, "initcap(s)", "Initcap(s)"},
        Case{D::Generic, "initcap(s, ' ')", "Function(name=\"INITCAP\", args=[s, ' '])"},
        Case{D::Generic, "CEIL(x, 2)", "Ceil(x, decimals=2)"},
        Case{D::Generic, "CEILING(x TO DAY)", "Ceil(x, to=Var(\"DAY\"))"},
        Case{D::Generic, "CEIL(x, 1, 2)", "error: Expected RParen, got Comma (',') near [x, 1, 2)]"},
        Case{D::Generic, "FLOOR(x, 2)", "Floor(x, scale=2)"},
        Case{D::Generic, "FLOOR(x, 2, 3)", "Function(name=\"FLOOR\", args=[x, 2, 3])"},
        Case{D::Generic, "RANDOM()", "Random"}, Case{D::Generic, "RANDOM(1, 10)", "Rand(lower=1, upper=10)"},
        Case{D::Generic, "IFNULL(a, b)", "Coalesce(expressions=[a, b], original_name=\"IFNULL\")"},
        Case{D::ClickHouse, "ifNull(a, b)", "Coalesce(expressions=[a, b], original_name=\"ifNull\")"},
        Case{D::Generic, "IFNULL(a)", "Function(name=\"IFNULL\", args=[a])"},
        Case{D::Generic, "STRUCT(1 AS a, 'x')", "Function(name=\"STRUCT\", args=[Alias(1, alias=a), 'x'])"},
        Case{D::Generic, "ARRAY_INTERSECT(a, b)",
             "ArrayIntersect(expressions=[a, b], original_name=\"ARRAY_INTERSECT\")"},
        Case{D::Generic, "CURRENT_SCHEMAS(TRUE)", "CurrentSchemas(TRUE)"},
        Case{D::Generic, "NORMALIZE(s, NFC)", "Normalize(s, form=NFC)"},
        Case{D::TSQL, "CONVERT(NVARCHAR(50), x, 1)",
             "Function(name=\"CONVERT\", args=[DataType(Custom(name=\"NVARCHAR(50)\")), x, 1])"},
        Case{D::TSQL, "CONVERT(NCHAR, x)",
             "Function(name=\"CONVERT\", args=[DataType(Custom(name=\"NCHAR\")), x])"},
        Case{D::TSQL, "CONVERT(VARCHAR(10), x)",
             "Function(name=\"CONVERT\", args=[DataType(VarChar(length=10)), x])"},
        Case{D::TSQL, "CONVERT('a', y)", "Function(name=\"CONVERT\", args=['a', y])"},
        Case{D::TSQL, "try_convert(int, x)", "Function(name=\"TRY_CONVERT\", args=[DataType(Int), x])"},
        Case{D::MySQL, "CONVERT(x USING utf8mb4)", "Cast(x, to=CharacterSet(name=\"utf8mb4\"))"},
        Case{D::Generic, "CONVERT(a, b, c)", "Function(name=\"CONVERT\", args=[a, b, c])"},
        Case{D::Generic, "CONVERT(x)", "Function(name=\"CONVERT\", args=[x])"},
        Case{D::MySQL, "MATCH(title, body) AGAINST('x' IN BOOLEAN MODE)",
             "MatchAgainst('x', expressions=[title, body], modifier=Var(\"IN BOOLEAN MODE\"))"},
        Case{D::MySQL, "MATCH(a) AGAINST('x')", "MatchAgainst('x', expressions=[a])"},
        Case{D::MySQL, "MATCH(a) AGAINST('x' in natural language mode with query expansion)",
             "MatchAgainst('x', expressions=[a], modifier=Var(\"IN NATURAL LANGUAGE MODE WITH QUERY "
             "EXPANSION\"))"},
        Case{D::Generic, "MATCH(TABLE docs) AGAINST('x')",
             "MatchAgainst('x', expressions=[Var(\"TABLE docs\")])"},
        Case{D::Generic, "match(s, 'a.*')", "Function(name=\"MATCH\", args=[s, 'a.*'])"},
        Case{D::MySQL, "MATCH(a) AGAINST('x' + 'y')",
             "error: Expected RParen, got Plus ('+') near [AGAINST('x' + 'y')]"},
        Case{D::MySQL, "MATCH(a) AGAINST('x' IN BOOLEAN)",
             "error: Expected RParen, got In ('IN') near [AGAINST('x' IN BOOLEAN)]"},
        Case{D::Teradata,
             "RANGE_N(d BETWEEN DATE '2020-01-01' AND DATE '2020-12-31' EACH INTERVAL '1' MONTH)",
             "RangeN(d, expressions=[And(left=Literal(Date(\"2020-01-01\")), "
             "right=Literal(Date(\"2020-12-31\")))], each=Interval('1', unit=Simple(unit=Month)))"},
        Case{D::Teradata, "RANGE_N(x BETWEEN 1, 5, 10)", "RangeN(x, expressions=[1, 5, 10])"},
        Case{D::Teradata, "RANGE_N(x 1, 5)",
             "error: Expected Between, got Number ('1') near [RANGE_N(x 1, 5)]"},
        Case{D::ClickHouse, "OVERLAY('abc' PLACING 'x' FROM 2 FOR 1)",
             "Overlay('abc', replacement='x', from=2, length=1)"},
        Case{D::ClickHouse, "overlayUTF8(s PLACING 'x' FROM 2)",
             "Function(name=\"overlayUTF8\", args=[s, 'x', 2])"},
        Case{D::ClickHouse, "OVERLAY(s, 'x', 2, 1)", "Function(name=\"OVERLAY\", args=[s, 'x', 2, 1])"},
        Case{D::ClickHouse, "OVERLAY(s, 'x' FROM 2)", "Function(name=\"OVERLAY\", args=[s, 'x', 2])"},
        Case{D::ClickHouse, "OVERLAY(s PLACING 'x', 2)", "Function(name=\"OVERLAY\", args=[s, 'x', 2])"},
        Case{D::ClickHouse, "OVERLAY()", "Function(name=\"OVERLAY\")"}));

// ------------------------------------------------------------------
// Date arithmetic, EXTRACT, DATE_PART, LAST_DAY and unit words.
INSTANTIATE_TEST_SUITE_P(
    Dates, FunctionTable,
    ::testing::Values(
        Case{D::Generic, "DATEADD(x, 1)", "Function(name=\"DATEADD\", args=[x, 1])"},
        Case{D::TSQL, "DATEADD(day, 1, d)", "Function(name=\"DATEADD\", args=[Var(\"day\"), 1, d])"},
        Case{D::Redshift, "DATEADD(day, 1, d)", "Function(name=\"DATEADD\", args=[Var(\"day\"), 1, d])"},
        Case{D::Generic, "DATEADD(day, 1, d)", "Function(name=\"DATEADD\", args=[day, 1, d])"},
        Case{D::Snowflake, "DATEADD(yy, 1, d)", "Function(name=\"DATEADD\", args=[Var(\"yy\"), 1, d])"},
        Case{D::Snowflake, "DATEADD(foo, 1, d)", "Function(name=\"DATEADD\", args=[foo, 1, d])"},
        Case{D::Snowflake, "DATEDIFF(mins, a, b)", "DateDiff(b, expression=a, unit=Minute)"},
        Case{D::Snowflake, "DATEDIFF('day', a, b)", "DateDiff(b, expression=a, unit=Day)"},
        Case{D::Snowflake, "DATEDIFF(CAST('day' AS VARCHAR), a, b)", "DateDiff(b, expression=a, unit=Day)"},
        Case{D::Snowflake, "DATEDIFF(mins, a, b, c)", "Function(name=\"DATEDIFF\", args=[mins, a, b, c])"},
        Case{D::BigQuery, "DATE_DIFF(a, b, DAY)", "Function(name=\"DATE_DIFF\", args=[a, b, Var(\"DAY\")])"},
        Case{D::BigQuery, "DATE_DIFF(a, b)", "Function(name=\"DATE_DIFF\", args=[a, b])"},
        Case{D::BigQuery, "DATE_TRUNC(d, MONTH)", "Function(name=\"DATE_TRUNC\", args=[d, Var(\"MONTH\")])"},
        Case{D::Generic, "TIMESTAMPDIFF(MINUTE, a, b)",
             "Function(name=\"TIMESTAMPDIFF\", args=[MINUTE, a, b])"},
        Case{D::Generic, "DATEDIFF(a)", "error: Expected Comma, got RParen (')') near [DATEDIFF(a)]"},
        Case{D::Generic, "EXTRACT(year FROM d)", "Extract(d, field=Year)"},
        Case{D::Generic, "EXTRACT(YEAR, d)", "Extract(d, field=Year)"},
        Case{D::Generic, "EXTRACT(dow FROM d)", "Extract(d, field=DayOfWeek)"},
        Case{D::Generic, "EXTRACT(isodow FROM d)", "Extract(d, field=Custom(\"isodow\"))"},
        Case{D::BigQuery, "EXTRACT(WEEK(SUNDAY) FROM d)", "Extract(d, field=WeekWithModifier(\"SUNDAY\"))"},
        Case{D::Generic, "EXTRACT(WEEK FROM d)", "Extract(d, field=Week)"},
        Case{D::Generic, "EXTRACT('year' FROM d)", "Extract(d, field=Year)"},
        Case{D::Generic, "EXTRACT('abc', x)", "Function(name=\"EXTRACT\", args=['abc', x])"},
        Case{D::Generic, "EXTRACT(year d)", "error: Expected FROM or comma after EXTRACT field"},
        Case{D::ClickHouse, "extract(s, 'a+')", "Function(name=\"extract\", args=[s, 'a+'])"},
        Case{D::ClickHouse, "EXTRACT(YEAR FROM d)", "Extract(d, field=Year)"},
        Case{D::Generic, "DATE_PART(year FROM d)", "Function(name=\"DATE_PART\", args=[year, d])"},
        Case{D::Generic, "DATE_PART('year', d)", "Function(name=\"DATE_PART\", args=['year', d])"},
        Case{D::Snowflake, "DATE_PART(year, d)", "Function(name=\"DATE_PART\", args=[Var(\"year\"), d])"},
        Case{D::TSQL, "DATEPART(yy, d)", "Function(name=\"DATE_PART\", args=[Var(\"YEAR\"), d])"},
        Case{D::Generic, "DATE_PART(year d)", "error: Expected FROM or comma in DATE_PART"},
        Case{D::Generic, "LAST_DAY(d)", "LastDay(d)"},
        Case{D::Generic, "LAST_DAY(d, MONTH)", "LastDay(d, unit=Month)"},
        Case{D::Generic, "DATEFROMPARTS(2024, 1, 31)",
             "Function(name=\"DATEFROMPARTS\", args=[2024, 1, 31])"}));

// ------------------------------------------------------------------
// Aggregates: the common form, COUNT, string aggregation, LIST / ARRAY, the generic call's aggregate clauses.
INSTANTIATE_TEST_SUITE_P(
    Aggregates, FunctionTable,
    ::testing::Values(
        Case{D::Generic, "SUM()", "error: SUM cannot have zero arguments"},
        Case{D::Generic, "sum()", "error: SUM cannot have zero arguments"},
        Case{D::Generic, "every()", "error: EVERY cannot have zero arguments"},
        Case{D::ClickHouse, "SUM()", "Function(name=\"SUM\")"},
        Case{D::Generic, "MODE()", "Mode(Null, name=\"MODE\")"},
        Case{D::Generic, "MODE(DISTINCT)", "Mode(Null, name=\"MODE\")"},
        Case{D::Generic, "sum(DISTINCT x) FILTER (WHERE y > 0) OVER (PARTITION BY z)",
             "WindowFunction(Sum(x, distinct=true, filter=Gt(left=y, right=0), name=\"sum\"), "
             "over={partition_by=[z]})"},
        Case{D::Generic, "SUM(ALL x)", "Sum(x, name=\"SUM\")"},
        Case{D::Generic, "ARRAY_AGG(x IGNORE NULLS ORDER BY y DESC LIMIT 10)",
             "ArrayAgg(x, order_by=[{y, desc=true}], name=\"ARRAY_AGG\", ignore_nulls=true, limit=10)"},
        Case{D::Generic, "ARRAY_AGG(x LIMIT 5, 10)",
             "ArrayAgg(x, name=\"ARRAY_AGG\", limit=Tuple(expressions=[5, 10]))"},
        Case{D::Generic, "ANY_VALUE(x HAVING MAX y)",
             "AnyValue(x, name=\"ANY_VALUE\", having_max=(y, true))"},
        Case{D::Generic, "ANY_VALUE(x HAVING MIN y)",
             "AnyValue(x, name=\"ANY_VALUE\", having_max=(y, false))"},
        Case{D::Generic, "ANY_VALUE(x HAVING z)", "error: Expected MAX or MIN after HAVING in aggregate"},
        Case{D::Generic, "FIRST(x) IGNORE NULLS", "First(x, name=\"FIRST\", ignore_nulls=true)"},
        Case{D::Generic, "FIRST(x IGNORE NULLS)", "First(x, name=\"FIRST\", ignore_nulls=true)"},
        Case{D::Generic, "FIRST(x, TRUE)", "First(x, name=\"FIRST\", ignore_nulls=true)"},
        Case{D::Generic, "SUM(x RESPECT)",
             "error: Expected RParen, got Respect ('RESPECT') near [SUM(x RESPECT)]"},
        Case{D::DuckDB, "MAX(x, 3 ORDER BY y)",
             "AggregateFunction(name=\"MAX\", args=[x, 3], order_by=[{y}])"},
        Case{D::Generic, "MAX(x, 3)", "Function(name=\"MAX\", args=[x, 3])"},
        Case{D::Generic, "COUNT(*)", "Count(star=true, original_name=\"COUNT\")"},
        Case{D::Generic, "COUNT()", "Count(original_name=\"COUNT\")"},
        Case{D::Generic, "COUNT(DISTINCT a, b)",
             "Count(Tuple(expressions=[a, b]), distinct=true, original_name=\"COUNT\")"},
        Case{D::Generic, "COUNT(a, b)", "Function(name=\"COUNT\", args=[a, b])"},
        Case{D::ClickHouse, "COUNT(x AS y)", "Count(Alias(x, alias=y), original_name=\"COUNT\")"},
        Case{D::Generic, "COUNT(x) FILTER (WHERE y)", "Count(x, filter=y, original_name=\"COUNT\")"},
        Case{D::Generic, "LOGICAL_OR(x)", "LogicalOr(x, name=\"LOGICAL_OR\")"},
        Case{D::Generic, "STRING_AGG(DISTINCT x, ',' ORDER BY x LIMIT 10)",
             "StringAgg(x, separator=',', order_by=[{x}], distinct=true, limit=10)"},
        Case{D::Generic, "STRING_AGG(x)", "StringAgg(x)"},
        Case{D::MySQL, "GROUP_CONCAT(a, b ORDER BY c SEPARATOR ';')",
             "GroupConcat(Function(name=\"CONCAT\", args=[a, b]), separator=';', order_by=[{c}])"},
        Case{D::MySQL, "GROUP_CONCAT(a SEPARATOR ', ')", "GroupConcat(a, separator=', ')"},
        Case{D::MySQL, "GROUP_CONCAT(a, SEPARATOR ',')", "GroupConcat(a, separator=',')"},
        Case{D::Generic, "LISTAGG(x, ',' ON OVERFLOW TRUNCATE '...' WITHOUT COUNT)",
             "ListAgg(x, separator=',', on_overflow=Truncate(filler='...'))"},
        Case{D::Generic, "LISTAGG(x ON OVERFLOW TRUNCATE)",
             "ListAgg(x, on_overflow=Truncate(with_count=true))"},
        Case{D::Generic, "LISTAGG(x ON OVERFLOW ERROR)", "ListAgg(x, on_overflow=Error)"},
        Case{D::Vertica,
             "LISTAGG(x USING PARAMETERS max_length = 100, separator = ';', on_overflow = 'truncate')",
             "ListAgg(source_dialect=vertica, x, separator=';', on_overflow=Truncate, max_length=100)"},
        Case{D::Vertica, "LISTAGG(x USING PARAMETERS on_overflow = 1)",
             "error: LISTAGG on_overflow must be 'ERROR' or 'TRUNCATE'"},
        Case{D::Vertica, "LISTAGG(x USING PARAMETERS Foo = 1)", "error: Unknown LISTAGG parameter: foo"},
        Case{D::Generic, "LISTAGG(x) WITHIN GROUP (ORDER BY y)", "WithinGroup(ListAgg(x), order_by=[{y}])"},
        Case{D::Generic, "f()", "Function(name=\"f\")"},
        Case{D::Generic, "f(DISTINCT a, b)", "Function(name=\"f\", args=[a, b], distinct=true)"},
        Case{D::Generic, "SUM_IF(x, y ORDER BY z)",
             "AggregateFunction(name=\"SUM_IF\", args=[x, y], order_by=[{z}])"},
        Case{D::Generic, "MY_FUNC(x ORDER BY z)",
             "error: Expected RParen, got Order ('ORDER') near [MY_FUNC(x ORDER BY z)]"},
        Case{D::Generic, "MY_FUNC(x) IGNORE NULLS",
             "AggregateFunction(name=\"MY_FUNC\", args=[x], ignore_nulls=true)"},
        Case{D::Generic, "corr(a, b)", "AggregateFunction(name=\"corr\", args=[a, b])"},
        Case{D::DuckDB, "PRODUCT(x)", "AggregateFunction(name=\"PRODUCT\", args=[x])"},
        Case{D::PostgreSQL, "PRODUCT(x)", "Function(name=\"PRODUCT\", args=[x])"},
        Case{D::Generic, "f(*)", "Function(name=\"f\", args=[Star])"},
        Case{D::Generic, "LIST(x)", "Function(name=\"LIST\", args=[x])"},
        Case{D::DuckDB, "LIST(x)", "AggregateFunction(name=\"LIST\", args=[x])"},
        Case{D::Generic, "LIST(x ORDER BY y)", "AggregateFunction(name=\"LIST\", args=[x], order_by=[{y}])"},
        Case{D::Generic, "LIST(x ORDER y)", "error: Expected By, got Var ('y') near [(x ORDER y)]"},
        Case{D::Generic, "ARRAY(SELECT 1)", "Function(name=\"ARRAY\", args=[Select(...)])"},
        Case{D::Generic, "ARRAY()", "Function(name=\"ARRAY\")"}));

// ------------------------------------------------------------------
// Window function forms.
INSTANTIATE_TEST_SUITE_P(
    Windows, FunctionTable,
    ::testing::Values(
        Case{D::Generic, "RANK()", "Rank"},
        Case{D::Generic, "RANK(ORDER BY x DESC)", "Rank(order_by=[{x, desc=true}])"},
        Case{D::Generic, "RANK(1, 2)", "Rank(args=[1, 2])"}, Case{D::Generic, "DENSE_RANK()", "DenseRank"},
        Case{D::Generic, "DENSE_RANK(a, b)", "DenseRank(args=[a, b])"}, Case{D::Generic, "NTILE()", "NTile"},
        Case{D::Generic, "NTILE(4 ORDER BY x)", "NTile(num_buckets=4, order_by=[{x}])"},
        Case{D::Generic, "LAG(x, 1, 0) IGNORE NULLS", "Lag(x, offset=1, default=0, ignore_nulls=true)"},
        Case{D::Generic, "LAG(x, 1, 0 IGNORE NULLS)", "Lag(x, offset=1, default=0, ignore_nulls=true)"},
        Case{D::Generic, "LAG(x RESPECT NULLS)", "Lag(x, ignore_nulls=false)"},
        Case{D::Generic, "LEAD(x, 2)", "Lead(x, offset=2)"},
        Case{D::Generic, "FIRST_VALUE(x, TRUE)", "FirstValue(x, ignore_nulls=true)"},
        Case{D::Generic, "FIRST_VALUE(x ORDER BY y)", "FirstValue(x, order_by=[{y}])"},
        Case{D::Generic, "LAST_VALUE(x) IGNORE NULLS", "LastValue(x, ignore_nulls=true)"},
        Case{D::Generic, "NTH_VALUE(x, 2) FROM LAST IGNORE NULLS",
             "NthValue(x, offset=2, ignore_nulls=true, from_first=false)"},
        Case{D::Generic, "NTH_VALUE(x)", "error: Expected Comma, got RParen (')') near [NTH_VALUE(x)]"},
        Case{D::Generic, "row_number(x)", "Function(name=\"row_number\", args=[x])"},
        Case{D::Generic, "ROW_NUMBER() OVER (ORDER BY x)",
             "WindowFunction(RowNumber, over={order_by=[{x}]})"}));

// ------------------------------------------------------------------
// Clauses after a call: WITHIN GROUP, FILTER, KEEP, OVER, null treatment, the Oracle interval conversion.
INSTANTIATE_TEST_SUITE_P(
    Clauses, FunctionTable,
    ::testing::Values(
        Case{D::Generic, "f(x) WITHIN GROUP (ORDER BY y) FILTER (WHERE z > 0)",
             "Filter(WithinGroup(Function(name=\"f\", args=[x]), order_by=[{y}]), expression=Gt(left=z, "
             "right=0))"},
        Case{D::Generic, "PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x)",
             "WithinGroup(AggregateFunction(name=\"PERCENTILE_CONT\", args=[0.5]), order_by=[{x}])"},
        Case{D::Generic, "f(x) WITHIN GROUP (x)",
             "error: Expected Order, got Var ('x') near [WITHIN GROUP (x)]"},
        Case{D::Generic, "f(x) FILTER (WHERE a > 1)",
             "AggregateFunction(name=\"f\", args=[x], filter=Gt(left=a, right=1))"},
        Case{D::Generic, "f(x) FILTER (a > 1)",
             "AggregateFunction(name=\"f\", args=[x], filter=Gt(left=a, right=1))"},
        Case{D::Generic, "f(x) FILTER WHERE a > 1",
             "error: Expected LParen, got Where ('WHERE') near [x) FILTER WHERE a > 1]"},
        Case{D::Generic, "f(x) WITHIN GROUP (ORDER BY y) FILTER (y)",
             "error: Expected Where, got Var ('y') near [) FILTER (y)]"},
        Case{D::Oracle, "MAX(sal) KEEP (DENSE_RANK LAST ORDER BY hire_date)",
             "WindowFunction(Max(sal, name=\"MAX\"), over={}, keep={order_by=[{hire_date}]})"},
        Case{D::Oracle, "MAX(sal) KEEP (DENSE_RANK FIRST ORDER BY hire_date) OVER (PARTITION BY dept)",
             "WindowFunction(Max(sal, name=\"MAX\"), over={partition_by=[dept]}, keep={first=true, "
             "order_by=[{hire_date}]})"},
        Case{D::Oracle, "MAX(sal) KEEP (RANK FIRST ORDER BY x)", "error: Expected DENSE_RANK in KEEP clause"},
        Case{D::Oracle, "MAX(sal) KEEP (DENSE_RANK ORDER BY x)",
             "error: Expected FIRST or LAST in KEEP clause"},
        Case{D::Oracle, "f(x) DAY(9) TO SECOND(3)",
             "Interval(Function(name=\"f\", args=[x]), unit=ExprSpan({Anonymous(Identifier(name=\"DAY\"), "
             "expressions=[9]), expression=Anonymous(Identifier(name=\"SECOND\"), expressions=[3])}))"},
        Case{D::Oracle, "f(x) DAY TO SECOND",
             "Interval(Function(name=\"f\", args=[x]), unit=ExprSpan({Var(\"DAY\"), "
             "expression=Var(\"SECOND\")}))"}));

// ------------------------------------------------------------------
// Primaries that begin with a name: no-parenthesis functions, pseudocolumns, lambdas, call chains, qualified
// names.
INSTANTIATE_TEST_SUITE_P(
    Names, FunctionTable,
    ::testing::Values(
        Case{D::Generic, "now", "Function(name=\"now\", no_parens=true)"},
        Case{D::Generic, "now()", "Function(name=\"now\")"}, Case{D::Generic, "now.x", "now.x"},
        Case{D::Generic, "PI", "Function(name=\"PI\", no_parens=true)"},
        Case{D::Generic, "CURRENT_DATE", "Function(name=\"CURRENT_DATE\", no_parens=true)"},
        Case{D::PostgreSQL, "\"now\"", "Function(name=\"now\", no_parens=true)"},
        Case{D::ClickHouse, "current_timestamp", "current_timestamp"},
        Case{D::Oracle, "rownum", "Pseudocolumn(kind=Rownum)"}, Case{D::Oracle, "\"ROWNUM\"", "\"ROWNUM\""},
        Case{D::Oracle, "sysdate", "Function(name=\"sysdate\", no_parens=true)"},
        Case{D::DuckDB, "x -> x + 1", "Lambda(parameters=[x], body=Add(left=x, right=1))"},
        Case{D::PostgreSQL, "x -> 'a'", "JsonExtract(x, path='a', arrow_syntax=true)"},
        Case{D::Teradata, "col (FORMAT 'YYYY')", "FormatPhrase(col, format=\"YYYY\")"},
        Case{D::ClickHouse, "bitAnd(bitAnd(a, 1), bitOr(b, 2))",
             "Function(name=\"bitAnd\", args=[Function(name=\"bitAnd\", args=[a, 1]), "
             "Function(name=\"bitOr\", args=[b, 2])])"},
        Case{D::ClickHouse, "bitAnd()", "Function(name=\"bitAnd\")"},
        Case{D::ClickHouse, "bitAnd(a,)", "Function(name=\"bitAnd\", args=[a])"},
        Case{D::ClickHouse, "bitAnd(x, y", "Function(name=\"bitAnd\", args=[x, y])"},
        Case{D::Snowflake, "IDENTIFIER('my_func')(1, 2)",
             "Function(name=\"IDENTIFIER('my_func')\", args=[1, 2])"},
        Case{D::Generic, "a.b", "a.b"}, Case{D::Generic, "a.b(+)", "Column(name=b, table=a, join_mark=true)"},
        Case{D::Generic, "a.b()", "MethodCall(a, method=b)"},
        Case{D::Generic, "a.b(1, 2)", "MethodCall(a, method=b, args=[1, 2])"},
        Case{D::BigQuery, "SAFE.SUBSTR(x, 1)", "Function(name=\"SAFE.SUBSTR\", args=[x, 1])"},
        Case{D::BigQuery, "safe.substr(x, 1)", "Function(name=\"SAFE.substr\", args=[x, 1])"},
        Case{D::BigQuery, "`safe`.substr(x, 1)", "MethodCall(\"safe\", method=substr, args=[x, 1])"},
        Case{D::Generic, "t.1", "Dot(t, field=1)"}, Case{D::ClickHouse, "j.^path", "Dot(j, field=^path)"},
        Case{D::ClickHouse, "t.-1", "Dot(t, field=-1)"}, Case{D::Generic, "a.select", "a.select"},
        Case{D::Generic, "row(1, 2)", "Function(name=\"ROW\", args=[1, 2])"},
        Case{D::ClickHouse, "t.* APPLY(sum)", "Apply(Star(table=t), expression=sum)"},
        Case{D::ClickHouse, "t.* EXCEPT (a) APPLY(sum)", "Apply(Star(table=t, except=[a]), expression=sum)"},
        Case{D::Generic, "__WITHIN_GROUP_PERCENTILE_CONT(a, b)",
             "Function(name=\"__WITHIN_GROUP_PERCENTILE_CONT\", args=[a, b])"},
        Case{D::Generic, "my_func(x) /* note */",
             "Function(name=\"my_func\", args=[x], trailing_comments=[\"/* note */\"])"}));

// A named argument whose value is a whole statement: Snowflake only, and
// only after =>; elsewhere the value is an expression.
INSTANTIATE_TEST_SUITE_P(
    StatementNamedArguments, FunctionTable,
    ::testing::Values(
        Case{D::Snowflake, "f(input => SELECT 1)",
             "Function(name=\"f\", args=[NamedArgument(name=input, value=Select(...), separator=DArrow)])"},
        Case{D::Snowflake, "f(mode => 'a', input => WITH c AS (SELECT 1 AS x) SELECT x FROM c)",
             "Function(name=\"f\", args=[NamedArgument(name=mode, value='a', separator=DArrow), "
             "NamedArgument(name=input, value=Select(...), separator=DArrow)])"},
        Case{D::Snowflake, "f(input => (SELECT 1))",
             "Function(name=\"f\", args=[NamedArgument(name=input, value=Subquery(Select(...)), "
             "separator=DArrow)])"},
        Case{D::Snowflake, "f(input => 1 + 2)",
             "Function(name=\"f\", args=[NamedArgument(name=input, value=Add(left=1, right=2), "
             "separator=DArrow)])"},
        Case{D::Snowflake, "f(input := SELECT 1)", "error: Unexpected token: Select"},
        Case{D::Snowflake, "f(input => SELECT)", "error: Unexpected token: RParen"},
        Case{D::Generic, "f(input => SELECT 1)", "error: Unexpected token: Select"},
        Case{D::PostgreSQL, "f(input => SELECT 1)", "error: Unexpected token: Select"}));

// WITHIN GROUP written with words that reach the generic call as names (not
// keyword tokens), followed by FILTER: the filter wraps the WITHIN GROUP
// call; no synthetic function name stands for it, so a user's own function
// can never be taken for one.
TEST(WithinGroupWords, FilterWrapsTheWithinGroupCall) {
  using test_support::tok;
  using T = TokenType;
  Parser p = test_support::parser_of(
      {tok(T::Var, "PERCENTILE_CONT"), tok(T::LParen, "("), tok(T::Number, "0.5"), tok(T::RParen, ")"),
       tok(T::Var, "WITHIN"), tok(T::Var, "GROUP"), tok(T::LParen, "("), tok(T::Order, "ORDER"),
       tok(T::By, "BY"), tok(T::Var, "x"), tok(T::RParen, ")"), tok(T::Filter, "FILTER"), tok(T::LParen, "("),
       tok(T::Where, "WHERE"), tok(T::Var, "c"), tok(T::RParen, ")")},
      D::Generic);
  auto r = parse_expression(p);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  EXPECT_EQ(test_support::tree_text(*r),
            "Filter(WithinGroup(AggregateFunction(name=\"PERCENTILE_CONT\", args=[0.5]), order_by=[{x}]), "
            "expression=c)");
  EXPECT_TRUE(p.at_end());
}

}  // namespace
}  // namespace tarnwick
