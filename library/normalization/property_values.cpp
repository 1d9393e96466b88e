#include "normalization/property_values.h"

#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "normalization/helpers.h"
#include "parser/core/core.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

// A number under the usual decimal syntax (digits, fraction, exponent). The
// words inf and nan are not numbers in SQL text: written bare they would
// read as names, so they stay words.
bool reads_as_double(std::string_view t) {
  std::string_view body = t;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) body.remove_prefix(1);
  if (body.empty() || !(body[0] == '.' || (body[0] >= '0' && body[0] <= '9'))) return false;
  double v = 0;
  auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
  return ptr == body.data() + body.size() && (ec == std::errc() || ec == std::errc::result_out_of_range);
}

bool is_plain_word(std::string_view t) {
  if (t.empty()) return false;
  const char first = fold_lower(t[0]);
  if (!((first >= 'a' && first <= 'z') || first == '_')) return false;
  for (char c : t) {
    const char l = fold_lower(c);
    if (!((l >= 'a' && l <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// The text between the quotes with each doubled quote read as one.
std::string unquote(std::string_view inner) {
  std::string out;
  out.reserve(inner.size());
  for (std::size_t i = 0; i < inner.size(); ++i) {
    out.push_back(inner[i]);
    if (inner[i] == '\'' && i + 1 < inner.size() && inner[i + 1] == '\'') ++i;
  }
  return out;
}

std::string_view trim_quotes(std::string_view t) {
  while (!t.empty() && t.front() == '\'') t.remove_prefix(1);
  while (!t.empty() && t.back() == '\'') t.remove_suffix(1);
  return t;
}

Expression array_value(std::string_view t) {
  std::size_t i = 0;
  // The leading word: ASCII letters and any non-ASCII byte (letters from
  // U+00AA on are multi-byte).
  while (i < t.size() &&
         ((fold_lower(t[i]) >= 'a' && fold_lower(t[i]) <= 'z') || static_cast<unsigned char>(t[i]) >= 0x80)) {
    ++i;
  }
  std::string_view rest = t.substr(i);
  while (!rest.empty() && rest.front() == '[') rest.remove_prefix(1);
  while (!rest.empty() && rest.front() == '(') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == ']') rest.remove_suffix(1);
  while (!rest.empty() && rest.back() == ')') rest.remove_suffix(1);
  std::vector<Expression> items;
  for (std::size_t start = 0;;) {
    const auto comma = rest.find(',', start);
    std::string_view piece =
        rest.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    items.push_back(make_string_literal(std::string(trim_quotes(trim_unicode_space(piece)))));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (items.size() == 1 && plain_string_text(items[0]) && plain_string_text(items[0])->empty()) {
    // ARRAY[] holds no element.
    items.clear();
  }
  return make_function_expression("ARRAY", std::move(items));
}

}  // namespace

Expression parse_property_value_text(std::string_view text) {
  const std::string_view t = trim_unicode_space(text);
  if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'') {
    return make_string_literal(unquote(t.substr(1, t.size() - 2)));
  }
  if (parse_i64(t) && (t[0] != '+' || t.size() > 1)) return make_number_literal(std::string(t));
  if (reads_as_double(t)) return make_number_literal(std::string(t));
  if (t.size() > 4 && word_equal(t.substr(0, 5), "array")) return array_value(t);
  if (is_plain_word(t)) return make_identifier_expression(std::string(t));
  return make_string_literal(std::string(t));
}

}  // namespace tarnwick
