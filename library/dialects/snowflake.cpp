// Snowflake: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

TokenizerSettings build_snowflake_tokenizer_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.quotes.insert("$$", "$$");
  t.comments.insert("//", std::nullopt);
  t.string_escapes = {U'\'', U'\\'};
  t.escape_follow_chars = {U'\'', U'"', U'\\', U'b', U'f', U'n', U'r', U't', U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'x', U'u'};
  t.nested_comments = false;
  return t;
}

DialectSettingsPair init_snowflake_settings() {
  TokenizerSettings t = build_snowflake_tokenizer_settings();
  DialectSettings s = settings_for_target(DialectType::Snowflake);
  s.json_object_key_separator = ",";
  s.insert_overwrite_phrase = " OVERWRITE INTO";
  s.fold_constant_limit = true;
  s.interval_unit_inside_string = true;
  s.join_hints_supported = false;
  s.create_table_copy_keyword = false;
  s.with_ordinality_keyword = false;
  s.merge_by_source_supported = false;
  s.set_operation_all_supported = false;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for Snowflake targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_snowflake(Expression expression) { return expression; }

}  // namespace tarnwick
