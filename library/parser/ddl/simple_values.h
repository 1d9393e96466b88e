// Simple values of the table DDL: one-token values (literals, names,
// variables, a star with its modifiers) and function calls that may be
// written inside the ODBC escape braces ({fn UCASE(name)}).
#pragma once

#include <optional>
#include <vector>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

class Parser;
namespace ast {
struct Identifier;
}

// A string, number, NULL / UNKNOWN, TRUE / FALSE, star with modifiers,
// plain or quoted name, variable or parameter, or non-reserved keyword;
// none (nothing consumed) when the current token is none of these.
Result<std::optional<Expression>> parse_literal_value(Parser& p);
// * [EXCEPT | EXCLUDE ...] [REPLACE (...)] [RENAME (...)]; none when the
// current token is not a star.
Result<std::optional<Expression>> parse_star_with_modifiers(Parser& p);
// EXCEPT / EXCLUDE followed by one name or a parenthesised name list; none
// when neither word is current.
Result<std::optional<std::vector<ast::Identifier>>> parse_star_except_list(Parser& p);
// An Identifier or QuotedIdentifier token as an Identifier; none otherwise.
Result<std::optional<Expression>> parse_plain_identifier_opt(Parser& p);

// A function call, optionally inside {fn ... }; none when no call starts
// here.
Result<std::optional<Expression>> parse_odbc_escape_expression(Parser& p);
// name, name(args) or name(args) OVER (window); none when no call starts
// here.
Result<std::optional<Expression>> parse_odbc_function_call(Parser& p);

}  // namespace tarnwick
