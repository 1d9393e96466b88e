// Snowflake: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Snowflake>() {
  DialectRow row = start_row<DialectType::Snowflake>();
  TokenizerSettings& t = row.tokenizer;
  t.quotes.insert("$$", "$$");
  // Only `$$` delimits a string: `$name` is a variable.
  t.dollar_quote_tags = false;
  t.comments.insert("//", std::nullopt);
  t.string_escapes = {U'\'', U'\\'};
  t.escape_follow_chars = {U'\'', U'"', U'\\', U'b', U'f', U'n', U'r', U't', U'0',
                           U'1',  U'2', U'3',  U'4', U'5', U'6', U'7', U'x', U'u'};
  t.nested_comments = false;
  DialectSettings& s = row.settings;
  s.default_nulls = DefaultNullsOrder::Large;
  s.json_object_key_separator = ",";
  s.insert_overwrite_phrase = " OVERWRITE INTO";
  s.fold_constant_limit = true;
  s.interval_unit_inside_string = true;
  s.join_hints_supported = false;
  s.create_table_copy_keyword = false;
  s.with_ordinality_keyword = false;
  s.merge_by_source_supported = false;
  s.set_operation_all_supported = false;
  s.order_by_all_form = OrderByAllForm::KeptUnlessAggregates;
  // The other tables of an UPDATE in FROM, of a DELETE in USING.
  s.joined_dml_form = JoinedDmlForm::FromAndUsing;
  return row;
}

}  // namespace tarnwick
