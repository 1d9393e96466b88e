// DISTINCT ON through a row number "_row_number" in StarRocks's own pass
// list, its descending keys ordered as written.
#include "expressions/nodes/queries.h"
#include "transforms/distinct_on/distinct_on.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

using D = DialectType;

namespace {

Result<Expression> node_row(Expression node, const StatementContext& context) {
  if (const auto* s = node.get_if<Kind::Select>(); !s || !s->distinct_on || s->distinct_on->empty()) {
    return untouched(std::move(node));
  }
  return distinct_on_to_row_number(std::move(node), DistinctOnNulls::AsWritten, context.pipeline);
}

}  // namespace

TW_PASS_ROW(distinct_on_callback){
    .name = "distinct_on_callback",
    .stage = Stage::DialectPasses,
    .action = Action::Node,
    .dialects = DialectSet{D::StarRocks},
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
