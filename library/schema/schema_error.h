// The error of the schema model's lookups and its display text.
#pragma once

#include <cstdint>
#include <string>

namespace tarnwick {

enum class SchemaErrorKind : std::uint8_t {
  TableNotFound,         // table
  AmbiguousTable,        // table (the name looked up), matches (the tables it matched, as one text)
  ColumnNotFound,        // table, column
  NestingDepthMismatch,  // expected, actual
  InvalidStructure,      // message
};

struct SchemaError {
  SchemaErrorKind kind = SchemaErrorKind::InvalidStructure;
  std::string table;
  std::string column;
  std::string matches;
  std::string message;
  std::uint64_t expected = 0;
  std::uint64_t actual = 0;
};

// Writes the text of the error, e.g. "Column not found: c in table t".
void format_schema_error(const SchemaError& error, std::string& out);

}  // namespace tarnwick
