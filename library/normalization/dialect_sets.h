// The dialect groups the normalization rules name, as sets tested by
// membership.
#pragma once

#include "dialect_set.h"

namespace tarnwick::norm {

using D = DialectType;

inline constexpr DialectSet kPgLike{D::PostgreSQL, D::Redshift, D::Materialize, D::RisingWave,
                                    D::CockroachDB};
inline constexpr DialectSet kMySqlCompatible{D::MySQL, D::TiDB, D::SingleStore, D::StarRocks, D::Doris};
inline constexpr DialectSet kTrinoFamily{D::Trino, D::Presto, D::Athena};
// The readers whose conversions of call operands and calls over a text's
// bytes the DuckDB rules take as MySQL's.
inline constexpr DialectSet kMySqlTiDB{D::MySQL, D::TiDB};
// The readers whose date calls (TIMESTAMPDIFF, DATE_FORMAT's codes, ...)
// are MySQL's: the generic reader takes them as MySQL does.
inline constexpr DialectSet kMySqlDateCallReaders{D::MySQL, D::Generic};
// The targets whose upsert is MySQL's INSERT IGNORE and ON DUPLICATE KEY
// UPDATE (Doris and StarRocks take neither, nor ON CONFLICT).
inline constexpr DialectSet kDuplicateKeyTargets{D::MySQL, D::TiDB, D::SingleStore};
inline constexpr DialectSet kHiveFamily{D::Hive, D::Spark, D::Databricks};
inline constexpr DialectSet kTsqlFamily{D::TSQL, D::Fabric};
inline constexpr DialectSet kPgRedshift{D::PostgreSQL, D::Redshift};
inline constexpr DialectSet kTrinoPresto{D::Trino, D::Presto};
inline constexpr DialectSet kSparkDatabricks{D::Spark, D::Databricks};
// The targets with an engine here: their lists of built-ins are the engine's
// own and their transforms are proven on it, so a call renamed for one of
// them is one its transform writes in a form the engine runs.
inline constexpr DialectSet kEngineTargets{D::PostgreSQL, D::MySQL, D::SQLite, D::DuckDB};
// The readers with a CBRT, and the targets without one (their POWER of a
// negative base and a fraction is no number).
inline constexpr DialectSet kCubeRootReaders{D::PostgreSQL, D::Redshift,    D::Materialize,
                                             D::RisingWave, D::CockroachDB, D::DuckDB};
inline constexpr DialectSet kNoCubeRootTargets{D::TSQL, D::Fabric, D::MySQL, D::SQLite};
// The dialects whose ARRAY_AGG skips NULL values (Spark's is COLLECT_LIST).
inline constexpr DialectSet kArrayAggSkipsNulls{D::Snowflake, D::Spark, D::Databricks};
// The dialects whose ARRAY_AGG keeps NULL values as elements.
inline constexpr DialectSet kArrayAggKeepsNulls{D::PostgreSQL, D::DuckDB,      D::Trino,      D::Presto,
                                                D::Athena,     D::Materialize, D::RisingWave, D::CockroachDB};
inline constexpr DialectSet kPgCockroach{D::PostgreSQL, D::CockroachDB};
// The readers whose REGEXP_COUNT and REGEXP_SUBSTR take a position, an
// occurrence and match parameters (Oracle's parameters are in the target's
// letters by the time the normalization sees them).
inline constexpr DialectSet kSnowflakeOracle{D::Snowflake, D::Oracle};
// The targets without LEFT and RIGHT: they take a SUBSTR of the text.
inline constexpr DialectSet kNoLeftRightTargets{D::Hive, D::Trino, D::Presto, D::Athena, D::Oracle};
// The targets that build a struct of named fields from a brace literal or
// a constructor call of another dialect (collection_structs).
inline constexpr DialectSet kStructLiteralTargets{D::BigQuery, D::Trino,      D::Presto, D::Athena,
                                                  D::Spark,    D::Databricks, D::Hive};

// Single dialects, for the read and write lists of the rule rows (a row of
// one pair names its dialects here). A rule's body asks the dialect rows
// (`target_row(c)`, `source_row(c)`) what a dialect does instead of testing
// one of these; scripts/check-dialect-sets.py counts such tests.
inline constexpr DialectSet kGeneric{D::Generic};
inline constexpr DialectSet kPostgres{D::PostgreSQL};
inline constexpr DialectSet kMySQL{D::MySQL};
inline constexpr DialectSet kBigQuery{D::BigQuery};
inline constexpr DialectSet kSnowflake{D::Snowflake};
inline constexpr DialectSet kDuckDB{D::DuckDB};
inline constexpr DialectSet kSQLite{D::SQLite};
inline constexpr DialectSet kHive{D::Hive};
inline constexpr DialectSet kRedshift{D::Redshift};
inline constexpr DialectSet kClickHouse{D::ClickHouse};
inline constexpr DialectSet kTeradata{D::Teradata};
inline constexpr DialectSet kDrill{D::Drill};
inline constexpr DialectSet kVertica{D::Vertica};

}  // namespace tarnwick::norm
