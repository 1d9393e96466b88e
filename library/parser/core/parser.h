// The parser state: one recursive-descent parse over one token list.
//
// Every parse function takes the `Parser` by reference and moves its
// `position` forward. This header holds the state, the token cursor, the word
// matching, the parse-error builders and the depth guard. The parse
// functions of the core (names, statements, orderings, lists ...) are
// declared in parser/core.h; the other areas have their own headers.
//
// Results of parse functions come in three shapes:
//   Result<T>                  a value or an error;
//   Result<std::optional<T>>   a value, none (nothing of that kind starts
//                              here) or an error;
//   std::optional<T>           a value or none, cannot fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "guard.h"
#include "parser/core/features.h"
#include "span.h"
#include "stack.h"
#include "text.h"
#include "tokens/token.h"
#include "tokens/token_type.h"
#include "tokens/tokenizer.h"

namespace tarnwick {

// What a parse entry hands to the parser.
struct ParserOptions {
  ComplexityGuardOptions limits;
  // The read dialect; none means the generic rules (and is not the same as
  // an explicit Generic where a rule says so).
  std::optional<DialectType> dialect;
};

// The first depth failure of a parse.
struct DepthFailure {
  std::uint64_t value = 0;  // the depth the failed step would have reached
  std::uint64_t limit = 0;  // max_parser_depth at that moment
  Span span;                // the token where it happened
};

// One per parse; nested parsers count against their parent's.
// A parse runs on one thread, so the counters are plain integers: a step of
// the depth guard is an add and a compare.
class ParserGuardState {
 public:
  std::uint64_t depth = 0;
  // The HANA statements being parsed at the moment.
  std::uint64_t hana_statement_depth = 0;

  // The recorded failure, or nullptr.
  const DepthFailure* failure() const { return has_failure_ ? &failure_ : nullptr; }
  bool has_failure() const { return has_failure_; }
  // Records the failure unless one was recorded first (the first one wins).
  void record_failure(const DepthFailure& f) {
    if (has_failure_) return;
    failure_ = f;
    has_failure_ = true;
  }

 private:
  bool has_failure_ = false;
  DepthFailure failure_;
};

// The guard state a parser counts against: its own, kept inside the parser
// (so a parse costs no allocation for it), or its parent's for a nested
// parser, which must not outlive that parent. Copies and moves keep that
// choice: a moved parser takes its own state along.
class GuardStateRef {
 public:
  GuardStateRef() = default;
  explicit GuardStateRef(ParserGuardState* parent) : parent_(parent) {}

  ParserGuardState* get() const { return parent_ ? parent_ : &own_; }
  ParserGuardState* operator->() const { return get(); }
  ParserGuardState& operator*() const { return *get(); }
  // Nested parsers are handed the state their parent counts against.
  operator ParserGuardState*() const { return get(); }

 private:
  mutable ParserGuardState own_;
  ParserGuardState* parent_ = nullptr;
};

// The "E_GUARD_PARSER_DEPTH_EXCEEDED" error of a recorded failure.
Error depth_failure_error(const DepthFailure& f);
// The same error boxed for a result, made out of line so that the guarded
// frames on deep recursion do not hold an error-sized temporary.
PassedError passed_depth_failure(const DepthFailure& f);

// One step of the depth guard; gives its step back when destroyed.
class DepthGuard {
 public:
  DepthGuard() = default;
  DepthGuard(ParserGuardState* state, std::uint64_t step) : state_(state), step_(step) {}
  DepthGuard(DepthGuard&& o) noexcept : state_(o.state_), step_(o.step_) { o.state_ = nullptr; }
  DepthGuard& operator=(DepthGuard&& o) noexcept {
    if (this != &o) {
      release();
      state_ = o.state_;
      step_ = o.step_;
      o.state_ = nullptr;
    }
    return *this;
  }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  ~DepthGuard() { release(); }

  void release() {
    if (state_) {
      state_->depth -= step_;
      state_ = nullptr;
    }
  }

 private:
  ParserGuardState* state_ = nullptr;
  std::uint64_t step_ = 0;
};

// The type and span of the token that followed the tokenizer's first Eof.
struct TokenAfterEnd {
  TokenType type = TokenType::Eof;
  Span span;
};

class Parser {
 public:
  // From the parser road of the tokenizer (range tokens into `source`). The
  // list is cut before its first Eof.
  Parser(std::vector<Token> tokens, std::optional<TokenizerGuardSummary> guard_summary, ParserOptions options,
         SharedText source);
  // The same from the scan's result, whose parts are moved in once.
  Parser(SourceTokens&& scanned, ParserOptions options);
  // From a list of owned-text tokens (format entry, nested parsers); no
  // guard summary. A nested parser passes its parent's guard state so that
  // one depth budget and one recorded failure cover the whole parse.
  static Parser from_owned_tokens(std::vector<Token> tokens, ParserOptions options,
                                  ParserGuardState* shared_state = nullptr, SharedText source = nullptr);

  Parser(Parser&&) = default;
  Parser& operator=(Parser&&) = default;

  // ------------------------------------------------------------- state
  ParserOptions options;
  std::vector<Token> tokens;
  // Comments parked by the predicate level, taken by the AND and OR loops.
  std::vector<std::string> pending_comments;
  std::optional<TokenizerGuardSummary> guard_summary;
  std::optional<TokenAfterEnd> token_after_end;
  // Positions of IF tokens whose IF form was tried and rejected.
  std::vector<std::size_t> rejected_if_positions;
  GuardStateRef guard_state;
  std::size_t position = 0;
  // The shared SQL text (null when the parser has none).
  SharedText source;
  // Set when the token spans count bytes (a long text past ASCII read by the
  // parser road): a span that leaves the parser, in a node or an error,
  // goes through `shown_span`. Comparing and copying token spans, and
  // cutting the source text at them, needs no characters.
  std::unique_ptr<const CharOffsets> byte_spans;
  bool token_checks_done = false;
  // BEGIN ... END statement lists being read: within one, an END after a
  // select item closes the list and is never the item's alias.
  std::size_t open_statement_lists = 0;

  // ------------------------------------------------------------- dialect
  std::optional<DialectType> dialect() const { return options.dialect; }
  // The read dialect's feature row (the generic row when no dialect is set).
  const ParserFeatures& features() const { return *features_; }
  const ComplexityGuardOptions& limits() const { return options.limits; }

  // ------------------------------------------------------------- cursor
  std::size_t size() const { return tokens.size(); }
  bool at_end() const { return position >= tokens.size(); }
  // The current token, or nullptr at the end.
  const Token* current() const { return position < tokens.size() ? &tokens[position] : nullptr; }
  // The token `offset` places after the current one, or nullptr.
  const Token* token_at_offset(std::size_t offset) const {
    const std::size_t i = position + offset;
    return i < tokens.size() ? &tokens[i] : nullptr;
  }
  // The type of the current token; Eof at the end.
  TokenType peek_type() const {
    return position < tokens.size() ? tokens[position].token_type : TokenType::Eof;
  }
  // The type of the token `offset` places ahead; Eof past the end.
  TokenType peek_type_at(std::size_t offset) const {
    const std::size_t i = position + offset;
    return i < tokens.size() ? tokens[i].token_type : TokenType::Eof;
  }
  bool check(TokenType t) const { return position < tokens.size() && tokens[position].token_type == t; }
  bool check_next(TokenType t) const {
    return position + 1 < tokens.size() && tokens[position + 1].token_type == t;
  }
  // Consumes the current token when it has type `t`.
  bool match(TokenType t) {
    if (check(t)) {
      ++position;
      return true;
    }
    return false;
  }
  // Moves past the current token (no-op at the end).
  void bump() {
    if (position < tokens.size()) ++position;
  }

  // The current token, or the last token past the end (an empty list gives
  // an empty Eof token, never undefined behaviour).
  const Token& peek() const;
  std::string_view peek_text() const { return peek().text(); }
  // The current token, consumed. Fails with "Unexpected end of input" past
  // the end or on an Eof token. The token stays in the list; the pointer is
  // valid while the parser lives.
  Result<const Token*> advance();
  // The same, returning an independent copy with owned text and comments.
  Result<Token> advance_owned();
  // Consumes a token of type `t`, or fails with
  // "Expected {}, got {} ('{}') near [{}]". In ClickHouse a missing `)` at
  // the end is supplied as a made-up `)` token (the cursor does not move).
  Result<const Token*> expect(TokenType t);
  // The token before the cursor, or nullptr at position 0.
  const Token* previous_token() const {
    return position > 0 && position <= tokens.size() ? &tokens[position - 1] : nullptr;
  }
  // The text of the token before the cursor; an Internal error at position 0.
  Result<std::string_view> previous_text() const;
  // Trailing comments of the token before the cursor (empty at position 0).
  const std::vector<std::string>& previous_trailing_comments() const {
    return position > 0 && position <= tokens.size() ? tokens[position - 1].trailing_comments()
                                                     : no_token_comments();
  }
  // Moves the trailing comments of the token before the cursor to the front
  // of the leading comments of the token at it: a comment right after a
  // keyword or a comma belongs to what follows, which places it. Nothing is
  // copied when the token has none.
  void move_previous_trailing_comments_forward();
  // Takes the comments between a separator (a keyword, a comma) and the
  // item at the cursor: the separator's trailing comments, then the item's
  // leading ones. Nothing is allocated when there are none.
  std::vector<std::string> take_comments_after_separator();

  // ------------------------------------------------------------- word matching
  // Text-matchable tokens (not Eof, not string-like) compared by word
  // equality (ASCII case folded).
  bool check_text(std::string_view word) const { return word_at(position, word); }
  bool match_text(std::string_view word) {
    if (!word_at(position, word)) return false;
    ++position;
    return true;
  }
  bool match_texts(std::initializer_list<std::string_view> words);
  bool check_text_seq(std::initializer_list<std::string_view> words) const;
  bool match_text_seq(std::initializer_list<std::string_view> words);
  // Identifier or Var tokens only.
  bool check_identifier(std::string_view word) const;
  bool match_identifier(std::string_view word);
  bool check_next_identifier(std::string_view word) const;
  // The keyword-as-name ("non-reserved") set.
  bool check_non_reserved() const;
  // The identifier-like set of the read dialect (non-reserved set without
  // the clause-starting keywords).
  bool check_identifier_like() const;
  // The 67 keyword types that may serve as one part of a dotted name.
  bool is_name_part_keyword() const;
  // Keywords that a statement may still take as a bare name.
  bool check_keyword_usable_as_name() const;
  // Does the current token begin a join?
  bool check_join_start() const;

  // ------------------------------------------------------------- readers
  // The current token's text (owned), consumed.
  Result<std::string> next_token_text();
  // An optional Dash and a Number token read as a signed 64-bit integer.
  Result<std::int64_t> expect_number();
  // The text of a String or DollarString token, consumed.
  Result<std::string> expect_string();
  // The tokens [from, to) laid out roughly as in the source; strings are
  // written back through `append_string_sql`.
  std::string join_token_texts(std::size_t from, std::size_t to) const;
  // A string's value as a literal this dialect reads back to the same value:
  // quotes doubled, and backslashes doubled where they escape.
  void append_string_sql(std::string& out, std::string_view text) const;
  // A copy of the SQL text between two offsets of token spans (see the
  // definition).
  std::string source_text_between(std::size_t first, std::size_t last) const;
  // A token span as nodes and errors show it: offsets and column counting
  // characters.
  Span shown_span(const Span& token_span) const {
    return byte_spans ? byte_spans->chars(token_span) : token_span;
  }
  Span shown_span(const Token& token) const { return shown_span(token.span); }
  // The span from token offset `start` to the end of `last`.
  Span shown_span(std::uint32_t start, const Token& last) const {
    return shown_span(Span{start, last.span.end, last.span.line, last.span.column});
  }

  // ------------------------------------------------------------- errors
  // A parse error at the current token (the last token past the end; zeros
  // for an empty list); the recorded depth failure wins when there is one.
  Error error_at_current(std::string_view message) const;
  Error error_at_current_owned(std::string message) const;
  // The recorded depth failure as an error, or none.
  std::optional<Error> guard_failure_error() const;
  // "Unexpected end of input" after the last token, built in place.
  Error end_of_input_error() const;
  // The span of the error position (current, last, or zeros).
  Span error_span() const;

  // ------------------------------------------------------------- depth guard
  // One step of `step` against max_parser_depth. The common case (no
  // failure yet, the step within the limit) is inline; the rest is
  // enter_depth_guard_slow.
  Result<DepthGuard> enter_depth_guard(std::uint64_t step) {
    ParserGuardState& g = *guard_state;
    const auto& limit = options.limits.max_parser_depth;
    if (!g.has_failure() && (!limit || (g.depth <= *limit && step <= *limit - g.depth))) [[likely]] {
      g.depth += step;
      return DepthGuard(&g, step);
    }
    return enter_depth_guard_slow(step);
  }
  Result<DepthGuard> enter_depth_guard_slow(std::uint64_t step);

  // ------------------------------------------------------------- IF positions
  bool is_rejected_if_position(std::size_t pos) const;
  void add_rejected_if_position(std::size_t pos);

 private:
  Parser() = default;
  void cut_at_eof();
  // Chosen from options.dialect when the parser is made.
  const ParserFeatures* features_ = &parser_features(DialectType::Generic);
  // Inline: most calls fail on the kind or the length of the token, which
  // is cheaper to test here than a call.
  bool word_at(std::size_t index, std::string_view word) const {
    if (index >= tokens.size()) return false;
    const Token& t = tokens[index];
    if (t.token_type == TokenType::Eof || is_string_like_token(t.token_type)) return false;
    const std::string_view text = t.text();
    return text.size() == word.size() && word_equal(text, word);
  }
};

// Token types that the keyword-as-name set accepts.
bool is_non_reserved_token_type(TokenType t);
// A name token: Identifier, QuotedIdentifier or Var (plain words arrive as
// Var, quoted names as QuotedIdentifier).
constexpr bool is_name_token(TokenType t) {
  return t == TokenType::Identifier || t == TokenType::QuotedIdentifier || t == TokenType::Var;
}

// Whether the parser stands at the "!" of a model attribute (m!PREDICT):
// the "!" is followed by a name, or by a keyword that may stand for one; a
// "!" before a number or a reserved word is no attribute (the callers also
// pass over AS, which names may take but an attribute never is).
inline bool at_model_attribute(const Parser& p) {
  if (p.peek_type() != TokenType::Exclamation) return false;
  const TokenType next = p.peek_type_at(1);
  return is_name_token(next) || (next != TokenType::Eof && is_non_reserved_token_type(next));
}

// The guarded-entry rule: one depth step of 1, the body under the
// stack-extension facility, the recorded depth failure in place of the
// body's result, the step released on every path. `body` returns a
// Result<...> (anything constructible from an Error).
// The stack's room is looked at on the first guarded level and then once
// every `kGuardedLevelsPerStackCheck` levels (whenever the depth enters a
// new band of that many levels, however it got there), not at every entry:
// the frames of so few levels are far below the room the check leaves.
inline constexpr std::uint64_t kGuardedLevelsPerStackCheck = 4;
constexpr bool stack_check_due(std::uint64_t depth_before, std::uint64_t depth_after) {
  constexpr std::uint64_t k = kGuardedLevelsPerStackCheck;
  return (depth_before + k - 1) / k != (depth_after + k - 1) / k;
}

template <class F>
auto guarded(Parser& p, F&& body) -> std::invoke_result_t<F&> {
  const std::uint64_t before = p.guard_state->depth;
  auto step = p.enter_depth_guard(1);
  if (!step.ok()) return std::move(step).pass_error();
  std::invoke_result_t<F&> result = stack_check_due(before, p.guard_state->depth)
                                        ? stack::grow_stack([&body]() { return body(); })
                                        : body();
  if (p.guard_state->has_failure()) return passed_depth_failure(*p.guard_state->failure());
  return result;
}

// Only the stack-extension facility around `body` (no depth step).
template <class F>
auto stacked(F&& body) -> std::invoke_result_t<F&> {
  return stack::grow_stack([&body]() { return body(); });
}

}  // namespace tarnwick
