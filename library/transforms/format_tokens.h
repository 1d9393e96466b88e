// Date-format token conversions shared by the normalization rules, the
// passes and the dialect transforms: the translation of a format between
// the pattern notations (strftime, MySQL, Java letters, templates), the
// Snowflake/Oracle-style tokens (YYYY-MM-DD HH24:MI:SS, FMMonth ...) in one
// canonical spelling, the longest known token at a position, and the
// conversions between those tokens and strftime codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// The pattern notations: strftime ("%Y", "%M" minutes), MySQL ("%Y", "%i"
// minutes), Java pattern letters ("yyyy"), templates ("YYYY", "HH24") and
// Snowflake's tokens. JavaParse writes pattern letters without padding
// ("d/M/yyyy"), which read one or two digits where the padded letters
// demand two. Strftime, MySQL and Java are read; every notation is written.
enum class FormatStyle : std::uint8_t { Strftime, MySQL, Java, Template, Snowflake, JavaParse };
struct ConvertedFormat {
  std::string text;
  // False when a token had no equivalent in the target notation (it was
  // copied as it was).
  bool exact = true;
};
// A format text translated token by token: whole known tokens only, quoted
// text kept as literal text in the target's notation.
ConvertedFormat convert_format(std::string_view text, FormatStyle from, FormatStyle to);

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
