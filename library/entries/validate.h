// Syntax validation: every failure of parsing as a diagnostic with a code,
// a message and, where known, a position, instead of an error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dialects/mod.h"
#include "expressions/expression.h"
#include "guard.h"
#include "validation/diagnostic.h"

namespace tarnwick {

struct ValidateOptions {
  // Absent: the defaults, ClickHouse-adjusted for clickhouse.
  std::optional<ComplexityGuardOptions> complexity_guard;
  // Also refuse a comma directly before a clause keyword or the end.
  bool strict_syntax = false;
  // Also run the lint checks of each statement.
  bool semantic = false;
};

// The parsed statements, or an outcome with exactly one diagnostic.
std::variant<std::vector<Expression>, ValidationOutcome> check_syntax(std::string_view sql,
                                                                      const Dialect& dialect,
                                                                      const ValidateOptions& options);
// Never fails: valid exactly when no diagnostic is an error.
ValidationOutcome validate_sql(std::string_view sql, const Dialect& dialect, const ValidateOptions& options);
// Whether a top-level tree is a statement (through aliases and annotations).
bool is_statement_expression(const Expression& tree);

}  // namespace tarnwick
