// Data types with BigQuery's names, casts to JSON as PARSE_JSON, casts with
// a FORMAT to a date or time type as PARSE_DATE / PARSE_DATETIME /
// PARSE_TIMESTAMP of the format in percent codes, TRY_CAST as SAFE_CAST.
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/bigquery/cast_formats.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using T = ast::DataType;

bool is_sized_text(const T& type) {
  if (const auto* v = std::get_if<T::VarChar>(&type.value)) return v->length.has_value();
  if (const auto* c = std::get_if<T::Char>(&type.value)) return c->length.has_value();
  return false;
}

// A sized CHAR or VARCHAR stays for the writer: a cast to it is written
// with the text cut to the length where the source's cast cuts (BigQuery's
// STRING(n) refuses a longer text instead), and the writer spells it
// elsewhere.
void map_type(T& type) {
  if (is_sized_text(type)) return;
  if (std::optional<T> mapped = bigquery_type_name(type)) type = std::move(*mapped);
}

bool custom_named(const T& type, std::initializer_list<std::string_view> names) {
  const auto* c = std::get_if<T::Custom>(&type.value);
  if (!c) return false;
  for (std::string_view n : names) {
    if (word_equal(c->name, n)) return true;
  }
  return false;
}

bool is_json(const T& type) {
  return std::holds_alternative<T::Json>(type.value) || std::holds_alternative<T::JsonB>(type.value) ||
         custom_named(type, {"json", "jsonb"});
}

// The parse call of a cast with a format, or none when the type is not a
// date or time type.
std::optional<std::string_view> parse_call_name(const T& type) {
  if (std::holds_alternative<T::Date>(type.value) || custom_named(type, {"date"})) return "PARSE_DATE";
  if (custom_named(type, {"datetime"})) return "PARSE_DATETIME";
  if (std::holds_alternative<T::Time>(type.value) || std::holds_alternative<T::Timestamp>(type.value) ||
      custom_named(type, {"time", "timestamp"}))
    return "PARSE_TIMESTAMP";
  return std::nullopt;
}

Expression parse_call(std::string_view name, ast::Cast& cast) {
  Expression format = std::move(*cast.format);
  std::optional<Expression> zone;
  if (auto* at = format.get_if<K::AtTimeZone>()) {
    zone = std::move(at->zone);
    Expression inner = std::move(at->this_);
    format = std::move(inner);
  }
  std::vector<Expression> args;
  args.push_back(convert_bigquery_cast_format(std::move(format)));
  args.push_back(std::move(cast.this_));
  if (zone) args.push_back(std::move(*zone));
  return make_named_function(name, std::move(args));
}

Result<Expression> rewrite(Expression node) {
  switch (node.kind()) {
    case K::DataType:
      map_type(node.get<K::DataType>());
      return node;
    case K::Cast: {
      ast::Cast& cast = node.get<K::Cast>();
      if (is_json(cast.to)) {
        ast::UnaryFunc p;
        p.this_ = std::move(cast.this_);
        return Expression::make<K::ParseJson>(std::move(p));
      }
      // A parse call, but for a literal model with an element the percent
      // codes do not read: that one stays a cast.
      if (cast.format && percent_codes_read(*cast.format)) {
        if (std::optional<std::string_view> name = parse_call_name(cast.to)) return parse_call(*name, cast);
      }
      map_type(cast.to);
      cast.inferred_type.reset();
      return node;
    }
    case K::TryCast:
    case K::SafeCast: {
      ast::Cast cast = std::move(*static_cast<ast::Cast*>(node.payload()));
      map_type(cast.to);
      cast.inferred_type.reset();
      return make_safe_cast_node(std::move(cast));
    }
    default:
      return node;
  }
}

}  // namespace

TW_PASS_ROW(bigquery_types_and_casts){
    .name = "bigquery_types_and_casts",
    .stage = Stage::DialectNodes,
    .after = {"bigquery_function_calls",
              "the per-node rows of bigquery share one walk on kinds of their own; the trace names them in "
              "this order"},
    .action = Action::Node,
    .write = DialectSet{DialectType::BigQuery},
    .dialects = DialectSet{DialectType::BigQuery},
    .node = node_only<rewrite>,
    .kinds = {K::DataType, K::Cast, K::TryCast, K::SafeCast},
};

}  // namespace tarnwick
