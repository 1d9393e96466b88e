// Writing SQLite from another dialect: SQLite has no DATE or TIMESTAMP
// type, and CAST(x AS DATE) takes the leading number of the text
// ('2023-05-01 10:20' gives 2023). DATE(x) gives the date part as text, the
// form SQLite keeps dates in, and DATETIME(x) a timestamp without a time
// zone as 'YYYY-MM-DD HH:MM:SS' (a date at midnight).
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

Result<Expression> date_call(Expression node, const StatementContext&) {
  ast::Cast& cast = shared_record<ast::Cast>(node);
  if (cast.format || cast.default_) return node;
  const auto* timestamp = std::get_if<ast::DataType::Timestamp>(&cast.to.value);
  const auto* custom = std::get_if<ast::DataType::Custom>(&cast.to.value);
  const bool date = std::holds_alternative<ast::DataType::Date>(cast.to.value);
  // Oracle's DATE holds a time of day: a timestamp.
  const auto* oracle = std::get_if<ast::DataType::Oracle>(&cast.to.value);
  const bool oracle_date =
      oracle && std::holds_alternative<ast::OracleDataType::Date>(oracle->oracle_type.value);
  const bool datetime =
      (timestamp && !timestamp->timezone) || (custom && word_equal(custom->name, "datetime")) || oracle_date;
  if (!date && !datetime) return node;
  std::vector<Expression> args;
  args.push_back(std::move(cast.this_));
  return make_named_function(date ? "DATE" : "DATETIME", std::move(args));
}

}  // namespace

TW_PASS_ROW(rewrite_date_casts_for_sqlite){
    .name = "rewrite_date_casts_for_sqlite",
    .stage = Stage::WriteSide,
    .step = 242,
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .node = date_call,
    .kinds = {Kind::Cast, Kind::TryCast},
};

}  // namespace tarnwick
