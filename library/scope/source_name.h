// The names under which FROM sources are known in a query scope.
#pragma once

#include <optional>
#include <string>

#include "expressions/expression.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

// The explicit alias when given (also an empty one); else, through
// parentheses, a table's alias or name, or a subquery's alias; "_0" when
// there is none.
std::string source_name(const Expression& source, const std::optional<std::string>& alias);

// A table's catalog, schema and name, those present, as written, joined
// with "."; the name a schema looks the table up by.
std::string table_dotted_name(const ast::TableRef& table);

}  // namespace tarnwick
