// Small readers of the table DDL: the bound of a PARTITION OF table and the
// HANA storage options.
#pragma once

#include <optional>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

class Parser;

// The bound after FOR VALUES: IN (...), FROM (...) TO (...) or
// WITH (MODULUS n, REMAINDER r), as a PartitionBoundSpec. One listed value
// is stored as itself, two or more as a Tuple.
Result<Expression> parse_partition_bound_spec(Parser& p);
// One value of a FROM or TO list: MINVALUE / MAXVALUE as a Var, else an
// expression.
Result<Expression> parse_partition_bound_value(Parser& p);

// One HANA storage option (AUTO MERGE, NO AUTO MERGE, PAGE / COLUMN
// LOADABLE, UNLOAD PRIORITY n, GROUP NAME / TYPE / SUBTYPE v, INSERT /
// LOGGING ON / OFF, RECORD COMMIT TIMESTAMP, PERSISTENT MEMORY ON / OFF) as a
// StorageProperty; none (nothing consumed) when no option starts here.
Result<std::optional<Expression>> parse_storage_property(Parser& p);

// The HANA partitioning clause: PARTITION BY (one PartitionBy token, or
// PARTITION then BY) and a HASH, ROUNDROBIN or RANGE scheme, as a
// PartitionByProperty holding its PartitionSpec.
Result<Expression> parse_partition_by_property(Parser& p);
// One scheme under a depth step and the stack-extension facility; the
// recorded depth failure wins over the inner result.
Result<ast::PartitionSpec> parse_partition_spec_guarded(Parser& p);
// One scheme read from the current token: method, columns, primary-key
// check, ranges or partition count, storage options, SUBPARTITION BY.
Result<ast::PartitionSpec> parse_partition_spec(Parser& p);

}  // namespace tarnwick
