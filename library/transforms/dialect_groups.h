// The groups of dialects that many rows of the registry name.
#pragma once

#include "dialect_set.h"

namespace tarnwick {

inline constexpr DialectSet kTsqlFamily{DialectType::TSQL, DialectType::Fabric};
// The targets whose SQL has no boolean values: a truth value is a number
// there (T-SQL's BIT, Oracle's NUMBER(1) before 23ai).
inline constexpr DialectSet kNoBooleanValueTargets{DialectType::TSQL, DialectType::Fabric,
                                                   DialectType::Oracle};
inline constexpr DialectSet kPostgresFamily{DialectType::PostgreSQL, DialectType::CockroachDB};
// The targets that unnest arrays with EXPLODE / POSEXPLODE generators, whose
// position column counts from zero.
inline constexpr DialectSet kHiveFamily{DialectType::Hive, DialectType::Spark, DialectType::Databricks};
// The sources whose ORDER BY ALL and set-operation forms a target may lack.
inline constexpr DialectSet kTargetRewriteSources{DialectType::Snowflake, DialectType::DuckDB,
                                                  DialectType::Spark, DialectType::ClickHouse,
                                                  DialectType::Databricks};

// Dune writes with trino's per-node transform: a DialectNodes row of trino
// names this set.
inline constexpr DialectSet kTrinoTransformDialects{DialectType::Trino, DialectType::Dune};

}  // namespace tarnwick
