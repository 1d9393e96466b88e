// DATE_BIN as T-SQL's DATE_BUCKET, FETCH ... WITH TIES as TOP (n) WITH TIES,
// and OVERLAPS in the search conditions of every SELECT, for T-SQL-like
// targets; and the reading of a simple interval as a date part and a count.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes.h"
#include "tree/kind_set.h"

namespace tarnwick {

// A date part name ("WEEK", "DAY", "HOUR", "MINUTE", "SECOND" or
// "MILLISECOND") and a positive whole count.
using IntervalUnitAmount = std::pair<std::string, Expression>;

// The unit and amount of an interval given as a string ('15 minutes') or an
// INTERVAL node (INTERVAL '15' MINUTE); nothing for other units, amounts
// that are not positive whole numbers, or other forms.
std::optional<IntervalUnitAmount> interval_unit_and_amount(const Expression& e);
// "<count> <unit word>", split at Unicode white space.
std::optional<IntervalUnitAmount> split_interval_text(std::string_view text);
// A positive signed 64-bit decimal integer (optional sign, surrounding white
// space allowed) as a number literal without sign or leading zeros.
std::optional<Expression> parse_positive_integer_literal(std::string_view text);

// FETCH FIRST n [PERCENT] ROWS WITH TIES as TOP (n) [PERCENT] WITH TIES;
// nothing without WITH TIES or without a count.
std::optional<ast::Top> fetch_with_ties_to_top(ast::Fetch fetch);

// The engine callback of the three rewrites.
Result<Expression> tsql_date_bin_and_select_callback(Expression node);

// The kinds the callback looks at.
inline constexpr KindSet kDateBinAndSelectKinds{Kind::DateBin, Kind::Function, Kind::Select};

}  // namespace tarnwick
