// Conditions made predicates, for targets without a boolean value type
// (T-SQL, Fabric): TRUE as (1 = 1), FALSE as (1 = 0), a value x that is no
// predicate as x <> 0, in every condition position of every query.
#pragma once

#include "expressions/expression.h"
#include "expressions/nodes.h"
#include "transforms/shared/case_forms.h"

namespace tarnwick {

// Whether the node is of a kind that already is a predicate (comparisons,
// pattern matches, IN, BETWEEN, ANY, ALL, EXISTS and the IS tests).
bool is_predicate_kind(const Expression& node);

// The condition positions (WHERE, HAVING, ON, MATCH_CONDITION, searched CASE
// WHENs) of every query reachable through queries, subqueries, aliases,
// parentheses, CASE and joined tables; function arguments and other
// expressions are not entered.
Expression fix_query_boolean_predicates(Expression expression);
void fix_select_boolean_predicates(ast::Select& select);

// The statement pass: the query walk, and a bare AND / OR / NOT statement
// turned into a predicate as a whole. With `edited`, it tells whether the
// statement changed. With `root_only`, the statement holds no query, CASE
// or joined table below its root, and the read for work looks at the root's
// own conditions alone.
Expression fix_statement_boolean_predicates(Expression statement, bool* edited = nullptr,
                                            bool root_only = false);

}  // namespace tarnwick
