// The parser state, token cursor, word matching, error builders and depth guard.
#include "parser/core/parser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <limits>

#include "dialects/mod.h"
#include "parser/core/token_sets.h"
#include "tokens/tokenizer_settings.h"

namespace tarnwick {

// ---------------------------------------------------------------- guard state

Error depth_failure_error(const DepthFailure& f) {
  // Every report of a depth failure is built from the same stored record, so it shows the value,
  // limit and place of the recorded failure and not where the parser stands when asked.
  return Error::parse_guard(GuardCode::ParserDepthExceeded, f.value, f.limit, f.span.line, f.span.column,
                            f.span.start, f.span.end);
}

PassedError passed_depth_failure(const DepthFailure& f) {
  return PassedError(new Error(depth_failure_error(f)));
}

// ---------------------------------------------------------------- construction

Parser::Parser(std::vector<Token> toks, std::optional<TokenizerGuardSummary> summary, ParserOptions opts,
               SharedText src)
    : options(opts),
      tokens(std::move(toks)),
      guard_summary(std::move(summary)),
      source(std::move(src)),
      features_(&parser_features(options.dialect.value_or(DialectType::Generic))) {
  // The scan's summary tells whether any token is an Eof; a list without
  // one has nothing to cut.
  if (!guard_summary || guard_summary->has_eof_token) cut_at_eof();
}

Parser::Parser(SourceTokens&& scanned, ParserOptions opts)
    : options(opts),
      tokens(std::move(scanned.tokens)),
      guard_summary(std::in_place, std::move(scanned.summary)),
      source(std::move(scanned.source)),
      byte_spans(std::move(scanned.byte_spans)),
      features_(&parser_features(options.dialect.value_or(DialectType::Generic))) {
  // The summary was constructed in place just above, so it is read without a test. As in the other
  // constructor, a list without an Eof token is spared the search.
  if (guard_summary->has_eof_token) cut_at_eof();
}

Parser Parser::from_owned_tokens(std::vector<Token> toks, ParserOptions opts, ParserGuardState* shared_state,
                                 SharedText src) {
  // Starts from a default parser and sets the members one by one. No scan summary is given, so the
  // Eof search further down runs unconditionally.
  Parser p;
  p.options = opts;
  p.features_ = &parser_features(opts.dialect.value_or(DialectType::Generic));
  p.tokens = std::move(toks);
  // Each token gets its own copy of its text, so the list does not depend on the buffer it was
  // scanned from.
  for (Token& t : p.tokens) t.make_text_owned();
  // With a shared state, nesting depth and a recorded failure are common to this parser and the
  // one that lent it, so nested parsing counts towards the same limit. The state is held through a
  // pointer and must outlive this parser. Without one the parser keeps its own.
  if (shared_state) p.guard_state = GuardStateRef(shared_state);
  p.source = std::move(src);
  p.cut_at_eof();
  return p;
}

// Drops the first Eof token and everything behind it, so that the end of the list is the end of
// input. For the tokens a, Eof, c the list becomes just a.
void Parser::cut_at_eof() {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].token_type == TokenType::Eof) {
      // Recorded before resize() destroys that token. An Eof that is already last leaves
      // token_after_end untouched.
      if (i + 1 < tokens.size()) {
        token_after_end = TokenAfterEnd{tokens[i + 1].token_type, shown_span(tokens[i + 1])};
      }
      tokens.resize(i);
      return;
    }
  }
}

// ---------------------------------------------------------------- cursor

namespace {
// A static, so that peek() can return a reference even when the list is empty.
const Token& empty_eof_token() {
  static const Token token(TokenType::Eof, TokenText::owned(std::string()), Span{});
  return token;
}
// Stands in for a missing closing parenthesis in expect(). It is not part of the token list, has
// an empty span, and lives until the program ends, so a pointer to it stays valid.
const Token& made_up_rparen() {
  static const Token token(TokenType::RParen, TokenText::owned(")"), Span{});
  return token;
}
}  // namespace

// Past the end this repeats the last real token, which gives errors a place to point at. Code that
// decides by type must test for the end first, or it will see that token a second time.
const Token& Parser::peek() const {
  if (position < tokens.size()) return tokens[position];
  if (!tokens.empty()) return tokens.back();
  return empty_eof_token();
}

// Moves the cursor only on success. The pointer refers into the token list and stays good while
// that list is not changed.
Result<const Token*> Parser::advance() {
  if (position < tokens.size() && tokens[position].token_type != TokenType::Eof) {
    return &tokens[position++];
  }
  return end_of_input_error();
}

Result<Token> Parser::advance_owned() {
  auto t = advance();
  if (!t.ok()) return std::move(t).error();
  // The copy, with text of its own, can be kept after the parser and its tokens are gone.
  Token copy = **t;
  copy.make_text_owned();
  return copy;
}

Result<const Token*> Parser::expect(TokenType t) {
  // Worked out once because the match, the optional parenthesis and the error text all depend on
  // it.
  const bool past_end = position >= tokens.size() || tokens[position].token_type == TokenType::Eof;
  if (!past_end && tokens[position].token_type == t) return &tokens[position++];
  if (past_end && t == TokenType::RParen && features().closing_paren_optional_at_end) {
    // The cursor stays at the end, so several unclosed parentheses can be closed this way one
    // after the other.
    return &made_up_rparen();
  }
  std::string msg = "Expected ";
  msg += token_type_name(t);
  msg += ", got ";
  if (past_end) {
    msg += "end of input ('";
  } else {
    msg += token_type_name(tokens[position].token_type);
    msg += " ('";
    msg += tokens[position].text();
  }
  msg += "') near [";
  // The context runs from three tokens before the cursor to three after it. At position 5 of 20
  // tokens the range is 2 up to but not including 9. The test keeps the unsigned subtraction from
  // wrapping near the start.
  const std::size_t from = position >= 3 ? position - 3 : 0;
  const std::size_t to = std::min(tokens.size(), position + 4);
  // A cursor far past the end could put from behind to; taking the smaller value gives an empty
  // range. Line breaks in the result are replaced next, so the message stays on one line.
  std::string context = join_token_texts(std::min(from, to), to);
  std::replace(context.begin(), context.end(), '\n', ' ');
  msg += context;
  msg += ']';
  return error_at_current_owned(std::move(msg));
}

Result<std::string_view> Parser::previous_text() const {
  if (position == 0 || position > tokens.size()) {
    // An internal error and not a parse error: it means that the parser's own code asked too
    // early, whatever the SQL text says.
    return Error::internal("previous_text called without a previous token");
  }
  return tokens[position - 1].text();
}

void Parser::move_previous_trailing_comments_forward() {
  // Needs a token on both sides of the cursor. At the end of the list the comments stay where they
  // are.
  if (position == 0 || position >= tokens.size()) return;
  Token& before = tokens[position - 1];
  if (before.trailing_comments().empty()) [[likely]]
    return;
  // Taking the list empties it on the earlier token, so the comments do not show up twice.
  std::vector<std::string> moved = before.take_trailing_comments();
  Token& next = tokens[position];
  if (!next.comments().empty()) {
    std::vector<std::string>& leading = next.mutable_comments();
    // Source order is kept: what trailed the earlier token stands before what already led the next
    // one. Trailing [x] and leading [y] become [x, y].
    moved.insert(moved.end(), std::make_move_iterator(leading.begin()),
                 std::make_move_iterator(leading.end()));
  }
  next.mutable_comments() = std::move(moved);
}

// To be called right after a separator was consumed, when the comments around it lie on two
// tokens: after the separator and before the next item. Both lists are emptied, and the
// separator's come first.
std::vector<std::string> Parser::take_comments_after_separator() {
  std::vector<std::string> taken;
  // A position equal to the size is allowed, because the separator may be the last token.
  if (position > 0 && position <= tokens.size()) taken = tokens[position - 1].take_trailing_comments();
  if (position < tokens.size() && !tokens[position].comments().empty()) [[unlikely]] {
    std::vector<std::string> leading = tokens[position].take_comments();
    taken.insert(taken.end(), std::make_move_iterator(leading.begin()),
                 std::make_move_iterator(leading.end()));
  }
  return taken;
}

// ---------------------------------------------------------------- words

namespace {
// String literals are kept out so that their contents cannot be mistaken for a word of the
// grammar.
inline bool text_matchable(TokenType t) { return t != TokenType::Eof && !is_string_like_token(t); }
inline bool identifier_token(TokenType t) { return t == TokenType::Identifier || t == TokenType::Var; }
}  // namespace

// The words are alternatives: at most one token is consumed, and the list order does not matter to
// the outcome. For words that must follow each other there is match_text_seq.
bool Parser::match_texts(std::initializer_list<std::string_view> words) {
  if (position >= tokens.size() || !text_matchable(tokens[position].token_type)) return false;
  const std::string_view text = tokens[position].text();
  for (std::string_view w : words) {
    if (word_equal(text, w)) {
      ++position;
      return true;
    }
  }
  return false;
}

// Compares one token per word from the cursor on and moves nothing. An empty list is true.
bool Parser::check_text_seq(std::initializer_list<std::string_view> words) const {
  std::size_t i = position;
  for (std::string_view w : words) {
    // An Eof token is not excluded here (the list holds none after the cut).
    if (i >= tokens.size()) return false;
    const Token& t = tokens[i];
    if (is_string_like_token(t.token_type) || !word_equal(t.text(), w)) return false;
    ++i;
  }
  return true;
}

bool Parser::match_text_seq(std::initializer_list<std::string_view> words) {
  if (!check_text_seq(words)) return false;
  // Moves only after the whole sequence has matched, so a partial match consumes nothing. Since
  // every word stands for one token, the number of words is the distance.
  position += words.size();
  return true;
}

// Narrower than a one-word check_text_seq: a word that the tokenizer turned into a keyword token
// does not match here even when its text is equal.
bool Parser::check_identifier(std::string_view word) const {
  return position < tokens.size() && identifier_token(tokens[position].token_type) &&
         word_equal(tokens[position].text(), word);
}

bool Parser::match_identifier(std::string_view word) {
  if (check_identifier(word)) {
    ++position;
    return true;
  }
  return false;
}

bool Parser::check_next_identifier(std::string_view word) const {
  return position + 1 < tokens.size() && identifier_token(tokens[position + 1].token_type) &&
         word_equal(tokens[position + 1].text(), word);
}

bool is_non_reserved_token_type(TokenType t) { return token_sets::non_reserved().contains(t); }

bool Parser::check_non_reserved() const {
  return position < tokens.size() && token_sets::non_reserved().contains(tokens[position].token_type);
}

bool Parser::check_identifier_like() const {
  if (position >= tokens.size()) return false;
  const TokenType t = tokens[position].token_type;
  // Some dialects let another set of keywords act as names. The choice is made here, so callers
  // need not ask for the dialect.
  return features().keyword_identifiers ? token_sets::identifier_like_clickhouse().contains(t)
                                        : token_sets::identifier_like().contains(t);
}

bool Parser::is_name_part_keyword() const {
  return position < tokens.size() && token_sets::name_part_keywords().contains(tokens[position].token_type);
}

// Decides from the token type, and for some words from the dialect and the following token,
// whether a keyword at the cursor can be read as a name.
bool Parser::check_keyword_usable_as_name() const {
  if (position >= tokens.size()) return false;
  switch (tokens[position].token_type) {
    case TokenType::Enum:
    case TokenType::Add:
    case TokenType::Collate:
    case TokenType::Copy:
    case TokenType::Get:
    case TokenType::Put:
    case TokenType::Rename:
    case TokenType::Show:
    case TokenType::Sample:
      return true;
    case TokenType::Format:
      // In a dialect with format settings tails the word starts such a tail, so it is not offered
      // as a name there.
      return !features().format_settings_tails;
    case TokenType::Limit:
    case TokenType::Offset: {
      if (!features().limit_offset_names) {
        return false;
      }
      // With nothing behind it, the word cannot introduce a count and must be a name.
      if (position + 1 >= tokens.size()) return true;
      // One token of lookahead tells a clause from a name. "LIMIT 10" is followed by a Number and
      // is a clause, while "limit," is followed by a comma and is a name.
      switch (tokens[position + 1].token_type) {
        case TokenType::Parameter:
        case TokenType::Number:
        case TokenType::Var:
        case TokenType::All:
        case TokenType::LParen:
          return false;
        default:
          return true;
      }
    }
    default:
      return false;
  }
}

bool Parser::check_join_start() const {
  if (position >= tokens.size()) return false;
  const TokenType cur = tokens[position].token_type;
  // Where set operations may carry a side, the words that start a join can also stand before
  // UNION, INTERSECT or EXCEPT. The lookahead skips them: "FULL OUTER UNION" moves look two tokens
  // on to UNION and is refused, while "LEFT JOIN" stops at JOIN and goes on to the switch below.
  if (features().set_operation_side_modifiers) {
    std::size_t look = position;
    if (cur == TokenType::Full || cur == TokenType::Left || cur == TokenType::Right) {
      look = position + 1;
      if (look < tokens.size() &&
          (tokens[look].token_type == TokenType::Outer || tokens[look].token_type == TokenType::Inner)) {
        ++look;
      }
    } else if (cur == TokenType::Inner || cur == TokenType::Outer) {
      look = position + 1;
    }
    if (look < tokens.size()) {
      const TokenType lt = tokens[look].token_type;
      if (lt == TokenType::Union || lt == TokenType::Intersect || lt == TokenType::Except) return false;
    }
  }
  switch (cur) {
    case TokenType::Outer:
    case TokenType::Right:
    case TokenType::Full:
    case TokenType::Inner:
    case TokenType::Join:
    case TokenType::Left:
    case TokenType::Natural:
    case TokenType::Cross:
      return true;
    default:
      break;
  }
  if (features().join_extensions) {
    // These words are matched as identifier tokens by their text, whereas ANY and ALL have token
    // types of their own.
    if (check_identifier("ARRAY") || check_identifier("GLOBAL") || check_identifier("PASTE")) return true;
    if (cur == TokenType::Any || cur == TokenType::All) return true;
  }
  return false;
}

// ---------------------------------------------------------------- readers

Result<std::string> Parser::next_token_text() {
  if (position < tokens.size() && tokens[position].token_type != TokenType::Eof) {
    return std::string(tokens[position++].text());
  }
  return end_of_input_error();
}

namespace {
// An optional sign followed by one or more decimal digits, nothing else.
std::optional<std::int64_t> parse_i64(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
  }
  // A sign alone is not a number.
  if (i >= text.size()) return std::nullopt;
  // Collected unsigned, because the magnitude of the smallest signed value is one more than the
  // largest signed value can hold.
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    // Tested before the multiplication, with room for the largest digit: up to the bound, ten
    // times the magnitude plus 9 still fits in 64 bits. Long digit strings are refused and do not
    // wrap.
    if (magnitude > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) return std::nullopt;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
  }
  const std::uint64_t max_pos = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (magnitude > max_pos + 1) return std::nullopt;
    // Returned directly, since this magnitude has no positive signed counterpart that could be
    // negated.
    if (magnitude == max_pos + 1) return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > max_pos) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}
}  // namespace

Result<std::int64_t> Parser::expect_number() {
  // A minus arrives as a separate Dash token. It is consumed even if no number follows, so a
  // caller that wants to try something else must restore the position itself.
  const bool minus = match(TokenType::Dash);
  if (check(TokenType::Number)) {
    const std::string_view text = tokens[position].text();
    ++position;
    // Whole numbers only: a Number token such as "1.5" or "1e3" contains a character that is not a
    // digit and is reported as invalid.
    auto v = parse_i64(text);
    if (!v) return error_at_current_owned("Invalid number: " + std::string(text));
    if (!minus) return *v;
    // The digits alone fit a signed 64-bit integer, so negating cannot overflow
    // (except a text that is itself negative at the minimum).
    if (*v == std::numeric_limits<std::int64_t>::min()) {
      return error_at_current_owned("Invalid number: " + std::string(text));
    }
    return -*v;
  }
  return error_at_current("Expected number");
}

Result<std::string> Parser::expect_string() {
  if (position < tokens.size()) {
    const Token& t = tokens[position];
    // Other string-like tokens are refused here and named in the error by their type.
    if (t.token_type == TokenType::String || t.token_type == TokenType::DollarString) {
      ++position;
      return std::string(t.text());
    }
    std::string msg = "Expected string, got ";
    msg += token_type_name(t.token_type);
    return error_at_current_owned(std::move(msg));
  }
  return error_at_current("Expected string, got end of input");
}

namespace {
std::size_t char_count(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) {
    // Counts UTF-8 characters by skipping continuation bytes, whose top bits are 10. The two bytes
    // C3 A9 count once: C3 is a lead byte and A9 is skipped.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}
}  // namespace

void Parser::append_string_sql(std::string& out, std::string_view text) const {
  const DialectType d = dialect().value_or(DialectType::Generic);
  // The dialect's own tokenizer settings choose how backslashes are written, so that the literal
  // matches the way that dialect reads strings.
  append_quoted_text(out, text, '\'',
                     dialect_for_type(d).tokenizer_settings->has_backslash_escape() ? Backslashes::Escape
                                                                                    : Backslashes::Plain);
}

// Rebuilds readable SQL for the tokens from "from" up to but not including "to". It follows the
// layout of the source only roughly: a gap of any width within a line becomes one space, and a new
// line keeps its indentation. The end is clamped, and an empty or reversed range gives empty text.
std::string Parser::join_token_texts(std::size_t from, std::size_t to) const {
  std::string out;
  to = std::min(to, tokens.size());
  if (from >= to) return out;
  std::uint32_t prev_end = 0;
  std::uint32_t prev_line = 0;
  for (std::size_t i = from; i < to; ++i) {
    const Token& t = tokens[i];
    const bool first = i == from;
    if (!first && t.span.line > prev_line) {
      out += '\n';
      // The column is taken as lying behind the token, so the text length is subtracted to find
      // its start. Column 8 with three characters gives 5, hence four spaces. Strings and quoted
      // names lose two more for the quotes that their text leaves out. The subtractions stop at
      // zero because the values are unsigned.
      std::size_t col = shown_span(t).column;
      const std::size_t chars = char_count(t.text());
      col = col > chars ? col - chars : 0;
      if (t.token_type == TokenType::String || t.token_type == TokenType::QuotedIdentifier)
        col = col > 2 ? col - 2 : 0;
      if (col >= 2) out.append(col - 1, ' ');
    } else if (!out.empty() && !first && t.span.start > prev_end) {
      // Tokens that touch stay together, so "a.b" comes back as "a.b" and "a  +b" as "a +b".
      out += ' ';
    }
    if (t.token_type == TokenType::String) {
      // A string of a statement whose strings read backslash escapes keeps
      // its text as written, which a quote of its own would not re-read.
      if (source && features().hive_ddl_backslash_strings && t.text().find('\\') != std::string_view::npos) {
        out += source_text_between(t.span.start, t.span.end);
      } else {
        append_string_sql(out, t.text());
      }
    } else if (t.token_type == TokenType::QuotedIdentifier) {
      // A quoted name stays one quoted name.
      append_quoted_text(out, t.text(), features().backtick_quoted_names ? '`' : '"');
    } else if (is_string_like_token(t.token_type)) {
      // A prefixed or dollar-quoted literal keeps its source spelling, and
      // without the source becomes a plain string: never its bare text.
      if (source) {
        out += source_text_between(t.span.start, t.span.end);
      } else {
        append_string_sql(out, t.text());
      }
    } else {
      out += t.text();
    }
    // Raw span values are kept, the same kind the next round compares with, and not the converted
    // ones from shown_span().
    prev_end = t.span.end;
    prev_line = t.span.line;
  }
  return out;
}

std::string Parser::source_text_between(std::size_t first, std::size_t last) const {
  if (!source) return {};
  const std::string& s = *source;
  // Offsets equal byte positions when the spans were recorded in bytes or the text is pure ASCII,
  // so a plain substring will do. A reversed or overlong range gives empty text.
  if (byte_spans || is_ascii_text(s)) {
    if (first <= last && last <= s.size()) return s.substr(first, last - first);
    return {};
  }
  // Otherwise offsets count characters in a text with non-ASCII characters.
  if (last < first) return {};
  // Turns a character offset into a byte offset by stepping over one lead byte and its
  // continuation bytes at a time. If the text starts with a two-byte character, character 1 begins
  // at byte 2.
  std::size_t i = 0;
  std::size_t chars = 0;
  while (i < s.size() && chars < first) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    ++chars;
  }
  const std::size_t begin = i;
  // Counts down the characters still to take. Both loops stop at the end of the text, so a range
  // reaching beyond it is cut short there.
  std::size_t want = last - first;
  while (i < s.size() && want > 0) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    --want;
  }
  return s.substr(begin, i - begin);
}

// ---------------------------------------------------------------- errors

Span Parser::error_span() const {
  if (position < tokens.size()) return shown_span(tokens[position]);
  // At the end of input the error points at the last token, which is the nearest place that
  // exists.
  if (!tokens.empty()) return shown_span(tokens.back());
  return Span{};
}

Error Parser::error_at_current(std::string_view message) const {
  // A recorded depth failure replaces whatever message the caller brings. Otherwise the syntax
  // errors that arise while the parser backs out would hide the real cause.
  if (const DepthFailure* f = guard_state->failure()) return depth_failure_error(*f);
  const Span s = error_span();
  return Error::parse(std::string(message), s.line, s.column, s.start, s.end);
}

Error Parser::error_at_current_owned(std::string message) const {
  if (const DepthFailure* f = guard_state->failure()) return depth_failure_error(*f);
  const Span s = error_span();
  return Error::parse(std::move(message), s.line, s.column, s.start, s.end);
}

// Lets a caller find out whether the depth limit was hit without having a message of its own to
// report.
std::optional<Error> Parser::guard_failure_error() const {
  if (const DepthFailure* f = guard_state->failure()) return depth_failure_error(*f);
  return std::nullopt;
}

Error Parser::end_of_input_error() const {
  if (tokens.empty()) return Error::parse("Unexpected end of input", 0, 0, 0, 0);
  const Span s = shown_span(tokens.back());
  // Start and end are both the end of the last token, so the span is empty and marks the spot
  // where more input was expected.
  return Error::parse("Unexpected end of input", s.line, s.column, s.end, s.end);
}

// ---------------------------------------------------------------- depth guard

Result<DepthGuard> Parser::enter_depth_guard_slow(std::uint64_t step) {
  ParserGuardState& g = *guard_state;
  // After one failure every further call here is refused with the same error, even if the depth
  // has gone down since.
  if (const DepthFailure* f = g.failure()) return depth_failure_error(*f);
  const std::uint64_t depth = g.depth;
  // The sum stops at the largest value and does not wrap; a wrapped sum would be small and pass
  // the limit check.
  const std::uint64_t value = depth > std::numeric_limits<std::uint64_t>::max() - step
                                  ? std::numeric_limits<std::uint64_t>::max()
                                  : depth + step;
  const auto& limit = options.limits.max_parser_depth;
  // The limit itself is still allowed: with a limit of 100 and a step of 1, depth 99 may enter and
  // depth 100 may not. Without a limit every step is accepted.
  if (!limit || value <= *limit) {
    // Raised only when the entry succeeds, so a refused one leaves no depth to give back.
    g.depth += step;
    return DepthGuard(&g, step);
  }
  // The place recorded is where the cursor stands now. Later errors are built from this record and
  // keep pointing here.
  g.record_failure(DepthFailure{value, *limit, error_span()});
  return depth_failure_error(*g.failure());
}

// ---------------------------------------------------------------- IF positions

bool Parser::is_rejected_if_position(std::size_t pos) const {
  return std::find(rejected_if_positions.begin(), rejected_if_positions.end(), pos) !=
         rejected_if_positions.end();
}

void Parser::add_rejected_if_position(std::size_t pos) {
  // Keeps the list free of duplicates, so reading the same place repeatedly does not lengthen the
  // linear search above.
  if (!is_rejected_if_position(pos)) rejected_if_positions.push_back(pos);
}

}  // namespace tarnwick
