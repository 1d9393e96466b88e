// Clause setters and node combinators of the builder: each setter edits one
// clause of a statement in place with already-built values; the two
// combinators make a set operation and a binary operator node from parts.
//
// A setter applied to a kind it does not accept fails with "{} is not
// supported for {}" (its step word and the node's kind key, "limit is not
// supported for column") and leaves the node as it was. Setters know nothing
// of dialects.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "builder/plan.h"
#include "error.h"
#include "expressions/nodes/ordering.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// "{word} is not supported for {kind key of node}".
Error builder_not_supported(std::string_view word, const Expression& node);

// Whether the node is a query: SELECT, UNION, INTERSECT or EXCEPT.
bool is_builder_query(const Expression& node);

// LIMIT / OFFSET of a SELECT (as its clause record) or a set operation (as
// a bare expression), replacing any present one.
Status set_limit_clause(Expression& node, Expression value);
Status set_offset_clause(Expression& node, Expression value);

// WHERE of a SELECT, UPDATE or DELETE: with `combine` and a condition
// present, AND(present, new); otherwise the new condition.
Status set_where_clause(Expression& node, Expression condition, bool combine);

// List clauses: with `append` the items follow the present ones (the clause
// is made when absent), otherwise they replace them (a clause rebuilt with
// its defaults). No setter removes a clause.
Status set_select_list(Expression& node, std::vector<Expression> items, bool append);
Status set_group_by_clause(Expression& node, std::vector<Expression> items, bool append);
Status set_order_by_clause(Expression& node, std::vector<ast::Ordered> items, bool append);
Status set_sort_by_clause(Expression& node, std::vector<ast::Ordered> items, bool append);

// Appends one LATERAL VIEW to a SELECT.
Status add_lateral_view(Expression& node, Expression generator, std::optional<ast::Identifier> table_alias,
                        std::vector<ast::Identifier> column_aliases, bool outer);

// FROM of a SELECT or UPDATE; none clears it.
Status set_from_clause(Expression& node, std::optional<ast::From> from);

// Appends assignments to an UPDATE's SET list.
Status add_update_assignments(Expression& node, std::vector<std::pair<ast::Identifier, Expression>> pairs);

// The target columns of an INSERT, replaced wholesale.
Status set_insert_columns(Expression& node, std::vector<ast::Identifier> columns);
// The rows of an INSERT; its query is dropped.
Status set_insert_values(Expression& node, std::vector<std::vector<Expression>> rows, bool append);
// The query of an INSERT (which must be a query: "insert query requires a
// query expression", checked first); its rows are dropped.
Status set_insert_query(Expression& node, Expression query);

// Appends WHEN [NOT] MATCHED [AND condition] THEN action to a MERGE.
Status add_merge_when(Expression& node, bool matched, std::optional<Expression> condition, Expression action);

// left UNION / INTERSECT / EXCEPT right; `distinct` gives the plain form,
// otherwise ALL. Both operands must be queries.
Result<Expression> make_set_operation(SetOperationKind op, Expression left, Expression right, bool distinct);

// The node of a binary operator over two operands, without comments.
Expression make_binary_op(BuilderBinaryOp op, Expression left, Expression right);

}  // namespace tarnwick
