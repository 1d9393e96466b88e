// The predicate kinds: comparisons, pattern matches, membership, range,
// quantified, existence and IS tests, whose value is a truth value (or
// unknown). Rewrites that turn a value into a condition, or a condition
// into a value, ask this set. The kinds are tagged `predicate` in the
// catalogue, which also gives `is_predicate_kind`.
#pragma once

#include "expressions/kind_traits.h"
#include "tree/kind_family_set.h"
#include "tree/kind_set.h"

namespace tarnwick {

inline constexpr KindSet kPredicateKinds = kind_set_of(is_predicate_kind);

}  // namespace tarnwick
