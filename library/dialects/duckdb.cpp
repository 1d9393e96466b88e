// DuckDB: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

TokenizerSettings build_duckdb_tokenizer_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.quotes.erase("\"\"\"");
  t.number_underscores_removed = true;
  t.double_slash_div = true;
  return t;
}

DialectSettingsPair init_duckdb_settings() {
  TokenizerSettings t = build_duckdb_tokenizer_settings();
  DialectSettings s = settings_for_target(DialectType::DuckDB);
  s.tablesample_seed_keyword = "REPEATABLE";
  s.json_object_key_separator = ",";
  s.null_treatment_inside_call = true;
  s.multi_argument_count_distinct = false;
  s.join_hints_supported = false;
  s.struct_literal_braces = true;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for DuckDB targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_duckdb(Expression expression) { return expression; }

}  // namespace tarnwick
