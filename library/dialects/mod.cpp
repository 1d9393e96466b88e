// The dialect registry.
#include "dialects/mod.h"

#include <array>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "dialects/settings_builders.h"
#include "text.h"

namespace tarnwick {
namespace {

// One slot per dialect: the initialiser runs once, on the first request for
// that dialect (a function-local static per instantiation, so the 36 slots
// have independent once-guards and never wait for one another).
template <DialectSettingsPair (*Init)()>
const DialectSettingsPair& slot() {
  static const DialectSettingsPair pair = Init();
  return pair;
}

struct SlotEntry {
  const DialectSettingsPair& (*settings)();
  DialectTransform transform;
};

// Indexed by DialectType. The transforms live in the dialect files; generic
// and hana keep the identity transform, dune shares trino's.
constexpr std::array<SlotEntry, kDialectCount> kSlots = {{
    {&slot<init_generic_settings>, &identity_transform},
    {&slot<init_postgresql_settings>, &transform_for_postgresql},
    {&slot<init_mysql_settings>, &transform_for_mysql},
    {&slot<init_bigquery_settings>, &transform_for_bigquery},
    {&slot<init_snowflake_settings>, &transform_for_snowflake},
    {&slot<init_duckdb_settings>, &transform_for_duckdb},
    {&slot<init_sqlite_settings>, &transform_for_sqlite},
    {&slot<init_hive_settings>, &transform_for_hive},
    {&slot<init_spark_settings>, &transform_for_spark},
    {&slot<init_trino_settings>, &transform_for_trino},
    {&slot<init_presto_settings>, &transform_for_presto},
    {&slot<init_redshift_settings>, &transform_for_redshift},
    {&slot<init_tsql_settings>, &transform_for_tsql},
    {&slot<init_oracle_settings>, &transform_for_oracle},
    {&slot<init_clickhouse_settings>, &transform_for_clickhouse},
    {&slot<init_databricks_settings>, &transform_for_databricks},
    {&slot<init_athena_settings>, &transform_for_athena},
    {&slot<init_teradata_settings>, &transform_for_teradata},
    {&slot<init_doris_settings>, &transform_for_doris},
    {&slot<init_starrocks_settings>, &transform_for_starrocks},
    {&slot<init_materialize_settings>, &transform_for_materialize},
    {&slot<init_risingwave_settings>, &transform_for_risingwave},
    {&slot<init_singlestore_settings>, &transform_for_singlestore},
    {&slot<init_cockroachdb_settings>, &transform_for_cockroachdb},
    {&slot<init_tidb_settings>, &transform_for_tidb},
    {&slot<init_druid_settings>, &transform_for_druid},
    {&slot<init_solr_settings>, &transform_for_solr},
    {&slot<init_tableau_settings>, &transform_for_tableau},
    {&slot<init_dune_settings>, &transform_for_trino},
    {&slot<init_fabric_settings>, &transform_for_fabric},
    {&slot<init_drill_settings>, &transform_for_drill},
    {&slot<init_dremio_settings>, &transform_for_dremio},
    {&slot<init_exasol_settings>, &transform_for_exasol},
    {&slot<init_datafusion_settings>, &transform_for_datafusion},
    {&slot<init_hana_settings>, &identity_transform},
    {&slot<init_vertica_settings>, &transform_for_vertica},
}};

// Names accepted besides the 36 dialect names (compared lower-cased).
struct Alias {
  std::string_view name;
  DialectType type;
};
constexpr std::array<Alias, 10> kAliases = {{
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
}};

// Dialects registered under extra names. Nothing in the system registers
// one, so the table stays empty; lookups read it under the shared lock.
struct ExtraDialects {
  std::shared_mutex lock;
  std::unordered_map<std::string, Dialect> dialects;
};

ExtraDialects& init_extra_dialects() {
  static ExtraDialects table;
  return table;
}

}  // namespace

Result<Expression> identity_transform(Expression expression) { return expression; }

Dialect dialect_for_type(DialectType type) {
  const SlotEntry& entry = kSlots[static_cast<std::size_t>(type)];
  const DialectSettingsPair& pair = entry.settings();
  Dialect d;
  d.tokenizer_settings = pair.tokenizer;
  d.settings = pair.settings;
  d.transform = entry.transform;
  d.dialect_type = type;
  return d;
}

Result<DialectType> parse_dialect_name(std::string_view name) {
  if (name.empty()) return DialectType::Generic;
  // Longer than every accepted name: no need to fold it.
  if (name.size() <= 32) {
    char buffer[32];
    const std::string_view lower = fold_lower_into(name, buffer);
    if (auto type = dialect_from_serialized_name(lower)) return *type;
    for (const Alias& alias : kAliases) {
      if (alias.name == lower) return alias.type;
    }
  }
  return Error::parse("Unknown dialect: " + std::string(name), 0, 0, 0, 0);
}

std::optional<Dialect> lookup_dialect(std::string_view name) {
  auto type = parse_dialect_name(name);
  if (type.ok()) {
    Dialect d = dialect_for_type(*type);
    if (*type == DialectType::Athena) d.settings_for_statement = &athena_settings_for_statement;
    return d;
  }
  ExtraDialects& extra = init_extra_dialects();
  std::shared_lock guard(extra.lock);
  auto it = extra.dialects.find(std::string(name));
  if (it == extra.dialects.end()) return std::nullopt;
  return it->second;
}

}  // namespace tarnwick
