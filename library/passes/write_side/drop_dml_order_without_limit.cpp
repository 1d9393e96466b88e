// MySQL's UPDATE ... ORDER BY and DELETE ... ORDER BY without a LIMIT
// change the rows in that order, which changes no row of the outcome: the
// order only decides which of the rows a LIMIT keeps, and which row first
// breaks a key that is checked row by row. Trino, Spark and Hive read no
// ORDER BY there and check no key, so without a LIMIT the order is left
// out. With a LIMIT the statement keeps its form (which they report).
#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/dml.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;

template <Kind Of>
void drop_lone_order(Expression& node) {
  auto& s = node.get<Of>();
  if (s.order_by && !s.limit) s.order_by.reset();
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  if (node.is(K::Update)) {
    drop_lone_order<K::Update>(node);
  } else {
    drop_lone_order<K::Delete>(node);
  }
  return node;
}

}  // namespace

TW_PASS_ROW(drop_dml_order_without_limit){
    .name = "drop_dml_order_without_limit",
    .stage = Stage::WriteSide,
    .after = {"write_returning_as_output",
              "the rows before it settle the statement's form, a LIMIT among it"},
    .before = {"write_dml_targets_without_alias",
               "either order gives one tree; the row only holds them apart"},
    .action = Action::Node,
    .write = DialectSet{D::Trino, D::Presto, D::Athena, D::Dune, D::Hive, D::Spark, D::Databricks},
    .node = node_row,
    .kinds = {K::Update, K::Delete},
};

}  // namespace tarnwick
