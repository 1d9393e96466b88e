// The scope of one SELECT level without the scopes nested in it.
#pragma once

#include <cstdint>

#include "expressions/expression.h"
#include "scope/scope.h"

namespace tarnwick {

// What the nodes of a select scope are: a copy of the SELECT that the scope
// keeps, or views into the caller's tree, which must then outlive the scope.
enum class SelectScopeNodes : std::uint8_t { Owned, Borrowed };

// `build_query_scope(build_scope(select, cte_sources))` for a SELECT, built
// without the scopes nested in it (its own CTEs are registered, their
// bodies' scopes are not built), so that a caller that asks at every level
// of a deep query does not build the levels below again and again. Other
// queries take the full build.
Scope build_select_scope(const Expression& select, const SourceMap& cte_sources,
                         SelectScopeNodes nodes = SelectScopeNodes::Owned);

}  // namespace tarnwick
