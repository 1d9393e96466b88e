// The WHEN clauses of MERGE. Every dialect shares one tree shape for the
// action after THEN: a Var naming it ("DELETE", "INSERT", "UPDATE",
// "DO NOTHING"), or a Tuple whose first item is that Var followed by the
// action's parts (a column list or Star, a values row or Var "ROW", the
// assignments or Star, a Where). The MERGE writer reads exactly this shape.
#include <optional>
#include <utility>
#include <vector>

#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/core/helpers.h"
#include "parser/ddl/insert.h"
#include "parser/expressions/expressions.h"

namespace tarnwick {

using parser_detail::boolean_node;
using parser_detail::var_node;

namespace {

Expression where_node(Expression condition) {
  ast::Where w;
  w.this_ = std::move(condition);
  return Expression::make<Kind::Where>(std::move(w));
}

// a or a.b; a.b becomes a Column whose span runs from a to b.
Result<std::optional<Expression>> merge_column_name(Parser& p, std::string_view missing_after_dot) {
  using R = std::optional<Expression>;
  TW_TRY(auto first, parse_identifier_opt(p));
  if (!first && !p.at_end() && p.check_identifier_like()) {
    // A keyword that may serve as a name (`key`, `status`) is a column here.
    TW_TRY(ast::Identifier id, expect_identifier_or_keyword(p));
    first = Expression::make<Kind::Identifier>(std::move(id));
  }
  if (!first) return R();
  if (!p.check(TokenType::Dot)) return R(std::move(*first));
  p.bump();
  TW_TRY(auto second, parse_identifier_opt(p));
  if (!second && !p.at_end() && p.check_identifier_like()) {
    TW_TRY(ast::Identifier id, expect_identifier_or_keyword(p));
    second = Expression::make<Kind::Identifier>(std::move(id));
  }
  if (!second) return p.error_at_current(missing_after_dot);
  ast::Column c;
  c.table = std::move(first->get<Kind::Identifier>());
  c.name = std::move(second->get<Kind::Identifier>());
  if (c.table->span && c.name.span) {
    c.span = Span{c.table->span->start, c.name.span->end, c.name.span->line, c.name.span->column};
  }
  return R(Expression::make<Kind::Column>(std::move(c)));
}

// VALUES row of an INSERT action: ( item, ... ) where an item is DEFAULT or
// an expression, or one expression without parentheses.
Result<Expression> merge_values_row(Parser& p) {
  ast::Tuple t;
  if (!p.check(TokenType::LParen)) {
    TW_TRY(Expression e, parse_expression_stacked(p));
    t.expressions.push_back(std::move(e));
    return Expression::make<Kind::Tuple>(std::move(t));
  }
  p.bump();
  if (p.match(TokenType::RParen)) return Expression::make<Kind::Tuple>(std::move(t));
  for (;;) {
    if (p.match_texts({"DEFAULT"})) {
      t.expressions.push_back(var_node("DEFAULT"));
    } else {
      TW_TRY(Expression e, parse_expression_stacked(p));
      t.expressions.push_back(std::move(e));
    }
    if (!p.match(TokenType::Comma)) break;
  }
  TW_CHECK(p.expect(TokenType::RParen));
  return Expression::make<Kind::Tuple>(std::move(t));
}

Status optional_where(Parser& p, std::vector<Expression>& parts) {
  if (p.match(TokenType::Where)) {
    TW_TRY(Expression condition, parse_expression_stacked(p));
    parts.push_back(where_node(std::move(condition)));
  }
  return {};
}

Expression action_of(std::vector<Expression> parts) {
  if (parts.size() == 1) return std::move(parts.front());
  ast::Tuple t;
  t.expressions = std::move(parts);
  return Expression::make<Kind::Tuple>(std::move(t));
}

Result<Expression> parse_insert_action(Parser& p) {
  std::vector<Expression> parts;
  parts.push_back(var_node("INSERT"));
  if (p.match(TokenType::LParen)) {
    ast::Tuple columns;
    for (;;) {
      TW_TRY(auto column, merge_column_name(p, "Expected column name after dot in MERGE INSERT"));
      if (!column) break;
      columns.expressions.push_back(std::move(*column));
      if (!p.match(TokenType::Comma)) break;
    }
    // The list must be closed: a missing ")" is an error, never supplied.
    TW_CHECK(p.expect(TokenType::RParen));
    if (!columns.expressions.empty()) parts.push_back(Expression::make<Kind::Tuple>(std::move(columns)));
  } else if (p.match(TokenType::Star)) {
    parts.push_back(Expression::make<Kind::Star>(ast::Star{}));
  }
  if (p.match_text_seq({"VALUES"})) {
    TW_TRY(Expression row, merge_values_row(p));
    parts.push_back(std::move(row));
  } else if (p.match_text_seq({"ROW"})) {
    parts.push_back(var_node("ROW"));
  }
  TW_CHECK(optional_where(p, parts));
  return action_of(std::move(parts));
}

Result<Expression> parse_update_action(Parser& p) {
  std::vector<Expression> parts;
  parts.push_back(var_node("UPDATE"));
  if (p.match(TokenType::Set)) {
    if (p.match(TokenType::Star)) {
      parts.push_back(Expression::make<Kind::Star>(ast::Star{}));
    } else {
      ast::Tuple assignments;
      for (;;) {
        TW_TRY(auto target, merge_column_name(p, "Expected column name after dot"));
        if (target) {
          // A target without "= value" would be lost; it is an error.
          TW_CHECK(p.expect(TokenType::Eq));
          TW_TRY(Expression value, parse_expression_stacked(p));
          assignments.expressions.push_back(make_binary(Kind::Eq, std::move(*target), std::move(value)));
        }
        if (!p.match(TokenType::Comma)) break;
      }
      if (!assignments.expressions.empty())
        parts.push_back(Expression::make<Kind::Tuple>(std::move(assignments)));
    }
  } else if (p.match(TokenType::Star)) {
    parts.push_back(Expression::make<Kind::Star>(ast::Star{}));
  }
  TW_CHECK(optional_where(p, parts));
  return action_of(std::move(parts));
}

Result<Expression> parse_when_action(Parser& p) {
  if (p.match(TokenType::Delete)) {
    std::vector<Expression> parts;
    parts.push_back(var_node("DELETE"));
    TW_CHECK(optional_where(p, parts));
    return action_of(std::move(parts));
  }
  if (p.match(TokenType::Insert)) return parse_insert_action(p);
  if (p.match(TokenType::Update)) return parse_update_action(p);
  if (p.match_identifier("DO")) {
    if (!p.match_identifier("NOTHING")) return p.error_at_current("Expected NOTHING after DO");
    return var_node("DO NOTHING");
  }
  if (auto other = parse_var_or_parameter_opt(p)) return std::move(*other);
  return p.error_at_current("Expected INSERT, UPDATE, DELETE, or action keyword");
}

}  // namespace

Result<std::optional<Expression>> parse_merge_whens(Parser& p) {
  using R = std::optional<Expression>;
  if (p.at_end() || !p.check(TokenType::When)) return R();
  ast::Whens whens;
  while (p.match(TokenType::When)) {
    ast::When when;
    when.matched = boolean_node(!p.match(TokenType::Not));
    p.match_text_seq({"MATCHED"});
    if (p.match_text_seq({"BY", "TARGET"})) {
      when.source = boolean_node(false);
    } else if (p.match_text_seq({"BY", "SOURCE"})) {
      when.source = boolean_node(true);
    }
    if (p.match(TokenType::And)) {
      TW_TRY(when.condition, parse_expression_stacked(p));
    }
    if (p.at_end() || !p.check(TokenType::Then)) return p.error_at_current("Expected THEN in WHEN clause");
    p.bump();
    TW_TRY(when.then, parse_when_action(p));
    whens.expressions.push_back(Expression::make<Kind::When>(std::move(when)));
  }
  return R(Expression::make<Kind::Whens>(std::move(whens)));
}

}  // namespace tarnwick
