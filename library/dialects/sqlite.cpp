// SQLite: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::SQLite>() {
  DialectRow row = start_row<DialectType::SQLite>();
  TokenizerSettings& t = row.tokenizer;
  t.identifier_quotes.insert(U'[', U']');
  t.nested_comments = false;
  // Every character past ASCII is a letter of a name to the engine
  // (checked here): no curly quotes.
  t.curly_quotes = false;
  t.hex_number_literals = true;
  // 0x41 is the integer 65; X'41' is the blob.
  t.hex_literal_is_number = true;
  // 1d or 0b101 is an unrecognized token to SQLite, not 1 AS d.
  t.number_runs_into_word_refused = true;
  DialectSettings& s = row.settings;
  s.json_object_key_separator = ",";
  s.truth_text_is_number = true;
  s.table_alias_columns_supported = false;
  s.joined_dml_form = JoinedDmlForm::FromAndExists;
  // UPDATE and DELETE take ORDER BY and LIMIT only in a build with an option
  // that is off by default; the rows are named by rowid instead. A table
  // declared WITHOUT ROWID has none, but that is said in its DDL, which a
  // statement's transpile does not see: such tables are rare, and the
  // engine refuses the rowid rather than change other rows.
  s.dml_limit_row_identity = RowIdentity::Rowid;
  return row;
}

}  // namespace tarnwick
