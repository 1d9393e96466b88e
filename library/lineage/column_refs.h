// The column references a projection reads at its own query level, and the
// nested queries (scalar subqueries, IN, EXISTS, ANY, ALL) inside it.
// Nested queries are not entered: their references belong to their scopes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// One column reference: the qualifier as written (absent when unqualified)
// and the column's name.
struct LineageRef {
  std::optional<ast::Identifier> table;
  std::string column;

  bool operator==(const LineageRef&) const = default;
};

// The references of `expression`, found with an explicit stack (children
// pushed in field order, so the last child comes first: `a + b` gives b, a).
// A window function naming one of `windows` also reads that window's
// PARTITION BY and ORDER BY expressions.
std::vector<LineageRef> collect_column_refs(const Expression& expression, std::optional<DialectType> dialect,
                                            const std::vector<ast::NamedWindow>* windows = nullptr);

// The references of one select-list item of `query`, with the query's
// named windows.
std::vector<LineageRef> column_refs_of_projection(const Expression& projection, const Expression& query,
                                                  std::optional<DialectType> dialect);

// The queries nested in `expression` at its own level, each once, in
// pre-order.
std::vector<const Expression*> collect_subquery_queries(const Expression& expression);

}  // namespace tarnwick
