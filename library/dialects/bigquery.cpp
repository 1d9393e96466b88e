// BigQuery: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::BigQuery>() {
  DialectRow row = start_row<DialectType::BigQuery>();
  TokenizerSettings& t = row.tokenizer;
  t.identifier_quotes.erase(U'"');
  t.quotes.insert("\"", "\"");
  t.quotes.insert("'''", "'''");
  t.quotes.insert("\"\"\"", "\"\"\"");
  t.string_escapes = {U'\'', U'\\'};
  t.identifier_backslash_escapes = true;
  t.b_prefix_bytes = true;
  t.raw_string_prefix = true;
  t.hex_number_literals = true;
  t.hex_literal_is_number = true;
  t.hash_comments = true;
  t.hash_double_slash_comments = true;
  // Block comments end at the first */.
  t.nested_comments = false;
  DialectSettings& s = row.settings;
  set_identifier_quotes(s, U'`', U'`');
  s.json_object_key_separator = ",";
  s.table_properties_keyword = "OPTIONS";
  s.null_ordering_supported = false;
  s.null_treatment_inside_call = true;
  s.fold_constant_limit = true;
  // The other tables of an UPDATE in FROM; a DELETE has no USING, so the
  // rows it deletes are those an EXISTS of the joins finds.
  s.joined_dml_form = JoinedDmlForm::FromAndExists;
  s.plural_interval_units = false;
  s.table_alias_columns_supported = false;
  s.join_hints_supported = false;
  s.with_ordinality_keyword = false;
  s.literal_alias_as_identifier = false;
  s.set_operation_all_supported = false;
  s.function_name_case = FunctionNameCase::AsWritten;
  s.explode_unnest_form = ExplodeUnnestForm::GenerateArrayOffsets;
  return row;
}

}  // namespace tarnwick
