// The node kinds the routine area writes (see generator/core/writer.h):
// CREATE FUNCTION / PROCEDURE and the ROLLUP property.
#pragma once

#include "generator/core/writer.h"
#include "generator/routines/routines.h"

namespace tarnwick {

inline TW_WRITER(CreateFunction) { return generate_create_function(g, n); }
inline TW_WRITER(CreateProcedure) { return generate_create_procedure(g, n); }
inline TW_WRITER(RollupProperty) { return generate_rollup_property(g, n); }

}  // namespace tarnwick
