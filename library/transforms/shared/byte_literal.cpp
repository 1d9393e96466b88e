/*
 * Decodes the escapes of a byte string literal into raw bytes and writes each byte as two
 * upper-case hexadecimal digits. Decoding is all or nothing: one escape that does not read gives
 * no value, and the node then goes back unchanged. An empty body gives an empty digit string.
 */
#include "transforms/shared/byte_literal.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/leaves.h"

namespace tarnwick {

namespace {

int digit_value(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  // This also rejects digits too large for the base: '9' in base 8 gives 9, which is not below 8,
  // hence -1.
  return v < base ? v : -1;
}

// The bytes of a byte string's body as the reader keeps it: its characters'
// UTF-8 bytes, with the escapes of a bytes literal read (\n, \\, \', \x48,
// \110, ...). None for an escape of anything else (\u is no byte).
std::optional<std::string> body_bytes(std::string_view body) {
  std::string out;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\') {
      out.push_back(body[i]);
      continue;
    }
    if (++i == body.size()) return std::nullopt;
    const char e = body[i];
    switch (e) {
      case 'a':
        out.push_back('\a');
        break;
      case 'b':
        out.push_back('\b');
        break;
      case 'f':
        out.push_back('\f');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      case 'v':
        out.push_back('\v');
        break;
      case '\\':
      case '\'':
      case '"':
      case '?':
      case '`':
        out.push_back(e);
        break;
      case 'x':
      case 'X': {
        // Exactly two digits are needed, and the bounds are tested before each read: \x48 is 4 *
        // 16 + 8 = 72, the byte 'H'.
        const int hi = i + 1 < body.size() ? digit_value(body[i + 1], 16) : -1;
        const int lo = i + 2 < body.size() ? digit_value(body[i + 2], 16) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        break;
      }
      default: {
        // Three octal digits.
        int value = 0;
        // Here i already stands on the first digit, so \110 reads 1, 1, 0 as 72, and adding 2
        // leaves the last step to the loop. A letter such as u fails at its first digit.
        for (std::size_t k = 0; k < 3; ++k) {
          const int d = i + k < body.size() ? digit_value(body[i + k], 8) : -1;
          if (d < 0) return std::nullopt;
          value = value * 8 + d;
        }
        // Three octal digits reach 511: \400 is 256 and fits no byte.
        if (value > 0xFF) return std::nullopt;
        out.push_back(static_cast<char>(value));
        i += 2;
      }
    }
  }
  return out;
}

}  // namespace

Expression byte_string_as_hex(Expression node) {
  const auto* literal = node.get_if<Kind::Literal>();
  const auto* bytes = literal ? literal->get_if<ast::Literal::ByteString>() : nullptr;
  if (bytes == nullptr) return node;
  const std::optional<std::string> value = body_bytes(bytes->_0);
  if (!value) return node;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits;
  for (const char c : *value) {
    // Where char is signed, a byte such as 0xE9 would be negative and the shift would index before
    // the start of kHex.
    const auto b = static_cast<unsigned char>(c);
    digits.push_back(kHex[b >> 4]);
    digits.push_back(kHex[b & 0xF]);
  }
  return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::HexString{std::move(digits)}));
}

}  // namespace tarnwick
