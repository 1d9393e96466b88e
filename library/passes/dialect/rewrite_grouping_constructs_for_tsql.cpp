// CUBE, ROLLUP and GROUPING SETS of every GROUP BY brought into a flat,
// duplicate-free shape: nested GROUPING SETS spliced, tuples opened and
// without repeated items (transforms/grouping/grouping_sets.h).
#include <algorithm>
#include <utility>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "passes/dialect/grouping_statements.h"
#include "transforms/grouping/grouping_sets.h"
#include "transforms/pass_row.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using D = DialectType;

// Plain GROUP BY items (columns, expressions) are left as they are: only a
// CUBE, ROLLUP or GROUPING SETS element, or a call that may spell one, is
// rewritten.
bool may_be_grouping_construct(const Expression& e) {
  return e.is(Kind::Cube) || e.is(Kind::Rollup) || e.is(Kind::GroupingSets) || e.is(Kind::Function);
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  const auto* s = node.get_if<Kind::Select>();
  if (!s || !s->group_by ||
      std::none_of(s->group_by->expressions.begin(), s->group_by->expressions.end(),
                   may_be_grouping_construct)) {
    return untouched(std::move(node));
  }
  return grouping_elements_callback(std::move(node));
}

// Every SELECT, in a statement that holds a grouping construct (or a call
// that may spell one) and where a read of the tree finds one in a GROUP BY.
Result<Expression> statement_row(Expression statement, const StatementContext& c) {
  return rewrite_selects_grouping_by_construct(std::move(statement), c, node_row);
}

}  // namespace

TW_PASS_ROW(rewrite_grouping_constructs_for_tsql){
    .name = "rewrite_grouping_constructs_for_tsql",
    .stage = Stage::DialectPasses,
    .action = Action::Statement,
    .dialects = DialectSet{D::TSQL, D::Fabric},
    .statement = statement_row,
    .kinds = {Kind::Cube, Kind::Rollup, Kind::GroupingSets, Kind::Function},
};

}  // namespace tarnwick
