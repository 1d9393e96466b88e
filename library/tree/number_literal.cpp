/*
 * Reads literal nodes as signed text, integers or plain digits, giving an empty result when the
 * node or its text does not fit. signed_whole_number builds on signed_number_literal, which looks
 * through one negation, and number_literal_as_u32 leaves the parsing to unsigned_decimal_u32.
 * Results that hold a pointer or a view borrow the literal's own text, so the node must outlive
 * them.
 */
#include "tree/number_literal.h"

#include <cstddef>
#include <limits>
#include <variant>

#include "expressions/node_text.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"

namespace tarnwick {

std::optional<SignedNumberLiteral> signed_number_literal(const Expression& e) {
  const Expression* v = &e;
  const auto* neg = e.get_if<Kind::Neg>();
  if (neg) v = &neg->this_;
  const auto* lit = v->get_if<Kind::Literal>();
  const auto* number = lit ? std::get_if<ast::Literal::Number>(&lit->value) : nullptr;
  if (!number) return std::nullopt;
  return SignedNumberLiteral{&number->_0, neg != nullptr};
}

std::optional<std::int64_t> signed_whole_number(const Expression& e) {
  const std::optional<SignedNumberLiteral> number = signed_number_literal(e);
  if (!number) return std::nullopt;
  const std::string& digits = *number->text;
  // Eighteen digits reach at most 999999999999999999, below the 64-bit limit, so neither
  // std::stoll nor the negation after it can overflow. Leading zeros count towards the eighteen.
  if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const std::int64_t v = std::stoll(digits);
  return number->negative ? -v : v;
}

std::optional<std::int64_t> signed_integer_literal(const Expression& e) {
  constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
  const auto* neg = e.get_if<Kind::Neg>();
  std::optional<std::int64_t> n = number_literal_value(neg ? neg->this_ : e);
  // The least value is turned away before the negation, which would overflow on it.
  if (!n || *n == kLeast) return std::nullopt;
  return neg ? -*n : *n;
}

std::optional<std::uint32_t> unsigned_decimal_u32(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Testing after each digit keeps the value below 2^32 before the next multiplication, so text
    // of any length cannot wrap the 64-bit sum: 4294967295 passes, 4294967296 gives none.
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

std::string_view whole_number_digits(const Expression& e) {
  const auto* literal = e.get_if<Kind::Literal>();
  if (!literal) return {};
  std::string_view t;
  if (const auto* n = std::get_if<ast::Literal::Number>(&literal->value)) t = n->_0;
  if (const auto* s = std::get_if<ast::Literal::String>(&literal->value)) t = s->_0;
  if (t.empty() || t.find_first_not_of("0123456789") != std::string_view::npos) return {};
  while (t.size() > 1 && t.front() == '0') t.remove_prefix(1);
  // The last digit always stays, so "007" gives "7" and "000" gives "0", which keeps zero apart
  // from the empty answer.
  return t;
}

std::optional<std::string> bit_string_hex_digits(std::string_view bits) {
  if (bits.empty()) return std::nullopt;
  // The outer modulo adds nothing when the bits already fill whole bytes. For 101 it adds five
  // zeros, and 00000101 reads as the nibbles 0 and 5.
  const std::string padded = std::string((8 - bits.size() % 8) % 8, '0') + std::string(bits);
  std::string digits;
  for (std::size_t i = 0; i < padded.size(); i += 4) {
    int nibble = 0;
    for (std::size_t k = i; k < i + 4; ++k) {
      if (padded[k] != '0' && padded[k] != '1') return std::nullopt;
      nibble = nibble * 2 + (padded[k] - '0');
    }
    digits.push_back("0123456789ABCDEF"[nibble]);
  }
  return digits;
}

}  // namespace tarnwick
