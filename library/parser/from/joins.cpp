// Joins: the head of each join (what kind it is), the joined table, and its
// condition, read in a loop. Conditions that come after later joins
// (a JOIN b JOIN c ON c.x = b.x ON b.y = a.y) are given to the latest join
// of the group that still has none.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/core/parser.h"
#include "parser/from/from.h"
#include "parser/from/internal.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

bool is_set_operator(TokenType t) {
  return t == TokenType::Union || t == TokenType::Intersect || t == TokenType::Except;
}

// `pending` true means JOIN itself is still unread and parse_joins must consume it. It is false
// for the comma, STRAIGHT_JOIN and the APPLY forms, whose words are already fully read when the
// head is built.
JoinHead head(ast::JoinKind kind, bool pending, bool inner = false, bool outer = false,
              std::optional<std::string> hint = std::nullopt) {
  JoinHead h;
  h.kind = kind;
  h.join_keyword_pending = pending;
  h.use_inner_keyword = inner;
  h.use_outer_keyword = outer;
  h.join_hint = std::move(hint);
  return h;
}

// GLOBAL, a strictness word and a kind phrase in front of JOIN (ClickHouse).
std::optional<JoinHead> parse_clickhouse_join_head(Parser& p) {
  // Kept so that words read for a head that turns out not to lead to JOIN can be handed back.
  const std::size_t start = p.position;
  const bool global = p.match_identifier("GLOBAL");
  std::optional<std::string> strictness;
  std::optional<ast::JoinKind> kind;
  bool inner = false;
  bool outer = false;
  // Strictness and kind may come in either order, at most one of each. LEFT ANY JOIN fills `kind`
  // on the first pass and `strictness` on the second, then breaks on the third; ANY LEFT JOIN ends
  // in the same state. A pass that does not break has consumed at least one token, so the loop
  // ends.
  while (true) {
    if (!strictness) {
      const TokenType t = p.peek_type();
      const char* word = t == TokenType::All    ? "ALL"
                         : t == TokenType::Any  ? "ANY"
                         : t == TokenType::AsOf ? "ASOF"
                         : t == TokenType::Semi ? "SEMI"
                         : t == TokenType::Anti ? "ANTI"
                                                : nullptr;
      if (word != nullptr && !p.at_end()) {
        p.bump();
        strictness = word;
        continue;
      }
    }
    if (!kind) {
      if (p.match(TokenType::Inner)) {
        kind = ast::JoinKind::Inner;
        inner = true;
        continue;
      }
      if (p.check(TokenType::Left) || p.check(TokenType::Right)) {
        kind = p.check(TokenType::Left) ? ast::JoinKind::Left : ast::JoinKind::Right;
        p.bump();
        if (p.match(TokenType::Outer)) outer = true;
        if (p.match(TokenType::Inner)) inner = true;
        continue;
      }
      if (p.match(TokenType::Full)) {
        kind = ast::JoinKind::Full;
        if (p.match(TokenType::Outer)) outer = true;
        continue;
      }
    }
    break;
  }
  // ARRAY counts as a join word only with JOIN right behind it; otherwise it stays an ordinary
  // name. The bump leaves the cursor on JOIN, which is why the head is pending. Only a LEFT read
  // above changes the kind, to LeftArray.
  if (p.check_identifier("ARRAY") && p.check_next(TokenType::Join)) {
    p.bump();
    return head(kind == ast::JoinKind::Left ? ast::JoinKind::LeftArray : ast::JoinKind::Array, true);
  }
  if (p.check_identifier("PASTE") && p.check_next(TokenType::Join)) {
    p.bump();
    return head(ast::JoinKind::Paste, true);
  }
  // The words read so far make a join only if JOIN is the next token. GLOBAL ANY LEFT JOIN gives
  // kind Left with hint "GLOBAL ANY"; a bare ANY JOIN gives kind Inner with the inner flag off and
  // hint "ANY".
  if (global || strictness || kind) {
    if (p.check(TokenType::Join)) {
      std::optional<std::string> hint;
      if (global && strictness) {
        hint = "GLOBAL " + *strictness;
      } else if (global) {
        hint = "GLOBAL";
      } else if (strictness) {
        hint = strictness;
      }
      return head(kind.value_or(ast::JoinKind::Inner), true, inner, outer, std::move(hint));
    }
    // Hands the words back so that the switch in parse_join_head can read them again. LEFT LATERAL
    // JOIN takes this path: LEFT is consumed here, LATERAL is not JOIN, and the switch then
    // produces LeftLateral.
    p.position = start;
  }
  return std::nullopt;
}

// INNER, LEFT, RIGHT or FULL (LEFT/RIGHT/FULL with INNER) before a set
// operator open no join.
bool at_set_operation_modifier(const Parser& p) {
  const TokenType t = p.peek_type();
  if (t != TokenType::Inner && t != TokenType::Left && t != TokenType::Right && t != TokenType::Full)
    return false;
  if (p.at_end()) return false;
  if (is_set_operator(p.peek_type_at(1))) return true;
  // Only the outer kinds may carry a second INNER: LEFT INNER UNION matches here, INNER INNER
  // UNION does not. Everything in this test is a peek, so the set operator's own reader still
  // finds the modifier.
  return t != TokenType::Inner && p.peek_type_at(1) == TokenType::Inner && is_set_operator(p.peek_type_at(2));
}

// The optional condition of one join: ON expression or USING columns.
// `deferred` accepts USING () as an empty list.
Status parse_join_condition(Parser& p, ast::Join& join, bool deferred) {
  if (p.match(TokenType::On)) {
    TW_TRY(Expression condition, parse_expression_stacked(p));
    join.on = std::move(condition);
    return {};
  }
  if (p.match(TokenType::Using)) {
    const bool paren = p.match(TokenType::LParen);
    // The empty list leaves `using_` as it would be with no condition at all. That does not matter
    // for a deferred condition, because parse_joins has already taken the join off its waiting
    // list.
    if (deferred && paren && p.check(TokenType::RParen)) {
      join.using_.clear();
    } else {
      // Needs at least one column, since parse_using_columns reads a name before it looks for a
      // comma. The parentheses are optional and handled here, not there.
      TW_TRY(join.using_, parse_using_columns(p));
    }
    if (paren) TW_CHECK(p.expect(TokenType::RParen));
  }
  // Having neither ON nor USING is a success, not an error; the join is left bare and may still
  // get a deferred condition.
  return {};
}

// The operand list of ARRAY JOIN.
Result<Expression> parse_array_join_operand(Parser& p) {
  // An ARRAY JOIN with nothing after it is accepted and becomes an empty tuple.
  if (p.at_end() || p.check(TokenType::RParen) || p.check(TokenType::Semicolon)) {
    return Expression::make<Kind::Tuple>();
  }
  std::vector<Expression> items;
  while (true) {
    TW_TRY(Expression item, parse_expression_stacked(p));
    if (p.match(TokenType::As)) {
      TW_TRY(ast::Identifier alias, expect_identifier_or_keyword(p));
      ast::Alias a;
      a.this_ = std::move(item);
      a.alias = std::move(alias);
      item = Expression::make<Kind::Alias>(std::move(a));
    }
    items.push_back(std::move(item));
    // Commas belong to the operand list here, so a comma after ARRAY JOIN a reads another operand
    // instead of opening an implicit join.
    if (!p.match(TokenType::Comma)) break;
  }
  // One operand is returned bare and only two or more are wrapped: ARRAY JOIN a AS x gives an
  // Alias, ARRAY JOIN a AS x, b gives a Tuple of that Alias and b.
  if (items.size() == 1) return std::move(items.front());
  typename ast::KindRecord<Kind::Tuple>::type tuple;
  tuple.expressions = std::move(items);
  return Expression::make<Kind::Tuple>(std::move(tuple));
}

bool is_asof_kind(ast::JoinKind k) {
  return k == ast::JoinKind::AsOf || k == ast::JoinKind::AsOfLeft || k == ast::JoinKind::AsOfRight;
}

}  // namespace

// Reads the words that open a join, up to but not including JOIN when the head is pending. None
// means that no join starts here. Once the switch has bumped a token it returns a head, so a new
// case that may still answer none has to decide before its first bump, as LATERAL VIEW does.
std::optional<JoinHead> parse_join_head(Parser& p) {
  if (p.at_end()) return std::nullopt;
  if (p.features().join_extensions) {
    // Tried before the switch, so it wins where both could read the words: with join_extensions,
    // ASOF LEFT JOIN becomes kind Left with hint "ASOF", not AsOfLeft.
    if (auto h = parse_clickhouse_join_head(p)) return h;
  }
  // Both modifier tests must come before the switch. For LEFT UNION the switch would consume LEFT
  // and return a pending head, and parse_joins would then fail on the missing JOIN.
  if (check_bigquery_set_operation_modifier(p)) return std::nullopt;
  if (at_set_operation_modifier(p)) return std::nullopt;
  using JK = ast::JoinKind;
  switch (p.peek_type()) {
    case TokenType::Comma:
      p.bump();
      return head(JK::Implicit, false);
    case TokenType::StraightJoin:
      p.bump();
      return head(JK::Straight, false);
    case TokenType::Join:
      // JOIN is not consumed here; parse_joins does that for pending heads. The inner flag stays
      // off, which keeps JOIN distinct from INNER JOIN although both have kind Inner.
      return head(JK::Inner, true);
    case TokenType::Semi:
      p.bump();
      return head(JK::Semi, true);
    case TokenType::Anti:
      p.bump();
      return head(JK::Anti, true);
    case TokenType::Cross:
      p.bump();
      // APPLY completes the operator, so no JOIN is expected after it.
      if (p.match(TokenType::Apply)) return head(JK::CrossApply, false);
      return head(JK::Cross, true);
    case TokenType::Outer:
      p.bump();
      if (p.match(TokenType::Apply)) return head(JK::OuterApply, false, false, true);
      return head(JK::Outer, true, false, true);
    case TokenType::Lateral:
      // LATERAL VIEW is not a join. Returning before the bump leaves both words unread.
      if (p.check_next(TokenType::View)) return std::nullopt;
      p.bump();
      return head(JK::Lateral, true);
    case TokenType::AsOf: {
      p.bump();
      if (p.match(TokenType::Inner)) return head(JK::AsOf, true, true);
      if (p.check(TokenType::Left) || p.check(TokenType::Right)) {
        const JK kind = p.check(TokenType::Left) ? JK::AsOfLeft : JK::AsOfRight;
        p.bump();
        const bool outer = p.match(TokenType::Outer);
        return head(kind, true, false, outer);
      }
      return head(JK::AsOf, true);
    }
    case TokenType::Natural: {
      p.bump();
      if (p.check(TokenType::Left) || p.check(TokenType::Right) || p.check(TokenType::Full)) {
        const JK kind = p.check(TokenType::Left)    ? JK::NaturalLeft
                        : p.check(TokenType::Right) ? JK::NaturalRight
                                                    : JK::NaturalFull;
        p.bump();
        const bool outer = p.match(TokenType::Outer);
        return head(kind, true, false, outer);
      }
      if (p.match(TokenType::Inner)) return head(JK::Natural, true, true);
      if (p.features().join_extensions && p.match(TokenType::Cross)) return head(JK::Natural, true);
      return head(JK::Natural, true);
    }
    case TokenType::Inner: {
      p.bump();
      auto hint = parse_join_hint(p);
      return head(JK::Inner, true, true, false, std::move(hint));
    }
    case TokenType::Left:
    case TokenType::Right: {
      const bool left = p.check(TokenType::Left);
      p.bump();
      // The order is fixed: OUTER, INNER, hint, then ANTI, SEMI or LATERAL. LATERAL combines with
      // LEFT only; after RIGHT it stays unread and the pending JOIN check in parse_joins reports
      // the error.
      const bool outer = p.match(TokenType::Outer);
      const bool inner = p.match(TokenType::Inner);
      auto hint = parse_join_hint(p);
      JK kind = left ? JK::Left : JK::Right;
      if (p.match(TokenType::Anti)) {
        kind = left ? JK::LeftAnti : JK::RightAnti;
      } else if (p.match(TokenType::Semi)) {
        kind = left ? JK::LeftSemi : JK::RightSemi;
      } else if (left && p.match(TokenType::Lateral)) {
        kind = JK::LeftLateral;
      }
      return head(kind, true, inner, outer, std::move(hint));
    }
    case TokenType::Full: {
      p.bump();
      const bool outer = p.match(TokenType::Outer);
      auto hint = parse_join_hint(p);
      return head(JK::Full, true, false, outer, std::move(hint));
    }
    default:
      break;
  }
  // Needs JOIN as the next token, so that POSITIONAL can still be a plain name elsewhere.
  if (p.check_identifier("POSITIONAL") && p.check_next(TokenType::Join)) {
    p.bump();
    return head(JK::Positional, true);
  }
  return std::nullopt;
}

Result<Expression> parse_join_table(Parser& p) {
  return guarded(p, [&p]() -> Result<Expression> { return parse_from_item(p); });
}

// Reads one or more comma-separated columns and leaves any parentheses to the caller. Only the
// last name read for a column is kept: a.id is stored as id, and with aliases_anywhere id AS k is
// stored as k.
Result<std::vector<ast::Identifier>> parse_using_columns(Parser& p) {
  std::vector<ast::Identifier> columns;
  while (true) {
    if (p.features().join_extensions && p.check(TokenType::Star)) {
      ast::Identifier star = plain_identifier("*");
      star.span = p.shown_span(*p.current());
      p.bump();
      columns.push_back(std::move(star));
    } else {
      // Taken before the first name is read, so that the span covers the qualifier and alias even
      // though the stored name does not include them.
      const std::uint32_t first = p.peek().span.start;
      TW_TRY(std::string name, expect_identifier_or_keyword_name(p));
      bool quoted = p.previous_token()->token_type == TokenType::QuotedIdentifier;
      while (p.match(TokenType::Dot)) {
        TW_TRY(name, expect_identifier_or_keyword_name(p));
        // Has to be refreshed with the name, since it describes the part that is kept: a."Id" is
        // quoted, "a".id is not.
        quoted = p.previous_token()->token_type == TokenType::QuotedIdentifier;
      }
      if (p.features().aliases_anywhere && p.match(TokenType::As)) {
        TW_TRY(name, expect_identifier_or_keyword_name(p));
        quoted = p.previous_token()->token_type == TokenType::QuotedIdentifier;
      }
      const Token* last = p.previous_token();
      ast::Identifier id;
      id.name = std::move(name);
      id.quoted = quoted;
      id.trailing_comments = last->trailing_comments();
      id.span = p.shown_span(first, *last);
      columns.push_back(std::move(id));
    }
    if (!p.match(TokenType::Comma)) break;
  }
  return columns;
}

Result<std::vector<ast::Join>> parse_joins(Parser& p) {
  std::vector<ast::Join> joins;
  // Number stored on the joins as `nesting_group`. It goes up when more joins follow a finished
  // group, so the joins of one run share a number.
  std::uint64_t group = 0;
  while (true) {
    // Marks where this group begins in `joins`; a deferred condition can't reach joins before this
    // index.
    const std::size_t group_start = joins.size();
    while (true) {
      // Saved before parse_join_head moves the cursor, because the comments are collected from the
      // tokens in between.
      const std::size_t head_start = p.position;
      std::optional<JoinHead> h = parse_join_head(p);
      if (!h) break;
      ast::Join join;
      // Comments before the head and after each of its words.
      if (head_start < p.size()) {
        const Token& first = p.tokens[head_start];
        join.comments = first.comments();
        // Stops at the cursor, so a pending JOIN is not included. For LEFT OUTER JOIN the comments
        // after LEFT and OUTER are gathered; for a plain JOIN the cursor has not moved and the
        // loop adds nothing.
        for (std::size_t i = head_start; i < p.position && i < p.size(); ++i) {
          const auto& trailing = p.tokens[i].trailing_comments();
          join.comments.insert(join.comments.end(), trailing.begin(), trailing.end());
        }
      }
      if (h->join_keyword_pending) {
        if (p.match_identifier("DIRECTED")) join.directed = true;
        TW_CHECK(p.expect(TokenType::Join));
      }
      // The array kinds take a list of expressions, the others a FROM item.
      if (h->kind == ast::JoinKind::Array || h->kind == ast::JoinKind::LeftArray) {
        TW_TRY(join.this_, parse_array_join_operand(p));
      } else {
        TW_TRY(join.this_, parse_join_table(p));
      }
      // LIMIT or OFFSET after an ASOF table normally starts a clause. Only when MATCH_CONDITION
      // comes right after it is the word taken as the table's alias, as in ASOF JOIN t LIMIT
      // MATCH_CONDITION (...).
      if (is_asof_kind(h->kind) && (p.check(TokenType::Limit) || p.check(TokenType::Offset))) {
        const Token* next = p.token_at_offset(1);
        if (next != nullptr && word_equal(next->text(), "MATCH_CONDITION")) {
          ast::Alias a;
          a.alias = plain_identifier(std::string(p.peek_text()));
          p.bump();
          a.this_ = std::move(join.this_);
          join.this_ = Expression::make<Kind::Alias>(std::move(a));
        }
      }
      // Not limited to the ASOF kinds: the word is accepted after the table of any join.
      if (p.match_identifier("MATCH_CONDITION")) {
        TW_CHECK(p.expect(TokenType::LParen));
        TW_TRY(Expression condition, parse_expression_stacked(p));
        TW_CHECK(p.expect(TokenType::RParen));
        join.match_condition = std::move(condition);
      }
      TW_CHECK(parse_join_condition(p, join, false));
      join.kind = h->kind;
      join.use_inner_keyword = h->use_inner_keyword;
      join.use_outer_keyword = h->use_outer_keyword;
      join.join_hint = std::move(h->join_hint);
      join.nesting_group = group;
      joins.push_back(std::move(join));
    }
    // Deferred conditions: each following ON / USING goes to the latest
    // join of this group that has none yet.
    std::vector<std::size_t> waiting;
    // In a JOIN b JOIN c JOIN d followed by three ONs, the first ON was read with d, so `waiting`
    // holds indexes 0 and 1. Taking from the back gives the second ON to c and the third to b.
    for (std::size_t i = group_start; i < joins.size(); ++i) {
      if (!joins[i].on && joins[i].using_.empty()) waiting.push_back(i);
    }
    while (!waiting.empty() && (p.check(TokenType::On) || p.check(TokenType::Using))) {
      // The reference holds because `joins` does not grow inside this loop.
      ast::Join& join = joins[waiting.back()];
      waiting.pop_back();
      TW_CHECK(parse_join_condition(p, join, true));
      join.deferred_condition = true;
    }
    // Another group starts only if this one added a join. Without the size test, a token that
    // check_join_start accepts but parse_join_head turns down would keep the loop running forever.
    if (joins.size() > group_start && p.check_join_start()) {
      ++group;
      continue;
    }
    return joins;
  }
}

}  // namespace tarnwick
