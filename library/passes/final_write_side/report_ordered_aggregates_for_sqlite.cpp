// SQLite before 3.44 reads no ORDER BY inside an aggregate call. The string
// aggregates whose query has a window form are rewritten before
// (rewrite_ordered_group_concat_for_sqlite); one still ordered here is in a
// query of another shape (HAVING, LIMIT, an ordered aggregate beside an
// expression of other columns, ...) and is reported.
#include <string>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/field_lookup.h"

namespace tarnwick {

namespace {

using K = Kind;

Result<Expression> node_row(Expression node, const StatementContext& c) {
  const auto* order = field_lookup::field<std::vector<ast::Ordered>>(node, "order_by");
  if (!order || order->empty()) return node;
  const char* name = node.is(K::GroupConcat) ? "GROUP_CONCAT"
                     : node.is(K::StringAgg) ? "STRING_AGG"
                                             : "LISTAGG";
  return refuse(std::string(name) + " with ORDER BY in this query",
                std::string(dialect_name(c.write_kind())));
}

}  // namespace

TW_PASS_ROW(report_ordered_aggregates_for_sqlite){
    .name = "report_ordered_aggregates_for_sqlite",
    .stage = Stage::FinalWriteSide,
    .after = {"report_window_forms_engines_lack",
              "the ordered aggregates with a window form are rewritten by then"},
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite},
    .node = node_row,
    .kinds = {K::GroupConcat, K::StringAgg, K::ListAgg},
    .keeps_shape = true,
};

}  // namespace tarnwick
