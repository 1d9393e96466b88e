// Date formats for Exasol: percent directives (the strftime / MySQL style,
// %Y-%m-%d) as Exasol's format model (YYYY-MM-DD).
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

// Each known directive replaced by its Exasol text; unknown directives
// (%j, %f, %%) and all other characters are copied. Never fails.
std::string convert_format_to_exasol(std::string_view format);

}  // namespace tarnwick
