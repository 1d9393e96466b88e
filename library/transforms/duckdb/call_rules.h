// The rules of the DuckDB call rewrite, by the group of names they serve.
// Each takes the generic call (a `Function` node) whose upper-cased name
// matched and gives its replacement, or the call unchanged when its
// condition does not hold.
#pragma once

#include <span>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick::duckdb_calls {

using Rule = Result<Expression> (*)(Expression call);

struct RuleRow {
  std::string_view name;
  Rule rule;
};

// The rows of each group; the dispatch merges them.
std::span<const RuleRow> conditional_rules();
std::span<const RuleRow> numeric_rules();
std::span<const RuleRow> date_rules();
std::span<const RuleRow> text_rules();
std::span<const RuleRow> template_rules();

}  // namespace tarnwick::duckdb_calls
