/*
 * Computes percentiles over all rows as `OVER ()` windows in a derived table and reduces the
 * repeated value to one row with MIN outside. rewrite_ungrouped_percentile_select first classifies
 * the projections, then converts each of them, and changes the query only after all have
 * converted. A percentile query it cannot express ends in a refusal, and a query in which it finds
 * no percentile comes back unchanged. Names for the derived table and its columns come from the
 * claiming helpers of the grouped rewrite, so they stay clear of the query's own.
 */
#include "transforms/percentile/ungrouped_percentile.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/percentile/grouped_percentile.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

const Expression& value_of(const Expression& projection) {
  if (const auto* a = projection.get_if<Kind::Alias>()) return a->this_;
  return projection;
}

Expression aliased(Expression e, ast::Identifier name) {
  Rec<Kind::Alias> alias;
  alias.this_ = std::move(e);
  alias.alias = std::move(name);
  return Expression::make<Kind::Alias>(std::move(alias));
}

// Clauses that act on the one result row or on the statement: the rewrite
// leaves such a query as it is.
bool has_outer_clauses(const ast::Select& s) {
  return s.order_by || s.limit || s.offset || s.fetch || s.top || s.into || s.limit_by || !s.locks.empty() ||
         s.kind || s.qualify || s.windows || s.connect;
}

}  // namespace

// Also true for a percentile node without WITHIN GROUP around it, which can carry its ordering
// itself. Whether that ordering is usable is settled later, in over_all_rows.
bool is_within_group_percentile(const Expression& e) {
  if (e.is(Kind::PercentileCont) || e.is(Kind::PercentileDisc)) return true;
  const auto* w = e.get_if<Kind::WithinGroup>();
  if (!w) return false;
  const Expression& f = w->this_;
  if (f.is(Kind::PercentileCont) || f.is(Kind::PercentileDisc)) return true;
  std::string_view name;
  if (const auto* a = f.get_if<Kind::AggregateFunction>()) name = a->name;
  if (const auto* c = f.get_if<Kind::Function>()) name = c->name;
  return word_equal(name, "PERCENTILE_CONT") || word_equal(name, "PERCENTILE_DISC");
}

namespace {

// The percentile as `... OVER ()`: a WITHIN GROUP call, or the percentile
// node that carries its own ordering (and no FILTER, which a window cannot
// take); none for any other expression.
bool nested_percentile(const ast::Select& select) {
  // Stops at the first percentile of this query's own level, as in `PERCENTILE_CONT(...) + 1`.
  // walk_tree returns true when the visitor stopped it.
  auto visit = [](const Expression& n) {
    if (n.is(Kind::Subquery) || n.is(Kind::Select) || n.is(Kind::WindowFunction))
      return WalkStep::SkipChildren;
    return is_within_group_percentile(n) ? WalkStep::Stop : WalkStep::Continue;
  };
  for (const Expression& p : select.expressions)
    if (walk_tree(p, visit)) return true;
  return select.having && walk_tree(select.having->this_, visit);
}

std::optional<Expression> over_all_rows(const Expression& e) {
  if (e.is(Kind::WithinGroup)) return percentile_to_partitioned_window(e, {});
  // Both percentile kinds share one record type, so a single pointer serves for the checks below.
  const Rec<Kind::PercentileCont>* p = e.get_if<Kind::PercentileCont>();
  if (!p) p = e.get_if<Kind::PercentileDisc>();
  if (!p || p->filter || !p->order_by || p->order_by->size() != 1) return std::nullopt;
  Expression copy = e;
  auto& key = copy.is(Kind::PercentileCont) ? copy.get<Kind::PercentileCont>().order_by->front()
                                            : copy.get<Kind::PercentileDisc>().order_by->front();
  key.nulls_first.reset();
  Rec<Kind::WindowFunction> window;
  window.this_ = std::move(copy);
  return Expression::make<Kind::WindowFunction>(std::move(window));
}

}  // namespace

Result<Expression> rewrite_ungrouped_percentile_select(Expression node, std::string_view target) {
  auto* select = node.get_if<Kind::Select>();
  if (!select) return node;
  // Most queries hold no percentile: they leave before anything is copied.
  bool all = !select->expressions.empty(), any = false;
  for (const Expression& p : select->expressions) {
    const bool percentile = is_within_group_percentile(value_of(p));
    all = all && percentile;
    any = any || percentile;
  }
  auto refused = [&] {
    return refuse(
        "PERCENTILE_CONT and PERCENTILE_DISC beside other projections, with GROUP BY, "
        "HAVING, FILTER or a clause on the result row",
        std::string(target));
  };
  // A percentile inside a larger projection or in HAVING, outside a
  // window (which MariaDB takes) and a subquery (a query of its own).
  if (!any) return nested_percentile(*select) ? refused() : Result<Expression>(std::move(node));
  if (!all || select->group_by || select->having || has_outer_clauses(*select)) return refused();
  std::vector<Expression> windows;
  windows.reserve(select->expressions.size());
  for (const Expression& p : select->expressions) {
    // One projection that does not convert, for example a percentile with two sort keys, refuses
    // the whole query. Nothing in `select` has been changed at this point.
    auto w = over_all_rows(value_of(p));
    if (!w) return refused();
    windows.push_back(std::move(*w));
  }

  std::vector<std::string> used;
  std::vector<std::optional<ast::Identifier>> outputs;
  for (const Expression& p : select->expressions) {
    outputs.push_back(projection_output_identifier(p));
    if (outputs.back()) used.push_back(outputs.back()->name);
  }
  std::vector<std::string> sources;
  if (select->from)
    for (const Expression& item : select->from->expressions) push_from_item_name(item, sources);
  for (const ast::Join& join : select->joins) push_from_item_name(join.this_, sources);
  const ast::Identifier table = make_identifier(claim_unique_name(sources, "_tarnwick_percentile"));

  Rec<Kind::Select> outer;
  std::vector<Expression> inner_list;
  // With the values 1, 2 and 4 the median window gives 2 on all three rows, and MIN returns a
  // single 2. Over an empty input the derived table has no rows, yet an aggregate without GROUP BY
  // still returns one row, holding NULL, as the plain percentile would. The inner alias and the
  // outer reference must use the same generated name.
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const ast::Identifier name =
        make_identifier(claim_unique_name(used, "_tarnwick_projection_" + std::to_string(i)));
    inner_list.push_back(aliased(std::move(windows[i]), name));
    Expression least = make_named_function("MIN", {make_alias_qualified_column(table, name)});
    outer.expressions.push_back(outputs[i] ? aliased(std::move(least), *outputs[i]) : std::move(least));
  }
  select->expressions = std::move(inner_list);
  // The outer aggregates return one row, so a DISTINCT on the query has nothing left to remove.
  select->distinct = false;

  Rec<Kind::Subquery> derived;
  // `select` points into `node` and must not be used after this move. WITH, FROM, joins and WHERE
  // travel with the query into the derived table.
  derived.this_ = std::move(node);
  derived.alias = table;
  derived.alias_explicit_as = true;
  outer.from.emplace();
  outer.from->expressions.push_back(Expression::make<Kind::Subquery>(std::move(derived)));
  return Expression::make<Kind::Select>(std::move(outer));
}

}  // namespace tarnwick
