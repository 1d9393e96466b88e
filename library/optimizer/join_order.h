// Join ordering: the joins of a top-level SELECT whose joins are all inner
// or cross joins on ON conditions are put in an order in which every join
// comes after the sources its condition names; then the join flags are
// normalized (INNER and OUTER words dropped, a cross join without ON, an
// inner or outer join without a condition joined ON TRUE). NATURAL joins
// and the kinds without a condition keep their form.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "expressions/expression.h"
#include "expressions/nodes/common/join.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// The name a join source is known by: a table's alias or name, an aliased
// subquery's or an alias node's alias.
std::optional<std::string> join_source_name(const Expression& source);

// The table qualifiers of the columns of a join's ON condition, less the
// join's own name. None when the condition names a column without a
// qualifier: its source cannot be told, so the join cannot move.
std::optional<std::set<std::string>> join_dependencies(const ast::Join& join);

// The reordering step alone.
Expression reorder_joins_by_dependency(Expression e);

// The whole rule.
Expression reorder_and_normalize_joins(Expression e);

}  // namespace tarnwick
