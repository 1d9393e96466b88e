// Values and texts read off small nodes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

#include "expressions/node_text.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {
namespace {

// Checks two readers of small nodes: one turns a number literal into a 64-bit integer, the other
// joins a column and its dot accesses into a name. The number helper builds the literal from raw
// text, so malformed numbers can be tried without a parser.
Expression number(std::string text) {
  return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::Number{std::move(text)}));
}

TEST(TextFunctions, NumberLiteralValue) {
  EXPECT_EQ(number_literal_value(number("-12")), -12);
  EXPECT_EQ(number_literal_value(number("+7")), 7);
  EXPECT_EQ(number_literal_value(number("-9223372036854775808")), INT64_MIN);
  EXPECT_EQ(number_literal_value(number("9223372036854775807")), INT64_MAX);
  // Covers missing digits, fractions, exponents, double signs and values past INT64_MAX, the first
  // of them by just one.
  for (const char* bad : {"-", "", "1.0", "1e3", "9223372036854775808", "+-1", "99999999999999999999"})
    EXPECT_FALSE(number_literal_value(number(bad)).has_value()) << bad;
  // Digits in a string literal don't count as a number.
  EXPECT_FALSE(number_literal_value(Expression::make<Kind::Literal>(ast::Literal(ast::Literal::String{"12"})))
                   .has_value());
}

TEST(TextFunctions, DottedColumnName) {
  ast::Column column;
  column.name.name = "b";
  column.table = ast::Identifier{};
  column.table->name = "a";
  ast::DotAccess dot;
  dot.this_ = Expression::make<Kind::Column>(std::move(column));
  dot.field.name = "c";
  EXPECT_EQ(dotted_column_name(Expression::make<Kind::Dot>(std::move(dot))), "a.b.c");
  // A node that isn't a column path gives an empty string.
  EXPECT_EQ(dotted_column_name(number("1")), "");
}

}  // namespace
}  // namespace tarnwick
