// The optimizer's dialect features: what the rewrites must know of how a
// dialect evaluates, so that a folded constant gives the value the engine
// would have computed.
//
// Each dialect has one immutable row (`optimizer_features`), built from its
// parent's row with the fields it changes. Rules read a row; they never
// compare dialects themselves.
#pragma once

#include <cstdint>
#include <optional>

#include "dialect_type.h"

namespace tarnwick {

// The reserved-word list that identifier quoting adds to the base list.
enum class ReservedWords : std::uint8_t {
  common,
  postgresql,
  mysql,
  bigquery,
  snowflake,
  duckdb,
  hive,
  trino,
  redshift,
  tsql,
  oracle,
  clickhouse,
};

struct OptimizerFeatures {
  // 'a' = 'b' and 'a' <> 'b' of two string literals compare their bytes (a
  // case- or accent-insensitive default collation makes 'a' = 'A' true).
  bool string_equality_bytewise = true;
  // 'a' < 'b' of two string literals orders by bytes (a linguistic default
  // collation orders 'a' before 'B').
  bool string_order_bytewise = false;
  // x || NULL is NULL (not x, as where NULL is the empty string).
  bool null_concat_is_null = true;
  // The words that must be quoted as names, beyond the base list.
  ReservedWords reserved_words = ReservedWords::common;
};

// The row of a dialect; no dialect gives generic's row.
const OptimizerFeatures& optimizer_features(std::optional<DialectType> dialect);

}  // namespace tarnwick
