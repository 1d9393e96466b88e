// Infix and prefix operators, the AND / OR connectors and the parenthesis
// rule of operator precedence.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

// Precedence codes name the parent operator when an operand is written:
// 0 OR, 1 XOR, 2 AND, 3 +, 4 -, 5 *, 6 /, 7 MOD; 255 wraps nothing.
inline constexpr std::uint8_t kNoPrecedence = 255;

struct OperatorSpelling {
  std::string_view text;
  std::uint8_t code = kNoPrecedence;
};

// The operator text and precedence code of an infix kind for the target;
// none when the kind is not written as an infix operator there.
std::optional<OperatorSpelling> operator_spelling(const Generator& g, Kind kind);

// The target's call for the bitwise operator `k`; empty where it writes the
// operator, or has no form of it.
std::string_view bitwise_call(const GeneratorFeatures& f, Kind k);

bool needs_parentheses(std::uint8_t code, const Expression& child, bool is_right);

Status generate_binary_operator(Generator& g, const BinaryRecord& op, std::string_view text,
                                std::uint8_t code);
// A node of the infix kind `kind` with the target's spelling; where the
// target has none, the "no SQL writer" error of the kind.
Status generate_spelled_operator(Generator& g, Kind kind, const BinaryRecord& op);
Status generate_connector(Generator& g, const BinaryRecord& op, bool is_or);
Status generate_precedence_operand(Generator& g, std::uint8_t code, const Expression& child, bool is_right);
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
