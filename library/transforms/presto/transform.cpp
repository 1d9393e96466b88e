// The Presto target's node rewrites: calls through the Presto call rewrite,
// integer division as a truncated floating division, string aggregation as
// ARRAY_JOIN over ARRAY_AGG, a DELETE without its table alias, and variant
// JSON extraction with a JSONPath.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/postgres/aggregate_calls.h"
#include "transforms/presto/call_rewrites.h"
#include "transforms/presto/qualifiers.h"
#include "transforms/shared/name_lookup.h"
#include "transforms/shared/time_travel.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Expression cast_to(Expression x, ast::DataType to) {
  ast::Cast c;
  c.this_ = std::move(x);
  c.to = std::move(to);
  return make_cast_node(std::move(c));
}

// a DIV b as CAST(TRUNCATE(CAST(a AS DOUBLE) / b) AS INTEGER): a cast of a
// DOUBLE to INTEGER rounds, and integer division truncates toward zero.
Expression int_div(Expression node) {
  auto& d = node.get<K::IntDiv>();
  Expression quotient = make_binary<K::Div>(
      cast_to(std::move(d.this_), ast::DataType{ast::DataType::Double{}}), std::move(d.expression));
  std::vector<Expression> args;
  args.push_back(std::move(quotient));
  return cast_to(make_named_function("TRUNCATE", std::move(args)),
                 ast::DataType{ast::DataType::Int{std::nullopt, true}});
}

Result<Expression> aggregate(Expression node) {
  auto& agg = node.get<K::AggregateFunction>();
  if (agg.args.empty()) return node;
  const UpperKey upper(agg.name);
  const std::string_view name = upper.view();
  if (name == "COUNT_IF")
    return make_count_if_sum(std::move(agg.args.front()), agg.distinct, std::move(agg.filter));
  if (name == "ANY_VALUE") return make_named_function("ARBITRARY", std::move(agg.args));
  if (name == "LISTAGG" || name == "STRING_AGG" || name == "GROUP_CONCAT") {
    return aggregate_as_array_join(std::move(agg), name, "presto");
  }
  // VAR is the sample variance, as VARIANCE is.
  if (name == "VAR" || name == "VARIANCE") {
    ast::AggregateFunction renamed;
    renamed.name = "VAR_SAMP";
    renamed.args = std::move(agg.args);
    renamed.distinct = agg.distinct;
    renamed.filter = std::move(agg.filter);
    return Expression::make<K::AggregateFunction>(std::move(renamed));
  }
  return node;
}

// Presto's DELETE takes no table alias: the alias goes, and the condition's
// columns qualified by it lose the qualifier (inside a subquery they are
// qualified by the table's name, so a correlation stays one).
Expression delete_without_alias(Expression node) {
  auto& d = node.get<K::Delete>();
  std::optional<ast::Identifier> alias = std::move(d.alias);
  if (!alias && d.table.alias) alias = std::move(d.table.alias);
  d.alias.reset();
  d.table.alias.reset();
  d.alias_explicit_as = false;
  if (!alias) return node;
  if (d.where_clause)
    d.where_clause->this_ = strip_column_qualifiers(std::move(d.where_clause->this_), *alias, d.table.name);
  return node;
}

Expression variant_extract(Expression node) {
  auto& j = node.get<K::JSONExtract>();
  if (!j.variant_extract) return node;
  ast::JsonExtractFunc e;
  e.this_ = std::move(j.this_);
  e.path = bigquery_json_path(std::move(j.expression));
  return Expression::make<K::JsonExtract>(std::move(e));
}

// The length in bytes (MySQL's LENGTH): of the text's UTF-8 form, or of a
// value cast to bytes as it stands (TO_UTF8 takes only text).
Expression byte_length(Expression node) {
  Expression x = std::move(node.get<K::ByteLength>().this_);
  using DT = ast::DataType;
  const auto* cast = x.get_if<K::Cast>();
  const bool bytes =
      cast && (cast->to.is<DT::VarBinary>() || cast->to.is<DT::Binary>() || cast->to.is<DT::Blob>());
  if (!bytes) x = make_named_function("TO_UTF8", make_expression_list(std::move(x)));
  return make_named_function("LENGTH", make_expression_list(std::move(x)));
}

Result<Expression> rewrite(Expression node) {
  switch (node.kind()) {
    case K::Function:
      return rewrite_presto_function(std::move(node.get<K::Function>()));
    case K::AggregateFunction:
      return aggregate(std::move(node));
    case K::IntDiv:
      return int_div(std::move(node));
    case K::GroupConcat:
    case K::StringAgg:
    case K::ListAgg:
      return string_aggregation_as_array_join(std::move(node), "presto");
    case K::WithinGroup: {
      // LISTAGG(x, s) WITHIN GROUP (ORDER BY y): the order goes into the
      // ARRAY_AGG the values are joined from.
      auto& w = node.get<K::WithinGroup>();
      auto* list = w.this_.get_if<K::ListAgg>();
      if (!list) return node;
      if (!list->order_by) list->order_by.emplace();
      for (ast::Ordered& o : w.order_by) list->order_by->push_back(std::move(o));
      return string_aggregation_as_array_join(std::move(w.this_), "presto");
    }
    case K::Delete:
      return delete_without_alias(std::move(node));
    case K::JSONExtract:
      return variant_extract(std::move(node));
    case K::ByteLength:
      return byte_length(std::move(node));
    case K::Table:
      return time_travel_as_of(std::move(node), "presto", TimeTravelPoint::TimestampValue);
    case K::ArrayAgg: {
      auto& a = node.get<K::ArrayAgg>();
      return limited_array_agg_as_slice(std::move(node), a.limit, "presto");
    }
    case K::Interval:
      return interval_in_family_form(std::move(node), "presto");
    case K::Lateral:
      return report_lateral_table_call(std::move(node), "presto");
    default:
      return rewrite_presto_family_node(std::move(node));
  }
}

}  // namespace

TW_PASS_ROW(transform_for_presto){
    .name = "transform_for_presto",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::Presto},
    .dialects = DialectSet{DialectType::Presto},
    .node = node_only<rewrite>,
    .kinds = {K::Function,    K::AggregateFunction,
              K::IntDiv,      K::GroupConcat,
              K::StringAgg,   K::ListAgg,
              K::WithinGroup, K::Delete,
              K::JSONExtract, K::ILike,
              K::IfNull,      K::Nvl,
              K::Coalesce,    K::SafeCast,
              K::Explode,     K::ExplodeOuter,
              K::Table,       K::ArrayAgg,
              K::Interval,    K::Update,
              K::Select,      K::Lateral,
              K::ByteLength,  K::Literal},
};

}  // namespace tarnwick
