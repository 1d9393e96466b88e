#include "tree/number_literal.h"

#include <variant>

#include "expressions/nodes/leaves.h"

namespace tarnwick {

std::optional<std::uint32_t> unsigned_decimal_u32(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t> number_literal_as_u32(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return std::nullopt;
  const auto* number = std::get_if<ast::Literal::Number>(&lit->value);
  return number ? unsigned_decimal_u32(number->_0) : std::nullopt;
}

}  // namespace tarnwick
