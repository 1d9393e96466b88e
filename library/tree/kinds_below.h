// The kinds below a tree's root: what a walk that looks at some kinds
// finds under the root, known without walking.
#pragma once

#include "tree/budget.h"
#include "tree/kind_set.h"

namespace tarnwick {

class Expression;

// Measures `tree` to the end, leaving its `facts` known as a budget check
// that completes leaves them, and gives the kinds of the nodes below the
// root together with every kind that a node's clauses or data types add to
// `facts.kinds` (the root's own clauses included). A kind of the root's
// that is not in the result is held by the root alone.
KindSet measure_kinds_below_root(const Expression& tree, TreeFacts& facts);

}  // namespace tarnwick
