// Short SQL-like texts of literals and expressions, used where a construct
// is kept as raw SQL text (a `Raw` node) and in messages.
//
// Quote characters inside a text are doubled, so the text of a string
// literal or quoted name always reads back as the same single value and
// never as SQL code.
#pragma once

#include <string>

#include "expressions/expression.h"

namespace tarnwick {

namespace ast {
struct Literal;
}

void format_literal(const ast::Literal& literal, std::string& out);
void expression_short_text(const Expression& expression, std::string& out);

}  // namespace tarnwick
