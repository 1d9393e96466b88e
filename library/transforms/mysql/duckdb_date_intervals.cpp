// DuckDB's date plus (or minus) an interval of whole days or more is a
// TIMESTAMP, where MySQL keeps a DATE: a known date operand takes a cast to
// DATETIME, so that the value read is midnight of that day as in DuckDB.
// Finer units already give a DATETIME in MySQL; an operand of unknown type
// (a TIME stays a TIME in DuckDB) is left as it is. A known date plus a
// count of days, and a known time of day moved by an interval, which wraps
// at midnight, are written as MySQL reads them (family_calls.h).
#include <optional>
#include <utility>
#include <variant>

#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/interval_text.h"
#include "transforms/mysql/family_calls.h"
#include "transforms/pass_row.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;
using Unit = ast::IntervalUnit;

// INTERVAL n UNIT of a unit that counts whole days or more.
bool whole_days_interval(const Expression& e) {
  const auto* i = e.get_if<K::Interval>();
  if (i == nullptr || !i->unit) return false;
  const auto* simple = std::get_if<ast::IntervalUnitSpec::Simple>(&i->unit->value);
  if (simple == nullptr) return false;
  switch (simple->unit) {
    case Unit::Year:
    case Unit::Quarter:
    case Unit::Month:
    case Unit::Week:
    case Unit::Day:
      return true;
    default:
      return false;
  }
}

Result<Expression> rewrite(Expression node, const StatementContext&) {
  if (std::optional<Expression> moved = mysql_family::date_moved_by_days(node)) return std::move(*moved);
  if (std::optional<Expression> wrapped = mysql_family::time_of_day_moved(node)) return std::move(*wrapped);
  const bool subtract = node.is(K::Sub);
  const auto& op = subtract ? node.get<K::Sub>() : node.get<K::Add>();
  const bool date_left = temporal_operand(op.left) == TemporalOperand::Date && whole_days_interval(op.right);
  const bool date_right =
      !subtract && temporal_operand(op.right) == TemporalOperand::Date && whole_days_interval(op.left);
  if (!date_left && !date_right) return node;
  return mysql_family::plain_cast(std::move(node), ast::DataType{ast::DataType::Custom{"DATETIME"}});
}

}  // namespace

TW_PASS_ROW(rewrite_duckdb_date_intervals_for_mysql){
    .name = "rewrite_duckdb_date_intervals_for_mysql",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{D::DuckDB},
    .write = DialectSet{D::MySQL},
    .node = rewrite,
    .kinds = {K::Add, K::Sub},
};

}  // namespace tarnwick
