#include "validation/alias_binding.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "binding/identifier_fold.h"
#include "binding/name_case.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "optimizer/annotate_types.h"
#include "optimizer/inferred_types.h"
#include "resolver/resolver.h"
#include "scope/build.h"
#include "scope/features.h"
#include "tree/iter.h"

namespace tarnwick {
namespace {

using K = Kind;

bool is_unknown(const ast::DataType& type) {
  return std::holds_alternative<ast::DataType::Unknown>(type.value);
}

// Folded alias name -> its type; absent for a name given twice.
using AliasMap = std::unordered_map<std::string, std::optional<ast::DataType>>;

// The alias references inside `root` (not in nested queries): unqualified
// columns with a key whose folded name is an alias with a type and not a
// source column.
AliasReferences find_references(const Expression& root, const AliasMap& aliases,
                                const std::unordered_set<std::string>& source_columns,
                                std::optional<DialectType> dialect) {
  AliasReferences found;
  ScopeWalk walk(root);
  while (const Expression* node = walk.next()) {
    const auto* column = node->get_if<K::Column>();
    if (column == nullptr || column->table) continue;
    const std::optional<ReferenceKey> key = column_reference_key(*column);
    if (!key) continue;
    const std::string folded = fold_bound_name(column->name.name, column->name.quoted, dialect);
    if (source_columns.contains(folded)) continue;
    const auto alias = aliases.find(folded);
    if (alias == aliases.end() || !alias->second) continue;
    found.insert_or_assign(*key, *alias->second);
  }
  return found;
}

// Whether `root` (not its nested queries) has an unqualified column whose
// folded name is one of `names`.
bool reads_any_name(const Expression& root, const std::unordered_set<std::string>& names,
                    std::optional<DialectType> dialect) {
  ScopeWalk walk(root);
  while (const Expression* node = walk.next()) {
    const auto* column = node->get_if<K::Column>();
    if (column == nullptr || column->table) continue;
    const std::string folded = fold_bound_name(column->name.name, column->name.quoted, dialect);
    if (names.contains(folded)) return true;
  }
  return false;
}

void add_all(AliasReferences& into, const AliasReferences& from) {
  for (const auto& [key, type] : from) into.insert_or_assign(key, type);
}

// Rewrites `slot` with the references found in it and records them.
void bind_clause(Expression& slot, const AliasMap& aliases,
                 const std::unordered_set<std::string>& source_columns, std::optional<DialectType> dialect,
                 AliasReferences& references) {
  const AliasReferences found = find_references(slot, aliases, source_columns, dialect);
  if (found.empty()) return;
  slot = rewrite_alias_references(std::move(slot), found);
  add_all(references, found);
}

// The folded names of every column of every source of the scopes; none
// when some source's columns are not all known.
std::optional<std::unordered_set<std::string>> source_column_set(const std::vector<const Scope*>& scopes,
                                                                 const SchemaLookup& schema,
                                                                 std::optional<DialectType> dialect) {
  std::unordered_set<std::string> names;
  for (const Scope* scope : scopes) {
    Resolver resolver(*scope, schema, dialect);
    for (const auto& [source, entry] : scope->sources) {
      ColumnsOrError listed = resolver.get_source_columns(source);
      const auto* columns = std::get_if<ColumnList>(&listed);
      if (columns == nullptr || columns->empty() ||
          std::find(columns->begin(), columns->end(), "*") != columns->end()) {
        return std::nullopt;
      }
      for (const std::string& name : *columns) {
        const ast::Identifier id = parse_quoted_name(name);
        names.insert(fold_bound_name(id.name, id.quoted, dialect));
      }
    }
  }
  return names;
}

// The names of the unqualified tables `root` reads, nested queries
// included.
void add_table_names(const Expression& root, std::vector<std::string_view>& names) {
  DfsIter walk(root);
  while (const Expression* node = walk.next()) {
    const auto* table = node->get_if<K::Table>();
    if (table && !table->schema && !table->catalog) names.push_back(table->name.name);
  }
}

// The WITH clause of the scope's CTE sources that `select` reads, directly or
// through other CTEs, ordered by where their names stand in the text. A CTE
// no table of the probe names cannot change its types, and typing every
// visible CTE for each SELECT that defines an alias would cost the length of
// the WITH for each of its CTEs.
std::optional<ast::With> cte_clause(const Scope& scope, const Expression& select) {
  std::vector<std::string_view> pending;
  add_table_names(select, pending);
  std::unordered_set<std::string_view> seen;
  std::unordered_set<const ast::Cte*> taken;
  std::vector<const ast::Cte*> ctes;
  while (!pending.empty()) {
    const std::string_view name = pending.back();
    pending.pop_back();
    if (!seen.insert(name).second) continue;
    const ScopeSource* source = visible_cte(scope, name);
    const ast::Cte* cte = source ? source->expression.get_if<K::Cte>() : nullptr;
    if (!cte || !taken.insert(cte).second) continue;
    ctes.push_back(cte);
    add_table_names(cte->this_, pending);
  }
  if (ctes.empty()) return std::nullopt;
  std::stable_sort(ctes.begin(), ctes.end(), [](const ast::Cte* a, const ast::Cte* b) {
    const std::uint64_t sa = a->alias.span ? a->alias.span->start + 1 : 0;
    const std::uint64_t sb = b->alias.span ? b->alias.span->start + 1 : 0;
    return sa < sb;
  });
  ast::With with;
  for (const ast::Cte* cte : ctes) with.ctes.push_back(*cte);
  return with;
}

}  // namespace

std::optional<ReferenceKey> column_reference_key(const ast::Column& column) {
  const std::optional<Span>& span = column.span ? column.span : column.name.span;
  if (!span) return std::nullopt;
  return ReferenceKey{span->start, span->end};
}

void bind_projection_aliases(Scope& scope, const std::vector<const Scope*>& outer, const SchemaLookup& schema,
                             std::optional<DialectType> dialect, bool infer_types,
                             AliasReferences& references) {
  const auto* written = scope.expression.get_if<K::Select>();
  if (written == nullptr) return;
  if (std::none_of(written->expressions.begin(), written->expressions.end(),
                   [](const Expression& e) { return e.is(K::Alias); })) {
    return;
  }
  auto* select = scope.expression.own().get_if<K::Select>();
  std::vector<const Scope*> scopes{&scope};
  scopes.insert(scopes.end(), outer.begin(), outer.end());
  const std::optional<std::unordered_set<std::string>> source_columns =
      source_column_set(scopes, schema, dialect);
  if (!source_columns) return;

  const std::optional<ast::With> with = infer_types ? cte_clause(scope, scope.expression) : std::nullopt;
  std::vector<Expression> projections = std::move(select->expressions);
  select->expressions.clear();
  AliasMap aliases;
  AliasReferences recorded;
  // The aliases whose types are still to be inferred, typed together by one
  // probe: a query of this SELECT (its projections taken out) with their
  // expressions as its projections. A projection that reads one of them
  // has the probe run first, so its references get the inferred types.
  std::vector<std::string> pending;
  std::unordered_set<std::string> pending_names;
  std::vector<Expression> probe_items;
  auto type_pending = [&] {
    if (pending.empty()) return;
    Expression probe = Expression::make<K::Select>(*select);
    auto& probe_select = probe.get<K::Select>();
    if (with) probe_select.with = *with;
    probe_select.expressions = std::move(probe_items);
    annotate_query_types(probe, &schema, dialect);
    const auto& typed = probe.get<K::Select>().expressions;
    for (std::size_t i = 0; i < pending.size(); ++i) {
      std::optional<ast::DataType>& type = aliases.at(pending[i]);
      if (!type) continue;  // the name was given again
      if (const ast::DataType* inferred = stored_inferred_type(typed[i])) type = *inferred;
    }
    pending.clear();
    pending_names.clear();
    probe_items.clear();
  };
  for (Expression& projection : projections) {
    if (analysis_features(dialect).aliases_in_later_projections) {
      if (!pending.empty() && reads_any_name(projection, pending_names, dialect)) type_pending();
      const AliasReferences found = find_references(projection, aliases, *source_columns, dialect);
      if (!found.empty()) {
        projection = rewrite_alias_references(std::move(projection), found);
        add_all(references, found);
        add_all(recorded, found);
      }
    }
    const auto* alias = projection.get_if<K::Alias>();
    if (alias == nullptr) continue;
    std::string name = fold_bound_name(alias->alias.name, alias->alias.quoted, dialect);
    if (const auto it = aliases.find(name); it != aliases.end()) {
      it->second.reset();
      continue;
    }
    if (infer_types) {
      pending.push_back(name);
      pending_names.insert(name);
      probe_items.push_back(rewrite_alias_references(alias->this_, recorded));
    }
    aliases.emplace(std::move(name), ast::DataType{ast::DataType::Unknown{}});
  }
  type_pending();
  select->expressions = std::move(projections);

  if (analysis_features(dialect).aliases_in_where && select->where_clause) {
    bind_clause(select->where_clause->this_, aliases, *source_columns, dialect, references);
  }
  if (analysis_features(dialect).aliases_in_group_by && select->group_by) {
    for (Expression& item : select->group_by->expressions) {
      bind_clause(item, aliases, *source_columns, dialect, references);
    }
  }
  if (analysis_features(dialect).aliases_in_having && select->having) {
    bind_clause(select->having->this_, aliases, *source_columns, dialect, references);
  }
  if (analysis_features(dialect).aliases_in_qualify && select->qualify) {
    bind_clause(select->qualify->this_, aliases, *source_columns, dialect, references);
  }
}

Expression rewrite_alias_references(Expression expression, const AliasReferences& references) {
  if (references.empty()) return expression;
  std::vector<Expression*> stack{&expression};
  std::vector<Expression*> children;
  while (!stack.empty()) {
    Expression* node = stack.back();
    stack.pop_back();
    if (auto* column = node->get_if<K::Column>()) {
      if (column->table) continue;
      const std::optional<ReferenceKey> key = column_reference_key(*column);
      if (!key) continue;
      const auto found = references.find(*key);
      if (found == references.end()) continue;
      Expression id = Expression::make<K::Identifier>(std::move(column->name));
      if (is_unknown(found->second)) {
        *node = std::move(id);
      } else {
        ast::Cast cast;
        cast.this_ = std::move(id);
        cast.to = found->second;
        *node = Expression::make<K::Cast>(std::move(cast));
      }
      continue;
    }
    children.clear();
    collect_children_mut(*node, children);
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return expression;
}

}  // namespace tarnwick
