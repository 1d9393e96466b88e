// The table alias of a Presto DELETE is dropped (Presto's DELETE takes
// none), so the references of its condition to that alias must go too.
#pragma once

#include "expressions/expression.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// The condition with every column qualified by `alias` unqualified; inside a
// subquery, where a bare name could mean a column of the subquery's own
// tables, such a column is qualified by `table` instead. Columns of other
// qualifiers, and every other node, are kept. Alias matching: when either
// side is quoted, same quoting and equal bytes; else ASCII case folded.
Expression strip_column_qualifiers(Expression condition, const ast::Identifier& alias,
                                   const ast::Identifier& table);

}  // namespace tarnwick
