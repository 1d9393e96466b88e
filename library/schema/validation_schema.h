// The caller's description of its tables, as the Python layer reads it from
// plain data (camelCase keys): tables with their columns, keys and
// references. The analyses turn it into a `SchemaInfo` with `build_schema`.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

struct SchemaColumnReference {
  std::string table;
  std::string column;
  std::optional<std::string> schema;

  bool operator==(const SchemaColumnReference&) const = default;
};

struct SchemaColumn {
  std::string name;
  std::string type;  // as the caller writes it in the dialect's SQL; empty: not given
  std::optional<bool> nullable;
  bool primary_key = false;
  bool unique = false;
  std::optional<SchemaColumnReference> references;

  bool operator==(const SchemaColumn&) const = default;
};

struct SchemaForeignKeyReference {
  std::string table;
  std::vector<std::string> columns;
  std::optional<std::string> schema;

  bool operator==(const SchemaForeignKeyReference&) const = default;
};

struct SchemaForeignKey {
  std::optional<std::string> name;
  std::vector<std::string> columns;
  SchemaForeignKeyReference references;

  bool operator==(const SchemaForeignKey&) const = default;
};

struct SchemaTable {
  std::string name;
  std::optional<std::string> schema;  // the schema (database) qualifying the table
  std::vector<SchemaColumn> columns;
  std::vector<std::string> aliases;  // further names of the same table
  std::vector<std::string> primary_key;
  std::vector<std::vector<std::string>> unique_keys;
  std::vector<SchemaForeignKey> foreign_keys;

  bool operator==(const SchemaTable&) const = default;
};

struct ValidationSchema {
  std::vector<SchemaTable> tables;  // in the caller's order
  std::optional<bool> strict;       // the schema's own preference for strict checks

  bool operator==(const ValidationSchema&) const = default;
};

}  // namespace tarnwick
