// The statement rules of each dialect's reader: the word lists that decide
// how a statement or a table is read, and whether a statement may be a bare
// expression. Kept apart from the feature switches (`features.h`) so that
// only the readers that use them include them. Each row is built from its
// parent's at compile time; readers ask `statement_rules(p)`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dialect_type.h"
#include "parser/core/parser.h"

namespace tarnwick {

// A fixed list of upper-case words in a dialect's row (empty by default).
struct WordList {
  const std::string_view* words = nullptr;
  std::size_t size = 0;

  constexpr WordList() = default;
  template <std::size_t N>
  constexpr WordList(const std::array<std::string_view, N>& list)  // NOLINT(runtime/explicit)
      : words(list.data()), size(N) {}
  constexpr const std::string_view* begin() const { return words; }
  constexpr const std::string_view* end() const { return words + size; }
  // The word, compared without case, is on the list.
  bool contains(std::string_view word) const;
};

struct StatementRules {
  // A statement may be a bare expression (x + 1, a lone name, IF c THEN a
  // END): the library's own reading, through which parse and transpile also
  // take an expression. No dialect runs such a statement: there a statement
  // that opens like a procedural one (IF c THEN ...) is kept as its text, a
  // word no statement opens with followed by a name is an error, and a
  // corpus statement read as an expression is a statement misread (other
  // expressions are still read, for the expression callers).
  bool bare_expression_statements = false;
  // Table hints that may follow a table name in parentheses without WITH:
  // t (NOLOCK) is read as t WITH (NOLOCK), not as a call.
  WordList parenthesised_table_hints;
  // Statement words of the dialect that no statement reader models (CLUSTER
  // t, RESIGNAL, RAISERROR (...)): a statement opening with one is kept as
  // its text, never read as an expression.
  WordList command_words;
  // A grantee of GRANT and REVOKE may be an account, user@host: the user a
  // name or a string, then "@" and the host, a name or a string. The writer
  // gives such a target both parts as strings ('u'@'h'); a target without
  // accounts has no form for one with a host.
  // The statements of accounts (CREATE, ALTER, DROP and RENAME USER, SET
  // PASSWORD) are read too: kept as their text, each account in it written
  // as a grantee is for such a target.
  bool account_names = false;
  // A user grantee may be written after the word USER (TO USER u, beside
  // TO ROLE r); such a target is given the word before every grantee that
  // is no role.
  bool user_grantee_word = false;
  // How many parts a table's name takes: 3 (catalog, schema and name) or 2
  // (a database or schema, and the name). The reader takes three parts
  // everywhere; the writer reports a name of three that another dialect's
  // tree holds for a target of two.
  std::uint8_t table_name_parts = 3;
  // DESCRIBE t c describes one column of the table (MySQL's also takes a
  // pattern of column names, 'a%'); the writer reports a described column
  // to a target without one.
  bool describe_column = false;
  // The described column may be a pattern of names, a string (MySQL's
  // DESCRIBE t 'a%'); the writer reports one to a target without.
  bool describe_column_pattern = false;
  // The kinds of object DESCRIBE names (TABLE, DATABASE, FUNCTION, ...)
  // where the dialect reads only these; empty: every kind the reader takes.
  // The writer reports another kind to such a target, and the properties
  // after the name (Snowflake's DESCRIBE TABLE t TYPE = STAGE), which none
  // of them reads.
  WordList describe_kinds;
  // The leading words of the ALTER TABLE actions the reader keeps as their
  // text that the dialect reads as written (Oracle's MODIFY (c type, ...),
  // Hive's SET TBLPROPERTIES (...)): another such action, read in another
  // family, is reported to it.
  WordList alter_action_text_words;
};

// The row of a dialect; built once, never changed.
const StatementRules& statement_rules(DialectType dialect);
// The read dialect's row (the generic row when no dialect is set).
inline const StatementRules& statement_rules(const Parser& p) {
  return statement_rules(p.dialect().value_or(DialectType::Generic));
}

}  // namespace tarnwick
