/*
 * Rewrites a case-insensitive match as LIKE by wrapping both operands in LOWER. A quantified tuple
 * of patterns is unrolled into separate tests joined by OR or AND; any other form reuses the
 * node's own record, so its remaining fields carry over.
 */
#include "transforms/shared/ilike.h"

#include <optional>
#include <utility>
#include <vector>

#include "expressions/nodes/common/unary_func.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

Expression lower_of(Expression e) {
  ast::UnaryFunc lower;
  lower.this_ = std::move(e);
  return Expression::make<Kind::Lower>(std::move(lower));
}

Expression lower_like(const Expression& left, Expression pattern, const std::optional<Expression>& escape) {
  ast::LikeOp like;
  like.left = lower_of(left);
  like.right = lower_of(std::move(pattern));
  like.escape = escape;
  return Expression::make<Kind::Like>(std::move(like));
}

}  // namespace

Expression ilike_as_lower_like(Expression ilike) {
  // The node must be an `ILike`: its record is moved out without a check of the kind.
  ast::LikeOp like = std::move(ilike.get<Kind::ILike>());
  // x ILIKE ANY (p1, p2): one test a pattern, joined by OR (AND for ALL),
  // as LIKE reads no quantified list there.
  auto* list = like.right.get_if<Kind::Tuple>();
  const bool any =
      like.quantifier && (word_equal(*like.quantifier, "ANY") || word_equal(*like.quantifier, "SOME"));
  const bool all = like.quantifier && word_equal(*like.quantifier, "ALL");
  if (list && !list->expressions.empty() && (any || all)) {
    std::optional<Expression> joined;
    // x ILIKE ANY ('A%', 'b%') becomes (LOWER(x) LIKE LOWER('A%') OR LOWER(x) LIKE LOWER('b%')).
    // Each test needs its own copy of the left operand and the escape, while each pattern is used
    // once and can be moved.
    for (Expression& pattern : list->expressions) {
      Expression test = lower_like(like.left, std::move(pattern), like.escape);
      joined = joined ? (any ? make_or(std::move(*joined), std::move(test))
                             : make_and(std::move(*joined), std::move(test)))
                      : std::move(test);
    }
    // The parentheses keep the joined tests one operand, so a surrounding AND or NOT cannot
    // regroup them.
    return make_paren(std::move(*joined));
  }
  like.left = lower_of(std::move(like.left));
  like.right = lower_of(std::move(like.right));
  like.inferred_type.reset();
  return Expression::make<Kind::Like>(std::move(like));
}

}  // namespace tarnwick
