// The pieces the scalar and temporal normalizers share when they rewrite
// one call for the target: readers of literal and type arguments, the
// simple type name of a value, and recurring expression shapes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"

namespace tarnwick {

// A string or number literal's text, an identifier's name, "-" and the text
// of a negated operand; "1" for anything else.
std::string literal_text_or_one(const Expression& e);
// e * k, folded when e is a 64-bit integer literal.
Expression multiply_by_constant(Expression e, std::int64_t k);
// The type argument of a CONVERT-style call as a data type.
std::optional<ast::DataType> data_type_of_type_argument(const Expression& e);
// The simple type name of a value ("INTEGER", "DOUBLE", "ROW", ...).
std::string type_text_of_expression(const Expression& e);
std::string type_text_of_data_type(const ast::DataType& t);
// ANY_VALUE(e) under the target's name for it.
Expression any_value_call_for_target(Expression e, DialectType target);
// CASE WHEN a1 IS NULL OR ... THEN NULL ELSE call END (`args` not empty).
Expression concat_ws_null_guard(std::vector<Expression> args, Expression call);
// CAST(e AS TIMESTAMP_NS).
Expression cast_to_timestamp_ns(Expression e);
// The elements of an ARRAY call, `Array` or `ArrayFunc`; none otherwise.
std::optional<std::span<const Expression>> array_elements_of(const Expression& e);
// A search from position p for targets whose locate function takes no
// start: 0 when not found, else the position in the whole haystack. With
// `low_start_finds_nothing` (the LOCATE family) a start below 1 gives 0.
Expression locate_from_position(Expression s, Expression t, Expression p, std::optional<Expression> extra,
                                std::string_view function, std::string_view conditional,
                                bool low_start_finds_nothing);
// The same shift over a search `found` already run from p: a CASE where
// `conditional` is "CASE", else calls of the name it gives (IF, IIF).
Expression shifted_position(Expression found, const Expression& p, std::string_view conditional,
                            bool low_start_finds_nothing);

}  // namespace tarnwick
