// The SQL dialects, numbered in their fixed order, with their names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnwick {

// The dialects in number order: the variant and its serialized (lower-case)
// name. This list is the one source of the dialects; the enum, the name table
// and the registry's slots are made from it.
#define TW_DIALECTS(X)          \
  X(Generic, "generic")         \
  X(PostgreSQL, "postgresql")   \
  X(MySQL, "mysql")             \
  X(BigQuery, "bigquery")       \
  X(Snowflake, "snowflake")     \
  X(DuckDB, "duckdb")           \
  X(SQLite, "sqlite")           \
  X(Hive, "hive")               \
  X(Spark, "spark")             \
  X(Trino, "trino")             \
  X(Presto, "presto")           \
  X(Redshift, "redshift")       \
  X(TSQL, "tsql")               \
  X(Oracle, "oracle")           \
  X(ClickHouse, "clickhouse")   \
  X(Databricks, "databricks")   \
  X(Athena, "athena")           \
  X(Teradata, "teradata")       \
  X(Doris, "doris")             \
  X(StarRocks, "starrocks")     \
  X(Materialize, "materialize") \
  X(RisingWave, "risingwave")   \
  X(SingleStore, "singlestore") \
  X(CockroachDB, "cockroachdb") \
  X(TiDB, "tidb")               \
  X(Druid, "druid")             \
  X(Solr, "solr")               \
  X(Tableau, "tableau")         \
  X(Dune, "dune")               \
  X(Fabric, "fabric")           \
  X(Drill, "drill")             \
  X(Dremio, "dremio")           \
  X(Exasol, "exasol")           \
  X(DataFusion, "datafusion")   \
  X(Hana, "hana")               \
  X(Vertica, "vertica")

enum class DialectType : std::uint8_t {
#define TW_DIALECT_ENUM(variant, name) variant,
  TW_DIALECTS(TW_DIALECT_ENUM)
#undef TW_DIALECT_ENUM
};

#define TW_DIALECT_ONE(variant, name) +1
inline constexpr std::size_t kDialectCount = 0 TW_DIALECTS(TW_DIALECT_ONE);
#undef TW_DIALECT_ONE

// The serialized (lower-case) name of each dialect, in number order.
inline constexpr std::array<std::string_view, kDialectCount> kDialectNames = {
#define TW_DIALECT_NAME(variant, name) name,
    TW_DIALECTS(TW_DIALECT_NAME)
#undef TW_DIALECT_NAME
};

inline constexpr std::string_view dialect_name(DialectType d) {
  return kDialectNames[static_cast<std::size_t>(d)];
}

// Exact match on the serialized name.
inline constexpr std::optional<DialectType> dialect_from_serialized_name(std::string_view name) {
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    if (kDialectNames[i] == name) return static_cast<DialectType>(i);
  }
  return std::nullopt;
}

// Names accepted besides the serialized names (lower case).
struct DialectAlias {
  std::string_view name;
  DialectType type;
};
inline constexpr DialectAlias kDialectAliases[] = {
    {"postgres", DialectType::PostgreSQL},
    {"spark2", DialectType::Spark},
    {"mssql", DialectType::TSQL},
    {"sqlserver", DialectType::TSQL},
    {"memsql", DialectType::SingleStore},
    {"cockroach", DialectType::CockroachDB},
    {"saphana", DialectType::Hana},
    {"sap_hana", DialectType::Hana},
    {"arrow-datafusion", DialectType::DataFusion},
    {"arrow_datafusion", DialectType::DataFusion},
};

// A lower-case name or alias -> its dialect; none for any other text.
inline constexpr std::optional<DialectType> dialect_from_lower_name(std::string_view lower) {
  if (auto type = dialect_from_serialized_name(lower)) return type;
  for (const DialectAlias& alias : kDialectAliases) {
    if (alias.name == lower) return alias.type;
  }
  return std::nullopt;
}

}  // namespace tarnwick
