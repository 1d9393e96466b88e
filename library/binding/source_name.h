// The name under which a FROM source is known in a query scope.
#pragma once

#include <optional>
#include <string>

#include "expressions/expression.h"

namespace tarnwick {

// The explicit alias when given; else a table's alias or name; else a
// subquery's alias; "_0" when there is none.
std::string source_name(const Expression& source, const std::optional<std::string>& alias);

}  // namespace tarnwick
