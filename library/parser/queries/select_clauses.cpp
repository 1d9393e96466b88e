// Small clause readers of a SELECT: the FROM item list, the LIMIT value with
// its PERCENT marker, FETCH, DISTRIBUTE BY / CLUSTER BY, a trailing OPTION
// (...) and the ClickHouse SETTINGS / FORMAT clauses.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/token_sets.h"
#include "parser/from/from.h"
#include "parser/queries/internal.h"
#include "text.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// Tokens after which a comma ends the FROM list (the comma stays consumed).
constexpr TokenSet kFromListEnd{
    TokenType::RParen, TokenType::Semicolon, TokenType::Cluster, TokenType::Eof,       TokenType::Distribute,
    TokenType::Except, TokenType::GroupBy,   TokenType::Having,  TokenType::Intersect, TokenType::Limit,
    TokenType::Offset, TokenType::Pivot,     TokenType::Qualify, TokenType::Union,     TokenType::Where,
    TokenType::Window, TokenType::Order};

// Tokens after a "%" that make it a PERCENT marker.
constexpr TokenSet kPercentFollowers{
    TokenType::RParen,  TokenType::Comma,  TokenType::Semicolon, TokenType::Except, TokenType::From,
    TokenType::GroupBy, TokenType::Having, TokenType::Intersect, TokenType::Offset, TokenType::OrderBy,
    TokenType::Union,   TokenType::Where,  TokenType::With};

}  // namespace

// The caller gets at least one item or an error. A comma that stands before a clause keyword is
// accepted: for "a, b, WHERE" the list holds a and b, the second comma is consumed, and the
// position rests on WHERE.
Result<std::vector<Expression>> parse_from_list(Parser& p) {
  std::vector<Expression> items;
  while (true) {
    std::vector<std::string> comments;
    // The comments are lifted off the first token before parse_join_table runs, so the item cannot
    // pick them up itself. A Table gets them as trailing comments. For a Pivot they go in front of
    // its source table.
    if (!p.at_end()) comments = p.tokens[p.position].take_comments();
    TW_TRY(auto item, parse_join_table(p));
    if (!comments.empty()) {
      if (auto* t = item.get_if<Kind::Table>()) {
        for (auto& c : comments) t->trailing_comments.push_back(std::move(c));
      } else if (auto* pv = item.get_if<Kind::Pivot>()) {
        if (auto* src = pv->this_.get_if<Kind::Table>()) src->leading_comments = std::move(comments);
      }
    }
    items.push_back(std::move(item));
    if (!p.match(TokenType::Comma)) break;
    if (p.at_end()) break;
    const TokenType next = p.peek_type();
    if (kFromListEnd.contains(next)) break;
    // UNPIVOT is kept out of kFromListEnd because its meaning depends on the dialect: with the
    // feature on, the loop goes round and parse_join_table reads it as another item.
    if (next == TokenType::Unpivot && !p.features().unpivot_in_from_list) break;
  }
  return items;
}

// The Percent token covers both the word and the sign, so the text decides. The word is a marker
// wherever it stands, while "%" may also be modulo: in "10 % 3" the token after it is a number,
// not a follower, so the answer is false, whereas "10 %" before ")" or at the end of input gives
// true. Nothing is consumed.
bool is_percent_marker(const Parser& p) {
  const Token* t = p.current();
  if (!t) return false;
  const std::string_view text = t->text();
  if (word_equal(text, "percent")) return true;
  if (text != "%") return false;
  const auto next = type_at(p, 1);
  if (!next) return true;
  return kPercentFollowers.contains(*next);
}

// The feature test comes first, so ALL stays unread in dialects that lack this form.
bool match_limit_all(Parser& p) { return p.features().limit_all && p.match(TokenType::All); }

// Tells parse_limit_offset_fetch when a count means the same as having no LIMIT. Only numeric
// literals qualify; a negated column or a computed value is never treated as unbounded.
bool is_unbounded_limit(const Parser& p, const Expression& count) {
  // Yields a pointer to the literal's own text, or null for anything that is not a number. The
  // pointer is good only while the expression lives.
  const auto number = [](const Expression& e) -> const std::string* {
    const auto* lit = e.get_if<Kind::Literal>();
    const auto* n = lit ? lit->get_if<ast::Literal::Number>() : nullptr;
    return n ? &n->_0 : nullptr;
  };
  if (p.features().negative_limit_unbounded) {
    // A negative count can arrive in two shapes, a Neg node around the literal or a literal whose
    // text already carries the sign, so both are tested.
    if (const auto* neg = count.get_if<Kind::Neg>(); neg && number(neg->this_)) return true;
    if (const std::string* text = number(count); text && text->starts_with('-')) return true;
  }
  if (p.features().largest_limit_unbounded) {
    // The comparison is made on the text, so no integer conversion can overflow, and another
    // spelling of the same value does not match.
    if (const std::string* text = number(count); text && *text == "18446744073709551615") return true;
  }
  return false;
}

// Tries a narrow reading before the wide one. For "10 %" before ")", parse_unary stops after 10
// and the sign is taken as the marker, giving {10, true}. For "10 % 3" the sign is no marker, so
// the position goes back to 10 and the full expression parser reads the modulo.
Result<LimitValue> parse_limit_value(Parser& p) {
  const std::size_t mark = p.position;
  {
    auto operand = parse_unary(p);
    if (operand.ok() && p.check(TokenType::Percent) && is_percent_marker(p)) {
      p.bump();
      return LimitValue{std::move(*operand), true};
    }
  }
  p.position = mark;
  // An error from the first attempt is dropped with the rewind; the one a caller sees comes from
  // here. The marker is tested again below because a longer value, such as 5 + 5, ends only now.
  TW_TRY(auto value, parse_expression_stacked(p));
  if (p.check(TokenType::Percent) && is_percent_marker(p)) {
    p.bump();
    return LimitValue{std::move(value), true};
  }
  return LimitValue{std::move(value), false};
}

// Expects FETCH to be consumed already. Each remaining word is optional: "NEXT 10 ROWS ONLY" gives
// direction NEXT, count 10 and rows set, while "ROW ONLY" gives direction FIRST and no count.
Result<ast::Fetch> parse_fetch_clause(Parser& p) {
  ast::Fetch f;
  if (p.match(TokenType::Next)) {
    f.direction = "NEXT";
  } else {
    p.match(TokenType::First);
    f.direction = "FIRST";
  }
  switch (p.at_end() ? TokenType::Eof : p.peek_type()) {
    case TokenType::LParen:
    case TokenType::Dash:
    case TokenType::Plus:
    case TokenType::DAt:
    case TokenType::Number:
    case TokenType::Var: {
      // Reading only a unary operand leaves a following percent token for the match below; a full
      // expression could take it as modulo.
      TW_TRY(auto count, parse_unary(p));
      f.count = std::move(count);
      break;
    }
    default:
      break;
  }
  if (p.match(TokenType::Percent)) f.percent = true;
  if (p.match(TokenType::Row) || p.match(TokenType::Rows)) f.rows = true;
  p.match(TokenType::Only);
  // WITH is consumed only together with TIES, so a WITH that starts something else is left in
  // place.
  if (p.check(TokenType::With) && p.check_next(TokenType::Ties)) {
    p.position += 2;
    f.with_ties = true;
  }
  return f;
}

Result<std::vector<Expression>> parse_distribute_by_list(Parser& p) {
  std::vector<Expression> list;
  do {
    TW_TRY(auto e, parse_expression_stacked(p));
    list.push_back(std::move(e));
  } while (p.match(TokenType::Comma));
  return list;
}

Result<std::vector<ast::Ordered>> parse_cluster_by_list(Parser& p) {
  std::vector<ast::Ordered> list;
  do {
    TW_TRY(auto e, parse_expression_stacked(p));
    ast::Ordered o;
    o.this_ = std::move(e);
    // Writing ASC and leaving it out sort alike, so explicit_asc records that the word was there.
    if (p.match(TokenType::Asc)) {
      o.explicit_asc = true;
    } else if (p.match(TokenType::Desc)) {
      o.desc = true;
    }
    list.push_back(std::move(o));
  } while (p.match(TokenType::Comma));
  return list;
}

// Rebuilds the option text from tokens, so the spacing is normalised: "OPTION (F (2), G)" comes
// back as "OPTION(F (2 ), G)". Without the word and its parenthesis, nothing is consumed.
std::optional<std::string> parse_query_option_text(Parser& p) {
  if (!p.check_identifier("OPTION") || !p.check_next(TokenType::LParen)) return std::nullopt;
  p.position += 2;
  std::string text = "OPTION(";
  int depth = 1;
  auto blank = [&text]() {
    // The 7 is the length of "OPTION(", so the first token follows the parenthesis without a
    // space.
    if (text.size() > 7 && text.back() != '(' && text.back() != ' ') text.push_back(' ');
  };
  while (!p.at_end() && depth > 0) {
    const Token& t = *p.current();
    p.bump();
    switch (t.token_type) {
      case TokenType::LParen:
        ++depth;
        blank();
        text.append(t.text());
        break;
      case TokenType::RParen:
        --depth;
        // The outermost closing parenthesis is not written here, because the line after the loop
        // adds it.
        if (depth > 0) {
          blank();
          text.append(t.text());
        }
        break;
      case TokenType::Comma:
        text.append(", ");
        break;
      case TokenType::Eq:
        text.append(" = ");
        break;
      case TokenType::String: {
        blank();
        append_quoted_text(text, t.text(), '\'');
        break;
      }
      default:
        blank();
        text.append(t.text());
        break;
    }
  }
  text.push_back(')');
  return text;
}

Result<QuerySettings> parse_clickhouse_query_settings(Parser& p) {
  QuerySettings out;
  // Without the feature both words stay unread and the result is empty.
  if (!p.features().format_settings_tails) return out;
  while (true) {
    // Each clause is taken once, in either order. A second SETTINGS or FORMAT fails both tests,
    // ends the loop and is left for the caller.
    if (!out.settings && p.check(TokenType::Settings)) {
      p.bump();
      std::vector<Expression> list;
      do {
        TW_TRY(auto e, parse_expression_stacked(p));
        list.push_back(std::move(e));
      } while (p.match(TokenType::Comma));
      out.settings = std::move(list);
    } else if (!out.format && p.check(TokenType::Format)) {
      p.bump();
      // NULL has a token type of its own, so it is turned into an identifier here, with its
      // spelling kept, rather than passed through expect_identifier.
      if (p.check(TokenType::Null)) {
        out.format = identifier_node(make_identifier(std::string(p.peek_text())));
        p.bump();
      } else {
        TW_TRY(auto id, expect_identifier(p));
        out.format = identifier_node(std::move(id));
      }
      // The skip stops in front of the semicolon, which the caller still needs to see. SETTINGS
      // directly after the format name is spared, so the loop can read it on the next round.
      if (!p.at_end() && !p.check(TokenType::Semicolon) && !p.check(TokenType::Settings)) {
        // Inline data after FORMAT runs to the end of the statement.
        while (!p.at_end() && !p.check(TokenType::Semicolon)) p.bump();
      }
    } else {
      break;
    }
  }
  return out;
}

}  // namespace tarnwick
