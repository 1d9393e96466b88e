// A path into a semi-structured value (Snowflake's and Databricks' v:a.b,
// v:a[0].b) is written as GET_PATH(v, 'a.b') where the target has no path
// form of its own. For a target whose list of built-ins lacks GET_PATH and
// that writes no such path itself (Databricks and BigQuery do), the path is read as
// the JSON extraction it is, at the JSONPath text $.a.b,
// which every such target writes in its own terms (JSON_EXTRACT,
// GET_JSON_OBJECT, JSON_QUERY, the path calls of its keys, ...).
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/json_functions.h"
#include "generator/core/features.h"
#include "normalization/dialect_sets.h"
#include "normalization/target_builtins.h"
#include "parser/core/features.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

bool target_lacks_get_path(DialectType read, DialectType write) {
  return parser_features(read).colon_json_path && list_lacks_builtin(write, "GET_PATH") &&
         !generator_features(write).typed.variant_extract_colon_path;
}

Result<Expression> variant_path_as_json_path(Expression node, const StatementContext&) {
  auto& j = node.get<Kind::JSONExtract>();
  if (!j.variant_extract || !j.expressions.empty()) return node;
  ast::JsonExtractFunc e;
  e.this_ = std::move(j.this_);
  e.path = bigquery_json_path(std::move(j.expression));
  return Expression::make<Kind::JsonExtract>(std::move(e));
}

}  // namespace

TW_PASS_ROW(read_variant_paths_as_json_paths){
    .name = "read_variant_paths_as_json_paths",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    // BigQuery writes the path itself, a cast of it as a scalar extraction.
    .write = DialectSet::all().without(norm::kBigQuery),
    .relation = Relation::Different,
    .pair = target_lacks_get_path,
    .node = variant_path_as_json_path,
    .kinds = {Kind::JSONExtract},
};

}  // namespace tarnwick
