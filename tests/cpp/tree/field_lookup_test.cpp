// Typed field access by catalogue name: the field of the asked type, the
// value inside a present optional, and nullptr for an absent value, another
// type, an unknown name or a kind without fields.

#include "tree/field_lookup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/shared_records.h"

namespace {

namespace ast = tarnwick::ast;
using tarnwick::Expression;
using tarnwick::Kind;
using tarnwick::OptionalBox;
using tarnwick::field_lookup::field;

Expression column(std::string name) {
  ast::Identifier id{};
  id.name = std::move(name);
  return Expression::make<Kind::Identifier>(std::move(id));
}

Expression cast_node(bool with_format) {
  ast::Cast cast{};
  cast.this_ = column("x");
  cast.to = ast::DataType{ast::DataType::Int{}};
  if (with_format) cast.format = column("f");
  cast.inferred_type = ast::DataType{ast::DataType::Boolean{}};
  return Expression::make<Kind::Cast>(std::move(cast));
}

TEST(FieldLookup, FindsTheFieldOfTheAskedType) {
  Expression node = cast_node(true);
  ast::Cast& cast = node.get<Kind::Cast>();
  EXPECT_EQ(field<Expression>(node, "this"), &cast.this_);
  EXPECT_EQ(field<ast::DataType>(node, "to"), &cast.to);
  // A present optional answers with its value, or as itself.
  EXPECT_EQ(field<Expression>(node, "format"), &*cast.format);
  EXPECT_EQ(field<std::optional<Expression>>(node, "format"), &cast.format);
  EXPECT_EQ(field<ast::DataType>(node, "inferred_type"), &*cast.inferred_type);
  EXPECT_EQ(field<OptionalBox<ast::DataType>>(node, "inferred_type"), &cast.inferred_type);
  // Reading through a const node finds the same fields.
  const Expression& read = node;
  EXPECT_EQ(field<Expression>(read, "this"), &cast.this_);
}

TEST(FieldLookup, AnswersNothingForWhatTheNodeDoesNotHold) {
  Expression node = cast_node(false);
  const struct {
    const char* what;
    const void* found;
  } cases[] = {
      {"absent optional", field<Expression>(node, "format")}, {"another type", field<Expression>(node, "to")},
      {"unknown name", field<Expression>(node, "nothing")},   {"empty name", field<Expression>(node, "")},
      {"name prefix", field<Expression>(node, "th")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.found, nullptr) << c.what;
  EXPECT_NE(field<std::optional<Expression>>(node, "format"), nullptr);

  Expression unit = Expression::unit(Kind::Null);
  EXPECT_EQ(field<Expression>(unit, "this"), nullptr);
  Expression boxed = Expression::boxed(Kind::BracedWildcard, column("x"));
  EXPECT_EQ(field<Expression>(boxed, "this"), nullptr);
}

}  // namespace
