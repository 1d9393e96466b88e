// The write-side transform of Spark: generic calls through Spark's call
// rewrite, string and logical aggregates as Spark's collection aggregates,
// character casts as STRING, TRIM with characters in its standard form,
// dollar parameters in brace form, variant JSON extraction as
// GET_JSON_OBJECT, a table read at a point in time as TIMESTAMP AS OF,
// AT TIME ZONE reported, and the node rewrites the Spark family shares.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/shared/aggregate_calls.h"
#include "transforms/shared/time_travel.h"
#include "transforms/spark/column_changes.h"
#include "transforms/spark/data_types.h"
#include "transforms/spark/function_calls.h"
#include "transforms/spark/shapes.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Error unsupported(std::string feature) { return refuse(std::move(feature), "spark"); }

// The string aggregates join the collected values: COLLECT_LIST alone
// returns an array, not the string they return. The values are collected
// in their order where a sorted collection gives it, with their FILTER.
Result<Expression> rewrite_aggregate(Expression node) {
  ast::AggregateFunction& a = node.get<K::AggregateFunction>();
  if (a.args.empty()) return node;
  const UpperKey name(a.name);
  const std::string_view upper = name.view();
  const bool joins = upper == "LISTAGG" || upper == "STRING_AGG" || upper == "GROUP_CONCAT";
  if (joins || upper == "ARRAY_AGG") {
    std::optional<Expression> separator;
    if (joins && a.args.size() > 1) separator = std::move(a.args.back());
    spark::Collected c{std::move(a.args.front()), std::move(a.order_by), a.distinct, std::move(a.filter),
                       a.limit.has_value()};
    if (!joins) return spark::sorted_collection(std::move(c), upper, "spark");
    return spark::joined_collection(std::move(c), std::move(separator), upper, "spark");
  }
  if (upper == "LIST" && a.args.size() == 1) return spark::null_keeping_list(a, "spark");
  if (upper == "LOGICAL_OR") {
    a.name = "BOOL_OR";
    return node;
  }
  return node;
}

// ARRAY_AGG as COLLECT_LIST with its DISTINCT and FILTER, sorted for its
// ORDER BY where it can be.
Result<Expression> collect_list(Expression node) {
  ast::AggFunc& a = node.get<K::ArrayAgg>();
  return spark::sorted_collection(spark::Collected{std::move(a.this_), std::move(a.order_by), a.distinct,
                                                   std::move(a.filter), a.limit.has_value()},
                                  "ARRAY_AGG", "spark");
}

Expression variant_extract(Expression node) {
  ast::JSONExtract& j = node.get<K::JSONExtract>();
  if (!j.variant_extract) return node;
  std::vector<Expression> args;
  args.push_back(std::move(j.this_));
  // The variant path (a.b) as the JSONPath GET_JSON_OBJECT reads ($.a.b);
  // a path that already starts at the root stays as it is.
  args.push_back(bigquery_json_path(std::move(j.expression)));
  return make_named_function("GET_JSON_OBJECT", std::move(args));
}

// $name as the ${name} Spark substitutes. A numbered $1 stays: Spark binds
// no ${1}, and the generator writes the positional `?` for it.
Expression brace_parameter(Expression node) {
  ast::Parameter& p = node.get<K::Parameter>();
  if (p.style != ast::ParameterStyle::Dollar || p.index) return node;
  p.style = ast::ParameterStyle::DollarBrace;
  return node;
}

// An array joined to the rows before it needs LATERAL VIEW, which the
// source-side passes write for the cross joins they recognise; the EXPLODE
// that an UNNEST became cannot stand as the right side of a join.
Result<Expression> check_joined_arrays(Expression node) {
  for (const ast::Join& join : node.get<K::Select>().joins) {
    const Expression* side = &join.this_;
    if (const auto* alias = side->get_if<K::Alias>()) side = &alias->this_;
    if (side->is(K::Explode)) return unsupported("UNNEST");
  }
  return node;
}

// A date-time moved by a count of a unit: DATE_ADD and DATE_SUB take days
// alone (a count, not an interval) and give a DATE, TIMESTAMPADD takes the
// unit and keeps a TIMESTAMP's time of day.
Expression moved_date(Expression node) {
  const bool back = node.is(K::DateSub);
  ast::DateAddFunc& d = back ? node.get<K::DateSub>() : node.get<K::DateAdd>();
  if (d.unit == ast::IntervalUnit::Day && !spark::shown_timestamp(d.this_)) {
    return make_named_function(back ? "DATE_SUB" : "DATE_ADD",
                               make_expression_list(std::move(d.this_), std::move(d.interval)));
  }
  Expression amount = std::move(d.interval);
  if (back) {
    ast::UnaryOp neg;
    neg.this_ =
        amount.is(K::Column) || amount.is(K::Literal) ? std::move(amount) : make_paren(std::move(amount));
    amount = Expression::make<K::Neg>(std::move(neg));
  }
  return make_named_function(
      "TIMESTAMPADD", make_expression_list(make_identifier_expression(std::string(spark::unit_word(d.unit))),
                                           std::move(amount), std::move(d.this_)));
}

template <Kind C>
Expression with_spark_type(Expression node) {
  ast::Cast& cast = node.get<C>();
  cast.to = map_spark_data_type(std::move(cast.to));
  return node;
}

Result<Expression> transform_for_spark(Expression node) {
  switch (node.kind()) {
    case K::Function:
      return rewrite_spark_function(std::move(node));
    case K::AggregateFunction:
      return rewrite_aggregate(std::move(node));
    case K::ArrayAgg:
      return collect_list(std::move(node));
    case K::GroupConcat:
    case K::StringAgg:
    case K::ListAgg: {
      TW_TRY(Expression call, string_aggregate_as_call(std::move(node), "spark"));
      return rewrite_aggregate(std::move(call));
    }
    case K::Cast:
      return with_spark_type<K::Cast>(std::move(node));
    case K::TryCast:
      return with_spark_type<K::TryCast>(std::move(node));
    case K::SafeCast:
      return with_spark_type<K::TryCast>(make_try_cast_node(std::move(node.get<K::SafeCast>())));
    case K::Trim: {
      ast::TrimFunc& t = node.get<K::Trim>();
      if (t.characters) t.sql_standard_syntax = true;
      return node;
    }
    case K::Parameter:
      return brace_parameter(std::move(node));
    case K::DateAdd:
    case K::DateSub:
      return moved_date(std::move(node));
    case K::JSONExtract:
      return variant_extract(std::move(node));
    case K::Select:
      return check_joined_arrays(std::move(node));
    case K::Table:
      return time_travel_as_of(std::move(node), "spark");
    case K::JsonObject:
      return spark::json_object_as_struct_json(std::move(node), "spark");
    case K::AtTimeZone:
    case K::FromTimeZone:
      // Spark reads no AT TIME ZONE; the shifts it has a call for were
      // rewritten by the normalization before this.
      return unsupported("AT TIME ZONE");
    case K::CreateTable:
      return spark::like_without_external(std::move(node));
    case K::AlterTable:
      return spark::column_changes_in_form(std::move(node), spark::ColumnChangeForm::AlterColumn, "spark");
    case K::Interval: {
      // INTERVAL n MONTH with a column: the interval literal holds a
      // constant only, so the amount multiplies one unit.
      const ast::Interval& interval = node.get<K::Interval>();
      if (!spark::run_time_interval(interval)) return node;
      if (std::optional<Expression> product = spark::interval_amount_product(interval)) return *product;
      return unsupported("INTERVAL of a column or an expression in a unit below the second");
    }
    default:
      return spark::rewrite_shared_node(std::move(node));
  }
}

}  // namespace

TW_PASS_ROW(transform_for_spark){
    .name = "transform_for_spark",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::Spark},  // the write side only: not when Spark is read
    .dialects = DialectSet{DialectType::Spark},
    .node = node_only<transform_for_spark>,
    .kinds = {K::Function,    K::AggregateFunction,
              K::ArrayAgg,    K::GroupConcat,
              K::StringAgg,   K::ListAgg,
              K::Cast,        K::TryCast,
              K::SafeCast,    K::Trim,
              K::Parameter,   K::JSONExtract,
              K::Select,      K::Concat,
              K::IfNull,      K::Nvl,
              K::Random,      K::Unnest,
              K::Table,       K::JsonObject,
              K::AtTimeZone,  K::FromTimeZone,
              K::AlterTable,  K::Interval,
              K::DateAdd,     K::DateSub,
              K::CreateTable, K::Literal},
};

}  // namespace tarnwick
