// MySQL's date arithmetic written for SQLite's date functions: DATE_ADD of a
// DATE by days or more is a DATE there, of a timestamp (or by a time of
// day) a timestamp (transforms/sqlite/date_modifiers).
#include <string>
#include <utility>

#include "dialect_type.h"
#include "transforms/pass_row.h"
#include "transforms/sqlite/date_modifiers.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext& context) {
  return sqlite_date_arithmetic(std::move(node), SqliteDateResult::OfOperand,
                                std::string(dialect_name(context.write_kind())));
}

}  // namespace

TW_PASS_ROW(rewrite_mysql_date_arithmetic_for_sqlite){
    .name = "rewrite_mysql_date_arithmetic_for_sqlite",
    .stage = Stage::WriteSide,
    .step = 237,
    .action = Action::Node,
    .read = DialectSet{D::MySQL},
    .write = DialectSet{D::SQLite},
    .node = node_row,
    .kinds = {Kind::Add, Kind::Sub, Kind::Function},
};

}  // namespace tarnwick
