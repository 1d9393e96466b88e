// The write-side transform of Hive: generic calls by their name (the
// family's root call table, `kHiveCalls`), ILIKE through LOWER, SAFE_CAST as
// CAST, the string and array aggregates, time travel reported, and the node
// rewrites the Spark family shares.
#include <string>
#include <utility>

#include "expressions/nodes/core_functions.h"
#include "transforms/pass_row.h"
#include "transforms/shared/aggregate_calls.h"
#include "transforms/shared/time_travel.h"
#include "transforms/spark/family_calls.h"
#include "transforms/spark/shapes.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Expression lower_of(Expression e) {
  ast::UnaryFunc lower;
  lower.this_ = std::move(e);
  return Expression::make<K::Lower>(std::move(lower));
}

// ARRAY_AGG as COLLECT_LIST and the string aggregates joined from it; the
// DISTINCT flag stays. Hive has no FILTER, ordered or limited aggregates.
Result<Expression> rewrite_aggregate(Expression node) {
  ast::AggregateFunction& a = node.get<K::AggregateFunction>();
  if (a.args.empty()) return node;
  const UpperKey name(a.name);
  const std::string_view upper = name.view();
  const bool joins = upper == "STRING_AGG" || upper == "LISTAGG" || upper == "GROUP_CONCAT";
  if (!joins && upper != "ARRAY_AGG") return node;
  if (a.filter || !a.order_by.empty() || a.limit)
    return Error::unsupported(std::string(upper) + " with FILTER, ORDER BY or LIMIT", "hive");
  if (joins) return spark::concat_ws_of_collected(upper, std::move(a.args), a.distinct);
  ast::Function collect = make_function("COLLECT_LIST", std::move(a.args));
  collect.distinct = a.distinct;
  return Expression::make<K::Function>(std::move(collect));
}

Result<Expression> transform_for_hive(Expression node) {
  switch (node.kind()) {
    case K::Function:
      return spark::rewrite_family_call(spark::kHiveCalls, std::move(node));
    case K::AggregateFunction:
      return rewrite_aggregate(std::move(node));
    case K::GroupConcat:
    case K::StringAgg:
    case K::ListAgg: {
      TW_TRY(Expression call, string_aggregate_as_call(std::move(node), "hive"));
      return rewrite_aggregate(std::move(call));
    }
    case K::ILike: {
      ast::LikeOp like = std::move(node.get<K::ILike>());
      like.left = lower_of(std::move(like.left));
      like.right = lower_of(std::move(like.right));
      like.inferred_type.reset();
      return make_like_node(std::move(like));
    }
    case K::SafeCast:
      return make_cast_node(std::move(node.get<K::SafeCast>()));
    case K::Table:
      // Hive's tables keep no versions to read.
      return refuse_time_travel(std::move(node), "hive");
    default:
      return spark::rewrite_shared_node(std::move(node));
  }
}

}  // namespace

TW_PASS_ROW(transform_for_hive){
    .name = "transform_for_hive",
    .stage = Stage::DialectNodes,
    .after = {"sqlite_calls_nodes", "the per-node transforms stand in the order of their dialects"},
    .action = Action::Node,
    .write = DialectSet{DialectType::Hive},  // the write side only: not when Hive is read
    .dialects = DialectSet{DialectType::Hive},
    .node = node_only<transform_for_hive>,
    .kinds = {K::Function, K::AggregateFunction, K::GroupConcat, K::StringAgg, K::ListAgg, K::ILike,
              K::SafeCast, K::Concat, K::IfNull, K::Nvl, K::Random, K::Unnest, K::Table},
    .walk = NodeWalk::EveryNode,
};

}  // namespace tarnwick
