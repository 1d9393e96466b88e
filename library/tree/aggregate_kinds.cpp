/*
 * Turns the per-kind aggregate test into a set computed at compile time.
 */
#include "tree/aggregate_kinds.h"

#include "tree/kind_family_set.h"

namespace tarnwick {
namespace {

constexpr KindSet kAggregateSet = kind_set_of(is_aggregate_kind);

}  // namespace

KindSet aggregate_kind_set() { return kAggregateSet; }

}  // namespace tarnwick
