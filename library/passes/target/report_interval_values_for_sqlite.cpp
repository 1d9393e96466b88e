// An INTERVAL left in a tree written for SQLite: the date arithmetic rows
// have turned every date plus or minus an interval into SQLite's date
// functions by then, so what is left is an interval used as a value
// (selected, compared, added to another interval, a window frame's
// offset). SQLite has no interval type and no INTERVAL keyword, so no text
// of it runs there: the construct is reported.
#include "dialect_set.h"
#include "dialect_type.h"
#include "passes/check_support.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Status check_row(const Expression& statement, const StatementContext& c) {
  return first_refusal(statement, [&](const Expression& node) -> Status {
    if (node.is(Kind::Interval)) return refuse("an INTERVAL value outside date arithmetic", c.write_kind());
    return {};
  });
}

}  // namespace

TW_PASS_ROW(report_interval_values_for_sqlite){
    .name = "report_interval_values_for_sqlite",
    .stage = Stage::TargetSupport,
    .step = 12,
    .action = Action::Check,
    .write = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .least_level = ErrorLevel::Raise,
    .check = check_row,
    .kinds = {Kind::Interval},
};

}  // namespace tarnwick
