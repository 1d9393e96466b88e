// Tracing one output column through the scopes of a statement: the scope
// tree flattened into an arena, the SELECT and set-operation steps, and the
// resolution of each column reference to the source that supplies it.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "binding/name_case.h"
#include "dialects/mod.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/walk.h"
#include "guard.h"
#include "lineage/column_refs.h"
#include "lineage/lineage.h"
#include "lineage/sources.h"
#include "optimizer/inferred_types.h"
#include "scope/build.h"
#include "scope/output_columns.h"
#include "scope/pivot_names.h"
#include "scope/query_nodes.h"
#include "scope/source_name.h"
#include "stack.h"
#include "text.h"
#include "unicode_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using Reason = ColumnResolutionReason;

// The start of the failure of a trace that comes back to a CTE it is
// already tracing (a recursive CTE read by its own query).
constexpr std::string_view kCycleText = "circular CTE reference: CTE '";

// The output names of a scope's SELECT, folded, as the traces by name and
// the search for earlier aliases ask for them: built on first use, so that
// tracing every column of a wide SELECT reads its list once.
struct ProjectionNames {
  // Every position is kept, because two projections under one name make a lookup by that name
  // ambiguous.
  std::unordered_map<std::string, std::vector<std::size_t>> named;    // folded name -> projections
  std::vector<std::size_t> wildcards;                                 // projections of star columns
  // Holds only items whose top node is an alias, in list order, so the front entry is the first
  // item aliased so.
  std::unordered_map<std::string, std::vector<std::size_t>> aliases;  // folded alias -> items
};

// A scope whose child lists have been replaced by arena indices; the lists inside `scope` are left
// empty. The two optional indexes are filled in while tracing, so traces that share an arena
// change it and must not run at the same time.
struct FlatScope {
  Scope scope;
  std::vector<std::size_t> subquery_children;
  std::vector<std::size_t> derived_children;
  std::vector<std::size_t> cte_children;
  std::vector<std::size_t> branch_children;
  std::optional<ProjectionNames> projection_names;
  // The CTE children by alias name, in list order: built on first use.
  mutable std::optional<std::unordered_map<std::string, std::vector<std::size_t>>> ctes_by_name;
};

// Refers to scopes by index because push_back may move the entries while the tree is being
// flattened. References to entries are taken only after that, when the vector no longer grows.
struct ScopeArena {
  std::vector<FlatScope> scopes;
};

std::size_t flatten_scope(ScopeArena& arena, Scope scope);

// Gives the indices in list order: two childless scopes added to an arena of three become 3 and 4.
// Each child is flattened on a grown stack, as scopes nest as deep as the query does.
std::vector<std::size_t> flatten_list(ScopeArena& arena, std::vector<Scope>& list) {
  std::vector<std::size_t> out;
  for (Scope& child : list) {
    out.push_back(stack::grow_stack([&] { return flatten_scope(arena, std::move(child)); }));
  }
  list.clear();
  return out;
}

// Children come before their parent; the root is the last entry.
std::size_t flatten_scope(ScopeArena& arena, Scope scope) {
  FlatScope flat;
  flat.subquery_children = flatten_list(arena, scope.subquery_scopes);
  flat.derived_children = flatten_list(arena, scope.derived_table_scopes);
  flat.cte_children = flatten_list(arena, scope.cte_scopes);
  flat.branch_children = flatten_list(arena, scope.union_scopes);
  // Moved only now, since the four calls above still read and empty its lists. A root with one
  // childless CTE gives the CTE index 0 and the root index 1.
  flat.scope = std::move(scope);
  arena.scopes.push_back(std::move(flat));
  return arena.scopes.size() - 1;
}

// The folding behind the name maps of this code: a stored name and the name looked up must both
// pass through it with the same dialect, or they will not meet.
std::string fold(std::string_view name, std::optional<D> dialect) {
  return normalize_name_case(name, dialect, false, true);
}

// A target carries a name or an ordinal, never both. The trace steps test the name and otherwise
// read the ordinal without a check, so one of them must be set.
ColumnTarget by_name(std::string name) { return ColumnTarget{std::move(name), std::nullopt}; }
ColumnTarget by_ordinal(std::uint64_t ordinal) { return ColumnTarget{std::nullopt, ordinal}; }

// Peels off the CTE node as well, and with it the alias and column list, so code that needs those
// reads the scope's expression before unwrapping.
const Expression& unwrap_query(const Expression& e) {
  return skip_wrappers<Kind::Subquery, Kind::Cte, Kind::Paren>(e);
}

// Failures of nested traces that end the whole trace: a cycle or a broken
// guard stops the walk rather than being reported as a shorter, complete
// tree.
bool ends_trace(const Error& e) {
  return e.kind == ErrorKind::Internal || e.is_guard_failure() ||
         (e.kind == ErrorKind::InvalidInput && e.message.starts_with(kCycleText));
}

// What stays the same over one trace. The arena is only referred to and must outlive it. `active`
// is mutable because the trace is passed as const while each hop marks and unmarks its scope.
struct Trace {
  ScopeArena& arena;
  std::optional<D> dialect;
  bool narrow;
  LineageNodeCopies copies = LineageNodeCopies::Whole;
  // The scopes of the trace's current path, by arena index.
  mutable std::vector<bool> active{};
};

// The CTEs a scope sees: the CTE children of the scopes on the trace's
// path, innermost first, as a chain of those lists (no list is copied per
// hop). A scope of the path itself is never among them.
struct VisibleCtes {
  // Links live in the stack frames of the trace_scope calls on the path, so a chain is valid only
  // while those calls run.
  const FlatScope* owner = nullptr;  // whose CTE children; none: an empty link
  const VisibleCtes* outer = nullptr;
};

// Where a reference is resolved: the scope whose sources it may name and the CTEs seen from there.
// It refers to a link on a caller's stack and must not be kept beyond the call.
struct Frame {
  std::size_t scope;
  const VisibleCtes& visible;
  unsigned depth;
};

// Declared ahead because resolving a reference and entering a scope call each other. `source_name`
// and `reference_name` end up in the node, and both are empty when a scope is not entered through
// a named source. `scope_name` serves only the cycle message, for scopes that are not CTEs.
Result<LineageNode> trace_column(const Trace& t, ColumnTarget target, std::size_t scope,
                                 const std::string& scope_name, const std::string& source_name,
                                 const std::string& reference_name, const VisibleCtes& visible,
                                 unsigned depth);

LineageSourceKind classify_source_kind(const FlatScope& flat, ScopeKind kind, const std::string& source_name,
                                       const std::string& reference_name) {
  // Nested subqueries and set-operation branches are entered with both names empty as well, so
  // their nodes also read as Root.
  if (source_name.empty() && reference_name.empty()) return LineageSourceKind::Root;
  // The entered scope's own maps are asked before its kind, so the order of these tests decides
  // when a name fits both.
  if (const ScopeSource* s = flat.scope.sources.find(source_name)) return lineage_source_kind(s->kind);
  if (flat.scope.cte_sources.contains(source_name)) return LineageSourceKind::Cte;
  if (kind == ScopeKind::DerivedTable) return LineageSourceKind::DerivedTable;
  if (kind == ScopeKind::Cte) return LineageSourceKind::Cte;
  return LineageSourceKind::Unknown;
}

void set_node_source_info(LineageNode& node, const FlatScope& flat, const std::string& source_name,
                          const std::string& reference_name) {
  node.source_name = source_name;
  node.reference_node_name = reference_name;
  node.source_kind = classify_source_kind(flat, flat.scope.kind, source_name, reference_name);
}

void apply_source_entry(LineageNode& node, const std::string& key, const ScopeSource& source) {
  node.source_kind = lineage_source_kind(source.kind);
  // For `db.t AS x` the source name is the table's dotted name and x goes into the alias; other
  // sources have no such name and go by their key.
  if (const auto* table = source.expression.get_if<Kind::Table>()) {
    node.source_name = table_dotted_name(*table);
  } else {
    node.source_name = key;
  }
  node.source_alias = source.alias;
}

// The column names of a table-valued source.
std::vector<std::string> virtual_source_columns(const Expression& e);
std::vector<std::string> alias_columns(const ast::Alias& alias);
std::vector<std::string> unnest_columns(const ast::UnnestFunc& unnest);

// The element types of an UNNEST's arguments as type annotation stored
// them (unknown where an argument is not a typed array), then BIGINT for
// the offset column when there is one.
std::vector<ast::DataType> unnest_element_types(const ast::UnnestFunc& unnest) {
  // The result is matched with column names by position, so an argument without a known array type
  // still takes a place, as Unknown.
  std::vector<ast::DataType> out;
  auto element_of = [&out](const Expression& argument) {
    const ast::DataType* type = stored_inferred_type(argument);
    const auto* array = type ? type->get_if<ast::DataType::Array>() : nullptr;
    out.push_back(array ? *array->element_type : ast::DataType(ast::DataType::Unknown{}));
  };
  element_of(unnest.this_);
  for (const Expression& e : unnest.expressions) element_of(e);
  // For UNNEST(a) with value alias v, offset alias o and an array of strings, the names are (v, o)
  // and the types (string, BIGINT).
  if (unnest.with_ordinality || unnest.offset_alias) out.emplace_back(ast::DataType::BigInt{});
  return out;
}

// The type at the position of the first name equal to `column` (ASCII
// case-insensitively); none when no name matches or `types` is shorter.
const ast::DataType* column_type_by_name(std::string_view column, const std::vector<std::string>& names,
                                         const std::vector<ast::DataType>& types) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (word_equal(names[i], column)) return i < types.size() ? &types[i] : nullptr;
  }
  return nullptr;
}

// The type of `column` when the source is an UNNEST (bare, aliased or
// under LATERAL), from its arguments' element types.
std::optional<ast::DataType> unnest_column_type(std::string_view column, const ScopeSource& source) {
  if (source.kind != SourceKind::Other) return std::nullopt;
  const Expression& e = source.expression;
  const ast::UnnestFunc* unnest = e.get_if<Kind::Unnest>();
  std::vector<std::string> names;
  // Each shape keeps its column names elsewhere: a bare UNNEST in its alias and offset alias, an
  // alias node in its column list or its own name, a LATERAL first in its own column aliases. An
  // alias or LATERAL over anything else leaves `unnest` null and gives no type.
  if (unnest) {
    names = unnest_columns(*unnest);
  } else if (const auto* alias = e.get_if<Kind::Alias>()) {
    unnest = alias->this_.get_if<Kind::Unnest>();
    if (unnest) names = alias_columns(*alias);
  } else if (const auto* lateral = e.get_if<Kind::Lateral>()) {
    unnest = lateral->this_.get_if<Kind::Unnest>();
    if (unnest) names = virtual_source_columns(e);
  }
  if (!unnest) return std::nullopt;
  const std::vector<ast::DataType> types = unnest_element_types(*unnest);
  const ast::DataType* type = column_type_by_name(column, names, types);
  if (!type) return std::nullopt;
  return *type;
}

LineageNode make_source_column_node(const std::string& key, const std::string& column,
                                    const ScopeSource& source) {
  LineageNode node;
  // The key qualifies the column even for an aliased table, so a column id of `orders AS o` gives
  // a leaf named o.id.
  node.name = key + "." + column;
  ast::Identifier table;
  table.name = key;
  Expression expression = make_lineage_column(column, &table);
  // The column node is built here rather than taken from the annotated tree, so an UNNEST column
  // has its type only if it is put on now.
  if (std::optional<ast::DataType> type = unnest_column_type(column, source)) {
    set_inferred_type(expression, std::move(*type));
  }
  node.expression = std::move(expression);
  node.source = source.expression;
  apply_source_entry(node, key, source);
  return node;
}

LineageNode make_unresolved_column_node(const std::string& q, const std::string& column) {
  LineageNode node;
  node.name = q + "." + column;
  ast::Identifier table;
  table.name = q;
  node.expression = make_lineage_column(column, &table);
  // The source is a table reference made up from the qualifier, so the leaf has the shape of a
  // real table column; only `unresolved_qualifier` tells the two apart.
  ast::TableRef ref;
  ref.name.name = q;
  node.source = Expression::make<Kind::Table>(std::move(ref));
  node.source_name = q;
  node.source_kind = LineageSourceKind::Table;
  node.unresolved_qualifier = true;
  return node;
}

std::vector<std::string> alias_columns(const ast::Alias& alias) {
  std::vector<std::string> out;
  for (const auto& id : alias.column_aliases) out.push_back(id.name);
  // Without a column list the alias names the column itself: `UNNEST(a) AS x` supplies x.
  if (out.empty()) out.push_back(alias.alias.name);
  return out;
}

std::vector<std::string> unnest_columns(const ast::UnnestFunc& unnest) {
  std::vector<std::string> out;
  if (unnest.alias) out.push_back(unnest.alias->name);
  if (unnest.offset_alias) out.push_back(unnest.offset_alias->name);
  return out;
}

std::vector<std::string> virtual_source_columns(const Expression& e) {
  if (const auto* lateral = e.get_if<Kind::Lateral>()) {
    // Column aliases written on the LATERAL replace whatever names the inner source would give.
    if (!lateral->column_aliases.empty()) return lateral->column_aliases;
    const Expression& inner = lateral->this_;
    if (const auto* unnest = inner.get_if<Kind::Unnest>()) return unnest_columns(*unnest);
    // FLATTEN puts out a fixed set of columns, so these can be claimed without any alias being
    // written.
    if (const auto* fn = inner.get_if<Kind::Function>(); fn && word_equal(fn->name, "flatten"))
      return {"seq", "key", "path", "index", "value", "this"};
    if (const auto* alias = inner.get_if<Kind::Alias>(); alias && alias->this_.is(Kind::Unnest))
      return alias_columns(*alias);
  }
  return {};
}

// The names a table-valued source is sure to supply. trace_unqualified_column uses them to settle
// a bare column when the SELECT has several sources; an empty list means the source claims
// nothing.
std::vector<std::string> claimed_columns(const ScopeSource& source) {
  const Expression& e = source.expression;
  if (const auto* unnest = e.get_if<Kind::Unnest>()) return unnest_columns(*unnest);
  if (const auto* alias = e.get_if<Kind::Alias>(); alias && alias->this_.is(Kind::Unnest))
    return alias_columns(*alias);
  if (e.is(Kind::Lateral)) return virtual_source_columns(e);
  if (const auto* view = e.get_if<Kind::LateralView>()) {
    std::vector<std::string> out;
    for (const auto& id : view->column_aliases) out.push_back(id.name);
    return out;
  }
  // Any other kind of source claims just its alias, so for a function aliased g a bare g reads
  // from it.
  if (source.alias) return {*source.alias};
  return {};
}

// Distinct source names in FROM, JOIN, LATERAL VIEW order; sources without a name are left out. A
// scope whose query is not directly a SELECT, such as a set operation, gives none.
std::vector<std::string> flat_scope_source_names(const FlatScope& flat) {
  std::vector<std::string> out;
  const Expression* e = &*flat.scope.expression;
  if (const auto* cte = e->get_if<Kind::Cte>()) e = &cte->this_;
  const auto* select = e->get_if<Kind::Select>();
  if (!select) return out;
  for (auto& entry : select_source_entries(*select)) {
    if (!entry.name.empty() && std::find(out.begin(), out.end(), entry.name) == out.end())
      out.push_back(std::move(entry.name));
  }
  return out;
}

bool is_cte_named(const FlatScope& flat, const std::string& name) {
  const auto* cte = flat.scope.expression.get_if<Kind::Cte>();
  return cte && cte->alias.name == name;
}

// The derived child scope whose query is the source's (through parentheses,
// an alias over a query and a subquery).
std::optional<std::size_t> derived_scope_of_query(const Trace& t, const FlatScope& flat,
                                                  const Expression& query) {
  // Two passes, so that a child whose expression equals the query as it stands is preferred over
  // one that is equal only once wrappers are removed. The comparison is by value, and the first
  // equal child wins.
  for (std::size_t child : flat.derived_children) {
    if (t.arena.scopes[child].scope.expression == query) return child;
  }
  const Expression& bare = unwrap_query(query);
  for (std::size_t child : flat.derived_children) {
    if (unwrap_query(t.arena.scopes[child].scope.expression) == bare) return child;
  }
  return std::nullopt;
}

std::optional<std::size_t> derived_scope_of(const Trace& t, const FlatScope& flat,
                                            const ScopeSource& source) {
  const Expression* e = &skip_parens(source.expression);
  if (const auto* alias = e->get_if<Kind::Alias>()) e = &alias->this_;
  if (const auto* sub = e->get_if<Kind::Subquery>()) e = &sub->this_;
  return derived_scope_of_query(t, flat, *e);
}

// The first visible CTE named `name` that is not on the trace's path.
std::optional<std::size_t> visible_cte(const Trace& t, const VisibleCtes& visible, const std::string& name) {
  for (const VisibleCtes* link = &visible; link != nullptr; link = link->outer) {
    const FlatScope* owner = link->owner;
    if (owner == nullptr) continue;
    // Built once per owner and kept in the arena for later traces. Each name maps to a list, since
    // CTEs of one scope may share a name.
    if (!owner->ctes_by_name) {
      auto& index = owner->ctes_by_name.emplace();
      for (std::size_t child : owner->cte_children) {
        if (const auto* cte = t.arena.scopes[child].scope.expression.get_if<Kind::Cte>())
          index[cte->alias.name].push_back(child);
      }
    }
    const auto it = owner->ctes_by_name->find(name);
    if (it == owner->ctes_by_name->end()) continue;
    for (std::size_t child : it->second) {
      // A CTE on the path is passed over and the search goes on outwards. With a CTE t defined
      // inside a query that has its own outer t, `WITH t AS (SELECT a FROM t)` resolves the inner
      // reference to the outer t rather than to itself.
      if (!t.active[child]) return child;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> find_child_scope(const Trace& t, const Frame& f, const std::string& name) {
  const FlatScope& flat = t.arena.scopes[f.scope];
  // The scope's own CTEs hide those seen through the path, and both hide a derived table of the
  // same name. Names are compared exactly here, with no folding.
  for (std::size_t child : flat.cte_children) {
    if (is_cte_named(t.arena.scopes[child], name)) return child;
  }
  if (auto child = visible_cte(t, f.visible, name)) return child;
  if (const ScopeSource* source = flat.scope.sources.find(name); source && source->has_scope)
    return derived_scope_of(t, flat, *source);
  return std::nullopt;
}

// Appends what the qualified reference q.column resolves to; a failure
// that ends the trace is passed on.
std::optional<Error> trace_qualified_column(const Trace& t, LineageNode& parent, const Frame& f,
                                            const std::string& q, const std::string& column,
                                            const std::string& node_name);

std::optional<Error> trace_unqualified_column(const Trace& t, LineageNode& parent, const Frame& f,
                                              const std::string& column, const std::string& node_name) {
  const FlatScope& flat = t.arena.scopes[f.scope];
  const std::vector<std::string> names = flat_scope_source_names(flat);
  // Sources that list the column among their own outputs. In `FROM t, UNNEST(t.tags) AS tag` a
  // bare tag is claimed by the UNNEST alone, so it is resolved although there are two sources.
  std::vector<const std::string*> claiming;
  for (const auto& name : names) {
    const ScopeSource* source = flat.scope.sources.find(name);
    if (!source || source->kind != SourceKind::Other) continue;
    for (const auto& c : claimed_columns(*source)) {
      if (word_equal(c, column)) {
        claiming.push_back(&name);
        // One match is enough; counting a source twice would make its claim look ambiguous.
        break;
      }
    }
  }
  if (claiming.size() == 1) return trace_qualified_column(t, parent, f, *claiming.front(), column, node_name);
  // A single source takes the column without being asked whether it has it, as nothing else could
  // supply it.
  if (names.size() == 1) return trace_qualified_column(t, parent, f, names.front(), column, node_name);
  // With several sources and no single claim the column is not guessed: it becomes a leaf under
  // its bare name, with the parent's source, and tracing goes on with the next reference.
  LineageNode leaf;
  leaf.name = column;
  leaf.expression = make_lineage_column(column, nullptr);
  leaf.source = parent.source;
  leaf.source_kind = LineageSourceKind::Unknown;
  parent.downstream.push_back(std::move(leaf));
  return std::nullopt;
}

// Traces Name(column) in a child scope and appends the result; false when
// the trace failed (the failure is dropped unless it ends the trace).
bool trace_into(const Trace& t, LineageNode& parent, const Frame& f, std::size_t child,
                const std::string& column, const std::string& source_name, const std::string& node_name,
                std::optional<Error>& stop) {
  // The child scope sees the same CTE chain as the frame, and the parent's node name becomes the
  // reference name of the new node.
  Result<LineageNode> traced =
      trace_column(t, by_name(column), child, node_name, source_name, node_name, f.visible, f.depth + 1);
  if (!traced.ok()) {
    // Without `stop` set, the false below tells the caller to try another way of resolving the
    // column; with it, the caller has to return at once.
    if (ends_trace(traced.error())) stop = std::move(traced).error();
    return false;
  }
  parent.downstream.push_back(std::move(*traced));
  return true;
}

// Hangs the columns that a table-valued source reads below its leaf: for `FROM o, UNNEST(o.items)
// AS item`, the leaf item.item gets o.items as a child. The references are resolved in the same
// scope, because such a source reads its neighbours in the FROM.
void trace_virtual_children(const Trace& t, LineageNode& leaf, const Frame& f, const std::string& q,
                            const ScopeSource& source, std::optional<Error>& stop) {
  const FlatScope& flat = t.arena.scopes[f.scope];
  const Frame inner{f.scope, f.visible, f.depth + 1};
  std::vector<LineageRef> seen;
  for (const LineageRef& ref : collect_column_refs(source.expression, t.dialect)) {
    if (stop) return;
    // The same qualifier and column is traced once, however often the source reads it.
    if (std::find(seen.begin(), seen.end(), ref) != seen.end()) continue;
    seen.push_back(ref);
    if (!ref.table) {
      std::vector<std::string> names = flat_scope_source_names(flat);
      // A bare name inside the source can only be supplied by a source that is not itself
      // table-valued; it is followed when exactly one such source is left and dropped otherwise.
      std::erase_if(names, [&](const std::string& name) {
        const ScopeSource* s = flat.scope.sources.find(name);
        return s && s->kind == SourceKind::Other;
      });
      if (names.size() == 1)
        stop = trace_qualified_column(t, leaf, inner, names.front(), ref.column, leaf.name);
      continue;
    }
    // Following a reference to the source itself would come straight back to this method, and with
    // no scope entered the cycle check in trace_column would not stop it.
    if (ref.table->name == q) continue;
    stop = trace_qualified_column(t, leaf, inner, ref.table->name, ref.column, leaf.name);
  }
}

// ---------------------------------------------------------------- pivots

// Folded output column name -> the input references that produce it.
using PivotColumnMap = std::unordered_map<std::string, std::vector<LineageRef>>;

// The references of one UNPIVOT column entry, in written order.
std::vector<LineageRef> column_refs_of_table_expr(const Expression& e) {
  const Expression* cur = &e;
  while (const auto* pivot_alias = cur->get_if<Kind::PivotAlias>()) cur = &pivot_alias->this_;
  if (const auto* id = cur->get_if<Kind::Identifier>()) return {LineageRef{std::nullopt, id->name}};
  // Elements are taken one by one so that (a, b) gives a, b. Handing the whole tuple to
  // collect_column_refs would give b, a, and unpivot_column_map pairs these references with value
  // columns by position.
  if (const auto* tuple = cur->get_if<Kind::Tuple>()) {
    std::vector<LineageRef> out;
    for (const Expression& element : tuple->expressions) {
      for (auto& ref : column_refs_of_table_expr(element)) out.push_back(std::move(ref));
    }
    return out;
  }
  return collect_column_refs(*cur, std::nullopt);
}

// The output column names of a pivot's input, when they are all known (an
// input query without stars).
std::optional<std::vector<std::string>> pivot_input_columns(const ast::Pivot& pivot,
                                                            std::optional<D> dialect) {
  // Only a subquery shows its columns. For a plain table the answer is none, and
  // apply_pivot_aliases then leaves the map as it is.
  const auto* sub = skip_parens(pivot.this_).get_if<Kind::Subquery>();
  if (!sub) return std::nullopt;
  Result<OutputColumns> columns = query_output_columns(sub->this_, dialect);
  if (!columns.ok() || !columns->ordinal_complete) return std::nullopt;
  std::vector<std::string> out;
  for (const OutputColumn& c : columns->columns) {
    // One unnamed column or star makes the list unusable, since the aliases are matched with it by
    // position.
    if (c.kind != OutputColumnKind::Named || *c.name == "*") return std::nullopt;
    out.push_back(*c.name);
  }
  return out;
}

// A column alias list renames the pivot's outputs: the input columns it
// passes through, then the pivot outputs.
void apply_pivot_aliases(const ast::Pivot& pivot, const std::vector<std::string>& names,
                         std::optional<D> dialect, PivotColumnMap& map) {
  if (pivot.alias_columns.empty()) return;
  const std::optional<std::vector<std::string>> input = pivot_input_columns(pivot, dialect);
  if (!input) return;
  // Columns the pivot uses itself are not passed through. With input (k, cat, amt), SUM(amt) for
  // cat, outputs p1 and p2 and aliases (x, y, z), `read` holds cat and amt, `outputs` becomes k,
  // p1, p2, and so x stands for k while y and z stand for amt.
  std::vector<std::string> read;
  for (const auto* list : {&pivot.fields_, &pivot.expressions, &pivot.using_}) {
    for (const Expression& e : *list) {
      for (const LineageRef& ref : collect_column_refs(e, dialect)) read.push_back(unicode_lower(ref.column));
    }
  }
  std::vector<std::string> outputs;
  for (const std::string& c : *input) {
    if (std::find(read.begin(), read.end(), unicode_lower(c)) == read.end()) outputs.push_back(c);
  }
  outputs.insert(outputs.end(), names.begin(), names.end());
  // Aliases beyond the outputs, and outputs beyond the aliases, are left unpaired.
  for (std::size_t i = 0; i < pivot.alias_columns.size() && i < outputs.size(); ++i) {
    const auto replaced = map.find(fold(outputs[i], dialect));
    // An output missing from the map is an input column passed through, so its alias refers to
    // that column by its bare name.
    std::vector<LineageRef> refs =
        replaced != map.end() ? replaced->second : std::vector<LineageRef>{{std::nullopt, outputs[i]}};
    map[fold(pivot.alias_columns[i].name, dialect)] = std::move(refs);
  }
}

PivotColumnMap pivot_column_map(const ast::Pivot& pivot, std::optional<D> dialect) {
  PivotColumnMap map;
  const std::vector<std::string> names = pivot_output_names(pivot);
  const std::vector<Expression>& aggregations = pivot_aggregations(pivot);
  const std::size_t n = aggregations.size();
  for (std::size_t j = 0; j < n; ++j) {
    const std::vector<LineageRef> refs = collect_column_refs(aggregations[j], dialect);
    // Output names are laid out with the aggregations varying fastest. With two aggregations and
    // four names, the first supplies names 0 and 2 and the second names 1 and 3. With no
    // aggregations the outer loop does not run, so a step of zero cannot occur.
    for (std::size_t k = j; k < names.size(); k += n) {
      auto& entry = map[fold(names[k], dialect)];
      // Appended rather than assigned, so output names that fold together collect the references
      // of each.
      entry.insert(entry.end(), refs.begin(), refs.end());
    }
  }
  apply_pivot_aliases(pivot, names, dialect, map);
  return map;
}

PivotColumnMap unpivot_column_map(const ast::Unpivot& unpivot, std::optional<D> dialect) {
  PivotColumnMap map;
  std::vector<const ast::Identifier*> values{&unpivot.value_column};
  for (const auto& extra : unpivot.extra_value_columns) values.push_back(&extra);
  for (const Expression& entry : unpivot.columns) {
    const std::vector<LineageRef> refs = column_refs_of_table_expr(entry);
    // The name column depends on which entry a row came from, so it gets the references of every
    // entry.
    auto& names = map[fold(unpivot.name_column.name, dialect)];
    names.insert(names.end(), refs.begin(), refs.end());
    for (std::size_t i = 0; i < values.size(); ++i) {
      auto& under = map[fold(values[i]->name, dialect)];
      // An entry with as many columns as there are value columns is matched by position: entries
      // (a1, b1) and (a2, b2) with values v and w give v the columns a1, a2 and w the columns b1,
      // b2. When the counts differ, each value column gets all the entry's references.
      if (refs.size() == values.size()) {
        under.push_back(refs[i]);
      } else {
        under.insert(under.end(), refs.begin(), refs.end());
      }
    }
  }
  return map;
}

std::optional<Error> trace_qualified_column(const Trace& t, LineageNode& parent, const Frame& f,
                                            const std::string& q, const std::string& column,
                                            const std::string& node_name);

// Appends what the reference `ref` reads from the table expression `e` (the
// input of a PIVOT or UNPIVOT).
std::optional<Error> trace_table_expression(const Trace& t, LineageNode& parent, const Frame& f,
                                            const Expression& e, const LineageRef& ref) {
  const FlatScope& flat = t.arena.scopes[f.scope];
  const Expression& input = skip_parens(e);
  if (const auto* table = input.get_if<Kind::Table>()) {
    // Only a name without schema or catalog can mean a CTE; a qualified table of the same name is
    // a real table.
    if (!table->schema && !table->catalog && flat.scope.cte_sources.contains(table->name.name)) {
      std::optional<Error> stop;
      if (auto child = find_child_scope(t, f, table->name.name))
        trace_into(t, parent, f, *child, ref.column, table->name.name, parent.name, stop);
      return stop;
    }
    // The input of a pivot is described here by hand, because the reference goes to it and not to
    // the pivot that the scope lists as its source.
    const std::string key = table->alias ? table->alias->name : table->name.name;
    const ScopeSource source{input, table->alias ? std::optional(table->alias->name) : std::nullopt,
                             std::nullopt, false, SourceKind::Table};
    parent.downstream.push_back(make_source_column_node(key, ref.column, source));
    return std::nullopt;
  }
  if (const auto* sub = input.get_if<Kind::Subquery>()) {
    const std::optional<std::size_t> child = derived_scope_of_query(t, flat, sub->this_);
    if (!child) return std::nullopt;
    // A bare column is an output of the subquery, so its node goes straight below the parent.
    if (!ref.table) {
      Result<LineageNode> traced =
          trace_column(t, by_name(ref.column), *child, {}, {}, {}, f.visible, f.depth + 1);
      if (traced.ok()) {
        parent.downstream.push_back(std::move(*traced));
      } else if (ends_trace(traced.error())) {
        return std::move(traced).error();
      }
      return std::nullopt;
    }
    // A qualified reference names a source inside the subquery, so it is resolved in the child
    // scope, under an extra node that stands for the subquery.
    LineageNode node;
    node.name = ref.column;
    node.expression = sub->this_;
    node.source = sub->this_;
    node.source_kind = LineageSourceKind::Unknown;
    const Frame inside{*child, f.visible, f.depth + 1};
    std::optional<Error> stop =
        trace_qualified_column(t, node, inside, ref.table->name, ref.column, parent.name);
    parent.downstream.push_back(std::move(node));
    return stop;
  }
  // The input is neither a table nor a subquery, so a bare column has no source to name and
  // becomes an unresolved leaf under the qualifier `_`.
  if (!ref.table) {
    parent.downstream.push_back(make_unresolved_column_node("_", ref.column));
    return std::nullopt;
  }
  const Frame deeper{f.scope, f.visible, f.depth + 1};
  return trace_qualified_column(t, parent, deeper, ref.table->name, ref.column, parent.name);
}

// Maps a column of a PIVOT or UNPIVOT source back to the input columns that
// produce it; false when the source does not account for the column.
bool trace_pivot_column(const Trace& t, LineageNode& parent, const Frame& f, const ScopeSource& source,
                        const std::string& column, std::optional<Error>& stop) {
  const ast::Pivot* pivot = source.expression.get_if<Kind::Pivot>();
  // A pivot node flagged as an unpivot is not mapped here; the caller goes on with its later
  // steps.
  if (pivot && pivot->unpivot) return false;
  const PivotColumnMap map = pivot ? pivot_column_map(*pivot, t.dialect)
                                   : unpivot_column_map(source.expression.get<Kind::Unpivot>(), t.dialect);
  const Expression& input = pivot ? pivot->this_ : source.expression.get<Kind::Unpivot>().this_;
  // A column found in the map counts as accounted for even when it has no references, as with an
  // aggregation that names no column; the parent then gets no child.
  if (const auto it = map.find(fold(column, t.dialect)); it != map.end()) {
    for (const LineageRef& ref : it->second) {
      if (!stop) stop = trace_table_expression(t, parent, f, input, ref);
    }
    return true;
  }
  if (!pivot) return false;
  // A column the pivot passes through from its input.
  const std::string lowered = unicode_lower(column);
  // What is left may be a column the pivot passes through. Columns read by its IN fields or its
  // aggregations are used up and are no longer outputs, so for those the answer is false.
  for (const Expression& field : pivot->fields_) {
    if (!field.is(Kind::In)) continue;
    for (const LineageRef& ref : collect_column_refs(field, std::nullopt)) {
      if (unicode_lower(ref.column) == lowered) return false;
    }
  }
  for (const Expression& a : pivot->expressions) {
    for (const LineageRef& ref : collect_column_refs(a, t.dialect)) {
      if (unicode_lower(ref.column) == lowered) return false;
    }
  }
  // Not used up, so it is looked for under the same name in the pivot's input.
  stop = trace_table_expression(t, parent, f, input, LineageRef{std::nullopt, column});
  return true;
}

std::optional<Error> trace_qualified_column(const Trace& t, LineageNode& parent, const Frame& f,
                                            const std::string& q, const std::string& column,
                                            const std::string& node_name) {
  // The numbered steps are tried in order, and a step that cannot supply the column falls through
  // to the next. A reference therefore ends in a child node or leaf, unless a pivot maps the
  // column to nothing or a failure ends the trace.
  const FlatScope& flat = t.arena.scopes[f.scope];
  const SourceMap& sources = flat.scope.sources;
  std::optional<Error> stop;
  // 1. The resolved name: a source that stands for a visible CTE is known
  // by the CTE's alias.
  std::string resolved = q;
  if (!flat.scope.cte_sources.contains(q)) {
    // For `FROM c1 AS c` with a CTE c1, the source c holds the CTE node, so c resolves to c1,
    // which is the name the child scopes are searched by.
    if (const ScopeSource* s = sources.find(q); s && s->has_scope) {
      const auto* cte = s->expression.get_if<Kind::Cte>();
      if (cte && flat.scope.cte_sources.contains(cte->alias.name)) resolved = cte->alias.name;
    }
  }
  const ScopeSource* entry = sources.find(q);
  if (!entry) entry = sources.find(resolved);
  // 2. PIVOT and UNPIVOT sources map the column back to their input.
  if (entry && (entry->expression.is(Kind::Pivot) || entry->expression.is(Kind::Unpivot)) &&
      trace_pivot_column(t, parent, f, *entry, column, stop)) {
    return stop;
  }
  // 3. A CTE.
  const bool cte_visible =
      flat.scope.cte_sources.contains(resolved) || visible_cte(t, f.visible, resolved).has_value();
  if (cte_visible) {
    if (auto child = find_child_scope(t, f, resolved)) {
      // A false without `stop` means the CTE could not supply the column, and the code below may
      // still make a leaf for it; with `stop` the trace is over.
      if (trace_into(t, parent, f, *child, column, resolved, node_name, stop) || stop) return stop;
    }
    // The CTE has no scope that can be entered or its trace failed: the column ends here as a leaf
    // read from the CTE.
    if (entry && entry->kind == SourceKind::Cte) {
      parent.downstream.push_back(make_source_column_node(resolved, column, *entry));
      return std::nullopt;
    }
  }
  // 4. A derived table.
  const ScopeSource* own = sources.find(q);
  if (own && own->has_scope) {
    std::optional<std::size_t> child;
    if (flat.scope.cte_sources.contains(q)) {
      for (std::size_t c : flat.cte_children) {
        if (is_cte_named(t.arena.scopes[c], q)) {
          child = c;
          break;
        }
      }
    } else {
      child = derived_scope_of(t, flat, *own);
    }
    // As for a CTE, a failed trace that does not end the walk falls through, here to the
    // unresolved leaf.
    if (child && (trace_into(t, parent, f, *child, column, q, node_name, stop) || stop)) return stop;
  } else if (own) {
    // 5. A plain source: a leaf, with the columns a table-valued source
    // reads below it.
    LineageNode leaf = make_source_column_node(q, column, *own);
    // The leaf is appended even when a child set `stop`; the failure returned then discards the
    // whole tree.
    if (own->kind == SourceKind::Other) trace_virtual_children(t, leaf, f, q, *own, stop);
    parent.downstream.push_back(std::move(leaf));
    return stop;
  }
  // 6. Nothing supplies it.
  parent.downstream.push_back(make_unresolved_column_node(q, column));
  return std::nullopt;
}

// Cached under the scope index alone, so `select` must be that scope's own SELECT. The returned
// reference points into the arena and stays valid, since no scopes are added during a trace.
const ProjectionNames& projection_names(const Trace& t, std::size_t scope, const ast::Select& select) {
  std::optional<ProjectionNames>& names = t.arena.scopes[scope].projection_names;
  if (names) return *names;
  names.emplace();
  for (const auto& c : select_output_columns(select)) {
    if (c.column.kind == OutputColumnKind::Wildcard) {
      names->wildcards.push_back(c.projection);
    } else if (c.column.kind == OutputColumnKind::Named) {
      names->named[fold(*c.column.name, t.dialect)].push_back(c.projection);
    }
  }
  for (std::size_t i = 0; i < select.expressions.size(); ++i) {
    if (const auto* alias = select.expressions[i].get_if<Kind::Alias>())
      names->aliases[fold(alias->alias.name, t.dialect)].push_back(i);
  }
  return *names;
}

// There are three outcomes: an index; no index but `synthesized` set, for a column that a star
// stands for; or neither, with `failure` filled in. The caller has to test them in that order.
std::optional<std::size_t> find_projection_by_name(const Trace& t, std::size_t scope,
                                                   const ast::Select& select, const std::string& n,
                                                   std::optional<Expression>& synthesized, Error& failure) {
  const ProjectionNames& names = projection_names(t, scope, select);
  const bool any_wildcard = !names.wildcards.empty();
  // Only how many projections answer to the name matters, and which one
  // when there is one.
  std::vector<std::size_t> hits;
  // Asking for `*` finds the star items themselves, so a list with two stars is ambiguous for it.
  if (n == "*") hits = names.wildcards;
  if (const auto it = names.named.find(fold(n, t.dialect)); it != names.named.end())
    hits.insert(hits.end(), it->second.begin(), it->second.end());
  if (hits.size() == 1) return hits.front();
  if (hits.size() > 1) {
    failure = Error::column_resolution(by_name(n), Reason::Ambiguous);
    return std::nullopt;
  }
  // The wildcard fallback: a star over exactly one source stands for its
  // column of that name.
  const std::vector<FromSourceInfo> sources = select_source_entries(select);
  std::vector<const FromSourceInfo*> candidates;
  bool gives_up = sources.empty();
  for (const Expression& raw : select.expressions) {
    if (gives_up || !is_star_projection(raw)) continue;
    const Expression* item = &raw;
    while (const auto* a = item->get_if<Kind::Annotated>()) item = &a->this_;
    const ast::Identifier* q = nullptr;
    if (const auto* star = item->get_if<Kind::Star>()) {
      if (star->table) q = &*star->table;
    } else if (const auto& col = item->get<Kind::Column>(); col.table) {
      q = &*col.table;
    }
    const FromSourceInfo* candidate = nullptr;
    // A bare star over several sources gives up, as any of them could supply the column. A single
    // source that is quoted is not taken either, but does not end the search.
    if (!q) {
      if (sources.size() > 1) gives_up = true;
      if (sources.size() == 1 && !sources.front().quoted) candidate = &sources.front();
    } else {
      std::size_t matches = 0;
      for (const auto& s : sources) {
        // A quoted qualifier must match exactly, an unquoted one in any letter case. Two matches
        // leave the star's source unclear and end the fallback.
        if (q->quoted ? s.name == q->name : word_equal(s.name, q->name)) {
          ++matches;
          candidate = &s;
        }
      }
      if (matches > 1) gives_up = true;
      if (matches != 1) candidate = nullptr;
    }
    // Two stars over the same source count once, so `SELECT t.*, t.*` still has a single
    // candidate.
    if (candidate && std::none_of(candidates.begin(), candidates.end(),
                                  [&](const FromSourceInfo* c) { return c->name == candidate->name; }))
      candidates.push_back(candidate);
  }
  if (!gives_up && candidates.size() == 1) {
    ast::Identifier table;
    table.name = candidates.front()->name;
    synthesized = make_lineage_column(n, &table);
    return std::nullopt;
  }
  // With a star in the list the column may exist without being seen, so its absence is reported as
  // Indeterminate rather than NotFound.
  failure = Error::column_resolution(by_name(n), any_wildcard ? Reason::Indeterminate : Reason::NotFound);
  return std::nullopt;
}

// When a star comes before the position, the number of columns ahead of it is unknown, so the
// failure is Indeterminate; a position simply past the end is NotFound.
std::optional<std::size_t> find_projection_by_ordinal(const ast::Select& select, std::uint64_t k,
                                                      Error& failure) {
  const OrdinalProjection found = select_projection_at(select, k);
  if (found.projection) return found.projection;
  failure =
      Error::column_resolution(by_ordinal(k), found.behind_star ? Reason::Indeterminate : Reason::NotFound);
  return std::nullopt;
}

// Copies the whole query and cuts its list down to the one projection, so the FROM, joins and
// other clauses stay readable from the node.
Expression narrow_select_source(const Expression& query, const Expression& projection) {
  Expression out = query;
  if (auto* select = out.get_if<Kind::Select>()) {
    select->expressions.clear();
    select->expressions.push_back(projection);
  }
  return out;
}

// A star that is still here was not expanded during preparation. It gets one leaf per source and
// is not followed into CTEs or derived tables, as their columns are not known at this point.
void trace_star_children(const Trace& t, LineageNode& node, const FlatScope& flat,
                         const Expression& star_item) {
  const Expression* item = &star_item;
  while (const auto* a = item->get_if<Kind::Annotated>()) item = &a->this_;
  const ast::Identifier* q = nullptr;
  if (const auto* star = item->get_if<Kind::Star>()) {
    if (star->table) q = &*star->table;
  } else if (const auto* col = item->get_if<Kind::Column>(); col && col->table) {
    q = &*col->table;
  }
  // The source map keeps insertion order, so children come in FROM order.
  for (const auto& [key, source] : flat.scope.sources) {
    if (q) {
      // The qualifier may be the source's key, its alias or the table's dotted name; any of them
      // selects the source. With `FROM a AS t, b`, `t.*` gives the single child t.*.
      const auto* table = source.expression.get_if<Kind::Table>();
      const bool matches = word_equal(q->name, key) || (source.alias && word_equal(q->name, *source.alias)) ||
                           (table && word_equal(q->name, table_dotted_name(*table)));
      if (!matches) continue;
    }
    LineageNode child;
    child.name = key + ".*";
    ast::Star star;
    if (q) star.table = *q;
    child.expression = Expression::make<Kind::Star>(std::move(star));
    child.source = source.expression;
    apply_source_entry(child, key, source);
    node.downstream.push_back(std::move(child));
  }
  (void)t;
}

Result<LineageNode> trace_projection(const Trace& t, std::string name, std::size_t scope,
                                     const Expression& query, const Expression& projection,
                                     bool projection_in_query, const std::string& source_name,
                                     const std::string& reference_name, const VisibleCtes& visible,
                                     unsigned depth);

Result<LineageNode> trace_select(const Trace& t, const ColumnTarget& target, std::size_t scope,
                                 const Expression& query, const std::string& source_name,
                                 const std::string& reference_name, const VisibleCtes& visible,
                                 unsigned depth) {
  const auto& select = query.get<Kind::Select>();
  Error failure;
  std::optional<Expression> synthesized;
  std::optional<std::size_t> index =
      target.name ? find_projection_by_name(t, scope, select, *target.name, synthesized, failure)
                  : find_projection_by_ordinal(select, *target.ordinal, failure);
  if (!index && !synthesized) return failure;
  // A synthesized column lives only in this call and not in the scope's tree, which is why
  // has_value() is passed on below: the node must then hold its own copy.
  const Expression& projection = index ? select.expressions[*index] : *synthesized;
  return trace_projection(t, target.name ? *target.name : projection_output_name(projection).value_or("?"),
                          scope, query, projection, index.has_value(), source_name, reference_name, visible,
                          depth);
}

// The node of `projection` read as an output of the SELECT `query` of
// `scope`, named `name`, and what it reads. `query` lies in the scope's
// tree, and so does `projection` when `projection_in_query`: the node then
// shares both rather than copying them.
Result<LineageNode> trace_projection(const Trace& t, std::string name, std::size_t scope,
                                     const Expression& query, const Expression& projection,
                                     bool projection_in_query, const std::string& source_name,
                                     const std::string& reference_name, const VisibleCtes& visible,
                                     unsigned depth) {
  const FlatScope& flat = t.arena.scopes[scope];
  const auto& select = query.get<Kind::Select>();
  LineageNode node;
  node.name = std::move(name);
  node.expression =
      projection_in_query ? ScopeNode(flat.scope.expression, projection) : ScopeNode(projection);
  // Narrowing takes precedence over `copies`. With neither narrowing nor Whole, the node's source
  // stays Null.
  if (t.narrow) {
    node.source = narrow_select_source(query, projection);
  } else if (t.copies == LineageNodeCopies::Whole) {
    node.source = ScopeNode(flat.scope.expression, query);
  }
  set_node_source_info(node, flat, source_name, reference_name);

  // A star reads whole sources, so it ends here with one child per source.
  if (is_star_projection(projection)) {
    trace_star_children(t, node, flat, projection);
    return node;
  }
  const Frame f{scope, visible, depth};
  // Nested queries: the first output column of each.
  for (const Expression* nested : collect_subquery_queries(projection)) {
    for (std::size_t child : flat.subquery_children) {
      // The nested query is matched with its scope by value, and the first equal child is used.
      // Only its first output column is traced, and a failure that does not end the trace leaves
      // the query without a child.
      if (t.arena.scopes[child].scope.expression != *nested) continue;
      Result<LineageNode> traced =
          trace_column(t, by_ordinal(0), child, node.name, {}, {}, visible, depth + 1);
      if (traced.ok()) {
        node.downstream.push_back(std::move(*traced));
      } else if (ends_trace(traced.error())) {
        return std::move(traced).error();
      }
      break;
    }
  }
  // Column references; an unqualified one may name an earlier alias.
  for (const LineageRef& ref : column_refs_of_projection(projection, query, t.dialect)) {
    std::optional<Error> stop;
    const ast::Alias* earlier = nullptr;
    if (!ref.table) {
      // The first item aliased so, when no item up to it is the projection.
      const ProjectionNames& names = projection_names(t, scope, select);
      if (const auto it = names.aliases.find(fold(ref.column, t.dialect)); it != names.aliases.end()) {
        const std::size_t first = it->second.front();
        bool before = true;
        // In `SELECT a + b AS x, x * 2 AS y`, tracing y finds item 0 aliased x and not equal to
        // y's item, so x stands for a + b. In `SELECT x + 1 AS x`, item 0 is the projection
        // itself, so x is read from the sources.
        for (std::size_t i = 0; i <= first && before; ++i) before = !(select.expressions[i] == projection);
        if (before) earlier = &select.expressions[first].get<Kind::Alias>();
      }
    }
    if (earlier) {
      const auto* windows = select.windows ? &*select.windows : nullptr;
      // The earlier item's references go directly below this node, with no node for the alias.
      // They are looked up in the sources only, not among aliases before it.
      for (const LineageRef& inner : collect_column_refs(earlier->this_, t.dialect, windows)) {
        stop = inner.table ? trace_qualified_column(t, node, f, inner.table->name, inner.column, node.name)
                           : trace_unqualified_column(t, node, f, inner.column, node.name);
        if (stop) break;
      }
    } else if (ref.table) {
      stop = trace_qualified_column(t, node, f, ref.table->name, ref.column, node.name);
    } else {
      stop = trace_unqualified_column(t, node, f, ref.column, node.name);
    }
    if (stop) return std::move(*stop);
  }
  return node;
}

// Keeps the strongest reason over the branches: Ambiguous before Indeterminate before NotFound. A
// left side that lacks the column and a right side hiding it behind a star give Indeterminate.
Reason merge_reason(std::optional<Reason> running, Reason r) {
  if (running == Reason::Ambiguous || r == Reason::Ambiguous) return Reason::Ambiguous;
  if (running == Reason::Indeterminate || r == Reason::Indeterminate) return Reason::Indeterminate;
  return Reason::NotFound;
}

// Anything that is not INTERSECT or EXCEPT counts as UNION, so `query` must be a set operation.
LineageSetOperator operator_of(const Expression& query) {
  if (query.is(Kind::Intersect)) return LineageSetOperator::Intersect;
  if (query.is(Kind::Except)) return LineageSetOperator::Except;
  return LineageSetOperator::Union;
}

bool is_query_node(const Expression& e) { return e.is(Kind::Select) || set_operation_of(e) != nullptr; }

// A copy of a record with the fields named `skip_a` and `skip_b` left at
// their defaults; every other field is copied, whatever the record holds.
template <class R>
R copy_record_without(const R& from, std::string_view skip_a, std::string_view skip_b) {
  // The fields are paired by position: for field number `at` of the new record, the source's
  // fields are counted through until the same number comes up. The inner visitor is compiled for
  // every pair of field types, so the type test is needed for the assignment to compile.
  R to;
  std::size_t at = 0;
  R::fields(to, [&](const FieldInfo& info, auto& field) {
    if (info.name != skip_a && info.name != skip_b) {
      std::size_t index = 0;
      R::fields(from, [&](const FieldInfo&, const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::decay_t<decltype(field)>>) {
          if (index == at) field = value;
        }
        ++index;
      });
    }
    ++at;
  });
  return to;
}

// An operand that is a query of its own (through parentheses): its columns
// belong to the branch traced below the set operation's node.
bool is_query_operand(const Expression& e) {
  // A subquery counts too, as its columns also belong to a branch of their own.
  const Expression* cur = &e;
  while (const auto* paren = cur->get_if<Kind::Paren>()) cur = &paren->this_;
  return is_query_node(*cur) || cur->is(Kind::Subquery);
}

// The set operation `query` for its node in the trace: whole, or without
// the operands that are queries, which its branch nodes already hold. A
// long chain of set operations would otherwise hold a copy of the rest of
// the chain at every level.
Expression set_operation_node_copy(const Trace& t, const Expression& query) {
  const ast::Union& op = *set_operation_of(query);
  // Operands are left out only when both are queries; any other operand has no branch node to hold
  // its columns, so the set operation is kept whole.
  if (t.copies == LineageNodeCopies::Whole || !is_query_operand(op.left) || !is_query_operand(op.right))
    return query;
  // The names must match the record's field names exactly: a field that is not recognised is
  // copied, and the operand would be back in every level. Other clauses of the set operation are
  // kept.
  ast::Union shell = copy_record_without(op, "left", "right");
  if (query.is(Kind::Intersect)) return Expression::make<Kind::Intersect>(std::move(shell));
  if (query.is(Kind::Except)) return Expression::make<Kind::Except>(std::move(shell));
  return Expression::make<Kind::Union>(std::move(shell));
}

Result<LineageNode> trace_set_operation(const Trace& t, const ColumnTarget& target, std::size_t scope,
                                        const Expression& query, std::optional<ScopeKind> kind_override,
                                        const std::string& scope_name, const std::string& source_name,
                                        const std::string& reference_name, const VisibleCtes& visible,
                                        unsigned depth) {
  const FlatScope& flat = t.arena.scopes[scope];
  const ast::Union& op = *set_operation_of(query);
  const bool star = target.name && fold(*target.name, t.dialect) == "*";
  SetOperationColumns aligned = set_operation_output_columns(query, t.dialect);
  // An Indeterminate error only means that the two sides could not be lined up, for instance
  // because of a star, so tracing goes on by plain position. Any other error ends this step.
  if (aligned.error) {
    if (aligned.error->kind != SetOperationColumnsErrorKind::Indeterminate)
      return Error::invalid_input(aligned.error->display());
    aligned.aligned = false;
  }
  // Has two meanings: an index into `aligned.columns` when the sides are lined up, otherwise an
  // output position used for each branch as it is.
  std::size_t p = 0;
  std::string name;
  if (star) {
    name = *target.name;
    if (aligned.aligned && aligned.columns.empty())
      return Error::column_resolution(by_ordinal(0), Reason::NotFound);
  } else if (target.name && aligned.aligned) {
    const std::string& n = *target.name;
    ast::Identifier plain;
    plain.name = n;
    const std::string key = normalize_identifier_name(plain, t.dialect);
    std::vector<std::size_t> hits;
    for (std::size_t i = 0; i < aligned.columns.size(); ++i) {
      const ast::Identifier& id = aligned.columns[i].identifier;
      // A quoted output matches the name exactly as given; otherwise both are compared after the
      // dialect's normalization, with the target treated as unquoted.
      if ((id.quoted && id.name == n) || normalize_identifier_name(id, t.dialect) == key) hits.push_back(i);
    }
    if (hits.size() > 1) return Error::column_resolution(target, Reason::Ambiguous);
    if (hits.empty()) return Error::column_resolution(target, Reason::NotFound);
    p = hits.front();
    name = n;
  } else if (target.name) {
    // Without alignment the names come from the leftmost SELECT, as a set operation is named by
    // its left side. Its position of the column is then used for every branch.
    const Expression* cur = &query;
    while (true) {
      cur = &unwrap_query(*cur);
      if (const auto* setop = set_operation_of(*cur)) {
        cur = &setop->left;
        continue;
      }
      break;
    }
    const auto* select = cur->get_if<Kind::Select>();
    if (!select) return Error::invalid_input("column resolution requires a SELECT or set-operation query");
    const std::string key = fold(*target.name, t.dialect);
    std::vector<const OutputColumn*> hits;
    bool any_wildcard = false;
    const auto columns = select_output_columns(*select);
    for (const auto& c : columns) {
      if (c.column.kind == OutputColumnKind::Wildcard) any_wildcard = true;
      if (c.column.kind == OutputColumnKind::Named && fold(*c.column.name, t.dialect) == key)
        hits.push_back(&c.column);
    }
    if (hits.size() > 1) return Error::column_resolution(target, Reason::Ambiguous);
    if (hits.empty())
      return Error::column_resolution(target, any_wildcard ? Reason::Indeterminate : Reason::NotFound);
    // A named column can lack a position when the number of columns before it is unknown, and
    // without one the other branches cannot be entered.
    if (!hits.front()->ordinal) return Error::column_resolution(target, Reason::Indeterminate);
    p = *hits.front()->ordinal;
    name = *target.name;
  } else if (aligned.aligned) {
    if (*target.ordinal >= aligned.columns.size()) return Error::column_resolution(target, Reason::NotFound);
    p = *target.ordinal;
    name = aligned.columns[p].identifier.name;
  } else {
    p = *target.ordinal;
    // No names are known here, so the position names the node: ordinal 2 gives _2.
    name = "_" + std::to_string(p);
  }

  LineageNode node;
  node.name = name;
  if (kind_override) {
    node.source_name = source_name;
    node.reference_node_name = reference_name;
    node.source_kind = classify_source_kind(flat, *kind_override, source_name, reference_name);
  } else {
    set_node_source_info(node, flat, source_name, reference_name);
  }
  std::optional<Reason> running;
  // Branch 0 is the left side and 1 the right, in the order in which the scopes were flattened.
  for (std::size_t b = 0; b < flat.branch_children.size(); ++b) {
    ColumnTarget branch_target;
    if (star) {
      branch_target = by_name(*target.name);
    } else if (!aligned.aligned) {
      branch_target = by_ordinal(p);
    } else {
      const auto& index = b == 0 ? aligned.columns[p].left_index : aligned.columns[p].right_index;
      // One side may not have the column at all, as when sides are matched by name; that branch is
      // skipped without a failure.
      if (!index) continue;
      branch_target = by_ordinal(*index);
    }
    Result<LineageNode> traced =
        trace_column(t, branch_target, flat.branch_children[b], scope_name, {}, {}, visible, depth + 1);
    if (!traced.ok()) {
      // Only a failure to find the column is held back, since the other branch may still supply
      // it. Everything else is passed on at once.
      if (traced.error().kind != ErrorKind::ColumnResolution) return std::move(traced).error();
      running = merge_reason(running, traced.error().reason);
      continue;
    }
    traced->set_branch = LineageSetBranch{b, operator_of(query), op.all};
    node.downstream.push_back(std::move(*traced));
  }
  // The trace fails only when no branch supplied the column; with one branch traced, the other's
  // failure is dropped.
  if (node.downstream.empty() && running) return Error::column_resolution(target, *running);
  // A node without branches holds the whole query even in Lean mode, as no child below it does.
  if (node.downstream.empty() || t.copies == LineageNodeCopies::Whole) {
    node.expression = ScopeNode(flat.scope.expression, query);
    node.source = node.expression;
  } else {
    node.expression = set_operation_node_copy(t, query);
  }
  return node;
}

Result<LineageNode> trace_scope(const Trace& t, ColumnTarget target, std::size_t scope,
                                const std::string& scope_name, const std::string& source_name,
                                const std::string& reference_name, const VisibleCtes& received,
                                unsigned depth);

// One hop: refused when it comes back to a scope of its own path (so a
// trace makes at most one hop per scope of the statement), and on a fresh
// stack segment when the stack runs low.
Result<LineageNode> trace_column(const Trace& t, ColumnTarget target, std::size_t scope,
                                 const std::string& scope_name, const std::string& source_name,
                                 const std::string& reference_name, const VisibleCtes& received,
                                 unsigned depth) {
  // StatementLineage::trace starts with an empty vector, so the first hop gives it one mark per
  // scope.
  if (t.active.size() < t.arena.scopes.size()) t.active.resize(t.arena.scopes.size(), false);
  if (t.active[scope]) {
    const auto* cte = t.arena.scopes[scope].scope.expression.get_if<Kind::Cte>();
    // A CTE is named by its alias; any other scope by the name the caller gave for it.
    const std::string name = cte ? cte->alias.name : scope_name;
    return Error::invalid_input(std::string(kCycleText) + name + "' refers to itself in a cycle");
  }
  t.active[scope] = true;
  Result<LineageNode> out = stack::grow_stack([&] {
    return trace_scope(t, std::move(target), scope, scope_name, source_name, reference_name, received, depth);
  });
  // Cleared on success and failure alike, so the marks cover just the current path. In `c.x + c.y`
  // the CTE c is entered twice, one after the other, and that is no cycle.
  t.active[scope] = false;
  return out;
}

Result<LineageNode> trace_scope(const Trace& t, ColumnTarget target, std::size_t scope,
                                const std::string& scope_name, const std::string& source_name,
                                const std::string& reference_name, const VisibleCtes& received,
                                unsigned depth) {
  const FlatScope& flat = t.arena.scopes[scope];
  // A scope without CTEs of its own passes on the chain it received.
  const VisibleCtes own{&flat, &received};
  const VisibleCtes& visible = flat.cte_children.empty() ? received : own;
  const Expression& query = unwrap_query(flat.scope.expression);
  // A CTE's column list renames its query's outputs by position.
  std::optional<std::string> renamed;
  if (const auto* cte = flat.scope.expression.get_if<Kind::Cte>();
      cte && !cte->columns.empty() && target.name) {
    // For `WITH c(x, y) AS (SELECT a, b FROM t)`, asking for y finds position 1, so the query is
    // traced by ordinal 1 and b is found. A name that is not in the list goes on to the query's
    // own outputs.
    const std::string key = fold(*target.name, t.dialect);
    for (std::size_t i = 0; i < cte->columns.size(); ++i) {
      if (fold(cte->columns[i].name, t.dialect) == key) {
        renamed = *target.name;
        target = by_ordinal(i);
        break;
      }
    }
  }
  Result<LineageNode> out = [&]() -> Result<LineageNode> {
    if (set_operation_of(query)) {
      // Root takes the place of the Cte scope kind in classify_source_kind: the node of a CTE's
      // set operation is Cte only when the scope's maps say so for its name, and Unknown
      // otherwise.
      const std::optional<ScopeKind> override =
          flat.scope.expression.is(Kind::Cte) ? std::optional(ScopeKind::Root) : std::nullopt;
      return trace_set_operation(t, target, scope, query, override, scope_name, source_name, reference_name,
                                 visible, depth);
    }
    if (query.is(Kind::Select))
      return trace_select(t, target, scope, query, source_name, reference_name, visible, depth);
    return Error::invalid_input("column resolution requires a SELECT expression");
  }();
  // Traced by ordinal, the node carries the inner column's name; the name that was asked for is
  // put back.
  if (out.ok() && renamed) out->name = *renamed;
  return out;
}

}  // namespace

LineageSourceKind lineage_source_kind(SourceKind kind) {
  switch (kind) {
    case SourceKind::Table:
      return LineageSourceKind::Table;
    case SourceKind::Derived:
      return LineageSourceKind::DerivedTable;
    case SourceKind::Cte:
      return LineageSourceKind::Cte;
    case SourceKind::Other:
      return LineageSourceKind::Virtual;
  }
  return LineageSourceKind::Unknown;
}

// Stops at the first virtual leaf; a single one is enough, even if other leaves read tables.
bool lineage_reaches_virtual_source(const LineageNode& node) {
  // Explicit stack: lineage trees are as deep as the query's nesting.
  std::vector<const LineageNode*> stack{&node};
  while (!stack.empty()) {
    const LineageNode* n = stack.back();
    stack.pop_back();
    if (n->downstream.empty()) {
      if (n->source_kind == LineageSourceKind::Virtual) return true;
      continue;
    }
    // Reversed, so the first downstream node is tested first.
    for (auto it = n->downstream.rbegin(); it != n->downstream.rend(); ++it) stack.push_back(&*it);
  }
  return false;
}

const char* lineage_source_kind_text(LineageSourceKind kind) {
  switch (kind) {
    case LineageSourceKind::Root:
      return "root";
    case LineageSourceKind::Table:
      return "table";
    case LineageSourceKind::DerivedTable:
      return "derived_table";
    case LineageSourceKind::Cte:
      return "cte";
    case LineageSourceKind::Virtual:
      return "virtual";
    case LineageSourceKind::Unknown:
      return "unknown";
  }
  return "unknown";
}

const char* lineage_set_operator_text(LineageSetOperator op) {
  switch (op) {
    case LineageSetOperator::Union:
      return "union";
    case LineageSetOperator::Intersect:
      return "intersect";
    case LineageSetOperator::Except:
      return "except";
  }
  return "union";
}

// Kept behind a pointer, so moving a StatementLineage does not move the arena. The lazily built
// name indexes stay in it and serve all later traces.
struct StatementLineage::Tree {
  ScopeArena arena;
  std::size_t root = 0;
  std::optional<DialectType> dialect;
  bool narrow = false;
  LineageNodeCopies copies = LineageNodeCopies::Whole;
};

// Copies the statement and hands the copy over, so the caller's tree may change or go away
// afterwards.
StatementLineage::StatementLineage(const Expression& statement, std::optional<DialectType> dialect,
                                   bool narrow_sources, LineageNodeCopies copies)
    : StatementLineage(Expression(statement), dialect, narrow_sources, copies) {}

StatementLineage::StatementLineage(Expression&& statement, std::optional<DialectType> dialect,
                                   bool narrow_sources, LineageNodeCopies copies)
    : tree_(std::make_unique<Tree>()) {
  // The scope tree takes over the statement; the constructor only flattens it, and no column is
  // looked up until a trace is asked for.
  tree_->root = flatten_scope(tree_->arena, build_scope(std::move(statement)));
  tree_->dialect = dialect;
  tree_->narrow = narrow_sources;
  tree_->copies = copies;
}

// Defaulted here because the unique_ptr needs Tree to be complete in order to destroy it. A
// moved-from object has no tree and must not be traced.
StatementLineage::StatementLineage(StatementLineage&&) noexcept = default;
StatementLineage& StatementLineage::operator=(StatementLineage&&) noexcept = default;
StatementLineage::~StatementLineage() = default;

Result<LineageNode> StatementLineage::trace(const ColumnTarget& target) {
  const Trace t{tree_->arena, tree_->dialect, tree_->narrow, tree_->copies};
  // The empty link is a temporary that lasts until the call returns. Both names are empty, which
  // marks the node as Root.
  return trace_column(t, target, tree_->root, {}, {}, {}, {}, 0);
}

// Goes around trace_column and trace_scope, as there is no output to look up, and so does their
// setup itself: the link to the root's CTEs and the mark on the root scope.
Result<LineageNode> StatementLineage::trace_added_projection(const Expression& projection) {
  const Trace t{tree_->arena, tree_->dialect, tree_->narrow, tree_->copies};
  const std::size_t root = tree_->root;
  const FlatScope& flat = t.arena.scopes[root];
  const Expression& query = unwrap_query(flat.scope.expression);
  if (!query.is(Kind::Select)) return Error::invalid_input("column resolution requires a SELECT expression");
  const VisibleCtes visible{&flat, nullptr};
  // Must be sized before the projection is traced, because visible_cte reads the marks by index
  // and may run before the first hop.
  t.active.assign(t.arena.scopes.size(), false);
  t.active[root] = true;
  // The projection is not part of the scope's tree, hence false: its node takes a copy, and the
  // caller's expression need not outlive the result.
  return trace_projection(t, projection_output_name(projection).value_or("?"), root, query, projection, false,
                          {}, {}, visible, 0);
}

Result<LineageNode> compute_lineage(const ColumnTarget& target, const Expression& statement,
                                    std::optional<DialectType> dialect, bool narrow_sources) {
  // Builds the scope tree for a single column. To trace several columns of one statement, keep one
  // StatementLineage instead.
  return StatementLineage(statement, dialect, narrow_sources).trace(target);
}

Result<LineageNode> compute_lineage(const ColumnTarget& target, Expression&& statement,
                                    std::optional<DialectType> dialect, bool narrow_sources) {
  return StatementLineage(std::move(statement), dialect, narrow_sources).trace(target);
}

// The default member-wise destruction would recurse once per level and could exhaust the stack on
// a deep tree.
LineageNode::~LineageNode() {
  if (downstream.empty()) return;
  // Each node taken from the stack hands its children over first, so no
  // destructor below this one reaches a node with children of its own.
  std::vector<LineageNode> pending = std::move(downstream);
  while (!pending.empty()) {
    // The node is moved out before pop_back, so its children can be pushed without touching the
    // vector's old last entry.
    LineageNode last = std::move(pending.back());
    pending.pop_back();
    for (LineageNode& child : last.downstream) pending.push_back(std::move(child));
    // The children left in this list have been moved from and have empty lists, so each of their
    // destructors returns at its first line.
    last.downstream.clear();
  }
}

namespace {

// The address test comes first, since nodes often share one tree and a comparison by value would
// walk all of it.
bool same_node(const ScopeNode& a, const ScopeNode& b) { return &a.get() == &b.get() || a == b; }

// Compares the nodes alone, with only the number of their children; operator== pairs the children
// itself and relies on that equal count when it indexes both lists.
bool same_fields(const LineageNode& a, const LineageNode& b) {
  return a.name == b.name && a.source_name == b.source_name &&
         a.reference_node_name == b.reference_node_name && a.source_alias == b.source_alias &&
         a.set_branch == b.set_branch && a.source_kind == b.source_kind &&
         a.unresolved_qualifier == b.unresolved_qualifier && a.downstream.size() == b.downstream.size() &&
         same_node(a.expression, b.expression) && same_node(a.source, b.source);
}

}  // namespace

bool operator==(const LineageNode& a, const LineageNode& b) {
  std::vector<std::pair<const LineageNode*, const LineageNode*>> stack{{&a, &b}};
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    // Has to come before the loop: equal sizes are what keep y->downstream[i] in range.
    if (!same_fields(*x, *y)) return false;
    for (std::size_t i = 0; i < x->downstream.size(); ++i)
      stack.emplace_back(&x->downstream[i], &y->downstream[i]);
  }
  return true;
}

// Adds to `names` without clearing it, so several trees can be gathered into one set. Schema and
// catalog are left out, so db.t and other.t both give t.
void collect_source_tables(const LineageNode& node, std::set<std::string>& names) {
  std::vector<const LineageNode*> stack{&node};
  while (!stack.empty()) {
    const LineageNode* n = stack.back();
    stack.pop_back();
    if (const auto* table = n->source.get_if<Kind::Table>()) names.insert(table->name.name);
    for (const auto& child : n->downstream) stack.push_back(&child);
  }
}

}  // namespace tarnwick
