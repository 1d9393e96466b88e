// The output columns of queries, as query analysis and lineage compare them:
// the names and positions a SELECT puts out, and the columns of set
// operations that match their inputs by name (BY NAME, CORRESPONDING).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// The key under which two output-column or source names count as the same
// (ASCII letters only change): bigquery and duckdb lower-case every name,
// quoted or not; snowflake upper-cases unquoted names; every other dialect,
// and no dialect, lower-cases unquoted names; quoted names stay as written.
std::string normalize_identifier_name(const ast::Identifier& id, std::optional<DialectType> dialect);

enum class OutputColumnKind : std::uint8_t { Named, Unnamed, Wildcard };

// One output column. `name` is the output name of a Named column and the
// qualifier of a Wildcard (`t.*`; absent for a bare `*`); `ordinal` is the
// 0-based position (a Wildcard's start), absent once a wildcard came before.
struct OutputColumn {
  OutputColumnKind kind = OutputColumnKind::Unnamed;
  std::optional<std::string> name;
  std::optional<std::size_t> ordinal;

  bool operator==(const OutputColumn&) const = default;
};

struct OutputColumns {
  std::vector<OutputColumn> columns;
  bool ordinal_complete = true;  // no Wildcard: every column has its ordinal

  bool operator==(const OutputColumns&) const = default;
};

// An output column of a SELECT with the index of the select-list item that
// produced it.
struct SelectOutputColumn {
  OutputColumn column;
  std::size_t projection = 0;
};

// One output column of a name-aligned set operation: the identifier of the
// input column that supplies it and its positions in the two inputs.
struct AlignedOutputColumn {
  ast::Identifier identifier;
  std::optional<std::size_t> left_index;
  std::optional<std::size_t> right_index;
};

enum class SetOperationColumnsErrorKind : std::uint8_t {
  Indeterminate,      // cannot be known without running the query
  DuplicateColumn,    // the query is wrong: a name twice in one input
  ColumnSetMismatch,  // the query is wrong: the inputs' names differ
  MissingColumn,      // the query is wrong: a named column is missing
};

struct SetOperationColumnsError {
  SetOperationColumnsErrorKind kind = SetOperationColumnsErrorKind::Indeterminate;
  std::string detail;  // the message (Indeterminate) or the column name as written
  std::string display() const;
};

// The columns of a name-aligned set operation; `aligned` false when the
// node is no set operation or matches its inputs by position.
struct SetOperationColumns {
  bool aligned = false;
  std::vector<AlignedOutputColumn> columns;
  std::optional<SetOperationColumnsError> error;
};

// The output name of one select-list item (through Annotated): "*" for a
// star, an alias's name, an identifier's or a column's name; none otherwise.
std::optional<std::string> projection_output_name(const Expression& item);

// The identifier a select-list item is put out under (through Annotated);
// null for items without one.
const ast::Identifier* projection_identifier(const Expression& item);

// The output columns of a SELECT's select list, in order.
std::vector<SelectOutputColumn> select_output_columns(const ast::Select& select);

// The select-list item of output column `ordinal` as `select_output_columns`
// numbers them, found without building the list: `behind_star` when a star
// comes first (no ordinal after it is known), no projection when the list is
// shorter.
struct OrdinalProjection {
  std::optional<std::size_t> projection;
  bool behind_star = false;
};
OrdinalProjection select_projection_at(const ast::Select& select, std::uint64_t ordinal);

SetOperationColumns set_operation_output_columns(const Expression& query, std::optional<DialectType> dialect);

// The output columns of a query (a SELECT, a set operation, or one inside
// parentheses, a subquery or a CTE). Fails with InvalidInput only.
Result<OutputColumns> query_output_columns(const Expression& query, std::optional<DialectType> dialect);

}  // namespace tarnwick
