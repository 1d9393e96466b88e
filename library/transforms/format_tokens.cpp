#include "transforms/format_tokens.h"

#include <cstddef>

namespace tarnwick {

namespace {

struct TokenRow {
  std::string_view token;  // upper case; matched with ASCII letters folded
  std::string_view out;
};

// Tried in this order at each position; the first that matches is taken.
constexpr TokenRow kTokens[] = {
    {"YYYY", "yyyy"}, {"YY", "yy"}, {"MMMM", "mmmm"}, {"MON", "mon"}, {"HH24", "hh24"},
    {"HH12", "hh12"}, {"HH", "hh"}, {"MM", "mm"},     {"DD", "DD"},   {"DY", "dy"},
    {"MISS", "miss"}, {"MI", "mi"}, {"SS", "ss"},
};
constexpr TokenRow kTailTokens[] = {{"AM", "pm"}, {"PM", "pm"}, {"TZH", "tzh"}, {"TZM", "tzm"}};

char ascii_upper_char(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool token_at(std::string_view text, std::size_t pos, std::string_view token) {
  if (text.size() - pos < token.size()) return false;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (ascii_upper_char(text[pos + i]) != token[i]) return false;
  }
  return true;
}

}  // namespace

std::string normalize_format_tokens(std::string_view format) {
  std::string out;
  out.reserve(format.size() + 4);
  std::size_t pos = 0;
  while (pos < format.size()) {
    if (format[pos] == '"') {
      // Literal text: copied with its quotes, so that Snowflake reads it as
      // text and not as tokens (an unterminated quote runs to the end).
      const std::size_t close = format.find('"', pos + 1);
      const std::size_t end = close == std::string_view::npos ? format.size() : close + 1;
      out.append(format.substr(pos, end - pos));
      if (close == std::string_view::npos) out += '"';
      pos = end;
      continue;
    }
    bool matched = false;
    for (const TokenRow& row : kTokens) {
      if (token_at(format, pos, row.token)) {
        out += row.out;
        pos += row.token.size();
        matched = true;
        break;
      }
    }
    if (!matched && token_at(format, pos, "FF")) {
      const bool digit = pos + 2 < format.size() && format[pos + 2] >= '0' && format[pos + 2] <= '9';
      out += "ff";
      out += digit ? format[pos + 2] : '9';
      pos += digit ? 3 : 2;
      matched = true;
    }
    if (!matched) {
      for (const TokenRow& row : kTailTokens) {
        if (token_at(format, pos, row.token)) {
          out += row.out;
          pos += row.token.size();
          matched = true;
          break;
        }
      }
    }
    if (!matched) out += format[pos++];
  }
  return out;
}

std::string strftime_format_to_snowflake(std::string_view format) {
  std::string out;
  out.reserve(format.size() + 8);
  for (std::size_t pos = 0; pos < format.size(); ++pos) {
    if (format[pos] != '%' || pos + 1 == format.size()) {
      out += format[pos];
      continue;
    }
    std::string_view code;
    switch (format[pos + 1]) {
      case 'Y':
        code = "yyyy";
        break;
      case 'y':
        code = "yy";
        break;
      case 'm':
        code = "mm";
        break;
      case 'M':
        code = "mmmm";
        break;
      case 'b':
        code = "mon";
        break;
      case 'd':
        code = "DD";
        break;
      case 'a':
        code = "DY";
        break;
      case 'w':
        code = "dy";
        break;
      case 'H':
        code = "hh24";
        break;
      case 'i':
        code = "mi";
        break;
      case 'S':
      case 's':
        code = "ss";
        break;
      case 'f':
        code = "ff";
        break;
      case 'T':
        code = "hh24:mi:ss";
        break;
      default:
        break;
    }
    if (code.empty()) {
      out += format[pos];
      out += format[pos + 1];
    } else {
      out += code;
    }
    ++pos;
  }
  return out;
}

}  // namespace tarnwick
