// The one home of the node builders: small constructors of the plain nodes
// that the parser, the rewrites and the checks make. Every field a builder
// does not name keeps its default: calls are unqualified, unquoted and not
// DISTINCT, identifiers unquoted, nothing carries comments, a position or
// an inferred type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

// ------------------------------------------------------------ names
ast::Identifier make_identifier(std::string name);
ast::Identifier make_quoted_identifier(std::string name);
Expression make_identifier_expression(std::string name);
// The identifier `month`.
Expression make_month_identifier();
Expression make_column(std::string name);
Expression make_qualified_column(std::string table, std::string column);
// `table.name` as a column, or the bare identifier `name` without a table.
Expression make_column_reference(std::string name, std::optional<std::string> table);

// ------------------------------------------------------------ values
Expression make_string_literal(std::string text);
Expression make_number_literal(std::string text);
Expression make_unsigned_number_literal(std::uint64_t n);
// The number literal of a signed 64-bit value, in decimal ("-5", "0").
Expression make_number_literal(std::int64_t value);
Expression make_boolean(bool value);
Expression make_var(std::string text);
Expression make_command(std::string text);

// ------------------------------------------------------------ calls
ast::Function make_function(std::string name, std::vector<Expression> args);
Expression make_function_expression(std::string name, std::vector<Expression> args);
inline Expression make_named_function(std::string_view name, std::vector<Expression> args) {
  return make_function_expression(std::string(name), std::move(args));
}
Expression make_aggregate_function_node(std::string_view name, std::vector<Expression> args, bool distinct,
                                        std::optional<Expression> filter);
// The given expressions, in order, as an argument list.
template <class... E>
std::vector<Expression> make_expression_list(E&&... e) {
  std::vector<Expression> list;
  list.reserve(sizeof...(E));
  (list.push_back(std::forward<E>(e)), ...);
  return list;
}
// COALESCE of the expressions, written under that name.
Expression make_coalesce(std::vector<Expression> expressions);
Expression make_coalesce(Expression first, Expression second);
// A call of a dotted name: the parts joined by "." as its name, and kept as
// its qualified name.
Expression make_qualified_function_call(std::vector<ast::Identifier> parts, std::vector<Expression> args);
Expression make_factorial_call(Expression operand);
// now64(precision) and toTime64(now64(precision), precision), carrying the
// given trailing comments.
Expression make_now64_call(Expression precision, std::vector<std::string> trailing_comments);
Expression make_to_time64_call(Expression precision, std::vector<std::string> trailing_comments);

// CHAR of several codes as one call `name(code)` a code, joined with || from
// the left (one code: its call alone). CHAR skips a NULL code, so the call of
// a code that is no number literal is made '' where it is NULL. `codes` is
// not empty.
Expression make_char_codes_joined(std::string_view name, std::vector<Expression> codes);

// ------------------------------------------------------------ operators
// A node of a binary-operator kind (`And`, `Or`, `Eq`, `Add`, ...) with empty
// comment lists; the caller includes the kind's record.
template <Kind K>
Expression make_binary(Expression left, Expression right) {
  typename ast::KindRecord<K>::type op;
  op.left = std::move(left);
  op.right = std::move(right);
  return Expression::make<K>(std::move(op));
}
// `(e)`, `NOT e` and `e IS NULL`.
Expression make_paren(Expression e);
Expression make_not(Expression e);
Expression make_is_null(Expression e);
// `left || right`, the text concatenation (its record is not a binary
// operator's).
Expression make_dpipe(Expression left, Expression right);
// The same for a kind known at run time; a kind whose record is not a
// binary operator gives an `Eq`.
Expression make_binary(Kind kind, Expression left, Expression right);
Expression make_or(Expression left, Expression right);
Expression make_and(Expression left, Expression right);
Expression make_in(Expression e, std::vector<Expression> list);
Expression make_not_in(Expression e, std::vector<Expression> list);
Expression make_at_time_zone(Expression e, Expression zone);

// ------------------------------------------------------------ other forms
Expression make_alias(Expression e, std::string alias);
Expression make_concat_ws(Expression separator, std::vector<Expression> list);
// The position of `needle` in `text`, from 1, 0 where it is not found.
Expression make_str_position(Expression text, Expression needle);
Expression make_create_schema(std::string name);
// CAST(e AS INTEGER), the integer type spelled INTEGER.
Expression make_integer_cast(Expression e);
// One record under several kinds, for rewrites that pass the constructor on
// as a function value.
Expression make_cast_node(ast::Cast payload);
Expression make_try_cast_node(ast::Cast payload);
Expression make_safe_cast_node(ast::Cast payload);
Expression make_like_node(ast::LikeOp payload);
Expression make_ilike_node(ast::LikeOp payload);

// ------------------------------------------------------------ dialect transforms
// `a << b` and `a >> b` in parentheses; any other node unchanged.
Expression parenthesize_shift_operand(Expression e);
// (ABS(HASH(x)) % 1000000) / 1000000.0: a fraction in [0, 1) drawn from x.
Expression make_hash_fraction(Expression x);
// The LENGTH node of x (each dialect's writer spells it), the call named
// LENGTH (written as it stands), and LENGTH(x) = 0.
Expression make_length(Expression x);
Expression make_length_call(Expression x);
Expression make_length_is_zero(Expression x);
// The SUBSTRING node of `text` from `start`, of `length` characters or to
// the end.
Expression make_substring(Expression text, Expression start, std::optional<Expression> length);
// The string literal ''.
Expression make_empty_string_literal();
// `e OVER (...)` with a copy of the window.
Expression make_window_function(const ast::Over& over, Expression e);
// A column node of the record (moved).
Expression make_column_expression(ast::Column column);

}  // namespace tarnwick
