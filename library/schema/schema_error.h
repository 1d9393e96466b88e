// The error of the schema model's lookups and its display text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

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

  bool operator==(const SchemaError&) const = default;

  static SchemaError table_not_found(std::string table) {
    return SchemaError{SchemaErrorKind::TableNotFound, std::move(table), {}, {}, {}, 0, 0};
  }
  static SchemaError ambiguous_table(std::string table, std::string matches) {
    return SchemaError{SchemaErrorKind::AmbiguousTable, std::move(table), {}, std::move(matches), {}, 0, 0};
  }
  static SchemaError column_not_found(std::string table, std::string column) {
    return SchemaError{SchemaErrorKind::ColumnNotFound, std::move(table), std::move(column), {}, {}, 0, 0};
  }
  static SchemaError invalid_structure(std::string message) {
    return SchemaError{SchemaErrorKind::InvalidStructure, {}, {}, {}, std::move(message), 0, 0};
  }
};

// The text of the error as a new string.
std::string schema_error_text(const SchemaError& error);

// Writes the text of the error, e.g. "Column not found: c in table t".
void format_schema_error(const SchemaError& error, std::string& out);

}  // namespace tarnwick
