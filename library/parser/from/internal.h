// Small helpers shared by the FROM-item readers (not part of the parser's
// public surface).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/records_fwd.h"
#include "parser/core/helpers.h"
#include "parser/core/parser.h"

namespace tarnwick::parser_detail {

// The join hint after a join kind word: LOOP, HASH, REMOTE, or MERGE directly
// before JOIN; none (nothing consumed) otherwise.
std::optional<std::string> parse_join_hint(Parser& p);

// One expression, optionally wrapped in the ODBC escape { fn ... }; none
// when no expression starts at the cursor.
Result<std::optional<Expression>> parse_odbc_escape_expression(Parser& p);
// "(" and one of the dialect's table hints written without WITH: t (NOLOCK).
bool at_parenthesised_table_hints(const Parser& p);

}  // namespace tarnwick::parser_detail
