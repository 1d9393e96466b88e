// The interface through which the analyses read a schema: column
// resolution asks it for the columns of the tables a query reads, type
// annotation for the types of the columns it meets. The caller's schema
// (`SchemaInfo`) implements it, and so do the schema views that type
// annotation layers over it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dialect_type.h"
#include "expressions/nodes/data_type.h"
#include "schema/schema_error.h"

namespace tarnwick {

using TableColumns = std::variant<std::vector<std::string>, SchemaError>;
using ColumnType = std::variant<ast::DataType, SchemaError>;
// A column as a table is declared with: its name as given and its type.
using TypedName = std::pair<std::string, ast::DataType>;

class SchemaLookup {
 public:
  // The dialect whose name folding the schema follows.
  virtual std::optional<DialectType> dialect() const = 0;
  // Adds (or replaces) the table `name` (possibly dotted) with its columns
  // in declared order; nothing, or why the schema refuses it.
  virtual std::optional<SchemaError> add_table(std::string_view name,
                                               const std::vector<TypedName>& columns) = 0;
  // The column names of the table named by `name` (a possibly dotted name,
  // as written), in their declared order, or why there is no such table.
  virtual TableColumns schema_find_table(std::string_view name) const = 0;
  // The type of column `column` of table `table`; an empty `table` asks
  // for the one table that has the column.
  virtual ColumnType column_type(std::string_view table, std::string_view column) const = 0;
  // Whether `column_type` succeeds.
  bool has_column(std::string_view table, std::string_view column) const {
    return std::holds_alternative<ast::DataType>(column_type(table, column));
  }
  // The names of the levels of a table path in use: "this", "db", "catalog".
  virtual std::vector<std::string> supported_table_args() const = 0;
  virtual bool is_empty() const = 0;
  // How many levels table paths nest.
  virtual std::size_t depth() const = 0;
  // The tables that have a column of that name.
  virtual std::vector<std::string> tables_with_column(std::string_view column) const = 0;

 protected:
  SchemaLookup() = default;
  SchemaLookup(const SchemaLookup&) = default;
  SchemaLookup& operator=(const SchemaLookup&) = default;
  ~SchemaLookup() = default;
};

// The path-level names for a schema of `depth` levels: the first
// min(depth, 3) of "this", "db", "catalog".
std::vector<std::string> table_args_for_depth(std::size_t depth);

}  // namespace tarnwick
