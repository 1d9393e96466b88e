// Conversions between date-format notations.
//
// Formats travel through the tree in %-notation ("%Y-%m-%d") or in the
// lower-case format-model notation ("yyyy-mm-DD"); targets expect pattern
// letters ("yyyy-MM-dd") or template patterns ("YYYY-MM-DD"); Exasol's
// words are the Exasol transform's (transforms/exasol/date_format.h). Each converter is a pure text-to-text
// function that never fails: unknown codes pass through. Every converter
// is a convert_format of two styles (transforms/format_tokens.h), whose one
// field table holds their tokens.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

// %-notation to pattern letters; `padded` picks "dd" / "HH" over "d" / "H".
std::string convert_strftime_to_tokens(std::string_view format, bool padded);
// %-notation to template patterns with plain month and day names.
std::string convert_strftime_to_template(std::string_view format);
// %-notation to template patterns with translated ("TM") names.
std::string convert_strftime_to_tm_template(std::string_view format);
// Format-model words to %-notation.
std::string convert_format_model_to_strftime(std::string_view format);
// Format-model words to pattern letters.
std::string convert_format_model_to_tokens(std::string_view format);

}  // namespace tarnwick
