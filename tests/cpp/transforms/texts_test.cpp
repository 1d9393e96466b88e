// Short texts of literals and expressions: quotes inside are doubled, so a
// text never turns into SQL code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "parser/parse.h"
#include "transforms/engine_texts.h"

namespace tarnwick {
namespace {

// Checks the short texts of literals, columns and NULL, which the tested functions write into a
// string passed in by the caller. This helper starts each literal with a fresh string.
std::string literal_text(ast::Literal lit) {
  std::string out;
  format_literal(lit, out);
  return out;
}

TEST(ShortTexts, LiteralForms) {
  using L = ast::Literal;
  struct Case {
    L literal;
    const char* text;
  };
  // A dollar-quoted body that contains $$ would end its own quoting, so a$$b' falls back to single
  // quotes with the inner one doubled. The triple-quoted form carries its quote character as a
  // second field, written three times on each side.
  const std::vector<Case> cases = {
      {L{L::String{"it's"}}, "'it''s'"},
      {L{L::Number{"42"}}, "42"},
      {L{L::HexString{"AB"}}, "X'AB'"},
      {L{L::HexNumber{"ff"}}, "0xff"},
      {L{L::Date{"2024-01-01"}}, "DATE '2024-01-01'"},
      {L{L::NationalString{"x'); DROP TABLE t; --"}}, "N'x''); DROP TABLE t; --'"},
      {L{L::TripleQuotedString{"abc", "'"}}, "'''abc'''"},
      {L{L::DollarString{"body"}}, "$$body$$"},
      {L{L::DollarString{"a$$b'"}}, "'a$$b'''"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(literal_text(c.literal), c.text);
  }
}

TEST(ShortTexts, NamesAndColumns) {
  // Quoting follows the flag of each name part: the column is quoted and its inner quote doubled,
  // while the table stays bare.
  ast::KindRecord<Kind::Column>::type col;
  col.name.name = "c\"x";
  col.name.quoted = true;
  col.table = ast::Identifier{};
  col.table->name = "t";
  std::string out;
  expression_short_text(Expression::make<Kind::Column>(col), out);
  EXPECT_EQ(out, "t.\"c\"\"x\"");

  // The string still holds the column text, which must not mix with the next result.
  out.clear();
  expression_short_text(Expression::unit(Kind::Null), out);
  EXPECT_EQ(out, "NULL");
}

}  // namespace
}  // namespace tarnwick
