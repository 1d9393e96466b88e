// The PIVOT and UNPIVOT statements (DuckDB): PIVOT source ON ... [INTO ...]
// [USING ...] [GROUP BY ...].
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/queries/query.h"
#include "parser/statements/internal.h"
#include "parser/types/data_types.h"

namespace tarnwick::statements_detail {

namespace {

// Takes both arguments by value and moves them into the node, so callers hand over their
// expression. The ON and USING loops share it.
Expression alias_of(Expression item, std::string name) {
  ast::Alias a;
  a.this_ = std::move(item);
  a.alias = make_identifier(std::move(name));
  return Expression::make<Kind::Alias>(std::move(a));
}

// One operand of the INTO clause, with its subscripts and member access.
Result<std::optional<Expression>> read_into_operand(Parser& p) {
  using Opt = std::optional<Expression>;
  // Tests for a separator or the end before parsing, so a missing operand comes back as an empty
  // optional rather than reaching the primary parser. The comma is left for the caller to consume.
  if (at_statement_end_or(p, TokenType::Comma)) return Opt();
  TW_TRY(Expression operand, parse_primary_guarded(p));
  return parse_operand_postfix(p, std::move(operand));
}

// Returns an empty optional when there is no INTO, or when neither a name nor a value was read.
// NAME is tried before VALUE, so the order is fixed.
Result<std::optional<Expression>> parse_unpivot_into(Parser& p) {
  using Opt = std::optional<Expression>;
  if (!p.match(TokenType::Into)) return Opt();
  std::optional<Expression> name;
  std::vector<Expression> values;
  if (p.match_text_seq({"NAME"})) {
    TW_TRY(name, read_into_operand(p));
  }
  if (p.match_text_seq({"VALUE"})) {
    for (;;) {
      TW_TRY(auto value, read_into_operand(p));
      // Empty operands are dropped: `VALUE a, , b` yields just a and b.
      if (value) values.push_back(std::move(*value));
      if (!p.match(TokenType::Comma)) break;
    }
  }
  if (!name && values.empty()) return Opt();
  ast::ThisExpressionsRecord into;
  // A Null node fills the name slot when only values were given. `INTO NAME m VALUE a, b` puts m
  // in this_ and a, b in expressions.
  into.this_ = name ? std::move(*name) : Expression::unit(Kind::Null);
  into.expressions = std::move(values);
  return Opt(Expression::make<Kind::UnpivotColumns>(std::move(into)));
}

}  // namespace

// Pure lookahead: nothing is consumed, whichever token matches.
bool at_statement_end_or(const Parser& p, TokenType t) {
  return p.at_end() || p.check(TokenType::Semicolon) || p.check(TokenType::Eof) || p.check(t);
}

// Expects the parser to stand on the source, past the leading keyword. The unpivot flag is only
// recorded on the node; both forms go through the same clauses in the same order: ON, INTO, USING,
// GROUP BY.
Result<Expression> parse_pivot_statement(Parser& p, bool unpivot) {
  ast::Pivot pivot;
  pivot.unpivot = unpivot;
  // Looks one token past the parenthesis, so only a parenthesis opening with SELECT or WITH
  // becomes a Subquery; other sources go to the primary parser.
  if (p.check(TokenType::LParen) && (p.check_next(TokenType::Select) || p.check_next(TokenType::With))) {
    p.bump();
    ast::Subquery sub;
    TW_TRY(sub.this_, parse_statement(p));
    TW_CHECK(p.expect(TokenType::RParen));
    pivot.this_ = Expression::make<Kind::Subquery>(std::move(sub));
  } else {
    TW_TRY(pivot.this_, parse_primary_guarded(p));
  }
  if (p.match_text_seq({"ON"})) {
    for (;;) {
      TW_TRY(auto item, parse_comparison_operand(p));
      // A missing operand ends the list without an error, which also permits a trailing comma.
      if (!item) break;
      if (p.match(TokenType::As)) {
        TW_TRY(std::string name, expect_plain_identifier_name(p));
        pivot.expressions.push_back(alias_of(std::move(*item), std::move(name)));
      } else if (p.check(TokenType::In) && p.check_next(TokenType::LParen)) {
        // Skips IN and the parenthesis, both already confirmed by the condition. `year IN (2000,
        // 2010)` becomes an In node over year with two values; `IN ()` gives an empty list.
        p.position += 2;
        ast::In in;
        in.this_ = std::move(*item);
        while (!p.at_end() && !p.check(TokenType::RParen)) {
          TW_TRY(auto value, parse_query_or_expression(p));
          if (value) in.expressions.push_back(std::move(*value));
          if (!p.match(TokenType::Comma)) break;
        }
        TW_CHECK(p.expect(TokenType::RParen));
        pivot.expressions.push_back(Expression::make<Kind::In>(std::move(in)));
      } else {
        pivot.expressions.push_back(std::move(*item));
      }
      if (!p.match(TokenType::Comma)) break;
    }
  }
  TW_TRY(pivot.into, parse_unpivot_into(p));
  if (p.match_text_seq({"USING"})) {
    // Checking for GROUP here lets a trailing comma before GROUP BY end the list.
    while (!p.at_end() && !p.check(TokenType::RParen) && !p.check(TokenType::Group) &&
           !p.check(TokenType::Eof)) {
      TW_TRY(Expression item, parse_primary_guarded(p));
      // The cast is applied before the alias, so `sum(x)::INT AS total` becomes an Alias around a
      // Cast.
      if (p.match(TokenType::DColon)) {
        ast::Cast cast;
        cast.this_ = std::move(item);
        TW_TRY(cast.to, parse_guarded_data_type(p));
        cast.double_colon_syntax = true;
        item = Expression::make<Kind::Cast>(std::move(cast));
      }
      if (p.match(TokenType::As)) {
        TW_TRY(std::string name, expect_plain_identifier_name(p));
        item = alias_of(std::move(item), std::move(name));
      }
      pivot.using_.push_back(std::move(item));
      if (!p.match(TokenType::Comma)) break;
    }
  }
  if (p.check(TokenType::Group)) {
    p.bump();
    // BY is optional here, since the match result is ignored. The group parser starts after the
    // keywords.
    p.match(TokenType::By);
    TW_TRY(ast::GroupBy group, parse_group_by(p));
    pivot.group = Expression::make<Kind::GroupBy>(std::move(group));
  }
  return Expression::make<Kind::Pivot>(std::move(pivot));
}

}  // namespace tarnwick::statements_detail
