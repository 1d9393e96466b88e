// The per-dialect settings builders and the dialects' write-side transforms.
//
// Each dialect file (postgresql.cpp, mysql.cpp, ...) defines its slot
// initialiser `init_<name>_settings`, which builds the dialect's pair of
// shared records, and its transform `transform_for_<name>`. The registry in
// mod.cpp calls each initialiser once per process.
#pragma once

#include <memory>

#include "dialects/dialect_settings.h"
#include "dialects/dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "tokens/tokenizer_settings.h"

namespace tarnwick {

// A dialect's two shared, immutable settings records.
struct DialectSettingsPair {
  std::shared_ptr<const TokenizerSettings> tokenizer;
  std::shared_ptr<const DialectSettings> settings;
};

// Moves both records into shared ownership (tokenizer side first).
inline DialectSettingsPair make_settings_pair(TokenizerSettings tokenizer, DialectSettings settings) {
  DialectSettingsPair pair;
  pair.tokenizer = std::make_shared<const TokenizerSettings>(std::move(tokenizer));
  pair.settings = std::make_shared<const DialectSettings>(std::move(settings));
  return pair;
}

// A base generator record naming `type` as its target.
inline DialectSettings settings_for_target(DialectType type) {
  DialectSettings s;
  s.target_dialect = type;
  return s;
}

// Sets the identifier quotes and the member-access name quote together.
inline void set_identifier_quotes(DialectSettings& s, char32_t open, char32_t close) {
  s.identifier_quote_start = open;
  s.identifier_quote_end = close;
  s.name_quote = open;
}

// Tokenizer-settings builders of the dialects with larger lexical changes.
TokenizerSettings build_postgresql_tokenizer_settings();
TokenizerSettings build_mysql_tokenizer_settings();
TokenizerSettings build_bigquery_tokenizer_settings();
TokenizerSettings build_snowflake_tokenizer_settings();
TokenizerSettings build_duckdb_tokenizer_settings();
TokenizerSettings build_hive_tokenizer_settings();
TokenizerSettings build_spark_tokenizer_settings();  // spark and databricks
TokenizerSettings build_teradata_tokenizer_settings();
TokenizerSettings build_starrocks_tokenizer_settings();

// The identity transform (generic, hana).
Result<Expression> identity_transform(Expression expression);

// Athena quotes identifiers by statement kind.
DialectSettings athena_settings_for_statement(const Expression& statement);

// Slot initialisers: build the dialect's pair of records.
#define TW_DIALECT_INIT(name) DialectSettingsPair init_##name##_settings();
// Write-side transforms. generic and hana keep the identity transform and
// dune shares trino's, so those three declare none.
#define TW_DIALECT_TRANSFORM(name) Result<Expression> transform_for_##name(Expression expression);
#define TW_DIALECT_DECLARATIONS(name) TW_DIALECT_INIT(name) TW_DIALECT_TRANSFORM(name)

TW_DIALECT_INIT(generic)
TW_DIALECT_DECLARATIONS(postgresql)
TW_DIALECT_DECLARATIONS(mysql)
TW_DIALECT_DECLARATIONS(bigquery)
TW_DIALECT_DECLARATIONS(snowflake)
TW_DIALECT_DECLARATIONS(duckdb)
TW_DIALECT_DECLARATIONS(sqlite)
TW_DIALECT_DECLARATIONS(hive)
TW_DIALECT_DECLARATIONS(spark)
TW_DIALECT_DECLARATIONS(trino)
TW_DIALECT_DECLARATIONS(presto)
TW_DIALECT_DECLARATIONS(redshift)
TW_DIALECT_DECLARATIONS(tsql)
TW_DIALECT_DECLARATIONS(oracle)
TW_DIALECT_DECLARATIONS(clickhouse)
TW_DIALECT_DECLARATIONS(databricks)
TW_DIALECT_DECLARATIONS(athena)
TW_DIALECT_DECLARATIONS(teradata)
TW_DIALECT_DECLARATIONS(doris)
TW_DIALECT_DECLARATIONS(starrocks)
TW_DIALECT_DECLARATIONS(materialize)
TW_DIALECT_DECLARATIONS(risingwave)
TW_DIALECT_DECLARATIONS(singlestore)
TW_DIALECT_DECLARATIONS(cockroachdb)
TW_DIALECT_DECLARATIONS(tidb)
TW_DIALECT_DECLARATIONS(druid)
TW_DIALECT_DECLARATIONS(solr)
TW_DIALECT_DECLARATIONS(tableau)
TW_DIALECT_INIT(dune)
TW_DIALECT_DECLARATIONS(fabric)
TW_DIALECT_DECLARATIONS(drill)
TW_DIALECT_DECLARATIONS(dremio)
TW_DIALECT_DECLARATIONS(exasol)
TW_DIALECT_DECLARATIONS(datafusion)
TW_DIALECT_INIT(hana)
TW_DIALECT_DECLARATIONS(vertica)

#undef TW_DIALECT_DECLARATIONS
#undef TW_DIALECT_TRANSFORM
#undef TW_DIALECT_INIT

}  // namespace tarnwick
