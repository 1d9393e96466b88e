// A schema for tests: tables by their dotted name as written, each with its
// column names in order.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "schema/schema_lookup.h"

namespace tarnwick::test_support {

class MapSchema final : public SchemaLookup {
 public:
  using Tables = std::map<std::string, std::vector<std::string>>;
  explicit MapSchema(Tables tables) : tables_(std::move(tables)) {}

  std::optional<DialectType> dialect() const override { return std::nullopt; }
  TableColumns schema_find_table(std::string_view name) const override {
    ++lookups;
    if (const auto it = tables_.find(std::string(name)); it != tables_.end()) return it->second;
    return SchemaError{SchemaErrorKind::TableNotFound, std::string(name), {}, {}, {}, 0, 0};
  }

  mutable int lookups = 0;  // how often a table was looked up

 private:
  Tables tables_;
};

}  // namespace tarnwick::test_support
