// Reading PostgreSQL: `doc #> k` and `doc #>> k` with a path known only at
// run time (a column, ARRAY['a', k], a cast) take it as one text array of
// keys and positions. A target without these operators has no form that
// reads a text array at run time (its JSON paths are texts of another
// language, or one key per argument), so the extraction is reported there;
// literal text arrays are left to the rewrites of each target.
#include "expressions/nodes/json_functions.h"
#include "generator/core/features.h"
#include "passes/check_support.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> report_run_time_path(Expression node, const StatementContext& c) {
  const GeneratorFeatures& target = generator_features(c.write_kind());
  if (const auto* p = node.get_if<Kind::JsonExtractPath>()) {
    if (!p->text_array || target.json_extract_path_operator) return node;
  } else {
    const auto& j = node.get<Kind::JsonExtractScalar>();
    if (!j.hash_arrow_syntax || j.path.is(Kind::Literal) || target.json_hash_arrow_operator) return node;
  }
  return refuse("a JSON path extraction whose path is not a literal text array", c.write_kind());
}

}  // namespace

TW_PASS_ROW(report_postgres_run_time_json_paths){
    .name = "report_postgres_run_time_json_paths",
    .stage = Stage::SourceSide,
    .after = {{"read_postgres_json_arrows_as_oracle_paths",
               "both can change a JsonExtractPath or JsonExtractScalar, from postgresql to oracle"},
              {"read_postgres_json_arrows_as_paths",
               "both can change a JsonExtractPath or JsonExtractScalar, from postgresql to bigquery"}},
    .action = Action::Node,
    .read = kPostgresFamily,
    .relation = Relation::Different,
    .node = report_run_time_path,
    .kinds = {Kind::JsonExtractScalar, Kind::JsonExtractPath},
};

}  // namespace tarnwick
