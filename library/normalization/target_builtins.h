// A call a normalization rule renames must be one the target has. For a
// target checked only by its list of built-in functions (no engine here;
// generator/builtin_functions/), a name the list lacks is not written: the
// call stays as read, and the generator reports a source's built-in that
// the target lacks.
#pragma once

#include <string_view>

#include "dialect_type.h"
#include "normalization/context.h"

namespace tarnwick {

// Whether `target` keeps a list of its built-ins and `name` is not in it.
bool list_lacks_builtin(DialectType target, std::string_view name);
// Whether the target is checked only by its list of built-ins and `name`
// is not in it.
bool target_lacks_builtin(const NormalizationContext& c, std::string_view name);

}  // namespace tarnwick
