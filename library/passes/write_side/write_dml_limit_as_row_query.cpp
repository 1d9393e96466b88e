// The ORDER BY and LIMIT of a single-table UPDATE or DELETE (MySQL's; T-SQL's
// TOP (n) is such a LIMIT), written for a target whose UPDATE and DELETE take
// neither: the statement changes the rows a query of the table picks, named
// by the pseudo-columns of the target row's `dml_limit_row_identity`:
//   UPDATE t SET a = 1 WHERE w ORDER BY k LIMIT 3
//     -> UPDATE t SET a = 1 WHERE (tableoid, ctid) IN
//          (SELECT tableoid, ctid FROM t WHERE w ORDER BY k LIMIT 3)
//   DELETE FROM t AS x WHERE w LIMIT 3
//     -> DELETE FROM t AS x WHERE rowid IN (SELECT rowid FROM t AS x WHERE w LIMIT 3)
// The same rows: those the source's order picks first, or, where it has no
// order, as arbitrary a choice as its own. The pseudo-columns outside the
// query are the changed table's, the only table the statement names. An
// ORDER BY without LIMIT changes the same rows in any order and is dropped;
// a statement over other tables is left to the check that reports it.
#include <optional>
#include <utility>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

bool limit_not_read(DialectType read, DialectType write) {
  (void)read;
  return dialect_for_type(write).settings->dml_limit_row_identity != RowIdentity::None;
}

std::vector<Expression> identity_columns(RowIdentity identity) {
  std::vector<Expression> columns;
  if (identity == RowIdentity::TableOidAndCtid) {
    columns.push_back(make_column("tableoid"));
    columns.push_back(make_column("ctid"));
  } else {
    columns.push_back(make_column("rowid"));
  }
  return columns;
}

// WHERE identity IN (SELECT identity FROM table WHERE where ORDER BY ... LIMIT n).
ast::Where rows_picked(ast::TableRef table, std::optional<ast::Where> where,
                       std::optional<ast::OrderBy> order_by, Expression limit, RowIdentity identity) {
  ast::Select rows;
  rows.expressions = identity_columns(identity);
  rows.from.emplace();
  rows.from->expressions.push_back(Expression::make<K::Table>(std::move(table)));
  rows.where_clause = std::move(where);
  rows.order_by = std::move(order_by);
  ast::Limit count;
  count.this_ = std::move(limit);
  rows.limit.emplace(std::move(count));
  std::vector<Expression> outer = identity_columns(identity);
  ast::In in;
  if (outer.size() == 1) {
    in.this_ = std::move(outer.front());
  } else {
    ast::Tuple row;
    row.expressions = std::move(outer);
    in.this_ = Expression::make<K::Tuple>(std::move(row));
  }
  in.query = Expression::make<K::Select>(std::move(rows));
  return ast::Where{Expression::make<K::In>(std::move(in))};
}

Result<Expression> limit_as_row_query(Expression node, const StatementContext& c) {
  const RowIdentity identity = c.write.settings->dml_limit_row_identity;
  if (auto* update = node.get_if<K::Update>()) {
    if (update->from_clause || !update->from_joins.empty() || !update->table_joins.empty() ||
        !update->extra_tables.empty() || (!update->limit && !update->order_by))
      return untouched(std::move(node));
    if (!update->limit) {
      update->order_by.reset();
      return node;
    }
    Expression limit = std::move(*update->limit);
    update->limit.reset();
    update->where_clause = rows_picked(update->table, std::move(update->where_clause),
                                       std::move(update->order_by), std::move(limit), identity);
    update->order_by.reset();
    return node;
  }
  auto& del = node.get<K::Delete>();
  if (!del.tables.empty() || !del.joins.empty() || !del.using_.empty() || (!del.limit && !del.order_by))
    return untouched(std::move(node));
  if (!del.limit) {
    del.order_by.reset();
    return node;
  }
  ast::TableRef table = del.table;
  if (del.alias) {
    table.alias = del.alias;
    table.alias_explicit_as = true;
  }
  Expression limit = std::move(*del.limit);
  del.limit.reset();
  del.where_clause = rows_picked(std::move(table), std::move(del.where_clause), std::move(del.order_by),
                                 std::move(limit), identity);
  del.order_by.reset();
  return node;
}

}  // namespace

TW_PASS_ROW(write_dml_limit_as_row_query){
    .name = "write_dml_limit_as_row_query",
    .stage = Stage::WriteSide,
    .after = {{"report_update_from_sources", "both can change an Update, from any dialect to any dialect"},
              {"write_empty_values_row_as_default_values",
               "MySQL's joined statement is one table's before it"}},
    .action = Action::Node,
    .relation = Relation::Different,
    .pair = limit_not_read,
    .node = limit_as_row_query,
    .kinds = {K::Update, K::Delete},
    .forms = kLimitedDataChangeForm,
};

}  // namespace tarnwick
