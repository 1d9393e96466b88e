// Checks that a string literal's text is a valid DATE or TIME text, used by
// type annotation to decide whether a temporal type and a string literal
// compare as that temporal type.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tarnwick {

// The pieces of `text` between `separator`s, each an unsigned decimal number
// (an optional "+" and one or more digits) that fits 32 bits; none as soon
// as a piece is not.
std::optional<std::vector<std::uint32_t>> split_and_parse_u32(std::string_view text, char separator);

// YYYY-MM-DD, exactly ten bytes, year 1-9999, a real day of that month.
bool is_valid_date_text(std::string_view text);

// HH:MM:SS, exactly eight bytes, hour <= 23, minute and second <= 59, with
// an optional fraction of up to six digits after a ".".
bool is_valid_time_text(std::string_view text);

}  // namespace tarnwick
