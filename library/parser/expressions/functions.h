// Function calls, names and parenthesised forms as the expression grammar
// reaches them.
//
// This is the generic layer: a name or a qualified name, a call with its
// argument list, a parenthesised expression, subquery or tuple, the `::`
// cast and the other postfix forms of a primary, and the suffix clauses of a
// call. Special-form functions with their own syntax dispatch on the
// upper-cased name inside `parse_function_call`.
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

// The arguments and closing parenthesis of a call to `name` (cursor after
// the opening parenthesis). `upper` is the upper-cased name.
Result<Expression> parse_function_call(Parser& p, std::string_view name, std::string_view upper,
                                       int flags);
// A parenthesised expression, subquery or tuple (cursor after `(`);
// `comments` are the trailing comments of the consumed parenthesis.
Result<Expression> parse_parenthesized(Parser& p, std::vector<std::string> comments);
// A column reference, qualified name, name.* or call (cursor on an
// Identifier, QuotedIdentifier or Var token).
Result<Expression> parse_identifier_primary(Parser& p);
// Postfix forms after a primary: `::` casts, the Oracle (+) marker, the
// factorial `!` and the colon JSON path.
Result<Expression> parse_postfix_operators(Parser& p, Expression operand);
// JSON access operators after a primary; the node unchanged when none follows.
Result<Expression> parse_json_extract_operators(Parser& p, Expression node);
// Clauses after a call (WITHIN GROUP, FILTER, IGNORE/RESPECT NULLS, OVER).
Result<Expression> parse_function_suffixes(Parser& p, Expression node);
// The modifiers after a consumed star: EXCLUDE/EXCEPT, REPLACE, RENAME.
Result<Expression> parse_star_modifiers(Parser& p, std::optional<ast::Identifier> qualifier);
// The items of a typed STRUCT constructor (cursor after `(`, not on `)`).
Result<std::vector<std::tuple<std::optional<std::string>, Expression>>>
parse_struct_constructor_fields(Parser& p);
// qualifier.name(args): BigQuery SAFE.f, else a MethodCall.
Expression make_qualified_call(const Parser& p, Expression qualifier, ast::Identifier name,
                               std::vector<Expression> args);
// SAP HANA regular-expression predicates with the subject already read.
Result<Expression> parse_hana_regex_function(Parser& p, std::string_view word, Expression subject);
// ClickHouse aliases without / with AS inside argument lists.
Result<Expression> parse_clickhouse_bare_alias(Parser& p, Expression e);
Result<Expression> parse_clickhouse_alias(Parser& p, Expression e);

}  // namespace tarnwick
