// The bound of a table partition after FOR VALUES: WITH (MODULUS m,
// REMAINDER r), IN (...), FROM (...) TO (...).
#pragma once

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

Status generate_partition_bound_spec(Generator& g, const Rec<Kind::PartitionBoundSpec>& bound);

}  // namespace tarnwick
