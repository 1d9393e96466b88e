// The operand reader of the keyword-clause calls: one operand through the
// levels from the unary level up to bitwise OR, so that no comparison,
// predicate or logical operator is taken into it and clause keywords end it.
// Unlike `parse_comparison_operand`, a failure is always returned as the
// error of the level that failed.
#pragma once

#include <cstddef>

#include "error.h"
#include "expressions/expression.h"
#include "parser/core/parser.h"
#include "parser/expressions/expressions.h"

namespace tarnwick {

inline Result<Expression> parse_call_operand(Parser& p) {
  const std::size_t start = p.position;
  TW_TRY(Expression e, parse_unary(p));
  TW_TRY(e, parse_exponent(p, std::move(e)));
  TW_TRY(e, parse_multiplicative(p, std::move(e)));
  TW_TRY(e, parse_at_time_zone(p, std::move(e)));
  TW_TRY(e, parse_additive(p, std::move(e)));
  TW_TRY(e, parse_shift(p, std::move(e), start));
  TW_TRY(e, parse_bitwise_and(p, std::move(e)));
  TW_TRY(e, parse_bitwise_xor(p, std::move(e)));
  return parse_bitwise_or(p, std::move(e), start);
}

}  // namespace tarnwick
