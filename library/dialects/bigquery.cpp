// BigQuery: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

TokenizerSettings build_bigquery_tokenizer_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.identifier_quotes.erase(U'"');
  t.quotes.insert("\"", "\"");
  t.quotes.insert("'''", "'''");
  t.quotes.insert("\"\"\"", "\"\"\"");
  t.string_escapes = {U'\'', U'\\'};
  t.identifier_backslash_escapes = true;
  t.b_prefix_bytes = true;
  t.hex_number_literals = true;
  t.hex_literal_is_number = true;
  t.hash_comments = true;
  return t;
}

DialectSettingsPair init_bigquery_settings() {
  TokenizerSettings t = build_bigquery_tokenizer_settings();
  DialectSettings s = settings_for_target(DialectType::BigQuery);
  set_identifier_quotes(s, U'`', U'`');
  s.json_object_key_separator = ",";
  s.table_properties_keyword = "OPTIONS";
  s.null_ordering_supported = false;
  s.null_treatment_inside_call = true;
  s.fold_constant_limit = true;
  s.plural_interval_units = false;
  s.table_alias_columns_supported = false;
  s.join_hints_supported = false;
  s.with_ordinality_keyword = false;
  s.literal_alias_as_identifier = false;
  s.set_operation_all_supported = false;
  s.function_name_case = 2;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for BigQuery targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_bigquery(Expression expression) { return expression; }

}  // namespace tarnwick
