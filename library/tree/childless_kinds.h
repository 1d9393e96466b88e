// The kinds whose nodes never have a child: a kind without a record, or one
// whose record has no field that can hold an expression (an identifier, a
// literal). Derived from the catalogue, so that a walk passes such a node
// without asking its record for children.
#pragma once

#include "tree/kind_set.h"

namespace tarnwick {

extern const KindSet kChildlessKinds;

}  // namespace tarnwick
