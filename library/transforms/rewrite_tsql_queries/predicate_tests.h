// Questions about predicates that the boolean rewrites for T-SQL and Fabric
// ask before turning a predicate into a value, and the CASE that keeps an
// unknown result NULL.
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

// Through parentheses: a logic, comparison, pattern, membership, range or
// IS-test node. Boolean literals and function calls are no predicates.
bool is_predicate(const Expression& e);

// Whether the predicate can be UNKNOWN (SQL NULL): false for literals, IS
// tests, EXISTS and the null-safe comparisons, followed through NOT,
// parentheses and both sides of AND / OR.
bool may_be_unknown(const Expression& e);

// An `=` / `<>` between a row value ((a, b) or ROW(a, b), two items or more)
// and a query, either way round, or a row value IN a query.
bool is_row_value_subquery_comparison(const Expression& e);

// CASE WHEN c THEN a WHEN NOT c' THEN b ELSE NULL END, with c' a copy of c
// (parenthesized when c is an AND or an OR).
Expression build_null_preserving_case(Expression c, Expression a, Expression b);

}  // namespace tarnwick
