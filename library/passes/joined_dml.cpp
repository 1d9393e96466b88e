/*
 * Sorts out the joins whose condition can be lifted out of the join, and builds what a WHERE is
 * put together from: operands that keep their grouping under AND, and an EXISTS test over moved
 * sources.
 */
#include "passes/joined_dml.h"

#include <utility>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "tree/build.h"

namespace tarnwick {

bool inner_join(const ast::Join& j) {
  const bool inner =
      j.kind == ast::JoinKind::Inner || j.kind == ast::JoinKind::Cross || j.kind == ast::JoinKind::Implicit;
  return inner && j.using_.empty() && !j.match_condition && j.pivots.empty();
}

Expression and_operand(Expression e) {
  // AND binds tighter than OR, so `a OR b` placed bare before `AND c` would read as `a OR (b AND
  // c)`.
  if (!e.is(Kind::Or)) return e;
  return make_paren(std::move(e));
}

Expression rows_exist(std::vector<Expression> sources, std::optional<Expression> condition) {
  ast::Select rows;
  rows.expressions.push_back(make_number_literal("1"));
  rows.from.emplace();
  rows.from->expressions = std::move(sources);
  if (condition) rows.where_clause.emplace(ast::Where{std::move(*condition)});
  ast::Exists exists;
  exists.this_ = Expression::make<Kind::Select>(std::move(rows));
  return Expression::make<Kind::Exists>(std::move(exists));
}

}  // namespace tarnwick
