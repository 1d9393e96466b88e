// The HANA calls with keyword clauses inside the parentheses: the
// regular-expression functions and LIKE_REGEXPR, LOCALTOUTC / UTCTOLOCAL,
// the hierarchy generators and the SQL/JSON functions with their options,
// as tables of (SQL, expected tree text or error message) read as HANA.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "expressions/records_fwd.h"
#include "parser/parse.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using test_support::expr_text;
using test_support::tree_text;
using D = DialectType;

struct Case {
  const char* sql;
  const char* expected;  // tree text, or "error: <message>"
};

void PrintTo(const Case& c, std::ostream* os) { *os << test_support::case_label(D::Hana, c.sql); }

class HanaFunctionTable : public ::testing::TestWithParam<Case> {};

TEST_P(HanaFunctionTable, ParsesToExpectedTree) {
  const Case& c = GetParam();
  EXPECT_EQ(expr_text(c.sql, D::Hana), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Regex, HanaFunctionTable,
    ::testing::Values(
        Case{"LOCATE_REGEXPR(START 'a' IN s)",
             "RegexpInstr(options={source_dialect=hana, source_name=\"LOCATE_REGEXPR\", "
             "position_after=false}, s, expression='a')"},
        Case{"LOCATE_REGEXPR(AFTER 'a' FLAG 'i' IN s FROM 3 OCCURRENCE 2 GROUP 1)",
             "RegexpInstr(options={source_dialect=hana, source_name=\"LOCATE_REGEXPR\", "
             "position_after=true}, s, expression='a', position=3, occurrence=2, parameters='i', group=1)"},
        Case{
            "SUBSTR_REGEXPR(START IN s)",
            "RegexpExtract(options={source_dialect=hana, source_name=\"SUBSTR_REGEXPR\"}, s, pattern=START)"},
        Case{"REPLACE_REGEXPR('a' IN s WITH 'b' OCCURRENCE ALL)",
             "RegexpReplace(options={source_dialect=hana, source_name=\"REPLACE_REGEXPR\", "
             "occurrence=Var(\"ALL\")}, s, pattern='a', replacement='b')"},
        Case{"REPLACE_REGEXPR('a' IN s)", "error: REPLACE_REGEXPR requires WITH replacement"},
        Case{"OCCURRENCES_REGEXPR('a' IN s OCCURRENCE 2)",
             "error: Clause is not supported by this HANA regular-expression operation"},
        Case{"LOCATE_REGEXPR('a' IN s WITH 'x')",
             "error: Clause is not supported by this HANA regular-expression operation"},
        Case{"REPLACE_REGEXPR('a' IN s WITH 'b' GROUP 1)",
             "error: Clause is not supported by this HANA regular-expression operation"},
        Case{"SUBSTR_REGEXPR('a' FLAG 'i' IN s FROM 2 OCCURRENCE 3 GROUP 1)",
             "RegexpExtract(options={source_dialect=hana, source_name=\"SUBSTR_REGEXPR\", start=2, "
             "occurrence=3, flags='i'}, s, pattern='a', group=1)"},
        Case{"SUBSTR_REGEXPR('a' IN s GROUP 1 FROM 2)",
             "error: Expected RParen, got From ('FROM') near [s GROUP 1 FROM 2)]"},
        Case{"LOCATE_REGEXPR(a = b IN s)",
             "error: Expected In, got Eq ('=') near [LOCATE_REGEXPR(a = b IN s]"},
        Case{"x NOT LIKE_REGEXPR 'a' FLAG 'i'",
             "RegexpLike(options={source_dialect=hana, source_name=\"LIKE_REGEXPR\", negated=true}, x, "
             "pattern='a', flags='i')"}));

INSTANTIATE_TEST_SUITE_P(
    TimeZone, HanaFunctionTable,
    ::testing::Values(
        Case{"UTCTOLOCAL(ts, 'EST')", "Function(source_dialect=hana, name=\"UTCTOLOCAL\", args=[ts, 'EST'])"},
        Case{
            "UTCTOLOCAL(ts, 'EST' NULL ON ERROR)",
            "Function(on_error={kind=\"NULL\"}, source_dialect=hana, name=\"UTCTOLOCAL\", args=[ts, 'EST'])"},
        Case{"UTCTOLOCAL(ts, 'EST', ERROR ON ERROR)",
             "Function(on_error={kind=\"ERROR\"}, source_dialect=hana, name=\"UTCTOLOCAL\", args=[ts, "
             "'EST'])"},
        Case{"LOCALTOUTC(ts, 'CET', DEFAULT '1970-01-01' ON ERROR)",
             "Function(on_error={kind=\"DEFAULT\", value='1970-01-01'}, source_dialect=hana, "
             "name=\"LOCALTOUTC\", args=[ts, 'CET'])"},
        Case{"UTCTOLOCAL(ts, NULL)", "Function(source_dialect=hana, name=\"UTCTOLOCAL\", args=[ts, Null])"},
        Case{"UTCTOLOCAL(ERROR ON ERROR)", "error: HANA timezone conversion expects one to four arguments"},
        Case{"UTCTOLOCAL(a, b, c, d, e)", "error: HANA timezone conversion expects one to four arguments"},
        Case{"UTCTOLOCAL(ts NULL ON ERROR x)",
             "error: Expected RParen, got Var ('x') near [NULL ON ERROR x)]"},
        Case{"UTCTOLOCAL(ts 'EST')", "error: Expected comma or timezone error clause"},
        Case{"UTCTOLOCAL(ts, 'EST', NULL ON FAILURE)", "error: Expected ON ERROR"}));

INSTANTIATE_TEST_SUITE_P(
    Hierarchy, HanaFunctionTable,
    ::testing::Values(
        Case{"HIERARCHY(SOURCE h)", "Hierarchy(source_dialect=hana, name=\"HIERARCHY\", source=Table(...))"},
        Case{"HIERARCHY(SOURCE h MULTIPARENT)",
             "Hierarchy(source_dialect=hana, name=\"HIERARCHY\", source=Table(...), multiparent=\"\")"},
        Case{"HIERARCHY(SOURCE h MULTIPARENT LEAVES ONLY ORPHAN adopt CYCLE breakup CACHE FORCE)",
             "Hierarchy(source_dialect=hana, name=\"HIERARCHY\", source=Table(...), multiparent=\"LEAVES "
             "ONLY\", orphan=\"ADOPT\", cycle=\"BREAKUP\", cache=\"CACHE FORCE\")"},
        Case{"HIERARCHY(SOURCE h ORPHAN KEEP)", "error: Expected HANA ORPHAN handling"},
        Case{"HIERARCHY(SOURCE h CYCLE x)", "error: Expected HANA CYCLE handling"},
        Case{"HIERARCHY(SOURCE h DEPTH 2 ORPHAN ROOT)", "error: HANA DEPTH and ORPHAN cannot be combined"},
        Case{"HIERARCHY_SPANTREE(SOURCE h CYCLE BREAKUP)",
             "error: HIERARCHY_SPANTREE has no MULTIPARENT, ORPHAN, or CYCLE clauses"},
        Case{"HIERARCHY_SPANTREE(SOURCE h DEPTH 2 NO CACHE)",
             "Hierarchy(source_dialect=hana, name=\"HIERARCHY_SPANTREE\", source=Table(...), depth=2, "
             "cache=\"NO CACHE\")"},
        Case{"HIERARCHY(h)", "error: Expected SOURCE in HANA hierarchy"},
        Case{"HIERARCHY(SOURCE h DEPTH 2 START WHERE x)",
             "error: Expected RParen, got Start ('START') near [h DEPTH 2 START WHERE x)]"}));

INSTANTIATE_TEST_SUITE_P(
    Json, HanaFunctionTable,
    ::testing::Values(
        Case{"JSON_VALUE(doc, '$.a' RETURNING INTEGER DEFAULT 0 ON EMPTY ERROR ON ERROR)",
             "JSONValue(source_dialect=hana, options={on_empty={kind=\"DEFAULT\", value=0}, "
             "on_error={kind=\"ERROR\"}}, doc, path='$.a', "
             "returning=DataType(Hana(hana_type={name=\"INT\"})))"},
        Case{"JSON_VALUE(doc, '$.a' NULL ON ERROR DEFAULT 0 ON EMPTY)",
             "JSONValue(source_dialect=hana, options={on_empty={kind=\"DEFAULT\", value=0}, "
             "on_error={kind=\"NULL\"}}, doc, path='$.a')"},
        Case{"JSON_QUERY(doc, '$.a' WITH CONDITIONAL ARRAY WRAPPER EMPTY OBJECT ON EMPTY ERROR ON ERROR)",
             "JsonQuery(source_dialect=hana, options={wrapper=\"WITH CONDITIONAL ARRAY\", "
             "on_empty={kind=\"EMPTY OBJECT\"}, on_error={kind=\"ERROR\"}}, doc, path='$.a')"},
        Case{"JSON_QUERY(doc, p without array wrapper)",
             "JsonQuery(source_dialect=hana, options={wrapper=\"WITHOUT ARRAY\"}, doc, path=p)"},
        Case{"JSON_QUERY(doc, p WITHOUT CONDITIONAL WRAPPER)", "error: Expected WRAPPER"},
        Case{"JSON_QUERY(doc, p EMPTY ON EMPTY)", "error: Expected ARRAY or OBJECT"},
        Case{"JSON_QUERY(doc, p DEFAULT '[]' ON EMPTY)", "error: JSON_QUERY has no DEFAULT behavior"},
        Case{"JSON_VALUE(doc, p NULL ON ERROR ERROR ON ERROR)", "error: Duplicate JSON behavior clause"},
        Case{"JSON_VALUE(doc, p NULL ON NOTHING)", "error: Expected EMPTY or ERROR after ON"},
        Case{"JSON_VALUE(doc, p EMPTY ARRAY ON EMPTY)",
             "error: Expected RParen, got Var ('EMPTY') near [doc, p EMPTY ARRAY ON EMPTY]"},
        Case{"JSON_VALUE(doc, p DEFAULT a = b ON EMPTY)",
             "error: Expected On, got Eq ('=') near [p DEFAULT a = b ON EMPTY]"},
        Case{"JSON_VALUE(doc)", "error: Expected Comma, got RParen (')') near [JSON_VALUE(doc)]"},
        Case{"JSON_TABLE(doc, '$' COLUMNS ())", "error: Expected identifier, got RParen"},
        Case{"JSON_TABLE(doc, '$' COLUMNS (a INT))", "error: Expected PATH in JSON_TABLE column"},
        Case{"JSON_TABLE(doc, '$' COLUMNS (NESTED '$.x' COLUMNS (a INT PATH '$')))",
             "error: Expected PATH in JSON_TABLE column"},
        Case{"JSON_TABLE(doc, '$')", "error: Expected COLUMNS in JSON_TABLE"},
        Case{"JSON_TABLE(doc, '$' COLUMNS (a NCLOB FORMAT JSON ENCODING UTF64 PATH '$'))",
             "error: Expected UTF8, UTF16, or UTF32"},
        Case{"JSON_TABLE(doc, '$' COLUMNS (a NVARCHAR(10) PATH '$' WITH WRAPPER))",
             "error: Expected RParen, got With ('WITH') near [) PATH '$' WITH WRAPPER))]"}));

// The full JSON_TABLE example: four columns of every shape and the table's
// own options.
TEST(HanaJsonTable, ReadsEveryColumnShape) {
  const std::string text = expr_text(
      "JSON_TABLE(doc, '$.items[*]' COLUMNS (id FOR ORDINALITY, name NVARCHAR(100) PATH '$.name' NULL ON "
      "EMPTY, "
      "js NCLOB FORMAT JSON ENCODING UTF8 PATH '$.j' WITH WRAPPER, NESTED PATH '$.tags[*]' COLUMNS (tag "
      "NVARCHAR(20) PATH '$')) ERROR ON ERROR)",
      D::Hana);
  for (const char* part : {"JSONColumnDef(source_dialect=hana, Identifier(name=\"id\"), ordinality=TRUE)",
                           "options={on_empty={kind=\"NULL\"}}, Identifier(name=\"name\"), path='$.name'",
                           "encoding=\"UTF8\", source_dialect=hana, options={wrapper=\"WITH\"}, "
                           "Identifier(name=\"js\"), format_json=true, path='$.j'",
                           "JSONColumnDef(source_dialect=hana, path='$.tags[*]', nested_schema=JSONSchema",
                           "JSONTable(source_dialect=hana, options={on_error={kind=\"ERROR\"}}, doc"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n in " << text;
  }
}

// HANA JSON_TABLE and HIERARCHY stand in FROM too.
TEST(HanaTableFunctions, StandInFrom) {
  for (const char* sql :
       {"SELECT * FROM JSON_TABLE(doc, '$' COLUMNS (a INT PATH '$.a')) AS j",
        "SELECT * FROM HIERARCHY(SOURCE (SELECT node_id, parent_id FROM h) START WHERE parent_id "
        "IS NULL SIBLING ORDER BY ord DEPTH 3 CACHE FORCE)"}) {
    auto r = parse_one_sql(sql, D::Hana);
    EXPECT_TRUE(r.ok()) << sql << "\n -> " << (r.ok() ? "" : r.error().to_string());
  }
}

}  // namespace
}  // namespace tarnwick
