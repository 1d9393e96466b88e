// Infix and prefix operators, the AND / OR connectors and the parenthesis
// rule of operator precedence.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

// The text of an infix operator for the target.
struct OperatorSpelling {
  std::string_view text;
};

// The operator text of an infix kind for the target (the catalogue's
// spelling, or the target's own); none when the kind is not written as an
// infix operator there.
std::optional<OperatorSpelling> operator_spelling(const Generator& g, Kind kind);

// The target's call for the bitwise operator `k`; empty where it writes the
// operator, or has no form of it.
std::string_view bitwise_call(const GeneratorFeatures& f, Kind k);

// Whether `child`, an operand of the operator kind `parent`, is written in
// parentheses: by the catalogue's precedence and associativity of the two
// (a parent without precedence wraps nothing); a || by where the target
// reads it among the arithmetic operators.
bool needs_parentheses(const Generator& g, Kind parent, const Expression& child, bool is_right);

// `op` written with the operator text `text`, its operands wrapped by the
// precedence of `parent`.
Status generate_binary_operator(Generator& g, const BinaryRecord& op, std::string_view text, Kind parent);
// A node of the infix kind `kind` with the target's spelling; where the
// target has none, the "no SQL writer" error of the kind.
Status generate_spelled_operator(Generator& g, Kind kind, const BinaryRecord& op);
Status generate_connector(Generator& g, const BinaryRecord& op, bool is_or);
Status generate_precedence_operand(Generator& g, Kind parent, const Expression& child, bool is_right);
Status generate_prefix_operator(Generator& g, const Expression& operand, std::string_view text);
Status generate_xor(Generator& g, const Rec<Kind::Xor>& xor_node);
// A chain of `||` written as one CONCAT(...) call.
Status generate_concat_call(Generator& g, const BinaryRecord& op);
// `NOT x` / `NOT a LIKE b`.
Status generate_not(Generator& g, const Rec<Kind::Not>& node);
// A column: table, ".", name, the outer-join marker, trailing comments.
Status generate_column(Generator& g, const Rec<Kind::Column>& column);

// Whether an expression is integer-valued by its form.
bool is_integer_expression(const Expression& e);

}  // namespace tarnwick
