// Ordering items, ORDER BY clauses and window specifications (declared in
// core/core.h: every area reads them).
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/expressions/expressions.h"
#include "parser/queries/query.h"
#include "parser/queries/query_records.h"

namespace tarnwick {

namespace {

// NULLS FIRST | LAST (| AUTO in Vertica) after a consumed NULLS.
Status read_nulls_placement(Parser& p, ast::Ordered& item) {
  // NULLS is already consumed, so a missing placement has to be an error here; with nulls_auto
  // off, AUTO ends in that error as well.
  if (p.match(TokenType::First)) {
    item.nulls_first = true;
  } else if (p.match(TokenType::Last)) {
    item.nulls_first = false;
  } else if (p.features().nulls_auto && p.match_text_seq({"AUTO"})) {
    item.nulls_auto = true;
  } else {
    return p.error_at_current("Expected FIRST, LAST or AUTO after NULLS");
  }
  return {};
}

void read_direction(Parser& p, ast::Ordered& item) {
  if (p.match(TokenType::Asc)) {
    item.explicit_asc = true;
  } else if (p.match(TokenType::Desc)) {
    item.desc = true;
  }
}

// A boolean value of WITH FILL: the NOT level and the AND, XOR, OR loops.
ExprResult fill_value(Parser& p) {
  // Each call gets the tree built so far as its left operand, from the tightest level to the
  // loosest, so `a AND b OR c` becomes an OR with the AND on its left.
  TW_TRY(Expression e, parse_not(p));
  TW_TRY(e, parse_and(p, std::move(e)));
  TW_TRY(e, parse_xor(p, std::move(e)));
  return parse_or(p, std::move(e));
}

// ClickHouse WITH FILL [FROM x] [TO y] [STEP z] [STALENESS w] [INTERPOLATE (...)].
Result<std::optional<ast::WithFill>> read_with_fill(Parser& p) {
  // Both words are looked at before anything is consumed, so a WITH that starts something else
  // stays in place for the caller.
  if (!(p.check(TokenType::With) && p.token_at_offset(1) &&
        word_equal(p.token_at_offset(1)->text(), "FILL"))) {
    return std::optional<ast::WithFill>();
  }
  p.position += 2;
  ast::WithFill fill;
  if (p.match(TokenType::From)) {
    TW_TRY(fill.from_, fill_value(p));
  }
  if (p.match_text_seq({"TO"})) {
    TW_TRY(fill.to, fill_value(p));
  }
  if (p.match_text_seq({"STEP"})) {
    TW_TRY(fill.step, fill_value(p));
  }
  if (p.match_text_seq({"STALENESS"})) {
    TW_TRY(fill.staleness, fill_value(p));
  }
  // INTERPOLATE and its parenthesis are skipped together; `(a)` is then stored as a itself and
  // `(a, b)` as a Tuple.
  if (p.check_text("INTERPOLATE") && p.peek_type_at(1) == TokenType::LParen && p.token_at_offset(1)) {
    p.position += 2;
    TW_TRY(std::vector<Expression> list, parse_argument_list(p, 0));
    TW_TRY(const Token* close, p.expect(TokenType::RParen));
    (void)close;
    if (list.size() == 1) {
      fill.interpolate = std::move(list[0]);
    } else {
      ast::Tuple t;
      t.expressions = std::move(list);
      fill.interpolate = Expression::make<Kind::Tuple>(std::move(t));
    }
  } else {
    // INTERPOLATE without a list says nothing more than WITH FILL itself.
    p.match_text_seq({"INTERPOLATE"});
  }
  return std::optional<ast::WithFill>(std::move(fill));
}

}  // namespace

Result<std::vector<ast::Ordered>> parse_ordered(Parser& p) {
  std::vector<ast::Ordered> items;
  // At least one key is required, and a comma always calls for another. WITH FILL is not read at
  // this level.
  for (;;) {
    ast::Ordered item;
    TW_TRY(item.this_, parse_expression_stacked(p));
    read_direction(p, item);
    if (p.match(TokenType::Nulls)) TW_CHECK(read_nulls_placement(p, item));
    items.push_back(std::move(item));
    if (!p.match(TokenType::Comma)) break;
  }
  return items;
}

OptExprResult parse_order_by_clause_opt(Parser& p) {
  if (!p.check(TokenType::Order)) return std::optional<Expression>();
  p.bump();
  // BY is optional: the result of the match is ignored.
  p.match(TokenType::By);
  std::vector<ast::Ordered> items;
  for (;;) {
    TW_TRY(auto item, parse_ordered_with_fill_opt(p));
    // An unreadable key ends the list instead of failing, so `a,` gives one item, and ORDER BY
    // with nothing after it still returns an OrderBy, with no expressions.
    if (!item) break;
    items.push_back(std::move(*item));
    if (!p.match(TokenType::Comma)) break;
  }
  rewrite_order_by_all(p, items);
  ast::OrderBy order;
  order.expressions = std::move(items);
  return std::optional<Expression>(Expression::make<Kind::OrderBy>(std::move(order)));
}

Result<ast::Over> parse_window_spec(Parser& p) {
  ast::Over over;
  // Without a parenthesis, as in `OVER w`, the specification is just a name and nothing more is
  // read.
  if (!p.check(TokenType::LParen)) {
    TW_TRY(over.window_name, parse_with_span(p, [](Parser& q) { return expect_identifier_name(q); }));
    return over;
  }
  TW_TRY(const Token* open, p.expect(TokenType::LParen));
  (void)open;

  // An optional window name that the body refines.
  if (const Token* t = p.current()) {
    const TokenType tt = t->token_type;
    // These words open a clause of the body, and check_non_reserved could otherwise let them pass
    // as a window name.
    const bool excluded = tt == TokenType::Order || tt == TokenType::Groups || tt == TokenType::Partition ||
                          tt == TokenType::Range || tt == TokenType::Rows || tt == TokenType::Sort ||
                          tt == TokenType::Distribute;
    const bool candidate =
        tt == TokenType::Identifier || tt == TokenType::Var || (p.check_non_reserved() && !excluded);
    if (candidate) {
      // The word counts as a window name only before a closing parenthesis or a body clause: `(w)`
      // and `(w ORDER BY a)` name w, while in other cases the word stays unread for the steps
      // below.
      switch (p.peek_type_at(1)) {
        case TokenType::RParen:
        case TokenType::Partition:
        case TokenType::Range:
        case TokenType::Rows:
        case TokenType::Sort:
        case TokenType::Distribute:
        case TokenType::Order:
        case TokenType::Groups:
          if (p.token_at_offset(1)) {
            over.window_name = identifier_from_token(p, *t, false);
            p.bump();
          }
          break;
        default:
          break;
      }
    }
  }

  // PARTITION BY / DISTRIBUTE BY.
  if (p.features().partition_best && p.match_text_seq({"PARTITION", "BEST"})) {
    // PARTITION BEST has no list of keys; a single marker node in partition_by stands for it.
    over.partition_by.push_back(
        Expression::make<Kind::Vertica>(ast::VerticaExpression(ast::VerticaExpression::PartitionBest{})));
  } else if ((p.check(TokenType::Partition) || p.check(TokenType::Distribute)) &&
             p.check_next(TokenType::By)) {
    p.position += 2;
    // DISTRIBUTE BY fills the same field, so which keyword was written is not recorded.
    TW_TRY(over.partition_by, parse_argument_list(p, 0));
  }

  // ORDER BY / SORT BY.
  if ((p.check(TokenType::Order) || p.check(TokenType::Sort)) && p.check_next(TokenType::By)) {
    p.position += 2;
    for (;;) {
      ast::Ordered item;
      TW_TRY(item.this_, parse_expression_stacked(p));
      read_direction(p, item);
      // Unlike parse_collate_suffix, this depends on no feature flag and keeps the key as a tree.
      // In `name DESC COLLATE 'de'` desc stays on the item and the Collation wraps name alone.
      if (p.match(TokenType::Collate)) {
        // The collation is kept on the sort key, as a Collation node.
        ast::CollationExpr collation;
        bool read = false;
        if (const Token* t = p.current(); t && t->token_type == TokenType::String) {
          collation.collation = std::string(t->text());
          collation.quoted = true;
          p.bump();
          read = true;
        } else if (t && t->token_type == TokenType::QuotedIdentifier) {
          collation.collation = std::string(t->text());
          collation.double_quoted = true;
          p.bump();
          read = true;
        } else {
          // A bare name is only tried: on failure the position returns to just after COLLATE, and
          // read stays false, so the key is left unwrapped.
          const std::size_t saved = p.position;
          auto name = expect_identifier_name(p);
          if (name.ok()) {
            collation.collation = std::move(*name);
            read = true;
          } else {
            p.position = saved;
          }
        }
        if (read) {
          // The key must move into the collation before this_ is overwritten with the node that
          // holds it.
          collation.this_ = std::move(item.this_);
          item.this_ = Expression::make<Kind::Collation>(std::move(collation));
        }
      }
      if (p.match(TokenType::Nulls)) TW_CHECK(read_nulls_placement(p, item));
      if (p.features().with_fill) {
        TW_TRY(item.with_fill, read_with_fill(p));
      }
      over.order_by.push_back(std::move(item));
      if (!p.match(TokenType::Comma)) break;
    }
  }

  // The frame comes last in the body, and PARTITION BY is not looked for again after the sort
  // keys, so the clauses are accepted in this order only.
  TW_TRY(over.frame, parse_window_frame(p));
  TW_TRY(const Token* close, p.expect(TokenType::RParen));
  (void)close;
  return over;
}

}  // namespace tarnwick
