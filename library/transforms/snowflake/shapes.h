// The small node shapes the Snowflake rewrites build.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick::snowflake {

// A call of `name` with `args` and every other field empty.
Expression plain_call(std::string_view name, std::vector<Expression> args);
Expression number(std::int64_t n);
Expression string_literal(std::string text);
// `e` in parentheses when it is a binary operator, so that it keeps its
// grouping as an operand.
Expression grouped_operand(Expression e);
// IFF(condition, yes, no), no being NULL when absent.
Expression iff(Expression condition, Expression yes, std::optional<Expression> no);
// The text of a string literal, or nullptr.
const std::string* string_text(const Expression& e);

}  // namespace tarnwick::snowflake
