// How a dialect reads the names and types of a query where the dialects
// differ in meaning, not in spelling: which clauses see a select item's
// alias, and where a recursive CTE takes its column types. One row per
// dialect, built from its parent's row (query_readings.cpp).
#pragma once

#include <cstdint>

#include "dialect_type.h"

namespace tarnwick {

// How a bare name in WHERE, GROUP BY, HAVING or a later select item is read when a select
// item's alias has that name.
enum class AliasReading : std::uint8_t {
  Columns,       // a column of the sources only: the clause sees no alias
  ColumnsFirst,  // the alias where no source column has the name
  AliasesFirst,  // the alias, even where a source column has the name
};

struct QueryReadings {
  AliasReading where_aliases = AliasReading::Columns;
  AliasReading group_by_aliases = AliasReading::Columns;
  AliasReading having_aliases = AliasReading::Columns;
  // A later select item's bare name that an earlier item's alias has.
  AliasReading select_list_aliases = AliasReading::Columns;
  // A recursive CTE's columns take their types from its anchor alone,
  // string lengths included: a string the recursive part makes longer than
  // the anchor's does not fit its column.
  bool recursive_cte_types_from_anchor = false;
  // A recursive CTE's column has one type, which its anchor's value must
  // have exactly: a text the recursive part builds by concatenation is TEXT,
  // and an anchor of another string type (a VARCHAR(n) column) is refused.
  bool recursive_cte_anchor_type_exact = false;
  // The recursive part's values are converted to the anchor's column types
  // (a fraction in an integer column is rounded, a number takes the anchor
  // decimal's scale).
  bool recursive_cte_values_take_anchor_types = false;
  // How a GROUP BY key written as a literal is read. An unsigned whole
  // number names a select item by its position everywhere; these say what
  // the other literals are where they are not constants to group by.
  // TRUE and FALSE are the numbers 1 and 0: TRUE names the first item.
  bool group_by_booleans_are_positions = false;
  // A negative whole number is read as a position (and refused as out of
  // range), not as a constant.
  bool group_by_negative_numbers_are_positions = false;
  // Any other literal key (a text, a fraction, a boolean, NULL) is refused.
  bool group_by_refuses_constants = false;
  // ANY_VALUE is no aggregate: it gives its argument, row by row, and only
  // a query that groups or aggregates otherwise makes it one value of each
  // group (SELECT ANY_VALUE(x) FROM t gives every row).
  bool any_value_outside_groups_is_its_argument = false;
  // MAX_BY and MIN_BY (as the target spells them) pass over a row whose
  // value is NULL, as IGNORE NULLS says; elsewhere they give the value of
  // the extreme row, NULL or not, as RESPECT NULLS says.
  bool by_calls_skip_null_values = false;
};

const QueryReadings& query_readings(DialectType dialect);

}  // namespace tarnwick
