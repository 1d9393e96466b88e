// The Athena target's node rewrites: Trino's, less the ones Athena's engine
// version lacks, and COUNT_IF as a sum of a CASE.
#include "transforms/trino/transform.h"
#include "transforms/pass_row.h"

namespace tarnwick {

TW_PASS_ROW(transform_for_athena){
    .name = "transform_for_athena",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::Athena},
    .dialects = DialectSet{DialectType::Athena},
    .node = node_only<rewrite_athena_node>,
    .kinds = {Kind::ILike,   Kind::IfNull,       Kind::Nvl,        Kind::Coalesce,          Kind::SafeCast,
              Kind::Explode, Kind::ExplodeOuter, Kind::CountIf,    Kind::GroupConcat,       Kind::StringAgg,
              Kind::ListAgg, Kind::Function,     Kind::ByteLength, Kind::AggregateFunction, Kind::ArrayAgg,
              Kind::Table,   Kind::Interval,     Kind::Update,     Kind::AlterTable,        Kind::Select,
              Kind::Lateral, Kind::Literal},
};

}  // namespace tarnwick
