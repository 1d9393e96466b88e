// SQLite has no EXTRACT, DATE_TRUNC or DATE_PART: date parts and truncation
// are written through STRFTIME, DATE and CAST. Also the tests the SQLite
// transform uses for divisions (an operand already cast to a floating type)
// and for the "public" schema qualifier of table names.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// The date part a unit argument of DATE_PART / DATE_TRUNC names (a bare
// word or a string, ASCII case folded), or none.
std::optional<ast::DateTimeField> parse_sqlite_date_unit(const Expression& unit);

// Whether a DATE_PART unit names the ISO week (WEEKISO), which STRFTIME
// has no code for in the SQLite versions before 3.46.
bool is_iso_week_unit(const Expression& unit);

// The unit of DATE_TRUNC: those of `parse_sqlite_date_unit`, and the week
// and the quarter, which only a truncation has a form for.
std::optional<ast::DateTimeField> parse_sqlite_trunc_unit(const Expression& unit);

// EXTRACT(part FROM x) as CAST(STRFTIME(format, x) AS INTEGER / REAL) for
// the parts STRFTIME has; any other part comes back as the Extract.
Expression extract_as_strftime(ast::ExtractFunc extract);

// DATE_TRUNC(unit, x) as STRFTIME('%Y-%m-01', x), DATE(x) and the like for
// year to second; any other unit comes back as the DateTrunc.
Expression date_trunc_as_strftime(ast::DateTruncFunc trunc);

// STRFTIME('format', x).
Expression make_strftime_call(std::string_view format, Expression x);

// Whether every %-code of a strftime format is one SQLite's STRFTIME has
// (%Y %m %d %H %M %S %j %%) or the ISO year or week (%G, %V), which
// `strftime_with_iso_week_pieces` writes.
bool sqlite_iso_week_codes_only(std::string_view format);

// STRFTIME(format, value) with %G and %V written as pieces of their own,
// joined to the rest by ||: the ISO year and week are those of the
// Thursday of the date's week (Monday first), the date moved back 3 days
// and on to a Thursday, its year and (day of the year + 6) / 7 in two
// digits. A typed date literal is given as its text, which SQLite's date
// functions read.
Expression strftime_with_iso_week_pieces(std::string_view format, const Expression& value);

// A cast to FLOAT, DOUBLE or a custom type named double / real.
bool is_floating_cast(const Expression& e);

// The schema name "public" in any ASCII case.
bool is_public_schema_name(const ast::Identifier& name);

}  // namespace tarnwick
