/*
 * Renames in two passes over one statement: the first gathers the names that serve only as
 * aliases, the second swaps names in tables and column qualifiers. The gathering must come first,
 * because the second pass overwrites the names it reads and may add aliases. Both callbacks of the
 * second pass share one environment by reference, so typed parts and plain nodes follow the same
 * rules.
 */
#include "transforms/rename_tables/rename_tables.h"

#include <set>
#include <string_view>
#include <utility>

#include "expressions/nodes.h"
#include "plain_name.h"
#include "transforms/engine.h"
#include "transforms/engine_table_refs.h"
#include "tree/visit.h"

namespace tarnwick {
namespace {

using Names = std::set<std::string, std::less<>>;

// The names a column qualifier may mean an alias by: aliases of tables,
// subqueries, VALUES, UNNEST and aliased FROM items, less the names of
// unaliased tables (a qualifier that may name either is renamed).
Names alias_only_names(const Expression& statement, const TableRenames& renames) {
  Names aliases;
  Names bare_tables;
  auto note_alias = [&](std::string_view name) {
    // Names that are no key of the map are skipped: the set only has to shield qualifiers that
    // would otherwise be renamed.
    if (renames.contains(std::string(name))) aliases.emplace(name);
  };
  walk_tree(statement, [&](const Expression& node) {
    switch (node.kind()) {
      case Kind::Table: {
        const ast::TableRef& t = node.get<Kind::Table>();
        if (t.alias) {
          note_alias(t.alias->name);
        } else {
          // The bare name is noted even when the table has a schema or catalog, since a qualifier
          // can still refer to it by that name.
          bare_tables.emplace(t.name.name);
        }
        break;
      }
      case Kind::Subquery:
        if (const auto& alias = node.get<Kind::Subquery>().alias) note_alias(alias->name);
        break;
      case Kind::Values:
        if (const auto& alias = node.get<Kind::Values>().alias) note_alias(alias->name);
        break;
      case Kind::Unnest:
        if (const auto& alias = node.get<Kind::Unnest>().alias) note_alias(alias->name);
        break;
      case Kind::Alias:
        note_alias(node.get<Kind::Alias>().alias.name);
        break;
      default:
        break;
    }
    return WalkStep::Continue;
  });
  // Done after the walk, as an alias and a bare table may come in either order. With a -> x, `FROM
  // t AS a` keeps `a.id`, while `FROM t AS a, a` turns it into `x.id`.
  for (const std::string& name : bare_tables) aliases.erase(name);
  return aliases;
}

// Borrows the caller's map and options and owns only the alias set, so it must not outlive the
// call that builds it.
struct RenameEnv {
  const TableRenames& renames;
  const RenameTablesOptions& options;
  Names alias_only;
};

Expression rename_table_callback(const RenameEnv& env, Expression node) {
  if (env.renames.empty()) return node;
  if (auto* column = node.get_if<Kind::Column>()) {
    if (column->table && !env.alias_only.contains(column->table->name)) {
      if (auto it = env.renames.find(column->table->name); it != env.renames.end()) {
        column->table->name = it->second;
        // The flag is only ever turned on: a qualifier that was quoted stays quoted, and an
        // unquoted one gains quotes when the new name needs them.
        if (!env.options.quoting_kept)
          column->table->quoted = column->table->quoted || !stays_unquoted_name(it->second, false);
      }
    }
    return node;
  }
  if (auto* table = node.get_if<Kind::Table>()) {
    // Either part is enough to skip the table. Without this option `s.a` also matches the key `a`,
    // and keeps its schema.
    if (env.options.unqualified_only && (table->schema || table->catalog)) return node;
    auto it = env.renames.find(table->name.name);
    if (it == env.renames.end()) return node;
    table->name.name = it->second;
    // A new name that is no plain word stays one name, whatever it holds.
    if (!env.options.quoting_kept)
      table->name.quoted = table->name.quoted || !stays_unquoted_name(it->second, false);
    // With a -> x, `a AS b` becomes `x AS b` while existing aliases are preserved, and `x AS x`
    // when they are not.
    if (env.options.alias_renamed_tables && (!env.options.preserve_existing_aliases || !table->alias)) {
      ast::Identifier alias;
      alias.name = it->second;
      alias.quoted = !stays_unquoted_name(it->second, false);
      table->alias = std::move(alias);
      table->alias_explicit_as = true;
    }
    return node;
  }
  return node;
}

// The callback that the typed-part step hands records to.
class RenameCallback final : public NodeCallback {
 public:
  explicit RenameCallback(const RenameEnv& env) : env_(env) {}
  Result<Expression> operator()(Expression node) override {
    return rename_table_callback(env_, std::move(node));
  }

 private:
  const RenameEnv& env_;
};

// The callback of the walk: the node's typed parts, then the node.
class RenameWalk final : public NodeCallback {
 public:
  explicit RenameWalk(const RenameEnv& env) : env_(env), parts_(env) {}
  Result<Expression> operator()(Expression node) override {
    // A failure in the typed parts ends the node's visit here, before the node itself is renamed.
    Result<Expression> parts = transform_table_references(std::move(node), parts_);
    if (!parts.ok()) return parts;
    return rename_table_callback(env_, std::move(*parts));
  }

 private:
  const RenameEnv& env_;
  RenameCallback parts_;
};

}  // namespace

Result<Expression> rename_tables_in_tree(Expression statement, const TableRenames& renames,
                                         const RenameTablesOptions& options) {
  if (renames.empty()) return statement;
  RenameEnv env{renames, options, alias_only_names(statement, renames)};
  RenameWalk walk(env);
  return transform_every_node(std::move(statement), walk);
}

}  // namespace tarnwick
