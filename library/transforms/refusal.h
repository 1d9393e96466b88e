// A construct a layer declines to write for the target, as every layer
// keeps it: the `Unsupported` error that names it ("Unsupported: {} is not
// supported in {}") and the node it is about. A refusal that becomes a note
// puts its node among the statement's noted constructs, so that a later
// layer meeting the same construct (the generator, which would report it
// again in its own words) writes it without a second note.
#pragma once

#include <optional>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

struct Refusal {
  Error error;
  // The refused node as it was refused; none for a refusal about no one
  // node.
  std::optional<Expression> construct;
};

}  // namespace tarnwick
