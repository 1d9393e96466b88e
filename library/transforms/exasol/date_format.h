// Date formats for Exasol: percent directives (the strftime / MySQL style,
// %Y-%m-%d) as Exasol's format model (YYYY-MM-DD), read by the Exasol
// transform and the generator alike.
#pragma once

#include <string_view>

#include "transforms/format_tokens.h"

namespace tarnwick {

// Each known directive replaced by its Exasol element (the field table of
// convert_format); all other characters are copied. A directive with no
// element (%f, %%) is copied as it stands and the result is marked not
// exact, for the caller to report. Never fails.
ConvertedFormat convert_format_to_exasol(std::string_view format);

}  // namespace tarnwick
