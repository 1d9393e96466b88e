// The JSON aggregates for the Trino family (Presto, Trino, Dune, Athena), which
// has neither JSON_ARRAYAGG nor JSON_OBJECTAGG: the values gathered by the
// family's own aggregate and the result cast to JSON.
//   JSON_ARRAYAGG(x ORDER BY y NULL ON NULL)   -> CAST(ARRAY_AGG(x ORDER BY y) AS JSON)
//   JSON_ARRAYAGG(x ABSENT ON NULL)            -> CAST(ARRAY_AGG(x) FILTER (WHERE x IS NOT NULL) AS JSON)
//   JSON_OBJECTAGG(KEY k VALUE v)              -> CAST(MAP_AGG(k, v) AS JSON)
//   JSON_OBJECTAGG(KEY k VALUE v ABSENT ON NULL)
//                                              -> CAST(MAP_AGG(k, v) FILTER (WHERE v IS NOT NULL) AS JSON)
// ARRAY_AGG keeps NULL elements, and the cast of an array or a map writes
// them as JSON null; both aggregates are NULL over no rows, as the JSON
// aggregates are. A FILTER of the source stays the aggregate's, beside the
// one that leaves NULL values out. An array aggregate that names neither
// NULL ON NULL nor ABSENT ON NULL keeps its report: the dialects differ on
// whether it keeps NULLs. An object aggregate without one keeps its NULL
// values, as every dialect's does. UNIQUE KEYS, RETURNING and STRICT have
// no place in the cast and keep the report too.
#include <optional>
#include <string>
#include <utility>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/shared/json_aggregate_reading.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Result<Expression> as_cast_of_aggregate(Expression node, std::optional<Expression> outer_filter,
                                        DialectType dialect) {
  TW_TRY(JsonAggregateReading g, read_json_aggregate(node, dialect));
  if (!g.nulls)
    return refuse("JSON_ARRAYAGG without NULL ON NULL or ABSENT ON NULL (whether it keeps NULLs)", dialect);
  std::optional<Expression> filter = std::move(g.filter);
  if (outer_filter) filter = both_filters(std::move(filter), std::move(*outer_filter));
  if (*g.nulls == ast::JsonNullHandling::AbsentOnNull)
    filter = both_filters(std::move(filter), not_null_test(Expression(g.args.back())));
  ast::AggregateFunction agg;
  agg.name = g.object ? "MAP_AGG" : "ARRAY_AGG";
  agg.args = std::move(g.args);
  agg.order_by = std::move(g.order_by);
  agg.filter = std::move(filter);
  ast::Cast cast;
  cast.this_ = Expression::make<K::AggregateFunction>(std::move(agg));
  cast.to = ast::DataType(ast::DataType::Json{});
  return make_cast_node(std::move(cast));
}

// The aggregate inside the cast written above, for the FILTER after it.
ast::AggregateFunction* cast_aggregate(Expression& e) {
  auto* cast = e.get_if<K::Cast>();
  if (!cast || !cast->to.get_if<ast::DataType::Json>()) return nullptr;
  auto* agg = cast->this_.get_if<K::AggregateFunction>();
  if (!agg || (agg->name != "ARRAY_AGG" && agg->name != "MAP_AGG")) return nullptr;
  return agg;
}

// A FILTER written after the call (FILTER (WHERE c) of the SQL/JSON
// reading) goes into the aggregate it filters, whether the call under it
// is rewritten already or not.
Result<Expression> rewrite(Expression node, const StatementContext& context) {
  const DialectType dialect = context.write_kind();
  if (!node.is(K::Filter)) return as_cast_of_aggregate(std::move(node), std::nullopt, dialect);
  auto& f = node.get<K::Filter>();
  if (is_json_aggregate(f.this_))
    return as_cast_of_aggregate(std::move(f.this_), std::move(f.expression), dialect);
  ast::AggregateFunction* agg = cast_aggregate(f.this_);
  if (!agg) return node;
  agg->filter = both_filters(std::move(agg->filter), std::move(f.expression));
  return std::move(f.this_);
}

}  // namespace

TW_PASS_ROW(presto_family_json_aggregates){
    .name = "presto_family_json_aggregates",
    .stage = Stage::DialectNodes,
    .before = {{"transform_for_presto",
                "the family's own rewrites of ARRAY_AGG and MAP_AGG see the calls written here"},
               {"transform_for_trino",
                "the family's own rewrites of ARRAY_AGG and MAP_AGG see the calls written here"},
               {"transform_for_athena",
                "the family's own rewrites of ARRAY_AGG and MAP_AGG see the calls written here"}},
    .action = Action::Node,
    .write = DialectSet{DialectType::Presto, DialectType::Trino, DialectType::Dune, DialectType::Athena},
    .dialects = DialectSet{DialectType::Presto, DialectType::Trino, DialectType::Dune, DialectType::Athena},
    .node = rewrite,
    .kinds = {K::Filter, K::JsonArrayAgg, K::JSONArrayAgg, K::JsonObjectAgg, K::JSONObjectAgg},
};

}  // namespace tarnwick
