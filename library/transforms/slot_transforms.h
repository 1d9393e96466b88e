// Typed slot transforms and list steps of the per-kind recursion.
//
// Records that are not expressions (a FROM clause, a join, a WITH clause,
// ordering items, a data type, a table reference, an OUTPUT clause) are
// transformed here with the run's callback. Some are shown to the callback
// wrapped as a node of their own kind; a wrong kind coming back is a parse
// error at line 0, column 0, or a silent fallback, as each step says.
//
// Every step works in place. A step that fails leaves its part as the run
// left it (see engine.h); a part that could not be kept (a record replaced
// by a node of another kind) sets `NodeCallback::lost_part`.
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

Status transform_from(ast::From& from, NodeCallback& callback);
Status transform_join(ast::Join& join, NodeCallback& callback);
Status transform_with_clause(ast::With& with, NodeCallback& callback);
Status transform_ordered_list(ast::OrderBy& order_by, NodeCallback& callback);
Status transform_data_type(ast::DataType& type, NodeCallback& callback);
Status transform_table_ref(ast::TableRef& table, NodeCallback& callback);
Status transform_output_clause(ast::OutputClause& output, NodeCallback& callback);

// List steps; each rewrites the list in place. Strict steps return the
// first error (the owning node is then dropped, or kept as it stood by a
// lenient step above); lenient steps fail only when a part was lost.
Status transform_join_list(std::vector<ast::Join>& joins, NodeCallback& callback);
Status transform_each_join(std::vector<ast::Join>& joins, NodeCallback& callback);
Status transform_each_table_ref(std::vector<ast::TableRef>& tables, NodeCallback& callback);
Status transform_ordered_items(std::vector<ast::Ordered>& items, NodeCallback& callback);
Status transform_ordered_items_strict(std::vector<ast::Ordered>& items, NodeCallback& callback);

// The lenient rule for one child: rewritten in place; on failure the child
// is kept as the failed run left it and the error is dropped, except that
// an `Unsupported` error is recorded in `callback.unsupported`. Nothing is
// copied beforehand, so nested lenient children cost no more than the
// others. When the run lost part of the child (`callback.lost_part`) the
// child cannot be kept and the error is returned.
Status transform_lenient(Expression& child, NodeCallback& callback);

}  // namespace tarnwick
