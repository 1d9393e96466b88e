// The projection list of a query: comma-separated items, each a star (with
// its modifiers) or an expression with its alias (AS name, a bare name, or
// the prefix form name: value) and the comments around it. ClickHouse adds
// FROM / EXCEPT / INTERSECT as names, APPLY chains and operators after a
// star, and the column transformers after COLUMNS(...).
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "expressions/nodes.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/expressions/functions.h"
#include "parser/expressions/postfix.h"
#include "parser/queries/internal.h"
#include "text.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// ClickHouse: FROM, EXCEPT and INTERSECT read as names at the start of an
// item, decided by the token after them. `after_comma` leaves out FROM as
// that token (`a, from FROM t` ends the list).
bool keyword_starts_item(const Parser& p, bool after_comma) {
  const TokenType t = p.peek_type();
  if (t != TokenType::From && t != TokenType::Except && t != TokenType::Intersect) return false;
  const auto u = type_at(p, 1);
  if ((t == TokenType::Intersect || t == TokenType::Except) && u == TokenType::LParen) return true;
  if (t == TokenType::Intersect) return false;
  if (!u) return true;
  switch (*u) {
    case TokenType::From:
      return !after_comma;
    case TokenType::RParen:
    case TokenType::LBracket:
    case TokenType::Comma:
    case TokenType::Dot:
    case TokenType::Dash:
    case TokenType::Plus:
    case TokenType::Semicolon:
    case TokenType::Star:
    case TokenType::Slash:
    case TokenType::Lt:
    case TokenType::Lte:
    case TokenType::Gt:
    case TokenType::Gte:
    case TokenType::Not:
    case TokenType::Eq:
    case TokenType::Neq:
    case TokenType::And:
    case TokenType::Or:
    case TokenType::Amp:
    case TokenType::DPipe:
    case TokenType::Pipe:
    case TokenType::Between:
    case TokenType::In:
    case TokenType::Is:
    case TokenType::Like:
    case TokenType::Percent:
    case TokenType::As:
      return true;
    default:
      return false;
  }
}

bool at_list_stop(const Parser& p, bool after_comma) {
  if (p.at_end()) return true;
  if (p.features().set_operator_words_as_names && keyword_starts_item(p, after_comma)) return false;
  switch (p.peek_type()) {
    case TokenType::Except:
    case TokenType::Intersect:
    case TokenType::From:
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
      return !(p.features().set_operator_words_as_names && keyword_starts_item(p, true));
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

constexpr bool keeps_item_comments(Kind k) {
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

// Gives an item that keeps its comments the comments written before it, in
// its own list: the tree of the item with the comments after it, which is
// how it is written back.
template <Kind K>
bool hold_leading_as(Expression& item, std::vector<std::string>& comments) {
  if constexpr (!keeps_item_comments(K) || K == Kind::Annotated) {
    return false;
  } else {
    bool held = false;
    using R = typename ast::KindRecord<K>::type;
    R::fields(item.get<K>(), [&](FieldInfo fi, auto& member) {
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(member)>, std::vector<std::string>>) {
        if (!held && !fi.is_positional() && fi.name == "trailing_comments" && member.empty()) {
          member = std::move(comments);
          held = true;
        }
      }
    });
    return held;
  }
}

bool hold_leading_comments(Expression& item, std::vector<std::string>& comments) {
  switch (item.kind()) {
#define TW_KIND(number, Name, Record, STORAGE) \
  case Kind::Name:                             \
    return hold_leading_as<Kind::Name>(item, comments);
#include "expressions/kinds.def"
#undef TW_KIND
  }
  return false;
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
  if (t == TokenType::End && p.open_statement_lists > 0) return true;
  if (opens_body_statement(p)) return true;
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
  if (t == TokenType::Window && (p.check_next(TokenType::Identifier) || p.check_next(TokenType::Var)))
    return true;
  return settings_tails && p.check_identifier("PARALLEL") && p.check_next(TokenType::With);
}

// The alias step: the finished item, or none when the item has no alias.
Result<std::optional<Expression>> read_item_alias(Parser& p, Expression& item,
                                                  const std::vector<std::string>& leading,
                                                  const std::vector<std::string>& trailing) {
  using Opt = std::optional<Expression>;
  // The comments after the item before its alias: the alias holds them
  // unless a node of the item other than a column does (the column's copy
  // is cleared, as the alias writes the name bare).
  const auto before_alias = [&item, &trailing] {
    return trailing.empty() || takes_right_edge_comments(item, trailing) ? trailing
                                                                         : std::vector<std::string>{};
  };
  if (p.check(TokenType::As)) {
    const Token& as = *p.current();
    ast::Alias a;
    if (p.features().alias_keyword_text) {
      a.alias_keyword = p.source ? p.source_text_between(as.span.start, as.span.end) : std::string(as.text());
    }
    std::vector<std::string> after_as = as.trailing_comments();
    p.bump();
    a.alias_explicit_as = true;
    a.pre_alias_comments = before_alias();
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
    if (p.check(TokenType::String) && p.features().string_aliases_after_as) {
      a.alias = identifier_from_token(p, *p.current(), true);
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
      std::vector<std::string> rest = std::move(a.pre_alias_comments);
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
    for (const auto& c : p.current()->trailing_comments()) comments.push_back(c);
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
    alias = identifier_from_token(p, *p.current(), true);
    p.bump();
  } else {
    TW_TRY(alias, expect_identifier(p));
  }
  ast::Alias a;
  a.pre_alias_comments = before_alias();
  a.this_ = std::move(item);
  a.alias = std::move(alias);
  a.trailing_comments = p.previous_trailing_comments();
  return Opt(Expression::make<Kind::Alias>(std::move(a)));
}

bool is_operator_after_star(TokenType t) {
  switch (t) {
    case TokenType::Dash:
    case TokenType::Plus:
    case TokenType::Slash:
    case TokenType::Lt:
    case TokenType::Lte:
    case TokenType::Gt:
    case TokenType::Gte:
    case TokenType::Not:
    case TokenType::Eq:
    case TokenType::Neq:
    case TokenType::And:
    case TokenType::Or:
    case TokenType::Is:
    case TokenType::Like:
    case TokenType::Percent:
    case TokenType::In:
    case TokenType::Between:
      return true;
    default:
      return false;
  }
}

// ClickHouse: the APPLY chain of a star item and an operator after it. The
// operator continues the ordinary grammar with the star as its left
// operand, so `* / 2`, `* IN (...)` and `* + 1` keep their operator.
Result<Expression> continue_star_item(Parser& p, Expression item, std::size_t start) {
  if (!p.at_end() && p.check(TokenType::Apply)) {
    TW_TRY(item, parse_star_transformers(p, std::move(item)));
  }
  if (p.at_end() || !is_operator_after_star(p.peek_type())) return item;
  TW_TRY(item, parse_multiplicative(p, std::move(item)));
  TW_TRY(item, parse_additive(p, std::move(item)));
  TW_TRY(item, parse_shift(p, std::move(item), start));
  TW_TRY(item, parse_bitwise_and(p, std::move(item)));
  TW_TRY(item, parse_bitwise_xor(p, std::move(item)));
  TW_TRY(item, parse_bitwise_or(p, std::move(item), start));
  TW_TRY(item, parse_predicate(p, std::move(item)));
  TW_TRY(item, parse_and(p, std::move(item)));
  TW_TRY(item, parse_xor(p, std::move(item)));
  return parse_or(p, std::move(item));
}

bool takes_column_transformers(const Expression& e) {
  switch (e.kind()) {
    case Kind::Star:
    case Kind::Columns:
      return true;
    case Kind::Function:
      return word_equal(e.get<Kind::Function>().name, "columns");
    case Kind::MethodCall:
      return word_equal(e.get<Kind::MethodCall>().method.name, "columns");
    default:
      return false;
  }
}

// ClickHouse column transformers after COLUMNS(...) and like items: APPLY
// wraps the item; EXCEPT and REPLACE have no place in the tree and are
// refused rather than dropped.
Result<Expression> column_transformers(Parser& p, Expression item) {
  while (!p.at_end()) {
    if (p.check(TokenType::Apply)) {
      p.bump();
      Expression applied;
      if (p.match(TokenType::LParen)) {
        TW_TRY(applied, parse_expression_stacked(p));
        TW_CHECK(p.expect(TokenType::RParen));
      } else {
        TW_TRY(applied, parse_expression_stacked(p));
      }
      ast::Apply a;
      a.this_ = std::move(item);
      a.expression = std::move(applied);
      item = Expression::make<Kind::Apply>(std::move(a));
      continue;
    }
    if (p.check(TokenType::Except) || p.check(TokenType::Exclude) || p.check(TokenType::Replace)) {
      if (item.is(Kind::Star)) return parse_star_transformers(p, std::move(item));
      return p.error_at_current_owned("Column transformer " + ascii_upper(p.peek_text()) +
                                      " after COLUMNS is not supported");
    }
    break;
  }
  return item;
}

}  // namespace

// How far the estimate below looks ahead. Nested queries each estimate
// their own list, so an unbounded scan would cost the nesting depth times
// the token count; past this window the list simply grows as it is read.
constexpr std::size_t kEstimateWindow = 16384;

std::size_t estimated_item_count(const Parser& p) {
  int parens = 0;
  int brackets = 0;
  int braces = 0;
  std::size_t commas = 0;
  const std::size_t end = std::min(p.tokens.size(), p.position + kEstimateWindow);
  for (std::size_t i = p.position; i < end; ++i) {
    const TokenType t = p.tokens[i].token_type;
    switch (t) {
      case TokenType::RParen:
        if (parens == 0 && brackets == 0 && braces == 0) return i == p.position ? 0 : commas + 1;
        if (parens > 0) --parens;
        continue;
      case TokenType::RBracket:
        if (brackets > 0) --brackets;
        continue;
      case TokenType::RBrace:
        if (braces > 0) --braces;
        continue;
      case TokenType::LParen:
        ++parens;
        continue;
      case TokenType::LBracket:
        ++brackets;
        continue;
      case TokenType::LBrace:
        ++braces;
        continue;
      default:
        break;
    }
    if (parens || brackets || braces) continue;
    switch (t) {
      case TokenType::Comma:
        ++commas;
        break;
      case TokenType::Semicolon:
      case TokenType::Except:
      case TokenType::From:
      case TokenType::Intersect:
      case TokenType::Into:
      case TokenType::Limit:
      case TokenType::Qualify:
      case TokenType::Union:
      case TokenType::Where:
      case TokenType::Order:
        return i == p.position ? 0 : commas + 1;
      default:
        break;
    }
  }
  return commas + 1;
}

Result<std::vector<Expression>> parse_select_expressions(Parser& p) {
  std::vector<Expression> items;
  const bool clickhouse = p.features().apply_transformers;
  // A long statement estimates its list from the tokens ahead; otherwise
  // room for a few items saves the regrowths of short lists.
  items.reserve(p.position + 128 <= p.tokens.size() ? estimated_item_count(p) : 4);
  bool after_comma = false;
  while (!at_list_stop(p, after_comma)) {
    // `* COLUMNS(...)` is one expression, read below.
    if (p.check(TokenType::Star) &&
        !(p.check_next_identifier("COLUMNS") && p.peek_type_at(2) == TokenType::LParen)) {
      const std::size_t star_start = p.position;
      const std::vector<std::string> comments = p.current()->trailing_comments();
      p.bump();
      Expression star;
      if (at_star_modifier(p)) {
        TW_TRY(star, parse_star_modifiers(p, std::nullopt));
      } else {
        ast::Star s;
        s.trailing_comments = comments;
        star = Expression::make<Kind::Star>(std::move(s));
      }
      if (clickhouse) {
        TW_TRY(star, continue_star_item(p, std::move(star), star_start));
      }
      items.push_back(std::move(star));
    } else {
      std::vector<std::string> leading = current_comments(p);
      const bool led = !leading.empty();
      TW_TRY(auto item, parse_expression_stacked(p));
      if (clickhouse && takes_column_transformers(item)) {
        TW_TRY(item, column_transformers(p, std::move(item)));
      }
      std::vector<std::string> trailing = copy_comments(p.previous_trailing_comments());
      TW_TRY(auto aliased, read_item_alias(p, item, leading, trailing));
      if (aliased) {
        items.push_back(std::move(*aliased));
      } else if (!trailing.empty()) {
        const bool held = keeps_item_comments(item.kind()) || right_edge_holds_comments(item, trailing);
        items.push_back(held ? std::move(item) : annotate(std::move(item), std::move(trailing)));
      } else if (!leading.empty()) {
        items.push_back(hold_leading_comments(item, leading) ? std::move(item)
                                                             : annotate(std::move(item), std::move(leading)));
      } else {
        items.push_back(std::move(item));
      }
      // The item's leading comments, parked by the predicate level, are
      // placed above: no connector after the list takes them again.
      if (led && !p.pending_comments.empty()) [[unlikely]]
        p.pending_comments.clear();
    }
    if (!p.match(TokenType::Comma)) break;
    if (trailing_comma_ends_list(p)) break;
    p.move_previous_trailing_comments_forward();
    after_comma = true;
  }
  return items;
}

}  // namespace tarnwick
