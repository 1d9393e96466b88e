// Casts to INTERVAL, which T-SQL and Fabric cannot write, written as casts to
// VARCHAR(MAX). Under raise and immediate the check before this row has
// refused them; under warn each rewritten cast carries the note
// "INTERVAL casts" in the output, so the change of meaning is not silent.
#include "expressions/nodes/common/cast.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/tsql/casts_literals.h"
#include "transforms/untouched.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

Result<Expression> node_row(Expression node, const StatementContext& c) {
  const ast::Cast* cast = cast_record(node);
  if (!cast || !is_interval_type(cast->to)) return untouched(std::move(node));
  Expression out = interval_cast_callback(std::move(node));
  if (c.options.unsupported_level == ErrorLevel::Warn) {
    ast::Cast* rewritten = out.get_if<Kind::Cast>();
    if (!rewritten) rewritten = out.get_if<Kind::TryCast>();
    if (!rewritten) rewritten = out.get_if<Kind::SafeCast>();
    if (rewritten) rewritten->trailing_comments.emplace_back("INTERVAL casts");
  }
  return out;
}

}  // namespace

TW_PASS_ROW(cast_text_to_varchar_max){
    .name = "cast_text_to_varchar_max",
    .stage = Stage::FinalWriteSide,
    .after = {"check_interval_casts", "shares the walk of the node rows before it"},
    .action = Action::Node,
    .write = kTsqlFamily,
    .node = node_row,
    .kinds = {Kind::Cast, Kind::TryCast, Kind::SafeCast},
    .shares_walk = true,
};

}  // namespace tarnwick
