// Databricks: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_databricks_settings() {
  TokenizerSettings t = build_spark_tokenizer_settings();
  DialectSettings s = settings_for_target(DialectType::Databricks);
  set_identifier_quotes(s, U'`', U'`');
  s.tablesample_seed_keyword = "REPEATABLE";
  s.struct_field_type_separator = ": ";
  s.identifier_may_start_with_digit = true;
  s.function_body_as_keyword = false;
  s.table_comment_with_equals = false;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for Databricks targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_databricks(Expression expression) { return expression; }

}  // namespace tarnwick
