// DuckDB: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::DuckDB>() {
  DialectRow row = start_row<DialectType::DuckDB>();
  TokenizerSettings& t = row.tokenizer;
  t.quotes.insert("$$", "$$");    // dollar-quoted strings
  t.escape_string_prefix = true;  // E'...' escape strings
  // A `--` comment ends at a line feed or a carriage return (DuckDB's
  // reader takes PostgreSQL's lexical rules; its statement extraction
  // here finds two statements in `SELECT 1 -- x<CR>; SELECT 2`).
  t.line_comment_ends = {U'\n', U'\r'};
  // ‘ ’ “ ” are letters of a name to the engine, as to PostgreSQL.
  t.curly_quotes = false;
  t.number_underscores_removed = true;
  t.double_slash_div = true;
  DialectSettings& s = row.settings;
  s.default_nulls = DefaultNullsOrder::Last;
  s.tablesample_seed_keyword = "REPEATABLE";
  s.json_object_key_separator = ",";
  s.null_treatment_inside_call = true;
  s.multi_argument_count_distinct = false;
  s.join_hints_supported = false;
  s.struct_literal_braces = true;
  s.order_by_all_form = OrderByAllForm::Kept;
  s.joined_dml_form = JoinedDmlForm::FromAndUsing;
  s.dml_limit_row_identity = RowIdentity::Rowid;
  s.distinct_on_beside_order_by_all = true;
  return row;
}

}  // namespace tarnwick
