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

// A Snowflake date-time format (tokens in any letter case, literal text in
// double quotes) as percent codes, and whether it shows a time of day.
struct PercentFormat {
  std::string text;
  bool has_time = false;
};
// None when the format holds a letter that is no token with a percent code
// (fractional seconds, time zones, ...), the digit marks of a number format
// (9, 0) or no token at all, which the caller reports.
std::optional<PercentFormat> snowflake_format_to_percent(std::string_view format);

}  // namespace tarnwick
