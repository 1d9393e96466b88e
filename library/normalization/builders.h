// Replacement expressions the aggregate, collection and scalar normalizers
// build: CONCAT as + or || chains or over VARCHAR casts, minus one with
// constant folding, the one-place DECIMAL casts, the 64-bit random integer,
// the calendar date of a point in time as seen in a time zone, and the
// scalar subquery of a recursive CTE.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// CONCAT(a1, ..., an) with two or more arguments; other nodes unchanged.
Expression concat_to_add_chain(Expression call);
Expression concat_to_pipe_chain(Expression call);
Expression concat_args_as_varchar(Expression call);

// x - 1, folded when x is a 64-bit integer literal (or its negation).
Expression subtract_one(const Expression& x);
// CAST(x AS DECIMAL(39, 1)).
Expression cast_to_one_place_decimal(Expression x);
// x cast to a DECIMAL with one more place when its declared type is a
// DECIMAL without places (precision + 1, at most 76; 39 when unknown).
Expression widen_to_one_place_decimal(Expression x);
// CAST(L + RANDOM() * (H - L) AS BIGINT) over the 64-bit range.
Expression random_bigint_expression();

// DATE(ts, zone): texts without an offset read as UTC, a fixed offset
// ('+05:30') applied as minutes added to the UTC time.
Result<Expression> date_at_time_zone(Expression ts, Expression zone);

// A table read by its name.
Expression table_named(std::string_view name);

// (WITH RECURSIVE table(columns) AS (anchor UNION ALL next) SELECT result
// FROM table [WHERE where]): the scalar subquery of a loop or walk whose
// rows the two SELECTs `anchor` and `next` make.
Expression recursive_cte_value(const std::string& table, std::span<const std::string> columns,
                               Expression anchor, Expression next, Expression result,
                               std::optional<Expression> where);

}  // namespace tarnwick
