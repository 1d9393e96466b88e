// Row-pattern matching: MATCH_RECOGNIZE after a FROM item, and Vertica's
// event-series MATCH clause with its own pattern grammar.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/kind_traits.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "parser/core/core.h"
#include "parser/core/parser.h"
#include "parser/from/from.h"
#include "parser/from/internal.h"
#include "parser/queries/query.h"
#include "parser/queries/query_records.h"
#include "tree/visit.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

// A plain word of the clause: a Var token with that text.
bool at_word(const Parser& p, std::string_view word) {
  return p.check(TokenType::Var) && word_equal(p.peek_text(), word);
}

// Consumes the word only on a match, so a false result leaves the cursor where it was and callers
// can try the next alternative.
bool match_word(Parser& p, std::string_view word) {
  if (!at_word(p, word)) return false;
  p.bump();
  return true;
}

// SHOW and NEXT arrive as keyword tokens; accept the plain word too.
bool match_word_or(Parser& p, TokenType type, std::string_view word) {
  return p.match(type) || match_word(p, word);
}

// A plain name (identifier, quoted identifier or plain word) with the span
// of its token.
Result<ast::Identifier> plain_name(Parser& p) {
  TW_TRY(std::string name, expect_plain_identifier_name(p));
  ast::Identifier id = plain_identifier(std::move(name));
  if (const Token* t = p.previous_token()) id.span = p.shown_span(*t);
  return id;
}

// Reads the optional rows clause. If neither ALL nor ONE is next, nothing is consumed and the
// result is an empty optional, which is a success. After either word the rest of the phrase is
// mandatory and a missing word is an error.
Result<std::optional<ast::MatchRecognizeRows>> parse_rows_per_match(Parser& p) {
  using Rows = ast::MatchRecognizeRows;
  if (p.match(TokenType::All)) {
    if (!p.match(TokenType::Rows)) return p.error_at_current("Expected ROWS after ALL");
    if (!match_word(p, "PER")) return p.error_at_current("Expected PER after ALL ROWS");
    if (!p.match(TokenType::Match)) return p.error_at_current("Expected MATCH after ALL ROWS PER");
    // SHOW, OMIT and WITH open optional endings of ALL ROWS PER MATCH. With none of them the plain
    // AllRowsPerMatch is returned.
    if (match_word_or(p, TokenType::Show, "SHOW")) {
      if (!match_word(p, "EMPTY") || !match_word(p, "MATCHES")) {
        return p.error_at_current("Expected EMPTY MATCHES after SHOW");
      }
      return std::optional<Rows>(Rows::AllRowsPerMatchShowEmptyMatches);
    }
    if (match_word(p, "OMIT")) {
      if (!match_word(p, "EMPTY") || !match_word(p, "MATCHES")) {
        return p.error_at_current("Expected EMPTY MATCHES after OMIT");
      }
      return std::optional<Rows>(Rows::AllRowsPerMatchOmitEmptyMatches);
    }
    if (p.match(TokenType::With)) {
      if (!match_word(p, "UNMATCHED") || !p.match(TokenType::Rows)) {
        return p.error_at_current("Expected UNMATCHED ROWS after WITH");
      }
      return std::optional<Rows>(Rows::AllRowsPerMatchWithUnmatchedRows);
    }
    return std::optional<Rows>(Rows::AllRowsPerMatch);
  }
  if (match_word(p, "ONE")) {
    if (!p.match(TokenType::Row)) return p.error_at_current("Expected ROW after ONE");
    if (!match_word(p, "PER")) return p.error_at_current("Expected PER after ONE ROW");
    if (!p.match(TokenType::Match)) return p.error_at_current("Expected MATCH after ONE ROW PER");
    return std::optional<Rows>(Rows::OneRowPerMatch);
  }
  // The clause is absent; this is not a failure, and parse_match_recognize goes on to the next
  // clause.
  return std::optional<Rows>{};
}

// Reads the optional AFTER MATCH SKIP clause in the same way: no AFTER gives an empty optional and
// consumes nothing, while a phrase that begins with AFTER must be complete.
Result<std::optional<ast::MatchRecognizeAfter>> parse_after_match_skip(Parser& p) {
  using After = ast::MatchRecognizeAfter;
  if (!p.match(TokenType::After)) return std::optional<After>{};
  if (!p.match(TokenType::Match)) return p.error_at_current("Expected MATCH after AFTER");
  if (!match_word(p, "SKIP")) return p.error_at_current("Expected SKIP after AFTER MATCH");
  if (match_word(p, "PAST")) {
    if (!p.match(TokenType::Last) || !p.match(TokenType::Row)) {
      return p.error_at_current("Expected LAST ROW after PAST");
    }
    return std::optional<After>(After::PastLastRow{});
  }
  if (p.match(TokenType::To)) {
    if (match_word_or(p, TokenType::Next, "NEXT")) {
      if (!p.match(TokenType::Row)) return p.error_at_current("Expected ROW after NEXT");
      return std::optional<After>(After::ToNextRow{});
    }
    // FIRST and LAST need a name behind them, which is stored in the result. TO directly followed
    // by a name is refused by the error below.
    if (p.match(TokenType::First)) {
      TW_TRY(ast::Identifier name, plain_name(p));
      return std::optional<After>(After::ToFirst{std::move(name)});
    }
    if (p.match(TokenType::Last)) {
      TW_TRY(ast::Identifier name, plain_name(p));
      return std::optional<After>(After::ToLast{std::move(name)});
    }
    return p.error_at_current("Expected NEXT ROW, FIRST x, or LAST x after TO");
  }
  return p.error_at_current("Expected PAST LAST ROW or TO ... after AFTER MATCH SKIP");
}

// Text that parse_pattern_text attaches to the preceding item without a space. For braces only the
// first character is tested.
bool is_quantifier_text(std::string_view text) {
  return text == "*" || text == "+" || text == "?" || (!text.empty() && text.front() == '{');
}

// PATTERN ( ... ) rebuilt as text (the "(" consumed).
Result<std::string> parse_pattern_text(Parser& p) {
  std::string text;
  // Starts at 1 for the "(" the caller has consumed. The ")" that brings it to 0 is consumed too,
  // but is not added to the text.
  std::size_t depth = 1;
  while (true) {
    if (p.at_end()) return p.error_at_current("Unclosed parenthesis in PATTERN clause");
    const Token& token = *p.current();
    if (token.token_type == TokenType::LParen) {
      text += "(";
      ++depth;
    } else if (token.token_type == TokenType::RParen) {
      --depth;
      if (depth == 0) {
        p.bump();
        return text;
      }
      text += ")";
    } else {
      const std::string_view t = token.text();
      // Spacing is made up from the tokens, not copied from the source. The tokens A, B, +, (, C,
      // |, D, ), * come out as "A B+(C | D)*": no space before a quantifier or a parenthesis, none
      // after "(", one space elsewhere.
      if (!text.empty() && !is_quantifier_text(t) && text.back() != '(' && text.back() != ' ') text += ' ';
      text += t;
    }
    p.bump();
  }
}

// ------------------------------------------------------ Vertica MATCH (6.161)

// A DEFINE condition tests one row: queries, windows and aggregates are refused.
bool is_refused_in_define(Kind k) {
  return k == Kind::Select || k == Kind::Subquery || k == Kind::WindowFunction || is_aggregate_kind(k);
}

// Whether some node of the condition has a refused kind (the one walk, so
// deep conditions cost no recursion).
bool contains_refused_kind(const Expression& condition) {
  return walk_tree(condition, [](const Expression& e) {
    // Stops at the first refused node; the rest of the condition need not be visited.
    return is_refused_in_define(e.kind()) ? WalkStep::Stop : WalkStep::Continue;
  });
}

// Upper limit on DEFINE entries, checked in parse_vertica_match once the whole list is read: 52
// pass, 53 are an error.
constexpr std::size_t kMaxMatchEvents = 52;

}  // namespace

// Starts at the "(" and wraps `input`, the item being matched, in the new node. The clauses are
// optional but their order is fixed: one written too early leaves those that belong before it
// unread, and the closing parenthesis check then fails. DEFINE ahead of PATTERN ends that way.
Result<Expression> parse_match_recognize(Parser& p, std::optional<Expression> input) {
  TW_CHECK(p.expect(TokenType::LParen));
  Rec<Kind::MatchRecognize> m;
  // Both words are checked before either is consumed, hence the two bumps.
  if (p.check(TokenType::Partition) && p.check_next(TokenType::By)) {
    p.bump();
    p.bump();
    TW_TRY(m.partition_by, parse_argument_list(p));
  }
  if (p.check(TokenType::Order) && p.check_next(TokenType::By)) {
    p.bump();
    p.bump();
    TW_TRY(ast::OrderBy order, parse_order_by_items(p, false));
    m.order_by = std::move(order.expressions);
  }
  if (p.match(TokenType::Measures)) {
    std::vector<ast::MatchRecognizeMeasure> measures;
    while (true) {
      // RUNNING or FINAL applies to a single measure and is read afresh for the next one. If
      // neither is written, `window_frame` is left as it was constructed.
      ast::MatchRecognizeMeasure measure;
      if (p.match(TokenType::Running)) {
        measure.window_frame = ast::MeasureSemantics::Running;
      } else if (p.match(TokenType::Final)) {
        measure.window_frame = ast::MeasureSemantics::Final;
      }
      TW_TRY(Expression value, parse_expression_stacked(p));
      // The name is optional; only a named measure is wrapped in an Alias.
      if (p.match(TokenType::As)) {
        TW_TRY(ast::Identifier name, plain_name(p));
        ast::Alias a;
        a.this_ = std::move(value);
        a.alias = std::move(name);
        value = Expression::make<Kind::Alias>(std::move(a));
      }
      measure.this_ = std::move(value);
      measures.push_back(std::move(measure));
      if (!p.match(TokenType::Comma)) break;
    }
    m.measures = std::move(measures);
  }
  TW_TRY(m.rows, parse_rows_per_match(p));
  TW_TRY(m.after, parse_after_match_skip(p));
  if (p.match(TokenType::Pattern)) {
    // The "(" is consumed here but its ")" by parse_pattern_text. Expecting another ")" after that
    // call would take the one that closes the whole clause.
    TW_CHECK(p.expect(TokenType::LParen));
    TW_TRY(std::string pattern, parse_pattern_text(p));
    m.pattern = std::move(pattern);
  }
  if (p.match(TokenType::Define)) {
    std::vector<std::tuple<ast::Identifier, Expression>> define;
    while (true) {
      // The names are not compared with the pattern, which is kept as plain text here.
      // parse_vertica_match does make that check.
      TW_TRY(ast::Identifier name, plain_name(p));
      TW_CHECK(p.expect(TokenType::As));
      TW_TRY(Expression condition, parse_expression_stacked(p));
      define.emplace_back(std::move(name), std::move(condition));
      if (!p.match(TokenType::Comma)) break;
    }
    m.define = std::move(define);
  }
  TW_CHECK(p.expect(TokenType::RParen));
  m.this_ = std::move(input);
  return Expression::make<Kind::MatchRecognize>(std::move(m));
}

// Entry point for parse_vertica_match and for nested groups. parse_match_pattern calls back
// through here at a "(", so the recursion passes through `guarded` at each level; calling
// parse_match_pattern directly would skip that.
Result<ast::VerticaPattern> parse_match_pattern_guarded(Parser& p, const MatchEventSet& events) {
  return guarded(p,
                 [&p, &events]() -> Result<ast::VerticaPattern> { return parse_match_pattern(p, events); });
}

// The outer loop collects alternatives, the inner one the items of a sequence, so a sequence binds
// tighter than "|": a b | c becomes an Alternative of Sequence(a, b) and c. `events` must already
// hold the defined names in lower case.
Result<ast::VerticaPattern> parse_match_pattern(Parser& p, const MatchEventSet& events) {
  if (p.at_end()) return p.error_at_current("Empty MATCH pattern");
  std::vector<ast::VerticaPattern> alternatives;
  while (true) {
    std::vector<ast::VerticaPattern> items;
    // Stops in front of ")" without consuming it; whoever read the "(" expects it.
    while (!p.at_end() && !p.check(TokenType::RParen) && p.peek_text() != "|") {
      ast::VerticaPattern item;
      if (p.match(TokenType::LParen)) {
        TW_TRY(ast::VerticaPattern inner, parse_match_pattern_guarded(p, events));
        TW_CHECK(p.expect(TokenType::RParen));
        // The Group node is kept even around a single event, so (a) and a remain different trees.
        item = ast::VerticaPattern::Group{std::move(inner)};
      } else {
        TW_TRY(ast::Identifier name, expect_identifier(p));
        // Looked up in lower case, just as parse_vertica_match inserted it, so the pattern may
        // spell an event in another case. The node keeps the spelling written in the pattern.
        if (events.find(ascii_lower(name.name)) == events.end()) {
          return p.error_at_current("Pattern references an undefined MATCH event");
        }
        item = ast::VerticaPattern::Event{std::move(name)};
      }
      const std::string_view q = p.peek_text();
      if (!p.at_end() && (q == "*" || q == "+" || q == "?" || q == "??")) {
        TW_TRY(const Token* first, p.advance());
        std::string quantifier(first->text());
        if (quantifier.size() == 1 && !p.at_end() && (p.peek_text() == "?" || p.peek_text() == "+")) {
          TW_TRY(const Token* second, p.advance());
          quantifier += second->text();
        }
        ast::VerticaPattern::Repeat repeat;
        // The quantifier wraps whatever was just read, an event or a whole group: (a b)+ repeats
        // the Group.
        repeat.pattern = std::move(item);
        repeat.quantifier = std::move(quantifier);
        item = std::move(repeat);
      }
      items.push_back(std::move(item));
    }
    // Catches an empty side of "|" as well as empty parentheses: (), | a and (a |) all end here.
    if (items.empty()) return p.error_at_current("Empty MATCH pattern");
    // A lone item is not wrapped in a Sequence, and likewise a lone alternative below is not
    // wrapped in an Alternative, so the pattern a yields just its Event.
    if (items.size() == 1) {
      alternatives.push_back(std::move(items.front()));
    } else {
      alternatives.push_back(ast::VerticaPattern::Sequence{std::move(items)});
    }
    if (p.at_end() || p.peek_text() != "|") break;
    p.bump();
    if (p.at_end()) return p.error_at_current("Empty MATCH pattern");
  }
  if (alternatives.size() == 1) return std::move(alternatives.front());
  return ast::VerticaPattern(ast::VerticaPattern::Alternative{std::move(alternatives)});
}

// Gives an empty optional and consumes nothing when the dialect lacks the clause or the next word
// is not MATCH. After MATCH the clause must be complete: ORDER BY, DEFINE and PATTERN are
// required, PARTITION BY and ROWS MATCH are optional.
Result<std::optional<ast::VerticaMatch>> parse_vertica_match(Parser& p) {
  if (!p.features().event_match_clause || !p.check_text("MATCH")) return std::optional<ast::VerticaMatch>{};
  p.bump();
  TW_CHECK(p.expect(TokenType::LParen));
  ast::VerticaMatch match;
  if (p.match_text_seq({"PARTITION", "BY"})) {
    TW_TRY(match.partition_by, parse_argument_list(p));
  }
  if (!p.match_text_seq({"ORDER", "BY"})) return p.error_at_current("MATCH requires ORDER BY");
  TW_TRY(match.order_by, parse_ordered(p));
  if (!p.match_text_seq({"DEFINE"})) return p.error_at_current("MATCH requires DEFINE");
  // Filled by DEFINE and then used to check the pattern, so the definitions have to be read first.
  MatchEventSet events;
  while (true) {
    TW_TRY(ast::Identifier name, expect_identifier(p));
    // Keys are in lower case, so Ev and EV count as the same event; insert reports false in
    // `second` when the key is already there.
    if (!events.insert(ascii_lower(name.name)).second) return p.error_at_current("Duplicate MATCH event");
    TW_CHECK(p.expect(TokenType::As));
    TW_TRY(Expression condition, parse_expression_stacked(p));
    // Looks through the whole condition, not just its top node, so an aggregate inside a
    // comparison is refused as well.
    if (contains_refused_kind(condition)) {
      return p.error_at_current("MATCH DEFINE cannot contain aggregates, windows or subqueries");
    }
    ast::VerticaParameter definition;
    definition.name = std::move(name);
    definition.value_ = std::move(condition);
    match.definitions.push_back(std::move(definition));
    if (!p.match(TokenType::Comma)) break;
  }
  if (match.definitions.size() > kMaxMatchEvents)
    return p.error_at_current("MATCH supports at most 52 events");
  if (!p.match_text_seq({"PATTERN"})) return p.error_at_current("MATCH requires PATTERN");
  TW_TRY(match.name, expect_identifier(p));
  TW_CHECK(p.expect(TokenType::As));
  TW_CHECK(p.expect(TokenType::LParen));
  // The parentheses around the whole pattern are consumed here, so they add no Group node to the
  // tree.
  TW_TRY(match.pattern, parse_match_pattern_guarded(p, events));
  TW_CHECK(p.expect(TokenType::RParen));
  // Without ROWS MATCH `first_event` keeps the value the record starts with. Once the two words
  // are read, FIRST EVENT or ALL EVENTS must follow.
  if (p.match_text_seq({"ROWS", "MATCH"})) {
    if (p.match_text_seq({"FIRST", "EVENT"})) {
      match.first_event = true;
    } else if (p.match_text_seq({"ALL", "EVENTS"})) {
      match.first_event = false;
    } else {
      return p.error_at_current("Expected FIRST EVENT or ALL EVENTS");
    }
  }
  TW_CHECK(p.expect(TokenType::RParen));
  return std::optional<ast::VerticaMatch>(std::move(match));
}

}  // namespace tarnwick
