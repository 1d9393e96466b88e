// SEMANTIC_VIEW( name METRICS ... DIMENSIONS ... FACTS ... WHERE ... ): the
// body of the semantic-view table function.
#include <optional>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/core/parser.h"
#include "parser/from/from.h"
#include "parser/from/internal.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// Only peeks, so the word is still there for parse_semantic_view_body to match as the start of the
// next clause.
bool at_clause_word(const Parser& p) {
  return p.check_identifier("METRICS") || p.check_identifier("DIMENSIONS") || p.check_identifier("FACTS");
}

// A single item is wrapped too: METRICS a gives a Tuple of one, so a clause that was read holds a
// Tuple whatever its length.
Result<Expression> items_tuple(Parser& p) {
  TW_TRY(std::vector<Expression> items, parse_semantic_view_items(p));
  typename ast::KindRecord<Kind::Tuple>::type tuple;
  tuple.expressions = std::move(items);
  return Expression::make<Kind::Tuple>(std::move(tuple));
}

}  // namespace

// One expression with an optional AS alias. The alias needs AS; a bare name after the expression
// is left unread.
Result<Expression> parse_semantic_view_item(Parser& p) {
  TW_TRY(std::optional<Expression> item, parse_disjunction(p));
  if (!item) return p.error_at_current("Expected expression in SEMANTIC_VIEW clause");
  if (!p.match(TokenType::As)) return std::move(*item);
  TW_TRY(ast::Identifier alias, expect_identifier(p));
  ast::Alias a;
  a.this_ = std::move(*item);
  a.alias = std::move(alias);
  return Expression::make<Kind::Alias>(std::move(a));
}

// At least one item is required, since the first is parsed before any stop check.
Result<std::vector<Expression>> parse_semantic_view_items(Parser& p) {
  std::vector<Expression> items;
  TW_TRY(Expression first, parse_semantic_view_item(p));
  items.push_back(std::move(first));
  while (p.match(TokenType::Comma)) {
    // The comma is already consumed here, so a trailing one is accepted: in METRICS a, b,
    // DIMENSIONS c the list ends with a and b, and DIMENSIONS is not read as a third item.
    if (at_clause_word(p) || p.check(TokenType::RParen) || p.check(TokenType::Where)) break;
    TW_TRY(Expression item, parse_semantic_view_item(p));
    items.push_back(std::move(item));
  }
  return items;
}

// Clauses may come in any order, except that WHERE ends the body. The closing ")" is checked but
// not consumed.
Result<Expression> parse_semantic_view_body(Parser& p) {
  typename ast::KindRecord<Kind::SemanticView>::type view;
  TW_TRY(view.this_, parse_primary_guarded(p));
  while (!p.at_end() && !p.check(TokenType::RParen)) {
    if (p.match_identifier("METRICS")) {
      TW_TRY(view.metrics, items_tuple(p));
    } else if (p.match_identifier("DIMENSIONS")) {
      TW_TRY(view.dimensions, items_tuple(p));
    } else if (p.match_identifier("FACTS")) {
      TW_TRY(view.facts, items_tuple(p));
    } else if (p.match(TokenType::Where)) {
      TW_TRY(view.where_, parse_expression_stacked(p));
      break;
    } else {
      // An unknown token consumes nothing, so leaving the loop here is what keeps it from
      // spinning.
      break;
    }
  }
  return Expression::make<Kind::SemanticView>(std::move(view));
}

}  // namespace tarnwick
