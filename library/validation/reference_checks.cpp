/*
 * Checks that the tables and columns a statement names exist, and that unqualified columns are not
 * ambiguous. A stack-driven walk splits the statement into DML, whose targets are compared with
 * the table index, and queries, which are turned into a scope tree. The tree is checked
 * recursively, with the enclosing scopes handed down innermost first, so a correlated column is
 * looked for in the nearest query before the outer ones. Sources whose columns cannot be listed
 * accept a name rather than cause a finding. The nodes are read in place, and columns are told
 * apart by address, so the tree must stay put during a check.
 */
#include "validation/reference_checks.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "binding/dml_select.h"
#include "binding/identifier_fold.h"
#include "binding/name_case.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/walk.h"
#include "resolver/resolver.h"
#include "scope/build.h"
#include "scope/features.h"
#include "scope/query_nodes.h"
#include "scope/source_name.h"
#include "stack.h"
#include "text.h"
#include "tree/aggregate_kinds.h"
#include "tree/iter.h"
#include "unicode_case.h"

namespace tarnwick {
namespace {

using K = Kind;

// How an unqualified ORDER BY name is read. Plain looks only at the sources, AliasFirst accepts a
// matching output alias before looking at them, and AliasFallback looks at the sources but reports
// nothing when they lack the name.
enum class OrderMode { Plain, AliasFirst, AliasFallback };

// Prefers the span of the name itself, so that a finding on `t.c` points at `c`. The result is
// empty when neither span is known.
std::optional<Span> column_position(const ast::Column& column) {
  if (column.name.span) return column.name.span;
  return column.span;
}

// The source key of `scope` named `name`: exactly, else ignoring ASCII case.
const std::string* find_source_name(const Scope& scope, std::string_view name) {
  // The exact pass must finish before the looser one starts: with sources `T` and `t`, looking up
  // `t` has to give `t` even if `T` comes first.
  for (const auto& [key, source] : scope.sources) {
    if (key == name) return &key;
  }
  for (const auto& [key, source] : scope.sources) {
    if (word_equal(key, name)) return &key;
  }
  // Null means that this scope has no such source, and callers then try the next scope out. A
  // pointer that is returned refers to the key inside the scope, so it lives no longer than the
  // scope's sources.
  return nullptr;
}

// For a table source the message shows the table rather than its alias: for `FROM Orders o`, the
// name `o` is shown as `orders`. Other sources, such as derived tables, keep their source name.
std::string source_display_name(const Scope& scope, const std::string& name) {
  const ScopeSource* source = scope.sources.find(name);
  if (source != nullptr) {
    if (const auto* table = source->expression.get_if<K::Table>()) {
      return unicode_lower(table_dotted_name(*table));
    }
  }
  return unicode_lower(name);
}

// The identifiers under which a source exposes its output columns, by
// name; the first of a name when several share it.
using OutputIdentifiers = std::unordered_map<std::string_view, const ast::Identifier*>;

// The map holds views and pointers into the source's own tree, so it must not outlive `source`.
// Since emplace does not overwrite, the first identifier of a repeated name stays.
OutputIdentifiers output_identifiers(const Expression& source) {
  OutputIdentifiers out;
  const Expression* e = &source;
  // Peels the wrappers in whatever order they are nested, until a node is met that can carry a
  // column alias list or is the query itself.
  for (;;) {
    if (const auto* paren = e->get_if<K::Paren>()) {
      e = &paren->this_;
    } else if (const auto* create = e->get_if<K::CreateTable>(); create && create->as_select) {
      e = &*create->as_select;
    } else if (const auto* prepare = e->get_if<K::Prepare>()) {
      e = &prepare->statement;
    } else {
      break;
    }
  }
  const std::vector<ast::Identifier>* aliases = nullptr;
  const Expression* query = e;
  if (const auto* sub = e->get_if<K::Subquery>()) {
    aliases = &sub->column_aliases;
    query = &sub->this_;
  } else if (const auto* alias = e->get_if<K::Alias>()) {
    aliases = &alias->column_aliases;
    query = &alias->this_;
  } else if (const auto* table = e->get_if<K::Table>()) {
    aliases = &table->column_aliases;
  } else if (const auto* values = e->get_if<K::Values>()) {
    aliases = &values->column_aliases;
  } else if (const auto* cte = e->get_if<K::Cte>()) {
    aliases = &cte->columns;
    query = &cte->this_;
  }
  // An explicit alias list replaces the query's own names: for `(SELECT a FROM t) AS s(x)` the
  // result holds `x` and not `a`, so the SELECT list is not read at all.
  if (aliases != nullptr && !aliases->empty()) {
    for (const ast::Identifier& id : *aliases) out.emplace(id.name, &id);
    return out;
  }
  while (const ast::Union* op = set_operation_of(*query)) query = &op->left;
  while (const auto* sub = query->get_if<K::Subquery>()) query = &sub->this_;
  // The leftmost SELECT names the output of a set operation, so `SELECT a ... UNION SELECT b ...`
  // exposes `a`.
  const auto* select = query->get_if<K::Select>();
  // An empty map is a normal result, for example for a plain table. The caller then falls back to
  // the names the resolver lists.
  if (select == nullptr) return out;
  // Items of other kinds, such as an unaliased call, have no identifier to record and are skipped.
  for (const Expression& item : select->expressions) {
    if (const auto* id = item.get_if<K::Identifier>()) {
      out.emplace(id->name, id);
    } else if (const auto* column = item.get_if<K::Column>()) {
      out.emplace(column->name.name, &column->name);
    } else if (const auto* alias = item.get_if<K::Alias>()) {
      out.emplace(alias->alias.name, &alias->alias);
    }
  }
  return out;
}

// The columns of one source of a frame as the reference checks read them:
// whether the resolver lists any, whether one of them is "*" (the source
// takes every column), and their folded names (an output column's own
// identifier where the source's query has one, else the listed name read
// back). Gathered once per source, so the references to a wide source cost
// one lookup each rather than a pass over its columns.
struct SourceColumnNames {
  // While this is false the columns are unknown, which is different from having none: the checks
  // then accept any name instead of reporting it.
  bool listed = false;
  bool star = false;
  std::unordered_set<std::string> folded;

  // Both sides go through the same folding, so quoted and unquoted spellings are compared by the
  // dialect's rules. The lookup is wrong if either side skips it.
  bool has(const ast::Identifier& column, std::optional<DialectType> dialect) const {
    return star || folded.contains(fold_bound_name(column.name, column.quoted, dialect));
  }
};

// Joins two views of a source: the resolver says which columns exist, and the source's query says
// how each was written, including whether it was quoted.
SourceColumnNames source_column_names(const Scope& scope, const std::string& source, Resolver& resolver,
                                      std::optional<DialectType> dialect) {
  SourceColumnNames out;
  ColumnsOrError listed = resolver.get_source_columns(source);
  const auto* names = std::get_if<ColumnList>(&listed);
  // An error and an empty list are treated alike: `listed` stays false and the source counts as
  // unknown.
  if (names == nullptr || names->empty()) return out;
  out.listed = true;
  const ScopeSource* entry = scope.sources.find(source);
  const OutputIdentifiers identifiers =
      entry != nullptr ? output_identifiers(entry->expression) : OutputIdentifiers{};
  out.folded.reserve(names->size());
  for (const std::string& name : *names) {
    // The star is kept as a flag and not put into the set, since it stands for any name. The
    // remaining names are still gathered.
    if (name == "*") {
      out.star = true;
      continue;
    }
    const auto found = identifiers.find(name);
    const ast::Identifier* id = found != identifiers.end() ? found->second : nullptr;
    // Parsing is needed only when the query gives no identifier. `parsed` is a named local so that
    // the reference `shown` stays valid until the insert below.
    const ast::Identifier parsed = id != nullptr ? ast::Identifier{} : parse_quoted_name(name);
    const ast::Identifier& shown = id != nullptr ? *id : parsed;
    out.folded.insert(fold_bound_name(shown.name, shown.quoted, dialect));
  }
  return out;
}

// The columns of a scope-level walk in the order they are met. An
// unqualified column that receives a method call (`s.f(1)`) is left out:
// the name is as likely a schema qualifying a function as a column.
void scope_columns(const Expression& root, std::vector<const ast::Column*>& out) {
  ScopeWalk walk(root);
  // This relies on the walk giving a call before its receiver, because the receiver's address must
  // already be in the set when the column is met.
  std::unordered_set<const Expression*> receivers;
  while (const Expression* node = walk.next()) {
    if (const auto* call = node->get_if<K::MethodCall>()) receivers.insert(&call->this_);
    const auto* column = node->get_if<K::Column>();
    if (column == nullptr) continue;
    // Only a bare receiver is dropped. In `t.c.f(1)` the receiver has a qualifier, so it is kept
    // and checked like other columns.
    if (!column->table && receivers.contains(node)) continue;
    out.push_back(column);
  }
}

// The columns that a scope walk of `select` reaches through its ORDER BY
// items: the walk of the SELECT read without its ORDER BY leaves exactly
// these out, so the SELECT is read in place rather than copied without it.
std::unordered_set<const ast::Column*> order_by_scope_columns(const ast::Select& select) {
  // The result holds node addresses, so it can only be compared with columns walked from this same
  // SELECT, not from a copy of it.
  std::unordered_set<const ast::Column*> out;
  if (!select.order_by) return out;
  for (const ast::Ordered& item : select.order_by->expressions) {
    const Expression& e = item.this_;
    // A query item is a scope of its own, which the walk does not enter.
    if (e.is(K::Select) || e.is(K::Union) || e.is(K::Intersect) || e.is(K::Except) || e.is(K::Cte) ||
        (e.is(K::Subquery) && e.get<K::Subquery>().alias)) {
      continue;
    }
    // The walk starts at the item itself, so a query item would be entered as the root. That is
    // why such items have to be skipped before this point.
    std::vector<const ast::Column*> found;
    scope_columns(e, found);
    out.insert(found.begin(), found.end());
  }
  return out;
}

// The FROM items that give rows but register no source, so their columns
// are not known: a table function with an alias (`generate_series(1, 3)
// AS s(x)`), an unaliased call, UNNEST or LATERAL. A column may come from
// any of them; `names` are the aliases they are known by.
struct OpaqueSources {
  // These names excuse a qualified column: with `f(1) AS s(x)` in FROM, `s.x` is not reported as
  // having an unknown qualifier.
  std::vector<std::string_view> names;
  // This excuses an unqualified column that no source has. It can be true while `names` is empty,
  // as for a call without an alias.
  bool any = false;

  bool named(std::string_view name) const {
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return word_equal(n, name); });
  }
};

OpaqueSources opaque_from_items(const Scope& scope, const ast::Select& select) {
  OpaqueSources out;
  // Sorts one FROM or JOIN item. Parentheses are removed first, so a wrapped item is judged by
  // what is inside them.
  auto note = [&](const Expression& item) {
    const Expression& node = skip_parens(item);
    switch (node.kind()) {
      case K::Alias: {
        const std::string& name = node.get<K::Alias>().alias.name;
        // An alias that is registered as a source is checked through the scope, so treating it as
        // opaque would only hide real findings.
        if (find_source_name(scope, name) != nullptr) return;
        out.names.push_back(name);
        out.any = true;
        return;
      }
      case K::Unnest:
        // The flag is only ever raised: an aliased UNNEST leaves it as an earlier item set it.
        out.any = out.any || !node.get<K::Unnest>().alias;
        return;
      case K::Lateral:
        out.any = out.any || !node.get<K::Lateral>().alias;
        return;
      // These kinds leave the flag alone, so a name missing from the sources can still be reported
      // for them.
      case K::Table:
      case K::Subquery:
      case K::Pivot:
      case K::Unpivot:
      case K::Values:
      case K::LateralView:
        return;
      // Any other kind, such as a bare function call, may produce columns of unknown names.
      default:
        out.any = true;
        return;
    }
  };
  if (select.from) {
    for (const Expression& item : select.from->expressions) note(item);
  }
  for (const ast::Join& join : select.joins) note(join.this_);
  return out;
}

// Marks the nodes below which an output alias is not considered, so a name inside `SUM(x)` is
// looked up in the sources even when the SELECT has an alias `x`.
bool is_ordering_plain_node(const Expression& e) {
  return e.is(K::WindowFunction) || e.is(K::WithinGroup) || e.is(K::Filter) || is_aggregate_kind(e);
}

// The columns of an ORDER BY expression with the mode each is checked in:
// inside windows, aggregates and their modifiers every column is plain.
void ordering_columns(const Expression& root, OrderMode mode,
                      std::vector<std::pair<const ast::Column*, OrderMode>>& out) {
  // An explicit stack replaces recursion, so a deeply nested expression does not use up the call
  // stack. Each entry carries its own mode.
  std::vector<std::pair<const Expression*, OrderMode>> stack{{&root, mode}};
  std::vector<const Expression*> children;
  std::vector<const ast::Column*> plain;
  while (!stack.empty()) {
    auto [node, m] = stack.back();
    stack.pop_back();
    // Nested queries are scopes of their own, with other sources in view, so their columns must
    // not be judged against this SELECT.
    if (node->is(K::Select) || node->is(K::Union) || node->is(K::Intersect) || node->is(K::Except) ||
        node->is(K::Subquery) || node->is(K::Exists) || node->is(K::Cte)) {
      continue;
    }
    if (const auto* column = node->get_if<K::Column>()) {
      out.emplace_back(column, m);
      continue;
    }
    // The whole subtree is collected here in Plain mode and not descended into again, otherwise
    // its columns would be listed twice. When the mode is already Plain there is nothing to
    // switch.
    if (m != OrderMode::Plain && is_ordering_plain_node(*node)) {
      plain.clear();
      scope_columns(*node, plain);
      for (const ast::Column* c : plain) out.emplace_back(c, OrderMode::Plain);
      continue;
    }
    children.clear();
    collect_children(*node, children);
    // Pushing in reverse makes the leftmost child come off first, which keeps the columns, and so
    // the findings, in written order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, m);
  }
}

// Holds the inputs by reference for the length of one check, so the index, schema, flags and
// bindings must outlive it. Findings are appended to the `out` passed to each method.
class ReferenceChecker {
 public:
  ReferenceChecker(const TableIndex& index, const SchemaLookup& schema, const ReferenceCheckFlags& flags,
                   AliasReferences& bindings)
      : index_(index), schema_(schema), flags_(flags), bindings_(bindings) {}

  void check_statement(const Expression& statement, Diagnostics& out);

 private:
  // Gives the same code with strict checking on or off, unlike the ambiguity finding, which uses
  // E221 when strict and W222 otherwise.
  CodeChoice strict_code(std::string_view code) const { return by_strict(flags_.strict, code, code); }

  void check_table_exists(const ast::TableRef& table, Diagnostics& out) const {
    if (lookup_table_entry(table, index_)) return;
    add_diagnostic(out, "Unknown table '" + table_dotted_name(table) + "'", strict_code("E200"), table.span);
  }

  void check_scope(const Scope& scope, const std::vector<const Scope*>& outer, Diagnostics& out);
  void check_select_columns(Scope& scope, const std::vector<const Scope*>& outer, Diagnostics& out);
  void check_dml(const Expression& node, std::vector<const Expression*>& stack, Diagnostics& out);
  void check_target_columns(const ast::TableRef& table, const std::vector<const ast::Identifier*>& columns,
                            Diagnostics& out) const;
  void check_merge(const ast::Merge& merge, Diagnostics& out) const;

  const TableIndex& index_;
  const SchemaLookup& schema_;
  const ReferenceCheckFlags& flags_;
  AliasReferences& bindings_;
};

// Checks one scope and, recursively, its children. `outer` lists the enclosing scopes that its
// columns may refer to, nearest first.
void ReferenceChecker::check_scope(const Scope& scope, const std::vector<const Scope*>& outer,
                                   Diagnostics& out) {
  // Children receive a pointer to this local, so it has to stay alive and unmoved until their runs
  // below have finished.
  Scope q = build_query_scope(scope);
  // Children run first but report into their own list, so that this scope's findings can come
  // before theirs in `out`.
  Diagnostics children;
  // Recursion over the scope tree goes through the stack layer.
  auto run = [&](const Scope& child, const std::vector<const Scope*>& child_outer) {
    stack::grow_stack([&] { check_scope(child, child_outer, children); });
  };
  // CTEs, derived tables and set operation branches get `outer` unchanged: they cannot see the
  // sources of the query they stand in.
  for (const Scope& child : scope.cte_scopes) run(child, outer);
  for (const Scope& child : scope.derived_table_scopes) run(child, outer);
  for (const Scope& child : scope.union_scopes) run(child, outer);
  // Subqueries may be correlated, so this query goes in front of the outer ones. With `outer` =
  // {A}, a subquery here searches itself, then `q`, then A.
  std::vector<const Scope*> inner{&q};
  inner.insert(inner.end(), outer.begin(), outer.end());
  for (const Scope& child : scope.subquery_scopes) run(child, inner);
  for (const Scope& child : scope.udtf_scopes) run(child, inner);

  bind_projection_aliases(q, outer, schema_, flags_.dialect, flags_.check_types, bindings_);

  ScopeWalk walk(q.expression);
  while (const Expression* node = walk.next()) {
    const auto* table = node->get_if<K::Table>();
    if (table == nullptr) continue;
    // Only a bare name can mean a CTE. With a CTE named `t`, the reference `s.t` is still looked
    // up in the index.
    if (!table->schema && !table->catalog) {
      const bool is_cte = std::any_of(q.cte_sources.begin(), q.cte_sources.end(), [&](const auto& entry) {
        return word_equal(entry.first, table->name.name);
      });
      if (is_cte) continue;
    }
    check_table_exists(*table, out);
  }
  check_select_columns(q, outer, out);
  for (ValidationDiagnostic& d : children) out.push_back(std::move(d));
}

// Collects the columns of one SELECT with the mode each is read in, then looks each up frame by
// frame. Other scopes return at once, since the branches of a set operation are checked as scopes
// of their own.
void ReferenceChecker::check_select_columns(Scope& scope, const std::vector<const Scope*>& outer,
                                            Diagnostics& out) {
  if (!scope.expression.is(K::Select)) return;
  const auto* select = scope.expression.get_if<K::Select>();
  const std::optional<DialectType> dialect = flags_.dialect;

  // Output names, folded, and how often each is given.
  std::unordered_map<std::string, int> output_counts;
  // Kept apart from the counts because a plain column also gives an output name but is not an
  // alias.
  std::unordered_set<std::string> alias_names;
  for (const Expression& item : select->expressions) {
    // A star brings in names that are not known here, so neither the counts nor the aliases can be
    // relied on. Both are emptied, and ORDER BY names then go to the sources.
    if (item.is(K::Star)) {
      output_counts.clear();
      alias_names.clear();
      break;
    }
    if (const auto* alias = item.get_if<K::Alias>()) {
      std::string folded = fold_bound_name(alias->alias.name, alias->alias.quoted, dialect);
      alias_names.insert(folded);
      ++output_counts[folded];
    } else if (const auto* column = item.get_if<K::Column>()) {
      // Counting plain columns exposes clashes: `SELECT a AS x, x` gives `x` a count of 2, so
      // AliasFirst does not accept `x` as an alias.
      ++output_counts[fold_bound_name(column->name.name, column->name.quoted, dialect)];
    }
  }

  // Frame 0 is this SELECT and higher numbers lie further out. `resolvers` below is filled in the
  // same order, so one index serves both.
  std::vector<const Scope*> frames{&scope};
  frames.insert(frames.end(), outer.begin(), outer.end());
  std::vector<Resolver> resolvers;
  resolvers.reserve(frames.size());
  for (const Scope* frame : frames) resolvers.emplace_back(*frame, schema_, dialect);

  const OpaqueSources opaque = opaque_from_items(scope, *select);
  // A column merged by USING is present on both sides by design: after `a JOIN b USING (id)`, a
  // bare `id` must not be called ambiguous.
  std::unordered_set<std::string> using_names;
  for (const ast::Join& join : select->joins) {
    for (const ast::Identifier& id : join.using_) using_names.insert(unicode_lower(id.name));
  }

  // The columns to check: the SELECT without its ORDER BY first, then the
  // ORDER BY items in the dialect's mode.
  std::vector<std::pair<const ast::Column*, OrderMode>> columns;
  const auto& order_by = select->order_by;
  {
    std::vector<const ast::Column*> plain;
    scope_columns(scope.expression, plain);
    const std::unordered_set<const ast::Column*> ordering = order_by_scope_columns(*select);
    for (const ast::Column* c : plain) {
      // ORDER BY columns are left out here because they are added below with their own mode.
      // Without this test they would be checked twice, once in the wrong mode.
      if (!ordering.contains(c)) columns.emplace_back(c, OrderMode::Plain);
    }
  }
  OrderMode mode = OrderMode::Plain;
  switch (analysis_features(dialect).order_by_name_match) {
    case OrderByNameMatch::Plain:
      break;
    case OrderByNameMatch::AliasFirst:
      mode = OrderMode::AliasFirst;
      break;
    case OrderByNameMatch::AliasFallback:
      mode = OrderMode::AliasFallback;
      break;
  }
  if (order_by) {
    for (const ast::Ordered& item : order_by->expressions) ordering_columns(item.this_, mode, columns);
  }

  // Unqualified ORDER BY columns in AliasFallback mode. They are still searched for, so they can
  // be found ambiguous, but are not reported when no source has them.
  std::unordered_set<const ast::Column*> alias_references;
  // The frame number is part of the key because an inner and an outer query may each have a source
  // of the same name with different columns.
  std::map<std::pair<std::size_t, std::string>, SourceColumnNames> source_names;
  // Fills the cache on first use. The returned reference stays valid while further entries are
  // added, because a std::map does not move its elements.
  const auto names_of = [&](std::size_t f, const std::string& source) -> const SourceColumnNames& {
    auto it = source_names.find({f, source});
    if (it == source_names.end())
      it = source_names
               .emplace(std::pair{f, source}, source_column_names(*frames[f], source, resolvers[f], dialect))
               .first;
    return it->second;
  };
  for (const auto& [column, column_mode] : columns) {
    // The lowercase form serves the messages, the USING test and the index lookup. Matching
    // against sources uses the original name and its quoting instead.
    const std::string name = unicode_lower(column->name.name);
    if (name.empty() || name == "*") continue;
    if (!column->table && column_mode != OrderMode::Plain) {
      const std::string folded = fold_bound_name(column->name.name, column->name.quoted, dialect);
      if (column_mode == OrderMode::AliasFirst) {
        // The alias wins only if its name is given exactly once and by an alias. Otherwise the
        // column falls through to the normal lookup.
        const auto count = output_counts.find(folded);
        if (count != output_counts.end() && count->second == 1 && alias_names.contains(folded)) continue;
      } else {
        alias_references.insert(column);
      }
    }
    if (column->table) {
      bool done = false;
      // The nearest frame that has the qualifier decides, even if the column is missing there: an
      // inner `t` hides an outer `t`, so the outer one is not tried.
      for (std::size_t f = 0; f < frames.size() && !done; ++f) {
        const std::string* source = find_source_name(*frames[f], column->table->name);
        if (source == nullptr) continue;
        const SourceColumnNames& names = names_of(f, *source);
        // The source exists but its columns are unknown, so the reference is accepted without
        // looking further out.
        if (!names.listed) {
          done = true;
          break;
        }
        if (!names.has(column->name, dialect)) {
          add_diagnostic(
              out,
              "Unknown column '" + name + "' in table '" + source_display_name(*frames[f], *source) + "'",
              strict_code("E201"), column_position(*column));
        }
        done = true;
      }
      // Reached with `done` false only when no frame has the qualifier. The finding points at the
      // qualifier where its span is known, since that is the part in doubt.
      if (!done && !opaque.named(column->table->name)) {
        add_diagnostic(
            out, "Unknown table or alias '" + column->table->name + "' referenced by column '" + name + "'",
            strict_code("E222"), column->table->span ? column->table->span : column_position(*column));
      }
      continue;
    }
    bool resolved = false;
    for (std::size_t f = 0; f < frames.size() && !resolved; ++f) {
      std::size_t count = 0;
      // Set when some source in this frame might have the column but cannot confirm it. Such a
      // source does not add to `count`, so it cannot cause an ambiguity finding.
      bool open = false;
      for (const auto& [source, entry] : frames[f]->sources) {
        const SourceColumnNames& names = names_of(f, source);
        if (!names.listed || names.star) {
          open = true;
          continue;
        }
        if (names.has(column->name, dialect)) ++count;
      }
      // With no sure match, an open source ends the search and accepts the name. Otherwise the
      // next frame is tried: a bare `x` in a subquery over `t(a)` inside a query over `u(x)` is
      // found in frame 1.
      if (count == 0) {
        resolved = open;
        continue;
      }
      resolved = true;
      // Matches are counted within one frame only, so the same name in an inner and an outer query
      // is not ambiguous. Two joined tables that both have `id` give a count of 2.
      if (count > 1 && flags_.check_references && !using_names.contains(name)) {
        add_diagnostic(out,
                       "Ambiguous unqualified column '" + name + "' found in " + std::to_string(count) +
                           " referenced tables",
                       by_strict(flags_.strict, "E221", "W222"), column_position(*column));
      }
    }
    if (resolved || opaque.any || alias_references.contains(column)) continue;
    // A query with no sources and nothing around it, like `SELECT x`, has no table to check
    // against. The name passes if the index is empty or any indexed table has such a column.
    if (scope.sources.empty() && outer.empty()) {
      const bool known = index_.empty() || std::any_of(index_.begin(), index_.end(), [&](const auto& entry) {
                           return entry.second.has_column(name);
                         });
      if (known) continue;
    }
    // With a single source the message can name the table; with none or several it cannot say
    // where the column was expected.
    if (scope.sources.size() == 1) {
      add_diagnostic(out,
                     "Unknown column '" + name + "' in table '" +
                         source_display_name(scope, scope.sources.begin()->first) + "'",
                     strict_code("E201"), column_position(*column));
    } else {
      add_diagnostic(out, "Unknown column '" + name + "' (not found in any referenced table)",
                     strict_code("E201"), column_position(*column));
    }
  }
}

// Checks the columns a statement writes to. A target that is not in the index gives no column
// findings here, since there is nothing to compare with.
void ReferenceChecker::check_target_columns(const ast::TableRef& table,
                                            const std::vector<const ast::Identifier*>& columns,
                                            Diagnostics& out) const {
  const std::optional<FoundTable> found = lookup_table_entry(table, index_);
  if (!found || found->entry->accepts_any_column()) return;
  for (const ast::Identifier* id : columns) {
    if (found->entry->has_column(unicode_lower(id->name))) continue;
    add_diagnostic(out, "Unknown column '" + id->name + "' in table '" + table.name.name + "'",
                   strict_code("E201"), id->span);
  }
}

// Gathers the column names that the INSERT and UPDATE actions write to, then checks them against
// the target table. The assigned values and the conditions are not read here.
void ReferenceChecker::check_merge(const ast::Merge& merge, Diagnostics& out) const {
  const Expression* target = &merge.this_;
  if (const auto* alias = target->get_if<K::Alias>()) target = &alias->this_;
  const auto* table = target->get_if<K::Table>();
  if (table == nullptr || !merge.whens) return;
  const std::optional<FoundTable> found = lookup_table_entry(*table, index_);
  if (!found) return;
  const auto* whens = merge.whens->get_if<K::Whens>();
  if (whens == nullptr) return;
  std::vector<const ast::Identifier*> names;
  for (const Expression& when_node : whens->expressions) {
    const auto* when = when_node.get_if<K::When>();
    if (when == nullptr) continue;
    const auto* action = when->then.get_if<K::Tuple>();
    // The action is read by position: element 0 is the word `insert` or `update`, and element 1 is
    // a tuple of its columns or assignments. Actions of another shape are passed over.
    if (action == nullptr || action->expressions.size() < 2) continue;
    const auto* var = action->expressions[0].get_if<K::Var>();
    const auto* inner = action->expressions[1].get_if<K::Tuple>();
    if (var == nullptr || inner == nullptr) continue;
    const bool insert = word_equal(var->this_, "insert");
    const bool update = word_equal(var->this_, "update");
    if (!insert && !update) continue;
    for (const Expression& element : inner->expressions) {
      const Expression* named = &element;
      // An UPDATE element is an assignment such as `c = 1`, and only its left side names a target
      // column. An INSERT element is the column itself.
      if (update) {
        const auto* eq = element.get_if<K::Eq>();
        if (eq == nullptr) continue;
        named = &eq->left;
      }
      if (const auto* id = named->get_if<K::Identifier>()) {
        names.push_back(id);
      } else if (const auto* column = named->get_if<K::Column>()) {
        names.push_back(&column->name);
      }
    }
  }
  if (found->entry->accepts_any_column()) return;
  for (const ast::Identifier* id : names) {
    if (found->entry->has_column(unicode_lower(id->name))) continue;
    add_diagnostic(out, "Unknown column '" + id->name + "' in table '" + table->name.name + "'",
                   strict_code("E201"), id->span);
  }
}

// Checks one INSERT, UPDATE, DELETE or MERGE. Queries found inside INSERT values are put on the
// caller's `stack` instead of being checked here.
void ReferenceChecker::check_dml(const Expression& node, std::vector<const Expression*>& stack,
                                 Diagnostics& out) {
  // Where the statement can be viewed as a SELECT, it goes through the ordinary scope check with
  // no enclosing scope.
  if (std::optional<ast::Select> view = statement_select_view(node)) {
    const Scope scope = build_scope(Expression::make<K::Select>(std::move(*view)));
    check_scope(scope, {}, out);
  }
  if (const auto* insert = node.get_if<K::Insert>()) {
    std::vector<const ast::Identifier*> columns;
    for (const ast::Identifier& id : insert->columns) columns.push_back(&id);
    check_target_columns(insert->table, columns, out);
    std::vector<const ast::Column*> found;
    std::vector<const Expression*> children;
    // A VALUES row has no source to take columns from, so each column the walk finds in it is
    // reported without any lookup.
    for (const auto& row : insert->values) {
      for (const Expression& value : row) {
        found.clear();
        scope_columns(value, found);
        for (const ast::Column* column : found) {
          add_diagnostic(out, "Unknown column '" + column->name.name + "' in INSERT VALUES",
                         strict_code("E201"), column_position(*column));
        }
      }
    }
    // Queries nested in the values are checked after the rows, last value first popped last.
    for (auto row = insert->values.rbegin(); row != insert->values.rend(); ++row) {
      for (auto value = row->rbegin(); value != row->rend(); ++value) {
        children.clear();
        collect_children(*value, children);
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
          // The caller's loop takes these up after this call returns and checks them as queries of
          // their own, with no outer scope.
          if ((*it)->is(K::Select) || (*it)->is(K::Subquery)) stack.push_back(*it);
        }
      }
    }
    if (insert->query) {
      const Scope scope = build_scope(*insert->query);
      // The empty scope has no sources, but it makes `outer` non-empty. That turns off the
      // leniency for queries without FROM, so `INSERT INTO t SELECT x` reports `x` even if some
      // indexed table has that column.
      const Scope empty;
      check_scope(scope, {&empty}, out);
    }
  } else if (const auto* update = node.get_if<K::Update>()) {
    std::vector<const ast::Identifier*> columns;
    for (const auto& [column, value] : update->set) {
      // The target may be a dotted path, and its last part is the column: for `SET t.c = 1` the
      // name checked is `c`.
      if (!column.empty()) columns.push_back(&column.back());
    }
    check_target_columns(update->table, columns, out);
  } else if (const auto* merge = node.get_if<K::Merge>()) {
    check_merge(*merge, out);
  }
}

// The query a node wraps (through subqueries, aliases, CTEs, PREPARE,
// parentheses and CREATE TABLE ... AS), or null.
const Expression* wrapped_query(const Expression& node) {
  // Each step moves to a node inside the current one, so the loop ends at a query or at the first
  // node that wraps none.
  const Expression* e = &node;
  for (;;) {
    switch (e->kind()) {
      case K::Select:
      case K::Union:
      case K::Intersect:
      case K::Except:
        return e;
      case K::Subquery:
        e = &e->get<K::Subquery>().this_;
        break;
      case K::Alias:
        e = &e->get<K::Alias>().this_;
        break;
      case K::Cte:
        e = &e->get<K::Cte>().this_;
        break;
      case K::Prepare:
        e = &e->get<K::Prepare>().statement;
        break;
      case K::Paren:
        e = &e->get<K::Paren>().this_;
        break;
      case K::CreateTable: {
        const auto& create = e->get<K::CreateTable>();
        // A CREATE TABLE without AS wraps no query, so the caller handles it separately.
        if (!create.as_select) return nullptr;
        e = &*create.as_select;
        break;
      }
      default:
        return nullptr;
    }
  }
}

// Visits the statement from the top and hands each part to the check that fits it. The order of
// the tests matters, because a node that is handled is not descended into again.
void ReferenceChecker::check_statement(const Expression& statement, Diagnostics& out) {
  std::vector<const Expression*> stack{&statement};
  std::vector<const Expression*> children;
  while (!stack.empty()) {
    const Expression* node = stack.back();
    stack.pop_back();
    if (node->is(K::Insert) || node->is(K::Update) || node->is(K::Delete) || node->is(K::Merge)) {
      check_dml(*node, stack, out);
      continue;
    }
    if (wrapped_query(*node) != nullptr) {
      // The scope is built from the node with its wrappers, not from the query found inside them;
      // the call above serves only as a test.
      const Scope scope = build_scope(*node);
      check_scope(scope, {}, out);
      continue;
    }
    // Reached for a table that stands outside any query or DML statement. Tables within queries
    // are checked by the scope walk instead.
    if (const auto* table = node->get_if<K::Table>()) {
      check_table_exists(*table, out);
      continue;
    }
    // Gets here only when no query was found under the CREATE TABLE. The name being created is not
    // looked up, while the table it clones must exist.
    if (const auto* create = node->get_if<K::CreateTable>()) {
      if (create->as_select) stack.push_back(&*create->as_select);
      if (create->clone_source) check_table_exists(*create->clone_source, out);
      continue;
    }
    children.clear();
    collect_children(*node, children);
    // Reverse pushing again makes the parts come off in written order, and the findings follow
    // that order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

}  // namespace

// The checker is a temporary that lives just for this call, so the references it keeps do not
// outlast the arguments. An empty result means that nothing was found to report.
Diagnostics check_statement_references(const Expression& statement, const TableIndex& index,
                                       const SchemaLookup& schema, const ReferenceCheckFlags& flags,
                                       AliasReferences& bindings) {
  Diagnostics out;
  ReferenceChecker(index, schema, flags, bindings).check_statement(statement, out);
  return out;
}

}  // namespace tarnwick
