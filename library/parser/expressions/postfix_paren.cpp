// Everything that starts with an opening parenthesis in a primary position:
// parenthesised queries and VALUES (set operations continue after them only
// where they stand as a whole query),
// EXPLAIN in parentheses, tuples, parenthesised expressions with aliases,
// and the lambdas whose parameters are written in parentheses.
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/expressions/internal.h"
#include "parser/expressions/postfix.h"
#include "parser/queries/query.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

bool is_lambda_arrow(const Parser& p) { return p.check(TT::Arrow); }

Expression lambda_node(std::vector<ast::Identifier> parameters, Expression body) {
  ast::LambdaExpr l;
  l.parameters = std::move(parameters);
  l.body = std::move(body);
  return Expression::make<Kind::Lambda>(std::move(l));
}

// A parsed item as a lambda parameter: an identifier, or a column's name.
std::optional<ast::Identifier> parameter_of(Expression& item) {
  if (auto* id = item.get_if<Kind::Identifier>()) return std::move(*id);
  if (auto* c = item.get_if<Kind::Column>()) {
    ast::Identifier name;
    name.name = std::move(c->name.name);
    name.quoted = c->name.quoted;
    name.span = c->name.span;
    return name;
  }
  return std::nullopt;
}

Expression paren_of(Expression inner, std::vector<std::string> comments) {
  ast::Paren paren;
  paren.this_ = std::move(inner);
  paren.trailing_comments = std::move(comments);
  return Expression::make<Kind::Paren>(std::move(paren));
}

Expression alias_of(Expression e, ast::Identifier name) {
  ast::Alias a;
  a.this_ = std::move(e);
  a.alias = std::move(name);
  return Expression::make<Kind::Alias>(std::move(a));
}

// The text of an EXPLAIN statement inside the parentheses is kept raw.
bool explain_is_raw(const Parser& p) {
  if (!p.check(TT::Var) || !word_equal(p.current()->text(), "EXPLAIN")) return false;
  const Token* next = p.token_at_offset(1);
  if (!next) return false;
  switch (next->token_type) {
    case TT::Select:
    case TT::Set:
    case TT::System:
    case TT::Create:
    case TT::Drop:
    case TT::Insert:
    case TT::Table:
    case TT::Alter:
      return true;
    default:
      break;
  }
  for (std::string_view w : {"AST", "PLAN", "QUERY", "SYNTAX", "CURRENT", "PIPELINE", "ESTIMATE"}) {
    if (word_equal(next->text(), w)) return true;
  }
  return next->token_type == TT::Var && p.peek_type_at(2) == TT::Eq;
}

bool is_lambda_name(TT t) {
  return t == TT::Identifier || t == TT::QuotedIdentifier || t == TT::Var || is_non_reserved_token_type(t);
}

// ClickHouse (x, y) -> body: names, commas, ")" and "->", looked ahead.
bool clickhouse_lambda_ahead(const Parser& p) {
  std::size_t i = 0;
  for (;;) {
    const Token* name = p.token_at_offset(i);
    if (!name || !is_lambda_name(name->token_type)) return false;
    const Token* after = p.token_at_offset(i + 1);
    if (!after) return false;
    if (after->token_type == TT::Comma) {
      i += 2;
      continue;
    }
    const Token* arrow = p.token_at_offset(i + 2);
    return after->token_type == TT::RParen && arrow && arrow->token_type == TT::Arrow;
  }
}

Result<Expression> clickhouse_paren_lambda(Parser& p) {
  std::vector<ast::Identifier> parameters;
  for (;;) {
    TW_TRY(const Token* t, p.advance());
    parameters.push_back(identifier_from_token(p, *t, false));
    if (!p.match(TT::Comma)) break;
  }
  TW_CHECK(p.expect(TT::RParen));
  TW_CHECK(p.expect(TT::Arrow));
  TW_TRY(Expression body, parse_expression_stacked(p));
  return lambda_node(std::move(parameters), std::move(body));
}

// ORDER BY, LIMIT and OFFSET after a set operation continued from a
// parenthesised query; a Subquery carries them when any was written.
Result<Expression> set_operation_tail(Parser& p, Expression operation) {
  if (!is_set_operation_kind(operation.kind())) return operation;
  ast::Subquery s;
  bool any = false;
  if (p.check(TT::Order)) {
    p.bump();
    TW_CHECK(p.expect(TT::By));
    TW_TRY(s.order_by, parse_order_by_items(p, false));
    any = true;
  }
  if (p.match(TT::Limit)) {
    ast::Limit limit;
    TW_TRY(limit.this_, parse_expression_stacked(p));
    s.limit = std::move(limit);
    any = true;
  }
  if (p.match(TT::Offset)) {
    ast::Offset offset;
    TW_TRY(offset.this_, parse_expression_stacked(p));
    s.offset = std::move(offset);
    any = true;
  }
  if (!any) return operation;
  s.this_ = std::move(operation);
  return Expression::make<Kind::Subquery>(std::move(s));
}

[[gnu::noinline]] Result<Expression> parenthesized_query(Parser& p, bool raw_explain) {
  Expression statement;
  if (raw_explain) {
    statement = collect_raw_until_statement_end(p);
  } else {
    TW_TRY(statement, parse_statement(p));
  }
  ast::Subquery s;
  if (p.match(TT::Limit)) {
    ast::Limit limit;
    TW_TRY(limit.this_, parse_expression_stacked(p));
    s.limit = std::move(limit);
    s.modifiers_inside = true;
  }
  if (p.match(TT::Offset)) {
    ast::Offset offset;
    TW_TRY(offset.this_, parse_expression_stacked(p));
    s.offset = std::move(offset);
    s.modifiers_inside = true;
  }
  TW_TRY(const Token* close, p.expect(TT::RParen));
  s.trailing_comments = close->trailing_comments();
  s.this_ = std::move(statement);
  // The query ends at its closing parenthesis: as an operand it takes no set
  // operator (x > (SELECT ...) UNION SELECT ... is a union of two queries).
  // Where the parenthesised query is a whole query, the caller continues it
  // through continue_parenthesized_query.
  return Expression::make<Kind::Subquery>(std::move(s));
}

bool at_set_operator_word(const Parser& p) {
  return p.check(TT::Except) || p.check(TT::Intersect) || p.check(TT::Union);
}

// The AS alias after an item, read in its own frame: nested parentheses
// recurse through aliased_item, so its frame holds only the item.
[[gnu::noinline]] Result<Expression> alias_after_item(Parser& p, Expression item, bool nested_first) {
  if (nested_first) {
    TW_TRY(ast::Identifier name, expect_alias_name(p));
    return alias_of(std::move(item), std::move(name));
  }
  TW_TRY(ast::Identifier name, expect_identifier(p));
  return alias_of(std::move(item), std::move(name));
}

// One item with its optional AS alias.
Result<Expression> aliased_item(Parser& p, bool nested_first) {
  TW_TRY(Expression item, parse_expression_stacked(p));
  if (!p.match(TT::As)) return item;
  return alias_after_item(p, std::move(item), nested_first);
}

Result<Expression> nested_tuple_item(Parser& p) {
  TW_TRY(Expression item, parse_expression_stacked(p));
  if (!p.match(TT::As)) return item;
  TW_TRY(std::string name, expect_identifier_name(p));
  return alias_of(std::move(item), make_identifier(std::move(name)));
}

// AS after a tuple is its alias unless the two tokens after AS look like a
// type or like the end of an enclosing construct (CAST((1, 2) AS t)).
bool tuple_alias_follows(const Parser& p) {
  if (!p.check(TT::As)) return false;
  const Token* a = p.token_at_offset(1);
  const Token* b = p.token_at_offset(2);
  // A keyword used as a name (AS after) is the alias of the whole item, read
  // after the expression the tuple stands in.
  if (a && !is_identifier_like_token(a->token_type)) return false;
  if (!a || !b) return true;
  const TT at = a->token_type;
  const TT bt = b->token_type;
  const bool type_like =
      (at == TT::Identifier || at == TT::Var || at == TT::Nullable || at == TT::Array || at == TT::Struct) &&
      (bt == TT::LParen || bt == TT::Lt);
  const bool closes =
      (at == TT::Identifier || at == TT::Var || is_non_reserved_token_type(at)) && bt == TT::RParen;
  return !(type_like || closes);
}

// What follows the first item after "(": more items make a tuple, an arrow
// a lambda, else the closing parenthesis. Read in its own frame so that the
// recursion through the first item keeps a small frame.
[[gnu::noinline]] Result<Expression> items_after_first(Parser& p, std::size_t open_index,
                                                       std::vector<std::string> comments, bool nested,
                                                       Expression first) {
  if (p.match(TT::Comma)) {
    ast::Tuple t;
    t.expressions.push_back(std::move(first));
    if (p.match(TT::RParen)) return Expression::make<Kind::Tuple>(std::move(t));
    for (;;) {
      Expression item;
      if (nested) {
        TW_TRY(item, nested_tuple_item(p));
      } else {
        TW_TRY(item, aliased_item(p, false));
      }
      t.expressions.push_back(std::move(item));
      if (!p.match(TT::Comma)) break;
      if (p.check(TT::RParen)) break;
    }
    TW_CHECK(p.expect(TT::RParen));
    if (nested) return Expression::make<Kind::Tuple>(std::move(t));
    if (is_lambda_arrow(p)) {
      p.bump();
      std::vector<ast::Identifier> parameters;
      bool all_names = true;
      for (Expression& item : t.expressions) {
        std::optional<ast::Identifier> name = parameter_of(item);
        if (!name) {
          all_names = false;
          break;
        }
        parameters.push_back(std::move(*name));
      }
      TW_TRY(Expression body, parse_expression_stacked(p));
      if (all_names) return lambda_node(std::move(parameters), std::move(body));
      const Token* last = p.previous_token();
      const std::size_t end = last ? last->span.end : 0;
      return raw_node(p.source_text_between(p.tokens[open_index].span.start, end));
    }
    Expression tuple = Expression::make<Kind::Tuple>(std::move(t));
    if (tuple_alias_follows(p)) {
      p.bump();
      TW_TRY(std::string name, expect_plain_identifier_name(p));
      return alias_of(std::move(tuple), make_identifier(std::move(name)));
    }
    return tuple;
  }
  if (!nested && p.features().arrow_is_lambda && is_lambda_arrow(p)) {
    p.bump();
    std::optional<ast::Identifier> parameter = parameter_of(first);
    if (!parameter) return p.error_at_current("Expected identifier as lambda parameter");
    TW_TRY(Expression body, parse_expression_stacked(p));
    TW_CHECK(p.expect(TT::RParen));
    std::vector<ast::Identifier> parameters;
    parameters.push_back(std::move(*parameter));
    return paren_of(lambda_node(std::move(parameters), std::move(body)), {});
  }
  TW_TRY(const Token* close, p.expect(TT::RParen));
  for (const std::string& c : close->trailing_comments()) comments.push_back(c);
  if (nested) return paren_of(std::move(first), std::move(comments));
  if (is_lambda_arrow(p)) {
    p.bump();
    std::optional<ast::Identifier> parameter = parameter_of(first);
    if (!parameter) return p.error_at_current("Expected identifier as lambda parameter");
    TW_TRY(Expression body, parse_expression_stacked(p));
    std::vector<ast::Identifier> parameters;
    parameters.push_back(std::move(*parameter));
    return lambda_node(std::move(parameters), std::move(body));
  }
  return paren_of(std::move(first), std::move(comments));
}

// The items after "(" (the first is read); a tuple when a comma follows.
Result<Expression> general_items(Parser& p, std::size_t open_index, std::vector<std::string> comments,
                                 bool nested) {
  TW_TRY(Expression first, aliased_item(p, nested));
  // Directly inside parentheses a parenthesised query is a whole query.
  TW_TRY(first, continue_parenthesized_query(p, std::move(first)));
  return items_after_first(p, open_index, std::move(comments), nested, std::move(first));
}

// The forms that are told apart at the first token after "(" and do not
// recurse through an expression item: VALUES, "()" and "() -> body".
[[gnu::noinline]] Result<std::optional<Expression>> parenthesized_fixed_forms(Parser& p) {
  using R = std::optional<Expression>;
  if (p.check(TT::Values)) {
    TW_TRY(Expression values, parse_values(p, true));
    TW_TRY(const Token* close, p.expect(TT::RParen));
    ast::Subquery s;
    s.this_ = std::move(values);
    s.trailing_comments = close->trailing_comments();
    return R(Expression::make<Kind::Subquery>(std::move(s)));
  }
  if (p.match(TT::RParen)) {
    if (p.match(TT::Arrow) || p.match(TT::FArrow)) {
      TW_TRY(Expression body, parse_expression_stacked(p));
      return R(lambda_node({}, std::move(body)));
    }
    return R(Expression::make<Kind::Tuple>(ast::Tuple{}));
  }
  if (p.features().arrow_is_lambda && clickhouse_lambda_ahead(p)) {
    TW_TRY(Expression lambda, clickhouse_paren_lambda(p));
    return R(std::move(lambda));
  }
  return R{};
}

}  // namespace

Result<Expression> continue_parenthesized_query(Parser& p, Expression whole) {
  if (whole.is(Kind::Subquery)) {
    const std::size_t start = p.position;
    TW_TRY(Expression continued, parse_set_operations(p, std::move(whole)));
    if (p.position == start) return continued;
    return set_operation_tail(p, std::move(continued));
  }
  const auto* paren = whole.get_if<Kind::Paren>();
  if (!paren || !at_set_operator_word(p)) return whole;
  // ((SELECT ...) UNION ...) UNION ...: a parenthesised set operation is an
  // operand as well, at any depth (each level of parentheses comes here).
  if (is_set_operation_kind(paren->this_.kind())) {
    ast::Subquery operand;
    operand.this_ = std::move(whole.get<Kind::Paren>().this_);
    TW_TRY(Expression continued,
           parse_set_operations(p, Expression::make<Kind::Subquery>(std::move(operand))));
    return set_operation_tail(p, std::move(continued));
  }
  // ((SELECT ...)) UNION ...: the doubled parentheses hold the first operand.
  if (!paren->this_.is(Kind::Subquery)) return whole;
  Expression inner = std::move(whole.get<Kind::Paren>().this_.get<Kind::Subquery>().this_);
  TW_TRY(Expression continued, parse_set_operations(p, std::move(inner)));
  TW_TRY(Expression tailed, set_operation_tail(p, std::move(continued)));
  if (tailed.is(Kind::Subquery)) return tailed;
  ast::Subquery s;
  s.this_ = std::move(tailed);
  return Expression::make<Kind::Subquery>(std::move(s));
}

Result<Expression> parse_parenthesized_expression(Parser& p, std::vector<std::string> comments) {
  const std::size_t open_index = p.position > 0 ? p.position - 1 : 0;
  {
    TW_TRY(std::optional<Expression> fixed, parenthesized_fixed_forms(p));
    if (fixed) return std::move(*fixed);
  }
  const bool raw_explain = explain_is_raw(p);
  if (raw_explain || p.check(TT::Select) || p.check(TT::With) || p.check(TT::From)) {
    return parenthesized_query(p, raw_explain);
  }
  return general_items(p, open_index, std::move(comments), p.check(TT::LParen));
}

}  // namespace tarnwick
