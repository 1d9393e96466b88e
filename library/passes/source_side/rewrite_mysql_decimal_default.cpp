// MySQL's DECIMAL without a precision is DECIMAL(10, 0): a cast to it rounds
// to a whole number, where another dialect's DECIMAL keeps the fraction (or
// takes a scale of its own). The casts written in the statement get the
// precision and scale; the casts rewrites make later are not touched.
#include <utility>
#include <variant>

#include "dialect_set.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> whole_decimal(Expression node, const StatementContext&) {
  auto& cast = shared_record<ast::Cast>(node);
  auto* dec = std::get_if<ast::DataType::Decimal>(&cast.to.value);
  if (dec && !dec->precision) {
    dec->precision = 10;
    dec->scale = 0;
  }
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_mysql_decimal_default){
    .name = "rewrite_mysql_decimal_default",
    .stage = Stage::SourceSide,
    .before = {"cast_call_operands_for_postgres",
               "only the casts of the statement as read take the default; that row adds casts of its own"},
    .action = Action::Node,
    .read = DialectSet{D::MySQL, D::SingleStore},
    .relation = Relation::Different,
    .node = whole_decimal,
    .kinds = {Kind::Cast, Kind::TryCast},
    .shares_walk = true,
};

}  // namespace tarnwick
