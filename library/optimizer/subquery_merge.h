// Subquery merging: a CTE used once, as a FROM item or join source of the
// top-level SELECT, is inlined as a derived table; then, bottom-up, a
// derived table that is its SELECT's only source is dissolved into that
// SELECT: its FROM items and joins take its place, its WHERE joins the
// enclosing condition, and every reference to its columns becomes the
// expression it computes.
//
// A merge happens only where it keeps the result: the inner SELECT has no
// grouping, aggregate, window, DISTINCT, LIMIT, OFFSET, QUALIFY, TOP,
// FETCH, sample, WITH or other clause the merge would lose, computes its
// columns without calls (a call may not be repeatable), and exposes them
// without a star; the derived table is neither LATERAL nor carries column
// aliases or clauses after its parentheses; and every column of the
// enclosing SELECT names one of its outputs, with no nested query or star
// there. Everything else stays as written.
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

Expression merge_subqueries(Expression statement, bool single_source_only);

}  // namespace tarnwick
