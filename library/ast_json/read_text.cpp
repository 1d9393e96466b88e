/*
 * Builds the wording of refusals as plain strings. UTF-8 decoding sits at the bottom: quoting uses
 * it to choose between copying a character and escaping it, and the one-character test uses it to
 * measure text. Number formatting and quoting feed the description of a refused value, which the
 * invalid-type and invalid-value templates join with what was expected. The functions share no
 * mutable state, and the helpers that take an output string append to it, so a caller can build
 * one message in steps.
 */
#include "ast_json/read_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <type_traits>
#include <utility>
#include <variant>

#include "message_text.h"

namespace tarnwick::ast_json::detail {

namespace {

// Both ends belong to the range.
struct EscapedRange {
  std::uint32_t first;
  std::uint32_t last;
};

#include "ast_json/escaped_ranges.inc"

bool escaped(std::uint32_t cp) {
  // ASCII is settled without the table: 0x00 to 0x1F and 0x7F are escaped, 0x20 to 0x7E are not.
  if (cp < 0x20 || cp == 0x7F) return true;
  if (cp < 0x80) return false;
  // Finds the first range that starts after `cp`, so the range before it is the only one that can
  // hold `cp`. This needs the table sorted by `first` and free of overlaps.
  const auto* it = std::upper_bound(std::begin(kEscapedRanges), std::end(kEscapedRanges), cp,
                                    [](std::uint32_t c, const EscapedRange& r) { return c < r.first; });
  // The iterator equals the beginning when `cp` lies below the first range; testing that first
  // keeps `std::prev` inside the table.
  return it != std::begin(kEscapedRanges) && cp <= std::prev(it)->last;
}

void append_code_escape(std::string& out, std::uint32_t cp) {
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, cp, 16).ptr;
  out += "\\u{";
  out.append(digits, end);
  out += '}';
}

// The code point that starts at `s[i]` and its length in bytes; 0 bytes
// when the bytes there are no UTF-8.
std::pair<std::uint32_t, std::size_t> decode(std::string_view s, std::size_t i) {
  // Plain `char` may be signed, and a byte such as 0xC3 would then be negative in the comparisons
  // and shifts below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  std::size_t n = 0;
  std::uint32_t cp = 0;
  // The smallest code point that needs this many bytes, used below to refuse overlong forms.
  std::uint32_t min = 0;
  if (b < 0x80) return {b, 1};
  if ((b & 0xE0) == 0xC0) {
    n = 2, cp = b & 0x1F, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3, cp = b & 0x0F, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4, cp = b & 0x07, min = 0x10000;
  } else {
    return {0, 0};
  }
  // Has to come before the continuation bytes are read: a sequence cut off by the end of the text
  // would otherwise be read past its end.
  if (i + n > s.size()) return {0, 0};
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {0, 0};
    // Each continuation byte adds six bits: C3 A9 starts with 3, then gives (3 << 6) | 0x29 =
    // 0xE9.
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Well-formed bits can still be no UTF-8: C0 80 gives 0, below the two-byte minimum, and ED A0
  // 80 gives the surrogate 0xD800.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return {0, 0};
  return {cp, n};
}

}  // namespace

bool one_code_point(std::string_view text) {
  if (text.empty()) return false;
  const auto [cp, length] = decode(text, 0);
  // A letter followed by a separate combining mark is two code points and fails here, as the first
  // one ends before the text does.
  return length != 0 && length == text.size();
}

void append_float(std::string& out, double d) {
  if (std::isnan(d)) {
    out += "NaN";
    return;
  }
  if (std::isinf(d)) {
    out += d < 0 ? "-inf" : "inf";
    return;
  }
  // The shortest digits that read back as `d`, and the exponent of the first.
  char buf[40];
  const auto end = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific).ptr;
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  // The sign is read from the text, not from a comparison with zero, so negative zero keeps it.
  if (text.front() == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  const std::size_t e_at = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e_at)) {
    if (c != '.') digits += c;
  }
  // The exponent text looks like "+02", which `atoi` reads as 2. The temporary string supplies the
  // terminator that a view lacks.
  const int exponent = std::atoi(std::string(text.substr(e_at + 1)).c_str());
  if (exponent >= -5 && exponent <= 15) {
    if (exponent < 0) {
      out += "0.";
      // For 0.00025 the digits are "25" and the exponent -4, so three zeros go between the point
      // and the digits.
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else {
      // The number of digits before the point. 1500 has digits "15" and needs 4, so two zeros and
      // ".0" are added; 123.45 has "12345" and needs 3, so the point falls inside the digits.
      const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
        out += ".0";
      } else {
        out.append(digits, 0, whole);
        out += '.';
        out.append(digits, whole);
      }
    }
    return;
  }
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out.append(digits, 1);
  }
  out += exponent < 0 ? "e-" : "e+";
  out += std::to_string(std::abs(exponent));
}

void append_quoted(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto [cp, length] = decode(text, i);
    if (length == 0) {
      append_code_escape(out, 0xDC00 + static_cast<unsigned char>(text[i]));
      ++i;
      continue;
    }
    switch (cp) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case 0:
        out += "\\0";
        break;
      default:
        if (escaped(cp)) {
          append_code_escape(out, cp);
        } else {
          out.append(text, i, length);
        }
    }
    i += length;
  }
  out += '"';
}

std::string found(const JsonValue& v) {
  std::string out;
  std::visit(
      [&out](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          out = "null";
        } else if constexpr (std::is_same_v<T, bool>) {
          out = x ? "boolean `true`" : "boolean `false`";
        } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t>) {
          out = "integer `" + std::to_string(x) + "`";
        } else if constexpr (std::is_same_v<T, double>) {
          out = "floating point `";
          append_float(out, x);
          out += '`';
        } else if constexpr (std::is_same_v<T, std::string>) {
          out = "string ";
          append_quoted(out, x);
        } else if constexpr (std::is_same_v<T, JsonValue::Array>) {
          out = "sequence";
        } else {
          out = "map";
        }
      },
      v.storage());
  return out;
}

std::string name_list(std::span<const std::string_view> names) {
  std::string out;
  const auto quoted = [&out](std::string_view name) {
    out += '`';
    out += name;
    out += '`';
  };
  if (names.size() == 1) {
    quoted(names[0]);
  } else if (names.size() == 2) {
    quoted(names[0]);
    out += " or ";
    quoted(names[1]);
  } else {
    out = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) out += ", ";
      quoted(names[i]);
    }
  }
  return out;
}

std::string elements(std::size_t n) { return std::to_string(n) + (n == 1 ? " element" : " elements"); }

std::string invalid_type(const JsonValue& v, std::string_view expected) {
  return "invalid type: " + found(v) + ", expected " + std::string(expected);
}

std::string invalid_value(const JsonValue& v, std::string_view expected) {
  return "invalid value: " + found(v) + ", expected " + std::string(expected);
}

std::string invalid_length(std::size_t n, std::string_view expected) {
  return "invalid length " + std::to_string(n) + ", expected " + std::string(expected);
}

std::string missing_field(std::string_view key) { return "missing field `" + std::string(key) + "`"; }

std::string duplicate_field(std::string_view key) { return "duplicate field `" + std::string(key) + "`"; }

std::string unknown_variant(std::string_view name, std::span<const std::string_view> names) {
  // The name comes from the input: it is shown as every message shows input
  // text, so the message stays short whatever its length.
  std::string out = "unknown variant `";
  append_message_text(out, name);
  out += "`, expected ";
  out += name_list(names);
  return out;
}

}  // namespace tarnwick::ast_json::detail
