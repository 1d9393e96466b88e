/*
 * Walks a statement and checks the joins of each SELECT against the schema's tables and foreign
 * keys. For each SELECT it maps names and aliases to table keys, then goes through the joins in
 * order while a growing set holds the known tables already joined. A join is compared only with
 * tables in that set, so the order of FROM and the joins matters. Findings are warnings and never
 * make a statement invalid by themselves.
 */
#include "validation/join_checks.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/walk.h"
#include "resolver/resolver.h"
#include "scope/build.h"
#include "tree/iter.h"
#include "unicode_case.h"
#include "validation/referenced_tables.h"

namespace tarnwick {
namespace {

using K = Kind;
using JK = ast::JoinKind;

// A column traced to its table: `key` is the table's key in the index, `column` the lower-cased
// column name.
struct KeyColumn {
  std::string key;
  std::string column;
};

// Lower-cased table names and aliases of the SELECT -> index keys.
using NameMap = std::map<std::string, std::string>;

NameMap collect_table_aliases(const Expression& select, const Scope& scope, const TableIndex& index) {
  // A CTE hides a schema table of the same name, so references to it must not be registered as
  // that table.
  std::set<std::string> ctes;
  for (const auto& [name, source] : scope.cte_sources) ctes.insert(unicode_lower(name));
  SchemaTableKeys keys;
  for (const auto& [key, entry] : index) keys.insert(key);
  ReferencedTables referenced;
  // Tables of nested queries name their own sources, not this SELECT's.
  ScopeWalk walk(select);
  while (const Expression* node = walk.next()) {
    if (const auto* table = node->get_if<K::Table>()) {
      if (!ctes.contains(unicode_lower(table->name.name))) register_table_reference(*table, keys, referenced);
    }
  }
  return referenced.names;
}

// Looks through one alias. Anything else that is not a plain table, such as a subquery, gives null
// and is passed over by the callers.
const ast::TableRef* joined_table(const Expression& item) {
  const Expression* e = &item;
  if (const auto* alias = e->get_if<K::Alias>()) e = &alias->this_;
  return e->get_if<K::Table>();
}

// Tries the qualifier first, then the resolver, then a search of the tables in `names`. Gives
// nothing when the column cannot be tied to one indexed table.
std::optional<KeyColumn> resolve_join_column(const ast::Column& column, const TableIndex& index,
                                             const NameMap& names, Resolver& resolver) {
  const std::string name = unicode_lower(column.name.name);
  if (column.table) {
    std::string key = unicode_lower(column.table->name);
    // An alias is replaced by its table's key; a qualifier that is not in `names` is tried as a
    // key itself.
    if (const auto it = names.find(key); it != names.end()) key = it->second;
    if (!index.contains(key)) return std::nullopt;
    return KeyColumn{key, name};
  }
  if (std::optional<std::string> source = resolver.find_column_source(column.name.name)) {
    std::string key = unicode_lower(*source);
    if (const auto it = names.find(key); it != names.end()) key = it->second;
    if (index.contains(key)) return KeyColumn{key, name};
    // The resolver's answer is final: if its source is not an indexed table, searching the others
    // could tie the column to the wrong one.
    return std::nullopt;
  }
  std::optional<std::string> only;
  int matches = 0;
  for (const auto& [alias, key] : names) {
    const auto it = index.find(key);
    if (it != index.end() && it->second.has_column(name)) {
      ++matches;
      only = key;
    }
  }
  // With two or more matches the column is ambiguous, so no table is guessed.
  if (matches == 1) return KeyColumn{*only, name};
  return std::nullopt;
}

using KeyPair = std::tuple<std::string, std::string, std::string, std::string>;

// Goes only through parentheses and AND, whose parts must all hold. From `a.id = b.a_id AND (b.n =
// 1 OR b.m = a.m)` it takes the first equality alone, since nothing under OR is certain to apply.
std::vector<KeyPair> collect_join_key_pairs(const Expression& predicate, const TableIndex& index,
                                            const NameMap& names, Resolver& resolver) {
  std::vector<KeyPair> pairs;
  std::vector<const Expression*> stack{&predicate};
  while (!stack.empty()) {
    const Expression* e = stack.back();
    stack.pop_back();
    if (const auto* paren = e->get_if<K::Paren>()) {
      stack.push_back(&paren->this_);
    } else if (const auto* both = e->get_if<K::And>()) {
      // The right side is pushed first so that the left is popped first and pairs come out in
      // written order.
      stack.push_back(&both->right);
      stack.push_back(&both->left);
    } else if (const auto* eq = e->get_if<K::Eq>()) {
      const auto* l = eq->left.get_if<K::Column>();
      const auto* r = eq->right.get_if<K::Column>();
      if (l == nullptr || r == nullptr) continue;
      auto left = resolve_join_column(*l, index, names, resolver);
      auto right = resolve_join_column(*r, index, names, resolver);
      if (left && right) pairs.emplace_back(left->key, left->column, right->key, right->column);
    }
  }
  return pairs;
}

// Joins of these kinds are warned about even if a condition is present.
bool never_has_condition(JK kind) {
  return kind == JK::Cross || kind == JK::Implicit || kind == JK::Array || kind == JK::LeftArray ||
         kind == JK::Paste;
}

// These kinds may stand without ON or USING. A kind in neither list draws the warning only when it
// has no condition.
bool needs_no_condition(JK kind) {
  switch (kind) {
    case JK::Natural:
    case JK::NaturalLeft:
    case JK::NaturalRight:
    case JK::NaturalFull:
    case JK::CrossApply:
    case JK::OuterApply:
    case JK::AsOf:
    case JK::AsOfLeft:
    case JK::AsOfRight:
    case JK::Lateral:
    case JK::LeftLateral:
      return true;
    default:
      return false;
  }
}

void warn(Diagnostics& out, std::string message, std::string_view code) {
  add_diagnostic(out, std::move(message), {code, ValidationSeverity::Warning});
}

void check_select(const Expression& node, const TableIndex& index, const ForeignKeyEdges& edges,
                  const SchemaLookup& schema, std::optional<DialectType> dialect, Diagnostics& out) {
  const auto& select = node.get<K::Select>();
  if (select.joins.empty()) return;
  const Scope scope = build_query_scope(build_scope(node));
  const NameMap names = collect_table_aliases(node, scope, index);
  Resolver resolver(scope, schema, dialect);
  std::set<std::string> in_scope;
  if (select.from) {
    for (const Expression& item : select.from->expressions) {
      if (const ast::TableRef* table = joined_table(item)) {
        // Tables missing from the index are left out, so they take no part in foreign-key
        // matching.
        if (auto found = lookup_table_entry(*table, index)) in_scope.insert(found->key);
      }
    }
  }
  for (const ast::Join& join : select.joins) {
    const ast::TableRef* table = joined_table(join.this_);
    const std::optional<FoundTable> found = table ? lookup_table_entry(*table, index) : std::nullopt;
    if (!found) continue;
    const std::string& t = found->key;
    const bool has_condition = join.on.has_value() || !join.using_.empty();
    if (never_has_condition(join.kind) || (!has_condition && !needs_no_condition(join.kind))) {
      warn(out, "Potential cartesian join: JOIN without ON/USING condition", "W220");
    }
    if (join.on && join.using_.empty()) {
      std::vector<const ForeignKeyEdge*> relevant;
      for (const ForeignKeyEdge& edge : edges) {
        // An edge matters when it links this table to one joined earlier, whichever of the two
        // declares it.
        if ((in_scope.contains(edge.source_table) && edge.target_table == t) ||
            (in_scope.contains(edge.target_table) && edge.source_table == t)) {
          relevant.push_back(&edge);
        }
      }
      if (!relevant.empty()) {
        const std::vector<KeyPair> pairs = collect_join_key_pairs(*join.on, index, names, resolver);
        bool used = false;
        for (const KeyPair& pair : pairs) {
          for (const ForeignKeyEdge* e : relevant) {
            // Equality has no direction, so `a.x = b.y` and `b.y = a.x` both match an edge. One
            // matching pair from one edge is enough to prevent the warning.
            if (pair == KeyPair{e->source_table, e->source_column, e->target_table, e->target_column} ||
                pair == KeyPair{e->target_table, e->target_column, e->source_table, e->source_column}) {
              used = true;
            }
          }
        }
        if (!used) warn(out, "JOIN predicate does not use declared foreign-key relationship columns", "W221");
      }
    }
    // Added only after the checks: otherwise a foreign key from a table to itself would count as
    // relevant at that table's first appearance.
    in_scope.insert(t);
  }
}

}  // namespace

Diagnostics check_joins(const Expression& statement, const TableIndex& index, const ForeignKeyEdges& edges,
                        const SchemaLookup& schema, std::optional<DialectType> dialect) {
  Diagnostics out;
  DfsIter walk(statement);
  while (const Expression* node = walk.next()) {
    // Nested SELECTs are reached by this walk too, and each is checked with its own scope and
    // names.
    if (node->is(K::Select)) check_select(*node, index, edges, schema, dialect, out);
  }
  return out;
}

}  // namespace tarnwick
