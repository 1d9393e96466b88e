// In the DO UPDATE of an upsert, SQLite and DuckDB read a bare column as the
// target table's; PostgreSQL sees the same name in the table and in
// `excluded` and refuses it as ambiguous. The bare columns of the assigned
// values and of the WHERE are qualified by the table's alias or name:
//   INSERT INTO t (k, q) VALUES (1, 5) ON CONFLICT (k) DO UPDATE SET q = q + excluded.q
//     -> ... DO UPDATE SET q = t.q + excluded.q
// The columns of a nested query are its own and are left as they stand.
#include <utility>
#include <vector>

#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/walk.h"
#include "stack.h"
#include "transforms/pass_row.h"
#include "transforms/untouched.h"
#include "tree/subtree_queries.h"

namespace tarnwick {

namespace {

using K = Kind;

void qualify_bare_columns(Expression& e, const ast::Identifier& table, bool& changed) {
  stack::grow_stack([&] {
    if (is_query_or_subquery(e)) return;
    if (auto* column = e.get_if<K::Column>()) {
      if (!column->table && column->name.name != "*") {
        column->table = table;
        changed = true;
      }
      return;
    }
    std::vector<Expression*> children;
    collect_children_mut(e, children);
    for (Expression* child : children) qualify_bare_columns(*child, table, changed);
  });
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& insert = node.get<K::Insert>();
  if (!insert.on_conflict) return untouched(std::move(node));
  auto* conflict = insert.on_conflict->get_if<K::OnConflict>();
  if (!conflict || !conflict->action) return untouched(std::move(node));
  auto* assignments = conflict->action->get_if<K::Tuple>();
  if (!assignments) return untouched(std::move(node));
  const ast::Identifier& table = insert.alias ? *insert.alias : insert.table.name;
  bool changed = false;
  for (Expression& assignment : assignments->expressions) {
    if (auto* eq = assignment.get_if<K::Eq>()) qualify_bare_columns(eq->right, table, changed);
  }
  if (conflict->where_) qualify_bare_columns(*conflict->where_, table, changed);
  if (!changed) return untouched(std::move(node));
  return node;
}

}  // namespace

TW_PASS_ROW(qualify_upsert_target_columns){
    .name = "qualify_upsert_target_columns",
    .stage = Stage::WriteSide,
    .before = {"write_returning_as_output", "both can change an Insert; the upsert is qualified as read"},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite, DialectType::DuckDB},
    .write = DialectSet{DialectType::PostgreSQL},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {K::Insert},
    .needs = {K::OnConflict},
};

}  // namespace tarnwick
