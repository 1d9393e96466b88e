// The dialects of each DDL feature: rows start from their parent's row, so
// a feature set for one dialect must not leak into its children.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dialect_type.h"
#include "generator/core/features.h"

namespace tarnwick {
namespace {

using D = DialectType;

// Asks one yes-or-no question of every dialect's DDL features and returns the names of those that
// answer yes. A sorted set is returned so that the order of the dialect enum has no effect on the
// comparison.
std::set<std::string> dialects_where(bool (*test)(const DdlFeatures&)) {
  std::set<std::string> out;
  // Turns each index into a dialect by a cast, which relies on the enum values running from 0 up
  // to kDialectCount without gaps. A new dialect inside that range is tested by every row without
  // a change here.
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const auto d = static_cast<D>(i);
    if (test(generator_features(d).ddl)) out.insert(std::string(dialect_name(d)));
  }
  return out;
}

// The set in a row is the complete answer, not a sample. A dialect that gains the feature by
// inheritance fails the row just as one that loses it does.
struct FeatureCase {
  const char* name;
  bool (*test)(const DdlFeatures&);
  // Names have to match what dialect_name returns, so the spelling is postgresql and not postgres.
  std::set<std::string> dialects;
};

// When a dialect is added, or the row it starts from changes, the sets to update are those of the
// features it ends up with. For example, modify_column holds for mysql and tidb but not for doris,
// starrocks or singlestore, which do share rename_without_to with mysql.
TEST(DdlFeatures, DialectSetsPerFeature) {
  // Some rows test that a feature is absent, because that set is the shorter one to list: "on
  // conflict refused" names materialize alone. The three rows on key_enforcement test different
  // values of one field, so no dialect can be in two of them. Moving databricks from NotEnforced
  // to Informational, the value spark has, would fail both rows.
  const FeatureCase cases[] = {
      {"select_into_ctas", [](const DdlFeatures& f) { return f.select_into_ctas; }, {"tsql"}},
      {"guarded_drop", [](const DdlFeatures& f) { return f.guarded_drop; }, {"tsql", "fabric"}},
      {"declare_int_as_integer", [](const DdlFeatures& f) { return f.declare_int_as_integer; }, {"tsql"}},
      {"computed type dropped", [](const DdlFeatures& f) { return !f.computed_column_keeps_type; }, {"tsql"}},
      {"lowercase_range_words", [](const DdlFeatures& f) { return f.lowercase_range_words; }, {"postgresql"}},
      {"truncate_star", [](const DdlFeatures& f) { return f.truncate_star; }, {"generic"}},
      {"like_in_parentheses",
       [](const DdlFeatures& f) { return f.like_in_parentheses; },
       {"postgresql", "trino", "presto", "redshift", "athena", "materialize", "risingwave", "cockroachdb"}},
      {"rename_to_bare_name",
       [](const DdlFeatures& f) { return f.rename_to_bare_name; },
       {"bigquery", "doris", "duckdb", "oracle", "postgresql", "redshift", "sqlite", "starrocks"}},
      {"rename_without_to",
       [](const DdlFeatures& f) { return f.rename_without_to; },
       {"mysql", "doris", "starrocks", "singlestore"}},
      {"set_properties_word",
       [](const DdlFeatures& f) { return f.set_properties_word; },
       {"trino", "presto"}},
      {"temporary_using_parquet",
       [](const DdlFeatures& f) { return f.temporary_using_parquet; },
       {"spark", "databricks"}},
      {"index_on_table", [](const DdlFeatures& f) { return f.index_on_table; }, {"hive"}},
      {"partition_by_word",
       [](const DdlFeatures& f) { return f.partition_by_word; },
       {"clickhouse", "teradata"}},
      {"modify_column", [](const DdlFeatures& f) { return f.modify_column; }, {"mysql", "tidb"}},
      {"not_for_replication", [](const DdlFeatures& f) { return f.not_for_replication; }, {"tsql", "fabric"}},
      {"tidb options written",
       [](const DdlFeatures& f) { return f.auto_random_options != TiDbOptionForm::Unsupported; },
       {"mysql", "tidb"}},
      {"upsert_statement", [](const DdlFeatures& f) { return f.upsert_statement; }, {"hana"}},
      {"on conflict refused", [](const DdlFeatures& f) { return !f.on_conflict; }, {"materialize"}},
      {"check_enforcement",
       [](const DdlFeatures& f) { return f.check_enforcement; },
       {"generic", "mysql", "doris", "starrocks", "singlestore", "tidb"}},
      {"conflict_resolutions",
       [](const DdlFeatures& f) { return f.conflict_resolutions; },
       {"generic", "sqlite"}},
      {"CHECK not read",
       [](const DdlFeatures& f) { return !f.constraints_read.check; },
       {"bigquery", "snowflake", "spark", "databricks", "redshift", "trino", "presto", "athena", "dune"}},
      {"deferrable_checks", [](const DdlFeatures& f) { return f.deferrable_checks; }, {"generic", "oracle"}},
      {"informational keys without a word",
       [](const DdlFeatures& f) { return f.key_enforcement == KeyEnforcement::Informational; },
       {"hive", "spark", "redshift"}},
      {"informational keys read NOT ENFORCED",
       [](const DdlFeatures& f) { return f.key_enforcement == KeyEnforcement::NotEnforced; },
       {"bigquery", "databricks"}},
      {"keys read ENFORCED and NOT ENFORCED",
       [](const DdlFeatures& f) { return f.key_enforcement == KeyEnforcement::Either; },
       {"generic", "snowflake"}},
      {"deferrable keys none",
       [](const DdlFeatures& f) { return f.deferrable_keys == DeferrableKeys::None; },
       {"mysql", "doris", "starrocks", "singlestore", "tidb", "bigquery", "duckdb", "hive", "spark",
        "redshift", "tsql", "fabric"}},
      {"transient_tables", [](const DdlFeatures& f) { return f.transient_tables; }, {"generic", "snowflake"}},
      {"shared_add_constraint",
       [](const DdlFeatures& f) { return f.shared_add_constraint; },
       {"tsql", "fabric"}},
      {"query_band_set_word", [](const DdlFeatures& f) { return f.query_band_set_word; }, {"teradata"}},
      {"engine_equals_without_spaces",
       [](const DdlFeatures& f) { return f.engine_equals_without_spaces; },
       {"clickhouse"}},
      {"describe_query_as_explain",
       [](const DdlFeatures& f) { return f.describe_query_as_explain; },
       {"postgresql", "redshift", "materialize", "risingwave", "cockroachdb", "sqlite", "hive", "trino",
        "presto", "athena", "dune", "vertica", "oracle"}},
  };
  // A failed EXPECT does not end the loop, so one run reports every feature that differs, each
  // with its name and both sets.
  for (const auto& c : cases) EXPECT_EQ(dialects_where(c.test), c.dialects) << c.name;
}

}  // namespace
}  // namespace tarnwick
