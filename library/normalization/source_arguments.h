// The arguments of a call as the source reads them, settled by the driver
// before any other step sees the node, so the rules after it read them in
// the target's terms: the source's regular-expression match parameters in
// the target's letters, literals of the other type that the source's
// string calls convert as they read them, the SUBSTRING starts it counts
// from the end, and the start and the empty text of a search.
#pragma once

#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"
#include "tree/kind_set.h"

namespace tarnwick {

// The kinds `read_source_arguments` may change for the pair (none where it
// has no work).
KindSet source_argument_kinds(const NormalizationContext& c);

// The node with its arguments as the source reads them, for a node of
// `source_argument_kinds`; `changed` is set where it may differ from the
// node handed in. What the target cannot be given is refused (strict) or
// kept as read.
// Whether `read_source_arguments` may change a node of
// `source_argument_kinds`, or refuse it, read without changing anything:
// false only where it gives the node back as it came.
bool source_arguments_may_change(const Expression& node, const NormalizationContext& c);

Result<Expression> read_source_arguments(Expression node, const NormalizationContext& c, bool& changed);

}  // namespace tarnwick
