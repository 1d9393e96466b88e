// The typing of one SELECT branch's projections for set operations.
#include "optimizer/set_operation_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

using D = DialectType;
using DT = ast::DataType;

// Without a dialect the text is parsed as Generic, but the missing value itself is handed on, so
// projection_types is also tested with no dialect at all.
std::vector<ProjectionType> types_of(const std::string& sql, std::optional<D> dialect) {
  auto r = parse_one_sql(sql, dialect.value_or(D::Generic));
  EXPECT_TRUE(r.ok()) << sql;
  // The failure above is not fatal, so this return keeps the next line from reading a result that
  // holds no tree. Callers check the size of the list before they index it.
  if (!r.ok()) return {};
  return projection_types(r->get<Kind::Select>().expressions, dialect);
}

// Builds an expected DECIMAL(p, s). Leaving both values out stands for a DECIMAL with no stated
// precision or scale, as expected for PostgreSQL.
SetOpColumnState decimal(std::optional<std::uint32_t> p, std::optional<std::uint32_t> s) {
  return SetOpTyped{DT(DT::Decimal{p, s})};
}

TEST(ProjectionTypes, DecimalNumbersByDialect) {
  struct Case {
    const char* sql;
    std::optional<D> dialect;
    SetOpColumnState state;
  };
  // Precision counts the written digits and scale those after the point, so 12.50 is DECIMAL(4, 2)
  // with its trailing zero included, and "1." is DECIMAL(1, 0). An exponent makes the number a
  // DOUBLE even under MySQL. A string or NULL keeps a state of its own, because its type is
  // settled only when it meets the other branch, while a call to the unknown f gives a conflict.
  const std::vector<Case> cases = {
      {"SELECT 12.50", D::MySQL, decimal(4, 2)},
      {"SELECT 1.", D::MySQL, decimal(1, 0)},
      {"SELECT 12.50", D::Fabric, decimal(4, 2)},
      {"SELECT 12.50", D::PostgreSQL, decimal(std::nullopt, std::nullopt)},
      {"SELECT 1.5e3", D::MySQL, SetOpTyped{DT(DT::Double{})}},
      {"SELECT 12.50", D::DuckDB, SetOpTyped{DT(DT::Double{})}},
      {"SELECT 7", D::MySQL, SetOpTyped{DT(DT::Int{})}},
      {"SELECT 3000000000", std::nullopt, SetOpTyped{DT(DT::BigInt{})}},
      {"SELECT 'x'", D::MySQL, SetOpStringLiteral{"x"}},
      {"SELECT NULL", D::MySQL, SetOpNull{}},
      {"SELECT TRUE", D::MySQL, SetOpTyped{DT(DT::Boolean{})}},
      {"SELECT f(x)", D::MySQL, SetOpConflict{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    const auto types = types_of(c.sql, c.dialect);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].value_type, c.state);
  }
}

TEST(ProjectionTypes, SignsAreNotDigits) {
  using L = ast::Literal;
  // The literals are built by hand so that the signs are sure to be part of the number's text.
  // Counting them as digits would make "-0.5" a DECIMAL(3, 1); the digits 0 and 5 alone give (2,
  // 1). In "+-10.25" both signs are skipped, which leaves four digits, two of them after the
  // point.
  const std::vector<Expression> items = {Expression::make<Kind::Literal>(L(L::Number{"-0.5"})),
                                         Expression::make<Kind::Literal>(L(L::Number{"+-10.25"}))};
  const auto types = projection_types(items, D::TSQL);
  EXPECT_EQ(types[0].value_type, decimal(2, 1));
  EXPECT_EQ(types[1].value_type, decimal(4, 2));
}

TEST(ProjectionTypes, NamesAndDeclaredTypes) {
  const auto types = types_of(
      "SELECT CAST(x AS INT) AS y, * , a, t.b, \"q\"\"x\" AS \"Q\"\"1\", f(1), (('s'))", D::PostgreSQL);
  // Fatal, since the checks below index up to 6. The star counts as one projection and is not
  // expanded.
  ASSERT_EQ(types.size(), 7u);
  EXPECT_EQ(types[0].name, "y");
  ASSERT_TRUE(types[0].declared_type.has_value());
  EXPECT_TRUE(std::holds_alternative<DT::Int>(types[0].declared_type->value));
  // The cast's value type is the general inference: its target type.
  EXPECT_EQ(types[0].value_type, (SetOpColumnState{SetOpTyped{*types[0].declared_type}}));
  EXPECT_EQ(types[1].name, "*");
  EXPECT_EQ(types[2].name, "a");
  EXPECT_EQ(types[3].name, "b");
  // The alias wins over the column's own name, and it comes back in its quoted form, with the
  // inner quote still doubled.
  EXPECT_EQ(types[4].name, "\"Q\"\"1\"");
  // A call without an alias has an empty name instead of one made up from the function.
  EXPECT_EQ(types[5].name, "");
  // Both pairs of parentheses are looked through, so the literal is still seen as an untyped
  // string. With no cast around it there is no declared type.
  EXPECT_EQ(types[6].value_type, (SetOpColumnState{SetOpStringLiteral{"s"}}));
  EXPECT_FALSE(types[6].declared_type.has_value());
}

TEST(ProjectionTypes, StoredTypesAndUnknowns) {
  auto parsed = parse_one_sql("SELECT a, b", D::Generic);
  ASSERT_TRUE(parsed.ok());
  // This is a copy of the projections, so the types set below do not touch the parsed tree.
  auto items = parsed->get<Kind::Select>().expressions;
  // A type already stored on the column is taken as it stands; without one, a bare column with no
  // schema would have nothing to infer from.
  items[0].get<Kind::Column>().inferred_type = DT(DT::Date{});
  DT::Array unknown_elements;
  unknown_elements.element_type = DT(DT::Unknown{});
  // An array whose element type is unknown does not count as typed, even though the outer type is
  // known, so the projection must end up as a conflict.
  items[1].get<Kind::Column>().inferred_type = DT(unknown_elements);
  const auto types = projection_types(items, D::Generic);
  EXPECT_EQ(types[0].value_type, (SetOpColumnState{SetOpTyped{DT(DT::Date{})}}));
  EXPECT_EQ(types[1].value_type, (SetOpColumnState{SetOpConflict{}}));
}

TEST(LiteralTypes, ByLiteralKind) {
  using L = ast::Literal;
  // The lowest value of a 32-bit integer is still an INT; 2147483648 on the next line is one past
  // the highest and becomes a BIGINT.
  EXPECT_TRUE(std::holds_alternative<DT::Int>(literal_type(L(L::Number{"-2147483648"})).value));
  EXPECT_TRUE(std::holds_alternative<DT::BigInt>(literal_type(L(L::Number{"2147483648"})).value));
  // The number is too large even for 64 bits. It must still give BIGINT rather than fail or turn
  // into a DOUBLE.
  EXPECT_TRUE(
      std::holds_alternative<DT::BigInt>(literal_type(L(L::Number{"99999999999999999999999"})).value));
  EXPECT_TRUE(std::holds_alternative<DT::Double>(literal_type(L(L::Number{"1e3"})).value));
  // A hexadecimal number is a BIGINT whatever its size, here 255, while a hexadecimal string is
  // binary data.
  EXPECT_TRUE(std::holds_alternative<DT::BigInt>(literal_type(L(L::HexNumber{"0xFF"})).value));
  EXPECT_TRUE(std::holds_alternative<DT::VarBinary>(literal_type(L(L::HexString{"FF"})).value));
  EXPECT_TRUE(std::holds_alternative<DT::VarChar>(literal_type(L(L::NationalString{"x"})).value));
  EXPECT_TRUE(std::holds_alternative<DT::Date>(literal_type(L(L::Date{"2024-01-01"})).value));
  EXPECT_EQ(literal_type(L(L::Datetime{"2024-01-01 00:00:00"})), DT(DT::Custom{"DATETIME"}));
}

}  // namespace
}  // namespace tarnwick
