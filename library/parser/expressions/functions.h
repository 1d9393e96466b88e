// Parenthesised forms and what may follow a primary, as the expression
// grammar reaches them: a parenthesised expression, subquery or tuple, the
// `::` cast and the other postfix forms of a primary, and star modifiers.
// Names and function calls are read by parser/functions/functions.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

class Parser;

namespace ast {
struct Identifier;
}

// A parenthesised expression, subquery or tuple (cursor after `(`);
// `comments` are the trailing comments of the consumed parenthesis.
Result<Expression> parse_parenthesized(Parser& p, std::vector<std::string> comments);
// Postfix forms after a primary: `::` casts, the Oracle (+) marker, the
// factorial `!` and the colon JSON path.
Result<Expression> parse_postfix_operators(Parser& p, Expression operand);
// JSON access operators after a primary; the node unchanged when none follows.
Result<Expression> parse_json_extract_operators(Parser& p, Expression node);
// The modifiers after a consumed star: EXCLUDE/EXCEPT, REPLACE, RENAME.
Result<Expression> parse_star_modifiers(Parser& p, std::optional<ast::Identifier> qualifier);
// The items of a typed STRUCT constructor (cursor after `(`, not on `)`).
Result<std::vector<std::tuple<std::optional<std::string>, Expression>>> parse_struct_constructor_fields(
    Parser& p);
// SAP HANA regular-expression predicates with the subject already read.
Result<Expression> parse_hana_regex_function(Parser& p, std::string_view word, Expression subject);

}  // namespace tarnwick
