// The library's ways into the parser: SQL text of one dialect (or of none)
// into statement trees, a data type text into a `DataType` node, and a
// dialect kind into a usable `Dialect`.
//
// Every entry runs the input-size check of the complexity guard before any
// other work, then tokenizes and parses under the given limits.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "dialects/mod.h"
#include "error.h"
#include "expressions/expression.h"
#include "guard.h"
#include "parser/parse.h"
#include "tokens/token.h"

namespace tarnwick {

// The dialect of a kind as a name lookup gives it: athena carries its
// per-statement settings chooser.
Dialect dialect_of_type(DialectType type);

// The limits an entry fills in when the caller gives none: the defaults,
// ClickHouse-adjusted for clickhouse.
inline ComplexityGuardOptions effective_limits(const std::optional<ComplexityGuardOptions>& given,
                                               DialectType dialect) {
  return given ? *given : default_guard_options(dialect);
}

// The tokens of `sql` (each owning its text) under the limits' input-size
// check and token budget, with the parse entries' errors.
Result<std::vector<Token>> tokenize_with_limits(const Dialect& dialect, std::string_view sql,
                                                const ComplexityGuardOptions& limits);

// Every statement of `sql` in source order (an empty text, or one of only
// comments, gives none).
Result<std::vector<Expression>> parse_sql(const Dialect& dialect, std::string_view sql,
                                          const ComplexityGuardOptions& limits);
// Without any dialect, under the default limits: `parse_sql_generic`
// (parser/parse.h).
// One data type (with an optional `;`) as a `DataType` node.
Result<Expression> parse_data_type_sql(const Dialect& dialect, std::string_view sql,
                                       const std::optional<ComplexityGuardOptions>& guard);
Result<std::vector<Expression>> parse_sql_with_dialect_type(
    std::string_view sql, DialectType dialect, const std::optional<ComplexityGuardOptions>& guard);
// Exactly one statement, else "Expected 1 statement, found {}" at position 0.
Result<Expression> parse_one_with_dialect_type(std::string_view sql, DialectType dialect,
                                               const std::optional<ComplexityGuardOptions>& guard);

}  // namespace tarnwick
