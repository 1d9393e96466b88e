// Read-only questions about APPLY and LATERAL constructs, asked by the
// target-support check before it reports a construct that T-SQL-like write
// dialects cannot express with the same meaning.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

namespace ast {
struct Join;
}

// ASCII-lower-cased names of the sources of one query.
using SourceNameSet = std::set<std::string>;

// Whether some CROSS/OUTER APPLY join of `joins` holds, in a SELECT at any
// depth of its table expression, an aggregate that combines a column of the
// outer query with another column reference.
bool apply_join_mixes_outer_reference(const std::vector<ast::Join>& joins);

// Whether `expression` (not entering nested queries) holds an aggregate
// whose columns include an outer one (one not provided by `names`) together
// with a different column.
bool aggregate_mixes_outer_reference(const Expression& expression, const SourceNameSet& names);

// Appends the columns under `expression` in walk order; nested queries are
// skipped, and a column's own children are not visited.
void collect_query_local_columns(const Expression& expression, std::vector<const Expression*>& out);

// Adds the ASCII-lower-cased names under which the FROM item is known.
void collect_source_names(const Expression& item, SourceNameSet& names);

// Whether the node is, or directly holds as a source, a LATERAL construct.
bool contains_lateral(const Expression& node);

}  // namespace tarnwick
