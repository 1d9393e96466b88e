// ORDER BY and OFFSET for T-SQL and Fabric: an OFFSET without ORDER BY is
// dropped or given ORDER BY (SELECT NULL), an ordered SELECT without a row
// limit gets OFFSET 0 ROWS (the outermost SELECT excepted), and nested set
// operations without LIMIT or OFFSET lose their ORDER BY while the
// outermost one keeps it.
#include <optional>

#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "passes/rewrites.h"
#include "transforms/dialect_groups.h"
#include "transforms/engine.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/tsql/order_offset.h"

namespace tarnwick {

namespace {

using K = Kind;
using Callback = Expression (*)(Expression);

Result<Expression> transform_with(Callback callback, Expression statement) {
  return transform(std::move(statement),
                   [callback](Expression node) -> Result<Expression> { return callback(std::move(node)); });
}

// The set operation at the top of a statement, through parentheses and
// unaliased subqueries.
ast::Union* top_set_operation(Expression& statement) {
  Expression* x = &statement;
  for (;;) {
    if (auto* p = x->get_if<K::Paren>()) {
      x = &p->this_;
    } else if (auto* s = x->get_if<K::Subquery>(); s && !s->alias) {
      x = &s->this_;
    } else {
      break;
    }
  }
  if (auto* u = x->get_if<K::Union>()) return u;
  if (auto* u = x->get_if<K::Intersect>()) return u;
  return x->get_if<K::Except>();
}

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  return rewrite_tsql_order_by_offsets(std::move(statement));
}

}  // namespace

Result<Expression> rewrite_tsql_order_by_offsets(Expression statement) {
  bool plain_top_select = false;
  if (const auto* s = statement.get_if<K::Select>()) {
    plain_top_select = s->order_by && !s->fetch && !s->top && !s->limit && !s->offset && s->for_xml.empty() &&
                       s->for_json.empty();
  }
  TW_TRY(statement, transform_with(offset_order_callback, std::move(statement)));
  if (auto* s = statement.get_if<K::Select>(); plain_top_select && s) s->offset.reset();
  std::optional<ast::OrderBy> kept;
  if (ast::Union* top = top_set_operation(statement)) {
    kept = std::move(top->order_by);
    top->order_by.reset();
  }
  TW_TRY(statement, transform_with(nested_set_order_callback, std::move(statement)));
  if (kept) {
    if (ast::Union* top = top_set_operation(statement)) top->order_by = std::move(kept);
  }
  return statement;
}

TW_PASS_ROW(rewrite_tsql_order_by_offsets){
    .name = "rewrite_tsql_order_by_offsets",
    .stage = Stage::FinalWriteSide,
    .step = 42,
    .action = Action::Statement,
    .write = kTsqlFamily,
    .statement = statement_row,
    // Without an ORDER BY or OFFSET anywhere there is nothing to change.
    .kinds = {Kind::OrderBy, Kind::Offset},
};

}  // namespace tarnwick
