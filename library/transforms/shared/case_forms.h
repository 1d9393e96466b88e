// Small builders and tree helpers shared by the rewrite passes: conditions
// made into predicates for targets without a boolean value type, one-branch
// CASE forms, the two-way least and greatest as CASE, the column-name
// collector, and the FROM setter of a built SELECT.
#pragma once

#include <string>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes.h"

namespace tarnwick {

// A condition for a target without boolean values: TRUE is (1 = 1), FALSE
// is (1 = 0), AND / OR / NOT / parentheses are rewritten inside, predicates
// stay, and any other value x becomes x <> 0.
Expression to_boolean_predicate(Expression condition);
// Whether `to_boolean_predicate` hands `condition` back as it is: a
// predicate, or AND, OR, NOT and parentheses over predicates only (no TRUE
// or FALSE). A chain wider than a small fixed list of pending nodes counts
// as not (it is then rewritten, which leaves its predicates as they are).
bool is_boolean_predicate(const Expression& condition);

// CASE WHEN condition THEN value END, the condition made a predicate.
Expression make_case_when(Expression condition, Expression value);
// The number literal 1.
Expression make_number_literal_one();

// CASE WHEN a <= b THEN a ELSE b END and CASE WHEN a >= b THEN a ELSE b END,
// from copies of the operands.
Expression least_of_two(const Expression& a, const Expression& b);
Expression greatest_of_two(const Expression& a, const Expression& b);
// The same forms taking the operands over.
Expression lesser_of_as_case(Expression a, Expression b);
Expression greater_of_as_case(Expression a, Expression b);

// The names of every column of the tree in pre-order (first child first);
// duplicates stay and table qualifiers are ignored.
std::vector<std::string> collect_columns(const Expression& tree);

// The SELECT with a FROM list of exactly one item, a copy of `item`.
ast::Select set_single_item_clause(ast::Select select, const Expression& item);

}  // namespace tarnwick
