// The WINDOW clause, window frames, LATERAL VIEW and alias column
// definitions.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/queries/internal.h"
#include "parser/types/data_types.h"
#include "plain_name.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// A name read with `expect_plain_identifier_name`, with its token's span.
Result<ast::Identifier> plain_name_with_span(Parser& p) {
  // The span is taken before the name is read, because the read moves the cursor on; with no token
  // left, the span stays empty.
  const Token* t = p.current();
  std::optional<Span> span;
  if (t) span = p.shown_span(*t);
  TW_TRY(auto name, expect_plain_identifier_name(p));
  ast::Identifier id = make_identifier(std::move(name));
  id.span = span;
  return id;
}

// Lists what can stand right after a base window name inside the parentheses: the closing
// parenthesis, a comma, or the word that opens PARTITION BY, ORDER BY or a frame.
// `parse_window_clause` uses it to tell a base name from other text.
bool is_base_window_follower(TokenType t) {
  switch (t) {
    case TokenType::RParen:
    case TokenType::Comma:
    case TokenType::Partition:
    case TokenType::Range:
    case TokenType::Rows:
    case TokenType::Groups:
    case TokenType::Order:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Reads one or more `name AS ( ... )` definitions. The loop opens with a name, so WINDOW itself
// must already be consumed. A comma commits to another definition, so a trailing comma is an
// error.
Result<std::vector<ast::NamedWindow>> parse_window_clause(Parser& p) {
  std::vector<ast::NamedWindow> windows;
  while (true) {
    ast::NamedWindow w;
    TW_TRY(w.name, plain_name_with_span(p));
    TW_CHECK(p.expect(TokenType::As));
    TW_CHECK(p.expect(TokenType::LParen));
    // The base window name is optional, so the token after it decides. In `w2 AS (w1 ORDER BY x)`,
    // `w1` is a name token and ORDER follows, so it is taken as the base; a name with nothing
    // after it is taken too. Otherwise the cursor stays where it is.
    if (!p.at_end() && is_name_token(p.peek_type())) {
      const auto next = type_at(p, 1);
      if (!next || is_base_window_follower(*next)) {
        TW_TRY(auto base, plain_name_with_span(p));
        w.spec.window_name = std::move(base);
      }
    }
    // Both words are checked before the cursor jumps over them, so PARTITION without BY is not
    // consumed. The parts are each optional but their order is fixed: PARTITION BY, ORDER BY,
    // frame. One out of order is left standing and fails at the closing parenthesis.
    if (p.check(TokenType::Partition) && p.check_next(TokenType::By)) {
      p.position += 2;
      TW_TRY(w.spec.partition_by, parse_argument_list(p));
    }
    if (p.check(TokenType::Order) && p.check_next(TokenType::By)) {
      p.position += 2;
      TW_TRY(auto ob, parse_order_by_items(p, false));
      w.spec.order_by = std::move(ob.expressions);
    }
    TW_TRY(w.spec.frame, parse_window_frame(p));
    TW_CHECK(p.expect(TokenType::RParen));
    windows.push_back(std::move(w));
    if (!p.match(TokenType::Comma)) break;
  }
  return windows;
}

// Reads one bound in either word order, `3 PRECEDING` or `PRECEDING 3`, chosen by the first token.
// `side_text` receives the side word as the source spells it, and is not set for CURRENT ROW or a
// value without a side.
Result<FrameBound> parse_window_frame_bound(Parser& p) {
  FrameBound out;
  // Eof stands in when no tokens are left, so the switch falls to the default branch and the
  // expression readers below meet the end of input.
  const TokenType t = p.at_end() ? TokenType::Eof : p.peek_type();
  switch (t) {
    case TokenType::Unbounded: {
      p.bump();
      if (p.check(TokenType::Preceding)) {
        out.bound = ast::WindowFrameBound::UnboundedPreceding{};
      } else if (p.check(TokenType::Following)) {
        out.bound = ast::WindowFrameBound::UnboundedFollowing{};
      } else {
        return p.error_at_current("Expected PRECEDING or FOLLOWING after UNBOUNDED");
      }
      // The checks above only look, so the side word is still the current token; its text has to
      // be copied before the cursor moves.
      out.side_text = std::string(p.peek_text());
      p.bump();
      return out;
    }
    case TokenType::Current:
      p.bump();
      TW_CHECK(p.expect(TokenType::Row));
      out.bound = ast::WindowFrameBound::CurrentRow{};
      return out;
    case TokenType::Preceding:
    case TokenType::Following: {
      const bool preceding = t == TokenType::Preceding;
      out.side_text = std::string(p.peek_text());
      p.bump();
      // A side word directly before `)` or `,` has no value, as in `ROWS PRECEDING)`, and gets a
      // bare bound rather than a failed attempt to read an expression.
      if (p.check(TokenType::RParen) || p.check(TokenType::Comma)) {
        if (preceding) {
          out.bound = ast::WindowFrameBound::BarePreceding{};
        } else {
          out.bound = ast::WindowFrameBound::BareFollowing{};
        }
        return out;
      }
      TW_TRY(auto value, parse_primary_guarded(p));
      if (preceding) {
        out.bound = ast::WindowFrameBound::Preceding{std::move(value)};
      } else {
        out.bound = ast::WindowFrameBound::Following{std::move(value)};
      }
      return out;
    }
    default:
      break;
  }
  // A value at the additive level.
  TW_TRY(auto v0, parse_unary(p));
  // Each step takes the operand read so far and extends it with looser operators. The chain stops
  // at the additive level, which leaves the AND of a BETWEEN frame for `parse_window_frame`. For
  // `1 + 2 PRECEDING`, `v0` is 1, the additive step makes the sum, and PRECEDING then applies to
  // all of it.
  TW_TRY(auto v1, parse_exponent(p, std::move(v0)));
  TW_TRY(auto v2, parse_multiplicative(p, std::move(v1)));
  TW_TRY(auto v3, parse_at_time_zone(p, std::move(v2)));
  TW_TRY(auto value, parse_additive(p, std::move(v3)));
  if (p.check(TokenType::Following)) {
    out.side_text = std::string(p.peek_text());
    p.bump();
    out.bound = ast::WindowFrameBound::Following{std::move(value)};
  } else if (p.check(TokenType::Preceding)) {
    out.side_text = std::string(p.peek_text());
    p.bump();
    out.bound = ast::WindowFrameBound::Preceding{std::move(value)};
  } else {
    // A value with no side word is accepted as it is: `5` alone becomes `Value`, not an error.
    out.bound = ast::WindowFrameBound::Value{std::move(value)};
  }
  return out;
}

// Returns an empty optional with the cursor unmoved when none of ROWS, RANGE or GROUPS comes next,
// so a caller may call it without looking ahead. Once one of these words is consumed, a malformed
// frame is an error.
Result<std::optional<ast::WindowFrame>> parse_window_frame(Parser& p) {
  ast::WindowFrame frame;
  if (p.check(TokenType::Rows)) {
    frame.kind = ast::WindowFrameKind::Rows;
  } else if (p.check(TokenType::Range)) {
    frame.kind = ast::WindowFrameKind::Range;
  } else if (p.check(TokenType::Groups)) {
    frame.kind = ast::WindowFrameKind::Groups;
  } else {
    return std::optional<ast::WindowFrame>{};
  }
  // Keeps the source spelling, such as `rows`, next to the enum value; it must be read before the
  // cursor moves.
  frame.kind_text = std::string(p.peek_text());
  p.bump();
  if (p.match(TokenType::Between)) {
    TW_TRY(auto start, parse_window_frame_bound(p));
    TW_CHECK(p.expect(TokenType::And));
    TW_TRY(auto end, parse_window_frame_bound(p));
    frame.start = std::move(start.bound);
    frame.start_side_text = std::move(start.side_text);
    frame.end = std::move(end.bound);
    frame.end_side_text = std::move(end.side_text);
  } else {
    // Without BETWEEN there is one bound. It goes to `start`, and `end` is left unassigned, so the
    // short form stays distinct from a written BETWEEN.
    TW_TRY(auto start, parse_window_frame_bound(p));
    frame.start = std::move(start.bound);
    frame.start_side_text = std::move(start.side_text);
  }
  // EXCLUDE may follow either form of the frame. Once it is consumed, one of the four choices must
  // come next; running out of tokens lands in the default branch and reports the same error.
  if (p.match(TokenType::Exclude)) {
    switch (p.at_end() ? TokenType::Eof : p.peek_type()) {
      case TokenType::Current:
        p.bump();
        TW_CHECK(p.expect(TokenType::Row));
        frame.exclude = ast::WindowFrameExclude::CurrentRow;
        break;
      case TokenType::Group:
        p.bump();
        frame.exclude = ast::WindowFrameExclude::Group;
        break;
      case TokenType::Ties:
        p.bump();
        frame.exclude = ast::WindowFrameExclude::Ties;
        break;
      case TokenType::No:
        p.bump();
        TW_CHECK(p.expect(TokenType::Others));
        // NO OTHERS is recorded with its own value, so writing it out differs from leaving EXCLUDE
        // away.
        frame.exclude = ast::WindowFrameExclude::NoOthers;
        break;
      default:
        return p.error_at_current("Expected CURRENT ROW, GROUP, TIES, or NO OTHERS after EXCLUDE");
    }
  }
  return std::optional<ast::WindowFrame>(std::move(frame));
}

// ------------------------------------------------------------- LATERAL VIEW

Result<std::vector<ast::LateralView>> parse_lateral_views(Parser& p) {
  // Gathers consecutive views and returns an empty list when there are none. LATERAL without VIEW
  // after it ends the loop unconsumed, for the caller to handle.
  std::vector<ast::LateralView> views;
  while (p.check(TokenType::Lateral) && p.check_next(TokenType::View)) {
    p.position += 2;
    ast::LateralView v;
    if (p.match(TokenType::Outer)) v.outer = true;
    TW_TRY(v.this_, parse_primary_guarded(p));
    // Only a bare word or a quoted name counts as the table alias. AS has its own token type, so
    // in `LATERAL VIEW explode(a) AS x` no table alias is read and `x` becomes a column alias.
    if (p.check(TokenType::Var)) {
      TW_TRY(v.table_alias, plain_name_with_span(p));
    } else if (p.check(TokenType::QuotedIdentifier)) {
      // A quoted table alias (`a b`) keeps its quotes.
      ast::Identifier id = identifier_from_token(p, *p.current(), true);
      id.span = p.shown_span(*p.current());
      p.bump();
      v.table_alias = std::move(id);
    }
    // The alias the writer makes up for a view written without one.
    if (v.table_alias && v.table_alias->name == invented_lateral_view_alias(views.size()))
      v.table_alias.reset();
    if (p.match(TokenType::As)) {
      // Works like `plain_name_with_span`, but reads the name with `expect_identifier_name`.
      auto read_name = [&p]() -> Result<ast::Identifier> {
        const Token* t = p.current();
        std::optional<Span> span;
        if (t) span = p.shown_span(*t);
        TW_TRY(auto name, expect_identifier_name(p));
        ast::Identifier id = make_identifier(std::move(name));
        id.span = span;
        return id;
      };
      if (p.match(TokenType::LParen)) {
        do {
          TW_TRY(auto id, read_name());
          v.column_aliases.push_back(std::move(id));
        } while (p.match(TokenType::Comma));
        TW_CHECK(p.expect(TokenType::RParen));
      } else {
        TW_TRY(auto first, read_name());
        v.column_aliases.push_back(std::move(first));
        // The comma is consumed before the next token is judged, so a comma with no name after it
        // is dropped: `AS a, WHERE ...` ends the list after `a` and leaves WHERE for the caller.
        while (p.match(TokenType::Comma)) {
          if (p.at_end()) break;
          const TokenType t = p.peek_type();
          bool more = is_name_token(t);
          // A keyword may also be a column alias here, except the six that open a following
          // clause; without that exception, the list would swallow the start of the next clause.
          if (!more && is_keyword_token_type(t)) {
            more = t != TokenType::Where && t != TokenType::Group && t != TokenType::Order &&
                   t != TokenType::Having && t != TokenType::Lateral && t != TokenType::Limit;
          }
          if (!more) break;
          TW_TRY(auto id, read_name());
          v.column_aliases.push_back(std::move(id));
        }
      }
    }
    // The view is added last, so `views.size()` is still its zero-based index when its alias is
    // compared with the invented one: 0 for the first view.
    views.push_back(std::move(v));
  }
  return views;
}

// Reads an alias with optional typed columns: `t(a INT, b TEXT)` gives a `TableAlias` for `t`
// holding two `ColumnDef` nodes. Both `t` and `t()` give no columns.
Result<Expression> parse_alias_with_column_defs(Parser& p) {
  TW_TRY(auto alias, expect_identifier(p));
  ast::TableAlias ta;
  ta.this_ = identifier_node(std::move(alias));
  if (p.match(TokenType::LParen)) {
    if (!p.check(TokenType::RParen)) {
      while (true) {
        TW_TRY(auto name, expect_identifier(p));
        TW_TRY(auto type, parse_guarded_data_type(p));
        ast::ColumnDef def;
        def.name = std::move(name);
        def.data_type = std::move(type);
        ta.columns.push_back(Expression::make<Kind::ColumnDef>(std::move(def)));
        if (p.check(TokenType::Comma)) {
          // The comma is consumed before the closing parenthesis is tested, so a trailing comma as
          // in `(a INT,)` is accepted and adds no column.
          p.bump();
          if (p.check(TokenType::RParen)) break;
          continue;
        }
        break;
      }
    }
    TW_CHECK(p.expect(TokenType::RParen));
  }
  return Expression::make<Kind::TableAlias>(std::move(ta));
}

}  // namespace tarnwick
