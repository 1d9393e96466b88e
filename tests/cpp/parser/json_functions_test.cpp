// The SQL/JSON calls: the query form with its clause loop, the unary form,
// the constructors and JSON_TABLE with its COLUMNS clause (also in FROM), as
// tables of (dialect, SQL, expected tree text or error message).
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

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

class JsonFunctionTable : public ::testing::TestWithParam<Case> {};

TEST_P(JsonFunctionTable, ParsesToExpectedTree) {
  const Case& c = GetParam();
  EXPECT_EQ(expr_text(c.sql, c.dialect), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    QueryForm, JsonFunctionTable,
    ::testing::Values(
        Case{D::Generic, "JSON_VALUE(doc)", "JsonValue(doc, path='$')"},
        Case{
            D::Generic,
            "JSON_QUERY(doc, '$.a' WITH CONDITIONAL ARRAY WRAPPER OMIT QUOTES ON SCALAR STRING NULL ON ERROR "
            "RETURNING VARCHAR)",
            "JsonQuery(doc, path='$.a', returning=VarChar, wrapper_option=\"WITH CONDITIONAL ARRAY "
            "WRAPPER\", "
            "quotes_option=\"OMIT QUOTES\", on_scalar_string=true, on_error=\"NULL ON ERROR\")"},
        Case{D::Generic, "JSON_QUERY(d, p WITH WRAPPER WITHOUT WRAPPER)",
             "JsonQuery(d, path=p, wrapper_option=\"WITHOUT WRAPPER\")"},
        Case{D::Generic, "JSON_QUERY(d, p with array wrapper)",
             "JsonQuery(d, path=p, wrapper_option=\"WITH ARRAY WRAPPER\")"},
        Case{D::Generic, "JSON_QUERY(d, p OMIT QUOTES ON SCALAR STRING KEEP QUOTES)",
             "JsonQuery(d, path=p, quotes_option=\"KEEP QUOTES\", on_scalar_string=true)"},
        Case{D::Generic, "JSON_QUERY(d, p WITHOUT UNCONDITIONAL WRAPPER)",
             "error: Expected RParen, got Var ('WITHOUT') near [d, p WITHOUT UNCONDITIONAL WRAPPER)]"},
        Case{D::Generic, "JSON_VALUE(d, p NULL ON EMPTY)",
             "error: Expected RParen, got Null ('NULL') near [d, p NULL ON EMPTY)]"},
        Case{D::Generic, "json_value(d, p, x)", "Function(name=\"json_value\", args=[d, p, x])"},
        Case{D::Exasol, "JSON_VALUE(d, p, x) EMITS (a INT)",
             "FunctionEmits(Function(name=\"JSON_VALUE\", args=[d, p, x]), "
             "emits=Schema(expressions=[ColumnDef(name=a, data_type=Int)]))"},
        Case{D::Generic, "JSON_VALUE(d, p, x) EMITS (a INT)", "error: trailing input at token 8: EMITS"},
        Case{D::Generic, "JSON_EXTRACT(d, '$.a')", "JsonExtract(d, path='$.a')"},
        Case{D::Generic, "JSON_EXTRACT_SCALAR(d)", "JsonExtractScalar(d, path='$')"},
        Case{D::Generic, "JSON_VALUE()", "error: Unexpected token: RParen"}));

INSTANTIATE_TEST_SUITE_P(
    UnaryForm, JsonFunctionTable,
    ::testing::Values(Case{D::Generic, "TO_JSON(x)", "ToJson(x)"},
                      Case{D::Generic, "TO_JSON(x, y)", "Function(name=\"TO_JSON\", args=[x, y])"},
                      Case{D::ClickHouse, "TO_JSON(x AS y)", "ToJson(Alias(x, alias=y))"},
                      Case{D::Generic, "PARSE_JSON('{}')", "ParseJson('{}')"},
                      Case{D::Generic, "JSON_ARRAY_LENGTH(a)", "JsonArrayLength(a)"},
                      Case{D::Generic, "JSON_KEYS(a)", "JsonKeys(a)"},
                      Case{D::Generic, "JSON_TYPE(a)", "JsonType(a)"}));

INSTANTIATE_TEST_SUITE_P(
    Constructors, JsonFunctionTable,
    ::testing::Values(
        Case{D::Generic, "JSON_OBJECT()", "JsonObject"},
        Case{D::Generic, "JSON_OBJECT(*)", "JsonObject(star=true)"},
        Case{D::Generic, "JSON_OBJECT('a': 1, KEY 'b' VALUE 2, KEY 'c' IS 3)",
             "JsonObject(pairs=[('a', 1), ('b', 2), ('c', 3)])"},
        Case{D::Generic, "JSON_OBJECT('d' IS 4)", "error: Expected value expression in JSON_OBJECT"},
        Case{D::Generic, "JSON_OBJECT('a', 1, 'b', 2)", "JsonObject(pairs=[('a', 1), ('b', 2)])"},
        Case{D::Generic, "JSON_OBJECT('a': x FORMAT JSON)", "JsonObject(pairs=[('a', JSONFormat(x))])"},
        Case{D::Generic, "JSON_OBJECT('a', x FORMAT JSON)",
             "error: Expected RParen, got Format ('FORMAT') near ['a', x FORMAT JSON)]"},
        Case{
            D::Generic,
            "JSON_OBJECT('a': 1 ABSENT ON NULL WITH UNIQUE KEYS RETURNING VARCHAR FORMAT JSON ENCODING UTF8)",
            "JsonObject(pairs=[('a', 1)], null_handling=AbsentOnNull, with_unique_keys=true, "
            "returning_type=VarChar, format_json=true, encoding=\"UTF8\")"},
        Case{D::Generic, "JSON_OBJECT('a': 1 NULL)",
             "JsonObject(pairs=[('a', 1)], null_handling=NullOnNull)"},
        Case{D::Generic, "JSON_OBJECT('a': 1 FORMAT JSON)", "JsonObject(pairs=[('a', JSONFormat(1))])"},
        Case{D::Generic, "JSON_OBJECT('a': 1 NULL FORMAT JSON)",
             "error: Expected RParen, got Format ('FORMAT') near [: 1 NULL FORMAT JSON)]"},
        Case{D::Generic, "JSON_ARRAY()", "JSONArray"},
        Case{D::Generic, "JSON_ARRAY(1, )", "JSONArray(expressions=[1, Null])"},
        Case{D::Generic, "JSON_ARRAY(1, 2 ABSENT ON NULL RETURNING JSON STRICT)",
             "JSONArray(expressions=[1, 2], null_handling=Var(\"ABSENT ON NULL\"), "
             "return_type=DataType(Json), "
             "strict=TRUE)"},
        Case{D::Generic, "JSON_ARRAY(NULL ON NULL)",
             "error: Expected RParen, got On ('ON') near [JSON_ARRAY(NULL ON NULL)]"},
        Case{D::Generic, "JSON_ARRAYAGG(x ORDER y)", "JSONArrayAgg(x, order=OrderBy(expressions=[{y}]))"},
        Case{D::Generic, "JSON_ARRAYAGG(x ORDER BY y)", "JSONArrayAgg(x, order=OrderBy(expressions=[{y}]))"},
        Case{D::Generic, "JSON_OBJECTAGG(KEY k VALUE v)",
             "JSONObjectAgg(expressions=[JSONKeyValue(k, expression=v)])"},
        Case{D::Generic, "JSON_OBJECTAGG(k, v)",
             "JSONObjectAgg(expressions=[JSONKeyValue(k, expression=v)])"},
        Case{D::Generic, "JSON_OBJECTAGG(k: v)",
             "JSONObjectAgg(expressions=[JSONKeyValue(k, expression=v)])"},
        Case{D::Generic, "JSON_OBJECTAGG(k v)", "JSONObjectAgg(expressions=[JSONKeyValue(k, expression=v)])"},
        Case{D::Generic, "JSON_OBJECTAGG(k: v WITHOUT UNIQUE KEYS)",
             "JSONObjectAgg(expressions=[JSONKeyValue(k, expression=v)], unique_keys=FALSE)"}));

INSTANTIATE_TEST_SUITE_P(
    JsonTable, JsonFunctionTable,
    ::testing::Values(
        Case{D::Generic, "JSON_TABLE(doc)", "JSONTable(doc)"},
        Case{D::Generic, "JSON_TABLE(doc, '$')", "JSONTable(doc, path='$')"},
        Case{D::Generic,
             "JSON_TABLE(doc FORMAT JSON, '$.a[*]' COLUMNS (id FOR ORDINALITY, name VARCHAR(20) PATH '$.n', "
             "js JSON FORMAT JSON PATH '$.j', NESTED PATH '$.k[*]' COLUMNS (k INT PATH '$')))",
             "JSONTable(JSONFormat(doc), "
             "schema=JSONSchema(expressions=[JSONColumnDef(Identifier(name=\"id\"), ordinality=TRUE), "
             "JSONColumnDef(Identifier(name=\"name\"), kind=\"VARCHAR(20)\", path='$.n'), "
             "JSONColumnDef(Identifier(name=\"js\"), kind=\"JSON\", "
             "format_json=true, path='$.j'), JSONColumnDef(path='$.k[*]', "
             "nested_schema=JSONSchema(expressions=[JSONColumnDef(Identifier(name=\"k\"), kind=\"INT\", "
             "path='$')]))]), path='$.a[*]')"},
        Case{D::Generic, "JSON_TABLE(doc COLUMNS id INT PATH '$.i')",
             "JSONTable(doc, schema=JSONSchema(expressions=[JSONColumnDef(Identifier(name=\"id\"), "
             "kind=\"INT\", path='$.i')]))"},
        Case{D::Generic, "JSON_TABLE(doc COLUMNS ())", "JSONTable(doc, schema=JSONSchema)"},
        Case{D::Generic, "JSON_TABLE(doc COLUMNS (a, b))",
             "JSONTable(doc, schema=JSONSchema(expressions=[JSONColumnDef(Identifier(name=\"a\")), "
             "JSONColumnDef(Identifier(name=\"b\"))]))"},
        Case{D::Generic, "JSON_TABLE(doc, '$' ERROR ON ERROR NULL ON EMPTY COLUMNS (a INT))",
             "JSONTable(doc, schema=JSONSchema(expressions=[JSONColumnDef(Identifier(name=\"a\"), "
             "kind=\"INT\")]), path='$', "
             "error_handling=Var(\"ERROR ON ERROR\"), empty_handling=Var(\"NULL ON EMPTY\"))"},
        Case{D::Generic, "JSON_TABLE(doc, '$' NULL ON EMPTY NULL ON ERROR COLUMNS (a INT))",
             "error: Expected RParen, got Null ('NULL') near [NULL ON EMPTY NULL ON ERROR COLUMNS]"},
        Case{D::Generic, "JSON_TABLE(doc, path_column)",
             "error: Expected RParen, got Var ('path_column') near [(doc, path_column)]"}));

// JSON_TABLE in FROM reads the same COLUMNS clause.
TEST(JsonTableInFrom, ReadsTheColumnsClause) {
  auto r =
      parse_one_sql("SELECT * FROM JSON_TABLE(doc, '$.a[*]' COLUMNS (id INT PATH '$.id')) AS jt", D::MySQL);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  const auto* s = r->get_if<Kind::Select>();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->from.has_value());
  const std::string from = tree_text(s->from->expressions[0]);
  EXPECT_NE(from.find("JSONColumnDef(Identifier(name=\"id\"), kind=\"INT\", path='$.id')"), std::string::npos)
      << from;
}

}  // namespace
}  // namespace tarnwick
