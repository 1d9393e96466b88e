// MySQL: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::MySQL>() {
  DialectRow row = start_row<DialectType::MySQL>();
  TokenizerSettings& t = row.tokenizer;
  mysql_strings(t);
  mysql_line_comments(t);
  // U+0080 to U+FFFF may stand in a name without quotes (the engine's
  // documented identifier characters; MariaDB runs `SELECT 1 AS “a;
  // SELECT 2` as two statements): no curly quotes.
  t.curly_quotes = false;
  t.keywords.insert("XOR", TokenType::Xor);
  t.identifiers_can_start_with_digit = true;
  t.hex_number_literals = true;
  t.double_ampersand_is_and = true;
  // Block comments end at the first */, and /*! ... */ bodies are code.
  t.nested_comments = false;
  t.executable_comments = true;
  DialectSettings& s = row.settings;
  set_identifier_quotes(s, U'`', U'`');
  s.identifier_may_start_with_digit = true;
  s.truth_text_is_number = true;
  s.null_ordering_supported = false;
  s.fold_constant_limit = true;
  s.tablesample_size_parenthesized = false;
  s.table_alias_columns_supported = false;
  // INTERVAL 5 DAY: MySQL reads no plural unit.
  s.plural_interval_units = false;
  s.nulls_follow_sort_direction = true;
  s.update_set_reads_new_values = true;
  // An alias after DELETE's lone table is MySQL 8's alone (MariaDB refuses
  // it); the form naming the target before FROM is read by both.
  s.delete_target_before_from = true;
  return row;
}

}  // namespace tarnwick
