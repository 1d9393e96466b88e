// COMMENT ON, CREATE TASK and CREATE VIEW, and the entry that hands the
// statements of the table DDL and DML to their readers.
#pragma once

#include <optional>
#include <string>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

class Parser;

// COMMENT [IF EXISTS] ON [MATERIALIZED] kind name IS comment, with the
// cursor on COMMENT.
Result<Expression> parse_comment_on_statement(Parser& p);
// CREATE [OR REPLACE] TASK, with the cursor on the TASK word.
Result<Expression> parse_create_task(Parser& p, bool or_replace);
// The modifiers read before VIEW.
struct ViewModifiers {
  bool or_replace = false;
  bool or_alter = false;
  bool materialized = false;
  bool temporary = false;
  bool secure = false;
  std::optional<std::string> algorithm;
  std::optional<std::string> definer;
  std::optional<ast::ViewSecurity> security;
};
// CREATE ... VIEW, with the cursor on VIEW.
Result<Expression> parse_create_view(Parser& p, const ViewModifiers& modifiers);

// INSERT, MERGE, COMMENT ON and CREATE TABLE / VIEW / TASK at the cursor;
// none (nothing consumed) when the statement is none of these.
Result<std::optional<Expression>> parse_ddl_statement_opt(Parser& p);

}  // namespace tarnwick
