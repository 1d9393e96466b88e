// Small functions that turn tokens and nodes into texts and values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/expression.h"
#include "tokens/token.h"

namespace tarnwick {

// "5   days" -> (string literal "5", Day). At least two words split at ASCII
// blanks, the second an interval unit; later words are ignored.
std::optional<std::pair<Expression, std::uint8_t>> split_interval_text(std::string_view text);

// The integer of a number literal written as an optional sign and digits
// that fits in 64 bits; none for anything else (1.0, 1e3, overflow, ...).
std::optional<std::int64_t> number_literal_value(const Expression& expression);

// "col", "tbl.col", or for a dot access "<dotted this>.<field>"; empty for
// every other kind.
std::string dotted_column_name(const Expression& expression);

// Appends the text of the parenthesised token group starting at
// `tokens[position]` and moves `position` past its closing parenthesis.
// Tokens are joined without spaces except after a comma; string tokens are
// re-quoted with their quotes doubled, so the copy means what the input
// meant. Does nothing unless the token at `position` is `(`; a missing
// closing parenthesis is supplied.
void copy_parenthesized_tokens(std::span<const Token> tokens, std::size_t& position, std::string& out);

}  // namespace tarnwick
