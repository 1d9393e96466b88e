// The common start of the MySQL-compatible engines (Doris, StarRocks,
// SingleStore, TiDB): block comments do not nest and identifiers are written
// in backquotes. MySQL itself differs in more than it shares with them
// (nested comments, double-quoted strings, backslash escapes and its
// generator choices), so it is not their parent.
#pragma once

#include "dialects/settings_builders.h"

namespace tarnwick {

inline DialectRow mysql_family_row() {
  DialectRow row;
  row.tokenizer.nested_comments = false;
  set_identifier_quotes(row.settings, U'`', U'`');
  return row;
}

}  // namespace tarnwick
