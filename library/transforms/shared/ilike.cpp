#include "transforms/shared/ilike.h"

#include <utility>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

namespace {

Expression lower_of(Expression e) {
  ast::UnaryFunc lower;
  lower.this_ = std::move(e);
  return Expression::make<Kind::Lower>(std::move(lower));
}

}  // namespace

Expression ilike_as_lower_like(Expression ilike) {
  ast::LikeOp like = std::move(ilike.get<Kind::ILike>());
  like.left = lower_of(std::move(like.left));
  like.right = lower_of(std::move(like.right));
  like.inferred_type.reset();
  return Expression::make<Kind::Like>(std::move(like));
}

}  // namespace tarnwick
