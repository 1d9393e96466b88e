// Small helpers shared by the files of the expression grammar.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/common/binary_func.h"
#include "expressions/nodes/common/binary_op.h"
#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/statements.h"
#include "expressions/records_fwd.h"
#include "parser/core/core.h"
#include "parser/core/helpers.h"
#include "parser/core/parser.h"
#include "parser/expressions/expressions.h"
#include "parser/expressions/functions.h"
#include "parser/functions/functions.h"
#include "parser/types/data_types.h"
#include "tokens/token_type.h"

namespace tarnwick::parser_detail {

using TT = TokenType;

// ------------------------------------------------------------ node builders

template <Kind K>
Expression binary(Expression left, Expression right) {
  ast::BinaryOp op;
  op.left = std::move(left);
  op.right = std::move(right);
  return Expression::make<K>(std::move(op));
}

// Kinds whose record has a single `this` child (UnaryOp, Prior, ...).
template <Kind K>
Expression wrap(Expression e) {
  typename ast::KindRecord<K>::type rec;
  rec.this_ = std::move(e);
  return Expression::make<K>(std::move(rec));
}

template <Kind K>
Expression binary_func(Expression this_, Expression expression,
                       std::optional<std::string> original_name = std::nullopt) {
  ast::BinaryFunc f;
  f.this_ = std::move(this_);
  f.expression = std::move(expression);
  f.original_name = std::move(original_name);
  return Expression::make<K>(std::move(f));
}

inline Expression null_node() { return Expression::unit(Kind::Null); }

inline Expression literal(ast::Literal lit) { return Expression::make<Kind::Literal>(std::move(lit)); }
inline Expression string_literal(std::string text) {
  return literal(ast::Literal(ast::Literal::String{std::move(text)}));
}
inline Expression number_literal(std::string text) {
  return literal(ast::Literal(ast::Literal::Number{std::move(text)}));
}

inline Expression cast_node(Expression e, ast::DataType to, bool double_colon = false) {
  ast::Cast c;
  c.this_ = std::move(e);
  c.to = std::move(to);
  c.double_colon_syntax = double_colon;
  return Expression::make<Kind::Cast>(std::move(c));
}

inline Expression raw_node(std::string sql) {
  ast::Raw r;
  r.sql = std::move(sql);
  return Expression::make<Kind::Raw>(std::move(r));
}

// ------------------------------------------------------------ token tests

// True at the end of the tokens or on an Eof token.
inline bool at_eof(const Parser& p) { return p.at_end() || p.peek_type() == TT::Eof; }

// The token `offset` places after the cursor is an Identifier or Var whose
// text equals `word` (ASCII case folded).
inline bool word_at_offset(const Parser& p, std::size_t offset, std::string_view word) {
  const Token* t = p.token_at_offset(offset);
  return t && (t->token_type == TT::Identifier || t->token_type == TT::Var) && word_equal(t->text(), word);
}

// The token `offset` places after the cursor exists and its text equals
// `word` (ASCII case folded), whatever its type.
inline bool text_at_offset(const Parser& p, std::size_t offset, std::string_view word) {
  const Token* t = p.token_at_offset(offset);
  return t && word_equal(t->text(), word);
}

// The token can serve as a name: Identifier, QuotedIdentifier, Var, or a
// keyword of the identifier-like set of the read dialect.
inline bool can_be_name(const Parser& p) { return is_name_token(p.peek_type()) || p.check_identifier_like(); }

// ------------------------------------------------------------ level chains

// NOT, AND, XOR and OR with every error kept.
Result<Expression> logical_chain(Parser& p);
// A lone name, number or string at the cursor read as the unary level reads
// it, where that level takes nothing more of the operand (none elsewhere;
// the cursor stays).
Result<std::optional<Expression>> read_lone_primary(Parser& p);

// The chains of the binary levels: a right operand read from the unary level
// through the named level.
Result<Expression> chain_through_additive(Parser& p);
Result<Expression> chain_through_shift(Parser& p);

// The parts of a Column or a Dot chain joined with "." (postfix_access.cpp);
// false for any other operand.
bool dotted_text(const Expression& e, std::string& out);

// An unsigned 32-bit decimal number (digits only, no sign), or none.
std::optional<std::uint32_t> parse_u32(std::string_view text);

}  // namespace tarnwick::parser_detail

namespace tarnwick::parser_detail {

// ------------------------------------------------- literal and parameter forms
// (expressions_literals.cpp)

// MySQL-family charset introducers (_utf8mb4'abc'); none when not one.
Result<std::optional<Expression>> parse_charset_introducer(Parser& p);
// String-like, number, TIMESTAMP and DATETIME tokens at the cursor.
Result<Expression> parse_literal_token(Parser& p);
// The literal of a HexString token: X'41' as its own form where the dialect
// keeps it apart from 0x41.
ast::Literal hex_string_literal(const Parser& p, const Token& tok);
// A byte string's literal: its body as written (see literals.cpp).
ast::Literal byte_string_literal(const Parser& p, const Token& tok);
// TIME and DATE keywords at the cursor.
Result<Expression> parse_time_or_date_keyword(Parser& p);
// TIMESTAMPTZ (the keyword token or the words TIMESTAMPTZ / TIMESTAMP_TZ).
Result<Expression> parse_timestamptz(Parser& p);
// NUMERIC / DECIMAL / BIGNUMERIC / BIGDECIMAL followed by a string.
std::optional<Expression> parse_numeric_family_literal(Parser& p);
// %s and %(name)s; none (cursor unmoved) for any other percent sign.
Result<std::optional<Expression>> parse_percent_parameter(Parser& p);
// The sigil parameter forms (:name, @x, @@x, $1, ${x}, ?, ?::type) or the
// "Unexpected token" error.
Result<Expression> parse_sigil_parameter(Parser& p);

// ARRAY<T>[...], ARRAY<T>(...), STRUCT<T>(...), MAP<T>, MAP {...} at the
// word; none (nothing consumed) when the word starts no constructor.
Result<std::optional<Expression>> parse_typed_constructor(Parser& p);

// Trims ASCII and Unicode white space at both ends.
std::string_view trim_white_space(std::string_view s);

}  // namespace tarnwick::parser_detail
