// JSON_TABLE in FROM. The SQL/JSON calls read as expressions (the query
// form with its clause loop, the unary form, the constructors and
// JSON_TABLE with its COLUMNS clause), each with its tree text, are the case
// file tests/data/cases/parser_call_form_trees.txt.
#include <gtest/gtest.h>

#include <string>

#include "expressions/nodes/queries.h"
#include "parser/parse.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using test_support::tree_text;
using D = DialectType;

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
