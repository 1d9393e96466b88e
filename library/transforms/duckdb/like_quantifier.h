// x LIKE ANY (p1, p2) and x LIKE ALL (p1, p2) (and the ILIKE forms) as OR
// and AND chains of plain matches, with the parentheses the new chains need
// where they land.
#pragma once

#include <string_view>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/operators_clauses.h"

namespace tarnwick {

// The trailing comment that marks the parentheses around an ALL expansion
// until the clean-up run decides whether they stay.
inline constexpr std::string_view kLikeAllMarker = "__LIKE_ALL_EXPANSION__";

// The expansion callback: quantified matches expanded; an OR operand of an
// AND parenthesized; a marked operand of an OR keeps its parentheses
// without the marker. Never fails.
Expression expand_like_quantifier_callback(Expression node);
// The clean-up callback: parentheses that still carry only the marker are
// replaced by what they hold.
Expression like_all_marker_callback(Expression node);

// Copies of the patterns of a quantified match (a tuple's items, or the one
// pattern), through parentheses.
std::vector<Expression> like_quantifier_patterns(const Expression& right);
// The chain of matches of `match`'s kind, one per pattern (non-empty).
Expression expand_like_quantifier(Kind kind, const ast::LikeOp& match, std::vector<Expression> patterns,
                                  bool all, bool marked);

// Both runs over a statement.
Result<Expression> expand_like_quantifiers(Expression statement);

}  // namespace tarnwick
