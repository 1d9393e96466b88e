// What may follow a primary or an operand: casts written as operators, JSON
// arrows and their path operand, the SingleStore JSON key forms, COLLATE,
// subscripts, slices and bracket constructors, member access and qualified
// stars, the postfix forms of the unary level and parenthesised forms, as
// tables of (dialect, SQL, expected tree text or error message).
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "parser/parse.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using test_support::expr_text;
using test_support::tree_text;
using D = DialectType;

struct Case {
  std::optional<DialectType> dialect;
  const char* sql;
  const char* expected;  // tree text, or "error: <message>"
};

void PrintTo(const Case& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

class PostfixTable : public ::testing::TestWithParam<Case> {};

TEST_P(PostfixTable, ParsesToExpectedTree) {
  const Case& c = GetParam();
  EXPECT_EQ(expr_text(c.sql, c.dialect), c.expected);
}

// --------------------------------------------------------- operator casts

INSTANTIATE_TEST_SUITE_P(
    Casts, PostfixTable,
    ::testing::Values(
        Case{D::Generic, "a::INT::TEXT",
             "Cast(Cast(a, to=Int, double_colon_syntax=true), to=Text, double_colon_syntax=true)"},
        Case{D::Generic, "a:>INT", "Cast(a, to=Int)"}, Case{D::Generic, "a !:> INT", "TryCast(a, to=Int)"},
        Case{D::Generic, "a ?:: INT", "TryCast(a, to=Int, double_colon_syntax=true)"},
        Case{D::Generic, "-a::INT", "Neg(Cast(a, to=Int, double_colon_syntax=true))"},
        Case{D::Generic, "a::INT -> 'x'",
             "JsonExtract(Cast(a, to=Int, double_colon_syntax=true), path='x', arrow_syntax=true)"},
        Case{D::Vertica, "a::!INT", "Vertica(SafeCast(a, to=BigInt))"},
        Case{D::Generic, "a::", "error: Expected identifier, got end of input"},
        Case{D::ClickHouse, "x[]", "JSONCast(x, to=Array(element_type=Json))"},
        Case{D::ClickHouse, "x[][]", "JSONCast(x, to=Array(element_type=Array(element_type=Json)))"},
        Case{D::ClickHouse, "x.:\"Array(Int64)\"",
             "JSONCast(x, to=Array(element_type=Custom(name=\"Int64\")))"},
        Case{D::Generic, "x COLLATE 'de_DE'", "Collation(x, collation=\"de_DE\", quoted=true)"},
        Case{D::Generic, "x COLLATE \"de DE\"", "Collation(x, collation=\"de DE\", double_quoted=true)"},
        Case{D::Generic, "x COLLATE de", "Collation(x, collation=\"de\")"}));

// ------------------------------------------------------------ JSON arrows

INSTANTIATE_TEST_SUITE_P(
    JsonArrows, PostfixTable,
    ::testing::Values(
        Case{D::PostgreSQL, "a -> 'k' -> 'j'",
             "JsonExtract(JsonExtract(a, path='k', arrow_syntax=true), path='j', arrow_syntax=true)"},
        Case{D::PostgreSQL, "a ->> 'k'", "JsonExtractScalar(a, path='k', arrow_syntax=true)"},
        Case{D::PostgreSQL, "a #> '{k,0}'", "JsonExtractPath(a, paths=['{k,0}'])"},
        Case{D::PostgreSQL, "a #>> '{k}'", "JsonExtractScalar(a, path='{k}', hash_arrow_syntax=true)"},
        Case{D::PostgreSQL, "a -> 'k' = 'v'",
             "Eq(left=JsonExtract(a, path='k', arrow_syntax=true), right='v')"},
        Case{D::PostgreSQL, "x -> -1", "JsonExtract(x, path=Neg(1), arrow_syntax=true)"},
        Case{D::PostgreSQL, "x -> t.c", "JsonExtract(x, path=t.c, arrow_syntax=true)"},
        Case{D::PostgreSQL, "x -> (1 + 2)",
             "JsonExtract(x, path=Paren(Add(left=1, right=2)), arrow_syntax=true)"},
        Case{D::PostgreSQL, "x -> [1, 2,]",
             "JsonExtract(x, path=ArrayFunc(expressions=[1, 2], bracket_notation=true), arrow_syntax=true)"},
        Case{D::PostgreSQL, "x -> )", "error: Unexpected token in JSON path: RParen"},
        Case{D::PostgreSQL, "x ->", "error: Unexpected token in JSON path: Arrow"},
        Case{D::PostgreSQL, "x -> (1", "error: Expected RParen, got end of input ('') near [-> (1]"}));

// ---------------------------------------------------- SingleStore JSON keys

INSTANTIATE_TEST_SUITE_P(
    SingleStoreKeys, PostfixTable,
    ::testing::Values(
        Case{D::SingleStore, "a::1", "Function(name=\"JSON_EXTRACT_JSON\", args=[a, '1'])"},
        Case{D::SingleStore, "a::b::$c",
             "Function(name=\"JSON_EXTRACT_STRING\", args=[Function(name=\"JSON_EXTRACT_JSON\", args=[a, "
             "'b']), "
             "'c'])"},
        Case{D::SingleStore, "a::%k", "Function(name=\"JSON_EXTRACT_DOUBLE\", args=[a, 'k'])"},
        Case{D::SingleStore, "a::?k",
             "Function(source_dialect=singlestore, name=\"__SS_JSON_PATH_QMARK__\", args=[a, 'k'])"},
        Case{D::SingleStore, "__SS_JSON_PATH_QMARK__(a, 'k')",
             "Function(name=\"__SS_JSON_PATH_QMARK__\", args=[a, 'k'])"},
        Case{D::SingleStore, "a::`k`", "Function(name=\"JSON_EXTRACT_JSON\", args=[a, 'k'])"},
        Case{D::SingleStore, "a::$`k`", "error: Expected identifier or number after ::$ in JSON path"},
        Case{D::SingleStore, "a::", "error: Expected identifier or number after :: in JSON path"},
        Case{D::Generic, "a::$INT", "Cast(a, to=Int, double_colon_syntax=true)"}));

// ----------------------------------------- subscripts, slices, constructors

INSTANTIATE_TEST_SUITE_P(
    Brackets, PostfixTable,
    ::testing::Values(
        Case{D::Generic, "x[1]", "Subscript(x, index=1)"},
        Case{D::Generic, "x[1][2]", "Subscript(Subscript(x, index=1), index=2)"},
        Case{D::Vertica, "x[1]", "Vertica(ArrayAccess(x, indices=[1]))"},
        Case{D::Generic, "x[]", "Subscript(x, index=Null)"},
        Case{D::Generic, "x[1:2]", "ArraySlice(x, start=1, end=2)"},
        Case{D::Generic, "x[:2]", "ArraySlice(x, end=2)"},
        Case{D::Generic, "x[1:2:]", "ArraySlice(x, start=1, end=2)"},
        Case{D::Generic, "x[:]", "ArraySlice(x)"},
        Case{D::Generic, "x[1:5:2]", "Subscript(x, index=Slice(1, expression=5, step=2))"},
        Case{D::Generic, "x[::2]", "Subscript(x, index=Slice(step=2))"},
        Case{D::Vertica, "x[1:5:2]", "error: Vertica array slices do not support a step"},
        Case{D::Vertica, "x[1:5]", "Vertica(ArraySlice(x, start=1, end=5))"},
        Case{D::Generic, "x[-:3]", "ArraySlice(x, start=Neg(1), end=3)"},
        Case{D::Generic, "x[1", "error: Expected RBracket, got end of input ('') near [x[1]"},
        Case{D::Generic, "list[1]", "ArrayFunc(expressions=[1], use_list_keyword=true)"},
        Case{D::Generic, "t.array[1]", "Subscript(t.array, index=1)"},
        Case{D::Generic, "map['a', 1]", "Function(name=\"MAP\", args=['a', 1], use_bracket_syntax=true)"},
        Case{D::Generic, "map['a', 1, 'b', 2]",
             "error: Expected RBracket, got Comma (',') near ['a', 1, 'b', 2]"},
        Case{D::ClickHouse, "map['a']", "Subscript(map, index='a')"},
        Case{D::Materialize, "map['a' => 1]", "ToMap(Struct(fields=[(, PropertyEQ(left='a', right=1))]))"},
        Case{D::BigQuery, "@p['a']", "Subscript(Parameter(name=\"p\", style=At), index='a')"}));

// --------------------------------------------------------- member access

INSTANTIATE_TEST_SUITE_P(
    MemberAccess, PostfixTable,
    ::testing::Values(
        Case{D::Generic, "f(x).a.b", "Dot(Dot(Function(name=\"f\", args=[x]), field=a), field=b)"},
        Case{D::Generic, "f(x).1", "Dot(Function(name=\"f\", args=[x]), field=1)"},
        Case{D::Generic, "f(x).g(1, 2)", "MethodCall(Function(name=\"f\", args=[x]), method=g, args=[1, 2])"},
        Case{D::Generic, "f(x).*", "Dot(Function(name=\"f\", args=[x]), field=*)"},
        Case{D::Generic, "f(x).", "error: Expected field name after dot"},
        Case{D::ClickHouse, "f(x).^sub", "Dot(Function(name=\"f\", args=[x]), field=^sub)"},
        Case{D::ClickHouse, "f(x).-1", "Dot(Function(name=\"f\", args=[x]), field=-1)"},
        Case{D::ClickHouse, "f(x).-a", "error: Expected field name after dot"}));

// ---------------------------------------------------------- star modifiers

INSTANTIATE_TEST_SUITE_P(
    Stars, PostfixTable,
    ::testing::Values(
        Case{D::Generic, "t.* EXCLUDE (a, b)", "Star(table=t, except=[a, b])"},
        Case{D::Generic, "t.* EXCEPT a", "Star(table=t, except=[a])"},
        Case{D::Generic, "t.* EXCLUDE STRICT ('a', s.b)", "Star(table=t, except=[a, s.b])"},
        Case{D::Generic, "t.* EXCLUDE ()", "error: Expected identifier, got RParen"},
        Case{D::Generic, "t.* REPLACE (x + 1 AS x)",
             "Star(table=t, replace=[{Add(left=x, right=1), alias=x}])"},
        Case{D::Generic, "t.* REPLACE x AS y", "error: Expected LParen after REPLACE"},
        Case{D::ClickHouse, "t.* REPLACE x AS y", "Star(table=t, replace=[{x, alias=y}])"},
        Case{D::Generic, "t.* RENAME (a AS b, c AS d)", "Star(table=t, rename=[(a, b), (c, d)])"},
        Case{D::ClickHouse, "t.* APPLY(sum)", "Apply(Star(table=t), expression=sum)"},
        Case{D::ClickHouse, "t.* APPLY(sum) EXCEPT (a)", "error: EXCEPT after APPLY is not supported"},
        Case{D::ClickHouse, "t.* APPLY(sum) REPLACE (1 AS a)",
             "error: REPLACE after APPLY is not supported"}));

// ------------------------------------------------- postfix of the unary level

INSTANTIATE_TEST_SUITE_P(
    UnaryPostfix, PostfixTable,
    ::testing::Values(
        Case{D::Vertica, "5!", "Function(name=\"FACTORIAL\", args=[5])"},
        Case{D::Snowflake, "m!predict", "ModelAttribute(m, expression=predict)"},
        Case{D::Snowflake, "c:a::INT",
             "Cast(JSONExtract(c, expression='a', variant_extract=TRUE), to=Int, double_colon_syntax=true)"},
        Case{D::SingleStore, "c:a::$k",
             "Function(name=\"JSON_EXTRACT_STRING\", args=[JSONExtract(c, expression='a', "
             "variant_extract=TRUE), 'k'])"},
        Case{D::SingleStore, "c:a::?k",
             "Function(name=\"JSON_EXTRACT_JSON\", args=[JSONExtract(c, expression='a', "
             "variant_extract=TRUE), '?k'])"},
        Case{D::SingleStore, "c:a::$1", "error: Expected identifier after ::$"},
        Case{D::Teradata, "'2020-01-02' (FORMAT 'YYYY-MM-DD')",
             "FormatPhrase('2020-01-02', format=\"YYYY-MM-DD\")"}));

// ------------------------------------------------ parentheses and lambdas

INSTANTIATE_TEST_SUITE_P(
    Parentheses, PostfixTable,
    ::testing::Values(Case{D::Generic, "()", "Tuple"}, Case{D::Generic, "() -> 1", "Lambda(body=1)"},
                      Case{D::Generic, "(1,)", "Tuple(expressions=[1])"},
                      Case{D::Generic, "(1, 2,)", "Tuple(expressions=[1, 2])"},
                      Case{D::Generic, "(a, b) -> a + b",
                           "Lambda(parameters=[a, b], body=Add(left=a, right=b))"},
                      Case{D::Generic, "(t.a, b) -> a", "Lambda(parameters=[a, b], body=a)"},
                      Case{D::Generic, "(a + 1, b) -> a", "Raw(sql=\"(a + 1, b) -> a\")"},
                      Case{D::Generic, "(x) -> x * 2", "Lambda(parameters=[x], body=Mul(left=x, right=2))"},
                      Case{D::Generic, "(x + 1) -> 2", "error: Expected identifier as lambda parameter"},
                      Case{D::Generic, "(a AS x)", "Paren(Alias(a, alias=x))"},
                      Case{D::Generic, "(1, 2) AS t", "Alias(Tuple(expressions=[1, 2]), alias=t)"},
                      Case{D::Generic, "(1, 2)[1]", "Subscript(Tuple(expressions=[1, 2]), index=1)"}));

// ----------------------------------------------------------- SELECT lists

struct QueryCase {
  D dialect;
  const char* sql;
  const char* first_item;  // tree text of the first SELECT item, or "set operation"
};

void PrintTo(const QueryCase& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

class SelectListTable : public ::testing::TestWithParam<QueryCase> {};

TEST_P(SelectListTable, FirstItem) {
  const QueryCase& c = GetParam();
  auto r = parse_one_sql(c.sql, c.dialect);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  if (const auto* s = r->get_if<Kind::Select>()) {
    ASSERT_FALSE(s->expressions.empty());
    EXPECT_EQ(tree_text(s->expressions[0]), c.first_item);
  } else {
    EXPECT_TRUE(is_set_operation_kind(r->kind())) << kind_name(r->kind());
    EXPECT_EQ(std::string("set operation"), c.first_item);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Items, SelectListTable,
    ::testing::Values(QueryCase{D::DuckDB, "SELECT * COLUMNS('a.*') FROM t", "Columns('a.*', unpack=TRUE)"},
                      QueryCase{D::ClickHouse, "SELECT except FROM t", "except"},
                      QueryCase{D::ClickHouse, "SELECT except(a)", "Function(name=\"except\", args=[a])"},
                      QueryCase{D::ClickHouse, "SELECT 1 EXCEPT SELECT 2", "set operation"},
                      QueryCase{D::ClickHouse, "SELECT 1 EXCEPT (SELECT 2)", "set operation"},
                      QueryCase{D::Generic, "SELECT 1 EXCEPT SELECT 2", "set operation"},
                      QueryCase{D::Generic, "SELECT x[1] FROM t", "Subscript(x, index=1)"},
                      QueryCase{D::BigQuery, "SELECT * EXCEPT (a) FROM t", "Star(except=[a])"}));

// Deep and long postfix chains end in a tree or in a clean error (the depth
// guard), never in a crash.
TEST(PostfixDepth, DeepChainsEndInATreeOrACleanError) {
  auto repeat = [](const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
  };
  const std::vector<std::pair<D, std::string>> inputs = {
      {D::Generic, "SELECT " + repeat("x[", 20000) + "1" + repeat("]", 20000)},
      {D::PostgreSQL, "SELECT a" + repeat(" -> 'k'", 20000)},
      {D::PostgreSQL, "SELECT a" + repeat(" -> (", 20000) + "1" + repeat(")", 20000)},
      {D::Generic, "SELECT " + repeat("(", 20000) + "1" + repeat(")", 20000)},
      {D::Generic, "SELECT x" + repeat("::INT", 20000)},
      {D::Generic, "SELECT " + repeat("JSON_OBJECT(1: ", 20000) + "1" + repeat(")", 20000)},
      {D::Generic, "SELECT " + repeat("JSON_TABLE(d COLUMNS (NESTED PATH '$' COLUMNS (", 5000)},
      {D::Hana, "SELECT * FROM JSON_TABLE(d, '$' " + repeat("COLUMNS (NESTED PATH '$' ", 5000)},
  };
  for (const auto& [dialect, sql] : inputs) {
    auto r = parse_one_sql(sql, dialect);
    if (!r.ok()) {
      const ErrorKind k = r.error().kind;
      EXPECT_TRUE(k == ErrorKind::Parse || k == ErrorKind::Tokenize || k == ErrorKind::Syntax)
          << sql.substr(0, 60) << ": " << r.error().to_string().substr(0, 200);
    }
  }
}

}  // namespace
}  // namespace tarnwick
