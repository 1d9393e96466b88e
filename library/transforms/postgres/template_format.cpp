/*
 * Turns a template into strftime text in one pass from left to right, matching letters against a
 * fixed field table and copying the rest as literals. Two flags gather what was met and decide the
 * reading after the loop, but a 9 or 0 outside quotes ends it at once. Text comes back only with
 * Converted: YYYY-MM-DD gives %Y-%m-%d.
 */
#include "transforms/postgres/template_format.h"

namespace tarnwick {

namespace {

struct TemplateField {
  std::string_view field;
  std::string_view code;  // empty: a date field without a %-code
};

// Longest fields first where one begins another. Month and Day (blank
// padded to nine characters), ordinal suffixes and the fields strftime has
// no code for are date fields without an equivalent.
constexpr TemplateField kFields[] = {
    {"FMMonth", "%B"}, {"FMDay", "%A"}, {"FMHH24", "%-H"}, {"FMHH12", "%-I"}, {"FMDD", "%-d"},
    {"FMMM", "%-m"},   {"HH24", "%H"},  {"HH12", "%I"},    {"IYYY", "%G"},    {"YYYY", "%Y"},
    {"Month", ""},     {"MONTH", ""},   {"month", ""},     {"Day", ""},       {"DAY", ""},
    {"day", ""},       {"DDD", "%j"},   {"Mon", "%b"},     {"MON", ""},       {"mon", ""},
    {"Dy", "%a"},      {"DY", ""},      {"dy", ""},        {"HH", "%I"},      {"YY", "%y"},
    {"MM", "%m"},      {"DD", "%d"},    {"MI", "%M"},      {"SS", "%S"},      {"MS", "%g"},
    {"US", "%f"},      {"IW", "%V"},    {"AM", "%p"},      {"PM", "%p"},      {"TZ", ""},
    {"WW", ""},        {"th", ""},      {"TH", ""},        {"FM", ""},        {"Q", ""},
    {"D", ""},         {"J", ""},       {"Y", ""},         {"W", ""},
};

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

const TemplateField* field_at(std::string_view text, std::size_t pos) {
  for (const TemplateField& f : kFields) {
    // Case counts: Mon matches, mOn does not. Near the end of the text substr returns a shorter
    // piece, which cannot equal a longer field.
    if (text.substr(pos, f.field.size()) == f.field) return &f;
  }
  return nullptr;
}

void literal(std::string& out, char c) {
  if (c == '%') out += '%';
  out += c;
}

}  // namespace

TemplateFormat template_format_to_strftime(std::string_view text) {
  TemplateFormat result;
  bool has_field = false;
  bool without_code = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      // An unclosed quote runs to the end of the template; the index then passes the size, which
      // ends the outer loop.
      for (++i; i < text.size() && text[i] != '"'; ++i) literal(result.strftime, text[i]);
      ++i;
      continue;
    }
    if (c == '9' || c == '0') return {TemplateReading::NotDate, {}};
    if (!is_letter(c)) {
      literal(result.strftime, c);
      ++i;
      continue;
    }
    const TemplateField* f = field_at(text, i);
    if (!f) {
      // Reading goes on after an unknown letter, as a later 9 or 0 can still make the result
      // NotDate.
      without_code = true;
      ++i;
      continue;
    }
    has_field = true;
    if (f->code.empty()) without_code = true;
    result.strftime += f->code;
    i += f->field.size();
  }
  // Tested before without_code, so letters that hold no field, such as xyz, are NotDate and not
  // NoEquivalent.
  if (!has_field) return {TemplateReading::NotDate, {}};
  if (without_code) return {TemplateReading::NoEquivalent, {}};
  result.reading = TemplateReading::Converted;
  return result;
}

}  // namespace tarnwick
