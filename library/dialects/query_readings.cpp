// The query-reading row of each dialect: a row starts from its parent's row
// (every field at its default for a root) and sets the fields in which the
// dialect differs. The readings of constant GROUP BY keys are those the
// engines show. The alias readings of PostgreSQL, MySQL (as MariaDB
// reads it), SQLite and DuckDB are those their engines show; the others
// are the clauses their documentation names, read columns first. The
// MySQL-compatible engines read as MySQL does.
#include "dialects/query_readings.h"

#include <array>
#include <cstddef>

namespace tarnwick {

namespace {

using D = DialectType;
using R = AliasReading;

constexpr void edit_row(D d, QueryReadings& q) {
  switch (d) {
    case D::PostgreSQL:
      // GROUP BY reads an output column's name where no input column has it.
      q.group_by_aliases = R::ColumnsFirst;
      q.recursive_cte_anchor_type_exact = true;
      // "non-integer constant in GROUP BY"
      q.group_by_refuses_constants = true;
      q.group_by_negative_numbers_are_positions = true;
      return;
    case D::MySQL:
      // WHERE sees no alias; HAVING reads one before the columns.
      q.group_by_aliases = R::ColumnsFirst;
      q.having_aliases = R::AliasesFirst;
      q.recursive_cte_types_from_anchor = true;
      q.recursive_cte_values_take_anchor_types = true;
      q.group_by_booleans_are_positions = true;
      q.group_by_negative_numbers_are_positions = true;
      // "ANY_VALUE() ... is not an aggregate function" (MySQL's manual);
      // TiDB's reads the same.
      q.any_value_outside_groups_is_its_argument = true;
      return;
    case D::SingleStore:  // from mysql
    case D::Doris:        // from mysql; and StarRocks, from doris
      // ANY_VALUE is an aggregate function there.
      q.any_value_outside_groups_is_its_argument = false;
      return;
    case D::SQLite:
      q.where_aliases = R::ColumnsFirst;
      q.group_by_aliases = R::ColumnsFirst;
      q.having_aliases = R::ColumnsFirst;
      q.group_by_negative_numbers_are_positions = true;
      return;
    case D::DuckDB:
      q.where_aliases = R::ColumnsFirst;
      q.group_by_aliases = R::ColumnsFirst;
      q.having_aliases = R::AliasesFirst;
      q.group_by_negative_numbers_are_positions = true;
      q.recursive_cte_values_take_anchor_types = true;
      // SELECT COUNT(*) AS c, c + 1: an earlier item's alias, where no
      // source column has the name.
      q.select_list_aliases = R::ColumnsFirst;
      // ARG_MAX and ARG_MIN leave out a row whose value is NULL (ARG_MAX_NULL
      // keeps it).
      q.by_calls_skip_null_values = true;
      return;
    case D::Snowflake:
      q.where_aliases = R::ColumnsFirst;
      q.group_by_aliases = R::ColumnsFirst;
      q.having_aliases = R::ColumnsFirst;
      return;
    case D::BigQuery:
    case D::Spark:     // and Databricks, from spark
    case D::Redshift:  // from postgresql
      q.group_by_aliases = R::ColumnsFirst;
      q.having_aliases = R::ColumnsFirst;
      return;
    case D::ClickHouse:
      // Positional arguments: TRUE and FALSE are the numbers 1 and 0, and
      // -1 names the last item.
      q.group_by_booleans_are_positions = true;
      q.group_by_negative_numbers_are_positions = true;
      // A recursive CTE's column takes the common type of both parts, and
      // there is none for a Decimal anchor beside a Float64 literal: the
      // anchor's type is the one that holds.
      q.recursive_cte_anchor_type_exact = true;
      // argMax and argMin, as every aggregate there, skip a row with a NULL
      // argument.
      q.by_calls_skip_null_values = true;
      return;
    default:
      return;
  }
}

constexpr std::array<QueryReadings, kDialectCount> kRows = build_dialect_rows(QueryReadings{}, edit_row);

}  // namespace

const QueryReadings& query_readings(DialectType dialect) { return kRows[static_cast<std::size_t>(dialect)]; }

}  // namespace tarnwick
