// The SQL/XML calls (XMLTABLE, XMLELEMENT, XMLATTRIBUTES, XMLCOMMENT),
// TRANSFORM as an array function and as the Hive script transform, and the
// argument items that only make sense inside a call (typed lambdas, HANA
// view parameters), as tables of (dialect, SQL, expected tree or error).
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "dialect_type.h"
#include "expressions/records_fwd.h"
#include "parser/parse.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using test_support::expr_text;
using D = DialectType;

// Each row pairs a SQL text and an optional dialect with the exact text expr_text must return, and
// one parameterized test compares the two. Success and failure share the expected string: a
// refused parse is written as "error: " and the parser's message, so its wording and its "near"
// excerpt are pinned as well. Two instantiations feed the same test body, one with the XML calls
// and one with TRANSFORM, lambdas and special argument forms. The pointers are borrowed, which the
// string literals of the tables satisfy.
struct Case {
  std::optional<DialectType> dialect;
  const char* sql;
  const char* expected;  // tree text, or "error: <message>"
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Case. Without it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

class CallFormTable : public ::testing::TestWithParam<Case> {};

TEST_P(CallFormTable, ParsesToExpectedTree) {
  // The whole tree text is compared, so a field that starts to be printed breaks the rows whose
  // nodes carry it.
  const Case& c = GetParam();
  EXPECT_EQ(expr_text(c.sql, c.dialect), c.expected);
}

// BY VALUE leaves no mark in the tree, while BY REF sets by_ref. Stray commas in COLUMNS are
// skipped: ", a INT,, b INT" gives two columns, a and b. XMLELEMENT yields the same node with or
// without NAME, EVALNAME makes its operand an expression, and an empty call falls back to a
// generic Function instead of failing. XMLATTRIBUTES and XMLCOMMENT stay generic calls with their
// names in upper case.
INSTANTIATE_TEST_SUITE_P(
    Xml, CallFormTable,
    ::testing::Values(
        Case{D::Generic, "XMLTABLE('/a/b' PASSING BY VALUE x COLUMNS id INT, name VARCHAR(10))",
             "XMLTable('/a/b', passing=Tuple(expressions=[x]), columns=[ColumnDef(name=id, data_type=Int), "
             "ColumnDef(name=name, data_type=VarChar(length=10))])"},
        Case{D::Generic,
             "XMLTABLE(XMLNAMESPACES('u1' AS ns, DEFAULT 'u2'), '/ns:a' PASSING x RETURNING SEQUENCE BY REF "
             "COLUMNS c INT)",
             "XMLTable('/ns:a', namespaces=Tuple(expressions=[Alias('u1', alias=ns, alias_explicit_as=true, "
             "alias_keyword=\"AS\"), 'u2']), passing=Tuple(expressions=[x]), columns=[ColumnDef(name=c, "
             "data_type=Int)], by_ref=TRUE)"},
        Case{D::Generic, "XMLTABLE('/a' PASSING x)", "XMLTable('/a', passing=Tuple(expressions=[x]))"},
        Case{D::Generic, "XMLTABLE('/a' COLUMNS , a INT,, b INT)",
             "XMLTable('/a', columns=[ColumnDef(name=a, data_type=Int), ColumnDef(name=b, data_type=Int)])"},
        Case{D::Generic, "XMLTABLE(x)", "error: Failed to parse XMLTABLE"},
        Case{D::Generic, "XMLELEMENT(NAME e, a, b)",
             "XMLElement(Identifier(name=\"e\"), expressions=[a, b])"},
        Case{D::Generic, "XMLELEMENT(e, a, b)", "XMLElement(Identifier(name=\"e\"), expressions=[a, b])"},
        Case{D::Generic, "XMLELEMENT(EVALNAME 'e' || x)",
             "XMLElement(Concat(left='e', right=x), evalname=TRUE)"},
        Case{D::Generic, "XMLELEMENT()", "Function(name=\"XMLELEMENT\")"},
        Case{D::Generic, "xmlattributes(a AS x, b)",
             "Function(name=\"XMLATTRIBUTES\", args=[Alias(a, alias=x), b])"},
        Case{D::Generic, "xmlattributes(a AS)", "error: Expected identifier, got RParen"},
        Case{D::Generic, "xmlcomment('c')", "Function(name=\"XMLCOMMENT\", args=['c'])"}));

// Spark's rows read TRANSFORM as an ordinary call, Hive's rows with USING as a QueryTransform. A
// type after a name needs an arrow behind it: f(x INT -> x + 1) is a typed lambda, f(x INT) fails
// at INT. MODEL is a prefix when a name follows, so f(model => m) gives a named argument and
// f(model, x) a plain one. PLACEHOLDER.x => 'v' is a view parameter for HANA but an error for
// generic SQL. A comment after the column a is stored on the Column, one after the literal 1 in an
// Annotated wrapper.
INSTANTIATE_TEST_SUITE_P(
    TransformAndLambdas, CallFormTable,
    ::testing::Values(
        Case{D::Spark, "transform(arr, x -> x + 1)",
             "Function(name=\"transform\", args=[arr, Lambda(parameters=[x], body=Add(left=x, right=1))])"},
        Case{D::Spark, "transform(arr, x INT -> x + 1)",
             "Function(name=\"transform\", args=[arr, Lambda(parameters=[x], body=Add(left=x, right=1), "
             "parameter_types=[Int])])"},
        Case{D::Spark, "transform()", "Function(name=\"transform\")"},
        Case{D::Hive, "TRANSFORM(a, b) USING 'cat' AS (x STRING, y STRING)",
             "QueryTransform(expressions=[a, b], command_script='cat', schema=Schema(expressions=["
             "ColumnDef(name=x, data_type=String), ColumnDef(name=y, data_type=String)]))"},
        Case{D::Hive, "TRANSFORM(a) ROW FORMAT DELIMITED FIELDS TERMINATED BY ',' USING 'cat'",
             "QueryTransform(expressions=[a], command_script='cat', row_format_before="
             "RowFormatDelimitedProperty(fields=','))"},
        Case{D::Hive, "TRANSFORM(a) USING 'cat' AS (x INT",
             "error: Expected RParen, got end of input ('') near [(x INT]"},
        Case{D::Generic, "f(x INT -> x + 1)",
             "Function(name=\"f\", args=[Lambda(parameters=[x], body=Add(left=x, right=1), "
             "parameter_types=[Int])])"},
        Case{D::Generic, "f(x -> x + 1)",
             "Function(name=\"f\", args=[Lambda(parameters=[x], body=Add(left=x, right=1))])"},
        Case{D::Generic, "f(input => 1, mode := 'x')",
             "Function(name=\"f\", args=[NamedArgument(name=input, value=1, separator=DArrow), "
             "NamedArgument(name=mode, value='x', separator=ColonEq)])"},
        Case{D::PostgreSQL, "f(VARIADIC ARRAY[1, 2])",
             "Function(name=\"f\", args=[Variadic(ArrayFunc(expressions=[1, 2]))])"},
        Case{D::Generic, "f(MODEL m, TABLE s.t)",
             "Function(name=\"f\", args=[TableArgument(prefix=\"MODEL\", Table(...)), "
             "TableArgument(prefix=\"TABLE\", Table(...))])"},
        Case{D::Generic, "f(model => m)",
             "Function(name=\"f\", args=[NamedArgument(name=model, value=m, separator=DArrow)])"},
        Case{D::Generic, "f(model, x)", "Function(name=\"f\", args=[model, x])"},
        Case{D::ClickHouse, "f(x AS y, z w)",
             "Function(name=\"f\", args=[Alias(x, alias=y), Alias(z, alias=w)])"},
        Case{D::ClickHouse, "f(x AS)", "error: Expected RParen, got As ('AS') near [f(x AS)]"},
        Case{D::Generic, "f(1 /* one */, 2)",
             "Function(name=\"f\", args=[Annotated(1, trailing_comments=[\"/* one */\"]), 2])"},
        Case{D::Generic, "f(a /* c */, 2)",
             "Function(name=\"f\", args=[Column(name=a, trailing_comments=[\"/* c */\"]), 2])"},
        Case{D::Generic, "f(x INT)", "error: Expected RParen, got Var ('INT') near [f(x INT)]"},
        Case{D::Generic, "f(PLACEHOLDER.x => 'v')",
             "error: Expected RParen, got FArrow ('=>') near [PLACEHOLDER.x => 'v')]"},
        Case{D::Hana, "f(PLACEHOLDER.x => 'v')",
             "Function(name=\"f\", args=[ViewParameter(source_dialect=hana, name=x, value='v')])"},
        Case{D::Hana, "f(PLACEHOLDER.x 'v')",
             "error: Expected FArrow, got String ('v') near [PLACEHOLDER.x 'v')]"}));

}  // namespace
}  // namespace tarnwick
