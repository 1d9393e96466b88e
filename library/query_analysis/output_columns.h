// The output columns of queries, as query analysis and lineage compare them.
#pragma once

#include <optional>
#include <string>

#include "dialect_type.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

// The key under which two output-column or source names count as the same
// (ASCII letters only change): bigquery and duckdb lower-case every name,
// quoted or not; snowflake upper-cases unquoted names; every other dialect,
// and no dialect, lower-cases unquoted names; quoted names stay as written.
std::string normalize_identifier_name(const ast::Identifier& id, std::optional<DialectType> dialect);

}  // namespace tarnwick
