// The date part of a DATE_PART call ('year', MONTH, dow ...) as the field of
// an EXTRACT, with the abbreviations the dialects accept.
#pragma once

#include <optional>

#include "expressions/expression.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// The field named by `part`: an identifier, a string literal, an unqualified
// column or a variable-like word, upper-cased (full Unicode) and looked up;
// a word not in the table gives `Custom` with the upper-cased word. Any
// other node (a qualified column, a number, a call) gives nothing.
std::optional<ast::DateTimeField> date_part_field(const Expression& part);

}  // namespace tarnwick
