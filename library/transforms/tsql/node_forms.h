// Small node forms the T-SQL and Fabric transforms build: parentheses,
// casts, custom type names, number literals, and the upper-cased name a call
// is matched by.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"

namespace tarnwick::tsql {

// CAST(e AS type): no format, no default, not the double-colon form.
Expression cast_to(Expression e, ast::DataType type);
inline ast::DataType custom_type(std::string name) {
  return ast::DataType{ast::DataType::Custom{std::move(name)}};
}
inline Expression type_node(ast::DataType type) { return Expression::make<Kind::DataType>(std::move(type)); }
// A number literal of the decimal form of n.
Expression number(std::int64_t n);
// GETDATE().
Expression make_getdate_call();

// The full Unicode upper-casing of a name, kept on the stack for the short
// ASCII names calls have; a longer or non-ASCII name takes the general
// mapping.
class UpperName {
 public:
  explicit UpperName(std::string_view name);
  UpperName(const UpperName&) = delete;
  UpperName& operator=(const UpperName&) = delete;
  std::string_view view() const { return view_; }

 private:
  std::array<char, 32> buffer_{};
  std::string heap_;
  std::string_view view_;
};

}  // namespace tarnwick::tsql
