// A GLOB pattern (SQLite's: * any text, ? one character, [...] a class,
// [^...] its negation) as a regular expression that matches the same texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"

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

// The Glob node `glob` (x GLOB pattern) as REGEXP_LIKE(x, expression); a
// pattern that is not a literal, or whose bracket class is left open, is
// refused as not supported in `write`.
Result<Expression> glob_as_regexp_like(Expression glob, GlobRegexAnchors anchors, std::string_view write);

}  // namespace tarnwick
