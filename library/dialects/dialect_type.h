// The 36 SQL dialects, numbered in their fixed order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnwick {

enum class DialectType : std::uint8_t {
  Generic,
  PostgreSQL,
  MySQL,
  BigQuery,
  Snowflake,
  DuckDB,
  SQLite,
  Hive,
  Spark,
  Trino,
  Presto,
  Redshift,
  TSQL,
  Oracle,
  ClickHouse,
  Databricks,
  Athena,
  Teradata,
  Doris,
  StarRocks,
  Materialize,
  RisingWave,
  SingleStore,
  CockroachDB,
  TiDB,
  Druid,
  Solr,
  Tableau,
  Dune,
  Fabric,
  Drill,
  Dremio,
  Exasol,
  DataFusion,
  Hana,
  Vertica,
};

inline constexpr std::size_t kDialectCount = 36;

// The serialized (lower-case) name of each dialect, in number order.
inline constexpr std::array<std::string_view, kDialectCount> kDialectNames = {
    "generic",  "postgresql", "mysql",      "bigquery", "snowflake",   "duckdb",      "sqlite",
    "hive",     "spark",      "trino",      "presto",   "redshift",    "tsql",        "oracle",
    "clickhouse", "databricks", "athena",   "teradata", "doris",       "starrocks",   "materialize",
    "risingwave", "singlestore", "cockroachdb", "tidb", "druid",       "solr",        "tableau",
    "dune",     "fabric",     "drill",      "dremio",   "exasol",      "datafusion",  "hana",
    "vertica",
};

inline constexpr std::string_view dialect_name(DialectType d) {
  return kDialectNames[static_cast<std::size_t>(d)];
}

// Exact match on the serialized name; the registry adds the accepted aliases.
inline constexpr std::optional<DialectType> dialect_from_serialized_name(std::string_view name) {
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    if (kDialectNames[i] == name) return static_cast<DialectType>(i);
  }
  return std::nullopt;
}

}  // namespace tarnwick
