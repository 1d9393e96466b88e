// Optimizing SQL text: each statement parsed in the dialect (default guard
// limits), run through the whole optimizer rule list without a schema, and
// written back in the same dialect; the texts joined with ";\n".
#pragma once

#include <string>
#include <string_view>

#include "dialects/mod.h"
#include "error.h"

namespace tarnwick {

Result<std::string> optimize_sql(std::string_view sql, const Dialect& dialect);

}  // namespace tarnwick
