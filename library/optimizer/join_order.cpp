/*
 * Sorts the joins of a SELECT by the names their ON conditions use, then normalizes the flags of
 * each join. The sort builds a graph from join name to needed names and peels off, round by round,
 * the names that need nothing more. Until the new order is known to hold each join once, the
 * statement is not touched, so an early return gives it back as it came. The flag step runs after
 * the sort whether or not the sort changed anything.
 */
#include "optimizer/join_order.h"

#include <map>
#include <utility>
#include <vector>

#include "expressions/nodes.h"
#include "tree/build.h"
#include "tree/iter.h"

namespace tarnwick {

namespace {

bool movable_kind(ast::JoinKind kind) { return kind == ast::JoinKind::Inner || kind == ast::JoinKind::Cross; }

// The kinds whose join takes an ON or USING condition.
bool takes_condition(ast::JoinKind kind) {
  return kind == ast::JoinKind::Inner || kind == ast::JoinKind::Left || kind == ast::JoinKind::Right ||
         kind == ast::JoinKind::Full;
}

}  // namespace

std::optional<std::string> join_source_name(const Expression& source) {
  if (const auto* t = source.get_if<Kind::Table>()) return t->alias ? t->alias->name : t->name.name;
  if (const auto* s = source.get_if<Kind::Subquery>()) {
    if (s->alias) return s->alias->name;
    return std::nullopt;
  }
  if (const auto* a = source.get_if<Kind::Alias>()) return a->alias.name;
  return std::nullopt;
}

std::optional<std::set<std::string>> join_dependencies(const ast::Join& join) {
  std::set<std::string> names;
  if (join.on) {
    DfsIter walk(*join.on);
    while (const Expression* node = walk.next()) {
      const auto* column = node->get_if<Kind::Column>();
      if (!column) continue;
      if (!column->table) return std::nullopt;
      names.insert(column->table->name);
    }
  }
  // A condition usually names its own table too: for a join of b ON b.x = a.x the set {a, b}
  // shrinks to {a}. Left in, the join would wait for itself and never become ready.
  if (std::optional<std::string> own = join_source_name(join.this_)) names.erase(*own);
  return names;
}

// For FROM a JOIN c ON c.x = b.x JOIN b ON b.x = a.x the graph is b:{a}, c:{b}. The rounds give a,
// then b, then c, so the positions are 1, 0 and b now comes first. Within one round names come in
// ascending order, as the map keeps them sorted.
Expression reorder_joins_by_dependency(Expression e) {
  auto* select = e.get_if<Kind::Select>();
  if (!select || select->joins.empty()) return e;
  std::map<std::string, std::set<std::string>> graph;
  std::map<std::string, std::size_t> join_of;
  for (std::size_t i = 0; i < select->joins.size(); ++i) {
    const ast::Join& join = select->joins[i];
    // A USING list names columns of the sources before the join, which
    // its position decides.
    if (!movable_kind(join.kind) || !join.using_.empty()) return e;
    std::optional<std::set<std::string>> deps = join_dependencies(join);
    if (!deps) return e;
    const std::optional<std::string> name = join_source_name(join.this_);
    // A join without a name gets no position, so the count check further down leaves the whole
    // list in its old order.
    if (!name) continue;
    join_of[*name] = i;
    graph[*name] = std::move(*deps);
  }
  std::vector<std::string> outer;
  for (const auto& [name, deps] : graph) {
    for (const std::string& d : deps) {
      if (!graph.count(d)) outer.push_back(d);
    }
  }
  // Names that are only depended on, such as the FROM table, enter with no needs of their own so
  // that the first round can release them. Repeated names are harmless, since emplace keeps an
  // existing entry.
  for (std::string& name : outer) graph.emplace(std::move(name), std::set<std::string>{});
  std::vector<std::string> order;
  while (!graph.empty()) {
    std::vector<std::string> ready;
    for (const auto& [name, deps] : graph) {
      if (deps.empty()) ready.push_back(name);
    }
    // Names remain but none is free: the conditions depend on each other in a circle, and no order
    // satisfies them.
    if (ready.empty()) return e;
    for (const std::string& name : ready) graph.erase(name);
    for (auto& [name, deps] : graph) {
      for (const std::string& r : ready) deps.erase(r);
    }
    order.insert(order.end(), ready.begin(), ready.end());
  }
  std::optional<std::string> from_name;
  if (select->from && !select->from->expressions.empty())
    from_name = join_source_name(select->from->expressions.front());
  std::vector<std::size_t> positions;
  for (const std::string& name : order) {
    if (from_name && name == *from_name) continue;
    if (auto it = join_of.find(name); it != join_of.end()) positions.push_back(it->second);
  }
  // A shortfall means an unnamed join, two joins sharing a name, or a join named like the first
  // FROM source. With equal counts the positions are a permutation, so the moves below take each
  // join exactly once.
  if (positions.size() != select->joins.size()) return e;
  std::vector<ast::Join> joins;
  joins.reserve(positions.size());
  for (std::size_t p : positions) joins.push_back(std::move(select->joins[p]));
  select->joins = std::move(joins);
  return e;
}

Expression reorder_and_normalize_joins(Expression e) {
  e = reorder_joins_by_dependency(std::move(e));
  auto* select = e.get_if<Kind::Select>();
  if (!select) return e;
  for (ast::Join& join : select->joins) {
    if (join.kind == ast::JoinKind::Cross) {
      join.on.reset();
      continue;
    }
    if (!takes_condition(join.kind)) continue;
    if (join.kind == ast::JoinKind::Inner) join.use_inner_keyword = false;
    join.use_outer_keyword = false;
    if (!join.on && join.using_.empty()) join.on = make_boolean(true);
  }
  return e;
}

}  // namespace tarnwick
