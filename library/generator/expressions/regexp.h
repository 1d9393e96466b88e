// Regular-expression calls. Calls that keep how they were written in their
// source dialect (RegexOptions) can be written back only for HANA, in its
// keyword syntax; every other target refuses them. Calls without options
// are plain function calls.
#pragma once

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

// Writes a regular-expression node of any of the five kinds; RegexpLike
// without options is left to its own emitter (the caller's).
Status generate_regexp(Generator& g, const Expression& e);

}  // namespace tarnwick
