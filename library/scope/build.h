// Building the scope tree of a statement. The builder reads a borrowed tree
// and keeps owned copies of the nodes it records; it never fails: node kinds
// it does not know contribute nothing, and unresolved names stay unresolved
// for the users of the scopes to report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "expressions/expression.h"
#include "scope/scope.h"

namespace tarnwick {

// The root scope of a statement with its whole tree of child scopes;
// `cte_sources` are the CTEs visible from outside (callers pass none).
Scope build_scope(const Expression& statement, const SourceMap& cte_sources = {});
// The same over a tree the caller hands over: the scopes keep that tree
// rather than a copy of it.
Scope build_scope(Expression&& statement, const SourceMap& cte_sources = {});

// A flat root scope for the query that `scope`'s expression wraps (through
// subqueries, aliases, CTEs, parentheses, PREPARE and CREATE TABLE ... AS):
// the scope's sources, without the CTE entries that the query does not read
// by name, and its visible CTEs; no child scopes.
Scope build_query_scope(const Scope& scope);

// The CTE entry visible from `scope` under the table name `name`: the exact
// name first, then the first entry equal under ASCII case folding.
const ScopeSource* visible_cte(const Scope& scope, std::string_view name);

// The keys of `build_query_scope(build_scope(query))`'s sources, in the
// same order; for a SELECT found without copying the query or building its
// nested scopes, for checks that ask at every SELECT of a tree which names
// its sources take.
std::vector<std::string> query_source_names(const Expression& query);

// Every scope of a SELECT, set operation, CREATE TABLE or PREPARE statement
// in `traverse` order (copies); other statements give none.
std::vector<Scope> collect_statement_scopes(const Expression& statement);

}  // namespace tarnwick
