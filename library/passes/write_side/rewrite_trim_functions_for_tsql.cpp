// Reading PostgreSQL or CockroachDB for T-SQL or Fabric: text casts of string
// literals dropped in trim characters, TRANSLATE lists and LIKE patterns,
// like_escape(...) as LIKE ... ESCAPE, SUBSTRING without a length given the
// largest one, TRANSLATE's lists made equally long.
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/rewrite_trim/tsql_string_functions.h"

namespace tarnwick {

namespace {

Result<Expression> node_row(Expression node, const StatementContext&) {
  return rewrite_postgres_string_functions_for_tsql(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_trim_functions_for_tsql){
    .name = "rewrite_trim_functions_for_tsql",
    .stage = Stage::WriteSide,
    .after = {"rewrite_boolean_literals_for_tsql",
              "both can change a Function, from postgresql or cockroachdb to tsql or fabric"},
    .before = {"write_truth_values_as_numbers",
               "both can change a Function, ILike or 4 other kinds, from postgresql or cockroachdb to tsql "
               "or fabric"},
    .action = Action::Node,
    .read = kPostgresFamily,
    .write = kTsqlFamily,
    .node = node_row,
    .kinds = {Kind::Like, Kind::ILike, Kind::Function, Kind::Substring, Kind::Trim, Kind::Translate},
};

}  // namespace tarnwick
