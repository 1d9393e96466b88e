// Reserved-word sets of the target dialects (lower-case words).
#pragma once

#include <optional>
#include <string_view>

#include "dialect_type.h"
#include "tokens/word_set.h"

namespace tarnwick {

// Each set is built once, on first use; a derived set builds its base first.
const WordSet& reserved_words_default();
const WordSet& reserved_words_sqlite();
const WordSet& reserved_words_redshift();
const WordSet& reserved_words_starrocks();
const WordSet& reserved_words_postgresql();
const WordSet& reserved_words_duckdb();
const WordSet& reserved_words_bigquery();
const WordSet& reserved_words_trino();
const WordSet& reserved_words_mysql();
const WordSet& reserved_words_doris();
const WordSet& reserved_words_singlestore();
const WordSet& reserved_words_teradata();

// The set a target dialect quotes by (its feature row's `reserved_words`);
// none for the targets without one (generic, snowflake, hive, spark, tsql,
// oracle, clickhouse, databricks, solr, fabric) and for generation
// without a target.
const WordSet* reserved_words_for_target(std::optional<DialectType> target);

// Whether `name` (any case) is a reserved word of `target`. Names longer
// than 128 bytes are never reserved.
bool is_reserved_word(std::string_view name, std::optional<DialectType> target);

}  // namespace tarnwick
