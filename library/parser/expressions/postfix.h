// What may follow a primary or a whole unary operand: casts written as
// operators, COLLATE, the JSON arrows and their path operand, the
// SingleStore JSON key forms, subscripts, slices and bracket constructors,
// member access and qualified stars with their modifiers, and the postfix
// forms of the unary level (factorial, model attribute, Teradata FORMAT).
//
// Every reader here takes the operand read so far and returns the grown
// operand; on failure the operand is dropped and the error returned.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "span.h"
#include "tokens/token_type.h"

namespace tarnwick {

class Parser;

namespace ast {
struct Identifier;
}

// The postfix loop of the primary level: one operator per iteration, each
// wrapping the whole expression built so far (left to right), until the
// current token is none of its operators.
Result<Expression> parse_primary_postfix(Parser& p, Expression operand);

// Whether a token of type `t` may start a step of that loop: every step
// starts with one of these types (the loop returns the operand unchanged
// before any other token, and at the end), so a caller may skip the call.
// Keep with the cases of the loop.
constexpr bool may_start_primary_postfix(TokenType t) {
  switch (t) {
    case TokenType::LBracket:
    case TokenType::Dot:
    case TokenType::DotColon:
    case TokenType::DColon:
    case TokenType::DColonDollar:
    case TokenType::DColonPercent:
    case TokenType::DColonQMark:
    case TokenType::ColonGt:
    case TokenType::NColonGt:
    case TokenType::QDColon:
    case TokenType::Collate:
    case TokenType::Arrow:
    case TokenType::DArrow:
    case TokenType::HashArrow:
    case TokenType::DHashArrow:
    case TokenType::LParen:
    case TokenType::Apply:
      return true;
    default:
      return false;
  }
}

// The right operand of "->", "->>", "#>" and "#>>".
Result<Expression> parse_json_path_operand(Parser& p);

// The postfix forms read once after a whole unary operand: the outer-join
// marker, the Vertica factorial, the model attribute "!", the colon JSON
// path, "::" casts (or the SingleStore key forms) and the Teradata FORMAT
// phrase.
Result<Expression> parse_unary_postfix(Parser& p, Expression operand);

// Whether a token of type `t` may start one of those forms: every one
// starts with one of these types, so an operand before any other token
// skips the call.
constexpr bool may_start_unary_postfix(TokenType t) {
  switch (t) {
    case TokenType::LParen:
    case TokenType::Exclamation:
    case TokenType::Colon:
    case TokenType::DColon:
    case TokenType::DColonDollar:
    case TokenType::DColonPercent:
    case TokenType::DColonQMark:
      return true;
    default:
      return false;
  }
}

// The bracket step of the loop (cursor on "["): array, list and map
// constructors, subscripts and slices.
Result<Expression> parse_bracket_postfix(Parser& p, Expression operand);

// The dot step of the loop (cursor on "."): field, method call, qualified
// star, ClickHouse sub-column paths.
Result<Expression> parse_member_access(Parser& p, Expression operand);

// The modifiers after a consumed star (EXCLUDE / EXCEPT, REPLACE, RENAME),
// in that order, each at most once.
Result<Expression> parse_star_with_modifiers(Parser& p, std::optional<ast::Identifier> qualifier,
                                             std::optional<Span> span, std::vector<std::string> comments);

// The ClickHouse transformers after a star: APPLY (repeatable), and an
// EXCEPT list where the star has none yet.
Result<Expression> parse_star_transformers(Parser& p, Expression star);

// The source span of a name-like expression (identifier, column, dot chain).
std::optional<Span> expression_name_span(const Expression& e);

// Everything after an opening parenthesis in a primary position: queries,
// VALUES, tuples, parenthesised expressions with aliases and lambdas.
// `comments` are the trailing comments of the consumed parenthesis.
Result<Expression> parse_parenthesized_expression(Parser& p, std::vector<std::string> comments);

}  // namespace tarnwick
