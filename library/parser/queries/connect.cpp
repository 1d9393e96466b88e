// Hierarchical queries (the CONNECT BY condition and CONNECT_BY_ROOT) and the
// balancing of AND / OR connector chains.
#include <optional>
#include <utility>
#include <vector>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "parser/queries/internal.h"
#include "tree/visit.h"

namespace tarnwick {

using namespace parser_detail;

// ------------------------------------------------- connector-chain balancing

namespace {

bool connector_has_comments(const ast::BinaryOp& op) {
  return !op.left_comments.empty() || !op.operator_comments.empty() || !op.trailing_comments.empty();
}

}  // namespace

Expression balance_connector_chain(Expression expression, bool is_and) {
  const Kind link = is_and ? Kind::And : Kind::Or;
  // Most expressions hold no connector, or a single one: nothing to balance,
  // and no work list to allocate.
  if (expression.kind() != link) return expression;
  {
    const ast::BinaryOp& op = is_and ? expression.get<Kind::And>() : expression.get<Kind::Or>();
    if (op.left.kind() != link && op.right.kind() != link) return expression;
  }
  // 1. Survey without moving anything: count operands, stop on a comment.
  std::size_t operands = 0;
  {
    // The survey usually ends the work: its stack is borrowed from the
    // thread's pool, so a chain that needs no balancing allocates nothing.
    tree_detail::WalkBuffer buffer;
    std::vector<const Expression*>& stack = buffer.list();
    stack.push_back(&expression);
    while (!stack.empty()) {
      const Expression* e = stack.back();
      stack.pop_back();
      if (e->kind() == link) {
        const ast::BinaryOp& op = is_and ? e->get<Kind::And>() : e->get<Kind::Or>();
        if (connector_has_comments(op)) return expression;
        stack.push_back(&op.right);
        stack.push_back(&op.left);
      } else {
        ++operands;
      }
    }
  }
  if (operands < 3) return expression;
  {
    // Three operands grouped to the left, as the connector loops build
    // them, are already the balanced shape: (a AND b) AND c.
    const ast::BinaryOp& op = is_and ? expression.get<Kind::And>() : expression.get<Kind::Or>();
    if (operands == 3 && op.left.kind() == link) return expression;
  }
  // 2. Detach the operands in source order.
  std::vector<Expression> list;
  list.reserve(operands);
  {
    std::vector<Expression> stack;
    stack.push_back(std::move(expression));
    while (!stack.empty()) {
      Expression e = std::move(stack.back());
      stack.pop_back();
      if (e.kind() == link) {
        ast::BinaryOp& op = is_and ? e.get<Kind::And>() : e.get<Kind::Or>();
        Expression left = std::move(op.left);
        Expression right = std::move(op.right);
        stack.push_back(std::move(right));
        stack.push_back(std::move(left));
      } else {
        list.push_back(std::move(e));
      }
    }
  }
  // 3. Pair neighbours pass by pass.
  while (list.size() > 1) {
    std::vector<Expression> next;
    next.reserve((list.size() + 1) / 2);
    std::size_t i = 0;
    for (; i + 1 < list.size(); i += 2) {
      next.push_back(make_binary(link, std::move(list[i]), std::move(list[i + 1])));
    }
    if (i < list.size()) next.push_back(std::move(list[i]));
    list = std::move(next);
  }
  return std::move(list.front());
}

// ------------------------------------------------------- hierarchical queries

namespace {

// A literal value, or a bare name as a column without table; none when
// neither starts at the cursor.
Result<std::optional<Expression>> read_column_or_literal(Parser& p) {
  if (p.at_end()) return std::optional<Expression>{};
  if (auto lit = parse_string_literal_opt(p)) return std::optional<Expression>(std::move(*lit));
  if (auto num = parse_number_literal(p)) return std::optional<Expression>(std::move(*num));
  const TokenType t = p.peek_type();
  if (t == TokenType::Identifier || t == TokenType::QuotedIdentifier || t == TokenType::Var) {
    const Token& tok = *p.current();
    ast::Identifier id = identifier_from_token(p, tok, t == TokenType::QuotedIdentifier);
    p.bump();
    return std::optional<Expression>(column_node(std::move(id)));
  }
  return std::optional<Expression>{};
}

}  // namespace

Result<std::optional<Expression>> parse_connect_by_root(Parser& p) {
  if (!p.check(TokenType::Var) || !word_equal(p.peek_text(), "CONNECT_BY_ROOT")) {
    return std::optional<Expression>{};
  }
  p.bump();
  ast::ConnectByRoot root;
  if (p.match(TokenType::LParen)) {
    TW_TRY(root.this_, parse_expression_stacked(p));
    TW_CHECK(p.expect(TokenType::RParen));
    return std::optional<Expression>(Expression::make<Kind::ConnectByRoot>(std::move(root)));
  }
  TW_TRY(auto operand, read_column_or_literal(p));
  std::optional<Expression> value;
  if (operand) {
    TW_TRY(auto continued, parse_operand_postfix(p, std::move(operand)));
    value = std::move(continued);
  } else {
    TW_TRY(auto bracket, parse_bracket(p));
    value = std::move(bracket);
  }
  if (!value) return p.error_at_current("Expected expression or column after CONNECT_BY_ROOT");
  root.this_ = std::move(*value);
  return std::optional<Expression>(Expression::make<Kind::ConnectByRoot>(std::move(root)));
}

Result<Expression> parse_connect_operand(Parser& p) {
  if (p.match(TokenType::Prior)) {
    ast::Prior prior;
    TW_TRY(prior.this_, parse_primary_guarded(p));
    return Expression::make<Kind::Prior>(std::move(prior));
  }
  TW_TRY(auto root, parse_connect_by_root(p));
  if (root) return std::move(*root);
  return parse_primary_guarded(p);
}

Result<Expression> parse_connect_comparison(Parser& p) {
  TW_TRY(auto left, parse_connect_operand(p));
  Kind kind;
  switch (p.at_end() ? TokenType::Eof : p.peek_type()) {
    case TokenType::Eq:
      kind = Kind::Eq;
      break;
    case TokenType::Neq:
      kind = Kind::Neq;
      break;
    case TokenType::Lt:
      kind = Kind::Lt;
      break;
    case TokenType::Lte:
      kind = Kind::Lte;
      break;
    case TokenType::Gt:
      kind = Kind::Gt;
      break;
    case TokenType::Gte:
      kind = Kind::Gte;
      break;
    default:
      return left;
  }
  p.bump();
  TW_TRY(auto right, parse_connect_operand(p));
  return make_binary(kind, std::move(left), std::move(right));
}

Result<Expression> parse_connect_conjunction(Parser& p) {
  TW_TRY(auto result, parse_connect_comparison(p));
  while (p.match(TokenType::And)) {
    TW_TRY(auto right, parse_connect_comparison(p));
    result = make_binary(Kind::And, std::move(result), std::move(right));
  }
  return balance_connector_chain(std::move(result), true);
}

Result<Expression> parse_connect_condition(Parser& p) {
  TW_TRY(auto result, parse_connect_conjunction(p));
  while (p.match(TokenType::Or)) {
    TW_TRY(auto right, parse_connect_conjunction(p));
    result = make_binary(Kind::Or, std::move(result), std::move(right));
  }
  return balance_connector_chain(std::move(result), false);
}

}  // namespace tarnwick
