// ClickHouse: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_clickhouse_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.string_escapes = {U'\'', U'\\'};
  t.identifier_backslash_escapes = true;
  t.identifiers_can_start_with_digit = true;
  t.hex_number_literals = true;
  t.hex_literal_is_number = true;
  t.hash_comments = true;
  t.dollar_variables = true;
  t.format_raw_data = true;
  t.number_underscores_removed = true;
  t.backslash_before_last_quote_literal = true;
  t.unterminated_string_allowed = true;
  DialectSettings s = settings_for_target(DialectType::ClickHouse);
  s.set_complexity_guard_options(ComplexityGuardOptions::defaults_for(DialectType::ClickHouse));
  s.tablesample_keyword = "SAMPLE";
  s.identifier_may_start_with_digit = true;
  s.tablesample_size_parenthesized = false;
  s.function_name_case = 2;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for ClickHouse targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_clickhouse(Expression expression) { return expression; }

}  // namespace tarnwick
