// Clauses of the table DDL that are kept as SQL text: the token captures
// that copy a run of tokens back into text, and the short display text of a
// simple expression. Every string that goes back into such a text passes
// through `append_quoted_string`, so a quote inside the string can never end
// the literal early and turn the rest of the value into code.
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

// Appends `text` as a single-quoted SQL string, every quote doubled.
void append_quoted_string(std::string& out, std::string_view text);
// The same, returned as a new text.
std::string quoted_string(std::string_view text);
// Appends `text` as a double-quoted name, every double quote doubled.
void append_quoted_name(std::string& out, std::string_view text);

// The text a token stands for when written back: strings quoted (through
// `append_quoted_string`), quoted identifiers in double quotes, every other
// token as written.
void append_token_sql(std::string& out, const Token& token);

// A token copied for `join_captured_tokens`: its SQL text and its type.
struct CapturedToken {
  std::string text;
  TokenType type = TokenType::Var;
};
// The captured texts joined by single spaces, except around "=", after "."
// or "(" and before ".", "(", ")" and ",".
std::string join_captured_tokens(std::vector<CapturedToken> tokens);

// The tokens from the "(" just consumed up to the matching ")" (consumed),
// appended to `out`. `space_after_comma` writes one space after each ",";
// `space_between_names` also one space between two adjacent name tokens.
// The closing ")" is appended. Stops at the end of the tokens.
Status capture_parenthesized(Parser& p, std::string& out, bool space_between_names);

// The short display text of a simple expression (names, literals, calls):
// the column name a ClickHouse key expression stands for. None for any
// other kind: such an expression has no faithful short text, and the
// callers refuse it instead of inventing a name.
std::optional<std::string> render_simple_expression(const Expression& e);

// The tokens [from, to) written back as SQL, strings and quoted names
// through the quoting routines above. With `source_spacing` one space stands
// where the source had a gap between two tokens; otherwise one space
// between tokens except after "(" and "." and before ")", ",", "." and "(".
std::string tokens_sql(const Parser& p, std::size_t from, std::size_t to, bool source_spacing = false);

}  // namespace tarnwick
