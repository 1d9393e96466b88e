// The MySQL target's node rewrites: generic calls, casts and multi-part
// interval arithmetic through the MySQL services, and the typed constructs
// MySQL spells otherwise (ILIKE, IS DISTINCT FROM, string aggregation,
// MEMBER OF a JSON path, TIMESTAMPDIFF, SHOW SLAVE STATUS ...), and the
// other engines' calls through foreign_calls.h. Read in another dialect, the
// JSON arrows are written as calls and a cast to JSON as a document.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "parser/core/features.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/duckdb/duckdb_rewrites.h"
#include "transforms/mysql/family_calls.h"
#include "transforms/mysql/foreign_calls.h"
#include "transforms/mysql/function_calls.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/shared/ilike.h"
#include "transforms/shared/name_lookup.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Error unsupported(std::string feature) { return refuse(std::move(feature), "mysql"); }

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}

// The units TIMESTAMPDIFF counts in.
struct UnitRow {
  std::string_view key;
};
constexpr std::array kDiffUnits = {UnitRow{"DAY"},    UnitRow{"HOUR"},  UnitRow{"MICROSECOND"},
                                   UnitRow{"MINUTE"}, UnitRow{"MONTH"}, UnitRow{"QUARTER"},
                                   UnitRow{"SECOND"}, UnitRow{"WEEK"},  UnitRow{"YEAR"}};
static_assert(keys_ascending(kDiffUnits));

// TIMESTAMPDIFF(UNIT, start, end) counts end - start, as the node's
// (end, start, unit) does; without a unit the count has no meaning.
Result<Expression> timestamp_diff(Expression node) {
  auto& d = node.get<K::TimestampDiff>();
  if (!d.unit) return unsupported("TIMESTAMPDIFF without a unit");
  const UpperKey unit(*d.unit);
  if (!find_keyed_row(kDiffUnits, unit.view())) return unsupported("TIMESTAMPDIFF in " + *d.unit);
  std::vector<Expression> args;
  args.push_back(make_identifier_expression(std::string(unit.view())));
  args.push_back(std::move(d.expression));
  args.push_back(std::move(d.this_));
  return call("TIMESTAMPDIFF", std::move(args));
}

// The zone of AT TIME ZONE turns on the value's type (a local time read in
// the zone, or a zoned time shown in it), which MySQL's CONVERT_TZ must be
// told; MySQL has no AT TIME ZONE, not even after the current time.
Result<Expression> at_time_zone(Expression) { return unsupported("AT TIME ZONE"); }

// x MEMBER OF(doc->'$.a') as x MEMBER OF(JSON_EXTRACT(doc, '$.a')): the
// arrow forms are not read inside MEMBER OF.
Expression member_of(Expression node) {
  auto& op = node.get<K::MemberOf>();
  const bool scalar = op.right.is(K::JsonExtractScalar);
  if (!scalar && !op.right.is(K::JsonExtract)) return node;
  auto& j = scalar ? op.right.get<K::JsonExtractScalar>() : op.right.get<K::JsonExtract>();
  if (!j.arrow_syntax) return node;
  std::vector<Expression> args;
  args.push_back(std::move(j.this_));
  args.push_back(std::move(j.path));
  Expression extract = call("JSON_EXTRACT", std::move(args));
  if (scalar) {
    std::vector<Expression> unquote;
    unquote.push_back(std::move(extract));
    extract = call("JSON_UNQUOTE", std::move(unquote));
  }
  op.right = std::move(extract);
  return node;
}

// GROUP_CONCAT(DISTINCT x ORDER BY y SEPARATOR s): MySQL's string aggregate
// keeps the DISTINCT, the order and the separator (a second argument would
// be concatenated to each value instead). FILTER and LIMIT it lacks.
Result<Expression> group_concat(std::string_view name, Expression value, std::optional<Expression> separator,
                                bool distinct, std::optional<std::vector<ast::Ordered>> order_by,
                                bool has_filter, bool has_limit) {
  if (has_filter || has_limit) return unsupported(std::string(name) + " with FILTER or LIMIT");
  ast::GroupConcatFunc g;
  g.this_ = std::move(value);
  g.separator = std::move(separator);
  g.distinct = distinct;
  if (order_by && !order_by->empty()) g.order_by = std::move(order_by);
  return Expression::make<K::GroupConcat>(std::move(g));
}

Result<Expression> string_agg(Expression node) {
  auto& s = node.get<K::StringAgg>();
  return group_concat("STRING_AGG", std::move(s.this_), std::move(s.separator), s.distinct,
                      std::move(s.order_by), s.filter.has_value(), s.limit.has_value());
}

Result<Expression> aggregate(Expression node) {
  auto& agg = node.get<K::AggregateFunction>();
  if (agg.args.empty()) return node;
  const UpperKey name(agg.name);
  if (agg.args.size() == 1 &&
      (name.view() == "SUMKAHAN" || name.view() == "FSUM" || name.view() == "KAHAN_SUM")) {
    // DuckDB's compensated sums: MySQL's SUM is exact for decimals.
    agg.name = "SUM";
    return node;
  }
  if (name.view() != "STRING_AGG") return node;
  std::optional<Expression> separator;
  if (agg.args.size() >= 2) separator = std::move(agg.args[1]);
  if (agg.args.size() > 2) return unsupported("STRING_AGG with more than two arguments");
  return group_concat("STRING_AGG", std::move(agg.args[0]), std::move(separator), agg.distinct,
                      std::move(agg.order_by), agg.filter.has_value(), agg.limit.has_value());
}

Expression variant_extract(Expression node) {
  auto& j = node.get<K::JSONExtract>();
  if (!j.variant_extract) return node;
  std::vector<Expression> args;
  args.push_back(std::move(j.this_));
  args.push_back(bigquery_json_path(std::move(j.expression)));
  return call("JSON_EXTRACT", std::move(args));
}

// An arrow JSON extraction compared to a value goes in parentheses.
Expression comparison(Expression node) {
  auto* op = static_cast<ast::BinaryOp*>(node.payload());
  op->left = rewrite_arrow_json_extract(std::move(op->left));
  op->right = rewrite_arrow_json_extract(std::move(op->right));
  return node;
}

Result<Expression> rewrite(Expression node) {
  switch (node.kind()) {
    case K::Function: {
      // MySQL's SESSION_USER is a call: without parentheses it names a column.
      auto& f = node.get<K::Function>();
      if (f.no_parens && UpperKey(f.name).view() == "SESSION_USER") f.no_parens = false;
      TW_TRY(Expression own, rewrite_foreign_construct_for_mysql(std::move(node)));
      if (!own.is(K::Function)) return own;
      return rewrite_mysql_function(std::move(own));
    }
    case K::Cast:
      return rewrite_cast_for_mysql(std::move(node.get<K::Cast>()));
    case K::TryCast:
      return rewrite_cast_for_mysql(std::move(node.get<K::TryCast>()));
    case K::SafeCast:
      return rewrite_cast_for_mysql(std::move(node.get<K::SafeCast>()));
    case K::Add:
      return expand_make_interval_arithmetic(std::move(node.get<K::Add>()), false);
    case K::Sub:
      return expand_make_interval_arithmetic(std::move(node.get<K::Sub>()), true);
    case K::Eq:
    case K::Neq:
    case K::Lt:
    case K::Lte:
    case K::Gt:
    case K::Gte:
      return comparison(std::move(node));
    case K::Not: {
      auto& n = node.get<K::Not>();
      n.this_ = rewrite_arrow_json_extract(std::move(n.this_));
      return node;
    }
    case K::In: {
      auto& in = node.get<K::In>();
      in.this_ = rewrite_arrow_json_extract(std::move(in.this_));
      return node;
    }
    case K::NullSafeNeq: {
      ast::BinaryOp& op = node.get<K::NullSafeNeq>();
      Expression eq = make_binary<K::NullSafeEq>(std::move(op.left), std::move(op.right));
      ast::UnaryOp n;
      n.this_ = std::move(eq);
      return Expression::make<K::Not>(std::move(n));
    }
    case K::ILike:
      return ilike_as_lower_like(std::move(node));
    case K::MemberOf:
      return member_of(std::move(node));
    case K::Random:
      return Expression::make<K::Rand>(ast::Rand{});
    case K::Substring:
      node.get<K::Substring>().from_for_syntax = false;
      return node;
    case K::AtTimeZone:
      return at_time_zone(std::move(node));
    case K::StringAgg:
      return string_agg(std::move(node));
    case K::AggregateFunction: {
      TW_TRY(Expression own, rewrite_foreign_construct_for_mysql(std::move(node)));
      if (!own.is(K::AggregateFunction)) return own;
      return aggregate(std::move(own));
    }
    case K::Select:
    case K::StartsWith:
    case K::EndsWith:
    case K::RegexpSplit:
    case K::CombinedAggFunc:
    case K::CountIf:
    case K::Glob:
    case K::MakeDate:
    case K::ListAgg:
    case K::JsonExtract:
    case K::JsonExtractScalar:
    case K::JsonExtractPath:
      return rewrite_foreign_construct_for_mysql(std::move(node));
    case K::TimestampDiff:
      return timestamp_diff(std::move(node));
    case K::JSONExtract:
      return variant_extract(std::move(node));
    case K::SessionUser:
      return call("SESSION_USER", {});
    case K::Show: {
      auto& show = node.get<K::Show>();
      if (show.this_ == "SLAVE STATUS") show.this_ = "REPLICA STATUS";
      return node;
    }
    default:
      return node;
  }
}

// Read in another dialect: the JSON arrows as calls, which MariaDB runs as
// MySQL does (it has no arrow operators), and a cast to JSON, a type
// MariaDB lacks, as the document JSON_EXTRACT(x, '$') gives.
Result<Expression> rewrite_in(Expression node, const StatementContext& c) {
  // The checks of a query's clauses are for queries read elsewhere.
  if (node.is(K::Select) && c.read_kind() == c.write_kind()) return node;
  if (node.is(K::Function) && parser_features(c.read_kind()).format_takes_dotnet_pattern &&
      UpperKey(node.get<K::Function>().name).view() == "FORMAT")
    return net_format_as_date_format(std::move(node));
  if (c.read_kind() != c.write_kind()) {
    if (node.is(K::Function)) {
      TW_TRY(node, check_foreign_call_for_mysql(std::move(node)));
      if (const auto* f = node.get_if<K::Function>();
          f && !parser_features(c.read_kind()).format_rounds_and_groups_number &&
          UpperKey(f->name).view() == "FORMAT")
        return unsupported("FORMAT of a text template");
    }
    TW_TRY(node, rewrite_foreign_meaning_for_mysql(std::move(node)));
    if (node.is(K::JsonExtract) || node.is(K::JsonExtractScalar)) {
      TW_TRY(Expression out, rewrite(std::move(node)));
      if (auto* j = out.get_if<K::JsonExtract>()) j->arrow_syntax = false;
      if (auto* j = out.get_if<K::JsonExtractScalar>()) j->arrow_syntax = false;
      return out;
    }
    if (const auto* cast = node.get_if<K::Cast>();
        cast && std::holds_alternative<ast::DataType::Json>(cast->to.value)) {
      std::vector<Expression> args;
      args.push_back(std::move(node.get<K::Cast>().this_));
      args.push_back(make_string_literal("$"));
      return call("JSON_EXTRACT", std::move(args));
    }
  }
  return rewrite(std::move(node));
}

}  // namespace

TW_PASS_ROW(mysql_calls_casts_intervals){
    .name = "mysql_calls_casts_intervals",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL},
    .dialects = DialectSet{DialectType::MySQL},
    .node = rewrite_in,
    .kinds = {K::Function,
              K::Cast,
              K::TryCast,
              K::SafeCast,
              K::Add,
              K::Sub,
              K::Eq,
              K::Neq,
              K::Lt,
              K::Lte,
              K::Gt,
              K::Gte,
              K::Not,
              K::In,
              K::NullSafeNeq,
              K::ILike,
              K::MemberOf,
              K::Random,
              K::Substring,
              K::AtTimeZone,
              K::StringAgg,
              K::AggregateFunction,
              K::TimestampDiff,
              K::JSONExtract,
              K::Show,
              K::SessionUser,
              K::Select,
              K::StartsWith,
              K::EndsWith,
              K::RegexpSplit,
              K::CombinedAggFunc,
              K::CountIf,
              K::Glob,
              K::MakeDate,
              K::ListAgg,
              K::JsonExtract,
              K::JsonExtractScalar,
              K::JsonExtractPath,
              K::Ascii,
              K::Chr,
              K::Contains,
              K::Log,
              K::Initcap,
              K::Normalize},
};

}  // namespace tarnwick
