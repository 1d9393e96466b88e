// The projection list of a query: comma-separated items, each a star (with
// its modifiers) or an expression with its alias (AS name, a bare name, or
// the prefix form name: value) and the comments around it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "parser/expressions/functions.h"
#include "parser/queries/internal.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

bool at_list_stop(const Parser& p) {
  if (p.at_end()) return true;
  switch (p.peek_type()) {
    case TokenType::Except:
    case TokenType::From:
    case TokenType::Intersect:
    case TokenType::Into:
    case TokenType::Limit:
    case TokenType::Semicolon:
    case TokenType::Qualify:
    case TokenType::Union:
    case TokenType::Where:
    case TokenType::Order:
    case TokenType::Eof:
      return true;
    default:
      return p.check_text_seq({"BULK", "COLLECT", "INTO"});
  }
}

// The trailing-comma rule of ClickHouse and Snowflake: does the list end
// after the comma just consumed?
bool trailing_comma_ends_list(const Parser& p) {
  if (!p.features().trailing_comma_in_select) return false;
  if (p.at_end()) return true;
  const TokenType t = p.peek_type();
  const auto u = type_at(p, 1);
  switch (t) {
    case TokenType::From:
    case TokenType::Union:
    case TokenType::Where:
    case TokenType::Order:
    case TokenType::Eof:
    case TokenType::GroupBy:
    case TokenType::Having:
    case TokenType::Intersect:
    case TokenType::Limit:
    case TokenType::RParen:
    case TokenType::Semicolon:
      return true;
    case TokenType::Settings:
      return !u || (*u != TokenType::LParen && *u != TokenType::LBracket);
    case TokenType::Except:
      return !u || (*u != TokenType::LParen && *u != TokenType::Comma);
    case TokenType::Format:
      return !u || *u != TokenType::LParen;
    default:
      return false;
  }
}

// Star modifiers that may follow "*".
bool at_star_modifier(const Parser& p) {
  if (p.at_end()) return false;
  const TokenType t = p.peek_type();
  // Redshift's EXCLUDE list belongs to the whole projection (read after it).
  if (t == TokenType::Exclude) return !p.features().exclude_after_projection;
  if (t == TokenType::Except) return true;
  return p.check_text("REPLACE") || p.check_text("RENAME");
}

bool keeps_item_comments(Kind k) {
  switch (k) {
    case Kind::Column:
    case Kind::Subquery:
    case Kind::Cast:
    case Kind::Add:
    case Kind::Sub:
    case Kind::Mul:
    case Kind::Div:
    case Kind::Mod:
    case Kind::BitwiseAnd:
    case Kind::BitwiseOr:
    case Kind::BitwiseXor:
    case Kind::Concat:
    case Kind::Function:
    case Kind::Paren:
    case Kind::Annotated:
      return true;
    default:
      return false;
  }
}

Expression annotate(Expression item, std::vector<std::string> comments) {
  ast::Annotated a;
  a.this_ = std::move(item);
  a.trailing_comments = std::move(comments);
  return Expression::make<Kind::Annotated>(std::move(a));
}

bool is_alias_candidate(const Parser& p) {
  if (p.at_end()) return p.check_keyword_usable_as_name();
  const TokenType t = p.peek_type();
  switch (t) {
    case TokenType::String:
      if (p.features().bare_string_aliases) {
        return true;
      }
      break;
    case TokenType::QuotedIdentifier:
    case TokenType::If:
    case TokenType::All:
    case TokenType::Full:
    case TokenType::Left:
    case TokenType::Right:
    case TokenType::Outer:
    case TokenType::Only:
    case TokenType::Next:
    case TokenType::Var:
      return true;
    default:
      break;
  }
  if (t == TokenType::String) return false;
  if (p.check_identifier_like() || p.check_keyword_usable_as_name() || t == TokenType::Overlaps) return true;
  return p.features().keyword_aliases && t == TokenType::Apply && !p.check_next(TokenType::LParen);
}

bool candidate_rejected(const Parser& p) {
  const TokenType t = p.peek_type();
  const bool settings_tails = p.features().format_settings_tails;
  if (p.check_text_seq({"BULK", "COLLECT", "INTO"})) return true;
  if (settings_tails && (t == TokenType::Format || t == TokenType::Settings)) return true;
  if (t == TokenType::Fetch) return true;
  if (t == TokenType::Limit || t == TokenType::Offset) {
    // Hive and Spark may name a column LIMIT or OFFSET; it is an alias there
    // only when no LIMIT / OFFSET value follows it.
    if (!p.features().limit_offset_aliases) return true;
    switch (p.peek_type_at(1)) {
      case TokenType::Parameter:
      case TokenType::Number:
      case TokenType::Var:
      case TokenType::All:
      case TokenType::LParen:
        return true;
      default:
        break;
    }
  }
  if (p.check_text_seq({"GROUP", "BY"}) || p.check_text_seq({"ORDER", "BY"})) return true;
  if (t == TokenType::Qualify) return true;
  if (t == TokenType::Window && (p.check_next(TokenType::Identifier) || p.check_next(TokenType::Var))) return true;
  return settings_tails && p.check_identifier("PARALLEL") && p.check_next(TokenType::With);
}

// The alias step: the finished item, or none when the item has no alias.
Result<std::optional<Expression>> read_item_alias(Parser& p, Expression& item,
                                                  const std::vector<std::string>& leading,
                                                  const std::vector<std::string>& trailing) {
  using Opt = std::optional<Expression>;
  if (p.check(TokenType::As)) {
    const Token& as = *p.current();
    ast::Alias a;
    if (p.features().alias_keyword_text) {
      a.alias_keyword = p.source ? p.source_text_between(as.span.start, as.span.end) : std::string(as.text());
    }
    std::vector<std::string> after_as = as.trailing_comments;
    p.bump();
    a.alias_explicit_as = true;
    a.pre_alias_comments = trailing;
    if (p.match(TokenType::LParen)) {
      while (true) {
        TW_TRY(auto id, parse_identifier_opt(p));
        if (!id) break;
        if (auto* ident = id->get_if<Kind::Identifier>()) a.column_aliases.push_back(*ident);
        if (!p.match(TokenType::Comma)) break;
      }
      p.match(TokenType::RParen);
      for (const auto& c : p.previous_trailing_comments()) after_as.push_back(c);
      a.alias = make_identifier("");
      a.this_ = std::move(item);
      a.trailing_comments = std::move(after_as);
      return Opt(Expression::make<Kind::Alias>(std::move(a)));
    }
    bool string_alias = false;
    if (p.check(TokenType::String) &&
        p.features().string_aliases_after_as) {
      a.alias = identifier_from_token(*p.current(), true);
      p.bump();
      string_alias = true;
    } else {
      TW_TRY(a.alias, expect_identifier(p));
    }
    const bool keeps_as_comments = string_alias && p.features().string_alias_keeps_comments;
    std::vector<std::string> d = keeps_as_comments ? std::move(after_as) : std::vector<std::string>{};
    for (const auto& c : p.previous_trailing_comments()) d.push_back(c);
    if (!p.pending_comments.empty()) {
      for (auto& c : p.pending_comments) d.push_back(std::move(c));
      p.pending_comments.clear();
    } else {
      for (const auto& c : leading) d.push_back(c);
    }
    if (keeps_as_comments && a.alias.name.empty()) {
      std::vector<std::string> rest = trailing;
      for (auto& c : d) rest.push_back(std::move(c));
      if (rest.empty()) return Opt(std::move(item));
      return Opt(annotate(std::move(item), std::move(rest)));
    }
    if (p.features().row_alias_columns && p.check(TokenType::LParen)) {
      bool row_like = item.is(Kind::Struct);
      if (const auto* f = item.get_if<Kind::Function>()) row_like = word_equal(f->name, "row");
      if (row_like) {
        p.bump();
        do {
          TW_TRY(auto id, expect_identifier(p));
          a.column_aliases.push_back(std::move(id));
        } while (p.match(TokenType::Comma));
        TW_CHECK(p.expect(TokenType::RParen));
      }
    }
    a.this_ = std::move(item);
    a.trailing_comments = std::move(d);
    return Opt(Expression::make<Kind::Alias>(std::move(a)));
  }
  if (p.check(TokenType::Colon) && !p.check_next(TokenType::Colon)) {
    std::optional<ast::Identifier> name;
    if (const auto* id = item.get_if<Kind::Identifier>()) {
      name = *id;
    } else if (const auto* col = item.get_if<Kind::Column>(); col && !col->table) {
      name = col->name;
    }
    if (!name) return Opt(std::move(item));
    std::vector<std::string> comments = trailing;
    for (const auto& c : p.current()->trailing_comments) comments.push_back(c);
    p.bump();
    TW_TRY(auto value, parse_expression_stacked(p));
    for (const auto& c : p.previous_trailing_comments()) comments.push_back(c);
    ast::Alias a;
    a.this_ = std::move(value);
    a.alias = std::move(*name);
    a.trailing_comments = std::move(comments);
    return Opt(Expression::make<Kind::Alias>(std::move(a)));
  }
  if (!is_alias_candidate(p) || p.at_end() || candidate_rejected(p)) return Opt{};
  ast::Identifier alias;
  if (p.check(TokenType::String)) {
    alias = identifier_from_token(*p.current(), true);
    p.bump();
  } else {
    TW_TRY(alias, expect_identifier(p));
  }
  ast::Alias a;
  a.this_ = std::move(item);
  a.alias = std::move(alias);
  a.pre_alias_comments = trailing;
  a.trailing_comments = p.previous_trailing_comments();
  return Opt(Expression::make<Kind::Alias>(std::move(a)));
}

}  // namespace

Result<std::vector<Expression>> parse_select_expressions(Parser& p) {
  std::vector<Expression> items;
  while (!at_list_stop(p)) {
    if (p.check(TokenType::Star)) {
      const std::vector<std::string> comments = p.current()->trailing_comments;
      p.bump();
      Expression star;
      if (at_star_modifier(p)) {
        TW_TRY(star, parse_star_modifiers(p, std::nullopt));
      } else {
        ast::Star s;
        s.trailing_comments = comments;
        star = Expression::make<Kind::Star>(std::move(s));
      }
      items.push_back(std::move(star));
    } else {
      std::vector<std::string> leading = current_comments(p);
      TW_TRY(auto item, parse_expression_stacked(p));
      std::vector<std::string> trailing = p.previous_trailing_comments();
      TW_TRY(auto aliased, read_item_alias(p, item, leading, trailing));
      if (aliased) {
        items.push_back(std::move(*aliased));
      } else if (!trailing.empty()) {
        items.push_back(keeps_item_comments(item.kind()) ? std::move(item)
                                                          : annotate(std::move(item), std::move(trailing)));
      } else if (!leading.empty()) {
        items.push_back(annotate(std::move(item), std::move(leading)));
      } else {
        items.push_back(std::move(item));
      }
    }
    if (!p.match(TokenType::Comma)) break;
    if (trailing_comma_ends_list(p)) break;
  }
  return items;
}

}  // namespace tarnwick
