// Date formats for DuckDB's STRPTIME and STRFTIME: element tokens (YYYY,
// MM, HH24 ...) become percent codes, and the percent codes DuckDB reads
// otherwise (%F, %T, %i) are spelled out.
#include <string>
#include <string_view>

#include "expressions/nodes/leaves.h"
#include "transforms/duckdb/duckdb_rewrites.h"
#include "transforms/format_tokens.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

std::string convert_format_tokens(std::string_view text) {
  return convert_format(text, FormatStyle::ElementTokens, FormatStyle::Strftime).text;
}

Result<Expression> convert_format_literal(Expression format) {
  if (const auto* lit = format.get_if<Kind::Literal>()) {
    if (const auto* s = lit->get_if<ast::Literal::String>()) {
      ConvertedFormat converted = convert_format(s->_0, FormatStyle::ElementTokens, FormatStyle::Strftime);
      if (!converted.exact) return refuse("the date format '" + s->_0 + "'", "duckdb");
      return make_string_literal(std::move(converted.text));
    }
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
