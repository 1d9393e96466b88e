// INSERT with its conflict clauses, and MERGE.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

class Parser;

// INSERT, with the cursor on the INSERT token.
Result<Expression> parse_insert(Parser& p);
// SQLite's conflict action after INSERT OR / UPDATE OR, with the cursor
// after OR: ABORT, FAIL, IGNORE, REPLACE or ROLLBACK. `statement` names the
// statement in the error for another word.
Result<std::string> parse_or_conflict_action(Parser& p, std::string_view statement);
// MERGE, with the cursor after the MERGE token.
Result<Expression> parse_merge(Parser& p);
// The items of one parenthesised VALUES row, after its "(" (the ")" is left
// for the caller).
Result<std::vector<Expression>> parse_values_row(Parser& p);
// The WHEN clauses of MERGE as one Whens node; none when no WHEN follows.
Result<std::optional<Expression>> parse_merge_whens(Parser& p);
// The items of an OUTPUT clause (after OUTPUT) and its optional INTO target.
Result<std::pair<std::vector<Expression>, std::optional<Expression>>> parse_output_list(Parser& p);
// INSERT ALL / INSERT FIRST, with the cursor after ALL or FIRST.
Result<Expression> parse_multitable_insert(Parser& p, std::vector<std::string> leading_comments,
                                           bool overwrite);

}  // namespace tarnwick
