// Validation's own case-insensitive view of the caller's schema: every name
// of a table with its columns and their value-type classes, the declared
// foreign keys as edges between tables, and the key columns of each table.
// The schema's foreign keys are checked on it, and the reference, JOIN and
// type checks read it.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/table_refs.h"
#include "schema/validation_schema.h"
#include "schema/value_type_class.h"
#include "validation/diagnostic.h"

namespace tarnwick {

struct TableIndexEntry {
  std::vector<std::string> columns;  // lower-cased, in declaration order
  std::unordered_map<std::string, ValueTypeClass> column_classes;

  bool has_column(const std::string& lower) const { return column_classes.contains(lower); }
  // A column named "*" stands for any column.
  bool accepts_any_column() const { return column_classes.contains("*"); }
};

// Lower-cased table name, "schema.name" and each alias -> the table; a later
// table under a key already present replaces it.
using TableIndex = std::unordered_map<std::string, TableIndexEntry>;

struct ForeignKeyEdge {
  std::string source_table;
  std::string source_column;
  std::string target_table;
  std::string target_column;

  auto operator<=>(const ForeignKeyEdge&) const = default;
};
using ForeignKeyEdges = std::set<ForeignKeyEdge>;

// Table key (name and "schema.name", not aliases) -> its single-column keys.
using KeyColumnIndex = std::unordered_map<std::string, std::set<std::string>>;

TableIndex build_table_index(const ValidationSchema& schema);
KeyColumnIndex build_key_column_index(const ValidationSchema& schema);

// The index key a schema-side reference names: "schema.name" with a schema;
// for a dotted name the name, then its last segment; else "default.name"
// with a default schema, then the name. The first candidate the index has.
std::optional<std::string> resolve_table_key(std::string_view name, const std::optional<std::string>& schema,
                                             const std::optional<std::string>& default_schema,
                                             const TableIndex& index);

ForeignKeyEdges collect_foreign_key_edges(const ValidationSchema& schema, const TableIndex& index);

// The findings about the schema's own foreign keys: unknown targets, type
// mismatches, malformed table-level keys, targets that are not keys.
Diagnostics check_schema_foreign_keys(const ValidationSchema& schema, const TableIndex& index,
                                      const KeyColumnIndex& keys, bool strict);

// The first lookup key of a table reference (`table_lookup_keys`) that the
// index holds, with its entry.
struct FoundTable {
  std::string key;
  const TableIndexEntry* entry = nullptr;
};
std::optional<FoundTable> lookup_table_entry(const ast::TableRef& table, const TableIndex& index);

}  // namespace tarnwick
