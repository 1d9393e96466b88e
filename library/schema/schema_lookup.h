// The interface through which the analyses read a schema: column
// resolution asks it for the columns of the tables a query reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dialects/dialect_type.h"
#include "schema/schema_error.h"

namespace tarnwick {

using TableColumns = std::variant<std::vector<std::string>, SchemaError>;

class SchemaLookup {
 public:
  // The dialect whose name folding the schema follows.
  virtual std::optional<DialectType> dialect() const = 0;
  // The column names of the table named by `name` (a possibly dotted name,
  // as written), in their declared order, or why there is no such table.
  virtual TableColumns schema_find_table(std::string_view name) const = 0;

 protected:
  SchemaLookup() = default;
  SchemaLookup(const SchemaLookup&) = default;
  SchemaLookup& operator=(const SchemaLookup&) = default;
  ~SchemaLookup() = default;
};

}  // namespace tarnwick
