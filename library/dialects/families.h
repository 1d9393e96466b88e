// Common starts of dialect families whose members share settings but have
// no member that the others can start from.
#pragma once

#include "dialects/settings_builders.h"

namespace tarnwick {

// The MySQL-compatible engines (Doris, StarRocks, SingleStore, TiDB): block
// comments do not nest and identifiers are written in backquotes. MySQL
// itself differs in more than it shares with them (nested comments,
// double-quoted strings, backslash escapes and its generator choices), so it
// is not their parent.
inline DialectRow mysql_compatible_row() {
  DialectRow row;
  row.tokenizer.nested_comments = false;
  set_identifier_quotes(row.settings, U'`', U'`');
  return row;
}

// The T-SQL engines (T-SQL, Fabric): bracketed identifiers, hexadecimal
// literals with a bare 0x prefix as a string, no NULLS FIRST/LAST, no
// RECURSIVE keyword and no EXCEPT ALL / INTERSECT ALL.
inline DialectRow tsql_family_row() {
  DialectRow row;
  TokenizerSettings& t = row.tokenizer;
  t.identifier_quotes.insert(U'[', U']');
  t.hex_number_literals = true;
  t.bare_hex_prefix_is_string = true;
  DialectSettings& s = row.settings;
  set_identifier_quotes(s, U'[', U']');
  s.null_ordering_supported = false;
  s.with_recursive_keyword = false;
  s.set_operation_all_supported = false;
  return row;
}

}  // namespace tarnwick
