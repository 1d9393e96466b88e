// The ORDER BY, LIMIT and OFFSET that end a UNION (on the UNION itself, or
// read onto its last SELECT) move to a new SELECT * over the UNION as the
// derived table "_l_0": a write-side pass for T-SQL and ClickHouse, and the
// pass list of ClickHouse's own pipeline (where a statement the first run
// rewrote is no UNION any more).
#include <optional>
#include <utility>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/query_wrap.h"
#include "transforms/untouched.h"
#include "tree/build.h"

namespace tarnwick {

using D = DialectType;

namespace {

using K = Kind;

Result<Expression> hoist_union_order_limit(Expression statement) {
  auto* u = statement.get_if<K::Union>();
  if (!u) return untouched(std::move(statement));
  if (!u->order_by && !u->limit && !u->offset) {
    auto* last = u->right.get_if<K::Select>();
    if (!last || (!last->order_by && !last->limit && !last->offset)) return untouched(std::move(statement));
    u->order_by = std::move(last->order_by);
    last->order_by.reset();
    if (last->limit) u->limit = Expression::make<K::Limit>(std::move(*last->limit));
    last->limit.reset();
    if (last->offset) u->offset = std::move(last->offset->this_);
    last->offset = std::nullopt;
  }
  ast::Select outer;
  outer.expressions.push_back(Expression::make<K::Star>(ast::Star{}));
  outer.order_by = std::move(u->order_by);
  u->order_by.reset();
  LimitAndFetch limit = limit_and_fetch_parts(std::move(u->limit));
  u->limit.reset();
  outer.limit = std::move(limit.limit);
  if (limit.fetch) outer.fetch = std::move(*limit.fetch);
  if (u->offset) {
    ast::Offset offset;
    offset.this_ = std::move(*u->offset);
    outer.offset = std::move(offset);
    u->offset.reset();
  }
  outer.from.emplace();
  outer.from->expressions.push_back(derived_table(std::move(statement), "_l_0", true));
  return Expression::make<K::Select>(std::move(outer));
}

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  if (!statement.is(K::Union)) return untouched(std::move(statement));
  return hoist_union_order_limit(std::move(statement));
}

}  // namespace

TW_PASS_ROW(hoist_union_order_limit){
    .name = "hoist_union_order_limit",
    .stage = Stage::WriteSide,
    .action = Action::Statement,
    .write = DialectSet{D::TSQL, D::ClickHouse},
    .statement = statement_row,
    .kinds = {Kind::Union},
};

TW_PASS_ROW(hoist_union_order_limit_in_pipeline){
    .name = "hoist_union_order_limit",
    .stage = Stage::DialectPasses,
    .action = Action::Statement,
    .dialects = DialectSet{D::ClickHouse},
    .statement = statement_row,
    .kinds = {Kind::Union},
};

}  // namespace tarnwick
