// Array literals of STRUCTs of BigQuery origin: the later STRUCTs take the
// field names of the first, as BigQuery reads them.
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/unnest/unnest_rewrites.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext&) {
  return name_struct_fields_in_arrays(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_bigquery_array_functions){
    .name = "rewrite_bigquery_array_functions",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{D::BigQuery},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {Kind::Array, Kind::ArrayFunc},
};

}  // namespace tarnwick
