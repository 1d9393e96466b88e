// Function calls: the primaries that begin with a name, the dispatch of a
// call by its name to the reader that knows its argument syntax, the typed
// and special forms, aggregates and window functions, the generic call, and
// the clauses after a call (WITHIN GROUP, FILTER, KEEP, OVER).
//
// A reader of a call is entered after the name and "(" are consumed and
// consumes ")" itself. Three forms of the name travel together: as written
// (kept in `Function` and `AggregateFunction` nodes), its ASCII upper-case
// copy, and the canonical name (the upper-case copy with registry aliases
// resolved), on which all dispatch decides.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "tree/build.h"

namespace tarnwick {

class Parser;

namespace ast {
struct Identifier;
}

// The three forms of a called function's name.
struct CallName {
  std::string_view written;    // as written (a quoted name without its quotes)
  std::string_view upper;      // ASCII upper-case copy of `written`
  std::string_view canonical;  // `upper` with registry aliases resolved
  bool quoted = false;         // the name was a quoted identifier
};

// A column, pseudocolumn, no-parenthesis function, qualified name, lambda or
// call (cursor on an Identifier, QuotedIdentifier or Var token).
Result<Expression> parse_identifier_primary(Parser& p);

// The call of `name` (cursor after the opening parenthesis); `upper` is the
// ASCII upper-case copy of `name`, not alias-resolved.
Result<Expression> parse_function_call(Parser& p, std::string_view name, std::string_view upper,
                                       bool quoted = false);

// The clauses after a finished call: postfix operators, the Oracle interval
// conversion, WITHIN GROUP, FILTER, KEEP and OVER.
Result<Expression> parse_post_call_clauses(Parser& p, Expression call);

// A call no special form takes: its arguments with DISTINCT, ORDER BY,
// LIMIT and null treatment, and the FILTER clause behind it.
Result<Expression> parse_generic_function_call(Parser& p, std::string_view name, bool quoted);

// The registry's special forms; none (nothing consumed) when the canonical
// name has no form of its own.
Result<std::optional<Expression>> parse_special_function(Parser& p, const CallName& name);

// The body of XMLTABLE( ... ), cursor after "(": [XMLNAMESPACES(...),] the
// row expression (a string literal), PASSING, RETURNING SEQUENCE BY REF and
// COLUMNS; none when no row expression starts it. Does not consume ")".
Result<std::optional<Expression>> parse_xmltable_body(Parser& p);

// FILTER ([WHERE] condition) after a call; none when FILTER does not follow.
Result<std::optional<Expression>> parse_filter_clause_opt(Parser& p);

// One call argument, with the ClickHouse "AS name" alias.
Result<Expression> parse_call_argument(Parser& p);

// ClickHouse's bitwise functions, whose calls nest without recursion.
bool is_clickhouse_bitwise_function_name(std::string_view upper);

// qualifier.name(args): BigQuery SAFE.f, else a MethodCall.
Expression make_qualified_call(const Parser& p, Expression qualifier, ast::Identifier name,
                               std::vector<Expression> args);

// ClickHouse aliases inside argument lists: a bare name, or AS and a name,
// followed by a token that ends the argument.
Result<Expression> parse_clickhouse_bare_alias(Parser& p, Expression e);
Result<Expression> parse_clickhouse_alias(Parser& p, Expression e);

}  // namespace tarnwick
