// Date-format tokens in the Oracle / PostgreSQL notation (YYYY, MM, HH24,
// FMMonth ...): the longest known token at a position, and the conversion
// of such a format into strftime codes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// The byte length of the longest known format token that matches `text` at
// `pos` exactly (case-sensitive), or nothing.
std::optional<std::size_t> longest_known_format_token(std::string_view text, std::size_t pos);

// The format with each token of the Oracle notation that has a strftime code
// replaced by it (the longest match first); every other character is kept.
std::string oracle_format_to_strftime(std::string_view format);

}  // namespace tarnwick
