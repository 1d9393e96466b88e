// Reading a dialect whose CAST of a fraction to an integer rounds it half away
// from zero for Hive, Spark or T-SQL, whose CAST truncates: an operand the text
// shows to be an exact fraction (a decimal literal, a DECIMAL cast, arithmetic
// of these) is rounded first, CAST(ROUND(x, 0) AS INT); their ROUND takes an
// exact half away from zero too. A column of unknown type, and a double (whose
// cast the source may round to the even neighbour), are kept as written.
#include <string>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/shared/integer_types.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> round_exact_fraction(Expression node, const StatementContext&) {
  ast::Cast& cast = shared_record<ast::Cast>(node);
  if (!integer_cast_target(cast.to) || cast.format || cast.default_) return node;
  if (integer_division_operand_kind(cast.this_) != NumericKind::Decimal) return node;
  ast::RoundFunc round;
  round.this_ = std::move(cast.this_);
  round.decimals = make_number_literal(std::string("0"));
  cast.this_ = Expression::make<Kind::Round>(std::move(round));
  return node;
}

}  // namespace

TW_PASS_ROW(round_integer_casts_for_truncating_targets){
    .name = "round_integer_casts_for_truncating_targets",
    .stage = Stage::SourceSide,
    .after = {"read_mysql_json_object_null_keys", "the two touch no pair in common"},
    .action = Action::Node,
    .read = DialectSet::all().without(kTruncatingIntegerCasts),
    .write = DialectSet{D::Hive, D::Spark, D::Databricks, D::TSQL, D::Fabric},
    .node = round_exact_fraction,
    .kinds = {Kind::Cast, Kind::TryCast},
};

}  // namespace tarnwick
