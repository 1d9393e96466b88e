// Column uses: every expression of a query scope that reads columns for a
// clause (join, filter, grouping, ordering, windows, aggregate ordering,
// filtering set-operation branches), with its path and the source columns
// it reads. The scope tree of the query as written is walked; names are
// resolved against the written scopes and traced through the lineage of the
// analysed statement.
#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "expressions/column_use_paths.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/walk.h"
#include "query_analysis/report/analysis.h"
#include "resolver/resolver.h"
#include "scope/from_sources.h"
#include "scope/query_nodes.h"
#include "stack.h"

namespace tarnwick {
namespace {

// One scope as the walk holds it: the written scope, its path and its
// nested-query expressions (for scalar subqueries met inside a use).
// The path is the first `path_size` bytes of the walk's one path buffer,
// which deeper scopes extend and cut back: a deep nest of scopes costs no
// copy of the path at every level.
struct Frame {
  // Borrowed, like the path buffer below: a frame lives on the stack of `collect_scope` and stays
  // valid only while that call walks the scope and those nested in it.
  const Scope* scope = nullptr;
  const std::string* path_text = nullptr;
  std::size_t path_size = 0;
  // Correct even while deeper scopes have lengthened the buffer, because they append only behind
  // `path_size`. The result is a copy, so a recorded use keeps its path after the buffer is cut
  // back.
  std::string path() const { return path_text->substr(0, path_size); }
};

// Equal texts fold to the same key, so the plain comparison comes first and saves two lookups in
// the context's table of folded names.
bool names_equal(const AnalysisContext& ctx, std::string_view a, std::string_view b) {
  return a == b || folded_name(ctx, a) == folded_name(ctx, b);
}

std::optional<Span> column_span(const ast::Column& c) {
  if (c.span) return c.span;
  return c.name.span;
}

// With no source resolved, the written qualifier stands in as both source name and table: an
// unresolved x.a gives source x, table x, column a. A null qualifier leaves both unset and marks
// the reference as unqualified.
ColumnReference unknown_reference(const std::string& column, const ast::Identifier* qualifier,
                                  std::optional<Span> span) {
  ColumnReference r;
  r.origin.column = column;
  r.origin.source_kind = LineageSourceKind::Unknown;
  r.origin.confidence = ResolutionConfidence::Unknown;
  r.origin.unqualified = qualifier == nullptr;
  if (qualifier) {
    r.origin.source_name = qualifier->name;
    r.origin.table = qualifier->name;
  }
  r.span = span;
  return r;
}

// Takes no qualifier because only unqualified names reach it: a name with a qualifier is settled,
// or passed to the next scope, before sources are counted.
ColumnReference ambiguous_reference(const std::string& column, std::optional<Span> span) {
  ColumnReference r = unknown_reference(column, nullptr, span);
  r.origin.confidence = ResolutionConfidence::Ambiguous;
  return r;
}

// Gathers the uses of one walk and keeps what the walk has already worked out. The caches are
// keyed by the addresses of scopes and expressions, so the scope tree must neither move nor change
// until the walk is over. They are mutable because the const lookup methods fill them on first
// use.
class Collector {
 public:
  explicit Collector(const AnalysisContext& ctx) : ctx_(ctx) {}

  std::vector<ColumnUse> take() { return std::move(uses_); }

  // The scope's path is `path_` as it stands at the call.
  void collect_scope(const Scope& scope, const std::vector<const Frame*>& enclosing, bool branch_filter);

  void record(ColumnUseContext context, const Expression& expression, std::string path, const Frame& frame,
              const std::vector<const Frame*>& enclosing, std::optional<std::size_t> join);

 private:
  // Turns one trace into references, one per origin at its leaves, which share the span and the
  // unqualified flag of the column asked for. An origin that ends at a derived table, a CTE or an
  // unknown source first counts as unknown; if the confidence map knows any column of the tree,
  // the worst confidence found there then replaces the value on every reference, a resolved one
  // included.
  std::vector<ColumnReference> lineage_references(const LineageNode& node, std::optional<Span> span,
                                                  bool unqualified) const {
    std::vector<ColumnReference> out;
    bool found = false;
    ResolutionConfidence worst = ResolutionConfidence::Resolved;
    fold_lineage_confidence(ctx_.confidence, node, found, worst);
    for (ColumnOrigin& o : lineage_origins(node)) {
      ColumnReference r{std::move(o), span};
      r.origin.unqualified = unqualified;
      if (r.origin.source_kind == LineageSourceKind::DerivedTable ||
          r.origin.source_kind == LineageSourceKind::Cte ||
          r.origin.source_kind == LineageSourceKind::Unknown)
        r.origin.confidence = ResolutionConfidence::Unknown;
      if (found) r.origin.confidence = worst;
      out.push_back(std::move(r));
    }
    return out;
  }

  // `i` counts from zero. A failed trace gives an empty list here, whereas `source_references`
  // answers a failure with an unknown reference.
  std::vector<ColumnReference> output_references(const Scope& scope, std::size_t i,
                                                 std::optional<Span> span) const {
    Result<LineageNode> traced = trace_held_query(scope.expression, ColumnTarget{std::nullopt, i});
    if (!traced.ok()) return {};
    return lineage_references(*traced, span, true);
  }

  // The lineage of column `column` of source `source` of `scope`: the scope's
  // SELECT asked for that one qualified column.
  std::vector<ColumnReference> source_references(const Scope& scope, const std::string& source,
                                                 const std::string& column, std::optional<Span> span,
                                                 bool unqualified) const {
    // Each (query, source, column) is traced once: a clause may name a
    // column many times.
    auto key = std::make_tuple(&query_node_of(scope.expression), source, column);
    // The span and the unqualified flag are not part of the key, since they are put on after the
    // trace. A failed trace is stored as an empty optional, so it is not tried again for the next
    // mention of the column.
    auto it = traced_sources_.find(key);
    if (it == traced_sources_.end())
      it = traced_sources_.emplace(std::move(key), trace_source(scope, source, column)).first;
    if (!it->second) return {unknown_reference(column, nullptr, span)};
    const std::optional<LineageNode>& traced = it->second;
    return lineage_references(*traced, span, unqualified);
  }

  // The probe is the scope's sources under a SELECT of the one column, so
  // that the trace sees what the scope's FROM and joins make of it. The
  // probe's lineage is built once per SELECT and serves every column asked
  // of it.
  std::optional<LineageNode> trace_source(const Scope& scope, const std::string& source,
                                          const std::string& column) const {
    const Expression& node = query_node_of(scope.expression);
    const auto* select = node.get_if<Kind::Select>();
    // Only a SELECT has sources to probe. For a scope over a set operation the empty result
    // becomes an unknown reference in `source_references`.
    if (!select) return std::nullopt;
    auto it = probes_.find(&node);
    if (it == probes_.end()) {
      // Only FROM, joins, lateral views and WITH are copied. The select list stays empty, because
      // each column asked for is added as a projection when it is traced; filters and grouping
      // have no part in where a column comes from.
      ast::Select probe;
      probe.from = select->from;
      probe.joins = select->joins;
      probe.lateral_views = select->lateral_views;
      probe.with = select->with;
      const Expression query = Expression::make<Kind::Select>(std::move(probe));
      it = probes_.emplace(&node, std::make_unique<StatementLineage>(lineage_of(ctx_, query))).first;
    }
    ast::Column c;
    c.name.name = column;
    // The qualifier ties the trace to one source. If t and u both have id, asking for t.id follows
    // t alone, where a bare id could mean either.
    c.table = ast::Identifier{};
    c.table->name = source;
    Result<LineageNode> traced =
        it->second->trace_added_projection(Expression::make<Kind::Column>(std::move(c)));
    if (!traced.ok()) return std::nullopt;
    return std::move(*traced);
  }

  // An error, an empty list and a list holding a star all count as not known, since none of them
  // can prove that a column is absent. Code that rules a source out for lacking a column relies on
  // this.
  static bool columns_known(const ColumnsOrError& columns) {
    const auto* list = std::get_if<ColumnList>(&columns);
    return list && !list->empty() && std::find(list->begin(), list->end(), "*") == list->end();
  }

  bool list_has(const ColumnList& list, std::string_view name) const {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& c) { return names_equal(ctx_, c, name); });
  }

  // The sources of one scope as the column resolution reads them, built on
  // first use: their folded names, their columns when known, which sources
  // have each folded column, which have columns that are not known, and the
  // last join that names each source.
  struct SourceIndex {
    // The resolver is mutable because `column_sources` gets the index as const and still asks the
    // resolver about output aliases that share a name with a source column.
    SourceIndex(const Scope& scope, const AnalysisContext& ctx) : resolver(scope, ctx.lookup(), ctx.rules) {}
    mutable Resolver resolver;
    // Position k means the same source in `names`, `folded` and `known`, and the numbers stored in
    // the maps and in `opaque` are such positions. The pointers refer to the keys of the scope's
    // own source map.
    std::vector<const std::string*> names;   // the source names, in the scope's order
    std::vector<const std::string*> folded;  // their folded names, kept in the context
    // No value marks a source whose columns are not known; its position is then in `opaque` as
    // well.
    std::vector<std::optional<ColumnList>> known;
    // The views used as keys, here and in the two maps below, point at folded names that the
    // context keeps, so they stay valid as long as the context does. Sources whose names differ
    // only by folding share one entry.
    std::unordered_map<std::string_view, std::vector<std::size_t>> by_name;
    std::unordered_map<std::string_view, std::vector<std::size_t>> by_column;
    std::vector<std::size_t> opaque;
    std::unordered_map<std::string_view, std::size_t> last_join;
  };
  const SourceIndex& source_index(const Scope& scope) const;

  const std::vector<std::string>& scope_outputs(const Scope& scope) const {
    auto it = outputs_.find(&scope);
    if (it == outputs_.end()) it = outputs_.emplace(&scope, output_names(scope.expression, ctx_.rules)).first;
    return it->second;
  }

  // `join`: the column is read by the condition of that join of `scope`'s
  // SELECT, where the sources of later joins are not yet in view.
  std::vector<ColumnReference> column_sources(const ast::Column& column, ColumnUseContext context,
                                              const Scope& scope, std::optional<std::size_t> join,
                                              const std::vector<const Frame*>& enclosing) const;
  std::vector<ColumnReference> use_references(const Expression& expression, ColumnUseContext context,
                                              const Scope& scope, std::optional<std::size_t> join,
                                              const std::vector<const Frame*>& enclosing) const;
  void join_uses(const ast::Select& select, const Frame& frame, const std::vector<const Frame*>& enclosing);

  // `trace_output` of a query that a scope of the walk holds: its lineage
  // is built once, however many of its columns are asked for.
  Result<LineageNode> trace_held_query(const Expression& query, const ColumnTarget& target) const {
    auto it = lineages_.find(&query);
    if (it == lineages_.end())
      it = lineages_.emplace(&query, std::make_unique<StatementLineage>(lineage_of(ctx_, query))).first;
    return it->second->trace(target);
  }

  // The first column of a query nested in a use, traced once: its lineage
  // is not kept, for the scope of that query is walked next and each level
  // of a deep nest would keep a copy of every level below it.
  Result<LineageNode> trace_nested_query(const Expression& query) const {
    const ColumnTarget first{std::nullopt, 0};
    if (auto it = lineages_.find(&query); it != lineages_.end()) return it->second->trace(first);
    return lineage_of(ctx_, query).trace(first);
  }

  const AnalysisContext& ctx_;
  std::vector<ColumnUse> uses_;
  // The path of the scope being walked ("root.derived[0]..."), see Frame.
  std::string path_ = "root";
  mutable std::unordered_map<const Expression*, std::unique_ptr<StatementLineage>> lineages_;
  mutable std::unordered_map<const Expression*, std::unique_ptr<StatementLineage>> probes_;
  mutable std::unordered_map<const Scope*, std::unique_ptr<SourceIndex>> source_indexes_;
  mutable std::unordered_map<const Scope*, std::vector<std::string>> outputs_;
  mutable std::map<std::tuple<const Expression*, std::string, std::string>, std::optional<LineageNode>>
      traced_sources_;
};

// Fills the index in one pass over the sources and one over the joins. With sources t(a, b), u(a)
// and v of unknown columns, in that order, `by_column` maps a to 0 and 1 and b to 0, and `opaque`
// holds 2.
const Collector::SourceIndex& Collector::source_index(const Scope& scope) const {
  auto it = source_indexes_.find(&scope);
  if (it != source_indexes_.end()) return *it->second;
  auto index = std::make_unique<SourceIndex>(scope, ctx_);
  for (const auto& entry : scope.sources) {
    const std::size_t k = index->names.size();
    index->names.push_back(&entry.first);
    index->folded.push_back(&folded_name(ctx_, entry.first));
    index->by_name[*index->folded.back()].push_back(k);
    ColumnsOrError columns = index->resolver.get_source_columns(entry.first);
    if (!columns_known(columns)) {
      // The empty entry keeps `known` in step with `names`; without it the positions of later
      // sources would point at the wrong column list.
      index->known.emplace_back();
      index->opaque.push_back(k);
      continue;
    }
    ColumnList& list = std::get<ColumnList>(columns);
    for (const std::string& c : list) {
      std::vector<std::size_t>& with = index->by_column[folded_name(ctx_, c)];
      // A list can hold two spellings that fold alike, such as Ab and ab. Positions are added in
      // rising order, so a look at the last one is enough to enter a source once; a second entry
      // would make a single source look ambiguous.
      if (with.empty() || with.back() != k) with.push_back(k);
    }
    index->known.emplace_back(std::move(list));
  }
  if (const auto* select = query_node_of(scope.expression).get_if<Kind::Select>()) {
    for (std::size_t j = 0; j < select->joins.size(); ++j) {
      // A later join overwrites an earlier one of the same name. A source that no join names, such
      // as a FROM item, gets no entry and so counts as visible to every join condition.
      if (auto name = relation_name(select->joins[j].this_)) index->last_join[folded_name(ctx_, *name)] = j;
    }
  }
  return *source_indexes_.emplace(&scope, std::move(index)).first->second;
}

// Resolves one column in steps: first against the output names, for an unqualified name in a
// clause that may read them, then against the sources of the scope, then against the enclosing
// scopes from the inside out. The first level that can decide ends the search, even when its
// answer is unknown or ambiguous; a level moves on only if none of its visible sources could hold
// the column.
std::vector<ColumnReference> Collector::column_sources(const ast::Column& column, ColumnUseContext context,
                                                       const Scope& scope, std::optional<std::size_t> join,
                                                       const std::vector<const Frame*>& enclosing) const {
  const std::optional<Span> span = column_span(column);
  const std::string& name = column.name.name;
  const bool alias_context = context == ColumnUseContext::Group || context == ColumnUseContext::Having ||
                             context == ColumnUseContext::Qualify || context == ColumnUseContext::Order;
  if (!column.table && alias_context) {
    const std::vector<std::string>& outputs = scope_outputs(scope);
    std::vector<std::size_t> matches;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      if (!outputs[i].empty() && names_equal(ctx_, outputs[i], name)) matches.push_back(i);
    }
    bool in_source = false;
    // In GROUP BY, HAVING and QUALIFY a source column wins over an output of the same name, while
    // ORDER BY takes the output first. For SELECT a + 1 AS a FROM t, where t is known to have a,
    // GROUP BY a reads t.a and ORDER BY a reads the computed output.
    if (context != ColumnUseContext::Order && !matches.empty()) {
      in_source = !source_index(scope).resolver.sources_with_column(name).empty();
    }
    if (!matches.empty() && !in_source) {
      // Two outputs of the same name, as in SELECT a AS x, b AS x ORDER BY x, leave no way to
      // choose, so neither is traced.
      if (matches.size() >= 2) return {ambiguous_reference(name, span)};
      return output_references(scope, matches[0], span);
    }
  }
  // The order is the search order: the scope itself, then the frames as `collect_scope` lists
  // them, nearest first.
  std::vector<const Scope*> scopes{&scope};
  for (const Frame* f : enclosing) scopes.push_back(f->scope);
  const std::string& folded = folded_name(ctx_, name);
  for (std::size_t level = 0; level < scopes.size(); ++level) {
    const Scope* s = scopes[level];
    const SourceIndex& index = source_index(*s);
    // A join's condition sees the sources up to its own join.
    const std::optional<std::size_t> seen_join = level == 0 ? join : std::nullopt;
    // The limit holds only at level 0, since the join number belongs to the scope's own SELECT.
    // With two joins, the condition of join 0 sees the FROM items and the source of join 0 but not
    // that of join 1; sources of enclosing scopes are all visible.
    auto visible = [&](std::size_t k) {
      if (!seen_join) return true;
      const auto it = index.last_join.find(*index.folded[k]);
      return it == index.last_join.end() || it->second <= *seen_join;
    };
    if (column.table) {
      const auto named = index.by_name.find(folded_name(ctx_, column.table->name));
      // A qualifier that names nothing here may belong to an enclosing query, as in a correlated
      // subquery, so the search goes on outwards. The same holds when the only match is a join not
      // yet in view.
      if (named == index.by_name.end()) continue;
      const auto k = std::find_if(named->second.begin(), named->second.end(), visible);
      if (k == named->second.end()) continue;
      const std::optional<ColumnList>& known = index.known[*k];
      // The qualifier has picked its source, so a column missing from that source's known list
      // ends the search. Given t(a), the name t.b is unknown here even if an outer query also has
      // a t with b.
      if (known && !list_has(*known, name)) return {unknown_reference(name, &*column.table, span)};
      return source_references(*s, *index.names[*k], name, span, false);
    }
    // Whether one, two or more visible sources have the column, or have
    // columns that are not known, is what decides; the names matter when
    // there is one, or when the column is merged from each.
    std::vector<const std::string*> with_column, opaque;
    // Adds visible sources until `into` holds `enough` of them. A limit of 2 tells none, one and
    // several apart without walking a long list of sources.
    auto gather = [&](const std::vector<std::size_t>& from, std::vector<const std::string*>& into,
                      std::size_t enough) {
      for (std::size_t k : from) {
        if (into.size() >= enough) break;
        if (visible(k)) into.push_back(index.names[k]);
      }
    };
    // Lets `with` be a reference in both cases, so the list is not copied when the column is
    // found.
    static const std::vector<std::size_t> kNone;
    const auto having = index.by_column.find(folded);
    const std::vector<std::size_t>& with = having == index.by_column.end() ? kNone : having->second;
    gather(with, with_column, 2);
    gather(index.opaque, opaque, 2);
    auto by_text = [](const std::string* a, const std::string* b) { return *a < *b; };
    if (with_column.size() >= 2) {
      const Expression& node = query_node_of(s->expression);
      // Two sources with the same column are ambiguous unless the joins merge it by USING or
      // NATURAL; then the name stands for the column of each source.
      if (!node.is(Kind::Select) || !shared_using_column(node, name))
        return {ambiguous_reference(name, span)};
      // The first gathering stopped at two sources, but a merged column reads them all, so the
      // list is built again with room for every one. Sorting by name keeps the order of the
      // references independent of the order of the sources.
      with_column.clear();
      gather(with, with_column, with.size());
      std::sort(with_column.begin(), with_column.end(), by_text);
      std::vector<ColumnReference> out;
      for (const std::string* source : with_column) {
        for (ColumnReference& r : source_references(*s, *source, name, span, true))
          out.push_back(std::move(r));
      }
      return out;
    }
    if (with_column.size() == 1) {
      // One known match is not proof while another visible source has unknown columns, because
      // that one could have the column too: with t(a) joined to an unknown u, a bare a is unknown
      // rather than t.a.
      if (opaque.empty() || (opaque.size() == 1 && *opaque[0] == *with_column[0]))
        return source_references(*s, *with_column[0], name, span, true);
      return {unknown_reference(name, nullptr, span)};
    }
    // By elimination: the other visible sources are known to lack the column, so the single one
    // with unknown columns is taken as its origin, ahead of any enclosing scope.
    if (opaque.size() == 1) return source_references(*s, *opaque[0], name, span, true);
    // With two such sources there is nothing to choose by, and enclosing scopes are not tried,
    // since either source here could hide an outer column.
    if (opaque.size() >= 2) return {unknown_reference(name, nullptr, span)};
  }
  return {unknown_reference(name, column.table ? &*column.table : nullptr, span)};
}

// A positive decimal integer key (an optional "+", digits only, at least 1).
std::optional<std::size_t> ordinal_key(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  const auto* number = lit ? lit->get_if<ast::Literal::Number>() : nullptr;
  if (!number) return std::nullopt;
  std::string_view text = number->_0;
  // `from_chars` accepts no plus sign, so it has to go first. A lone plus leaves an empty text,
  // which the next test refuses.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::uint64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // Digits too long for 64 bits make `from_chars` report an error, so they are no ordinal. Zero is
  // refused as well; the subtraction below would wrap it round to a huge index.
  if (ec != std::errc() || end != text.data() + text.size() || n == 0) return std::nullopt;
  // Keys count from one and output columns from zero: ORDER BY 2 gives 1.
  return static_cast<std::size_t>(n - 1);
}

// Finds what one use reads by one of three routes: an ordinal key stands for an output column, a
// star in a filtering set-operation branch stands for all outputs of that branch, and anything
// else is walked for its columns and nested queries. Only the last route goes through the schema
// check at the end.
std::vector<ColumnReference> Collector::use_references(const Expression& expression, ColumnUseContext context,
                                                       const Scope& scope, std::optional<std::size_t> join,
                                                       const std::vector<const Frame*>& enclosing) const {
  if (context == ColumnUseContext::Group || context == ColumnUseContext::Order) {
    if (const auto n = ordinal_key(expression)) return output_references(scope, *n, std::nullopt);
  }
  if (context == ColumnUseContext::SetOperationFilter) {
    const Expression* inner = &strip_item_wrappers(expression);
    const auto* star_column = inner->get_if<Kind::Column>();
    // The star may be a node of its own or a column named with a star, as in t.*. Either way the
    // branch's whole output takes part in the comparison of rows, so each output is traced, and
    // all the references carry the span of the star.
    if (inner->is(Kind::Star) || (star_column && star_column->name.name == "*")) {
      std::optional<Span> span = star_column ? column_span(*star_column) : inner->get<Kind::Star>().span;
      std::vector<ColumnReference> out;
      const std::vector<std::string>& names = scope_outputs(scope);
      for (std::size_t i = 0; i < names.size(); ++i) {
        // A star the query cannot expand is traced as the star itself.
        const ColumnTarget target =
            names[i] == "*" ? ColumnTarget{"*", std::nullopt} : ColumnTarget{std::nullopt, i};
        Result<LineageNode> traced = trace_held_query(scope.expression, target);
        // An output that cannot be traced is left out without losing the references of the others.
        if (!traced.ok()) continue;
        for (ColumnReference& r : lineage_references(*traced, span, true)) out.push_back(std::move(r));
      }
      return out;
    }
  }
  std::vector<ColumnReference> out;
  // An explicit stack keeps a deeply nested expression from using up call stack.
  std::vector<const Expression*> stack{&expression};
  std::vector<const Expression*> children;
  while (!stack.empty()) {
    const Expression* e = stack.back();
    stack.pop_back();
    // Nothing below an EXISTS is counted as read by this use, and a star outside the branch case
    // above adds no reference.
    if (e->is(Kind::Exists) || e->is(Kind::Star)) continue;
    if (const auto* c = e->get_if<Kind::Column>()) {
      if (c->name.name == "*") continue;
      for (ColumnReference& r :
           stack::grow_stack([&] { return column_sources(*c, context, scope, join, enclosing); }))
        out.push_back(std::move(r));
      continue;
    }
    // A nested query is not walked for columns. It stands for the value it yields, so the use gets
    // the references of its first output column, without a span.
    if (e->is(Kind::Select) || set_operation_of(*e) || e->is(Kind::Subquery) || e->is(Kind::Cte)) {
      const Expression& nested = query_node_of(*e);
      for (const Scope& child : scope.subquery_scopes) {
        // The scope is found by comparing trees, not addresses. Equal subqueries have equal
        // lineage under the same scope, so the first match will do and the loop stops there.
        if (!(query_node_of(child.expression) == nested)) continue;
        Result<LineageNode> traced = trace_nested_query(child.expression);
        if (traced.ok()) {
          for (ColumnReference& r : lineage_references(*traced, std::nullopt, false))
            out.push_back(std::move(r));
        }
        break;
      }
      continue;
    }
    children.clear();
    collect_children(*e, children);
    // Pushed in reverse so that the leftmost child is popped first: a + b gives the reference of a
    // before that of b.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  // A last check against the caller's schema: a traced table column that the table's list does not
  // have drops to unknown confidence. The origin is left as it is when the lookup gives no list of
  // names or when the list holds a star.
  if (ctx_.schema) {
    for (ColumnReference& r : out) {
      ColumnOrigin& o = r.origin;
      if (o.source_kind != LineageSourceKind::Table || o.column == "*" || !o.table) continue;
      TableColumns found = ctx_.schema->schema_find_table(*o.table);
      const auto* names = std::get_if<std::vector<std::string>>(&found);
      if (names && !list_has(*names, o.column) &&
          std::find(names->begin(), names->end(), "*") == names->end())
        o.confidence = ResolutionConfidence::Unknown;
    }
  }
  return out;
}

// Completes one use and appends it. The scope path is copied out at this point, because the shared
// buffer changes as soon as the walk goes deeper.
void Collector::record(ColumnUseContext context, const Expression& expression, std::string path,
                       const Frame& frame, const std::vector<const Frame*>& enclosing,
                       std::optional<std::size_t> join) {
  ColumnUse use;
  use.context = context;
  use.scope_path = frame.path();
  use.expression_path = std::move(path);
  use.expression_sql = expression_sql(ctx_, expression);
  // Only a bare column, identifier or star gives the use a span. For a + 1 the use has none,
  // though the references of its columns carry their own.
  if (const auto* c = expression.get_if<Kind::Column>()) {
    use.span = column_span(*c);
  } else if (const auto* id = expression.get_if<Kind::Identifier>()) {
    use.span = id->span;
  } else if (const auto* star = expression.get_if<Kind::Star>()) {
    use.span = star->span;
  }
  use.references = use_references(expression, context, *frame.scope, join, enclosing);
  uses_.push_back(std::move(use));
}

// Walks the children of one node and hands those that a clause reads to the collector; a fresh
// visitor is made for each level below. It holds references to the frame, the enclosing list and
// the node, so it must not outlive the call that made it.
class UseVisitor final : public ChildVisitor {
 public:
  UseVisitor(Collector& collector, const Frame& frame, const std::vector<const Frame*>& enclosing,
             const AnalysisContext& ctx, const Expression& node, std::string prefix, bool root,
             bool branch_filter)
      : collector_(collector),
        frame_(frame),
        enclosing_(enclosing),
        ctx_(ctx),
        node_(node),
        prefix_(std::move(prefix)),
        root_(root),
        branch_filter_(branch_filter) {}

  void visit(const Path& path, const Expression& child) override {
    std::string text = prefix_;
    append_path_text(text, path);
    if (!path.empty()) {
      // The path is classified relative to the node being visited, and the prefix serves only the
      // recorded text. Recording does not end the descent: a use inside another use, such as a
      // window ordering within an ORDER BY key, gets an entry of its own.
      if (const auto context = classify_column_use_path(path, node_.kind(), root_, branch_filter_)) {
        record(*context, path, child, text);
      }
    }
    // Nested queries have scopes of their own, which `collect_scope` walks with the right frame.
    // Going on here would resolve their names against the outer query.
    if (child.is(Kind::Select) || set_operation_of(child) || child.is(Kind::Subquery) || child.is(Kind::Cte))
      return;
    // Each level of the expression costs a call, so the stack is grown for deep trees.
    stack::grow_stack([&] {
      UseVisitor below(collector_, frame_, enclosing_, ctx_, child, text, false, branch_filter_);
      Path inner;
      walk_child_paths(child, inner, below);
    });
  }

 private:
  void record(ColumnUseContext context, const Path& path, const Expression& child, const std::string& text) {
    // A clause record walked into (WHERE, HAVING, QUALIFY) stands for its condition.
    std::string shown = text;
    // The trailing step to the condition is dropped from the shown path: x.this is shown as x. The
    // test is limited to the scope's own query node, so deeper paths stay whole.
    if (root_ && path.size() == 2 && !path[1].is_index() && path[1].name == "this" &&
        (context == ColumnUseContext::Filter || context == ColumnUseContext::Having ||
         context == ColumnUseContext::Qualify))
      shown = prefix_.empty() ? std::string(path[0].name) : prefix_ + "." + std::string(path[0].name);
    const Expression& used = child.is(Kind::Where) ? child.get<Kind::Where>().this_ : child;
    const auto* select = node_.get_if<Kind::Select>();
    // For a path such as joins[1].on the second step is the number of the join. It goes along so
    // that `column_sources` can hide the sources of later joins; for the other clauses all sources
    // are in view.
    if (context == ColumnUseContext::Join && select && path.size() > 1 && path[1].is_index()) {
      collector_.record(context, used, shown, frame_, enclosing_, path[1].index);
      return;
    }
    collector_.record(context, used, shown, frame_, enclosing_, std::nullopt);
  }

  Collector& collector_;
  const Frame& frame_;
  const std::vector<const Frame*>& enclosing_;
  const AnalysisContext& ctx_;
  const Expression& node_;
  std::string prefix_;
  // True only for the visitor that `collect_scope` starts on the scope's query node, false for
  // those made while descending.
  bool root_;
  bool branch_filter_;
};

// USING and NATURAL joins have no condition expression that the visitor could meet, so their uses
// are made here. `left` holds the sources to the left of the join at hand and grows by one after
// each named join.
void Collector::join_uses(const ast::Select& select, const Frame& frame,
                          const std::vector<const Frame*>& enclosing) {
  std::vector<std::string> left;
  if (select.from) {
    for (const Expression& item : select.from->expressions) {
      if (auto name = relation_name(item)) left.push_back(std::move(*name));
    }
  }
  Resolver resolver(*frame.scope, ctx_.lookup(), ctx_.rules);
  auto known = [&](const std::string& source) -> std::optional<ColumnList> {
    ColumnsOrError columns = resolver.get_source_columns(source);
    if (!columns_known(columns)) return std::nullopt;
    return std::get<ColumnList>(columns);
  };
  for (std::size_t i = 0; i < select.joins.size(); ++i) {
    const ast::Join& join = select.joins[i];
    const std::optional<std::string> own = relation_name(join.this_);
    const bool natural = natural_join_kind(join.kind);
    if (natural || !join.using_.empty()) {
      // No value means that the shared columns cannot be told, while an empty list means that
      // there are none. The first ends as one unknown star reference, the second as a use without
      // references.
      std::optional<std::vector<ast::Identifier>> columns;
      if (!join.using_.empty()) {
        columns = join.using_;
      } else if (own) {
        // The columns of a NATURAL join are those its source shares with at least one source on
        // the left: t(a, b) NATURAL JOIN u(b, c) gives b. A single source with unknown columns
        // could add another, so then no list is made at all.
        const std::optional<ColumnList> own_columns = known(*own);
        bool all_known = own_columns.has_value();
        std::vector<ColumnList> lefts;
        for (const std::string& l : left) {
          std::optional<ColumnList> c = known(l);
          if (!c)
            all_known = false;
          else
            lefts.push_back(std::move(*c));
        }
        if (all_known) {
          std::vector<std::string> names;
          for (const std::string& c : *own_columns) {
            if (std::any_of(lefts.begin(), lefts.end(), [&](const ColumnList& l) { return list_has(l, c); }))
              names.push_back(c);
          }
          std::stable_sort(names.begin(), names.end());
          names.erase(std::unique(names.begin(), names.end(),
                                  [&](const std::string& a, const std::string& b) {
                                    return names_equal(ctx_, a, b);
                                  }),
                      names.end());
          // Set even when no name is shared, which keeps a proven empty list apart from an unknown
          // one.
          columns.emplace();
          for (std::string& n : names) {
            ast::Identifier id;
            id.name = std::move(n);
            columns->push_back(std::move(id));
          }
        }
      }
      ColumnUse use;
      use.context = ColumnUseContext::Join;
      use.scope_path = frame.path();
      // Gives joins[0].using or joins[1].natural, for example.
      use.expression_path = "joins[" + std::to_string(i) + "]." + (natural ? "natural" : "using");
      if (natural) {
        use.expression_sql = "NATURAL JOIN";
      } else {
        use.expression_sql = "USING (";
        for (std::size_t k = 0; k < join.using_.size(); ++k) {
          if (k > 0) use.expression_sql += ", ";
          use.expression_sql +=
              expression_sql(ctx_, Expression::make<Kind::Identifier>(ast::Identifier(join.using_[k])));
        }
        use.expression_sql += ")";
      }
      if (!columns) {
        ColumnReference r = unknown_reference("*", nullptr, std::nullopt);
        use.references.push_back(std::move(r));
      } else {
        std::vector<std::string> sources = left;
        if (own) sources.push_back(*own);
        for (const ast::Identifier& id : *columns) {
          for (const std::string& source : sources) {
            const std::optional<ColumnList> c = known(source);
            // Both sides of the join are read, so t(id) JOIN u(id) USING (id) refers to t.id and
            // u.id. A source known to lack the column is skipped; one with unknown columns is
            // still traced.
            if (c && !list_has(*c, id.name)) continue;
            for (ColumnReference& r : source_references(*frame.scope, source, id.name, id.span, true))
              use.references.push_back(std::move(r));
          }
        }
      }
      uses_.push_back(std::move(use));
    }
    // Done after the join's own use and for plain joins too, so that a later join finds every
    // earlier source on its left.
    if (own) left.push_back(*own);
  }
  (void)enclosing;
}

// Records a scope before the scopes inside it: clause uses, then USING and NATURAL joins, then the
// child lists in their fixed order, which sets the order of the result. On return `path_` is as it
// was on entry.
void Collector::collect_scope(const Scope& scope, const std::vector<const Frame*>& enclosing,
                              bool branch_filter) {
  // The length is taken before any child extends the buffer and is also the mark to which the
  // buffer is cut back below.
  const Frame frame{&scope, &path_, path_.size()};
  const Expression& node = query_node_of(scope.expression);
  {
    UseVisitor visitor(*this, frame, enclosing, ctx_, node, std::string(), true, branch_filter);
    Path start;
    walk_child_paths(node, start, visitor);
  }
  if (const auto* select = node.get_if<Kind::Select>()) join_uses(*select, frame, enclosing);
  struct List {
    const char* name;
    const std::vector<Scope>* scopes;
    // Tells whether the scopes of the list may read this query's columns. Those that may not still
    // get the enclosing frames, so a derived table inside a correlated subquery can resolve names
    // of the outer query.
    bool sees_outer;
  };
  const List lists[] = {{"ctes", &scope.cte_scopes, false},
                        {"derived", &scope.derived_table_scopes, false},
                        {"subqueries", &scope.subquery_scopes, true},
                        {"udtfs", &scope.udtf_scopes, true},
                        {"branches", &scope.union_scopes, false}};
  // The frames a subquery sees: this one, then the enclosing ones (built
  // only where a list sees them, so that a deep nest of derived tables
  // copies no list of frames at every level).
  std::vector<const Frame*> inner;
  for (const List& list : lists) {
    // Built at most once per scope: after the first fill the list holds at least this frame, so
    // the test for emptiness fails from then on.
    if (list.sees_outer && !list.scopes->empty() && inner.empty()) {
      inner.reserve(enclosing.size() + 1);
      inner.push_back(&frame);
      inner.insert(inner.end(), enclosing.begin(), enclosing.end());
    }
    for (std::size_t i = 0; i < list.scopes->size(); ++i) {
      // Rows of the second branch of INTERSECT or EXCEPT decide which rows of the first remain, so
      // its columns act as a filter. The flag is handed on to branches below: in a EXCEPT (b UNION
      // c) both b and c filter. Scopes in the other lists start again without it.
      const bool filter = std::string_view(list.name) == "branches" &&
                          (branch_filter || (i == 1 && (node.is(Kind::Intersect) || node.is(Kind::Except))));
      path_.append(".").append(list.name).append("[").append(std::to_string(i)).append("]");
      stack::grow_stack(
          [&] { collect_scope((*list.scopes)[i], list.sees_outer ? inner : enclosing, filter); });
      // Must come before the next child, or its path would follow on from that of its sibling, as
      // in root.ctes[0].ctes[1].
      path_.resize(frame.path_size);
    }
  }
}

}  // namespace

std::vector<ColumnUse> collect_column_uses(const AnalysisContext& ctx, const Scope& written,
                                           const Scope& qualified) {
  (void)qualified;
  // The collector and its caches last for this one call. The walk starts at the root with no
  // enclosing frames and no filtering branch.
  Collector collector(ctx);
  collector.collect_scope(written, {}, false);
  return collector.take();
}

}  // namespace tarnwick
