// PIVOT and UNPIVOT bodies, and the small GROUP BY a PIVOT body may end with.
//
// The IN lists are loops over values separated by commas; every pass either
// consumes a value or ends in an error, so no input can keep a loop from
// advancing.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/core/parser.h"
#include "parser/expressions/expressions.h"
#include "parser/from/from.h"
#include "parser/from/internal.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

Expression make_pivot_alias(Expression value, Expression alias) {
  Rec<Kind::PivotAlias> pa;
  pa.this_ = std::move(value);
  pa.alias = std::move(alias);
  return Expression::make<Kind::PivotAlias>(std::move(pa));
}

// One IN value with its optional AS alias. A value position that reads
// nothing is an error: skipping it would either drop what was consumed or,
// when nothing was consumed, never move on.
Result<Expression> parse_in_value(Parser& p, std::string_view missing_value, std::string_view missing_alias) {
  TW_TRY(std::optional<Expression> value, parse_query_or_expression(p));
  if (!value) return p.error_at_current(missing_value);
  if (!p.match(TokenType::As)) return std::move(*value);
  TW_TRY(std::optional<Expression> alias, parse_comparison_operand(p));
  if (!alias) return p.error_at_current(missing_alias);
  return make_pivot_alias(std::move(*value), std::move(*alias));
}

// The values of a PIVOT IN list up to ")" (the "(" consumed).
Result<std::vector<Expression>> parse_pivot_in_values(Parser& p) {
  std::vector<Expression> values;
  if (p.match_text_seq({"ANY"})) {
    TW_TRY(std::optional<Expression> order, parse_order_by_clause_opt(p));
    Rec<Kind::PivotAny> any;
    any.this_ = std::move(order);
    values.push_back(Expression::make<Kind::PivotAny>(std::move(any)));
    return values;
  }
  while (!p.check(TokenType::RParen)) {
    TW_TRY(Expression value, parse_in_value(p, "Expected expression in PIVOT IN clause",
                                            "Expected expression after AS in PIVOT/UNPIVOT IN clause"));
    values.push_back(std::move(value));
    if (!p.match(TokenType::Comma)) break;
  }
  return values;
}

// One FOR column IN (...) clause of a PIVOT body (FOR consumed).
Result<Expression> parse_pivot_for_clause(Parser& p) {
  TW_TRY(Expression column, parse_primary_guarded(p));
  TW_CHECK(p.expect(TokenType::In));
  Rec<Kind::In> in;
  in.this_ = std::move(column);
  if (p.match(TokenType::LParen)) {
    TW_TRY(in.expressions, parse_pivot_in_values(p));
    TW_CHECK(p.expect(TokenType::RParen));
    return Expression::make<Kind::In>(std::move(in));
  }
  in.is_field = true;
  if (is_name_token(p.peek_type()) && !p.at_end()) {
    const Token& t = *p.current();
    in.query = identifier_node(identifier_from_token(p, t, t.token_type == TokenType::QuotedIdentifier));
    p.bump();
  } else {
    in.query = Expression();
  }
  return Expression::make<Kind::In>(std::move(in));
}

// A name of the UNPIVOT body with the span of its token.
Result<ast::Identifier> unpivot_name(Parser& p, bool with_span) {
  TW_TRY(std::string name, expect_identifier_name(p));
  ast::Identifier id = plain_identifier(std::move(name));
  if (with_span) {
    if (const Token* t = p.previous_token()) id.span = p.shown_span(*t);
  }
  return id;
}

// (a, b) in an UNPIVOT IN list: two or more plain names make a tuple of
// columns; anything else is read again as an expression.
std::optional<Expression> try_unpivot_name_tuple(Parser& p) {
  const std::size_t start = p.position;
  p.bump();  // (
  std::vector<std::string> names;
  while (is_name_token(p.peek_type()) && !p.at_end()) {
    names.emplace_back(p.peek_text());
    p.bump();
    if (!p.match(TokenType::Comma)) break;
  }
  if (names.size() >= 2 && p.match(TokenType::RParen)) {
    Rec<Kind::Tuple> tuple;
    for (std::string& n : names) {
      ast::Column column;
      column.name = plain_identifier(std::move(n));
      tuple.expressions.push_back(Expression::make<Kind::Column>(std::move(column)));
    }
    return Expression::make<Kind::Tuple>(std::move(tuple));
  }
  p.position = start;
  return std::nullopt;
}

}  // namespace

Result<Expression> parse_pivot(Parser& p, Expression this_) {
  TW_CHECK(p.expect(TokenType::LParen));
  Rec<Kind::Pivot> pivot;
  pivot.this_ = std::move(this_);
  while (!p.check(TokenType::RParen) && !p.check(TokenType::For) && !p.at_end()) {
    TW_TRY(Expression aggregate, parse_primary_guarded(p));
    if (p.match(TokenType::As)) {
      TW_TRY(std::string name, expect_identifier_name(p));
      ast::Alias a;
      a.this_ = std::move(aggregate);
      a.alias = plain_identifier(std::move(name));
      aggregate = Expression::make<Kind::Alias>(std::move(a));
    } else if (is_name_token(p.peek_type()) && !p.at_end()) {
      ast::Alias a;
      a.this_ = std::move(aggregate);
      a.alias = plain_identifier(std::string(p.peek_text()));
      p.bump();
      aggregate = Expression::make<Kind::Alias>(std::move(a));
    }
    pivot.expressions.push_back(std::move(aggregate));
    if (!p.match(TokenType::Comma)) break;
    if (p.check(TokenType::For)) break;
  }
  TW_CHECK(p.expect(TokenType::For));
  while (true) {
    TW_TRY(Expression field, parse_pivot_for_clause(p));
    pivot.fields_.push_back(std::move(field));
    if (p.match(TokenType::For)) continue;
    // A further item without FOR, as the writer puts it: FOR a IN (1) b IN (2).
    if (is_name_token(p.peek_type()) && p.peek_type_at(1) == TokenType::In) continue;
    break;
  }
  if (p.match_text_seq({"DEFAULT", "ON", "NULL"})) {
    // The value is parenthesised; without it the clause would be read and lost.
    TW_CHECK(p.expect(TokenType::LParen));
    TW_TRY(Expression value, parse_expression_stacked(p));
    TW_CHECK(p.expect(TokenType::RParen));
    pivot.default_on_null = std::move(value);
  }
  TW_TRY(pivot.group, parse_pivot_group_by(p));
  TW_CHECK(p.expect(TokenType::RParen));
  return Expression::make<Kind::Pivot>(std::move(pivot));
}

Result<Expression> parse_unpivot(Parser& p, Expression this_) {
  Rec<Kind::Unpivot> unpivot;
  unpivot.this_ = std::move(this_);
  if (p.match_text_seq({"INCLUDE", "NULLS"})) {
    unpivot.include_nulls = true;
  } else if (p.match_text_seq({"EXCLUDE", "NULLS"})) {
    unpivot.include_nulls = false;
  }
  TW_CHECK(p.expect(TokenType::LParen));
  if (p.match(TokenType::LParen)) {
    TW_TRY(unpivot.value_column, unpivot_name(p, false));
    while (p.match(TokenType::Comma)) {
      TW_TRY(ast::Identifier extra, unpivot_name(p, true));
      unpivot.extra_value_columns.push_back(std::move(extra));
    }
    TW_CHECK(p.expect(TokenType::RParen));
    unpivot.value_column_parenthesized = true;
  } else {
    TW_TRY(unpivot.value_column, unpivot_name(p, true));
  }
  TW_CHECK(p.expect(TokenType::For));
  TW_TRY(unpivot.name_column, unpivot_name(p, true));
  TW_CHECK(p.expect(TokenType::In));
  TW_CHECK(p.expect(TokenType::LParen));
  while (!p.check(TokenType::RParen)) {
    std::optional<Expression> item;
    if (p.check(TokenType::LParen)) item = try_unpivot_name_tuple(p);
    if (item) {
      if (p.match(TokenType::As)) {
        TW_TRY(std::optional<Expression> alias, parse_comparison_operand(p));
        if (!alias) return p.error_at_current("Expected expression after AS in UNPIVOT IN clause");
        item = make_pivot_alias(std::move(*item), std::move(*alias));
      }
    } else {
      TW_TRY(item, parse_in_value(p, "Expected expression in UNPIVOT IN clause",
                                  "Expected expression after AS in UNPIVOT IN clause"));
    }
    unpivot.columns.push_back(std::move(*item));
    if (!p.match(TokenType::Comma)) break;
  }
  TW_CHECK(p.expect(TokenType::RParen));
  TW_CHECK(p.expect(TokenType::RParen));
  return Expression::make<Kind::Unpivot>(std::move(unpivot));
}

Result<std::optional<Expression>> parse_pivot_group_by(Parser& p) {
  if (!p.match(TokenType::Group)) return std::optional<Expression>{};
  p.match(TokenType::By);
  Rec<Kind::Group> group;
  if (p.match(TokenType::All)) {
    group.all = true;
  } else if (p.match(TokenType::Distinct)) {
    group.all = false;
  }
  while (true) {
    const std::size_t start = p.position;
    auto item = parse_expression_stacked(p);
    if (!item.ok()) {
      // The list ends before an item that does not parse; the PIVOT body's
      // next expectation reports the position. A depth failure still wins.
      if (auto guard = p.guard_failure_error()) return std::move(*guard);
      p.position = start;
      break;
    }
    group.expressions.push_back(std::move(*item));
    if (!p.match(TokenType::Comma)) break;
  }
  if (p.match_text_seq({"WITH", "TOTALS"}) || p.match_text_seq({"TOTALS"})) {
    group.totals = boolean_node(true);
  }
  return std::optional<Expression>(Expression::make<Kind::Group>(std::move(group)));
}

}  // namespace tarnwick
