// Writing MySQL or SQLite: neither has an array type, so an aggregate that
// gathers its values into an array (COLLECT_LIST, COLLECT_SET) has no form
// there. A text list in its place (GROUP_CONCAT) would hand the caller other
// values of another type: the call is reported instead of copied across for
// the target to reject.
#include <array>
#include <string>
#include <string_view>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/shared/name_lookup.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;

// Upper-cased call names, sorted.
constexpr std::array<std::string_view, 2> kArrayAggregates = {"COLLECT_LIST", "COLLECT_SET"};

Result<Expression> report(Expression node, const StatementContext& context) {
  const std::string_view name = node.is(K::Function)
                                    ? std::string_view(node.get<K::Function>().name)
                                    : std::string_view(node.get<K::AggregateFunction>().name);
  const UpperKey upper(name);
  for (const std::string_view key : kArrayAggregates) {
    if (key == upper.view())
      return refuse(std::string(key) + " (an array aggregate, and the target has no arrays)",
                    std::string(dialect_name(context.write_kind())));
  }
  return node;
}

}  // namespace

TW_PASS_ROW(report_array_aggregates_without_arrays){
    .name = "report_array_aggregates_without_arrays",
    .stage = Stage::WriteSide,
    .after = {{"rewrite_strftime_for_sqlite",
               "both can change a Function, from postgresql, duckdb or redshift to sqlite"},
              {"write_hyperbolic_functions_for_mysql",
               "both can change a Function, from any dialect but mysql to mysql"},
              {"write_mysql_chr_codes", "both can change a Function, from mysql or tidb to sqlite"},
              {"write_regression_aggregates_for_mysql",
               "both can change an AggregateFunction, from any dialect but mysql to mysql"}},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL, DialectType::SQLite},
    .relation = Relation::Different,
    .node = report,
    .kinds = {K::Function, K::AggregateFunction},
    .keeps_shape = true,
};

}  // namespace tarnwick
