// The write-side transform of Databricks: generic calls by their name
// (function_calls.cpp), string and array aggregates as COLLECT_LIST, date
// arithmetic as DATE_ADD, typed literals inside casts, a table read at a
// point in time as TIMESTAMP AS OF, AT TIME ZONE reported, and the node
// rewrites the Spark family shares.
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/databricks/function_calls.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/shared/aggregate_calls.h"
#include "transforms/shared/time_travel.h"
#include "transforms/spark/column_changes.h"
#include "transforms/spark/shapes.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using Unit = ast::IntervalUnit;

// DATE_ADD(d, n) for days, DATE_ADD(UNIT, n, d) for any other unit and for
// the days of a moment with a time of day, which DATE_ADD(d, n) makes a DATE.
Expression date_add_call(Unit unit, Expression date, Expression amount) {
  std::vector<Expression> args;
  if (unit == Unit::Day && !spark::shown_timestamp(date)) {
    args.push_back(std::move(date));
    args.push_back(std::move(amount));
  } else {
    args.push_back(make_identifier_expression(std::string(spark::unit_word(unit))));
    args.push_back(std::move(amount));
    args.push_back(std::move(date));
  }
  return make_named_function("DATE_ADD", std::move(args));
}

// A string amount that is a whole decimal number becomes that number, so
// that it can be negated.
Expression numeric_amount(Expression amount) {
  const std::string* text = spark::string_text(amount);
  if (!text || text->empty()) return amount;
  std::string_view digits = *text;
  if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
  if (digits.empty()) return amount;
  for (char c : digits) {
    if (c < '0' || c > '9') return amount;
  }
  std::int64_t value = 0;
  const std::string_view whole = *text;
  const char* begin = whole.data() + (whole.front() == '+' ? 1 : 0);
  const auto [end, ec] = std::from_chars(begin, whole.data() + whole.size(), value);
  if (ec != std::errc() || end != whole.data() + whole.size()) return amount;
  return make_number_literal(*text);
}

Expression negated(Expression e) {
  ast::UnaryOp neg;
  neg.this_ = std::move(e);
  return Expression::make<K::Neg>(std::move(neg));
}

// The string and array aggregates as COLLECT_LIST; its DISTINCT and FILTER
// stay with the collection, which is sorted for an ORDER BY where it can be
// (`spark::sorted_collection`). A row limit cannot be carried.
Result<Expression> rewrite_aggregate(Expression node) {
  ast::AggregateFunction& a = node.get<K::AggregateFunction>();
  if (a.args.empty()) return node;
  const UpperKey name(a.name);
  const std::string_view upper = name.view();
  const bool joins = upper == "STRING_AGG" || upper == "LISTAGG" || upper == "GROUP_CONCAT";
  if (joins || upper == "ARRAY_AGG") {
    std::optional<Expression> separator;
    if (joins && a.args.size() > 1) separator = std::move(a.args.back());
    spark::Collected c{std::move(a.args.front()), std::move(a.order_by), a.distinct, std::move(a.filter),
                       a.limit.has_value()};
    if (!joins) return spark::sorted_collection(std::move(c), upper, "databricks");
    return spark::joined_collection(std::move(c), std::move(separator), upper, "databricks");
  }
  if (upper == "LIST" && a.args.size() == 1) return spark::null_keeping_list(a, "databricks");
  if (upper == "APPROX_DISTINCT") {
    return make_aggregate_function_node("APPROX_COUNT_DISTINCT", std::move(a.args), a.distinct,
                                        std::move(a.filter));
  }
  return node;
}

// CAST(DATE '2024-01-02' AS T): the literal as a cast of its text to its own
// type, inside the cast to T, so the result keeps the type T.
Expression rewrite_cast(Expression node) {
  ast::Cast& cast = node.get<K::Cast>();
  const auto* lit = cast.this_.get_if<K::Literal>();
  if (!lit) return node;
  std::optional<ast::DataType> own;
  std::string text;
  if (const auto* d = lit->get_if<ast::Literal::Date>()) {
    own = ast::DataType(ast::DataType::Date{});
    text = d->_0;
  } else if (const auto* t = lit->get_if<ast::Literal::Time>()) {
    own = ast::DataType(ast::DataType::Time{});
    text = t->_0;
  } else if (const auto* ts = lit->get_if<ast::Literal::Timestamp>()) {
    own = ast::DataType(ast::DataType::Timestamp{});
    text = ts->_0;
  }
  if (!own) return node;
  ast::Cast inner;
  inner.this_ = make_string_literal(std::move(text));
  inner.to = std::move(*own);
  ast::Cast outer;
  outer.this_ = make_cast_node(std::move(inner));
  outer.to = std::move(cast.to);
  outer.trailing_comments = std::move(cast.trailing_comments);
  return make_cast_node(std::move(outer));
}

Result<Expression> transform_for_databricks(Expression node) {
  switch (node.kind()) {
    case K::Function:
      return rewrite_databricks_function(std::move(node));
    case K::AggregateFunction:
      return rewrite_aggregate(std::move(node));
    case K::GroupConcat:
    case K::StringAgg:
    case K::ListAgg: {
      TW_TRY(Expression call, string_aggregate_as_call(std::move(node), "databricks"));
      return rewrite_aggregate(std::move(call));
    }
    case K::ArrayAgg: {
      ast::AggFunc& a = node.get<K::ArrayAgg>();
      return spark::sorted_collection(spark::Collected{std::move(a.this_), std::move(a.order_by), a.distinct,
                                                       std::move(a.filter), a.limit.has_value()},
                                      "ARRAY_AGG", "databricks");
    }
    case K::Cast:
      return rewrite_cast(std::move(node));
    case K::DateAdd: {
      ast::DateAddFunc& d = node.get<K::DateAdd>();
      return date_add_call(d.unit, std::move(d.this_), std::move(d.interval));
    }
    case K::DateSub: {
      // The unit is kept: DATE_SUB(d, 1, MONTH) goes back a month, not a day.
      ast::DateAddFunc& d = node.get<K::DateSub>();
      return date_add_call(d.unit, std::move(d.this_), negated(numeric_amount(std::move(d.interval))));
    }
    case K::SafeCast:
      return make_try_cast_node(std::move(node.get<K::SafeCast>()));
    case K::Table:
      return time_travel_as_of(std::move(node), "databricks");
    case K::JsonObject:
      return spark::json_object_as_struct_json(std::move(node), "databricks");
    case K::AtTimeZone:
    case K::FromTimeZone:
      // Databricks reads no AT TIME ZONE; the shifts it has a call for were
      // rewritten by the normalization before this.
      return refuse("AT TIME ZONE", "databricks");
    case K::AlterTable:
      return spark::column_changes_in_form(std::move(node), spark::ColumnChangeForm::AlterColumn,
                                           "databricks");
    case K::CreateTable:
      return spark::like_without_external(std::move(node));
    case K::Interval: {
      // INTERVAL n MONTH with a column: the interval literal holds a
      // constant only, so the amount multiplies one unit.
      const ast::Interval& interval = node.get<K::Interval>();
      if (!spark::run_time_interval(interval)) return node;
      if (std::optional<Expression> product = spark::interval_amount_product(interval)) return *product;
      return refuse("INTERVAL of a column or an expression in a unit below the second", "databricks");
    }
    default:
      return spark::rewrite_shared_node(std::move(node));
  }
}

}  // namespace

TW_PASS_ROW(transform_for_databricks){
    .name = "transform_for_databricks",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::Databricks},  // the write side only: not when Databricks is read
    .dialects = DialectSet{DialectType::Databricks},
    .node = node_only<transform_for_databricks>,
    .kinds = {K::Function,     K::AggregateFunction,
              K::GroupConcat,  K::StringAgg,
              K::ListAgg,      K::ArrayAgg,
              K::Cast,         K::DateAdd,
              K::DateSub,      K::SafeCast,
              K::Concat,       K::IfNull,
              K::Nvl,          K::Random,
              K::Unnest,       K::Table,
              K::JsonObject,   K::AtTimeZone,
              K::FromTimeZone, K::AlterTable,
              K::Interval,     K::CreateTable,
              K::Literal},
};

}  // namespace tarnwick
