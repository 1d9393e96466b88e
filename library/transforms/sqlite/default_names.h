// SQLite reads a double-quoted word in a column default as the string of
// that word when no column has that name; other dialects read an
// identifier. Column defaults of a SQLite table definition get string
// literals in their place, so the definition keeps its meaning.
#pragma once

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/common/column_def.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// A CreateTable or ColumnDef node with its defaults rewritten.
Result<Expression> sqlite_default_callback(Expression node);
// The default and DEFAULT constraints of one column.
Status unquote_column_defaults(ast::ColumnDef& column);
// A quoted identifier, or an unqualified column of a quoted name, becomes
// the string of its name.
Expression quoted_name_to_string_callback(Expression node);

}  // namespace tarnwick
