// Reading ClickHouse for another target: toDate, toYear, toMonth,
// toStartOfMonth and today() reach it as plain calls it has no function
// for; each becomes its portable tree (a cast, an EXTRACT, the
// current date), which the target's own rewrites then spell. The month's
// first day is the call DATE_TRUNC('MONTH', x) as a DATE, the shape the
// targets' call rewrites take (the bounds of WITH FILL included).
#include <optional>
#include <string>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/shared/clickhouse_date_calls.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;

Result<Expression> spell_date_call(Expression node, const StatementContext&) {
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty()) return node;
  std::string name = ascii_upper(f.name);
  if (name == "TOSTARTOFMONTH" && f.args.size() == 1)
    return cast(call("DATE_TRUNC", make_string_literal("MONTH"), std::move(f.args[0])),
                ast::DataType{ast::DataType::Date{}});
  if (name == "TODAY" && f.args.empty()) return Expression::make<Kind::CurrentDate>();
  if (std::optional<Expression> e = clickhouse_date_call(name, f.args)) return std::move(*e);
  return node;
}

}  // namespace

TW_PASS_ROW(spell_clickhouse_date_calls){
    .name = "spell_clickhouse_date_calls",
    .stage = Stage::SourceSide,
    .after = {"cast_call_operands_for_postgres", "both can change a Function, from clickhouse to postgresql"},
    .action = Action::Node,
    .read = DialectSet{DialectType::ClickHouse},
    .write = DialectSet::all().without(DialectSet{DialectType::ClickHouse}),
    .node = spell_date_call,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
