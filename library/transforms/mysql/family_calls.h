// Call rewrites shared by the MySQL family of targets (MySQL, SingleStore,
// TiDB, Doris) and DataFusion: each target holds a sorted table of rows
// (upper-cased name, argument counts, shape, new name or text); one routine
// builds the shapes, so a target's call vocabulary is data. The
// MySQL-compatible engines start from one shared table and state their
// changes (`with_changes`), as their dialect rows do.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/shared/inherited_rows.h"
#include "transforms/shared/name_lookup.h"

namespace tarnwick::mysql_family {

enum class Shape : std::uint8_t {
  Rename,             // text(args)
  RenameFirst,        // text(a1)
  RenameNoArgs,       // text()
  Swap,               // text(a2, a1); further arguments are dropped
  CharIndex,          // INSTR(a2, a1), or LOCATE(a1, a2, a3) when a start is given
  AppendTwo,          // text(args..., 2)
  CurrentTimestamp,   // CURRENT_TIMESTAMP; the arguments are dropped
  CurrentTimestampP,  // CURRENT_TIMESTAMP(a1) when a1 is a whole number, else without precision
  CurrentTime,        // CURRENT_TIME; the arguments are dropped
  Coalesce,           // a Coalesce node
  IfNull,             // an IfNull node of a1, a2
  Mod,                // a1 % a2
  Rand,               // RAND() without seed
  TimePart,           // CAST(DATE_FORMAT(CAST(a1 AS TIME(6)), text) AS INT)
  DateFormatWith,     // DATE_FORMAT(a1, text)
  Weekday,            // (DAYOFWEEK(a1) + 5) % 7
  TimeFormat,         // DATE_FORMAT(CAST(a1 AS TIME(6)), a2)
  DayInterval,        // text(a1, INTERVAL a2 DAY) when a2 is not an interval
  GroupConcat,        // a GroupConcat node of a1 with a2 as its separator
  DateTrunc,          // DATE(a2) for a day unit
  Itself,             // a1
  ShortenTimeFormat,  // the call, with a literal pattern's time part as %T
  ConvertTimezone,    // text(a3, a1, a2)
  JsonPath,           // a JsonExtract of a1 at the path a2
  TimeStrToTime,      // TIMESTAMP(a1), or a cast of a1 to DATETIME with its fraction
  JsonTextAtPath,     // JSON_UNQUOTE(JSON_EXTRACT(args))
  TokenFormat,        // text(a1, a2) with a2's YYYY-MM-DD tokens as %-codes
  NumberTrunc,        // TRUNCATE(a1, a2), TRUNCATE(a1, 0) for one argument; a text a2 refused
  Keep,               // the call as written: a change row that takes its parent's row back
};

inline constexpr std::uint8_t kAny = 255;

struct CallRow {
  std::string_view key;  // the upper-cased name
  std::uint8_t least;    // fewest arguments the row holds for
  std::uint8_t most;     // most arguments (kAny: no limit)
  Shape shape;
  std::string_view text;  // the new name, or the shape's text

  // A change row that takes its parent's row back.
  constexpr bool takes_back() const { return shape == Shape::Keep; }

  friend constexpr bool operator==(const CallRow&, const CallRow&) = default;
};

// The calls that Doris, StarRocks, TiDB and SingleStore rewrite alike: the
// parent table of theirs. CHARINDEX keeps a start position through LOCATE
// (the shape's three-argument form): INSTR has none, and dropping it would
// find an earlier match.
inline constexpr std::array kMysqlCompatibleCalls = std::to_array<CallRow>({
    {"CHARINDEX", 2, 3, Shape::CharIndex, ""},
    {"COALESCE", 0, kAny, Shape::Coalesce, ""},
    {"GETDATE", 0, kAny, Shape::CurrentTimestamp, ""},
    {"GET_JSON_OBJECT", 2, 2, Shape::Rename, "JSON_EXTRACT"},
    {"ISNULL", 2, 2, Shape::Rename, "IFNULL"},
    {"LEN", 1, 1, Shape::Rename, "LENGTH"},
    {"LISTAGG", 1, 2, Shape::GroupConcat, ""},
    {"NOW", 0, kAny, Shape::CurrentTimestamp, ""},
    {"NVL", 2, 2, Shape::Rename, "IFNULL"},
    {"REGEXP_LIKE", 2, kAny, Shape::Rename, "REGEXP"},
    {"STRFTIME", 2, kAny, Shape::Swap, "DATE_FORMAT"},
    {"STRING_AGG", 1, 2, Shape::GroupConcat, ""},
    {"STRPOS", 2, kAny, Shape::Rename, "INSTR"},
});
static_assert(keys_ascending(kMysqlCompatibleCalls));

// A call table built as its parent's rows plus changes, each change table
// applied in turn (`inherited_rows`): a change row adds a call or replaces
// the parent's row of its name, and a `Keep` row takes the parent's row
// back. Checked at compile time, so a change that repeats the parent fails
// to build.
template <const auto& Parent, const auto& First, const auto&... Rest>
constexpr const auto& with_changes() {
  return inherited_rows<Parent, First, Rest...>();
}

// The `Function` node `call` rewritten by the row of `rows` (sorted by key)
// that its upper-cased name selects; a call that no row names, or whose
// argument count the row does not hold for, comes back unchanged. An
// `Unsupported` error names what `dialect` cannot express (a DATE_TRUNC to
// a unit other than a day).
Result<Expression> rewrite_call(std::span<const CallRow> rows, Expression call, std::string_view dialect);

// SUM(CASE WHEN c THEN 1 ELSE 0 END) for COUNT_IF(c): the record's DISTINCT
// and FILTER are kept.
Expression count_if_as_sum(ast::AggFunc count_if);
// The same for an `AggregateFunction` named COUNT_IF with at least one
// argument; any other aggregate comes back unchanged.
Expression aggregate_count_if_as_sum(Expression aggregate);
// A new call of `name` over the aggregate's arguments and DISTINCT (HLL,
// VARIANCE ...); `when_named` is the upper-cased aggregate name it holds
// for. A FILTER or LIMIT, which the call cannot keep, is `Unsupported` in
// `dialect`; an ORDER BY (no effect on these aggregates) is dropped.
Result<Expression> aggregate_as_call(Expression aggregate, std::string_view when_named, std::string_view name,
                                     std::string_view dialect);

// CAST(x AS to), without comments, format or default.
Expression plain_cast(Expression x, ast::DataType to);
// CAST(DATE_FORMAT(CAST(x AS TIME(6)), 'format') AS INT): a part of a time
// of day as a number.
Expression time_part(Expression x, std::string_view format);

// INTERVAL amount UNIT.
Expression make_unit_interval(Expression amount, ast::IntervalUnit unit);

// A known date plus or minus a count of days (date + n, n + date, date - n),
// which is number arithmetic in MySQL: date + INTERVAL n DAY. Nothing for
// any other sum.
std::optional<Expression> date_moved_by_days(Expression& sum);
// A known time of day plus or minus an interval, which wraps at midnight
// where MySQL's TIME runs past it (02:00 - 3 hours is -01:00:00): the move
// made on that time of a day, TIME(TIMESTAMP('2000-01-01', t) - i). Nothing
// for any other sum.
std::optional<Expression> time_of_day_moved(Expression& sum);

// The upper-cased name of a call or aggregate equals `key`.
bool upper_name_is(std::string_view name, std::string_view key);

}  // namespace tarnwick::mysql_family
