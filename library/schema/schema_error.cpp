/*
 * Renders a schema error as text, choosing by its kind which of its fields to read.
 */
#include "schema/schema_error.h"

namespace tarnwick {

// Appends to `out` without clearing it, so a caller can put its own prefix there first.
void format_schema_error(const SchemaError& error, std::string& out) {
  switch (error.kind) {
    case SchemaErrorKind::TableNotFound:
      out += "Table not found: " + error.table;
      return;
    case SchemaErrorKind::AmbiguousTable:
      out += "Ambiguous table: " + error.table + " matches multiple tables: " + error.matches;
      return;
    case SchemaErrorKind::ColumnNotFound:
      out += "Column not found: " + error.column + " in table " + error.table;
      return;
    // With expected 2 and actual 3 the text ends in "expected 2, got 3".
    case SchemaErrorKind::NestingDepthMismatch:
      out += "Schema nesting depth mismatch: expected " + std::to_string(error.expected) + ", got " +
             std::to_string(error.actual);
      return;
    case SchemaErrorKind::InvalidStructure:
      out += "Invalid schema structure: " + error.message;
      return;
  }
}

std::string schema_error_text(const SchemaError& error) {
  std::string out;
  format_schema_error(error, out);
  return out;
}

}  // namespace tarnwick
