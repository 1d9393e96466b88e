// Reading T-SQL for SQLite: T-SQL's FORMAT(value, pattern) writes the value
// in a .NET pattern ('yyyy-MM-dd', 'N2'). SQLite's FORMAT is printf: copied
// across, a date comes back as the pattern itself. No pattern conversion is
// built for this target, so the call is reported. (MySQL's transform writes
// a date pattern as DATE_FORMAT and reports the others.)
#include <string_view>

#include "dialect_set.h"
#include "passes/check_support.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> format_call(Expression node, const StatementContext& c) {
  if (!is_named(node, "FORMAT")) return node;
  return refuse("FORMAT with a .NET pattern", c.write_kind());
}

}  // namespace

TW_PASS_ROW(report_tsql_format_for_mysql_sqlite){
    .name = "report_tsql_format_for_mysql_sqlite",
    .stage = Stage::SourceSide,
    .after = {"rewrite_duckdb_series_for_postgres",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::TSQL, DialectType::Fabric},
    .write = DialectSet{DialectType::SQLite},
    .node = format_call,
    .kinds = {Kind::Function},
    .keeps_shape = true,
};

}  // namespace tarnwick
