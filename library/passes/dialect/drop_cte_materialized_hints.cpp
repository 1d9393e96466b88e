// MATERIALIZED and NOT MATERIALIZED hints of CTEs, which T-SQL and Fabric do
// not have, dropped from every WITH clause of the statement.
#include <algorithm>

#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/field_lookup.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto* with = field_lookup::field<ast::With>(node, "with");
  if (!with || std::none_of(with->ctes.begin(), with->ctes.end(),
                            [](const ast::Cte& cte) { return cte.materialized.has_value(); })) {
    return untouched(std::move(node));
  }
  for (ast::Cte& cte : with->ctes) cte.materialized.reset();
  return node;
}

}  // namespace

TW_PASS_ROW(drop_cte_materialized_hints){
    .name = "drop_cte_materialized_hints",
    .stage = Stage::DialectPasses,
    .step = 200,
    .action = Action::Node,
    .dialects = DialectSet{D::TSQL, D::Fabric},
    .node = node_row,
    .kinds = {Kind::Select, Kind::Union, Kind::Intersect, Kind::Except, Kind::Pivot, Kind::Insert,
              Kind::Update, Kind::Delete, Kind::CreateTable},
    .keeps_shape = true,
};

}  // namespace tarnwick
