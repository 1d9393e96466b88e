#include "transforms/grouping/grouping_union.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes.h"
#include "expressions/walk.h"
#include "stack.h"
#include "text.h"
#include "transforms/grouping/grouping_sets.h"
#include "transforms/query_wrap.h"
#include "tree/aggregate_kinds.h"
#include "tree/build.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;
template <Kind k>
using Rec = typename ast::KindRecord<k>::type;

// A WITH ROLLUP / WITH CUBE marker: the construct with no items of its own.
bool is_marker(const Expression& e) {
  if (const auto* c = e.get_if<K::Cube>()) return c->expressions.empty();
  if (const auto* r = e.get_if<K::Rollup>()) return r->expressions.empty();
  return false;
}

bool is_construct(const Expression& e) {
  if (e.is(K::GroupingSets)) return true;
  if (e.is(K::Cube) || e.is(K::Rollup)) return !is_marker(e);
  if (const auto* f = e.get_if<K::Function>(); f && !f->quoted) {
    return word_equal(f->name, "cube") || word_equal(f->name, "rollup") ||
           word_equal(f->name, "GROUPING SETS");
  }
  return false;
}

// The arguments of GROUPING(...), by node or by call name.
const std::vector<Expression>* grouping_arguments(const Expression& e) {
  if (const auto* g = e.get_if<K::Grouping>()) return &g->expressions;
  if (const auto* f = e.get_if<K::Function>(); f && !f->quoted && word_equal(f->name, "GROUPING"))
    return &f->args;
  return nullptr;
}

bool is_query(const Expression& e) {
  return e.is(K::Select) || e.is(K::Union) || e.is(K::Intersect) || e.is(K::Except) || e.is(K::Subquery);
}

bool is_aggregate(const Expression& e) {
  return is_aggregate_kind(e) || e.is(K::AggregateFunction) || e.is(K::WithinGroup);
}

bool in_list(const GroupingSet& list, const Expression& e) {
  for (const Expression& x : list)
    if (same_tree(x, e)) return true;
  return false;
}

// What the select list, HAVING and ORDER BY of the query's own level hold.
struct Holds {
  bool grouping = false;
  bool aggregate = false;
  bool refused = false;  // a window or `*`
};

void note(const Expression& root, Holds& h) {
  walk_tree(root, [&](const Expression& n) {
    if (is_query(n)) return WalkStep::SkipChildren;
    if (n.is(K::WindowFunction) || n.is(K::Star)) {
      h.refused = true;
      return WalkStep::Stop;
    }
    if (grouping_arguments(n)) {
      h.grouping = true;
      return WalkStep::SkipChildren;
    }
    if (is_aggregate(n)) {
      h.aggregate = true;
      return WalkStep::SkipChildren;
    }
    return WalkStep::Continue;
  });
}

struct Branch {
  const GroupingSet& set;
  const GroupingSet& grouped;
  bool failed = false;
};

// `e` as the branch of `b.set` computes it.
void fill(Expression& e, Branch& b) {
  if (b.failed || is_query(e)) return;
  if (const std::vector<Expression>* args = grouping_arguments(e)) {
    std::uint64_t bits = 0;
    if (args->empty() || args->size() > 62) {
      b.failed = true;
      return;
    }
    for (const Expression& a : *args) {
      if (!in_list(b.grouped, a)) {
        b.failed = true;
        return;
      }
      bits = (bits << 1) | (in_list(b.set, a) ? 0u : 1u);
    }
    e = make_number_literal(static_cast<std::int64_t>(bits));
    return;
  }
  if (is_aggregate(e)) return;
  if (in_list(b.grouped, e)) {
    if (!in_list(b.set, e)) e = Expression::make<K::Null>();
    return;
  }
  // A column outside every grouped expression (spelled otherwise, or read
  // through the grouping by a key) would be an arbitrary row's value in a
  // target that allows it: the query is left as it is.
  if (e.is(K::Column)) {
    b.failed = true;
    return;
  }
  std::vector<Expression*> children;
  collect_children_mut(e, children);
  for (Expression* child : children) stack::grow_stack([&] { fill(*child, b); });
}

// The branch of one set: the query with the set's GROUP BY.
// The first branch names the union's columns: a projection it writes as a
// number or NULL gets a name, as "0" and "NULL" would repeat (a derived
// table may not repeat a name): "grouping" (the name GROUPING gives), then
// "grouping_2", ..., and "_c{position}" for another expression.
void name_written_values(std::vector<Expression>& projections, const std::vector<Expression>& written) {
  std::size_t groupings = 0;
  for (std::size_t i = 0; i < projections.size(); ++i) {
    const Expression& was = written[i];
    if (was.is(K::Column) || was.is(K::Alias)) continue;
    Expression& now = projections[i];
    if (!now.is(K::Null) && !now.is(K::Literal)) continue;
    std::string name;
    if (grouping_arguments(was)) {
      name = ++groupings == 1 ? std::string("grouping") : "grouping_" + std::to_string(groupings);
    } else if (!was.is(K::Null) && !was.is(K::Literal)) {
      name = "_c" + std::to_string(i);
    } else {
      continue;
    }
    now = make_alias(std::move(now), std::move(name));
  }
}

std::optional<Expression> branch_of(const Rec<K::Select>& base, const GroupingSet& set,
                                    const GroupingSet& grouped, bool aggregates, bool first) {
  Rec<K::Select> select = base;
  Branch b{set, grouped};
  for (Expression& p : select.expressions) {
    // A column left out keeps its name as the first branch gives the names.
    if (const auto* c = p.get_if<K::Column>(); c && in_list(grouped, p) && !in_list(set, p)) {
      ast::Alias a;
      a.this_ = Expression::make<K::Null>();
      a.alias = c->name;
      a.alias.trailing_comments.clear();
      p = Expression::make<K::Alias>(std::move(a));
      continue;
    }
    fill(p, b);
  }
  if (select.having) fill(select.having->this_, b);
  if (b.failed) return std::nullopt;
  if (first) name_written_values(select.expressions, base.expressions);
  if (set.empty()) {
    select.group_by.reset();
    if (!aggregates) {
      // Its one row over a count of the rows, which every target takes as
      // an aggregate query; HAVING reads only the set's (NULL) values and
      // constants here, so it filters that row.
      Rec<K::Select> rows;
      Rec<K::Count> count;
      count.star = true;
      rows.expressions.push_back(make_alias(Expression::make<K::Count>(std::move(count)), "_tarnwick_rows"));
      rows.from = std::move(select.from);
      rows.joins = std::move(select.joins);
      rows.lateral_views = std::move(select.lateral_views);
      rows.where_clause = std::move(select.where_clause);
      select.from.emplace();
      select.from->expressions.push_back(
          derived_table(Expression::make<K::Select>(std::move(rows)), "_tarnwick_rows", true));
      select.joins.clear();
      select.lateral_views.clear();
      select.where_clause.reset();
      if (select.having) {
        select.where_clause.emplace();
        select.where_clause->this_ = std::move(select.having->this_);
        select.having.reset();
      }
    }
  } else {
    select.group_by->expressions = set;
    select.group_by->all.reset();
  }
  return Expression::make<K::Select>(std::move(select));
}

// Each GROUPING call in `e` (an outer ORDER BY item) becomes a column
// "_tarnwick_grouping_{n}" that `inner` computes.
void hoist_groupings(Expression& e, Rec<K::Select>& inner, std::size_t& n) {
  if (is_query(e)) return;
  if (grouping_arguments(e)) {
    std::string name = "_tarnwick_grouping_" + std::to_string(n++);
    inner.expressions.push_back(make_alias(std::move(e), name));
    e = make_column(std::move(name));
    return;
  }
  std::vector<Expression*> children;
  collect_children_mut(e, children);
  for (Expression* child : children) stack::grow_stack([&] { hoist_groupings(*child, inner, n); });
}

bool has_row_clauses(const ast::Select& s) {
  return s.order_by || s.limit || s.offset || s.fetch || s.top || s.distinct || s.with;
}

}  // namespace

Result<Expression> grouping_sets_as_union(Expression node, DialectType write) {
  auto* s = node.get_if<K::Select>();
  if (!s || !s->group_by || s->group_by->expressions.empty()) return node;
  bool construct = false, marker = false;
  for (const Expression& e : s->group_by->expressions) {
    construct = construct || is_construct(e);
    marker = marker || is_marker(e);
  }
  if (!construct && !marker) return node;
  if (s->group_by->totals || s->windows || s->qualify || s->distinct_on || s->into || s->connect || s->kind ||
      !s->locks.empty() || !s->lateral_views.empty())
    return node;
  Holds holds;
  for (const Expression& p : s->expressions) note(p, holds);
  if (s->having) note(s->having->this_, holds);
  if (s->order_by)
    for (const ast::Ordered& o : s->order_by->expressions) note(o.this_, holds);
  // A marker stays for the target that writes it, but not beside GROUPING,
  // which such a target lacks, nor beside ORDER BY, which it refuses there.
  if (holds.refused || (!construct && !holds.grouping && !s->order_by)) return node;

  // The elements, a marker read as the construct over the other items.
  std::vector<Expression> elements;
  if (marker) {
    Rec<K::Cube> items;
    bool cube = false;
    for (const Expression& e : s->group_by->expressions) {
      if (is_marker(e)) {
        cube = cube || e.is(K::Cube);
      } else {
        items.expressions.push_back(e);
      }
    }
    elements.push_back(cube ? Expression::make<K::Cube>(std::move(items))
                            : Expression::make<K::Rollup>(std::move(items)));
  } else {
    elements = s->group_by->expressions;
  }
  TW_TRY(std::optional<GroupingSetList> sets, group_by_sets(elements, write, s->group_by->all == false));
  if (!sets || sets->empty()) return node;
  GroupingSet grouped;
  for (const GroupingSet& set : *sets)
    for (const Expression& e : set)
      if (!in_list(grouped, e)) grouped.push_back(e);

  Expression inner_node = node;
  auto& inner = inner_node.get<K::Select>();
  Rec<K::Select> outer;
  if (has_row_clauses(inner)) {
    std::optional<std::vector<Expression>> outputs = name_query_outputs(inner);
    if (!outputs) return node;
    move_row_clauses(inner, outer, *outputs);
    outer.expressions = std::move(*outputs);
    // GROUPING in the outer ORDER BY is computed in the branches.
    if (outer.order_by) {
      std::size_t n = 0;
      for (ast::Ordered& item : outer.order_by->expressions) hoist_groupings(item.this_, inner, n);
    }
  } else {
    outer.expressions.push_back(Expression::make<K::Star>(ast::Star{}));
  }
  // ORDER BY items the outer query could not read are computed in `inner`
  // now: look at its list again.
  holds = Holds{};
  for (const Expression& p : inner.expressions) note(p, holds);
  if (inner.having) note(inner.having->this_, holds);

  std::optional<Expression> query;
  for (const GroupingSet& set : *sets) {
    std::optional<Expression> branch = branch_of(inner, set, grouped, holds.aggregate, !query);
    if (!branch) return node;
    if (!query) {
      query = std::move(*branch);
      continue;
    }
    Rec<K::Union> both;
    both.left = std::move(*query);
    both.right = std::move(*branch);
    both.all = true;
    query = Expression::make<K::Union>(std::move(both));
  }
  outer.from.emplace();
  outer.from->expressions.push_back(derived_table(std::move(*query), "_tarnwick_grouping", true));
  return Expression::make<K::Select>(std::move(outer));
}

}  // namespace tarnwick
