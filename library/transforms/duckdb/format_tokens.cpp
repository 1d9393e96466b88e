// Date formats for DuckDB's STRPTIME and STRFTIME: element tokens (YYYY,
// MM, HH24 ...) become percent codes, and the percent codes DuckDB reads
// otherwise (%F, %T, %i) are spelled out.
#include <string>
#include <string_view>

#include "expressions/nodes/leaves.h"
#include "transforms/duckdb/duckdb_rewrites.h"
#include "transforms/format_tokens.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

// Longer tokens first where one begins another (MONTH before MON, MMMM
// before MM, HH24MISS before HH24 before HH, MISS before MI, YYYY before
// YY), so the longest token at a position wins. FF takes the digit after it
// (seven or more: nanoseconds).
constexpr FormatTokenCode kTokens[] = {
    {"HH24MISS", "%H%M%S"}, {"MMMM", "%B"}, {"MONTH", "%B"}, {"YYYY", "%Y"},   {"YY", "%y"},  {"MON", "%b"},
    {"HH24", "%H"},         {"HH12", "%I"}, {"HH", "%I"},    {"MISS", "%M%S"}, {"MI", "%M"},  {"MM", "%m"},
    {"DD", "%d"},           {"DY", "%a"},   {"SS", "%S"},    {"FF0", "%f"},    {"FF1", "%f"}, {"FF2", "%f"},
    {"FF3", "%f"},          {"FF4", "%f"},  {"FF5", "%f"},   {"FF6", "%f"},    {"FF7", "%n"}, {"FF8", "%n"},
    {"FF9", "%n"},          {"FF", "%f"},   {"PM", "%p"},    {"AM", "%p"},     {"TZH", "%z"}, {"TZM", ""},
};

}  // namespace

std::string convert_format_tokens(std::string_view text) {
  return replace_format_tokens(text, kTokens, TokenCase::Folded);
}

Expression convert_format_literal(Expression format) {
  if (const auto* lit = format.get_if<Kind::Literal>()) {
    if (const auto* s = lit->get_if<ast::Literal::String>())
      return make_string_literal(convert_format_tokens(s->_0));
  }
  return format;
}

Expression normalize_percent_format(const Expression& format) {
  const auto* lit = format.get_if<Kind::Literal>();
  const auto* s = lit ? lit->get_if<ast::Literal::String>() : nullptr;
  if (!s) return format;
  const std::string_view text = s->_0;
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[i + 1];
    if (c == 'F') {
      out += "%Y-%m-%d";
    } else if (c == 'T') {
      out += "%H:%M:%S";
    } else if (c == 'i') {
      out += "%M";
    } else {
      out += '%';
      // A multi-byte character after the sign is copied whole below.
      if (static_cast<unsigned char>(c) >= 0x80) continue;
      out += c;
    }
    ++i;
  }
  return make_string_literal(std::move(out));
}

}  // namespace tarnwick
