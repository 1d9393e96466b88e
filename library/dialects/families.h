// Where the dialect rows of this layer start: common starts of dialect
// families whose members share settings but have no member that the others
// can start from, and `start_row`, the one rule every dialect file begins
// with.
#pragma once

#include <cstdint>

#include "dialect_type.h"
#include "dialects/settings_builders.h"

namespace tarnwick {

// MySQL's strings, which the MySQL-compatible engines read too: `"`
// delimits a string, and a backslash escapes as in MySQL.
inline void mysql_strings(TokenizerSettings& t) {
  t.identifier_quotes.erase(U'"');
  t.quotes.insert("\"", "\"");
  t.string_escapes = {U'\'', U'\\'};
  t.escape_follow_chars = {U'0', U'b', U'n', U'r', U't', U'Z', U'%', U'_'};
}

// MySQL's line comments, where the engine's reader follows MySQL's: `#` to
// the end of the line, and `--` only before a blank or a control character
// (`--x` is two minus signs).
inline void mysql_line_comments(TokenizerSettings& t) {
  t.hash_comments = true;
  t.dash_comment_needs_blank = true;
}

// The MySQL-compatible engines (Doris, SingleStore, TiDB, and StarRocks
// through Doris's row): block comments do not nest, strings are MySQL's and
// identifiers are written in backquotes. MySQL itself differs in more than
// it shares with them (its keywords, names and generator choices), so it is
// not their parent.
inline DialectRow mysql_compatible_row() {
  DialectRow row;
  row.tokenizer.nested_comments = false;
  // U+0080 to U+FFFF may stand in a name, as in MySQL: no curly quotes.
  row.tokenizer.curly_quotes = false;
  mysql_strings(row.tokenizer);
  set_identifier_quotes(row.settings, U'`', U'`');
  return row;
}

// The T-SQL engines (T-SQL, Fabric): bracketed identifiers, hexadecimal
// literals with a bare 0x prefix as a string, no NULLS FIRST/LAST, no
// RECURSIVE keyword, no EXCEPT ALL / INTERSECT ALL, an UPDATE target
// aliased in its FROM alone, a DELETE target named before its FROM, and
// ALTER TABLE ... ADD with no COLUMN word.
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
  s.update_target_alias_in_from = true;
  s.delete_target_before_from = true;
  s.add_column_keyword = false;
  return row;
}

// Where a dialect's row starts: the row of its parent in the dialect tree
// (`dialect_parent`), the base row for a root, or one of this layer's
// exceptions, which are all listed here.
enum class RowStart : std::uint8_t { Parent, Base, MySqlCompatible, TsqlFamily };

constexpr RowStart row_start(DialectType d) {
  switch (d) {
    // Athena keeps QUALIFY and the constant LIMIT as written, unlike Trino.
    case DialectType::Athena:
    // Redshift shares none of PostgreSQL's lexical additions (dollar
    // quotes, replication commands) and nests no comments.
    case DialectType::Redshift:
      return RowStart::Base;
    case DialectType::Doris:
    case DialectType::SingleStore:
    case DialectType::TiDB:
      return RowStart::MySqlCompatible;
    case DialectType::TSQL:
    case DialectType::Fabric:
      return RowStart::TsqlFamily;
    default:
      return RowStart::Parent;
  }
}

// The row that `dialect_row<Type>()` starts from.
template <DialectType Type>
DialectRow start_row() {
  constexpr RowStart start = row_start(Type);
  constexpr auto parent = dialect_parent(Type);
  if constexpr (start == RowStart::MySqlCompatible) {
    return mysql_compatible_row();
  } else if constexpr (start == RowStart::TsqlFamily) {
    return tsql_family_row();
  } else if constexpr (start == RowStart::Parent && parent.has_value()) {
    return dialect_row<*parent>();
  } else {
    return DialectRow{};
  }
}

}  // namespace tarnwick
