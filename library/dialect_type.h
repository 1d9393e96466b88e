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

// The family tree of the dialects, declared once. Every layer keeps one row
// per dialect (the tokenizer and shared settings in dialects/<dialect>.cpp,
// `ParserFeatures`, `GeneratorFeatures`); a dialect's row starts as a copy of
// its parent's row and changes what differs, and a dialect without a parent
// starts from the layer's base row. The few rows that start elsewhere are
// named once: `kRowsStartingAtBase` in dialect_row_starts.h, and `row_start`
// in dialects/families.h.
struct DialectParent {
  DialectType dialect;
  DialectType parent;
};
inline constexpr DialectParent kDialectParents[] = {
    {DialectType::Spark, DialectType::Hive},        {DialectType::Databricks, DialectType::Spark},
    {DialectType::Presto, DialectType::Trino},      {DialectType::Athena, DialectType::Trino},
    {DialectType::Dune, DialectType::Trino},        {DialectType::Redshift, DialectType::PostgreSQL},
    {DialectType::Doris, DialectType::MySQL},       {DialectType::StarRocks, DialectType::Doris},
    {DialectType::SingleStore, DialectType::MySQL}, {DialectType::TiDB, DialectType::MySQL},
    {DialectType::Fabric, DialectType::TSQL},
};

// The dialect whose row a dialect's row starts from; none for a root.
inline constexpr std::optional<DialectType> dialect_parent(DialectType d) {
  for (const DialectParent& p : kDialectParents) {
    if (p.dialect == d) return p.parent;
  }
  return std::nullopt;
}

// Every parent comes before its children in the dialect order, so a table
// built in that order finds each parent's row already built.
inline constexpr bool parents_come_first() {
  for (const DialectParent& p : kDialectParents) {
    if (static_cast<unsigned>(p.parent) >= static_cast<unsigned>(p.dialect)) return false;
  }
  return true;
}
static_assert(parents_come_first());

// One row per dialect along the family tree: each row is a copy of its
// parent's row (or of `base` for a root) changed by `edit(dialect, row)`.
// A layer builds its whole table with this one template; it runs at compile
// time when the row type and the edit allow it. A layer where some
// dialects' behaviour starts elsewhere than their parent's passes those
// dialects as `starts_at_base` (`kRowsStartingAtBase` in
// dialect_row_starts.h): their rows there start from `base`.
template <class Row, class Edit>
constexpr std::array<Row, kDialectCount> build_dialect_rows(const Row& base, Edit edit,
                                                            const DialectType* starts_at_base,
                                                            std::size_t starts_at_base_count) {
  std::array<Row, kDialectCount> rows{};
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const auto d = static_cast<DialectType>(i);
    auto parent = dialect_parent(d);
    for (std::size_t k = 0; k < starts_at_base_count; ++k) {
      if (starts_at_base[k] == d) parent.reset();
    }
    rows[i] = parent ? rows[static_cast<std::size_t>(*parent)] : base;
    edit(d, rows[i]);
  }
  return rows;
}

template <class Row, class Edit, std::size_t N>
constexpr std::array<Row, kDialectCount> build_dialect_rows(const Row& base, Edit edit,
                                                            const DialectType (&starts_at_base)[N]) {
  return build_dialect_rows(base, edit, starts_at_base, N);
}

template <class Row, class Edit>
constexpr std::array<Row, kDialectCount> build_dialect_rows(const Row& base, Edit edit) {
  return build_dialect_rows(base, edit, nullptr, 0);
}

}  // namespace tarnwick
