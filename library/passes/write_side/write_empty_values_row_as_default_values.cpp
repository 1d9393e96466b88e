// MySQL's INSERT INTO t () VALUES (), one empty row of values, inserts a row
// of the columns' defaults: the other targets say so with DEFAULT VALUES.
#include <utility>

#include "expressions/nodes/dml.h"
#include "transforms/pass_row.h"
#include "transforms/untouched.h"
#include "tree/budget.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& insert = node.get<Kind::Insert>();
  if (!insert.columns.empty() || insert.values.size() != 1 || !insert.values[0].empty() || insert.query)
    return untouched(std::move(node));
  insert.values.clear();
  insert.default_values = true;
  return node;
}

}  // namespace

TW_PASS_ROW(write_empty_values_row_as_default_values){
    .name = "write_empty_values_row_as_default_values",
    .stage = Stage::WriteSide,
    .after = {"write_truth_values_as_numbers",
              "both can change an Insert, from mysql to tsql, oracle or fabric"},
    .action = Action::Node,
    .read = DialectSet{D::MySQL},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {Kind::Insert},
    .forms = kEmptyValuesRowForm,
    .shares_walk = true,
};

}  // namespace tarnwick
