// Redshift: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Redshift>() {
  DialectRow row = start_row<DialectType::Redshift>();
  TokenizerSettings& t = row.tokenizer;
  t.quotes.insert("$$", "$$");  // dollar-quoted strings
  t.keywords.insert("MINUS", TokenType::Except);
  t.nested_comments = false;
  // A `--` comment ends at a line feed or a carriage return: Redshift's
  // reader keeps PostgreSQL's lexical rules, where a newline is either.
  t.line_comment_ends = {U'\n', U'\r'};
  // ‘ ’ “ ” are letters of a name to PostgreSQL's lexical rules.
  t.curly_quotes = false;
  // Backslash escapes in strings (the generator doubles a backslash).
  t.string_escapes = {U'\'', U'\\'};
  t.escape_follow_chars = {U'b', U'f', U'n', U'r', U't'};
  DialectSettings& s = row.settings;
  s.concat_call_truth_is_letter = false;
  s.interval_unit_inside_string = true;
  s.locking_clauses_supported = false;
  s.outer_join_marker_supported = true;
  s.date_number_arithmetic_in_days = true;
  // The other tables of an UPDATE in FROM, of a DELETE in USING.
  s.joined_dml_form = JoinedDmlForm::FromAndUsing;
  return row;
}

}  // namespace tarnwick
