#include "transforms/boolean_predicates/boolean_predicates.h"

#include <utility>

#include "stack.h"
#include "transforms/pass_steps.h"
#include "transforms/shared/case_forms.h"
#include "tree/build.h"
#include "tree/predicate_kinds.h"

namespace tarnwick {
namespace {

Expression fix_query(Expression e) {
  return stack::grow_stack([&] { return fix_query_boolean_predicates(std::move(e)); });
}

Expression to_predicate(Expression e) { return to_boolean_predicate(std::move(e)); }

void fix_union_like(ast::Union& op) {
  op.left = fix_query(std::move(op.left));
  op.right = fix_query(std::move(op.right));
  if (op.with) op.with->ctes = fix_cte_boolean_predicates(std::move(op.with->ctes), fix_query);
}

}  // namespace

bool is_predicate_kind(const Expression& node) { return kPredicateKinds.has(node.kind()); }

void fix_select_boolean_predicates(ast::Select& select) {
  for (Expression& item : select.expressions) item = fix_query(std::move(item));
  if (select.from) {
    for (Expression& item : select.from->expressions) item = fix_query(std::move(item));
  }
  select.joins = fix_join_boolean_predicates(std::move(select.joins), fix_query, to_predicate);
  if (select.where_clause)
    select.where_clause->this_ = to_predicate(fix_query(std::move(select.where_clause->this_)));
  if (select.having) select.having->this_ = to_predicate(fix_query(std::move(select.having->this_)));
  if (select.with) select.with->ctes = fix_cte_boolean_predicates(std::move(select.with->ctes), fix_query);
}

Expression fix_query_boolean_predicates(Expression expression) {
  switch (expression.kind()) {
    case Kind::Select: {
      fix_select_boolean_predicates(expression.get<Kind::Select>());
      return expression;
    }
    case Kind::Union:
    case Kind::Intersect:
    case Kind::Except:
      fix_union_like(*static_cast<ast::Union*>(expression.payload()));
      return expression;
    case Kind::Subquery: {
      auto& s = expression.get<Kind::Subquery>();
      s.this_ = fix_query(std::move(s.this_));
      return expression;
    }
    case Kind::Alias: {
      auto& a = expression.get<Kind::Alias>();
      a.this_ = fix_query(std::move(a.this_));
      return expression;
    }
    case Kind::Paren: {
      auto& p = expression.get<Kind::Paren>();
      p.this_ = fix_query(std::move(p.this_));
      return expression;
    }
    case Kind::Case: {
      auto& c = expression.get<Kind::Case>();
      if (c.operand) c.operand = fix_query(std::move(*c.operand));
      c.whens = fix_when_pair_booleans(std::move(c.whens), c.operand.has_value(), fix_query, to_predicate);
      if (c.else_) c.else_ = fix_query(std::move(*c.else_));
      return expression;
    }
    case Kind::JoinedTable: {
      auto& j = expression.get<Kind::JoinedTable>();
      j.left = fix_query(std::move(j.left));
      j.joins = fix_join_boolean_predicates(std::move(j.joins), fix_query, to_predicate);
      for (ast::LateralView& view : j.lateral_views) view.this_ = fix_query(std::move(view.this_));
      return expression;
    }
    default:
      return expression;
  }
}

Expression fix_statement_boolean_predicates(Expression statement) {
  Expression fixed = fix_query_boolean_predicates(std::move(statement));
  if (fixed.is(Kind::And) || fixed.is(Kind::Or) || fixed.is(Kind::Not))
    return to_boolean_predicate(std::move(fixed));
  return fixed;
}

}  // namespace tarnwick
