// Projection aliases referenced outside the expression that defines them
// (`SELECT a + 1 AS x FROM t WHERE x > 1`, `GROUP BY x`, a later projection):
// which column references of one SELECT scope are such references, where
// the dialect allows them, and their rewrite into alias references.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "schema/schema_lookup.h"
#include "scope/scope.h"

namespace tarnwick {

// A column reference by its start and end byte offsets.
using ReferenceKey = std::pair<std::uint64_t, std::uint64_t>;
// The references that name a projection alias, with the alias's type
// (UNKNOWN when not inferred).
using AliasReferences = std::map<ReferenceKey, ast::DataType>;

// The key of a column: its own span, else its name's; none without either.
std::optional<ReferenceKey> column_reference_key(const ast::Column& column);

// Finds the alias references of `scope`'s SELECT (through the outer scopes'
// sources too), records them in `references` and rewrites them in the
// scope's expression. A scope whose sources' columns cannot all be known
// is left unchanged. With `infer_types`, each alias gets the type that
// annotation infers for its expression.
void bind_projection_aliases(Scope& scope, const std::vector<const Scope*>& outer, const SchemaLookup& schema,
                             std::optional<DialectType> dialect, bool infer_types,
                             AliasReferences& references);

// Every unqualified column whose key is in `references` becomes an
// identifier of its name (in a cast to the recorded type unless UNKNOWN).
Expression rewrite_alias_references(Expression expression, const AliasReferences& references);

}  // namespace tarnwick
