// ClickHouse reads a bare column name that two joined sources both have as
// the column of the first of them (in FROM order); the other engines refuse
// the name as ambiguous. Where the query itself shows the name under two or
// more of its sources (orders.id and people.id), the bare name is written
// under the first of those:
//
//   SELECT id FROM orders JOIN people ON people.id = orders.person_id
//     ORDER BY orders.id
//   SELECT orders.id FROM orders JOIN people ON ... ORDER BY orders.id
//
// A name the query shows under one source only is left bare (the other
// sources' columns are not known), and so is one that names a select alias.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "transforms/pass_row.h"
#include "transforms/query_wrap.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using K = Kind;

bool opens_scope(const Expression& e) {
  const Kind k = e.kind();
  return k == K::Select || k == K::Subquery || k == K::Exists || k == K::Union || k == K::Intersect ||
         k == K::Except;
}

// Calls `f` on every node below the SELECT that belongs to its own scope
// (not inside a nested query).
template <class F>
void each_in_scope(Expression& select, F&& f) {
  std::vector<Expression*> stack;
  collect_children_mut(select, stack);
  std::vector<Expression*> children;
  while (!stack.empty()) {
    Expression* e = stack.back();
    stack.pop_back();
    if (opens_scope(*e)) continue;
    f(*e);
    children.clear();
    collect_children_mut(*e, children);
    stack.insert(stack.end(), children.begin(), children.end());
  }
}

// The name a FROM or JOIN source is read by: its alias, or a table's name.
std::optional<ast::Identifier> source_name(const Expression& source) {
  if (const auto* t = source.get_if<K::Table>()) return t->alias ? *t->alias : t->name;
  if (const auto* s = source.get_if<K::Subquery>(); s && s->alias) return *s->alias;
  return std::nullopt;
}

std::optional<std::size_t> source_index(const std::vector<ast::Identifier>& sources,
                                        const ast::Identifier& qualifier) {
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (same_column_name(sources[i], qualifier)) return i;
  }
  return std::nullopt;
}

struct ShownName {
  ast::Identifier name;
  std::vector<std::size_t> sources;  // the sources it is shown under, once each
};

Result<Expression> qualify_join_names(Expression node, const StatementContext&) {
  auto* select = node.get_if<K::Select>();
  if (!select || select->joins.empty() || !select->from) return untouched(std::move(node));
  std::vector<ast::Identifier> sources;
  for (const Expression& e : select->from->expressions) {
    if (auto name = source_name(e)) sources.push_back(std::move(*name));
  }
  for (const ast::Join& j : select->joins) {
    if (auto name = source_name(j.this_)) sources.push_back(std::move(*name));
  }

  std::vector<ShownName> shown;
  each_in_scope(node, [&](Expression& e) {
    const auto* column = e.get_if<K::Column>();
    if (!column || !column->table) return;
    const std::optional<std::size_t> source = source_index(sources, *column->table);
    if (!source) return;
    for (ShownName& s : shown) {
      if (!same_column_name(s.name, column->name)) continue;
      for (std::size_t known : s.sources) {
        if (known == *source) return;
      }
      s.sources.push_back(*source);
      return;
    }
    shown.push_back(ShownName{column->name, {*source}});
  });

  auto first_of_several = [&](const ast::Identifier& name) -> const ast::Identifier* {
    for (const Expression& item : select->expressions) {
      const auto* alias = item.get_if<K::Alias>();
      if (alias && same_column_name(alias->alias, name)) return nullptr;
    }
    for (const ShownName& s : shown) {
      if (!same_column_name(s.name, name) || s.sources.size() < 2) continue;
      std::size_t first = s.sources.front();
      for (std::size_t i : s.sources) first = i < first ? i : first;
      return &sources[first];
    }
    return nullptr;
  };
  bool changed = false;
  each_in_scope(node, [&](Expression& e) {
    auto* column = e.get_if<K::Column>();
    if (!column || column->table || column->name.name == "*") return;
    if (const ast::Identifier* source = first_of_several(column->name)) {
      ast::Identifier qualifier = *source;
      qualifier.trailing_comments.clear();
      column->table = std::move(qualifier);
      changed = true;
    }
  });
  if (!changed) return untouched(std::move(node));
  return node;
}

}  // namespace

TW_PASS_ROW(qualify_clickhouse_join_names){
    .name = "qualify_clickhouse_join_names",
    .stage = Stage::SourceSide,
    .before = {"rewrite_limit_by_as_row_number",
               "the names are read in the query as written, before its rows are numbered in a derived table"},
    .action = Action::Node,
    .read = DialectSet{DialectType::ClickHouse},
    .write = DialectSet::all().without(DialectSet{DialectType::ClickHouse}),
    .node = qualify_join_names,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
