// The ORDER BY, LIMIT and OFFSET that end a UNION (on the UNION itself, or
// read onto its last SELECT) move to a new SELECT * over the UNION as the
// derived table "_l_0": a write-side pass for T-SQL and ClickHouse (for
// ClickHouse an INTERSECT's and an EXCEPT's too), and the pass list of
// ClickHouse's own pipeline (where a statement the first run rewrote is no
// set operation any more). Read from ClickHouse, whose clauses after the
// last SELECT are that SELECT's, a last SELECT keeps its own.
#include <optional>
#include <utility>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/features.h"
#include "transforms/pass_row.h"
#include "transforms/query_wrap.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"
#include "tree/row_limits.h"

namespace tarnwick {

using D = DialectType;

namespace {

using K = Kind;

// `keep_last`: the statement was read in a dialect whose clauses after the
// last SELECT are that SELECT's alone (ClickHouse): they stay there.
template <Kind kind>
Result<Expression> hoist_union_order_limit(Expression statement, bool keep_last) {
  auto* u = statement.get_if<kind>();
  if (!u) return untouched(std::move(statement));
  if (!u->order_by && !u->limit && !u->offset) {
    auto* last = keep_last ? nullptr : u->right.template get_if<K::Select>();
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

bool last_select_keeps_clauses(const StatementContext& c) {
  return parser_features(c.read_kind()).set_operation_clauses_bind_last_operand;
}

Result<Expression> statement_row(Expression statement, const StatementContext& c) {
  if (!statement.is(K::Union)) return untouched(std::move(statement));
  return hoist_union_order_limit<K::Union>(std::move(statement), last_select_keeps_clauses(c));
}

// ClickHouse binds the ORDER BY and LIMIT after an INTERSECT or EXCEPT to
// its last SELECT as well.
Result<Expression> intersect_except_row(Expression statement, const StatementContext& c) {
  const bool keep_last = last_select_keeps_clauses(c);
  if (statement.is(K::Intersect))
    return hoist_union_order_limit<K::Intersect>(std::move(statement), keep_last);
  if (statement.is(K::Except)) return hoist_union_order_limit<K::Except>(std::move(statement), keep_last);
  return untouched(std::move(statement));
}

Result<Expression> set_operation_row(Expression statement, const StatementContext& c) {
  if (statement.is(K::Union)) return statement_row(std::move(statement), c);
  return intersect_except_row(std::move(statement), c);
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

TW_PASS_ROW(hoist_set_operation_order_limit){
    .name = "hoist_set_operation_order_limit",
    .stage = Stage::WriteSide,
    .before = {"report_unbounded_text_comparisons", "the report sees the query as it is written"},
    .action = Action::Statement,
    .write = DialectSet{D::ClickHouse},
    .statement = intersect_except_row,
    .kinds = {Kind::Intersect, Kind::Except},
};

TW_PASS_ROW(hoist_union_order_limit_in_pipeline){
    .name = "hoist_union_order_limit",
    .stage = Stage::DialectPasses,
    .action = Action::Statement,
    .dialects = DialectSet{D::ClickHouse},
    .statement = set_operation_row,
    .kinds = {Kind::Union, Kind::Intersect, Kind::Except},
};

}  // namespace tarnwick
