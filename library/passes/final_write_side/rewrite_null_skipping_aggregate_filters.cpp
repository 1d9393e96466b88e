// FILTER (WHERE c) of the aggregates that skip NULLs, for MySQL and Hive,
// which have no FILTER clause: agg(x) FILTER (WHERE c) becomes agg(CASE WHEN c THEN x
// END) and COUNT(*) FILTER (WHERE c) becomes COUNT(CASE WHEN c THEN 1 END),
// exact as a failing row gives NULL, which these aggregates skip. An
// aggregate where a NULL counts keeps its FILTER and is reported.
#include "transforms/pass_row.h"
#include "transforms/tsql/aggregate_filter.h"

namespace tarnwick {

TW_PASS_ROW(rewrite_null_skipping_aggregate_filters){
    .name = "rewrite_null_skipping_aggregate_filters",
    .stage = Stage::FinalWriteSide,
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL, DialectType::Hive},
    .node = node_only<null_skipping_aggregate_filter_to_case_callback>,
    .kinds = kAggregateFilterKinds | KindSet{Kind::PercentileCont, Kind::PercentileDisc},
    // Work only where a FILTER clause stands: an aggregate's, or a Filter
    // node around a call.
    .needs = {Kind::Filter},
};

}  // namespace tarnwick
