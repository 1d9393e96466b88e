// Each BETWEEN of a DELETE's WHERE condition becomes two comparisons, through
// AND, OR, NOT and parentheses (not into calls or queries): x BETWEEN lo AND
// hi as x >= lo AND x <= hi, NOT BETWEEN as x < lo OR x > hi. A SYMMETRIC
// range holds either order of its bounds, so it tests both orders.
#include <utility>

#include "expressions/nodes/dml.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/statements.h"
#include "stack.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

using D = DialectType;

namespace {

using K = Kind;

// Inside the range lo..hi (or outside it, when `outside`).
Expression range_test(const Expression& x, Expression lo, Expression hi, bool outside) {
  if (outside) return make_or(make_binary<K::Lt>(x, std::move(lo)), make_binary<K::Gt>(x, std::move(hi)));
  return make_and(make_binary<K::Gte>(x, std::move(lo)), make_binary<K::Lte>(x, std::move(hi)));
}

Expression expand_between(Expression condition) {
  return stack::grow_stack([&condition]() -> Expression {
    switch (condition.kind()) {
      case K::And:
      case K::Or: {
        // AND and OR share one operator record.
        auto& op = *static_cast<ast::BinaryOp*>(condition.payload());
        op.left = expand_between(std::move(op.left));
        op.right = expand_between(std::move(op.right));
        return std::move(condition);
      }
      case K::Not: {
        auto& op = condition.get<K::Not>();
        op.this_ = expand_between(std::move(op.this_));
        return std::move(condition);
      }
      case K::Paren: {
        auto& p = condition.get<K::Paren>();
        p.this_ = expand_between(std::move(p.this_));
        return std::move(condition);
      }
      case K::Between: {
        auto& b = condition.get<K::Between>();
        Expression x = expand_between(std::move(b.this_));
        Expression lo = expand_between(std::move(b.low));
        Expression hi = expand_between(std::move(b.high));
        if (!b.symmetric.value_or(false)) return range_test(x, std::move(lo), std::move(hi), b.not_);
        // Either order: inside one of the two ranges, or outside both.
        Expression first = range_test(x, lo, hi, b.not_);
        Expression second = range_test(x, std::move(hi), std::move(lo), b.not_);
        if (b.not_) return make_and(make_paren(std::move(first)), make_paren(std::move(second)));
        return make_or(make_paren(std::move(first)), make_paren(std::move(second)));
      }
      default:
        return std::move(condition);
    }
  });
}

Result<Expression> expand_between_in_delete_where(Expression statement) {
  auto* del = statement.get_if<K::Delete>();
  if (!del || !del->where_clause) return statement;
  del->where_clause->this_ = expand_between(std::move(del->where_clause->this_));
  return statement;
}

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  return expand_between_in_delete_where(std::move(statement));
}

}  // namespace

TW_PASS_ROW(rewrite_delete_for_starrocks){
    .name = "rewrite_delete_for_starrocks",
    .stage = Stage::DialectPasses,
    .action = Action::Statement,
    .dialects = DialectSet{D::StarRocks},
    .statement = statement_row,
    .kinds = {Kind::Delete},
};

}  // namespace tarnwick
