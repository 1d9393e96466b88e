// PostgreSQL: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::PostgreSQL>() {
  DialectRow row = start_row<DialectType::PostgreSQL>();
  TokenizerSettings& t = row.tokenizer;
  t.quotes.insert("$$", "$$");
  t.escape_string_prefix = true;  // E'...' escape strings
  // A `--` comment ends at a line feed or a carriage return (the
  // engine's lexical rules: a newline is either; PostgreSQL 15 here runs
  // `SELECT 1 -- x<CR>; SELECT 2` as two statements).
  t.line_comment_ends = {U'\n', U'\r'};
  // ‘ ’ “ ” are letters of a name to the engine (`SELECT 1 AS “a; SELECT
  // 2` runs two statements on PostgreSQL 15 here): no curly quotes.
  t.curly_quotes = false;
  // 0x41 or 1d is trailing junk after a number to PostgreSQL (15; 16 reads
  // 0x41 as 65), never 0 AS x41.
  t.number_runs_into_word_refused = true;
  t.keywords.insert("EXEC", TokenType::Command);
  t.keywords.insert("BASE_BACKUP", TokenType::Command);
  t.keywords.insert("CREATE_REPLICATION_SLOT", TokenType::Command);
  t.keywords.insert("DROP_REPLICATION_SLOT", TokenType::Command);
  t.keywords.insert("IDENTIFY_SYSTEM", TokenType::Command);
  t.keywords.insert("READ_REPLICATION_SLOT", TokenType::Command);
  t.keywords.insert("START_REPLICATION", TokenType::Command);
  t.keywords.insert("TIMELINE_HISTORY", TokenType::Command);
  DialectSettings& s = row.settings;
  s.tablesample_seed_keyword = "REPEATABLE";
  s.interval_unit_inside_string = true;
  s.multi_argument_count_distinct = false;
  s.join_hints_supported = false;
  s.one_sided_frame_as_between = true;
  s.joined_dml_form = JoinedDmlForm::FromAndUsing;
  s.dml_limit_row_identity = RowIdentity::TableOidAndCtid;
  s.date_number_arithmetic_in_days = true;
  s.concat_call_truth_is_letter = true;
  s.distinct_on_beside_order_by_all = true;
  return row;
}

}  // namespace tarnwick
