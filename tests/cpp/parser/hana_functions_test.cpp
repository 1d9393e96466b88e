// The HANA JSON_TABLE with every column shape, and the HANA table functions
// in FROM. The HANA calls with keyword clauses inside the parentheses, each
// with its tree text, are the case file
// tests/data/cases/parser_hana_function_trees.txt.
#include <gtest/gtest.h>

#include <string>

#include "expressions/records_fwd.h"
#include "parser/parse.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using test_support::expr_text;
using D = DialectType;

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
