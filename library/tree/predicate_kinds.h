// The predicate kinds: comparisons, pattern matches, membership, range,
// quantified, existence and IS tests, whose value is a truth value (or
// unknown). Rewrites that turn a value into a condition, or a condition
// into a value, ask this set.
#pragma once

#include "tree/kind_set.h"

namespace tarnwick {

inline constexpr KindSet kPredicateKinds = {
    Kind::Eq,         Kind::Neq,         Kind::Lt,         Kind::Lte,    Kind::Gt,      Kind::Gte,
    Kind::NullSafeEq, Kind::NullSafeNeq, Kind::EqualNull,  Kind::Like,   Kind::ILike,   Kind::Glob,
    Kind::SimilarTo,  Kind::RegexpLike,  Kind::StartsWith, Kind::In,     Kind::Between, Kind::Any,
    Kind::All,        Kind::Exists,      Kind::IsNull,     Kind::IsTrue, Kind::IsFalse, Kind::Is,
};

}  // namespace tarnwick
