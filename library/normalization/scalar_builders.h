// Builders and readers the scalar rules share: DECODE as a searched CASE,
// the IFF that moves a filter into an aggregate's input, and readers of
// unsigned literals and T-SQL date styles.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"

namespace tarnwick {

// CASE WHEN <operand matches search> THEN result ... [ELSE fallback] END. A
// NULL search tests IS NULL; a literal, boolean or negated search (or
// operand) compares with =; any other pair also matches two NULLs.
Result<Expression> decode_to_case(Expression operand, std::vector<std::tuple<Expression, Expression>> pairs,
                                  std::optional<Expression> fallback, const NormalizationContext& c);
// One pair's condition over a borrowed operand; only the search decides
// whether = alone is enough.
Result<std::pair<Expression, Expression>> decode_pair_to_when(const Expression& operand, Expression search,
                                                              Expression result,
                                                              const NormalizationContext& c);
// SIGN(x) * POWER(ABS(CAST(x AS DOUBLE)), 1/3): the cube root for targets
// without CBRT, whose POWER of a negative base and a fraction is no number.
Result<Expression> cube_root_as_power(Expression x, const NormalizationContext& c);
// IFF(condition, value, NULL).
Expression iff_else_null(Expression value, Expression condition);
// A number literal of decimal digits (an optional "+") below 2^32.
std::optional<std::uint32_t> literal_as_u32(const Expression& e);
// The date pattern of a T-SQL CONVERT style, for the styles that have one.
std::optional<std::string_view> tsql_style_date_format(std::uint32_t style);

}  // namespace tarnwick
