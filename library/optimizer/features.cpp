// The optimizer feature row of each dialect: a row starts from its parent's
// row (the base, every field at its default, for a root) and sets the
// fields in which the dialect differs.
#include "optimizer/features.h"

#include <array>
#include <cstddef>

namespace tarnwick {

namespace {

using F = OptimizerFeatures;

constexpr void reserved_words(DialectType d, F& f) {
  using W = ReservedWords;
  switch (d) {
    case DialectType::PostgreSQL:
    case DialectType::CockroachDB:
      f.reserved_words = W::postgresql;
      return;
    case DialectType::MySQL:
      f.reserved_words = W::mysql;
      return;
    case DialectType::BigQuery:
      f.reserved_words = W::bigquery;
      return;
    case DialectType::Snowflake:
      f.reserved_words = W::snowflake;
      return;
    case DialectType::DuckDB:
      f.reserved_words = W::duckdb;
      return;
    case DialectType::Hive:
      f.reserved_words = W::hive;
      return;
    case DialectType::Trino:
      f.reserved_words = W::trino;
      return;
    case DialectType::Redshift:
      f.reserved_words = W::redshift;
      return;
    case DialectType::TSQL:
      f.reserved_words = W::tsql;
      return;
    case DialectType::Oracle:
      f.reserved_words = W::oracle;
      return;
    case DialectType::ClickHouse:
      f.reserved_words = W::clickhouse;
      return;
    // MySQL's relatives and Trino's Dune read the common list.
    case DialectType::Doris:
    case DialectType::StarRocks:
    case DialectType::SingleStore:
    case DialectType::TiDB:
    case DialectType::Dune:
      f.reserved_words = W::common;
      return;
    default:
      return;
  }
}

constexpr void edit_row(DialectType d, F& f) {
  reserved_words(d, f);
  switch (d) {
    // Case-insensitive default collations (MySQL's family, T-SQL's,
    // Teradata's): 'a' = 'A' holds.
    case DialectType::MySQL:
    case DialectType::TSQL:
    case DialectType::Teradata:
      f.string_equality_bytewise = false;
      return;
    // String literals are blank-padded CHAR values ('a' = 'a ' holds), and
    // the empty string is NULL, which concatenation skips.
    case DialectType::Oracle:
      f.string_equality_bytewise = false;
      f.null_concat_is_null = false;
      return;
    // Binary default collations: strings order by their bytes.
    case DialectType::SQLite:
    case DialectType::DuckDB:
    case DialectType::ClickHouse:
    case DialectType::BigQuery:
    case DialectType::Hive:
    case DialectType::Trino:
      f.string_order_bytewise = true;
      return;
    default:
      return;
  }
}

constexpr std::array<F, kDialectCount> kRows = build_dialect_rows(F{}, edit_row);

}  // namespace

const OptimizerFeatures& optimizer_features(std::optional<DialectType> dialect) {
  return kRows[static_cast<std::size_t>(dialect.value_or(DialectType::Generic))];
}

}  // namespace tarnwick
