// Date and time constructs whose meaning differs between the read and the
// write dialect: the node driver picks one of 36 numbered actions for a
// node and hands it here; the node comes back rewritten for the target,
// unchanged when the action's form does not apply, or refused.
#pragma once

#include <cstdint>

#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"

namespace tarnwick {

// The number of temporal actions; codes at or above it keep their node.
inline constexpr std::uint8_t kTemporalActionCount = 36;

Result<Expression> normalize_temporal_function(Expression node, std::uint8_t action,
                                               const NormalizationContext& c);

// Whether an EXTRACT asks for seconds, milliseconds, microseconds or the
// epoch of a time of day: the parts PostgreSQL gives with their fraction.
bool extract_has_seconds_part(const Expression& node);

}  // namespace tarnwick
