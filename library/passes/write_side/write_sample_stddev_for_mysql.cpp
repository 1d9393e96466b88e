// Writing MySQL from another dialect: the source's STDDEV is the sample
// standard deviation, where MySQL's STDDEV (and STD) is the population's;
// it is written STDDEV_SAMP. MySQL's own STDDEV, read as MySQL, stays.
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/aggregate_functions.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

inline constexpr DialectSet kPopulationStddev{DialectType::MySQL, DialectType::TiDB};

Result<Expression> sample_stddev(Expression node, const StatementContext&) {
  return Expression::make<Kind::StddevSamp>(std::move(node.get<Kind::Stddev>()));
}

}  // namespace

TW_PASS_ROW(write_sample_stddev_for_mysql){
    .name = "write_sample_stddev_for_mysql",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet::all().without(kPopulationStddev),
    .write = kPopulationStddev,
    .node = sample_stddev,
    .kinds = {Kind::Stddev},
    .shares_walk = true,
};

}  // namespace tarnwick
