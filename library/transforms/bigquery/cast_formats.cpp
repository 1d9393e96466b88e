/*
 * Turns date and time format texts into percent codes by matching them against one table of
 * elements. A CAST model first passes through read_cast_model, which puts its elements in capitals
 * and notes name casing and leftover letters; bigquery_format_from_elements then matches those
 * capitals exactly and swaps in the codes. Shortening comes last, since %F and %T each span
 * several codes. Formats of parse calls already hold percent codes and are only shortened.
 */
#include "transforms/bigquery/cast_formats.h"

#include <utility>

#include "expressions/nodes/datetime_functions.h"
#include "text.h"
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
    {"YYYYMMDD", "%Y%m%d"}, {"YYYY", "%Y"},    {"YY", "%y"}, {"MONTH", "%B"}, {"MON", "%b"},  {"DAY", "%A"},
    {"DY", "%a"},           {"MM", "%m"},      {"DD", "%d"}, {"HH24", "%H"},  {"HH12", "%I"}, {"HH", "%I"},
    {"MI", "%M"},           {"SSTZH", "%S%z"}, {"SS", "%S"}, {"TZH", "%z"},
};

// Builds the result in a second string and never rescans what it inserted. `from` must not be
// empty, or `pos` would stop advancing and the loop would not end.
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

bool is_upper_ascii(char ch) { return ch != fold_lower(ch); }

// The element at the front of `rest` read in any case, longest first.
const Token* element_at(std::string_view rest) {
  const Token* best = nullptr;
  for (const Token& t : kTokens) {
    if (rest.size() < t.element.size() || (best && t.element.size() <= best->element.size())) continue;
    if (word_equal(rest.substr(0, t.element.size()), t.element)) best = &t;
  }
  return best;
}

// All capitals is tested first, because MON also has capitals after its first letter and would
// otherwise come out as Mixed. Mon gives Capitalized, mOn gives Mixed.
NameCase case_of(std::string_view spelled) {
  bool all_upper = true;
  bool rest_lower = true;
  for (std::size_t k = 0; k < spelled.size(); ++k) {
    if (!is_upper_ascii(spelled[k])) all_upper = false;
    if (k > 0 && is_upper_ascii(spelled[k])) rest_lower = false;
  }
  if (all_upper) return NameCase::Upper;
  if (!rest_lower) return NameCase::Mixed;
  return is_upper_ascii(spelled[0]) ? NameCase::Capitalized : NameCase::Lower;
}

}  // namespace

CastModel read_cast_model(std::string_view format) {
  CastModel out;
  out.text.reserve(format.size());
  std::size_t i = 0;
  while (i < format.size()) {
    const Token* t = element_at(format.substr(i));
    if (!t) {
      // Only one character is passed over, so an element may start right after it: in DDTHH24 the
      // T sets the flag and HH24 is still read.
      if (is_ascii_letter(format[i]) || format[i] == '"') out.other_letters = true;
      out.text += format[i++];
      continue;
    }
    const std::string_view spelled = format.substr(i, t->element.size());
    if (t->element == "MONTH" || t->element == "MON" || t->element == "DAY" || t->element == "DY") {
      const NameCase here = case_of(spelled);
      // The first name sets the case and a later one that differs makes it Mixed for good: Month
      // with DY is Mixed.
      if (out.names == NameCase::None)
        out.names = here;
      else if (out.names != here)
        out.names = NameCase::Mixed;
    }
    out.text += t->element;
    ++out.elements;
    i += t->element.size();
  }
  return out;
}

bool percent_codes_read(const Expression& format) {
  const Expression* model = &format;
  if (const auto* at = model->get_if<Kind::AtTimeZone>()) model = &at->this_;
  const std::string* text = string_literal_text(*model);
  // A format that is not a literal has no text to check, so it counts as read.
  return !text || !read_cast_model(*text).other_letters;
}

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
  // Capitals first, as the conversion compares case exactly: yyyy-mm-dd becomes YYYY-MM-DD, then
  // %Y-%m-%d, then %F. Leftover letters do not stop it; percent_codes_read is the test for those.
  return make_string_literal(bigquery_format_from_elements(read_cast_model(*text).text));
}

std::vector<Expression> normalize_parse_format_argument(std::vector<Expression> args) {
  // front() needs at least one argument.
  if (args.empty()) return args;
  if (const std::string* text = string_literal_text(args.front()))
    args.front() = make_string_literal(shorten_percent_format(*text));
  return args;
}

}  // namespace tarnwick
