#include "transforms/bigquery/cast_formats.h"

#include <utility>

#include "transforms/bigquery/helpers.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

struct Token {
  std::string_view element;
  std::string_view code;
};

// Longest first where one token starts another.
constexpr Token kTokens[] = {
    {"YYYYMMDD", "%Y%m%d"}, {"YYYY", "%Y"},    {"YY", "%y"},   {"MONTH", "%B"}, {"MON", "%b"},
    {"MM", "%m"},           {"DD", "%d"},      {"HH24", "%H"}, {"HH12", "%I"},  {"HH", "%I"},
    {"MI", "%M"},           {"SSTZH", "%S%z"}, {"SS", "%S"},   {"TZH", "%z"},
};

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t pos = 0;
  bool changed = false;
  while (true) {
    const std::size_t hit = text.find(from, pos);
    if (hit == std::string::npos) break;
    if (!changed) out.reserve(text.size());
    changed = true;
    out.append(text, pos, hit - pos);
    out += to;
    pos = hit + from.size();
  }
  if (!changed) return;
  out.append(text, pos, std::string::npos);
  text = std::move(out);
}

}  // namespace

std::string shorten_percent_format(std::string_view format) {
  std::string text(format);
  replace_all(text, "%Y-%m-%d", "%F");
  replace_all(text, "%H:%M:%S", "%T");
  return text;
}

std::string bigquery_format_from_elements(std::string_view format) {
  std::string out;
  out.reserve(format.size() + 4);
  std::size_t i = 0;
  while (i < format.size()) {
    const Token* best = nullptr;
    for (const Token& t : kTokens) {
      if (format.substr(i, t.element.size()) == t.element &&
          (!best || t.element.size() > best->element.size()))
        best = &t;
    }
    if (best) {
      out += best->code;
      i += best->element.size();
    } else {
      out += format[i++];
    }
  }
  return shorten_percent_format(out);
}

Expression convert_bigquery_cast_format(Expression format) {
  const std::string* text = string_literal_text(format);
  if (!text) return format;
  return make_string_literal(bigquery_format_from_elements(*text));
}

std::vector<Expression> normalize_parse_format_argument(std::vector<Expression> args) {
  if (args.empty()) return args;
  if (const std::string* text = string_literal_text(args.front()))
    args.front() = make_string_literal(shorten_percent_format(*text));
  return args;
}

}  // namespace tarnwick
