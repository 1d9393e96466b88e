// MySQL's date arithmetic (the generic reader's too) written for SQLite's
// date functions: DATE_ADD of a DATE by days or more is a DATE there, of a
// timestamp (or by a time of day) a timestamp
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

// The readers whose date calls and date arithmetic are MySQL's: the generic
// reader takes DATE_FORMAT's codes, TIMESTAMPDIFF and DATE_ADD as MySQL does;
// ClickHouse's Date plus an interval of days or more is a Date, its
// DateTime's a DateTime, as MySQL's.
constexpr DialectSet kMySQLDateSources{DialectType::MySQL, DialectType::Generic, DialectType::ClickHouse};

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext& context) {
  return sqlite_date_arithmetic(std::move(node), SqliteDateResult::OfOperand,
                                std::string(dialect_name(context.write_kind())));
}

}  // namespace

TW_PASS_ROW(rewrite_date_arithmetic_of_operand_type_for_sqlite){
    .name = "rewrite_date_arithmetic_of_operand_type_for_sqlite",
    .stage = Stage::WriteSide,
    .after = {"rewrite_literal_array_reads",
              "both can change a Function, from generic, mysql or clickhouse to sqlite"},
    .before =
        {"rewrite_date_casts_for_sqlite",
         "the arithmetic reads a literal's type from its cast (a TIMESTAMP plus an INTERVAL is DATETIME(...) "
         "alone): written as DATE(...) or DATETIME(...) first, the type is lost and the text's length "
         "is tested at run time"},
    .action = Action::Node,
    .read = kMySQLDateSources,
    .write = DialectSet{D::SQLite},
    .node = node_row,
    .kinds = {Kind::Add, Kind::Sub, Kind::Function},
};

}  // namespace tarnwick
