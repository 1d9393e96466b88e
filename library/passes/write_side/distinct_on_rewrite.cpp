// DISTINCT ON emulated through a row number for every target but postgresql
// and duckdb, on every SELECT of the statement (T-SQL's and Fabric's in the
// walk of their SELECT rewrite, rewrite_date_bucket_for_tsql); the targets' NULL ordering
// chooses how descending keys place their NULLs.
#include "expressions/nodes/queries.h"
#include "generator/core/features.h"
#include "parser/core/features.h"
#include "passes/rewrites.h"
#include "transforms/dialect_groups.h"
#include "transforms/distinct_on/distinct_on.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

using D = DialectType;

namespace {

// A target may put the NULL key first by an extra key for the sources that
// mark their NULL key (`distinct_on_null_key_first_when_marked`). Between two
// dialects the normalization has written the ORDER BY in the target's terms
// (NULLS FIRST / LAST or a NULL key where the placements differ, nothing
// where they agree): the window orders as the query does, a key added again
// would be written twice or put a source's NULLs last first. Read and written
// alike, a target that cannot write NULLS FIRST puts the NULL key first by an
// extra key.
DistinctOnNulls nulls_mode(DialectType write, DialectType read) {
  if (generator_features(write).distinct_on_null_key_first_when_marked &&
      parser_features(read).distinct_on_null_key_first)
    return DistinctOnNulls::NullKeyFirst;
  if (read != write) return DistinctOnNulls::AsWritten;
  if (generator_features(write).nulls_first_unwritten) return DistinctOnNulls::NullKeyFirst;
  if (generator_features(write).descending_keys_nulls_first) return DistinctOnNulls::AsWritten;
  return DistinctOnNulls::NullsFirst;
}

}  // namespace

Result<Expression> rewrite_distinct_on_node(Expression node, const StatementContext& context) {
  if (const auto* s = node.get_if<Kind::Select>(); !s || !s->distinct_on || s->distinct_on->empty()) {
    return untouched(std::move(node));
  }
  return distinct_on_to_row_number(std::move(node), nulls_mode(context.write_kind(), context.read_kind()),
                                   context.write_kind());
}

TW_PASS_ROW(distinct_on_rewrite){
    .name = "distinct_on_rewrite",
    .stage = Stage::WriteSide,
    .after = {{"rewrite_bigquery_select_for_redshift", "both can change a Select, from bigquery to redshift"},
              {"rewrite_bigquery_unnest_select",
               "both can change a Select, from bigquery to spark, trino, presto and 2 more"},
              {"rewrite_unnest_joins_for_trino", "shares the walk of the node rows before it"}},
    .action = Action::Node,
    // T-SQL's SELECT rewrite hands its SELECTs over (rewrite_date_bucket_for_tsql).
    .write = DialectSet::all().without(DialectSet{D::PostgreSQL, D::DuckDB}).without(kTsqlFamily),
    .node = rewrite_distinct_on_node,
    .kinds = {Kind::Select},
    // It reads only the SELECT it is handed and what lies below it.
    .shares_walk = true,
};

}  // namespace tarnwick
