// A colon path cast to a string (Snowflake's payload:a.b::string) gives the
// value as text: a JSON string without its quotes. BigQuery's JSON_EXTRACT
// keeps them (it gives JSON text), so the cast of one (a TRY_CAST too: the
// text of a JSON value never fails) becomes JSON_EXTRACT_SCALAR, which
// gives the scalar's text.
#include <utility>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/expressions/date_parts.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

// A string type that does not cut its text to a length.
bool unbounded_string_type(const ast::DataType& t) {
  using T = ast::DataType;
  if (const auto* v = std::get_if<T::VarChar>(&t.value); v != nullptr && v->length) return false;
  if (const auto* ch = std::get_if<T::Char>(&t.value); ch != nullptr && ch->length) return false;
  if (std::holds_alternative<T::TextWithLength>(t.value)) return false;
  return is_string_data_type(t);
}

Result<Expression> json_text_cast(Expression node, const StatementContext&) {
  auto& cast = *static_cast<ast::Cast*>(node.payload());
  auto* j = cast.this_.get_if<Kind::JSONExtract>();
  if (j == nullptr || !j->variant_extract || !j->expressions.empty() || cast.format || cast.default_) {
    return node;
  }
  if (!unbounded_string_type(cast.to)) return node;
  return make_named_function(
      "JSON_EXTRACT_SCALAR",
      make_expression_list(std::move(j->this_), bigquery_json_path(std::move(j->expression))));
}

}  // namespace

TW_PASS_ROW(rewrite_json_text_casts_for_bigquery){
    .name = "rewrite_json_text_casts_for_bigquery",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .write = DialectSet{DialectType::BigQuery},
    .relation = Relation::Different,
    .node = json_text_cast,
    .kinds = {Kind::Cast, Kind::TryCast, Kind::SafeCast},
};

}  // namespace tarnwick
