// The `inferred_type` slot of a node, for every kind whose record has one
// (the catalogue decides which): type annotation stores types there, and the
// analyses read them back.
#pragma once

#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"

namespace tarnwick {

// The type stored on the node, looking through parentheses and annotations;
// null when the kind has no slot or the slot is empty.
const ast::DataType* stored_inferred_type(const Expression& node);

// Stores `type` on the node (on the node inside parentheses and
// annotations), replacing what the slot held; for kinds without a slot the
// type is dropped.
void set_inferred_type(Expression& node, ast::DataType type);

// Empties the node's own slot (no looking through wrappers).
void clear_inferred_type(Expression& node);

}  // namespace tarnwick
