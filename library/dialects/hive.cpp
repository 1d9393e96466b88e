// Hive: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Hive>() {
  DialectRow row = start_row<DialectType::Hive>();
  TokenizerSettings& t = row.tokenizer;
  t.identifier_quotes.clear();
  t.identifier_quotes.insert(U'`', U'`');
  t.quotes.insert("\"", "\"");
  t.keywords.insert("DIV", TokenType::Div);
  t.keywords.insert("REPAIR", TokenType::Command);
  t.keywords.insert("MSCK", TokenType::Command);
  t.string_escapes = {U'\'', U'\\'};
  // A comment ends at the first */: comments do not nest.
  t.nested_comments = false;
  // A `--` comment ends at a line feed or a carriage return (the engine's
  // published grammar: a comment holds neither).
  t.line_comment_ends = {U'\n', U'\r'};
  t.number_suffixes.insert("L", "BIGINT");
  t.number_suffixes.insert("S", "SMALLINT");
  t.number_suffixes.insert("Y", "TINYINT");
  t.number_suffixes.insert("D", "DOUBLE");
  t.number_suffixes.insert("F", "FLOAT");
  t.number_suffixes.insert("BD", "DECIMAL");
  t.identifiers_can_start_with_digit = true;
  DialectSettings& s = row.settings;
  set_identifier_quotes(s, U'`', U'`');
  s.struct_field_type_separator = ": ";
  s.identifier_may_start_with_digit = true;
  s.identifier_may_start_with_underscore = false;
  s.identifier_ascii_only = true;  // Spark's and Databricks' too
  s.tablesample_before_alias = true;
  s.join_hints_supported = false;
  s.table_comment_with_equals = false;
  // Hive's LIMIT takes numbers only.
  s.fold_constant_limit = true;
  // Hive's grammar reads only -- comments.
  s.block_comments = false;
  // MERGE reads WHEN NOT MATCHED alone, with no BY TARGET or BY SOURCE.
  s.merge_by_source_supported = false;
  s.grouping_sets_after_columns = true;
  return row;
}

}  // namespace tarnwick
