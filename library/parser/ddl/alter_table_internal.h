// The action families of ALTER TABLE, shared between the alter_table*.cpp
// files. Each reader is entered where its comment says and returns the
// action or the first error; nothing partial is returned.
#pragma once

#include <string>
#include <vector>

#include "error.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/records_fwd.h"
#include "parser/statements/statements.h"

namespace tarnwick {

class Parser;

namespace alter_detail {

using Action = ast::AlterTableAction;

// A `Raw` action holding `sql`.
inline Action raw_action(std::string sql) { return Action(Action::Raw{std::move(sql)}); }

// How a raw action is collected from the tokens.
struct RawCollect {
  // A comma at parenthesis depth 0 does not end the action.
  bool commas_pass = false;
  // Any comma ends the action, whatever the depth.
  bool any_comma_ends = false;
  // A ")" that would take the depth below zero ends the action (consumed,
  // not kept).
  bool stop_below_zero = false;
  // Quoted names between backticks instead of double quotes.
  bool backtick_names = false;
};

// `lead` (words the caller consumed) and the tokens up to ";", the end, or
// a comma as `how` says, joined into one SQL text. Strings and quoted names
// are written back through the one quoting routine.
Result<std::string> collect_raw_action(Parser& p, std::vector<RawToken> lead, RawCollect how);

// [CONSTRAINT name] followed by a table constraint.
Result<ast::TableConstraint> parse_named_table_constraint(Parser& p);

// [IF NOT EXISTS] column [FIRST | AFTER name[.name]]: the column of ADD
// COLUMN, and each further column written after it without ADD.
Result<Action> parse_add_single_column(Parser& p);
// ADD COLUMNS (column [FIRST | AFTER name], ...) [CASCADE], at ADD (where
// a listed column may name its place): one ADD COLUMNS action, or, where a
// column names its place, one added column each.
Status parse_add_columns_with_places(Parser& p, std::vector<Action>& actions);

// The families, each after its leading word has been consumed (SET: cursor
// on SET).
Result<Action> parse_add_action(Parser& p);
Result<Action> parse_drop_action(Parser& p);
Result<Action> parse_alter_action(Parser& p);
Result<Action> parse_rename_action(Parser& p);
Result<Action> parse_set_action(Parser& p);
Result<Action> parse_unset_action(Parser& p);
Result<Action> parse_modify_action(Parser& p);
Result<Action> parse_change_action(Parser& p);
// CONSTRAINT, DELETE, FOREIGN KEY, PRIMARY KEY or UNIQUE (cursor on it).
Result<Action> parse_constraint_or_delete_action(Parser& p);
Result<Action> parse_swap_action(Parser& p);
Result<Action> parse_cluster_action(Parser& p);
// AUTO_INCREMENT and REPLACE (cursor on the keyword).
Result<Action> parse_auto_increment_action(Parser& p);
Result<Action> parse_replace_action(Parser& p);

}  // namespace alter_detail
}  // namespace tarnwick
