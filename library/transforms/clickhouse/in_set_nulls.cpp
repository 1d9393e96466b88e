// ClickHouse's IN leaves the NULLs of its set out (1 IN (NULL, 2) is 0, and
// 1000 NOT IN (SELECT b ...) is 1 where b holds a NULL), where the other
// dialects' IN is NULL when no element matches and one is NULL. Read from
// those dialects, the IN keeps their NULL (transform.cpp writes the forms);
// read from ClickHouse, it means what ClickHouse gives and is left alone.
// It runs before the ClickHouse pipeline, whose IN spelling it also writes.
#include "dialect_set.h"
#include "transforms/clickhouse/clickhouse_rewrites.h"
#include "transforms/pass_row.h"

namespace tarnwick {

TW_PASS_ROW(keep_in_set_nulls_for_clickhouse){
    .name = "keep_in_set_nulls_for_clickhouse",
    .stage = Stage::WriteSide,
    .after = {"report_unbounded_text_comparisons",
              "that report judges the IN as read, before it is written as comparisons"},
    .action = Action::Node,
    .read = DialectSet::all().without(DialectSet{DialectType::ClickHouse}),
    .write = DialectSet{DialectType::ClickHouse},
    .node = node_only<keep_in_set_nulls_for_clickhouse>,
    .kinds = {Kind::In},
};

}  // namespace tarnwick
