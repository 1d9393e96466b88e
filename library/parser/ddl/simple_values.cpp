// Simple values (one token: a literal, a name, a variable or a star with its
// modifiers) and function calls optionally written in ODBC escape braces.
#include "parser/ddl/simple_values.h"

#include <string>
#include <tuple>
#include <utility>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/core/helpers.h"
#include "parser/queries/query.h"
#include "text.h"
#include "tokens/function_names.h"

namespace tarnwick {

namespace {

using R = std::optional<Expression>;

// Keyword tokens are not names here, which is why parse_star_except_list has a second branch for
// them.
bool is_name_kind(TokenType t) {
  return t == TokenType::Identifier || t == TokenType::QuotedIdentifier || t == TokenType::Var;
}

// The current token as an Identifier when it is a plain, quoted or VAR
// name (consumed); none otherwise.
std::optional<ast::Identifier> take_name_token(Parser& p) {
  const Token* t = p.current();
  if (!t || !is_name_kind(t->token_type)) return std::nullopt;
  // t keeps pointing at the token after the cursor moves on, so the identifier can still be built
  // from it below.
  p.bump();
  return identifier_from_token(p, *t, t->token_type == TokenType::QuotedIdentifier);
}

// REPLACE ( expression [AS name], ... ) after a star; "(" already consumed.
Result<std::vector<ast::Alias>> read_replace_items(Parser& p) {
  std::vector<ast::Alias> items;
  for (;;) {
    TW_TRY(R e, parse_disjunction(p));
    // No expression ends the list without an error, so a comma just before the closing parenthesis
    // is accepted.
    if (!e) break;
    ast::Alias item;
    item.this_ = std::move(*e);
    if (p.match(TokenType::As)) {
      if (auto name = take_name_token(p)) item.alias = std::move(*name);
    }
    items.push_back(std::move(item));
    if (!p.match(TokenType::Comma)) break;
  }
  p.match(TokenType::RParen);
  return items;
}

// RENAME ( old AS new, ... ) after a star; "(" already consumed. Pairs
// without both names are dropped.
std::vector<std::tuple<ast::Identifier, ast::Identifier>> read_rename_pairs(Parser& p) {
  std::vector<std::tuple<ast::Identifier, ast::Identifier>> pairs;
  for (;;) {
    auto old_name = take_name_token(p);
    if (!old_name) break;
    if (p.match(TokenType::As)) {
      if (auto new_name = take_name_token(p)) pairs.emplace_back(std::move(*old_name), std::move(*new_name));
    }
    if (!p.match(TokenType::Comma)) break;
  }
  p.match(TokenType::RParen);
  return pairs;
}

// These token kinds may stand for a call without parentheses. parse_odbc_function_call also checks
// the word itself through is_no_paren_function_name, so a name can qualify by either route.
bool is_odbc_no_paren_token(TokenType t) {
  switch (t) {
    case TokenType::CurrentDate:
    case TokenType::CurrentDateTime:
    case TokenType::CurrentTime:
    case TokenType::CurrentTimestamp:
    case TokenType::CurrentUser:
    case TokenType::CurrentRole:
    case TokenType::CurrentSchema:
    case TokenType::CurrentCatalog:
    case TokenType::LocalTime:
    case TokenType::LocalTimestamp:
    case TokenType::SysTimestamp:
    case TokenType::UtcDate:
    case TokenType::UtcTime:
    case TokenType::UtcTimestamp:
    case TokenType::SessionUser:
      return true;
    default:
      return false;
  }
}

// Token kinds that may name a call although some are keywords.
bool is_call_name_token(TokenType t) {
  switch (t) {
    case TokenType::Identifier:
    case TokenType::Var:
    case TokenType::Index:
    case TokenType::Insert:
    case TokenType::Left:
    case TokenType::Replace:
    case TokenType::Right:
    case TokenType::Row:
    case TokenType::If:
      return true;
    default:
      return false;
  }
}

// The window after OVER "(": an optional name (not kept), PARTITION BY,
// ORDER BY and a frame.
Result<ast::Over> parse_odbc_window_spec(Parser& p) {
  ast::Over over;
  if (p.check(TokenType::Identifier) || p.check(TokenType::QuotedIdentifier)) p.bump();
  // DISTRIBUTE BY fills the same list as PARTITION BY, and SORT BY below the same list as ORDER
  // BY; the word used is not recorded.
  if ((p.check(TokenType::Partition) || p.check(TokenType::Distribute)) && p.check_next(TokenType::By)) {
    p.position += 2;
    TW_TRY(over.partition_by, parse_argument_list(p));
  }
  if (p.match(TokenType::Sort) || p.match(TokenType::Order)) {
    p.match(TokenType::By);
    for (;;) {
      TW_TRY(std::optional<ast::Ordered> item, parse_ordered_with_fill_opt(p));
      if (!item) break;
      over.order_by.push_back(std::move(*item));
      if (!p.match(TokenType::Comma)) break;
    }
  }
  // The parts are read in a fixed order. A partition list written after the ordering stays unread,
  // and the caller then fails when it expects the closing parenthesis.
  TW_TRY(over.frame, parse_window_frame(p));
  return over;
}

}  // namespace

// A Var token is refused here, unlike in take_name_token, so parse_literal_value can pass it on to
// parse_var_or_parameter_opt.
Result<std::optional<Expression>> parse_plain_identifier_opt(Parser& p) {
  const Token* t = p.current();
  if (!t || (t->token_type != TokenType::Identifier && t->token_type != TokenType::QuotedIdentifier))
    return R();
  p.bump();
  return R(parser_detail::identifier_node(
      identifier_from_token(p, *t, t->token_type == TokenType::QuotedIdentifier)));
}

Result<std::optional<std::vector<ast::Identifier>>> parse_star_except_list(Parser& p) {
  using List = std::optional<std::vector<ast::Identifier>>;
  if (!p.match_texts({"EXCEPT", "EXCLUDE"})) return List();
  if (p.match(TokenType::LParen)) {
    // A parenthesised list is returned even when it holds no names, so the result tells an empty
    // list apart from no list at all.
    std::vector<ast::Identifier> names;
    for (;;) {
      if (auto name = take_name_token(p)) {
        names.push_back(std::move(*name));
      } else if (const Token* t = p.current(); t && p.check_identifier_like()) {
        p.bump();
        names.push_back(identifier_from_token(p, *t, false));
      } else {
        break;
      }
      if (!p.match(TokenType::Comma)) break;
    }
    p.match(TokenType::RParen);
    return List(std::move(names));
  }
  // Without parentheses exactly one name is taken, so in EXCEPT a, b the comma and b are left for
  // the caller.
  if (auto name = take_name_token(p)) {
    std::vector<ast::Identifier> names;
    names.push_back(std::move(*name));
    return List(std::move(names));
  }
  return List();
}

// The modifiers are each optional but read in the order EXCEPT, REPLACE, RENAME. One written
// earlier than its turn is left unread after the star.
Result<std::optional<Expression>> parse_star_with_modifiers(Parser& p) {
  if (!p.match(TokenType::Star)) return R();
  ast::Star star;
  TW_TRY(star.except, parse_star_except_list(p));
  if (p.check_text("REPLACE")) {
    p.bump();
    if (p.match(TokenType::LParen)) {
      TW_TRY(star.replace, read_replace_items(p));
    }
  }
  if (p.check_text("RENAME")) {
    p.bump();
    if (p.match(TokenType::LParen)) star.rename = read_rename_pairs(p);
  }
  return R(Expression::make<Kind::Star>(std::move(star)));
}

// The attempts run from the most specific reading to the least, and the first that succeeds wins.
// A non-reserved keyword becomes a name only after the literal, star, name and variable readings
// have all declined it.
Result<std::optional<Expression>> parse_literal_value(Parser& p) {
  if (auto s = parse_string_literal_opt(p)) return R(std::move(*s));
  if (auto n = parse_number_literal(p)) return R(std::move(*n));
  switch (p.peek_type()) {
    case TokenType::Null:
    case TokenType::Unknown:
      // Keeps the end of the input from being read as a NULL value. UNKNOWN gives the same Null
      // node as NULL, so the two cannot be told apart later.
      if (p.at_end()) break;
      p.bump();
      return R(Expression::make<Kind::Null>());
    case TokenType::True:
      p.bump();
      return R(parser_detail::boolean_node(true));
    case TokenType::False:
      p.bump();
      return R(parser_detail::boolean_node(false));
    default:
      break;
  }
  TW_TRY(R star, parse_star_with_modifiers(p));
  if (star) return star;
  TW_TRY(R name, parse_plain_identifier_opt(p));
  if (name) return name;
  if (auto v = parse_var_or_parameter_opt(p)) return R(std::move(*v));
  if (const Token* t = p.current(); t && p.check_non_reserved()) {
    p.bump();
    return R(parser_detail::identifier_node(make_identifier(std::string(t->text()))));
  }
  return R();
}

// Handles two shapes: a bare name such as CURRENT_DATE, and name(args) with an optional window.
// Both are recognised by lookahead before the cursor moves, so a result of none leaves the
// position unchanged.
Result<std::optional<Expression>> parse_odbc_function_call(Parser& p) {
  const Token* t = p.current();
  if (!t || t->token_type == TokenType::Eof) return R();
  const bool clickhouse = p.features().engine_codec_and_projection_ddl;
  const std::string upper = ascii_upper(t->text());
  // With the ClickHouse feature on, CURRENT_TIMESTAMP is excluded from both tests, by token kind
  // and by word. Written without parentheses it is then no call, and the function returns none.
  const bool no_paren = (is_odbc_no_paren_token(t->token_type) &&
                         !(clickhouse && t->token_type == TokenType::CurrentTimestamp)) ||
                        (is_no_paren_function_name(upper) && !(clickhouse && upper == "CURRENT_TIMESTAMP"));
  // A name from the bare list that is followed by "(" skips this branch and has to pass the
  // ordinary call test below.
  if (no_paren && !p.check_next(TokenType::LParen)) {
    p.bump();
    ast::Function f;
    f.name = std::string(t->text());
    f.no_parens = true;
    return R(Expression::make<Kind::Function>(std::move(f)));
  }
  if (!p.check_next(TokenType::LParen) || !is_call_name_token(t->token_type)) return R();
  // Steps over the name and the "(", both confirmed by the test above.
  p.position += 2;
  ast::Function f;
  f.name = std::string(t->text());
  f.distinct = p.match(TokenType::Distinct);
  TW_TRY(f.args, parse_function_call_args(p));
  p.match(TokenType::RParen);
  Expression call = Expression::make<Kind::Function>(std::move(f));
  // OVER is taken only with its window: a bare OVER (or OVER name) is left
  // for the caller to refuse, never dropped from the call.
  if (!p.check(TokenType::Over) || !p.check_next(TokenType::LParen)) return R(std::move(call));
  // Steps over OVER and its "(". The matching ")" is required after the window has been read.
  p.position += 2;
  ast::WindowFunction w;
  w.this_ = std::move(call);
  TW_TRY(w.over, parse_odbc_window_spec(p));
  TW_TRY(const Token* close, p.expect(TokenType::RParen));
  (void)close;
  return R(Expression::make<Kind::WindowFunction>(std::move(w)));
}

Result<std::optional<Expression>> parse_odbc_escape_expression(Parser& p) {
  bool escaped = false;
  // For {fn UCASE(name)} the brace and fn are skipped together and the call is read as usual. If
  // the word after the brace is not fn, nothing is skipped and the call reader meets the brace
  // itself.
  if (p.check(TokenType::LBrace)) {
    const Token* next = p.token_at_offset(1);
    if (next && next->text().size() == 2 && word_equal(next->text(), "fn")) {
      p.position += 2;
      escaped = true;
    }
  }
  TW_TRY(R call, parse_odbc_function_call(p));
  // The closing brace is taken only when the opening one was, so a brace that belongs to the
  // surrounding text stays unread.
  if (escaped) p.match(TokenType::RBrace);
  return call;
}

}  // namespace tarnwick
