// Reading a dialect whose CAST of a double to an integer rounds it to the
// nearest, a half to the even neighbour (CAST(2.5E0 AS INTEGER) is 2,
// CAST(3.5E0 AS INTEGER) 4), for ClickHouse, whose CAST truncates: an
// operand the text shows to be a double is rounded first with roundBankers,
// which takes a half to the even neighbour as those casts do. Literals are
// left to round_integer_casts_for_truncating_targets, which writes the
// integer they round to; a column of unknown type may hold text or an
// exact number, and is kept as written.
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/shared/integer_types.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> round_double_first(Expression node, const StatementContext& ctx) {
  ast::Cast& cast = shared_record<ast::Cast>(node);
  if (!integer_cast_target(cast.to) || cast.format || cast.default_) return node;
  if (!normalization_features(ctx.read_kind()).double_casts_half_even) return node;
  if (integer_division_operand_kind(cast.this_) != NumericKind::Float) return node;
  std::vector<Expression> args;
  args.push_back(std::move(cast.this_));
  cast.this_ = make_named_function("roundBankers", std::move(args));
  return node;
}

}  // namespace

TW_PASS_ROW(round_double_casts_for_clickhouse){
    .name = "round_double_casts_for_clickhouse",
    .stage = Stage::SourceSide,
    .after = {{"round_integer_casts_for_truncating_targets",
               "the literals are rounded there; what is left here is a double of another form"}},
    .action = Action::Node,
    .read = DialectSet::all().without(kTruncatingIntegerCasts),
    .write = DialectSet{D::ClickHouse},
    .node = round_double_first,
    .kinds = {Kind::Cast, Kind::TryCast},
};

}  // namespace tarnwick
