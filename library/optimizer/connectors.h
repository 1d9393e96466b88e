// The connector steps of simplification: an identity key for expressions,
// flattening and re-folding of AND / OR chains, the absorption and
// complement laws over the operands of one connector, and the comparison of
// two number or two string literals.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

// A text that identifies an expression: two operands are the same operand
// exactly when their keys are equal. Keys are injective: they differ for
// any two trees that differ in more than source positions.
std::string expression_key(const Expression& e);

// The operands of an OR (AND) chain, deep copies, left to right; a
// parenthesised chain stays one operand. Walks an explicit stack.
std::vector<Expression> flatten_or_operands(const Expression& e);
std::vector<Expression> flatten_and_operands(const Expression& e);
// The operands moved out of a chain, in the same order.
std::vector<Expression> take_or_operands(Expression e);
std::vector<Expression> take_and_operands(Expression e);

// A left-deep chain of the operands; an empty list gives FALSE (OR) or
// TRUE (AND), one operand gives itself.
Expression fold_or_operands(std::vector<Expression> operands);
Expression fold_and_operands(std::vector<Expression> operands);

// The absorption and complement laws over one flattened disjunction
// (conjunction) of already simplified operands, with duplicates removed
// (the first kept, in its place). The complement law drops a term only when
// its operand can never be NULL: under NULL, x OR (NOT x AND y) is not
// x OR y.
Expression simplify_or_operands(Expression left, Expression right);
Expression simplify_and_operands(Expression left, Expression right);
Expression simplify_or_list(std::vector<Expression> operands);
Expression simplify_and_list(std::vector<Expression> operands);

// Whether an expression can never be NULL: boolean and non-NULL literals,
// IS [NOT] NULL tests, EXISTS, and NOT of these.
bool never_null(const Expression& e);

// The outcome of "a op b" for two number literal texts ("=", "==", "!=",
// "<>", "<", "<=", ">", ">="). None for another operator, for a text that
// is no plain decimal number, or where the engine could compare otherwise
// (an integer and a fraction of more than 15 significant digits, which an
// engine may compare as doubles).
std::optional<Expression> compare_number_literals(std::string_view op, std::string_view a,
                                                  std::string_view b);

// The outcome of "a op b" for two strings compared byte by byte (a proper
// prefix is smaller). None for another operator.
std::optional<Expression> compare_string_literals(std::string_view op, std::string_view a,
                                                  std::string_view b);

}  // namespace tarnwick
