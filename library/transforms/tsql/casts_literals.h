// Casts and literals that T-SQL-like targets cannot write as read: a boolean
// cast to text, booleq / boolne, PostgreSQL BYTEA hex strings, and INTERVAL
// casts.
#pragma once

#include <optional>
#include <string_view>

#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"

namespace tarnwick {

// x::text of a boolean value becomes 'true' / 'false' (a CASE for a
// non-literal, NULL kept); booleq(a, b) / boolne(a, b) become a = b / a <> b.
Expression boolean_text_callback(Expression node);
// '\x48656c6c6f'::bytea becomes the hex string literal 0x48656c6c6f.
Expression bytea_hex_callback(Expression node);
// A cast to INTERVAL becomes a cast to VARCHAR(MAX).
Expression interval_cast_callback(Expression node);

bool is_interval_type(const ast::DataType& type);
bool is_bytea_type(const ast::DataType& type);
// The text of a plain string literal, through parentheses.
std::optional<std::string_view> plain_string_literal_text(const Expression& e);

}  // namespace tarnwick
