// Reading T-SQL for DuckDB: T-SQL's FORMAT takes a .NET pattern, DuckDB's
// FORMAT a brace template that gives the pattern back as text; the call is
// reported.
#include <string>

#include "dialect_set.h"
#include "expressions/nodes/operators_clauses.h"
#include "passes/check_support.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> reported(Expression node, const StatementContext& c) {
  const ast::Function& f = node.get<Kind::Function>();
  if (f.args.size() < 2 || !is_named(node, "FORMAT")) return node;
  return refuse("FORMAT with a .NET pattern", c.write_kind());
}

}  // namespace

TW_PASS_ROW(check_tsql_format_for_duckdb){
    .name = "check_tsql_format_for_duckdb",
    .stage = Stage::SourceSide,
    .after = {"read_sqlite_hex_as_text_digits",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::TSQL, DialectType::Fabric},
    .write = DialectSet{DialectType::DuckDB},
    .node = reported,
    .kinds = {Kind::Function},
    .keeps_shape = true,
};

}  // namespace tarnwick
