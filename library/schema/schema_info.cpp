/*
 * Stores tables in a tree that runs from the outermost namespace down to the table, and beside it
 * an index of the same paths reversed, so that a lookup can start from the last part of a name.
 * Adding a table records its path in the index and then places it in the tree. On lookup the index
 * turns a possibly shortened name into one full path, and the tree walk turns that path into the
 * table's node or an error.
 */
#include "schema/schema_info.h"

#include <algorithm>
#include <utility>

#include "binding/name_case.h"
#include "expressions/nodes/data_type.h"

namespace tarnwick {
namespace {

std::string join_parts(const std::vector<std::string>& parts, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += '.';
    out += parts[i];
  }
  return out;
}

}  // namespace

// Depth 2 gives this, db: the innermost level comes first, and depths above 3 are cut to 3.
std::vector<std::string> table_args_for_depth(std::size_t depth) {
  static constexpr const char* kArgs[] = {"this", "db", "catalog"};
  std::vector<std::string> out;
  for (std::size_t i = 0; i < std::min<std::size_t>(depth, 3); ++i) out.emplace_back(kArgs[i]);
  return out;
}

// Element 0 of both vectors is the root that the walks start from, so it has to exist before the
// first add or lookup.
SchemaInfo::SchemaInfo(std::optional<DialectType> dialect, bool normalize)
    : dialect_(dialect), normalize_(normalize), nodes_(1), trie_(1) {}

std::string SchemaInfo::normalize_name(std::string_view name, bool keep_unquoted) const {
  return normalize_name_case(name, dialect_, keep_unquoted, normalize_);
}

// A name with n dots gives n + 1 parts, so the result is never empty; add_table relies on this for
// parts.back().
std::vector<std::string> SchemaInfo::split_table_path(std::string_view name) const {
  std::vector<std::string> parts;
  while (true) {
    const std::size_t dot = name.find('.');
    parts.push_back(normalize_name(name.substr(0, dot), true));
    if (dot == std::string_view::npos) return parts;
    name.remove_prefix(dot + 1);
  }
}

void SchemaInfo::index_path(const std::vector<std::string>& parts) {
  std::uint32_t node = 0;
  std::vector<std::uint32_t> visited{0};
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (const std::uint32_t* child = trie_[node].children.find(*it)) {
      node = *child;
    } else {
      // The size before the append is the index the new node will get. Links are indexes, not
      // pointers, because growing the vector can move the nodes.
      const auto fresh = static_cast<std::uint32_t>(trie_.size());
      trie_[node].children.insert_or_assign(*it, fresh);
      trie_.emplace_back();
      node = fresh;
    }
    visited.push_back(node);
  }
  if (trie_[node].path) return;  // already indexed
  trie_[node].path = static_cast<std::uint32_t>(paths_.size());
  paths_.push_back(parts);
  // Counts the new path once at each node passed, root included. The early return above keeps a
  // table added twice from counting as two and making its short name ambiguous.
  for (std::uint32_t n : visited) ++trie_[n].paths_below;
}

void SchemaInfo::recompute_depth() {
  // The deepest level that a reachable entry sits on.
  depth_ = 0;
  // With a.b.c and x stored, replacing namespace a.b by a table brings the depth from 3 to 2. The
  // old nodes stay in the vector, but no link reaches them, so this walk skips them.
  std::vector<std::pair<std::uint32_t, std::size_t>> pending{{0, 0}};
  while (!pending.empty()) {
    const auto [node, level] = pending.back();
    pending.pop_back();
    depth_ = std::max(depth_, level);
    if (nodes_[node].is_table) continue;
    for (const auto& [name, child] : nodes_[node].children) pending.emplace_back(child, level + 1);
  }
}

std::optional<SchemaError> SchemaInfo::add_table(std::string_view name,
                                                 const std::vector<TypedName>& columns) {
  const std::vector<std::string> parts = split_table_path(name);
  Node table;
  table.is_table = true;
  for (const auto& [column, type] : columns) {
    std::string folded = normalize_name(column, false);
    table.column_order.push_back(folded);
    table.columns.insert_or_assign(std::move(folded), type);
  }
  if (name.empty()) return SchemaError::invalid_structure("Table name cannot be empty");
  // The index keeps the path even when the table is refused below.
  index_path(parts);
  std::uint32_t node = 0;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (const std::uint32_t* child = nodes_[node].children.find(parts[i])) {
      // A refusal can only come while following existing nodes, since a fresh one has no children,
      // so a refused table leaves the tree unchanged.
      if (nodes_[*child].is_table) {
        return SchemaError::invalid_structure("Expected namespace at " + join_parts(parts, i + 1) +
                                              " but found table");
      }
      node = *child;
      continue;
    }
    const auto fresh = static_cast<std::uint32_t>(nodes_.size());
    nodes_[node].children.insert_or_assign(parts[i], fresh);
    nodes_.emplace_back();
    node = fresh;
  }
  const std::uint32_t* previous = nodes_[node].children.find(parts.back());
  // Has to be read before the insert, which overwrites the index that `previous` points to.
  const bool replaced_namespace = previous && !nodes_[*previous].is_table;
  const auto fresh = static_cast<std::uint32_t>(nodes_.size());
  nodes_[node].children.insert_or_assign(parts.back(), fresh);
  nodes_.push_back(std::move(table));
  if (replaced_namespace) {
    recompute_depth();
  } else {
    depth_ = std::max(depth_, parts.size());
  }
  return std::nullopt;
}

SchemaInfo::Match SchemaInfo::walk_mapping(const std::vector<std::string>& parts) const {
  std::uint32_t node = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::uint32_t* child = nodes_[node].children.find(parts[i]);
    if (!child) return SchemaError::table_not_found(join_parts(parts, parts.size()));
    node = *child;
    if (nodes_[node].is_table) {
      // The pointer holds only until the next add_table, which may move the nodes.
      if (i + 1 == parts.size()) return &nodes_[node];
      return SchemaError::invalid_structure("Found table at " + join_parts(parts, i + 1) +
                                            " but expected more levels");
    }
  }
  return SchemaError::table_not_found(join_parts(parts, parts.size()));
}

SchemaInfo::Match SchemaInfo::match_table(std::string_view name) const {
  if (name.empty()) return SchemaError::table_not_found(std::string());
  const std::vector<std::string> parts = split_table_path(name);
  std::uint32_t node = 0;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    const std::uint32_t* child = trie_[node].children.find(*it);
    if (!child) return SchemaError::table_not_found(std::string(name));
    node = *child;
  }
  // The name is a whole stored path, or ends exactly one; ending several
  // is ambiguous.
  if (trie_[node].path) return walk_mapping(parts);
  if (trie_[node].paths_below == 0) return SchemaError::table_not_found(std::string(name));
  if (trie_[node].paths_below > 1) return SchemaError::ambiguous_table(std::string(name), "multiple matches");
  // One path lies below, so a single child leads to it at each step: s.t stored alone and looked
  // up as t goes from t to s, where the path is set.
  while (!trie_[node].path) {
    for (const auto& [part, child] : trie_[node].children) {
      if (trie_[child].paths_below > 0) {
        node = child;
        break;
      }
    }
  }
  return walk_mapping(paths_[*trie_[node].path]);
}

TableColumns SchemaInfo::schema_find_table(std::string_view name) const {
  Match match = match_table(name);
  if (auto* error = std::get_if<SchemaError>(&match)) return std::move(*error);
  return std::get<const Node*>(match)->column_order;
}

ColumnType SchemaInfo::column_type(std::string_view table, std::string_view column) const {
  Match match = match_table(table);
  if (auto* error = std::get_if<SchemaError>(&match)) return std::move(*error);
  const Node& node = *std::get<const Node*>(match);
  if (const ast::DataType* type = node.columns.find(normalize_name(column, false))) return *type;
  return SchemaError::column_not_found(std::string(table), std::string(column));
}

std::vector<std::string> SchemaInfo::tables_with_column(std::string_view column) const {
  const std::string folded = normalize_name(column, false);
  std::vector<std::string> out;
  // Looks at top-level names only: a table added just as s.t is not listed, which is why the plain
  // name that build_schema also adds matters here.
  for (const auto& [name, child] : nodes_.front().children) {
    const Node& node = nodes_[child];
    if (node.is_table && node.columns.contains(folded)) out.push_back(name);
  }
  return out;
}

}  // namespace tarnwick
