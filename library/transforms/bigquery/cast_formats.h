// Date and time formats in BigQuery's percent codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

// The element tokens of a CAST ... FORMAT text (YYYY, MM, DD, HH24, MI, SS
// ...) as percent codes, read left to right taking the longest token at
// each place ("MONTH" is %B, not %b then "TH"), then the full date %Y-%m-%d
// shortened to %F and the full time %H:%M:%S to %T. Letters that start no
// token, and lower-case text, are kept.
std::string bigquery_format_from_elements(std::string_view format);

// How the month and day names of a model are cased: BigQuery writes MONTH,
// MON, DAY and DY in capitals, Month, Mon, Day and Dy capitalized, month,
// mon, day and dy in small letters.
enum class NameCase : std::uint8_t { None, Upper, Capitalized, Lower, Mixed };

// A model read with its elements in any case: the text with every element
// in capitals (what bigquery_format_from_elements reads), the case its
// names ask for, how many elements it has, and whether a letter is
// left that starts no element (an element not read here, or quoted text).
struct CastModel {
  std::string text;
  NameCase names = NameCase::None;
  std::size_t elements = 0;
  bool other_letters = false;
};
CastModel read_cast_model(std::string_view format);

// Whether the percent codes read a model (under AT TIME ZONE or not): false
// for a string literal with an element they do not read, true otherwise.
bool percent_codes_read(const Expression& format);

// %Y-%m-%d as %F, then %H:%M:%S as %T.
std::string shorten_percent_format(std::string_view format);

// A format expression converted as above, its elements read in any case,
// when it is a string literal; any other expression comes back as it is.
Expression convert_bigquery_cast_format(Expression format);
// The arguments of a parse call with a string-literal first argument
// shortened; the other arguments are not looked at.
std::vector<Expression> normalize_parse_format_argument(std::vector<Expression> args);

}  // namespace tarnwick
