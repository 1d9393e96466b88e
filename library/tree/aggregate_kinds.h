// Which node kinds are aggregate calls.
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

// True for the aggregate function kinds (COUNT, SUM, ..., GROUPING, the
// regression and correlation aggregates); false for every other kind.
bool is_aggregate_kind(Kind kind);
inline bool is_aggregate_kind(const Expression& node) { return is_aggregate_kind(node.kind()); }

}  // namespace tarnwick
