// Which node kinds are aggregate calls.
#pragma once

#include "expressions/expression.h"
#include "tree/kind_set.h"

namespace tarnwick {

// True for the aggregate function kinds (COUNT, SUM, ..., GROUPING, the
// regression and correlation aggregates); false for every other kind.
bool is_aggregate_kind(Kind kind);
inline bool is_aggregate_kind(const Expression& node) { return is_aggregate_kind(node.kind()); }

// The same kinds as a set, for the checks that select nodes by kind.
KindSet aggregate_kind_set();

}  // namespace tarnwick
