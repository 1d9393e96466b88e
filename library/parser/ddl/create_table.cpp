// CREATE TABLE readers. The column definition is read in its simplest form
// (a name and a data type) until the table DDL is in place; constraint
// keywords are not recognised yet.
#include "parser/ddl/create_table.h"

#include "parser/core/core.h"
#include "parser/types/data_types.h"

namespace tarnwick {

Result<Expression> parse_create_table(Parser& p, bool, bool, std::vector<std::string>, std::optional<std::string>) {
  return p.error_at_current("CREATE TABLE is not supported here yet");
}

Result<std::optional<Expression>> parse_schema_column_def(Parser& p) {
  if (!p.current() || !(is_identifier_like_token(p.peek_type()) || p.check_identifier_like())) {
    return std::optional<Expression>();
  }
  TW_TRY(ast::Identifier name, expect_identifier_or_keyword(p));
  ast::ColumnDef def;
  def.name = std::move(name);
  if (!p.at_end() && !p.check(TokenType::Comma) && !p.check(TokenType::RParen)) {
    TW_TRY(def.data_type, parse_guarded_data_type(p));
  } else {
    def.data_type = ast::DataType(ast::DataType::Unknown{});
  }
  return std::optional<Expression>(Expression::make<Kind::ColumnDef>(std::move(def)));
}

Result<std::optional<Expression>> parse_column_constraint(Parser&) { return std::optional<Expression>(); }

Result<std::optional<std::vector<ast::Identifier>>> parse_star_except_opt(Parser& p) {
  using R = std::optional<std::vector<ast::Identifier>>;
  if (!(p.check_text("EXCEPT") || p.check_text("EXCLUDE"))) return R();
  if (p.current() && is_string_like_token(p.peek_type())) return R();
  p.bump();
  std::vector<ast::Identifier> names;
  if (const Token* t = p.current(); t && is_identifier_like_token(t->token_type)) {
    p.bump();
    names.push_back(make_identifier(std::string(t->text())));
    return R(std::move(names));
  }
  TW_TRY(const Token* open, p.expect(TokenType::LParen));
  (void)open;
  while (const Token* t = p.current()) {
    if (t->token_type == TokenType::RParen) break;
    if (is_identifier_like_token(t->token_type) || p.check_identifier_like()) {
      p.bump();
      names.push_back(make_identifier(std::string(t->text())));
    } else {
      return p.error_at_current_owned("Expected identifier, got " + std::string(token_type_name(t->token_type)));
    }
    if (!p.match(TokenType::Comma)) break;
  }
  p.match(TokenType::RParen);
  return R(std::move(names));
}

std::vector<std::string> collect_tidb_option_texts(Parser& p, TidbOptionContext context) {
  std::vector<std::string> texts;
  if (p.position > 0 && p.position <= p.tokens.size()) {
    for (auto& t : take_tidb_option_comments(p.tokens[p.position - 1].trailing_comments, context)) {
      texts.push_back(std::move(t));
    }
  }
  if (p.position < p.tokens.size()) {
    for (auto& t : take_tidb_option_comments(p.tokens[p.position].comments, context)) texts.push_back(std::move(t));
  }
  return texts;
}

}  // namespace tarnwick
