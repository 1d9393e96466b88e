// The caller's table schema as the analyses hold it: tables nested by
// folded name parts (catalog, then database, then table, as deep as the
// caller's names go), each with its columns and their types in declared
// order, and an index over the reversed table paths for lookups by a full
// or a partial dotted name.
//
// A partial name matches whole trailing parts only: with only db.t in the
// schema, `t` finds db.t, `b.t` and `d.t` find nothing; a name that ends two
// stored paths (`t` over db1.t and db2.t) is ambiguous.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dialect_type.h"
#include "schema/ordered_map.h"
#include "schema/schema_lookup.h"

namespace tarnwick {

class SchemaInfo final : public SchemaLookup {
 public:
  // An empty schema whose names fold by `dialect`'s rules; with `normalize`
  // off names are used as given.
  explicit SchemaInfo(std::optional<DialectType> dialect, bool normalize = true);

  std::optional<DialectType> dialect() const override { return dialect_; }
  // Fails with "Table name cannot be empty" for an empty name, and with
  // "Expected namespace at {} but found table" when a leading part of the
  // path names a table.
  std::optional<SchemaError> add_table(std::string_view name, const std::vector<TypedName>& columns) override;
  // The table's folded column names in the order they were added, a name
  // given twice appearing twice.
  TableColumns schema_find_table(std::string_view name) const override;
  ColumnType column_type(std::string_view table, std::string_view column) const override;
  std::vector<std::string> supported_table_args() const override { return table_args_for_depth(depth_); }
  bool is_empty() const override { return nodes_.front().children.empty(); }
  std::size_t depth() const override { return depth_; }
  // The top-level tables that have the column (a schema whose tables sit
  // under a database level gives none), in the order they were added.
  std::vector<std::string> tables_with_column(std::string_view column) const override;

  // A name as the schema folds it: table path parts keep case where the
  // dialect keeps unquoted table names, column names do not.
  std::string normalize_name(std::string_view name, bool keep_unquoted) const;
  // `name` split at every "." (empty parts included), each part folded as a
  // table path part.
  std::vector<std::string> split_table_path(std::string_view name) const;

 private:
  // A level of the nested tables: a namespace (its entries by folded name)
  // or a table (its columns).
  struct Node {
    bool is_table = false;
    OrderedMap<std::uint32_t> children;  // namespace: entry name -> node
    OrderedMap<ast::DataType> columns;   // table: folded column name -> type
    std::vector<std::string> column_order;
  };
  // One step of the index over reversed table paths, keyed by a whole
  // folded part.
  struct TrieNode {
    OrderedMap<std::uint32_t> children;
    std::optional<std::uint32_t> path;  // set where a stored path ends
    std::uint32_t paths_below = 0;      // stored paths ending here or below
  };
  using Match = std::variant<const Node*, SchemaError>;

  Match match_table(std::string_view name) const;
  Match walk_mapping(const std::vector<std::string>& parts) const;
  void index_path(const std::vector<std::string>& parts);
  void recompute_depth();

  std::optional<DialectType> dialect_;
  bool normalize_ = true;
  std::vector<Node> nodes_;  // nodes_[0] is the top level; replaced subtrees stay unreachable
  std::vector<TrieNode> trie_;
  std::vector<std::vector<std::string>> paths_;  // every path the index holds
  std::size_t depth_ = 0;
};

}  // namespace tarnwick
