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
//
// Unless `single_source_only` is set, a derived table that is a join
// source or one of several FROM items is dissolved too, into the plain
// table its inner SELECT reads:
// only where the inner SELECT reads that one table through qualified
// columns, the table's name is new to the SELECT, every column of the
// SELECT is qualified, and, where an outer join can put a NULL row in the
// source's place, the source's outputs are plain columns and it has no
// WHERE (an inner join takes that WHERE into its ON condition, a FROM item
// into the enclosing WHERE).
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

Expression merge_subqueries(Expression statement, bool single_source_only);

}  // namespace tarnwick
