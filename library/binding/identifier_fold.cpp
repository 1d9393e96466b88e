#include "binding/identifier_fold.h"

#include "dialect_set.h"
#include "unicode_case.h"

namespace tarnwick {
namespace {

using D = DialectType;

constexpr DialectSet kQuotedNamesFolded{D::BigQuery, D::DuckDB, D::SQLite,   D::Hive,      D::Spark,
                                        D::Trino,    D::Presto, D::Redshift, D::Databricks};
constexpr DialectSet kNamesKeepCase{D::MySQL, D::ClickHouse};
constexpr DialectSet kNamesUpper{D::Snowflake, D::Oracle, D::Exasol, D::Hana};

}  // namespace

std::string fold_bound_name(std::string_view name, bool quoted, std::optional<DialectType> dialect) {
  if (kNamesKeepCase.contains(dialect) || (quoted && !kQuotedNamesFolded.contains(dialect))) {
    return std::string(name);
  }
  return kNamesUpper.contains(dialect) ? unicode_upper(name) : unicode_lower(name);
}

}  // namespace tarnwick
