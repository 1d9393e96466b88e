// Spark: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

TokenizerSettings build_spark_tokenizer_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.identifier_quotes.clear();
  t.identifier_quotes.insert(U'`', U'`');
  t.quotes.insert("\"", "\"");
  t.keywords.insert("DIV", TokenType::Div);
  t.keywords.insert("REPAIR", TokenType::Command);
  t.keywords.insert("MSCK", TokenType::Command);
  t.string_escapes = {U'\'', U'\\'};
  t.number_suffixes.insert("L", "BIGINT");
  t.number_suffixes.insert("S", "SMALLINT");
  t.number_suffixes.insert("Y", "TINYINT");
  t.number_suffixes.insert("D", "DOUBLE");
  t.number_suffixes.insert("F", "FLOAT");
  t.number_suffixes.insert("BD", "DECIMAL");
  t.identifiers_can_start_with_digit = true;
  t.raw_string_backslash_quote = false;
  return t;
}

DialectSettingsPair init_spark_settings() {
  TokenizerSettings t = build_spark_tokenizer_settings();
  DialectSettings s = settings_for_target(DialectType::Spark);
  set_identifier_quotes(s, U'`', U'`');
  s.struct_field_type_separator = ": ";
  s.identifier_may_start_with_digit = true;
  s.tablesample_before_alias = true;
  s.join_hints_supported = false;
  s.table_comment_with_equals = false;
  s.tablesample_seed_keyword = "REPEATABLE";
  s.function_body_as_keyword = false;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for Spark targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_spark(Expression expression) { return expression; }

}  // namespace tarnwick
