// Which node kinds are aggregate calls.
#pragma once

#include "expressions/expression.h"
#include "expressions/kind_traits.h"
#include "tree/kind_set.h"

namespace tarnwick {

// The aggregate function kinds (COUNT, SUM, ..., GROUPING, the regression
// and correlation aggregates) are tagged `aggregate` in the catalogue, which
// gives `is_aggregate_kind(Kind)`; this is the same test of a node.
inline bool is_aggregate_kind(const Expression& node) { return is_aggregate_kind(node.kind()); }

// The same kinds as a set, for the checks that select nodes by kind.
KindSet aggregate_kind_set();

}  // namespace tarnwick
