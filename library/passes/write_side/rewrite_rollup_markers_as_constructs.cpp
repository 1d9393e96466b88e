// GROUP BY a, b WITH ROLLUP (and WITH CUBE), MySQL's spelling, for the
// targets that have no such marker: the construct over the items before it,
// GROUP BY ROLLUP (a, b), which gives the same groups. SQLite, without
// grouping sets at all, then takes the union of one GROUP BY per set.
#include <utility>
#include <vector>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using K = Kind;

bool is_marker(const Expression& e) {
  if (const auto* c = e.get_if<K::Cube>()) return c->expressions.empty() && !c->options;
  if (const auto* r = e.get_if<K::Rollup>()) return r->expressions.empty() && !r->options;
  return false;
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto* select = node.get_if<K::Select>();
  if (!select || !select->group_by || select->group_by->expressions.size() < 2) {
    return untouched(std::move(node));
  }
  std::vector<Expression>& list = select->group_by->expressions;
  if (!is_marker(list.back())) return untouched(std::move(node));
  const bool cube = list.back().is(K::Cube);
  list.pop_back();
  for (const Expression& e : list)
    if (is_marker(e)) return node;
  ast::Cube construct;
  construct.expressions = std::move(list);
  list.clear();
  list.push_back(cube ? Expression::make<K::Cube>(std::move(construct))
                      : Expression::make<K::Rollup>(std::move(construct)));
  return node;
}

constexpr KindSet kMarkers{K::Rollup, K::Cube};

}  // namespace

TW_PASS_ROW(rewrite_rollup_markers_as_constructs){
    .name = "rewrite_rollup_markers_as_constructs",
    .stage = Stage::WriteSide,
    .after = {"rewrite_snowflake_flatten_as_unnest",
              "both can change a Select, from snowflake to duckdb, trino, presto or athena"},
    .action = Action::Node,
    .write = DialectSet{DialectType::PostgreSQL, DialectType::DuckDB, DialectType::SQLite, DialectType::Trino,
                        DialectType::Presto, DialectType::Athena},
    .node = node_row,
    .kinds = {K::Select},
    // Only a statement that holds a marker has a SELECT to change.
    .needs = kMarkers,
};

}  // namespace tarnwick
