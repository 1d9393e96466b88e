// T-SQL: lexical and generator settings.
#include "dialects/settings_builders.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::TSQL>() {
  DialectRow row;
  TokenizerSettings& t = row.tokenizer;
  t.identifier_quotes.insert(U'[', U']');
  t.hex_number_literals = true;
  t.bare_hex_prefix_is_string = true;
  DialectSettings& s = row.settings;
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
  s.limit_style = LimitStyle::Top;
  return row;
}

}  // namespace tarnwick
