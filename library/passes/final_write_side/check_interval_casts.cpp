// Casts to INTERVAL, which T-SQL and Fabric cannot write; checked under
// raise and immediate before the last T-SQL rewrites.
#include "expressions/nodes/common/cast.h"
#include "expressions/records_fwd.h"
#include "normalization/intervals.h"
#include "passes/check_support.h"
#include "passes/checks.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

Status check_row(const Expression& statement, const StatementContext& c, const TranspileOptions& options) {
  return check_interval_casts(statement, c.write_kind(), options);
}

}  // namespace

// `write` is only handed on to the refusal and does not narrow the check; the row's `.write`
// limits which targets get here.
Status check_interval_casts(const Expression& statement, DialectType write, const TranspileOptions& options) {
  // Relies on the order of ErrorLevel: below Raise the casts pass, and under Warn
  // cast_text_to_varchar_max rewrites and notes them instead.
  if (options.unsupported_level < ErrorLevel::Raise) return {};
  return first_refusal(statement, [&](const Expression& node) -> Status {
    const auto* cast = cast_record(node);
    if (cast && is_interval_data_type(cast->to)) return refuse("INTERVAL casts", write);
    return {};
  });
}

// cast_text_to_varchar_max names this row in its `.after`; run the other way round, the INTERVAL
// casts would already be rewritten and nothing would be refused.
TW_PASS_ROW(check_interval_casts){
    .name = "check_interval_casts",
    .stage = Stage::FinalWriteSide,
    .action = Action::Check,
    .write = kTsqlFamily,
    .least_level = ErrorLevel::Raise,
    .check = check_row,
    .kinds = {Kind::Cast, Kind::TryCast, Kind::SafeCast},
};

}  // namespace tarnwick
