// Typed slot transforms and list steps of the per-kind recursion.
//
// Records that are not expressions (a FROM clause, a join, a WITH clause,
// ordering items, a data type, a table reference, an OUTPUT clause) are
// transformed here with the run's callback. Some are shown to the callback
// wrapped as a node of their own kind; a wrong kind coming back is a parse
// error at line 0, column 0, or a silent fallback, as each step says.
#pragma once

#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/records_fwd.h"
#include "transforms/engine.h"

namespace tarnwick {

inline constexpr const char* kFromKindMismatch = "FROM transformation returned non-FROM expression";
inline constexpr const char* kJoinKindMismatch = "Join transformation returned non-join expression";
inline constexpr const char* kTableRefKindMismatch = "TableRef transformation returned non-table expression";
inline constexpr const char* kOrderedKindMismatch = "Ordered transformation returned non-Ordered expression";

Result<ast::From> transform_from(ast::From from, NodeCallback& callback);
Result<ast::Join> transform_join(ast::Join join, NodeCallback& callback);
Result<ast::With> transform_with_clause(ast::With with, NodeCallback& callback);
ast::OrderBy transform_ordered_list(ast::OrderBy order_by, NodeCallback& callback);
Result<ast::DataType> transform_data_type(ast::DataType type, NodeCallback& callback);
Result<ast::TableRef> transform_table_ref(ast::TableRef table, NodeCallback& callback);
Result<ast::OutputClause> transform_output_clause(ast::OutputClause output, NodeCallback& callback);

// List steps; each rewrites the list in place. Strict steps return the
// first error (the owning node is then dropped); lenient steps never fail.
Result<void> transform_join_list(std::vector<ast::Join>& joins, NodeCallback& callback);
Result<void> transform_each_join(std::vector<ast::Join>& joins, NodeCallback& callback);
Result<void> transform_each_table_ref(std::vector<ast::TableRef>& tables, NodeCallback& callback);
void transform_ordered_items(std::vector<ast::Ordered>& items, NodeCallback& callback);
Result<void> transform_ordered_items_strict(std::vector<ast::Ordered>& items, NodeCallback& callback);

// The lenient rule for one child: rewrite it from a copy; on failure the
// child keeps its value and the error is dropped, except that an
// `Unsupported` error is recorded in `callback.unsupported`.
void transform_lenient(Expression& child, NodeCallback& callback);

// The strict rule for one child: rewritten in place, or the error.
Result<void> transform_in_place(Expression& child, NodeCallback& callback);

}  // namespace tarnwick
