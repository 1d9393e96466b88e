// The JOIN checks of schema validation: a join to a known table without a
// condition (a potential cartesian product), and an ON predicate that
// ignores a declared foreign-key relationship between the joined tables.
#pragma once

#include <optional>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "schema/schema_lookup.h"
#include "validation/diagnostic.h"
#include "validation/table_index.h"

namespace tarnwick {

// The findings for every SELECT of the statement, in pre-order.
Diagnostics check_joins(const Expression& statement, const TableIndex& index, const ForeignKeyEdges& edges,
                        const SchemaLookup& schema, std::optional<DialectType> dialect);

}  // namespace tarnwick
