// Small per-dialect fixes that belong to no larger normalizer: START
// TRANSACTION for Trino, the explicit TRIM position for ClickHouse, Oracle's
// DBMS_RANDOM.VALUE, ILIKE for Doris and StarRocks, BETWEEN SYMMETRIC,
// IS TRUE / IS FALSE where they are missing, and the global flag of a
// Snowflake REGEXP_REPLACE.
#pragma once

#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"
#include "tree/kind_set.h"

namespace tarnwick {

// The kinds the fixes look at; a node of another kind comes back as it was.
inline constexpr KindSet kResidualKinds{Kind::Transaction, Kind::Trim,   Kind::MethodCall, Kind::ILike,
                                        Kind::Between,     Kind::IsTrue, Kind::IsFalse,    Kind::Function};

// Whether a fix may change `node` (or count it as edited), read without
// changing anything: false only where `apply_residual_rewrites` gives the
// node back as it came.
bool residual_may_change(const Expression& node, const NormalizationContext& c);

// The node rewritten by the one fix that applies to it, or unchanged; the
// only failure is the node budget of the copies BETWEEN SYMMETRIC makes.
// With `kept`, set when the node comes back as it was handed in.
Result<Expression> apply_residual_rewrites(Expression node, const NormalizationContext& c,
                                           bool* kept = nullptr);

}  // namespace tarnwick
