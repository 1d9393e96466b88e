// Date-format token conversions shared by the dialect rewrites.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

// Brings a Snowflake/Oracle-style format (YYYY-MM-DD HH24:MI:SS in any
// letter case) to one canonical token spelling; text in double quotes is
// literal text and is kept with its quotes.
std::string normalize_format_tokens(std::string_view format);

// A %-code format (%Y-%m-%d %H:%i:%s) in Snowflake's tokens; unknown codes
// are copied as they are.
std::string strftime_format_to_snowflake(std::string_view format);

}  // namespace tarnwick
