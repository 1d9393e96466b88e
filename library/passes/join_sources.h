// Names the join rewrites build conditions from: the name a FROM source is
// read by, and a column qualified by it.
#pragma once

#include <optional>

#include "expressions/expression.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// The name a source is read by: a table's alias, else its own name; a
// derived table's or an aliased source's alias, none where it has none or
// it is empty. The name's trailing comments are left out.
std::optional<ast::Identifier> source_reading_name(const Expression& source);

// `table.column`, both names as given (quoted where they are), the column's
// trailing comments left out.
Expression column_of_source(const ast::Identifier& table, const ast::Identifier& column);

}  // namespace tarnwick
