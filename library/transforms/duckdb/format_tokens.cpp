// Date formats for DuckDB's STRPTIME and STRFTIME: element tokens (YYYY,
// MM, HH24 ...) become percent codes, and the percent codes DuckDB reads
// otherwise (%F, %T, %i) are spelled out.
#include <array>
#include <string>
#include <string_view>

#include "expressions/nodes/leaves.h"
#include "text.h"
#include "transforms/duckdb/duckdb_rewrites.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

struct FormatToken {
  std::string_view token;
  std::string_view code;
};

// Longer tokens first where one begins another (MONTH before MON, MMMM
// before MM, HH24MISS before HH24 before HH, MISS before MI, YYYY before
// YY), so the longest token at a position wins. FF takes its digit apart.
constexpr std::array<FormatToken, 20> kTokens{{
    {"HH24MISS", "%H%M%S"}, {"MMMM", "%B"}, {"MONTH", "%B"}, {"YYYY", "%Y"},   {"YY", "%y"}, {"MON", "%b"},
    {"HH24", "%H"},         {"HH12", "%I"}, {"HH", "%I"},    {"MISS", "%M%S"}, {"MI", "%M"}, {"MM", "%m"},
    {"DD", "%d"},           {"DY", "%a"},   {"SS", "%S"},    {"FF", ""},       {"PM", "%p"}, {"AM", "%p"},
    {"TZH", "%z"},          {"TZM", ""},
}};

bool starts_with_folded(std::string_view text, std::string_view token) {
  if (text.size() < token.size()) return false;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (fold_upper(text[i]) != token[i]) return false;
  }
  return true;
}

std::size_t utf8_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

}  // namespace

std::string convert_format_tokens(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::string_view rest = text.substr(pos);
    const FormatToken* hit = nullptr;
    for (const FormatToken& t : kTokens) {
      if (starts_with_folded(rest, t.token)) {
        hit = &t;
        break;
      }
    }
    if (!hit) {
      const std::size_t n = std::min(utf8_length(static_cast<unsigned char>(rest.front())), rest.size());
      out.append(rest.substr(0, n));
      pos += n;
      continue;
    }
    pos += hit->token.size();
    if (hit->token == "FF") {
      if (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        out += text[pos] >= '7' ? "%n" : "%f";
        ++pos;
      } else {
        out += "%f";
      }
      continue;
    }
    out.append(hit->code);
  }
  return out;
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
