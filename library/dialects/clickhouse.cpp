// ClickHouse: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::ClickHouse>() {
  DialectRow row = start_row<DialectType::ClickHouse>();
  TokenizerSettings& t = row.tokenizer;
  t.quotes.insert("$$", "$$");  // dollar-quoted strings
  t.string_escapes = {U'\'', U'\\'};
  t.identifier_backslash_escapes = true;
  t.identifiers_can_start_with_digit = true;
  t.hex_number_literals = true;
  t.hex_literal_is_number = true;
  t.hash_comments = true;
  t.hash_double_slash_comments = true;
  t.dollar_variables = true;
  t.format_raw_data = true;
  t.number_underscores_removed = true;
  t.backslash_before_last_quote_literal = true;
  DialectSettings& s = row.settings;
  s.default_nulls = DefaultNullsOrder::Last;
  s.localtime_takes_precision = true;
  // Deeply nested expressions are common in generated ClickHouse queries.
  s.max_ast_depth = 4096;
  s.max_function_call_depth = 512;
  s.tablesample_keyword = "SAMPLE";
  s.identifier_may_start_with_digit = true;
  s.tablesample_size_parenthesized = false;
  s.function_name_case = FunctionNameCase::AsWritten;
  s.order_by_all_form = OrderByAllForm::KeptUnlessDistinctOn;
  // Its UPDATE t SET ... WHERE and DELETE FROM t WHERE read the one table:
  // no FROM, USING or JOIN.
  s.joined_dml_form = JoinedDmlForm::Refused;
  return row;
}

}  // namespace tarnwick
