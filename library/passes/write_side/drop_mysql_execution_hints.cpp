// Writing a target without MySQL's execution hints: the SELECT modifiers
// (STRAIGHT_JOIN, HIGH_PRIORITY, SQL_NO_CACHE, ...) and the index hints of a
// table (USE / FORCE / IGNORE INDEX) are dropped, and t STRAIGHT_JOIN u
// becomes an inner join. They steer the plan only: the rows stay the same.
#include <algorithm>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using K = Kind;

// The sources that read these hints.
constexpr DialectSet kHintSources{DialectType::MySQL, DialectType::TiDB, DialectType::SingleStore,
                                  DialectType::Doris, DialectType::StarRocks};

bool straight_join_in(const std::vector<ast::Join>& joins) {
  return std::any_of(joins.begin(), joins.end(),
                     [](const ast::Join& j) { return j.kind == ast::JoinKind::Straight; });
}

void inner_joins(std::vector<ast::Join>& joins) {
  for (ast::Join& j : joins) {
    if (j.kind == ast::JoinKind::Straight) j.kind = ast::JoinKind::Inner;
  }
}

Result<Expression> drop_hints(Expression node, const StatementContext&) {
  if (auto* select = node.get_if<K::Select>()) {
    if (select->operation_modifiers.empty() && !straight_join_in(select->joins)) {
      return untouched(std::move(node));
    }
    select->operation_modifiers.clear();
    inner_joins(select->joins);
  } else if (auto* joined = node.get_if<K::JoinedTable>()) {
    if (!straight_join_in(joined->joins)) return untouched(std::move(node));
    inner_joins(joined->joins);
  } else if (auto* table = node.get_if<K::Table>()) {
    if (std::none_of(table->hints.begin(), table->hints.end(),
                     [](const Expression& h) { return h.is(K::IndexTableHint); })) {
      return untouched(std::move(node));
    }
    std::erase_if(table->hints, [](const Expression& h) { return h.is(K::IndexTableHint); });
  }
  return node;
}

}  // namespace

// A walk of its own: shared, it would join the MySQL-call rewrite before it
// and the date-arithmetic rewrite after it, which must see the additions
// TIMESTAMPADD becomes under a cast.
TW_PASS_ROW(drop_mysql_execution_hints){
    .name = "drop_mysql_execution_hints",
    .stage = Stage::WriteSide,
    .step = 226,
    .action = Action::Node,
    .read = kHintSources,
    .write = DialectSet{DialectType::PostgreSQL, DialectType::TSQL, DialectType::SQLite, DialectType::DuckDB},
    .node = drop_hints,
    .kinds = {K::Select, K::JoinedTable, K::Table},
};

}  // namespace tarnwick
