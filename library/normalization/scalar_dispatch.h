// The scalar normalizer: rewrites one function call (or one of a few
// related node kinds) so that a statement read in one dialect keeps its
// meaning when written in another. The router chooses the rule number.
#pragma once

#include <cstdint>

#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"

namespace tarnwick {

// Applies scalar rule `action` (0 to 24) to `node`; a node that does not
// fit the rule comes back unchanged.
Result<Expression> normalize_scalar(std::uint8_t action, Expression node, const NormalizationContext& c);

// The MONTHS_BETWEEN node for the targets that count months otherwise.
Result<Expression> months_between_for_target(Expression node, const NormalizationContext& c);

}  // namespace tarnwick
