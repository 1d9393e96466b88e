// PostgreSQL's and DuckDB's date arithmetic written for SQLite's date
// functions: a date or timestamp plus an interval (or DuckDB's DATE_ADD of
// one) is a timestamp there, a date plus a whole number a date
// (transforms/sqlite/date_modifiers).
#include <string>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "transforms/pass_row.h"
#include "transforms/sqlite/date_modifiers.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using D = DialectType;

// The readers whose date plus an interval is a timestamp.
constexpr DialectSet kIntervalGivesTimestamp{D::PostgreSQL, D::DuckDB};

Result<Expression> node_row(Expression node, const StatementContext& context) {
  return sqlite_date_arithmetic(std::move(node), SqliteDateResult::Timestamp,
                                std::string(dialect_name(context.write_kind())));
}

}  // namespace

TW_PASS_ROW(rewrite_interval_date_arithmetic_for_sqlite){
    .name = "rewrite_interval_date_arithmetic_for_sqlite",
    .stage = Stage::WriteSide,
    .after = {"write_json_escapes_in_upper_case", "both can change a Function, from duckdb to sqlite"},
    .before =
        {"rewrite_date_casts_for_sqlite",
         "the arithmetic reads a literal's type from its cast (a TIMESTAMP plus an interval is DATETIME(...) "
         "alone): written as DATE(...) or DATETIME(...) first, the type is lost and the text's length "
         "is tested at run time"},
    .action = Action::Node,
    .read = kIntervalGivesTimestamp,
    .write = DialectSet{D::SQLite},
    .node = node_row,
    .kinds = {Kind::Add, Kind::Sub, Kind::Function},
};

}  // namespace tarnwick
