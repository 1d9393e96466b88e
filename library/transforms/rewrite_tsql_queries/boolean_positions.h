// Booleans put where T-SQL and Fabric accept them: a predicate standing as a
// value (a projection, a GROUP BY or ORDER BY item, a CASE result, an
// operand of an operator or a call, a VALUES row, a SET value, ...) becomes
// CAST(CASE WHEN p THEN 1 [WHEN NOT p THEN 0] ELSE ... END AS BOOLEAN) (the
// CASE alone as what an aggregate sums, counts or ranks), a boolean literal
// there CAST(TRUE AS BOOLEAN); a value standing
// as a condition (WHERE, HAVING, ON, a searched WHEN, ...) becomes a
// predicate (TRUE as (1 = 1), x as x <> 0).
#pragma once

#include <cstdint>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// The entry: every node of the statement is visited once, bottom-up, by the
// transform engine's every-node mode; each query (and each cast of a
// predicate) then fixes the positions of its own clauses, which reach
// through value wrappers (aliases, parentheses, casts, CASE, windows) down
// to the nested queries, already rewritten, and no further. The nodes the
// rewrite repeats are counted against `node_budget`; past it the rewrite
// fails with the AST-budget guard error.
// With `edited`, set to false only when the query comes back as it came.
// `queries_at_root_only`: the caller knows that no node below the root is a
// SELECT or a cast (the facts of the tree), so that only the root's own
// positions are read for work.
// `truth_text_is_number`: the source reads a truth value made text as '1'
// or '0' (otherwise as 'true' or 'false'): a concatenation or a string
// aggregate of one reads that text.
// `concat_call_truth_is_letter`: the source's CONCAT call reads it as 't' or
// 'f' (whatever its concatenation operator reads).
Result<Expression> rewrite_booleans_in_query(Expression query, std::uint64_t node_budget,
                                             bool* edited = nullptr, bool queries_at_root_only = false,
                                             bool truth_text_is_number = false,
                                             bool concat_call_truth_is_letter = false);

}  // namespace tarnwick
