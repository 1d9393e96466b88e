// JSON_ARRAYAGG for Spark and Databricks, which have neither JSON aggregate:
// the values gathered by COLLECT_LIST and written as JSON by TO_JSON.
//   JSON_ARRAYAGG(x ABSENT ON NULL)
//     -> CASE WHEN COUNT(*) = 0 THEN NULL ELSE TO_JSON(COLLECT_LIST(x)) END
//   JSON_ARRAYAGG(x NULL ON NULL)
//     -> CASE WHEN COUNT(*) = 0 THEN NULL
//        ELSE TO_JSON(TRANSFORM(COLLECT_LIST(NAMED_STRUCT('v', x)), e -> e.v)) END
// COLLECT_LIST skips NULL values, which a struct around the value keeps,
// and TO_JSON writes a NULL element as JSON null. Over no rows COLLECT_LIST
// gives an empty array where the JSON aggregate is NULL: the count of the
// rows tells them apart. An ORDER BY whose keys name where their NULLs go
// sorts the collection as the family's ordered aggregates do (structs of
// the keys and the value, which keep NULL values: ABSENT ON NULL filters
// them out); NULL ON NULL ordered by the value alone, whose sorted
// collection drops NULLs, keeps its report, as does a key that leaves the
// place of its NULLs to the source's default. A
// FILTER of the call filters both aggregates. A call without a NULL clause,
// which keeps NULLs in some dialects and not in others, keeps its report,
// and so does JSON_OBJECTAGG: a map built from the pairs fails on a key
// seen twice where the JSON object keeps both.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/shared/json_aggregate_reading.h"
#include "transforms/spark/shapes.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Expression filtered(std::string_view name, Expression arg, const std::optional<Expression>& filter) {
  return make_aggregate_function_node(name, make_expression_list(std::move(arg)), false,
                                      filter ? std::optional<Expression>(Expression(*filter)) : std::nullopt);
}

Result<Expression> as_json_of_list(Expression node, std::optional<Expression> outer_filter,
                                   DialectType dialect) {
  if (node.is(K::JsonObjectAgg) || node.is(K::JSONObjectAgg))
    return refuse("JSON_OBJECTAGG (a map of the pairs fails on a key seen twice)", dialect);
  TW_TRY(JsonAggregateReading g, read_json_aggregate(node, dialect));
  if (!g.nulls)
    return refuse("JSON_ARRAYAGG without NULL ON NULL or ABSENT ON NULL (whether it keeps NULLs)", dialect);
  std::optional<Expression> filter = std::move(g.filter);
  if (outer_filter) filter = both_filters(std::move(filter), std::move(*outer_filter));
  Expression value = std::move(g.args.front());
  const bool absent = *g.nulls == ast::JsonNullHandling::AbsentOnNull;
  Expression list;
  if (!g.order_by.empty()) {
    // Where a key's NULLs sort is the source's (first or last, by
    // direction), which the call does not keep: only keys that name it
    // have a form.
    for (const ast::Ordered& key : g.order_by) {
      if (!key.nulls_first) return refuse("JSON_ARRAYAGG with ORDER BY without NULLS FIRST or LAST", dialect);
    }
    // Sorted by the value itself the collection leaves NULL values out;
    // any other order keeps them in the structs it sorts.
    const bool by_value = g.order_by.size() == 1 && same_tree(g.order_by.front().this_, value);
    if (by_value && !absent) return refuse("JSON_ARRAYAGG with NULL ON NULL ordered by its value", dialect);
    std::optional<Expression> kept = filter;
    if (absent && !by_value) kept = both_filters(std::move(kept), not_null_test(Expression(value)));
    TW_TRY(list, spark::sorted_collection(
                     spark::Collected{std::move(value), std::move(g.order_by), false, std::move(kept), false},
                     "JSON_ARRAYAGG", dialect_name(dialect)));
  } else if (absent) {
    list = filtered("COLLECT_LIST", std::move(value), filter);
  } else {
    Expression boxed =
        make_named_function("NAMED_STRUCT", make_expression_list(make_string_literal("v"), std::move(value)));
    ast::LambdaExpr unwrap;
    unwrap.parameters.push_back(make_identifier("e"));
    unwrap.body = make_qualified_column("e", "v");
    list = make_named_function("TRANSFORM",
                               make_expression_list(filtered("COLLECT_LIST", std::move(boxed), filter),
                                                    Expression::make<K::Lambda>(std::move(unwrap))));
  }
  Expression none = make_binary<K::Eq>(filtered("COUNT", Expression::make<K::Star>(ast::Star{}), filter),
                                       make_number_literal("0"));
  ast::Case c;
  c.whens.emplace_back(std::move(none), Expression::make<K::Null>());
  c.else_ = make_named_function("TO_JSON", make_expression_list(std::move(list)));
  return Expression::make<K::Case>(std::move(c));
}

// The aggregate named `name` at `e` or as the first argument of the call
// there (the COLLECT_LIST inside TRANSFORM).
ast::AggregateFunction* aggregate_at(Expression& e, std::string_view name) {
  if (auto* agg = e.get_if<K::AggregateFunction>()) return agg->name == name ? agg : nullptr;
  auto* call = e.get_if<K::Function>();
  if (!call || call->args.empty()) return nullptr;
  return aggregate_at(call->args.front(), name);
}

// The COUNT and COLLECT_LIST of the CASE written above, for a FILTER after it.
std::optional<std::pair<ast::AggregateFunction*, ast::AggregateFunction*>> written_aggregates(Expression& e) {
  auto* c = e.get_if<K::Case>();
  if (!c || c->operand || c->whens.size() != 1 || !c->else_) return std::nullopt;
  auto* none = std::get<0>(c->whens.front()).get_if<K::Eq>();
  auto* json = c->else_->get_if<K::Function>();
  if (!none || !json || json->name != "TO_JSON" || json->args.size() != 1) return std::nullopt;
  ast::AggregateFunction* count = aggregate_at(none->left, "COUNT");
  ast::AggregateFunction* list = aggregate_at(json->args.front(), "COLLECT_LIST");
  if (!count || !list) return std::nullopt;
  return std::pair{count, list};
}

// A FILTER written after the call (FILTER (WHERE c) of the SQL/JSON
// reading) filters the aggregates written for it, whether the call under
// it is rewritten already or not.
Result<Expression> rewrite(Expression node, const StatementContext& context) {
  const DialectType dialect = context.write_kind();
  if (!node.is(K::Filter)) return as_json_of_list(std::move(node), std::nullopt, dialect);
  auto& f = node.get<K::Filter>();
  if (is_json_aggregate(f.this_))
    return as_json_of_list(std::move(f.this_), std::move(f.expression), dialect);
  auto written = written_aggregates(f.this_);
  if (!written) return node;
  written->first->filter = both_filters(std::move(written->first->filter), Expression(f.expression));
  written->second->filter = both_filters(std::move(written->second->filter), std::move(f.expression));
  return std::move(f.this_);
}

}  // namespace

TW_PASS_ROW(spark_family_json_aggregates){
    .name = "spark_family_json_aggregates",
    .stage = Stage::DialectNodes,
    .before = {{"transform_for_spark",
                "the family's own rewrites of COLLECT_LIST see the calls written here"},
               {"transform_for_databricks",
                "the family's own rewrites of COLLECT_LIST see the calls written here"}},
    .action = Action::Node,
    .write = DialectSet{DialectType::Spark, DialectType::Databricks},
    .dialects = DialectSet{DialectType::Spark, DialectType::Databricks},
    .node = rewrite,
    .kinds = {K::Filter, K::JsonArrayAgg, K::JSONArrayAgg},
};

}  // namespace tarnwick
