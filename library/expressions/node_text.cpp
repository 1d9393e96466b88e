/*
 * Reads a value or a name straight off a node by testing its kind; no state is kept, and a node
 * that does not fit gives nullopt or an empty string.
 */
#include "expressions/node_text.h"

#include <charconv>
#include <string_view>
#include <variant>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "stack.h"

namespace tarnwick {

std::optional<std::int64_t> number_literal_value(const Expression& expression) {
  const ast::Literal* literal = expression.get_if<Kind::Literal>();
  if (!literal) return std::nullopt;
  const auto* number = std::get_if<ast::Literal::Number>(&literal->value);
  if (!number) return std::nullopt;
  std::string_view text = number->_0;
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    // Only one sign is taken off, so "+-5" fails the digit test below and a lone "-" is left
    // empty.
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  // Parse the magnitude unsigned so that the most negative value fits.
  std::uint64_t magnitude = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  if (negative) {
    // The limit is 2^63, one above INT64_MAX; subtracting while still unsigned wraps instead of
    // overflowing, so 2^63 becomes INT64_MIN.
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1) return std::nullopt;
    return static_cast<std::int64_t>(0 - magnitude);
  }
  if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

std::string dotted_column_name(const Expression& expression) {
  if (const ast::Column* column = expression.get_if<Kind::Column>()) {
    if (column->table) return column->table->name + "." + column->name.name;
    return column->name.name;
  }
  // Recurses once per dot, hence the stack growth. A base of another kind contributes an empty
  // string, so the result then starts with ".".
  if (const ast::DotAccess* dot = expression.get_if<Kind::Dot>()) {
    return stack::grow_stack([&] { return dotted_column_name(dot->this_); }) + "." + dot->field.name;
  }
  return std::string();
}

}  // namespace tarnwick
