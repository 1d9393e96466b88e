// A bare VALUES list used as a query, and SELECT * FROM (VALUES ...) AS
// _values, written as a SELECT over a derived table _v with named columns
// (column1, column2, ... when the list names none), for targets that read
// VALUES only as a derived table (T-SQL, Fabric).
#pragma once

#include "expressions/expression.h"
#include "expressions/nodes.h"

namespace tarnwick {

Expression values_to_select(ast::Values values);
// VALUES statements and the sides of set operations that are VALUES lists;
// any other expression comes back as it is.
Expression rewrite_values_sources(Expression e);
// Whether `rewrite_values_sources` would change `e`.
bool holds_values_source(const Expression& e);
bool is_values_select(const ast::Select& select);

}  // namespace tarnwick
