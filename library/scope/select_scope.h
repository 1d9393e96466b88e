// The scope of one SELECT level without the scopes nested in it.
#pragma once

#include "expressions/expression.h"
#include "scope/scope.h"

namespace tarnwick {

// `build_query_scope(build_scope(select, cte_sources))` for a SELECT without
// a WITH clause, built without the scopes nested in it, so that a caller
// that asks at every level of a deep query does not build the levels below
// again and again. Other queries take the full build.
Scope build_select_scope(const Expression& select, const SourceMap& cte_sources);

}  // namespace tarnwick
