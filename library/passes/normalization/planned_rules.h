// The plan of a pair with the normalization rules its router may choose.
#pragma once

#include <string>
#include <vector>

#include "transforms/statement_context.h"

namespace tarnwick {

// `planned_stages` with the rules whose rows admit the pair after the
// normalization row (the driver's pair rules, "pair.*", then the routed ones),
// each as "row: rule" ("normalize_between_dialects:
// scalar.nvl2"); the other stages as `planned_stages` gives them.
std::vector<std::string> planned_stages_and_rules(const StatementContext& context);

}  // namespace tarnwick
