// The folding under which validation and binding compare a written name
// with the names that sources, projections and lambda parameters expose.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dialect_type.h"

namespace tarnwick {

// A name as the dialect's engine compares it (by the fields of its analysis
// row, scope/features.h): kept as written in mysql and
// clickhouse, and when quoted outside the dialects that lower-case quoted
// names too (bigquery, duckdb, sqlite, hive, spark, trino, presto, redshift,
// databricks); otherwise upper-cased in snowflake, oracle, exasol and hana
// and lower-cased elsewhere (full Unicode case mapping).
std::string fold_bound_name(std::string_view name, bool quoted, std::optional<DialectType> dialect);

}  // namespace tarnwick
