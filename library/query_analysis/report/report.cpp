// The order of the query analysis: unwrap and check the statement, CTE
// facts and star projections from the query as written, qualification and
// typing against the schema, then the walkers over both scope trees.
#include "query_analysis/report/report.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <set>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "binding/lambda_parameters.h"
#include "binding/name_case.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/generator.h"
#include "optimizer/annotate_types.h"
#include "optimizer/qualify_columns.h"
#include "query_analysis/report/analysis.h"
#include "schema/build_schema.h"
#include "scope/build.h"
#include "scope/output_columns.h"
#include "scope/query_nodes.h"
#include "scope/source_name.h"
#include "text.h"

namespace tarnwick {

const char* query_shape_text(QueryShape shape) {
  return shape == QueryShape::Select ? "select" : "set_operation";
}

const char* resolution_confidence_text(ResolutionConfidence confidence) {
  // The array is indexed by the enumerator's own value, so the texts must stand in the order of
  // the enumerators. The same holds for the two tables below, and a new enumerator needs its text
  // added at the matching place.
  static constexpr const char* kTexts[] = {"resolved", "ambiguous", "unknown"};
  return kTexts[static_cast<std::size_t>(confidence)];
}

const char* nullability_text(Nullability nullability) {
  static constexpr const char* kTexts[] = {"non_null", "nullable", "unknown"};
  return kTexts[static_cast<std::size_t>(nullability)];
}

const char* transform_kind_text(TransformKind kind) {
  static constexpr const char* kTexts[] = {"direct", "cast", "aggregation", "constant", "expression", "star"};
  return kTexts[static_cast<std::size_t>(kind)];
}

// One entry per output column, in order: "*" for a wildcard and an empty string for a column
// without a name, so that an index here is still the column's position. If the columns cannot be
// determined the list is empty, which a caller cannot tell from a query without columns.
std::vector<std::string> output_names(const Expression& query, std::optional<DialectType> dialect) {
  std::vector<std::string> names;
  Result<OutputColumns> columns = query_output_columns(query, dialect);
  if (!columns.ok()) return names;
  for (const OutputColumn& c : columns->columns) {
    names.push_back(c.kind == OutputColumnKind::Wildcard ? "*" : c.name.value_or(""));
  }
  return names;
}

// Dropping the unnamed columns breaks the link between index and position: names "a", "", "b"
// become "a", "b", with "b" now at 1 instead of 2. Use output_names where the position matters. A
// wildcard's "*" stays in.
std::vector<std::string> named_outputs(const Expression& query, std::optional<DialectType> dialect) {
  std::vector<std::string> names = output_names(query, dialect);
  std::erase(names, std::string());
  return names;
}

// Peels wrappers in whatever order they are nested until none is left. The result is a reference
// into `e`, not a copy, and lineage_of relies on this when it compares two results by address.
const Expression& query_node_of(const Expression& e) {
  const Expression* cur = &e;
  while (true) {
    if (const auto* sub = cur->get_if<Kind::Subquery>()) {
      cur = &sub->this_;
    } else if (const auto* alias = cur->get_if<Kind::Alias>()) {
      cur = &alias->this_;
    } else if (const auto* cte = cur->get_if<Kind::Cte>()) {
      // Only a CREATE TABLE with an AS query leads further down; without one the statement itself
      // is returned, so a caller may get a node that is not a query.
      cur = &cte->this_;
    } else if (const auto* create = cur->get_if<Kind::CreateTable>(); create && create->as_select) {
      cur = &*create->as_select;
    } else if (const auto* prepare = cur->get_if<Kind::Prepare>()) {
      cur = &prepare->statement;
    } else if (const auto* paren = cur->get_if<Kind::Paren>()) {
      cur = &paren->this_;
    } else {
      return *cur;
    }
  }
}

// Text for places where a failure may be passed over: an error of the generator, the guard's
// included, becomes an empty string. cte_facts calls the generator itself because there the error
// has to reach the caller.
std::string expression_sql(const AnalysisContext& ctx, const Expression& e) {
  Result<std::string> text = generate_sql_with_guard(ctx.generator, e, ctx.guard);
  return text.ok() ? std::move(*text) : std::string();
}

std::string fold_name(const AnalysisContext& ctx, std::string_view name) { return folded_name(ctx, name); }

// Folds each distinct spelling once and keeps the result in the context, although the context is
// passed as const. The reference points into that cache, so it must not outlive `ctx`; fold_name
// gives a copy instead.
const std::string& folded_name(const AnalysisContext& ctx, std::string_view name) {
  if (const auto it = ctx.folded_names.find(name); it != ctx.folded_names.end()) return it->second;
  return ctx.folded_names.emplace(std::string(name), normalize_name_case(name, ctx.rules, false, true))
      .first->second;
}

// Looks through parentheses but not into a subquery, so a caller holding a Subquery node has to
// unwrap it first. The pointer belongs to `query` and is null when there is no WITH or the node is
// no query.
const ast::With* query_with(const Expression& query) {
  const Expression& q = skip_parens(query);
  if (const auto* select = q.get_if<Kind::Select>()) return select->with ? &*select->with : nullptr;
  if (const auto* op = set_operation_of(q)) return op->with ? &*op->with : nullptr;
  return nullptr;
}

// The name by which a FROM or JOIN item is addressed. An alias wins; a table without one gives its
// last name part only, so `s.t AS x` gives x and `s.t` gives t. A subquery without an alias has no
// name.
std::optional<std::string> relation_name(const Expression& item) {
  const Expression& e = skip_parens(item);
  if (const auto* t = e.get_if<Kind::Table>()) return t->alias ? t->alias->name : t->name.name;
  if (const auto* a = e.get_if<Kind::Alias>()) return a->alias.name;
  if (const auto* c = e.get_if<Kind::Cte>()) return c->alias.name;
  if (const auto* s = e.get_if<Kind::Subquery>(); s && s->alias) return s->alias->name;
  return std::nullopt;
}

const Expression& strip_item_wrappers(const Expression& e) {
  return skip_wrappers<Kind::Alias, Kind::Paren, Kind::Annotated>(e);
}

namespace {

// Gives a SELECT or set operation without a WITH of its own the statement's
// WITH, so that the tracer sees the CTEs its sources may name.
void attach_with(Expression& query, const ast::With& with) {
  Expression* q = &query;
  while (auto* paren = q->get_if<Kind::Paren>()) q = &paren->this_;
  // The three set operations share one record type but differ in kind, so each kind is asked for
  // in turn.
  ast::Union* op = q->get_if<Kind::Union>();
  if (!op) op = q->get_if<Kind::Intersect>();
  if (!op) op = q->get_if<Kind::Except>();
  // A WITH already present is kept as it is and not merged with the statement's.
  if (auto* select = q->get_if<Kind::Select>(); select && !select->with) select->with = with;
  if (op && !op->with) op->with = with;
}

// A copy of a query without the filters of its own SELECT (PREWHERE,
// WHERE, HAVING, QUALIFY). The trace of an output column reads the
// projections, the sources and the subqueries of the projections, never a
// filter, so the lineage is the same; but a nest of scalar subqueries in
// WHERE is then not copied and scoped again for every level of it. The
// filters are lifted out of the analysed tree for the copy and put back.
Expression copy_without_filters(const Expression& node) {
  // The filters are moved out of the caller's tree, so for the length of the copy that tree is
  // incomplete and nothing else may read it. Moving them instead of copying and then deleting is
  // what saves the work.
  auto* select = const_cast<Expression&>(node).get_if<Kind::Select>();
  // A set operation is copied whole, together with the filters inside its branches.
  if (!select) return node;
  auto prewhere = std::exchange(select->prewhere, {});
  auto where = std::exchange(select->where_clause, {});
  auto having = std::exchange(select->having, {});
  auto qualify = std::exchange(select->qualify, {});
  Expression copy = node;
  // All four must be back before returning, since the node is usually part of ctx.query, which
  // later steps go on reading.
  select->prewhere = std::move(prewhere);
  select->where_clause = std::move(where);
  select->having = std::move(having);
  select->qualify = std::move(qualify);
  return copy;
}

}  // namespace

// Prepares the tracing of one query on a private copy, so the analysed tree is not altered by it.
// ctx.query has to be set before, because the statement's WITH is taken from there.
StatementLineage lineage_of(const AnalysisContext& ctx, const Expression& query) {
  Expression copy = copy_without_filters(query_node_of(query));
  const ast::With* outer = query_with(query_node_of(ctx.query));
  // The comparison is by address: for the statement's own query the copy already carries the WITH,
  // and only a query from further inside needs it attached.
  if (outer && &query_node_of(query) != &query_node_of(ctx.query)) attach_with(copy, *outer);
  // The report reads the columns of each node's own clauses and the sources
  // of leaves only.
  return StatementLineage(std::move(copy), ctx.rules, false, LineageNodeCopies::Lean);
}

// Copies and prepares the query for a single column. To trace several columns of the same query,
// call lineage_of once and trace each from it, as trace_missing does.
Result<LineageNode> trace_output(const AnalysisContext& ctx, const Expression& query,
                                 const ColumnTarget& target) {
  return lineage_of(ctx, query).trace(target);
}

namespace {

// ---------------------------------------------------------------- relations

struct TableRefInfo {
  std::string dotted;
  std::optional<std::string> catalog, schema;
  std::string table;
};

// Empty for anything but a plain table node, which lets callers use it both as a test and as the
// source of the name parts.
std::optional<TableRefInfo> table_ref_info(const Expression& e) {
  const auto* t = e.get_if<Kind::Table>();
  if (!t) return std::nullopt;
  TableRefInfo info{table_dotted_name(*t), std::nullopt, std::nullopt, t->name.name};
  if (t->catalog) info.catalog = t->catalog->name;
  if (t->schema) info.schema = t->schema->name;
  return info;
}

// The column names a source offers, or an empty list when they are not known. Callers cannot tell
// an unknown table from one without columns.
std::vector<std::string> source_columns(const AnalysisContext& ctx, const Expression& e) {
  if (const auto* sub = e.get_if<Kind::Subquery>()) return named_outputs(sub->this_, ctx.rules);
  if (const auto* cte = e.get_if<Kind::Cte>()) {
    // A column list on the CTE renames its output, so it takes the place of the body's names:
    // `c(x, y) AS (SELECT a, b FROM t)` offers x and y.
    if (cte->columns.empty()) return named_outputs(cte->this_, ctx.rules);
    std::vector<std::string> names;
    for (const auto& c : cte->columns) names.push_back(c.name);
    return names;
  }
  if (e.is(Kind::Select) || set_operation_of(e)) return named_outputs(e, ctx.rules);
  if (const auto* t = e.get_if<Kind::Table>(); t && ctx.schema) {
    TableColumns found = ctx.schema->schema_find_table(table_dotted_name(*t));
    // A lookup result that holds no list of names falls through to the empty list below.
    if (auto* names = std::get_if<std::vector<std::string>>(&found)) return *names;
  }
  return {};
}

// The alias recorded in the scope comes first; the alias on the node is only the fallback.
std::optional<std::string> alias_of(const ScopeSource& source) {
  if (source.alias) return source.alias;
  if (const auto* sub = source.expression.get_if<Kind::Subquery>(); sub && sub->alias)
    return sub->alias->name;
  if (const auto* t = source.expression.get_if<Kind::Table>(); t && t->alias) return t->alias->name;
  return std::nullopt;
}

RelationInfo relation_of(const AnalysisContext& ctx, const std::string& key, const ScopeSource& source) {
  const std::optional<TableRefInfo> info = table_ref_info(source.expression);
  RelationInfo r;
  // A table is reported under its dotted name even when the scope knows it by an alias, which goes
  // into its own field. Other sources have no such name and use their scope key.
  r.name = info ? info->dotted : key;
  r.alias = alias_of(source);
  r.kind = lineage_source_kind(source.kind);
  r.columns = source_columns(ctx, source.expression);
  if (info) {
    r.catalog = info->catalog;
    r.schema = info->schema;
    r.table = info->table;
  }
  return r;
}

// The scopes below `root` in pre-order, each before its children, the
// children in the order of `lists`; without recursion, as deep as the
// query nests.
using ScopeList = std::vector<Scope> Scope::*;

// The pointers lead into `root`, so the scope tree must neither move nor change while the result
// is in use.
std::vector<const Scope*> scopes_in_order(const Scope& root, std::initializer_list<ScopeList> lists) {
  std::vector<const Scope*> out;
  std::vector<const Scope*> pending{&root};
  while (!pending.empty()) {
    const Scope* scope = pending.back();
    pending.pop_back();
    out.push_back(scope);
    // The stack gives back last what was pushed first, so both the lists and the children are
    // pushed in reverse. With children A and B, B is pushed before A; A is then popped first, and
    // its own children come out before B.
    for (auto list = std::rbegin(lists); list != std::rend(lists); ++list) {
      // Each list entry is a pointer to a member of Scope; this picks that member from the current
      // scope.
      const std::vector<Scope>& children = scope->**list;
      for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(&*it);
    }
  }
  return out;
}

// Each relation once by kind, name and alias, in the order first met.
void collect_relations(const AnalysisContext& ctx, const Scope& root, std::vector<RelationInfo>& out) {
  std::set<std::tuple<LineageSourceKind, std::string, std::optional<std::string>>> seen;
  for (const Scope* scope : scopes_in_order(root, {&Scope::union_scopes})) {
    for (const auto& [key, source] : scope->sources) {
      const std::optional<TableRefInfo> info = table_ref_info(source.expression);
      // The alias is part of the key, so `t a JOIN t b` yields two relations. The test comes
      // before relation_of so that no columns are looked up for a repeat.
      if (!seen.emplace(lineage_source_kind(source.kind), info ? info->dotted : key, alias_of(source)).second)
        continue;
      out.push_back(relation_of(ctx, key, source));
    }
  }
}

// Each base table once by name, in the order first met.
void collect_base_tables(const AnalysisContext& ctx, const Scope& root, std::vector<RelationInfo>& out) {
  std::unordered_set<std::string> seen;
  const auto scopes = scopes_in_order(root, {&Scope::cte_scopes, &Scope::union_scopes, &Scope::udtf_scopes,
                                             &Scope::derived_table_scopes, &Scope::subquery_scopes});
  for (const Scope* scope : scopes) {
    for (const auto& [key, source] : scope->sources) {
      if (source.kind != SourceKind::Table || !source.expression.is(Kind::Table)) continue;
      if (!seen.insert(table_dotted_name(source.expression.get<Kind::Table>())).second) continue;
      out.push_back(relation_of(ctx, key, source));
    }
  }
}

void sort_relations(std::vector<RelationInfo>& list) {
  // Two entries may agree in name and alias and differ only in kind; the stable sort leaves those
  // in the order they were collected.
  std::stable_sort(list.begin(), list.end(), [](const RelationInfo& a, const RelationInfo& b) {
    if (a.name != b.name) return a.name < b.name;
    return a.alias < b.alias;  // an absent alias sorts first
  });
}

// ---------------------------------------------------------------- CTEs

void collect_cte_names(const Expression& node, std::vector<std::string>& out) {
  const Expression& q = node.is(Kind::Subquery) ? node.get<Kind::Subquery>().this_ : node;
  if (const ast::With* with = query_with(q)) {
    for (const auto& cte : with->ctes) {
      if (std::find(out.begin(), out.end(), cte.alias.name) == out.end()) out.push_back(cte.alias.name);
      collect_cte_names(cte.this_, out);
    }
  }
  if (const auto* op = set_operation_of(q)) {
    collect_cte_names(op->left, out);
    collect_cte_names(op->right, out);
  }
}

// Covers only the CTEs in the WITH of the query itself, in the order written. One body that cannot
// be generated fails the whole list, and with it the analysis.
Result<std::vector<CteFact>> cte_facts(const AnalysisContext& ctx, const Expression& written) {
  std::vector<CteFact> facts;
  const ast::With* with = query_with(written);
  if (!with) return facts;
  for (const auto& cte : with->ctes) {
    CteFact fact;
    fact.name = cte.alias.name;
    for (const auto& c : cte.columns) fact.columns.push_back(c.name);
    Result<std::string> body = generate_sql_with_guard(ctx.generator, cte.this_, ctx.guard);
    if (!body.ok()) return std::move(body).error();
    fact.body_sql = std::move(*body);
    // These are the body's own names, even when a column list renames them; the list is kept apart
    // in `columns`.
    fact.output_columns = named_outputs(cte.this_, ctx.rules);
    facts.push_back(std::move(fact));
  }
  return facts;
}

// ---------------------------------------------------------------- set operations

const char* set_operation_word(Kind kind) {
  return kind == Kind::Union ? "union" : kind == Kind::Intersect ? "intersect" : "except";
}

// The node of branch `b` of a set operation's traced column, when the
// branch traces the same ordinal as a trace of the branch alone would.
const LineageNode* branch_trace(const ast::Union& op, const LineageNode* column, std::uint64_t b) {
  // With any of these modifiers the columns need not be paired by plain position, so column i of
  // the result may not be column i of the branch, and the shared trace cannot be used.
  if (!column || op.by_name || op.corresponding || !op.on_columns.empty() || op.side || op.kind)
    return nullptr;
  // Guards the index below: `b` is 0 for the left and 1 for the right branch, and both nodes have
  // to be there.
  if (column->downstream.size() != 2) return nullptr;
  const LineageNode& branch = column->downstream[b];
  if (!branch.set_branch || branch.set_branch->ordinal != b || branch.downstream.empty()) return nullptr;
  return &branch;
}

// A column without a usable trace stays in the list as null, so that index i still means output
// column i. The nodes are not copied; the pointers lead into the parent's trace.
GivenTraces branch_traces(const ast::Union& op, const GivenTraces& given, std::uint64_t b) {
  GivenTraces out{given.summaries, {}};
  out.columns.reserve(given.columns.size());
  for (const LineageNode* column : given.columns) out.columns.push_back(branch_trace(op, column, b));
  return out;
}

// A branch that is itself a set operation and that the chain's trace
// leaves without some column (a trace past the depth guard fails whole) is
// traced once on its own, for its description and every level below it.
void trace_missing(const AnalysisContext& ctx, const Expression& branch, GivenTraces& traces) {
  const Expression& query = skip_wrappers<Kind::Subquery, Kind::Paren, Kind::Annotated>(branch);
  if (!set_operation_of(query)) return;
  const std::size_t n = projection_count(ctx, query);
  // The list is only ever made longer. With three projections and one trace given, it becomes that
  // trace and two nulls, and columns 1 and 2 are traced below.
  if (traces.columns.size() < n) traces.columns.resize(n, nullptr);
  const auto end = traces.columns.begin() + static_cast<std::ptrdiff_t>(n);
  if (std::all_of(traces.columns.begin(), end, [](const LineageNode* c) { return c != nullptr; })) return;
  // Built only once a gap is certain, because it copies and prepares the whole branch.
  StatementLineage lineage = lineage_of(ctx, query);
  for (std::size_t i = 0; i < n; ++i) {
    if (traces.columns[i]) continue;
    Result<LineageNode> column = lineage.trace(ColumnTarget{std::nullopt, i});
    // The summaries take over the node and hand back a pointer that stays usable by the levels
    // below. A column that fails here too remains null.
    if (column.ok()) traces.columns[i] = traces.summaries->keep(std::move(*column));
  }
}

// Each branch is described from the trace of the whole chain where it can
// be: tracing every branch again would cost the length of the chain per
// level.
void collect_set_operations(const AnalysisContext& ctx, const Expression& node, const Scope& scope,
                            const GivenTraces& given, std::vector<SetOperationInfo>& out) {
  const Expression& q = skip_parens(node.is(Kind::Subquery) ? node.get<Kind::Subquery>().this_ : node);
  const ast::Union* op = set_operation_of(q);
  if (!op) return;
  GivenTraces left_traces = branch_traces(*op, given, 0);
  GivenTraces right_traces = branch_traces(*op, given, 1);
  // The gaps have to be filled before the branches are described, and the same lists are then
  // passed down, so a nested level starts from the traces found here.
  trace_missing(ctx, op->left, left_traces);
  trace_missing(ctx, op->right, right_traces);
  SetOperationInfo info;
  info.kind = set_operation_word(q.kind());
  info.all = op->all;
  info.distinct = op->distinct;
  info.output_columns = named_outputs(q, ctx.rules);
  // When the scope has no child for a branch, the branch is described against the scope of the
  // operation itself.
  const Scope& left = !scope.union_scopes.empty() ? scope.union_scopes[0] : scope;
  const Scope& right = scope.union_scopes.size() > 1 ? scope.union_scopes[1] : scope;
  info.branches.push_back({0, false, describe_projections(ctx, op->left, left, &left_traces)});
  // The flag is true for the right side of INTERSECT and EXCEPT, whose rows decide which left rows
  // remain, and false for a UNION, where both sides supply rows.
  info.branches.push_back(
      {1, !q.is(Kind::Union), describe_projections(ctx, op->right, right, &right_traces)});
  out.push_back(std::move(info));
  collect_set_operations(ctx, op->left, left, left_traces, out);
  collect_set_operations(ctx, op->right, right, right_traces, out);
}

// ---------------------------------------------------------------- stars

const ast::Select* first_select(const Expression& query) {
  const Expression* cur = &query;
  while (true) {
    cur = &skip_parens(*cur);
    if (const auto* sub = cur->get_if<Kind::Subquery>()) {
      cur = &sub->this_;
    } else if (const auto* op = set_operation_of(*cur)) {
      cur = &op->left;
    } else {
      return cur->get_if<Kind::Select>();
    }
  }
}

// FROM items first, then joins, as written. This order decides the order of the columns when a
// star is expanded; items without a name are left out.
std::vector<std::string> relation_names_of_query(const Expression& query) {
  std::vector<std::string> names;
  const ast::Select* select = first_select(query);
  if (!select) return names;
  if (select->from) {
    for (const Expression& item : select->from->expressions) {
      if (auto name = relation_name(item)) names.push_back(std::move(*name));
    }
  }
  for (const auto& join : select->joins) {
    if (auto name = relation_name(join.this_)) names.push_back(std::move(*name));
  }
  return names;
}

std::vector<StarProjectionInfo> star_projections(const AnalysisContext& ctx, const Expression& query,
                                                 const Scope& scope) {
  std::vector<StarProjectionInfo> out;
  const ast::Select* select = first_select(query);
  if (!select) return out;
  std::vector<std::string> names = relation_names_of_query(query);
  // Without a named relation the scope's keys are used instead, sorted so that the report does not
  // depend on the order in which the scope stores them.
  if (names.empty()) {
    for (const auto& entry : scope.sources) names.push_back(entry.first);
    std::sort(names.begin(), names.end());
  }
  names.erase(std::unique(names.begin(), names.end()), names.end());
  // `i` counts every projection, not just the stars, so in `SELECT a, t.*` the star is reported at
  // 1.
  for (std::size_t i = 0; i < select->expressions.size(); ++i) {
    const Expression& item = strip_item_wrappers(select->expressions[i]);
    const ast::Identifier* qualifier = nullptr;
    // A star comes in two shapes: a Star node, or a Column whose name is "*". Both may carry a
    // table qualifier.
    if (const auto* star = item.get_if<Kind::Star>()) {
      qualifier = star->table ? &*star->table : nullptr;
    } else if (const auto* col = item.get_if<Kind::Column>(); col && col->name.name == "*") {
      qualifier = col->table ? &*col->table : nullptr;
    } else {
      continue;
    }
    StarProjectionInfo info{i, qualifier ? std::optional(qualifier->name) : std::nullopt, {}};
    for (const std::string& name : names) {
      const ScopeSource* source = scope.sources.find(name);
      if (!source) continue;
      // A bare star takes the columns of every source found. A qualified one takes those whose
      // scope name, alias or dotted name matches: with t(a, b) and u(c), `*` gives a, b, c and
      // `u.*` gives c.
      if (info.table) {
        const std::optional<TableRefInfo> ref = table_ref_info(source->expression);
        const bool named = word_equal(*info.table, name) ||
                           (source->alias && word_equal(*info.table, *source->alias)) ||
                           (ref && word_equal(*info.table, ref->dotted));
        if (!named) continue;
      }
      for (std::string& c : source_columns(ctx, source->expression))
        info.expanded_columns.push_back(std::move(c));
    }
    // A star is reported even when no columns were found for it; its list is then empty.
    out.push_back(std::move(info));
  }
  return out;
}

// Steps 2-3: once through unaliased parentheses or a PREPARE; then a query.
Result<Expression> analysed_query(Expression statement) {
  if (auto* sub = statement.get_if<Kind::Subquery>(); sub && !sub->alias) {
    // The child is moved into a local first, because assigning to `statement` replaces the node
    // that owns the child while it is still being read.
    Expression inner = std::move(sub->this_);
    statement = std::move(inner);
  } else if (auto* paren = statement.get_if<Kind::Paren>()) {
    Expression inner = std::move(paren->this_);
    statement = std::move(inner);
  } else if (auto* prepare = statement.get_if<Kind::Prepare>()) {
    Expression inner = std::move(prepare->statement);
    statement = std::move(inner);
  }
  if (!statement.is(Kind::Select) && !set_operation_of(statement))
    return Error::internal("analyze_query requires a SELECT or set operation query");
  return statement;
}

// These kinds end the analysis. For any other qualification error the caller goes on with the
// query it had, so a schema that does not cover everything still yields a report.
bool fatal_qualify_error(QualifyErrorKind kind) {
  return kind == QualifyErrorKind::CannotAutomaticallyJoin || kind == QualifyErrorKind::UnknownOutputColumn ||
         kind == QualifyErrorKind::ResolverFailure;
}

}  // namespace

Result<AnalyzeQueryReport> analyze_parsed_query(Expression statement, const AnalyzeQueryOptions& options) {
  Result<Expression> query = analysed_query(std::move(statement));
  if (!query.ok()) return std::move(query).error();
  AnalysisContext ctx;
  ctx.dialect = options.dialect;
  // The generic dialect is passed on as no dialect at all, so the helpers see an empty optional
  // instead.
  ctx.rules = options.dialect == DialectType::Generic ? std::nullopt : std::optional(options.dialect);
  ctx.generator = dialect_for_type(options.dialect);
  ctx.guard = options.complexity_guard;
  ctx.empty_schema = SchemaInfo(ctx.rules);
  // Has to happen before the copy into ctx.written, so that the written and the qualified tree
  // both have their lambda parameters bound.
  if (contains_lambda(*query)) *query = bind_lambda_parameters(std::move(*query), ctx.rules);
  ctx.written = *query;
  // The context keeps bare pointers to these two locals, so they are declared at function level
  // and must stay put until the report is finished. Without a schema the pointers are left unset.
  std::optional<SchemaInfo> schema;
  std::optional<NullabilityIndex> nullability;
  if (options.schema) {
    schema = build_schema(*options.schema, ctx.rules);
    nullability = build_nullability_index(*options.schema);
    ctx.schema = &*schema;
    ctx.nullability = &*nullability;
  }

  AnalyzeQueryReport report;
  // Taken from the written tree, because qualifying and expanding stars below would change both
  // the SQL text and the projections being reported.
  Result<std::vector<CteFact>> facts = cte_facts(ctx, ctx.written);
  if (!facts.ok()) return std::move(facts).error();
  report.cte_facts = std::move(*facts);
  const Scope written_scope = build_scope(ctx.written);
  report.star_projections = star_projections(ctx, ctx.written, written_scope);

  Expression analysed = std::move(*query);
  if (ctx.schema) {
    QualifyResult qualified = qualify_with_schema(analysed, *ctx.schema, ctx.rules);
    if (auto* failure = std::get_if<QualifyError>(&qualified)) {
      if (fatal_qualify_error(failure->kind))
        return Error::internal("query analysis qualification failed: " + qualify_error_text(*failure));
    } else {
      analysed = std::move(std::get<Expression>(qualified));
    }
  }
  // Runs with or without a schema, and before the annotation, so that the columns it puts in are
  // typed as well.
  expand_cte_stars(analysed, ctx.schema);
  // The set operations' columns are kept from this one annotation: a long
  // chain is not typed again for every branch that is itself a chain.
  SetOperationTypes set_operation_types;
  annotate_query_keeping_set_operations(analysed, ctx.schema, ctx.rules, set_operation_types);
  ctx.query = std::move(analysed);
  // The kept types are looked up by node address, and the move has just given the root a new one.
  // Its entry is taken out, given the new key and put back; otherwise a lookup for ctx.query would
  // miss. For a plain SELECT there may be no entry, and nothing is done.
  if (auto root = set_operation_types.extract(&analysed)) {
    root.key() = &ctx.query;
    set_operation_types.insert(std::move(root));
  }
  ctx.set_operation_types = &set_operation_types;

  // Built only now, from the tree in its final place; ctx.query must not be moved or changed from
  // here on.
  const Scope qualified_scope = build_scope(ctx.query);
  mark_unresolved_columns(ctx, written_scope);

  report.shape = set_operation_of(ctx.query) ? QueryShape::SetOperation : QueryShape::Select;
  collect_cte_names(ctx.query, report.ctes);
  // One trace per output column serves the query's projections and those
  // of every set-operation branch below it.
  StatementLineage lineage = lineage_of(ctx, ctx.query);
  // Owns the traced nodes, while `given` only points to them, so it has to live until the set
  // operations have been collected.
  TraceSummaries summaries(ctx.confidence);
  GivenTraces given{&summaries, {}};
  for (std::size_t i = 0, n = projection_count(ctx, ctx.query); i < n; ++i) {
    Result<LineageNode> column = lineage.trace(ColumnTarget{std::nullopt, i});
    // A column that cannot be traced still takes its slot as null, which keeps index and ordinal
    // equal and does not fail the report.
    given.columns.push_back(column.ok() ? summaries.keep(std::move(*column)) : nullptr);
  }
  report.projections = describe_projections(ctx, ctx.query, qualified_scope, &given);
  collect_relations(ctx, qualified_scope, report.relations);
  if (report.relations.size() > 1) sort_relations(report.relations);
  collect_base_tables(ctx, qualified_scope, report.base_tables);
  if (report.base_tables.size() > 1)
    std::stable_sort(report.base_tables.begin(), report.base_tables.end(),
                     [](const RelationInfo& a, const RelationInfo& b) { return a.name < b.name; });
  collect_set_operations(ctx, ctx.query, qualified_scope, given, report.set_operations);
  report.column_uses = collect_column_uses(ctx, written_scope, qualified_scope);
  return report;
}

}  // namespace tarnwick
