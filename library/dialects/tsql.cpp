// T-SQL: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_tsql_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.identifier_quotes.insert(U'[', U']');
  t.hex_number_literals = true;
  t.bare_hex_prefix_is_string = true;
  DialectSettings s = settings_for_target(DialectType::TSQL);
  set_identifier_quotes(s, U'[', U']');
  s.tablesample_seed_keyword = "REPEATABLE";
  s.null_ordering_supported = false;
  s.with_recursive_keyword = false;
  s.multi_argument_count_distinct = false;
  s.locking_clauses_supported = false;
  s.add_column_keyword = false;
  s.parameter_default_with_equals = true;
  s.column_constraint_scan = false;
  s.set_operation_all_supported = false;
  s.limit_style = 1;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for T-SQL targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_tsql(Expression expression) { return expression; }

}  // namespace tarnwick
