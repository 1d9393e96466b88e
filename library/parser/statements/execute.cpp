// EXECUTE: a procedure call with named or positional parameters (an
// optional return-status variable, the procedure, parameters and a WITH
// tail), or the execution of a prepared statement with its argument list.
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/core/helpers.h"
#include "parser/expressions/expressions.h"
#include "parser/statements/internal.h"

namespace tarnwick::statements_detail {

namespace {

using parser_detail::column_node;

// A variable name always starts with "@".
std::string at_name(std::string_view text) {
  if (!text.empty() && text.front() == '@') return std::string(text);
  std::string name = "@";
  name += text;
  return name;
}

bool at_statement_end(const Parser& p) {
  return p.at_end() || p.check(TokenType::Semicolon) || p.check(TokenType::Eof);
}

// ( expr, ... ) of a prepared statement's arguments; "()" gives none.
Result<std::vector<Expression>> read_argument_list(Parser& p) {
  TW_CHECK(p.expect(TokenType::LParen));
  std::vector<Expression> arguments;
  if (!p.check(TokenType::RParen)) {
    for (;;) {
      TW_TRY(Expression e, parse_expression_stacked(p));
      arguments.push_back(std::move(e));
      if (!p.match(TokenType::Comma)) break;
    }
  }
  TW_CHECK(p.expect(TokenType::RParen));
  return arguments;
}

// A constant passed by position (EXEC sp_rename 't', 'u'): a string or a
// number, a negative one included.
bool at_positional_constant(const Parser& p) {
  return p.check(TokenType::String) || p.check(TokenType::NationalString) || p.check(TokenType::Number) ||
         (p.check(TokenType::Dash) && p.check_next(TokenType::Number));
}

// A parameter's value: a constant (-1 its negation), a variable or a name.
Result<Expression> parse_parameter_value(Parser& p) {
  if (p.check(TokenType::Dash) && p.check_next(TokenType::Number)) return parse_unary(p);
  return parse_guarded_primary(p);
}

// name = value [OUTPUT], name [OUTPUT] or a constant, separated by commas.
Status read_parameters(Parser& p, ast::ExecuteStatement& e) {
  while (p.check(TokenType::Parameter) || p.check(TokenType::Var) || at_positional_constant(p)) {
    ast::ExecuteParameter parameter;
    if (at_positional_constant(p)) {
      // A constant has no name: its value is written in its place.
      parameter.positional = true;
      TW_TRY(parameter.value_, parse_parameter_value(p));
      e.parameters.push_back(std::move(parameter));
      if (!p.match(TokenType::Comma)) break;
      continue;
    }
    TW_TRY(const Token* name_token, p.advance());
    parameter.name = at_name(name_token->text());
    if (p.match(TokenType::Eq)) {
      TW_TRY(parameter.value_, parse_parameter_value(p));
      parameter.output = p.match(TokenType::Output);
    } else {
      parameter.positional = true;
      parameter.output = p.match(TokenType::Output);
      parameter.value_ = column_node(make_identifier(parameter.name));
    }
    e.parameters.push_back(std::move(parameter));
    if (!p.match(TokenType::Comma)) break;
  }
  return {};
}

}  // namespace

Result<Expression> parse_execute(Parser& p) {
  TW_CHECK(p.expect(TokenType::Execute));
  const ParserFeatures& f = p.features();
  ast::ExecuteStatement e;
  if (f.execute_return_status && (p.check(TokenType::Var) || p.check(TokenType::Parameter)) &&
      p.check_next(TokenType::Eq)) {
    TW_TRY(const Token* status, p.advance());
    e.return_status = at_name(status->text());
    p.bump();
  }
  if (p.match(TokenType::LParen)) {
    TW_TRY(auto inner, parse_disjunction(p));
    TW_CHECK(p.expect(TokenType::RParen));
    ast::Paren paren;
    paren.this_ = inner ? std::move(*inner) : Expression::make<Kind::Null>();
    e.this_ = Expression::make<Kind::Paren>(std::move(paren));
  } else {
    TW_TRY(ast::TableRef procedure, parse_table_ref(p));
    e.this_ = Expression::make<Kind::Table>(std::move(procedure));
  }
  if (f.execute_prepared_statements) {
    if (p.check(TokenType::LParen)) {
      TW_TRY(e.arguments, read_argument_list(p));
      e.prepared = true;
      return Expression::make<Kind::Execute>(std::move(e));
    }
    if (at_statement_end(p)) {
      e.prepared = true;
      return Expression::make<Kind::Execute>(std::move(e));
    }
  }
  TW_CHECK(read_parameters(p, e));
  if (p.check(TokenType::With)) {
    const std::size_t first = p.position;
    while (!at_statement_end(p)) p.bump();
    e.suffix = p.join_token_texts(first, p.position);
  }
  return Expression::make<Kind::Execute>(std::move(e));
}

}  // namespace tarnwick::statements_detail
