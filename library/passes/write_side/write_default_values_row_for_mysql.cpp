// INSERT INTO t DEFAULT VALUES for MySQL, which has no such clause: one
// empty row of values, INSERT INTO t VALUES (), inserts the same row of
// the columns' defaults there.
#include <utility>
#include <vector>

#include "expressions/nodes/dml.h"
#include "transforms/pass_row.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& insert = node.get<Kind::Insert>();
  if (!insert.default_values || !insert.columns.empty()) return untouched(std::move(node));
  insert.default_values = false;
  insert.values.emplace_back();
  return node;
}

}  // namespace

TW_PASS_ROW(write_default_values_row_for_mysql){
    .name = "write_default_values_row_for_mysql",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .write = DialectSet{D::MySQL},
    .node = node_row,
    .kinds = {Kind::Insert},
};

}  // namespace tarnwick
