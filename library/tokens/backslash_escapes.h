// The backslash escapes of quoted text: one table of the one-character
// escapes (\n, \Z, \%, ...) read by the tokenizer for the strings of the
// readers with backslash escapes, and the value of an escape string
// (E'...'), which the tokenizer keeps as written and the generator reads
// for a target without escape strings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// Which one-character escapes a body reads.
enum class BackslashEscapeSet : std::uint8_t {
  // A string where backslashes escape: \' \" \\ \0 \n \r \t \Z \a \b \f \v,
  // and \% \_, which keep their backslash (a LIKE pattern reads them as the
  // characters themselves, any other place as two characters).
  Full,
  // The double-quoted body of a prefixed string: \' \" \\ \0 \n \r \t.
  PrefixedDouble,
  // An escape string's body: \b \f \n \r \t (its digits, \x, \u and \U
  // are codes, and any other character stands for itself).
  EscapeString,
};

namespace backslash_escape_detail {
struct Row {
  char after;       // the character after the backslash
  char value;       // the character the escape stands for
  std::uint8_t in;  // bit per BackslashEscapeSet
};
constexpr std::uint8_t bit(BackslashEscapeSet s) {
  return static_cast<std::uint8_t>(1u << static_cast<unsigned>(s));
}
constexpr std::uint8_t kFull = bit(BackslashEscapeSet::Full);
constexpr std::uint8_t kDouble = bit(BackslashEscapeSet::PrefixedDouble);
constexpr std::uint8_t kEscape = bit(BackslashEscapeSet::EscapeString);
// The value of an escape that stands for the backslash and its character.
constexpr char kBackslashKept = '\\';
inline constexpr std::array<Row, 14> kRows = {{
    {'"', '"', kFull | kDouble},
    {'\'', '\'', kFull | kDouble},
    {'\\', '\\', kFull | kDouble},
    {'0', '\0', kFull | kDouble},
    {'n', '\n', kFull | kDouble | kEscape},
    {'r', '\r', kFull | kDouble | kEscape},
    {'t', '\t', kFull | kDouble | kEscape},
    {'%', kBackslashKept, kFull},
    {'_', kBackslashKept, kFull},
    {'Z', '\x1A', kFull},
    {'a', '\a', kFull},
    {'b', '\b', kFull | kEscape},
    {'f', '\f', kFull | kEscape},
    {'v', '\v', kFull},
}};
}  // namespace backslash_escape_detail

// The character a one-character backslash escape of `set` stands for, or -1
// for a character that is no such escape there. An escape that keeps its
// backslash (\% and \_) gives the backslash, and the character follows it in
// the value.
constexpr int backslash_escape_char(char32_t c, BackslashEscapeSet set) {
  for (const backslash_escape_detail::Row& row : backslash_escape_detail::kRows) {
    if (static_cast<char32_t>(static_cast<unsigned char>(row.after)) == c)
      return (row.in & backslash_escape_detail::bit(set)) != 0 ? static_cast<unsigned char>(row.value) : -1;
  }
  return -1;
}

// The value of an escape-string body as PostgreSQL reads it: the escapes of
// `EscapeString`, one to three octal digits, \x with one or two hexadecimal
// digits (both give one byte), \u with four and \U with eight hexadecimal
// digits (a surrogate pair makes one character), and any other character
// after a backslash stands for itself. Nothing when the bytes are no text
// value: a NUL, a cut escape, a lone surrogate or bytes that are not UTF-8.
std::optional<std::string> escape_string_value(std::string_view body);

}  // namespace tarnwick
