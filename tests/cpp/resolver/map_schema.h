// A schema for tests: tables by their dotted name as written, each with its
// column names in order (every column typed UNKNOWN).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "schema/schema_lookup.h"

namespace tarnwick::test_support {

// Answers schema queries from an in-memory map, so a test can state its whole schema in one
// initializer. A dotted name such as "db.u" is one map key, and names are compared exactly as
// given, without folding or matching by parts. Lookups and column types read the same map that the
// constructor or add_table fills, and misses come back as SchemaError values.
class MapSchema final : public SchemaLookup {
 public:
  using Tables = std::map<std::string, std::vector<std::string>>;
  explicit MapSchema(Tables tables) : tables_(std::move(tables)) {}

  std::optional<DialectType> dialect() const override { return std::nullopt; }
  std::optional<SchemaError> add_table(std::string_view name,
                                       const std::vector<TypedName>& columns) override {
    std::vector<std::string> names;
    for (const auto& [column, type] : columns) names.push_back(column);
    // Replaces the whole column list of a table already present; the types passed in are dropped.
    tables_[std::string(name)] = std::move(names);
    return std::nullopt;
  }
  TableColumns schema_find_table(std::string_view name) const override {
    // Counted before the search, so a miss counts too. column_type and tables_with_column leave
    // the counter alone.
    ++lookups;
    if (const auto it = tables_.find(std::string(name)); it != tables_.end()) return it->second;
    return SchemaError::table_not_found(std::string(name));
  }
  ColumnType column_type(std::string_view table, std::string_view column) const override {
    const auto it = tables_.find(std::string(table));
    if (it != tables_.end()) {
      for (const auto& name : it->second) {
        if (name == column) return ast::DataType(ast::DataType::Unknown{});
      }
    }
    return SchemaError::column_not_found(std::string(table), std::string(column));
  }
  std::vector<std::string> supported_table_args() const override { return table_args_for_depth(1); }
  bool is_empty() const override { return tables_.empty(); }
  // "db.u" counts as one level, since its dot is just part of the key.
  std::size_t depth() const override { return tables_.empty() ? 0 : 1; }
  std::vector<std::string> tables_with_column(std::string_view column) const override {
    std::vector<std::string> out;
    for (const auto& [name, columns] : tables_) {
      for (const auto& c : columns) {
        if (c == column) {
          out.push_back(name);
          // Stops at the first match, so a table listing the column twice is named once.
          break;
        }
      }
    }
    return out;
  }

  // Mutable because schema_find_table is const and still has to count.
  mutable int lookups = 0;  // how often a table was looked up

 private:
  Tables tables_;
};

}  // namespace tarnwick::test_support
