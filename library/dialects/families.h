// Where the dialect rows of this layer start: common starts of dialect
// families whose members share settings but have no member that the others
// can start from, and `start_row`, the one rule every dialect file begins
// with.
#pragma once

#include <cstdint>

#include "dialect_type.h"
#include "dialects/settings_builders.h"

namespace tarnwick {

// The MySQL-compatible engines (Doris, StarRocks, SingleStore, TiDB): block
// comments do not nest and identifiers are written in backquotes. MySQL
// itself differs in more than it shares with them (double-quoted strings,
// backslash escapes and its generator choices), so it is not their parent.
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

// Where a dialect's row starts: the row of its parent in the dialect tree
// (`dialect_parent`), the base row for a root, or one of this layer's
// exceptions, which are all listed here.
enum class RowStart : std::uint8_t { Parent, Base, MySqlCompatible, TsqlFamily };

constexpr RowStart row_start(DialectType d) {
  switch (d) {
    // Athena reads with Hive's escapes and keeps QUALIFY and the constant
    // LIMIT as written, unlike Trino.
    case DialectType::Athena:
    // Redshift shares none of PostgreSQL's lexical additions (dollar
    // quotes, replication commands) and nests no comments.
    case DialectType::Redshift:
      return RowStart::Base;
    case DialectType::Doris:
    case DialectType::StarRocks:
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
