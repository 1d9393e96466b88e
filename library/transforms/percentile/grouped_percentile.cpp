/*
 * Computes percentiles per group as window values repeated on the rows of their partition, then
 * lets DISTINCT reduce each partition to one row. rewrite_grouped_percentile_select screens the
 * query, converts the projections into a list parallel to the select list, and either edits the
 * query in place or passes it to wrap_grouped_percentile_in_subquery. The wrapper relies on that
 * shared index order and on names claimed up front, because its outer query reaches the derived
 * table through them. The naming helpers and percentile_to_partitioned_window also serve the
 * ungrouped rewrite.
 */
#include "transforms/percentile/grouped_percentile.h"

#include <utility>

#include "expressions/expression.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/records_fwd.h"
#include "text.h"
#include "transforms/engine.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

bool is_named(std::string_view name, std::string_view word) {
  return name.size() == word.size() && word_equal(name, word);
}

bool is_percentile_aggregate(const Expression& e) {
  if (e.is(Kind::PercentileCont) || e.is(Kind::PercentileDisc)) return true;
  std::string_view name;
  if (const auto* f = e.get_if<Kind::AggregateFunction>()) name = f->name;
  if (const auto* f = e.get_if<Kind::Function>()) name = f->name;
  return is_named(name, "PERCENTILE_CONT") || is_named(name, "PERCENTILE_DISC");
}

const Expression& compared(const Expression& projection) {
  if (const auto* a = projection.get_if<Kind::Alias>()) return a->this_;
  return projection;
}

// CUBE, ROLLUP and GROUPING SETS group the same rows several times over, which one PARTITION BY
// list cannot express, so their presence stops the rewrite.
bool is_grouping_set_element(const Expression& e) {
  if (e.is(Kind::Cube) || e.is(Kind::Rollup) || e.is(Kind::GroupingSets)) return true;
  const auto* f = e.get_if<Kind::Function>();
  return f && is_named(f->name, "GROUPING SETS");
}

bool equals_any(const Expression& e, const std::vector<Expression>& list) {
  for (const Expression& x : list)
    if (same_tree(x, e)) return true;
  return false;
}

bool every_group_expression_projected(const std::vector<Expression>& group_by,
                                      const std::vector<Expression>& projections) {
  for (const Expression& g : group_by) {
    bool found = false;
    for (const Expression& p : projections) found = found || same_tree(compared(p), g);
    if (!found) return false;
  }
  return true;
}

bool names_match(const ast::Identifier& a, const ast::Identifier& b) {
  if (a.quoted || b.quoted) return a.name == b.name;
  return a.name.size() == b.name.size() && word_equal(a.name, b.name);
}

ast::Identifier plain(std::string name) { return make_identifier(std::move(name)); }

Expression aliased(Expression e, ast::Identifier name) {
  Rec<Kind::Alias> alias;
  alias.this_ = std::move(e);
  alias.alias = std::move(name);
  return Expression::make<Kind::Alias>(std::move(alias));
}

// Moves the clauses that act on the final rows out of `inner` into `outer`.
void move_outer_clauses(ast::Select& inner, ast::Select& outer) {
  // Each move is followed by a reset or clear because a moved-from optional stays engaged, and the
  // inner query would still appear to carry the clause. FROM, joins and WHERE stay behind, since
  // the windows are computed over them.
  outer.with = std::move(inner.with);
  inner.with.reset();
  outer.order_by = std::move(inner.order_by);
  inner.order_by.reset();
  outer.top = std::move(inner.top);
  inner.top.reset();
  outer.limit = std::move(inner.limit);
  inner.limit.reset();
  outer.offset = std::move(inner.offset);
  inner.offset.reset();
  outer.limit_by = std::move(inner.limit_by);
  inner.limit_by.reset();
  outer.fetch = std::move(inner.fetch);
  inner.fetch.reset();
  outer.format = std::move(inner.format);
  inner.format.reset();
  outer.distribute_by = std::move(inner.distribute_by);
  inner.distribute_by.reset();
  outer.cluster_by = std::move(inner.cluster_by);
  inner.cluster_by.reset();
  outer.sort_by = std::move(inner.sort_by);
  inner.sort_by.reset();
  outer.settings = std::move(inner.settings);
  inner.settings.reset();
  outer.hint = std::move(inner.hint);
  inner.hint.reset();
  outer.into = std::move(inner.into);
  inner.into.reset();
  outer.locks = std::move(inner.locks);
  inner.locks.clear();
  outer.for_xml = std::move(inner.for_xml);
  inner.for_xml.clear();
  outer.for_json = std::move(inner.for_json);
  inner.for_json.clear();
  outer.leading_comments = std::move(inner.leading_comments);
  inner.leading_comments.clear();
  outer.post_select_comments = std::move(inner.post_select_comments);
  inner.post_select_comments.clear();
  outer.kind = std::move(inner.kind);
  inner.kind.reset();
  outer.operation_modifiers = std::move(inner.operation_modifiers);
  inner.operation_modifiers.clear();
  outer.option = std::move(inner.option);
  inner.option.reset();
  outer.exclude = std::move(inner.exclude);
  inner.exclude.reset();
}

// Expects `node` to hold a Select, `windows[i]` to be the converted form of `projections[i]`, and
// the lists to be copies, since the select's own list and GROUP BY are overwritten here. Example:
// groups a and b both have the median 5 and the key is not projected. A flat SELECT DISTINCT would
// return 5 once, while the inner rows (5, a) and (5, b) stay apart and the outer query returns 5
// twice.
Result<Expression> wrap_grouped_percentile_in_subquery(Expression node, std::vector<Expression> projections,
                                                       std::vector<Expression> windows,
                                                       std::vector<Expression> group_by) {
  auto& inner = node.get<Kind::Select>();
  // Seeding `used` with the output names keeps the generated projection and group names apart from
  // them, and each claim keeps the generated names apart from one another.
  std::vector<std::string> used;
  std::vector<std::optional<ast::Identifier>> outputs;
  for (const Expression& p : projections) {
    outputs.push_back(projection_output_identifier(p));
    if (outputs.back()) used.push_back(outputs.back()->name);
  }
  std::vector<ast::Identifier> np, ng;
  for (std::size_t i = 0; i < windows.size(); ++i)
    np.push_back(plain(claim_unique_name(used, "_tarnwick_projection_" + std::to_string(i))));
  for (std::size_t j = 0; j < group_by.size(); ++j)
    ng.push_back(plain(claim_unique_name(used, "_tarnwick_group_" + std::to_string(j))));
  std::vector<std::string> sources;
  if (inner.from) {
    for (const Expression& item : inner.from->expressions) push_from_item_name(item, sources);
  }
  for (const ast::Join& join : inner.joins) push_from_item_name(join.this_, sources);
  const ast::Identifier table = plain(claim_unique_name(sources, "_tarnwick_grouped_percentile"));

  std::vector<Expression> inner_list;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    Expression e = std::move(windows[i]);
    if (auto* a = e.get_if<Kind::Alias>()) {
      // The child is moved to a local first: assigning it straight to `e` would replace the node
      // that owns it while it is being read. The alias goes because the inner column takes a
      // generated name instead.
      Expression value = std::move(a->this_);
      e = std::move(value);
    }
    inner_list.push_back(aliased(std::move(e), np[i]));
  }
  for (std::size_t j = 0; j < group_by.size(); ++j)
    inner_list.push_back(aliased(Expression(group_by[j]), ng[j]));

  // Read before `inner.distinct` is forced to true below. The outer query gets this value back, so
  // equal rows of different groups merge just when the query asked for that.
  const bool was_distinct = inner.distinct;
  Rec<Kind::Select> outer;
  move_outer_clauses(inner, outer);
  inner.expressions = std::move(inner_list);
  inner.group_by.reset();
  // The window value is repeated on each row of its partition: three rows of group a and two of
  // group b give five rows, which DISTINCT reduces to two.
  inner.distinct = true;

  for (std::size_t i = 0; i < projections.size() && i < np.size(); ++i) {
    Expression column = make_alias_qualified_column(table, np[i]);
    if (projections[i].is(Kind::Alias)) {
      Expression copy = projections[i];
      copy.get<Kind::Alias>().this_ = std::move(column);
      outer.expressions.push_back(std::move(copy));
    } else if (outputs[i]) {
      outer.expressions.push_back(aliased(std::move(column), *outputs[i]));
    } else {
      outer.expressions.push_back(std::move(column));
    }
  }

  // The sort keys now stand outside the derived table, where the original columns are out of
  // reach. A node that equals or names a projection becomes its inner column, else one that equals
  // a grouping expression becomes that column. With GROUP BY dept and just a percentile projected
  // AS p, ORDER BY p, dept sorts by _tarnwick_projection_0 and _tarnwick_group_0. Anything
  // unmatched stays as written.
  if (outer.order_by) {
    auto reference = [&](Expression e) -> Result<Expression> {
      for (std::size_t i = 0; i < projections.size() && i < np.size(); ++i) {
        if (same_tree(e, compared(projections[i]))) return make_alias_qualified_column(table, np[i]);
        if (!outputs[i]) continue;
        const ast::Identifier* name = e.get_if<Kind::Identifier>();
        if (const auto* c = e.get_if<Kind::Column>(); c && !c->table) name = &c->name;
        if (name && names_match(*name, *outputs[i])) return make_alias_qualified_column(table, np[i]);
      }
      for (std::size_t j = 0; j < group_by.size() && j < ng.size(); ++j)
        if (same_tree(e, group_by[j])) return make_alias_qualified_column(table, ng[j]);
      return e;
    };
    for (ast::Ordered& item : outer.order_by->expressions) {
      TW_TRY(Expression rewritten, transform(std::move(item.this_), reference));
      item.this_ = std::move(rewritten);
    }
  }

  Rec<Kind::Subquery> derived;
  // `inner` refers into `node`, so this move has to come after its last use.
  derived.this_ = std::move(node);
  derived.alias = table;
  derived.alias_explicit_as = true;
  outer.from.emplace();
  outer.from->expressions.push_back(Expression::make<Kind::Subquery>(std::move(derived)));
  outer.distinct = was_distinct;
  return Expression::make<Kind::Select>(std::move(outer));
}

}  // namespace

// An empty `group_by` yields `OVER ()`, which the ungrouped rewrite uses to compute over the whole
// input. A call with no sort key or with several is turned down.
std::optional<Expression> percentile_to_partitioned_window(const Expression& e,
                                                           const std::vector<Expression>& group_by) {
  const auto* within = e.get_if<Kind::WithinGroup>();
  if (!within || !is_percentile_aggregate(within->this_) || within->order_by.size() != 1) return std::nullopt;
  Rec<Kind::WithinGroup> copy;
  copy.this_ = within->this_;
  copy.order_by.push_back(within->order_by.front());
  // Drops an explicit NULLS FIRST or NULLS LAST, for which T-SQL has no syntax.
  copy.order_by.front().nulls_first.reset();
  Rec<Kind::WindowFunction> window;
  window.this_ = Expression::make<Kind::WithinGroup>(std::move(copy));
  window.over.partition_by = group_by;
  return Expression::make<Kind::WindowFunction>(std::move(window));
}

Result<Expression> rewrite_grouped_percentile_select(Expression node) {
  auto* select = node.get_if<Kind::Select>();
  if (!select || !select->group_by || select->group_by->expressions.empty() || select->having) return node;
  const ast::GroupBy& group = *select->group_by;
  if (group.all.has_value() || group.totals) return node;
  for (const Expression& g : group.expressions)
    if (is_grouping_set_element(g)) return node;
  // Most grouped queries hold no percentile: they leave before any tree is
  // compared.
  bool percentile = false;
  for (const Expression& p : select->expressions)
    percentile = percentile || compared(p).is(Kind::WithinGroup);
  if (!percentile) return node;
  std::vector<Expression> windows;
  windows.reserve(select->expressions.size());
  bool any = false;
  for (const Expression& p : select->expressions) {
    // A projected key goes over unchanged, since it is constant within its partition. `windows`
    // holds copies, so `node` is still as it came if a later projection forces the early return.
    if (equals_any(compared(p), group.expressions)) {
      windows.push_back(p);
      continue;
    }
    if (const auto* a = p.get_if<Kind::Alias>()) {
      if (auto w = percentile_to_partitioned_window(a->this_, group.expressions)) {
        Expression copy = p;
        copy.get<Kind::Alias>().this_ = std::move(*w);
        windows.push_back(std::move(copy));
        any = true;
        continue;
      }
    } else if (auto w = percentile_to_partitioned_window(p, group.expressions)) {
      windows.push_back(std::move(*w));
      any = true;
      continue;
    }
    // One projection that is neither a key nor a convertible percentile, such as COUNT(*), leaves
    // the whole query alone, because it needs the GROUP BY that the rewrite removes.
    return node;
  }
  if (!any) return node;
  // With every key in the row, DISTINCT can merge rows of one group but not of two, so no derived
  // table is needed. `group` refers into `select->group_by` and must not be used after the reset.
  if (every_group_expression_projected(group.expressions, select->expressions)) {
    select->expressions = std::move(windows);
    select->group_by.reset();
    select->distinct = true;
    return node;
  }
  std::vector<Expression> projections = select->expressions;
  // Both lists are copied before `node` is moved, as `select` and `group` refer into it.
  std::vector<Expression> group_by = group.expressions;
  return wrap_grouped_percentile_in_subquery(std::move(node), std::move(projections), std::move(windows),
                                             std::move(group_by));
}

std::optional<ast::Identifier> projection_output_identifier(const Expression& e) {
  // WITHIN GROUP is peeled off first, so PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x) is named
  // percentile_cont like the bare function. An expression such as a + b matches no case and has no
  // name.
  const Expression* x = &e;
  while (const auto* w = x->get_if<Kind::WithinGroup>()) x = &w->this_;
  if (const auto* id = x->get_if<Kind::Identifier>()) return *id;
  if (const auto* c = x->get_if<Kind::Column>()) return c->name;
  if (const auto* a = x->get_if<Kind::Alias>()) {
    if (a->alias.name.empty()) return std::nullopt;
    return a->alias;
  }
  if (x->is(Kind::PercentileCont)) return plain("percentile_cont");
  if (x->is(Kind::PercentileDisc)) return plain("percentile_disc");
  if (const auto* f = x->get_if<Kind::Function>()) {
    if (f->quoted) return make_quoted_identifier(f->name);
    return plain(ascii_lower(f->name));
  }
  if (const auto* f = x->get_if<Kind::AggregateFunction>()) return plain(ascii_lower(f->name));
  return std::nullopt;
}

Expression make_alias_qualified_column(const ast::Identifier& table, const ast::Identifier& column) {
  return make_qualified_column(table.name, column.name);
}

void push_from_item_name(const Expression& item, std::vector<std::string>& names) {
  if (const auto* t = item.get_if<Kind::Table>()) {
    names.push_back(t->alias ? t->alias->name : t->name.name);
  } else if (const auto* s = item.get_if<Kind::Subquery>()) {
    if (s->alias) names.push_back(s->alias->name);
  } else if (const auto* a = item.get_if<Kind::Alias>()) {
    if (!a->alias.name.empty()) names.push_back(a->alias.name);
  }
}

// With `_tarnwick_group_0` already in the list, the result is `_tarnwick_group_0_2`. Recording the
// result makes the next claim on the same list avoid it, and the loop ends because the list is
// finite.
std::string claim_unique_name(std::vector<std::string>& names, std::string_view base) {
  auto taken = [&](const std::string& candidate) {
    for (const std::string& n : names)
      if (n.size() == candidate.size() && word_equal(n, candidate)) return true;
    return false;
  };
  std::string candidate(base);
  for (unsigned n = 2; taken(candidate); ++n) candidate = std::string(base) + "_" + std::to_string(n);
  names.push_back(candidate);
  return candidate;
}

}  // namespace tarnwick
