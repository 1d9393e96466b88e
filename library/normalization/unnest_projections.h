// UNNEST calls in a projection list (one row per array element, PostgreSQL
// and DuckDB) for BigQuery, Snowflake and the Trino family: a position series
// as long as the longest array, one UNNEST per array joined with its
// positions, and each projection as the element at the current position.
#pragma once

#include <optional>

#include "dialect_set.h"
#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"

namespace tarnwick {

// The dialects whose projections unnest, and the targets that get the series.
inline constexpr DialectSet kUnnestProjectionSources{DialectType::PostgreSQL, DialectType::DuckDB};
inline constexpr DialectSet kUnnestProjectionTargets{DialectType::BigQuery, DialectType::Snowflake,
                                                     DialectType::Trino, DialectType::Presto,
                                                     DialectType::Athena};

// The rebuilt SELECT, or none when the node is no such SELECT for the pair.
std::optional<Result<Expression>> rewrite_unnest_projections(Expression& node, const NormalizationContext& c);

// A copy of `e` with each UNNEST (through + - * / and an alias, which is
// dropped) replaced by a copy of `replacement`.
Result<Expression> replace_unnest_call(const Expression& e, const Expression& replacement,
                                       const NormalizationContext& c);

}  // namespace tarnwick
