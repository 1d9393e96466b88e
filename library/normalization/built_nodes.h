// Nodes a rule builds in place of the source's, normalized as the walk
// normalizes a node of the source (children first), so that the operators
// and calls of the built form read as the source reads them.
#pragma once

#include <cstdint>
#include <utility>

#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"
#include "normalization/normalize.h"
#include "tree/build.h"

namespace tarnwick::built {

inline Result<Expression> normalized(Expression e, const NormalizationContext& c) {
  return normalize_node(std::move(e), c);
}

template <Kind kind>
Result<Expression> binary(Expression a, Expression b, const NormalizationContext& c) {
  return normalized(make_binary<kind>(std::move(a), std::move(b)), c);
}

inline Result<Expression> number(std::int64_t n, const NormalizationContext& c) {
  return normalized(make_number_literal(n), c);
}

inline Result<Expression> paren(Expression e, const NormalizationContext& c) {
  return normalized(make_paren(std::move(e)), c);
}

}  // namespace tarnwick::built
