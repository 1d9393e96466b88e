// Small helpers of the parser and the generator: binary digits to hex text,
// SQLite table hints, column definitions by name, and the template patterns
// of date format texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

namespace ast {
struct ColumnDef;
}

// Groups of `width` binary digits from the left (the last may be shorter),
// each written as two lower-case hex digits.
std::string bits_to_hex(std::string_view bits, std::size_t width);

// Whether a hint is an identifier starting "INDEXED BY" or exactly
// "NOT INDEXED" (exact bytes).
bool has_indexed_by_hint(const std::vector<Expression>& hints);

// Whether a column definition's name, ASCII-lower-cased, equals `name`.
bool column_def_named(const std::vector<ast::ColumnDef>& columns, std::string_view name);

struct FormatPatternMatch {
  bool found = false;
  std::size_t length = 0;
};

// The longest date-format template pattern that starts at byte `pos` of
// `text` (case-sensitive).
FormatPatternMatch longest_format_pattern(std::string_view text, std::size_t pos);

}  // namespace tarnwick
