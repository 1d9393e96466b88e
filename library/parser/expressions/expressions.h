// The expression grammar: precedence levels, predicates and primary forms.
//
// The grammar is written in continuation style: a level function below the
// NOT level takes the operand parsed so far, loops while its own operator
// follows and returns the grown operand. Right operands start again at the
// unary level and run the continuations of every higher level, so all binary
// levels group to the left. Precedence, lowest first:
//
//   ClickHouse APPLY(...) / ternary, `:=`, OR, XOR, AND, NOT,
//   predicates (comparisons, LIKE, IN, IS, BETWEEN, ...),
//   `|`, `^` (`#` in PostgreSQL/Redshift), `&`, `<<` `>>`,
//   `+` `-` `||` `??`, AT TIME ZONE, `*` `/` `%` DIV MOD,
//   `**` (`^` in PostgreSQL/DuckDB/Redshift), prefix operators, operands.
//
// Recursion is bounded by the parser's depth guard and runs under the stack
// layer; long chains of one operator are loops, not recursion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

class Parser;

namespace ast {
enum class IntervalUnit : std::uint8_t;
}

// ---------------------------------------------------------------- top levels

// One full expression: the logical levels, `:=` (left-grouping) and the
// ClickHouse ternary and APPLY transformer.
Result<Expression> parse_expression(Parser& p);

// Continues `whole`, an expression that stands as a whole query (the item
// directly inside parentheses, a call argument, a statement), with the set
// operations after it when it is a parenthesised query ("(SELECT ...)" or
// "((SELECT ...))"); anything else comes back unchanged.
Result<Expression> continue_parenthesized_query(Parser& p, Expression whole);

// The conditional level reached through `parse_ternary`: `:=` groups to the
// right and ternary branches may themselves be ternaries. None when no
// expression starts at the cursor (the first token starts none, nothing is
// consumed); a failure after tokens were read is returned as the error.
Result<std::optional<Expression>> parse_conditional_expression(Parser& p);
// The NOT level: one operand through the binary levels and the predicates.
Result<Expression> parse_not(Parser& p);
// A run of prefix NOT tokens and its operand.
Result<Expression> parse_prefix_not(Parser& p);

// ----------------------------------------------------------- binary levels

Result<Expression> parse_exponent(Parser& p, Expression left);
Result<Expression> parse_multiplicative(Parser& p, Expression left);
Result<Expression> parse_at_time_zone(Parser& p, Expression left);
Result<Expression> parse_additive(Parser& p, Expression left);
// `start` is the token index where the operand being grown began (the text
// of the PostgreSQL `<<->>` distance operator is rebuilt from it).
Result<Expression> parse_shift(Parser& p, Expression left, std::size_t start);
Result<Expression> parse_bitwise_and(Parser& p, Expression left);
Result<Expression> parse_bitwise_xor(Parser& p, Expression left);
// `start` as for parse_shift: in dialects with one bitwise level the shifts
// are read here.
Result<Expression> parse_bitwise_or(Parser& p, Expression left, std::size_t start);
// A complete operand of the binary levels, without predicates.
Result<Expression> parse_bitwise_expression(Parser& p);

// ------------------------------------------------------------- unary level

Result<Expression> parse_unary(Parser& p);
Result<Expression> parse_unary_operand(Parser& p);
// The operand forms read before the primary level (absolute value, PRIOR,
// typed string literals).
Result<Expression> parse_operand(Parser& p);
// The DuckDB absolute-value continuation: multiplicative, additive and
// bitwise-OR loops on `left`.
Result<Expression> parse_arithmetic(Parser& p, Expression left);

// --------------------------------------------------------------- predicates

// Comparisons and predicates after an operand of the bitwise levels;
// `comments` are the leading comments of the operand's first token.
Result<Expression> parse_predicate(Parser& p, Expression left, std::vector<std::string> comments);
// The same for an operand whose first token has no leading comments.
Result<Expression> parse_predicate(Parser& p, Expression left);
// The IN tail of the FOR-loop condition (cursor after IN).
Result<Expression> parse_in_predicate(Parser& p, std::optional<Expression> left);
// The IS tail of the FOR-loop condition (cursor after IS).
Result<Expression> parse_is_predicate(Parser& p, std::optional<Expression> left);
// True when the token after the current one ends a clause (or is missing).
bool next_token_ends_clause(const Parser& p);

// ---------------------------------------------------------------- primaries

// The primary entry: empty input, BigQuery @params, Vertica literals, IF.
Result<Expression> parse_primary(Parser& p);
// The primary dispatch behind `parse_primary`.
Result<Expression> parse_primary_inner(Parser& p);

// IF forms (cursor after the IF keyword); nothing when the form does not apply.
Result<std::optional<Expression>> parse_tsql_if(Parser& p);
Result<std::optional<Expression>> parse_if_then_else(Parser& p);
// The part after the IF condition; none when no THEN follows (the IF is then
// no IF expression and is read again as a name).
Result<std::optional<Expression>> finish_if_then_else(Parser& p, Expression condition);

// Bracket array literal with comprehensions (cursor on `[`).
Result<Expression> parse_array_literal(Parser& p);
// Brace forms: map literal, ODBC escapes, braced wildcards (cursor on `{`).
Result<Expression> parse_brace_literal(Parser& p);

// Bracket and brace literals of the operand readers; nothing when the
// current token is neither `[` nor `{`.
Result<std::optional<Expression>> parse_bracket(Parser& p);
// One `key: value` or `key => value` element; never fails.
std::optional<Expression> parse_keyed_element_opt(Parser& p);
// The part of a slice after its start (cursor on `:`, or on `::` for a slice
// without end); gives the start back unchanged when neither follows.
Result<std::optional<Expression>> parse_slice_rest(Parser& p, std::optional<Expression> start);
// One subscript node (Vertica array access in Vertica).
Expression make_subscript(const Parser& p, Expression this_, Expression index);

// Colon JSON path after an operand (`col:a.b[0]`).
Result<Expression> parse_colon_json_path(Parser& p, Expression operand);
Result<Expression> parse_colon_json_path_inner(Parser& p, Expression operand);
// Keywords that may still serve as keys of a colon JSON path.
bool check_reserved_keyword(const Parser& p);

// NEXT VALUE FOR (cursor after NEXT); nothing steps the cursor back over NEXT.
Result<std::optional<Expression>> parse_next_value_for(Parser& p);

// ClickHouse parametric aggregate `f(params)(args)`; gives the call back
// unchanged when the tail does not apply.
Result<Expression> parse_parameterized_agg_tail(Parser& p, Expression call);

// CAST / TRY_CAST / SAFE_CAST (cursor on the keyword).
Result<Expression> parse_cast(Parser& p);
Result<Expression> parse_try_cast(Parser& p);
Result<Expression> parse_safe_cast(Parser& p);

// LAMBDA p1, p2 : body (cursor on LAMBDA); nothing in ClickHouse.
Result<std::optional<Expression>> parse_lambda(Parser& p);

// CASE ... END (cursor on CASE).
Result<Expression> parse_case_expression(Parser& p);

// ---------------------------------------------------------------- intervals

// INTERVAL value [unit [TO unit]] [+ value unit ...]; nothing when INTERVAL
// is a plain name here (the cursor is then back where it was).
Result<std::optional<Expression>> parse_interval(Parser& p, bool keyword_required);
Result<std::optional<Expression>> parse_interval_body(Parser& p, bool keyword_required);
// Interval unit words (YEAR, YR, MS, NANOSECONDS, ...), trimmed, any case.
std::optional<ast::IntervalUnit> parse_interval_unit_name(std::string_view word);
bool is_plural_interval_unit_word(std::string_view word);
struct IntervalUnitToken {
  ast::IntervalUnit unit;
  bool plural;
};
// Consumes the current token only when it is a unit word.
std::optional<IntervalUnitToken> read_interval_unit_token(Parser& p);
bool current_token_is_interval_unit(const Parser& p);
// A `Var` node holding the canonical upper-case unit name.
Expression interval_unit_var(ast::IntervalUnit unit);
bool at_interval_value_end(const Parser& p);
bool starts_function_like_expression(const Parser& p);

}  // namespace tarnwick
