// A GLOB pattern (SQLite's: * any text, ? one character, [...] a class,
// [^...] its negation) as a regular expression that matches the same texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// How the expression is anchored to the whole text.
enum class GlobRegexAnchors : std::uint8_t {
  // ^...$ where "." takes a newline and "$" is the end of the text alone
  // (PostgreSQL's regular expressions).
  Plain,
  // (?s)^...\z where "$" would also match before a last newline (Java's
  // expressions, which Trino's, Spark's and Hive's follow).
  DotAllToEnd,
};

// The expression; none when a bracket class is left open.
std::optional<std::string> glob_regex(std::string_view pattern, GlobRegexAnchors anchors);

}  // namespace tarnwick
