// Date-format token conversions shared by the dialect rewrites: the
// Snowflake/Oracle-style tokens (YYYY-MM-DD HH24:MI:SS, FMMonth ...) in one
// canonical spelling, the longest known token at a position, and the
// conversions between those tokens and strftime codes.
#pragma once

#include <cstddef>
#include <optional>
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

// The byte length of the longest known format token that matches `text` at
// `pos` exactly (case-sensitive), or nothing.
std::optional<std::size_t> longest_known_format_token(std::string_view text, std::size_t pos);

// The format with each token of the Oracle notation that has a strftime code
// replaced by it (the longest match first); every other character is kept.
std::string oracle_format_to_strftime(std::string_view format);

}  // namespace tarnwick
