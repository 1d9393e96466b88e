// PostgreSQL's date-format templates (TO_CHAR: YYYY-MM-DD HH24:MI:SS,
// "quoted text", FM-prefixed unpadded fields) as strftime %-codes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

enum class TemplateReading : unsigned char {
  Converted,     // every field has a %-code
  NotDate,       // no date field, or digits of a number template: not a date format
  NoEquivalent,  // a date template with a field that has no %-code
};

struct TemplateFormat {
  TemplateReading reading = TemplateReading::NotDate;
  std::string strftime;  // the %-code text when Converted
};

// Reads a template field by field, the longest field first; text in double
// quotes and characters that are not letters are literal text (% written %%).
TemplateFormat template_format_to_strftime(std::string_view text);

}  // namespace tarnwick
