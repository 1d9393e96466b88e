// The statement keyword dispatch. Only the fallback of the dispatch is in
// place so far: a statement that no statement reader claims is read as an
// expression statement with an optional alias.
#include "parser/statements/statements.h"

#include "parser/core/core.h"
#include "parser/types/data_types.h"

namespace tarnwick {

Result<Expression> parse_keyword_statement(Parser& p) {
  TW_TRY(Expression e, parse_expression_stacked(p));
  if (p.check(TokenType::As)) {
    p.bump();
    TW_TRY(ast::Identifier name, expect_identifier(p));
    ast::Alias a;
    a.this_ = std::move(e);
    a.alias = std::move(name);
    a.alias_explicit_as = true;
    return Expression::make<Kind::Alias>(std::move(a));
  }
  return e;
}

Result<Expression> parse_query_modifiers(Parser& p, Expression query) {
  // ORDER BY after a parenthesised query belongs to the query.
  if (auto* sub = query.get_if<Kind::Subquery>(); sub && !sub->order_by && p.check(TokenType::Order)) {
    TW_TRY(auto order, parse_order_by_clause_opt(p));
    if (order && order->is(Kind::OrderBy)) sub->order_by = std::move(order->get<Kind::OrderBy>());
  }
  return query;
}

}  // namespace tarnwick
