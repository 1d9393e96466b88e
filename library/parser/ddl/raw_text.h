// Clauses of the table DDL that are kept as SQL text: the token captures
// that copy a run of tokens back into text, and the short display text of a
// simple expression. Every string and quoted name that goes back into such a
// text passes through `append_token_sql` (and so through the one quoting
// routine of text.h), so a quote inside it can never end the literal early
// and turn the rest of the value into code.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "tokens/token_type.h"

namespace tarnwick {

class Parser;
struct Token;

// Appends `text` as a single-quoted SQL string of the parser's dialect:
// every quote doubled, and every backslash doubled where the dialect reads
// backslash escapes in strings, so that no character of the text can end
// the literal.
void append_quoted_string(const Parser& p, std::string& out, std::string_view text);
// The same, returned as a new text.
std::string quoted_string(const Parser& p, std::string_view text);
// Appends `text` as a quoted name between the dialect's name quotes (a
// backquote where the dialect quotes names with it, else a double quote),
// the quote character doubled inside.
void append_quoted_name(const Parser& p, std::string& out, std::string_view text);

// `append_quoted_name` as a new text.
std::string quoted_name_text(const Parser& p, std::string_view text);

// The text a token stands for when written back as SQL of the parser's
// dialect: a string through `append_quoted_string`, a quoted name through
// `append_quoted_name`, any other string-like literal (N'..', X'..', $$..$$
// ...) as the source wrote it (as a plain string when the source text is not
// at hand), every other token as written.
void append_token_sql(const Parser& p, std::string& out, const Token& token);
std::string token_sql(const Parser& p, const Token& token);
// Takes the current token and returns `token_sql` of it; "Unexpected end of
// input" at the end.
Result<std::string> next_token_sql(Parser& p);
// Option values kept in text pairs (WITH lists, MySQL table options, the
// option lists of table kinds, EXCLUDE WITH values) are read back by the
// writer, which escapes strings for its target: a string is kept as
// '...' with only its quotes doubled, every other token as `token_sql`.
std::string stored_value_text(const Parser& p, const Token& token);
// Takes the current token and returns `stored_value_text` of it.
Result<std::string> next_stored_value(Parser& p);
// The `Raw` text name=value of an option whose value `stored_value_text`
// kept: a string value is written in the dialect's own escaping, since a
// `Raw` text is written back unchanged.
std::string raw_option_text(const Parser& p, std::string_view name, std::string_view value);

// A name kept as text: `expect_identifier_name`, except that a quoted name
// keeps its quotes (through `append_quoted_name`), so that it is written
// back as the same quoted name and never as a bare word or a string.
Result<std::string> expect_name_sql(Parser& p);

// A token copied for `join_captured_tokens`: its SQL text and its type.
struct CapturedToken {
  std::string text;
  TokenType type = TokenType::Var;
};
// The captured texts joined by single spaces, except around "=", after "."
// or "(" and before ".", "(", ")" and ",".
std::string join_captured_tokens(std::vector<CapturedToken> tokens);

// Where a parenthesized capture writes single spaces: `before` is asked
// before each token (with the text so far, the previous token's type, "("
// for the first, and the token's type), `after` after it.
struct CaptureSpacing {
  bool (*before)(std::string_view out, TokenType previous, TokenType current);
  bool (*after)(TokenType current);
};
// The family of parenthesized captures: "(" is appended, then the tokens
// after the "(" just consumed up to the matching ")" (consumed, not
// appended), each through `append_token_sql`, spaced by `spacing`; then ")"
// is appended. Stops at the end of the tokens.
Status capture_group(Parser& p, std::string& out, CaptureSpacing spacing);
// The common member: one space after each ","; with
// `space_between_names` also one between two adjacent name tokens.
Status capture_parenthesized(Parser& p, std::string& out, bool space_between_names);

// The short display text of a simple expression (names, literals, calls):
// the column name a ClickHouse key expression stands for. None for any
// other kind: such an expression has no faithful short text, and the
// callers refuse it instead of inventing a name.
std::optional<std::string> render_simple_expression(const Parser& p, const Expression& e);

// The tokens [from, to) written back as SQL, strings and quoted names
// through the quoting routines above. With `source_spacing` one space stands
// where the source had a gap between two tokens; otherwise one space
// between tokens except after "(" and "." and before ")", ",", "." and "(".
std::string tokens_sql(const Parser& p, std::size_t from, std::size_t to, bool source_spacing = false);

}  // namespace tarnwick
