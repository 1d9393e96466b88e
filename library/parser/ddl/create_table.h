// CREATE TABLE: the statement and the shared readers of the table DDL that
// the rest of the parser calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

class Parser;
namespace ast {
struct Identifier;
}
enum class TidbOptionContext : std::uint8_t;

// The table definition after CREATE [modifiers] (the cursor on TABLE, or on
// DICTIONARY / the name for dictionaries). `table_modifier` is the table-kind
// word the caller consumed, in upper case (EXTERNAL, DYNAMIC, DICTIONARY ...).
Result<Expression> parse_create_table(Parser& p, bool or_replace, bool temporary,
                                      std::vector<std::string> modifiers,
                                      std::optional<std::string> table_modifier);
// One column definition of a parenthesised column list; none when the
// tokens do not start one.
Result<std::optional<Expression>> parse_schema_column_def(Parser& p);
// One constraint at the start of a column-list entry; none when no
// constraint keyword follows.
Result<std::optional<Expression>> parse_column_constraint(Parser& p);
// TiDB option comments after the previous token and before the current one.
std::vector<std::string> collect_tidb_option_texts(Parser& p, TidbOptionContext context);

}  // namespace tarnwick
