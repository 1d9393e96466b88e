#include "scope/build.h"
#include "scope/select_scope.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/walk.h"
#include "scope/query_nodes.h"
#include "scope/source_name.h"
#include "stack.h"
#include "text.h"
#include "tree/iter.h"

namespace tarnwick {
namespace {

using NameSet = std::unordered_set<std::string>;

std::vector<std::string> identifier_names(const std::vector<ast::Identifier>& ids) {
  std::vector<std::string> out;
  out.reserve(ids.size());
  for (const auto& id : ids) out.push_back(id.name);
  return out;
}

void register_scope_contents(const Expression& node, Scope& scope);

// Whether `query` reads a table named `name` (no schema, no catalog; ASCII
// case-insensitive) anywhere, nested queries included.
bool reads_table_named(const Expression& query, std::string_view name) {
  DfsIter walk(query);
  while (const Expression* e = walk.next()) {
    const auto* table = e->get_if<Kind::Table>();
    if (table && !table->schema && !table->catalog && word_equal(table->name.name, name)) return true;
  }
  return false;
}

// `with` lies inside the tree of `scope`'s node: each CTE's node reads its
// record there, so nested WITHs cost no copy of the bodies below them.
void register_ctes(const ast::With& with, Scope& scope) {
  for (const auto& cte : with.ctes) {
    const ScopeNode node = ScopeNode::borrowed<Kind::Cte>(scope.expression, cte);
    Scope cte_scope = Scope::create(scope, node, ScopeKind::Cte);
    const ast::Cte& own = node.get<Kind::Cte>();
    if (with.recursive && reads_table_named(own.this_, own.alias.name)) {
      cte_scope.add_cte_source(own.alias.name, node);
    }
    register_scope_contents(own.this_, cte_scope);
    scope.add_cte_source(cte.alias.name, node);
    scope.cte_scopes.push_back(std::move(cte_scope));
  }
}

// A derived scope for `query`, filled and appended to `scope`'s derived
// scopes.
void add_derived_scope(const Expression& query, Scope& scope, SourceMap lateral = {},
                       std::vector<std::string> alias_columns = {}) {
  Scope derived = Scope::create(scope, ScopeNode(scope.expression, query), ScopeKind::DerivedTable, {},
                                std::move(lateral), std::move(alias_columns));
  register_scope_contents(query, derived);
  scope.derived_table_scopes.push_back(std::move(derived));
}

bool is_derived_query(const Expression& e) {
  const Expression& inner = skip_parens(e);
  return is_query_kind(inner.kind()) || inner.is(Kind::Subquery) || inner.is(Kind::Values);
}

std::optional<std::string> lateral_view_name(const ast::LateralView& view) {
  if (view.table_alias) return view.table_alias->name;
  if (!view.column_aliases.empty()) return view.column_aliases.front().name;
  return std::nullopt;
}

template <class PivotRecord>
std::string pivot_key(const PivotRecord& pivot) {
  return source_name(pivot.this_, pivot.alias ? std::optional<std::string>(pivot.alias->name) : std::nullopt);
}

// The name under which a FROM item is registered; none for items that
// register nothing.
std::optional<std::string> source_key(const Expression& item) {
  const Expression& node = skip_parens(item);
  switch (node.kind()) {
    case Kind::Table: {
      const auto& table = node.get<Kind::Table>();
      return table.alias ? table.alias->name : table.name.name;
    }
    case Kind::Subquery: {
      const auto& sub = node.get<Kind::Subquery>();
      return sub.alias ? sub.alias->name : std::string();
    }
    case Kind::Alias: {
      const auto& alias = node.get<Kind::Alias>();
      if (alias.this_.is(Kind::Unnest) || is_derived_query(alias.this_)) return alias.alias.name;
      return std::nullopt;
    }
    case Kind::Pivot:
      return pivot_key(node.get<Kind::Pivot>());
    case Kind::Unpivot:
      return pivot_key(node.get<Kind::Unpivot>());
    case Kind::Values: {
      const auto& values = node.get<Kind::Values>();
      return values.alias ? values.alias->name : std::string();
    }
    case Kind::Unnest: {
      const auto& unnest = node.get<Kind::Unnest>();
      return unnest.alias ? std::optional<std::string>(unnest.alias->name) : std::nullopt;
    }
    case Kind::Lateral:
      return node.get<Kind::Lateral>().alias;
    case Kind::LateralView:
      return lateral_view_name(node.get<Kind::LateralView>());
    default:
      return std::nullopt;
  }
}

void register_lateral_view(const ast::LateralView& view, Scope& scope) {
  if (auto name = lateral_view_name(view))
    scope.add_other_source(*name, ScopeNode(Expression::make<Kind::LateralView>(view)));
}

void register_pivot_subquery_scope(const Expression& input, Scope& scope) {
  if (const auto* sub = skip_parens(input).get_if<Kind::Subquery>()) add_derived_scope(sub->this_, scope);
}

// With `children` clear, no child scope is built for a derived source.
std::optional<std::string> register_source(const Expression& item, Scope& scope, const NameSet& names_so_far,
                                           bool children = true) {
  std::optional<std::string> key = source_key(item);
  if (!key) return std::nullopt;
  const Expression& node = skip_parens(item);
  switch (node.kind()) {
    case Kind::Table: {
      const auto& table = node.get<Kind::Table>();
      const ScopeSource* cte = nullptr;
      if (!table.schema && !table.catalog && !scope.cte_sources.empty())
        cte = visible_cte(scope, table.name.name);
      if (cte) {
        scope.add_source(*key, *cte);
      } else {
        scope.add_source(
            *key, ScopeSource{ScopeNode(scope.expression, node),
                              table.alias ? std::optional<std::string>(table.alias->name) : std::nullopt,
                              std::nullopt, false, SourceKind::Table});
      }
      break;
    }
    case Kind::Subquery: {
      const auto& sub = node.get<Kind::Subquery>();
      SourceMap lateral;
      if (sub.lateral) {
        for (const auto& [name, source] : scope.sources) {
          if (names_so_far.contains(name)) lateral.insert_or_assign(name, source);
        }
      }
      if (children) add_derived_scope(sub.this_, scope, std::move(lateral));
      scope.add_source(*key, ScopeSource{ScopeNode(scope.expression, node), std::nullopt, std::nullopt, true,
                                         SourceKind::Derived});
      break;
    }
    case Kind::Alias: {
      const auto& alias = node.get<Kind::Alias>();
      if (alias.this_.is(Kind::Unnest)) {
        scope.add_other_source(*key, ScopeNode(scope.expression, node));
        break;
      }
      if (children) add_derived_scope(alias.this_, scope, {}, identifier_names(alias.column_aliases));
      scope.add_source(*key, ScopeSource{ScopeNode(scope.expression, node), std::nullopt, std::nullopt, true,
                                         SourceKind::Derived});
      break;
    }
    case Kind::Pivot:
    case Kind::Unpivot:
      scope.add_source(*key, ScopeSource{ScopeNode(scope.expression, node), std::nullopt, std::nullopt, false,
                                         SourceKind::Derived});
      if (children)
        register_pivot_subquery_scope(
            node.is(Kind::Pivot) ? node.get<Kind::Pivot>().this_ : node.get<Kind::Unpivot>().this_, scope);
      break;
    default:
      scope.add_other_source(*key, ScopeNode(scope.expression, node));
      break;  // VALUES, UNNEST, LATERAL, LATERAL VIEW
  }
  return key;
}

// The subquery scopes of a SELECT: the queries inside its expressions
// (outside FROM, WITH, LATERAL VIEW and the joined tables), each once.
class ChildScopeRegistrar final : public ChildVisitor {
 public:
  explicit ChildScopeRegistrar(Scope& scope) : scope_(scope) {}

  void visit(const Path& path, const Expression& child) override {
    if (!path.empty() && !path[0].is_index()) {
      const auto first = path[0].name;
      if (first == "from" || first == "with" || first == "lateral_views") return;
      if (path.size() == 3 && first == "joins" && path[1].is_index() && !path[2].is_index() &&
          path[2].name == "this") {
        return;
      }
    }
    ScopeWalk walk(child);
    while (const Expression* e = walk.next()) {
      const Expression* query = nullptr;
      if (const auto* sub = e->get_if<Kind::Subquery>(); sub && !sub->alias) {
        query = &sub->this_;
      } else if (const auto* in = e->get_if<Kind::In>(); in && in->query) {
        query = &*in->query;
      } else if (const auto* exists = e->get_if<Kind::Exists>()) {
        query = &exists->this_;
      } else if (const auto* any = e->get_if<Kind::Any>()) {
        query = &any->subquery;
      } else if (const auto* all = e->get_if<Kind::All>()) {
        query = &all->subquery;
      }
      // An operand written as a parenthesised subquery is that subquery's
      // query: one scope, however the walk reaches it.
      while (query) {
        const auto* wrapper = query->get_if<Kind::Subquery>();
        if (!wrapper || wrapper->alias) break;
        query = &wrapper->this_;
      }
      if (!query || !seen_.insert(query).second) continue;
      Scope sub_scope = Scope::create(scope_, ScopeNode(scope_.expression, *query), ScopeKind::Subquery);
      register_scope_contents(*query, sub_scope);
      scope_.subquery_scopes.push_back(std::move(sub_scope));
    }
  }

 private:
  Scope& scope_;
  std::unordered_set<const Expression*> seen_;
};

void register_select(const Expression& node, Scope& scope) {
  const auto& select = node.get<Kind::Select>();
  if (select.with) register_ctes(*select.with, scope);
  NameSet names;
  auto add = [&](const Expression& item) {
    if (auto name = register_source(item, scope, names)) names.insert(std::move(*name));
  };
  if (select.from) {
    for (const auto& item : select.from->expressions) add(item);
  }
  for (const auto& join : select.joins) add(join.this_);
  for (const auto& view : select.lateral_views) register_lateral_view(view, scope);
  ChildScopeRegistrar registrar(scope);
  Path path;
  walk_child_paths(node, path, registrar);
}

void register_scope_contents_here(const Expression& start, Scope& scope) {
  const Expression* node = &start;
  while (true) {
    switch (node->kind()) {
      case Kind::Paren:
        node = &node->get<Kind::Paren>().this_;
        continue;
      case Kind::Subquery:
        node = &node->get<Kind::Subquery>().this_;
        continue;
      case Kind::Prepare:
        node = &node->get<Kind::Prepare>().statement;
        continue;
      case Kind::CreateTable: {
        const auto& create = node->get<Kind::CreateTable>();
        if (create.with_cte) register_ctes(*create.with_cte, scope);
        if (!create.as_select) return;
        node = &*create.as_select;
        continue;
      }
      case Kind::Select:
        register_select(*node, scope);
        return;
      default:
        break;
    }
    const auto* setop = set_operation_of(*node);
    if (!setop) return;
    if (setop->with) register_ctes(*setop->with, scope);
    Scope left =
        Scope::create(scope, ScopeNode(scope.expression, setop->left), ScopeKind::SetOperationBranch);
    register_scope_contents(setop->left, left);
    Scope right =
        Scope::create(scope, ScopeNode(scope.expression, setop->right), ScopeKind::SetOperationBranch);
    register_scope_contents(setop->right, right);
    scope.union_scopes.push_back(std::move(left));
    scope.union_scopes.push_back(std::move(right));
    return;
  }
}

// Every query level registers through here, so nesting of any depth runs
// on fresh stack segments instead of overflowing the thread's stack.
void register_scope_contents(const Expression& node, Scope& scope) {
  stack::grow_stack([&] { register_scope_contents_here(node, scope); });
}

// The alias, else the name, of every table that a scope walk of `query`
// meets.
NameSet tables_read_in_scope(const Expression& query) {
  NameSet read;
  ScopeWalk walk(query);
  while (const Expression* e = walk.next()) {
    if (const auto* table = e->get_if<Kind::Table>())
      read.insert(table->alias ? table->alias->name : table->name.name);
  }
  return read;
}

}  // namespace

const ScopeSource* visible_cte(const Scope& scope, std::string_view name) {
  if (const auto* exact = scope.cte_sources.find(name)) return exact;
  for (const auto& [key, source] : scope.cte_sources) {
    if (word_equal(key, name)) return &source;
  }
  return nullptr;
}

Scope build_scope(const Expression& statement, const SourceMap& cte_sources) {
  return build_scope(Expression(statement), cte_sources);
}

Scope build_scope(Expression&& statement, const SourceMap& cte_sources) {
  Scope root;
  root.expression = ScopeNode(std::move(statement));
  root.cte_sources = cte_sources;
  root.kind = ScopeKind::Root;
  register_scope_contents(*root.expression, root);
  return root;
}

Scope build_query_scope(const Scope& scope) {
  const Expression* node = &*scope.expression;
  while (true) {
    if (const auto* sub = node->get_if<Kind::Subquery>()) {
      node = &sub->this_;
    } else if (const auto* alias = node->get_if<Kind::Alias>()) {
      node = &alias->this_;
    } else if (const auto* cte = node->get_if<Kind::Cte>()) {
      node = &cte->this_;
    } else if (const auto* paren = node->get_if<Kind::Paren>()) {
      node = &paren->this_;
    } else if (const auto* prepare = node->get_if<Kind::Prepare>()) {
      node = &prepare->statement;
    } else if (const auto* create = node->get_if<Kind::CreateTable>(); create && create->as_select) {
      node = &*create->as_select;
    } else {
      break;
    }
  }
  const NameSet read = tables_read_in_scope(*node);
  Scope out;
  out.expression = ScopeNode(scope.expression, *node);
  out.cte_sources = scope.cte_sources;
  for (const auto& [name, source] : scope.sources) {
    if (source.kind == SourceKind::Cte && !read.contains(name)) continue;
    out.sources.insert_or_assign(name, source);
  }
  return out;
}

Scope build_select_scope(const Expression& select, const SourceMap& cte_sources, SelectScopeNodes nodes) {
  const auto* node = select.get_if<Kind::Select>();
  if (!node) return build_query_scope(build_scope(select, cte_sources));
  Scope root;
  root.expression =
      nodes == SelectScopeNodes::Borrowed ? ScopeNode(ScopeNode(), select) : ScopeNode(Expression(select));
  root.cte_sources = cte_sources;
  node = &root.expression.get<Kind::Select>();
  // The level's own CTEs, as the full build registers them; their bodies'
  // scopes are not built.
  if (node->with) {
    for (const auto& cte : node->with->ctes)
      root.add_cte_source(cte.alias.name, ScopeNode::borrowed<Kind::Cte>(root.expression, cte));
  }
  NameSet names;
  auto add = [&](const Expression& item) {
    if (auto name = register_source(item, root, names, false)) names.insert(std::move(*name));
  };
  if (node->from) {
    for (const auto& item : node->from->expressions) add(item);
  }
  for (const auto& join : node->joins) add(join.this_);
  for (const auto& view : node->lateral_views) register_lateral_view(view, root);
  return build_query_scope(root);
}

std::vector<std::string> query_source_names(const Expression& query) {
  const auto* node = query.get_if<Kind::Select>();
  if (!node) {
    std::vector<std::string> out;
    for (const auto& [key, source] : build_query_scope(build_scope(query)).sources) out.push_back(key);
    return out;
  }
  const ast::Select& select = *node;
  // The registrations of build_scope in order (CTEs, FROM items, joins,
  // LATERAL VIEWs; a later one replaces an earlier one under its key), and
  // whether each key still holds a CTE entry of the WITH clause.
  // A WITH of thousands of CTEs is looked up by key, not walked per entry.
  std::vector<std::pair<std::string, bool>> keys;
  std::unordered_map<std::string, std::size_t> position;
  auto add = [&keys, &position](std::string key, bool cte) {
    const auto [at, added] = position.try_emplace(key, keys.size());
    if (!added) {
      keys[at->second].second = cte;
      return;
    }
    keys.emplace_back(std::move(key), cte);
  };
  if (select.with) {
    for (const auto& cte : select.with->ctes) add(cte.alias.name, true);
  }
  if (select.from) {
    for (const auto& item : select.from->expressions) {
      if (auto key = source_key(item)) add(std::move(*key), false);
    }
  }
  for (const auto& join : select.joins) {
    if (auto key = source_key(join.this_)) add(std::move(*key), false);
  }
  for (const auto& view : select.lateral_views) {
    if (auto name = lateral_view_name(view)) add(std::move(*name), false);
  }
  // build_query_scope keeps a CTE entry only when the query reads a table
  // under its name.
  std::vector<std::string> out;
  std::optional<NameSet> read;
  for (auto& [key, is_cte] : keys) {
    if (is_cte) {
      if (!read) read = tables_read_in_scope(query);
      if (!read->contains(key)) continue;
    }
    out.push_back(std::move(key));
  }
  return out;
}

std::vector<Scope> collect_statement_scopes(const Expression& statement) {
  switch (statement.kind()) {
    case Kind::Select:
    case Kind::Union:
    case Kind::Intersect:
    case Kind::Except:
    case Kind::CreateTable:
    case Kind::Prepare:
      break;
    default:
      return {};
  }
  const Scope root = build_scope(statement);
  std::vector<Scope> out;
  for (const Scope* s : traverse(root)) out.push_back(*s);
  return out;
}

}  // namespace tarnwick
