// The SQL text of an expression as the generator writes it with default
// settings (no target dialect), for the analyses that name things after
// their SQL (the output columns of a PIVOT with several unaliased
// aggregations). The analyses sit below the generator and reach it only
// through this declaration; the generator defines it (generator/core/sql_text.cpp).
#pragma once

#include <optional>
#include <string>

#include "expressions/expression.h"

namespace tarnwick {

// None when the tree cannot be written.
std::optional<std::string> default_sql_text(const Expression& expression);

}  // namespace tarnwick
