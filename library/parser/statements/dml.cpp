// DML readers shared with the query parser.
#include "parser/statements/dml.h"

#include "parser/core/core.h"
#include "parser/expressions/expressions.h"

namespace tarnwick {

Result<std::vector<Expression>> parse_values_row_items(Parser& p) {
  std::vector<Expression> items;
  for (;;) {
    if (p.check(TokenType::Default)) {
      p.bump();
      ast::Var v;
      v.this_ = "DEFAULT";
      items.push_back(Expression::make<Kind::Var>(std::move(v)));
    } else {
      TW_TRY(Expression e, parse_expression_stacked(p));
      if (p.check(TokenType::As)) {
        p.bump();
        TW_TRY(ast::Identifier name, expect_identifier(p));
        ast::Alias a;
        a.this_ = std::move(e);
        a.alias = std::move(name);
        a.alias_explicit_as = true;
        e = Expression::make<Kind::Alias>(std::move(a));
      }
      items.push_back(std::move(e));
    }
    if (!p.match(TokenType::Comma)) break;
  }
  return items;
}

}  // namespace tarnwick
