// A GROUP BY with grouping constructs written in Hive's one form: the
// grouped columns, then GROUPING SETS (...) of the sets, with no comma
// between (the writer's `grouping_sets_after_columns`). Hive reads no
// standalone GROUPING SETS, no construct beside other items, no nested
// construct and no GROUP BY DISTINCT: every such list becomes the product of
// its elements' sets (without repeats under DISTINCT). A lone ROLLUP or CUBE
// of plain items, which Hive reads, and the WITH ROLLUP / WITH CUBE form stay.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "passes/dialect/grouping_statements.h"
#include "text.h"
#include "transforms/grouping/grouping_sets.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;

// The items of a CUBE or ROLLUP (node or call so named); none for others.
const std::vector<Expression>* cube_or_rollup_items(const Expression& e) {
  if (const auto* c = e.get_if<K::Cube>()) return &c->expressions;
  if (const auto* r = e.get_if<K::Rollup>()) return &r->expressions;
  const auto* f = e.get_if<K::Function>();
  if (f && !f->quoted && (word_equal(f->name, "cube") || word_equal(f->name, "rollup"))) return &f->args;
  return nullptr;
}

// The WITH ROLLUP / WITH CUBE marker: a construct without items.
bool is_with_marker(const Expression& e) {
  const auto* items = cube_or_rollup_items(e);
  return items && items->empty() && !e.is(K::Function);
}

// What Hive reads as it is: GROUP BY ROLLUP (a, b) or CUBE (a, b) alone.
bool read_as_is(const ast::GroupBy& gb) {
  if (gb.all == false || gb.expressions.size() != 1) return false;
  const auto* items = cube_or_rollup_items(gb.expressions.front());
  return items && std::none_of(items->begin(), items->end(), [](const Expression& x) {
           return x.is(K::Tuple) || x.is(K::Paren) || is_grouping_construct(x);
         });
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  auto* s = node.get_if<K::Select>();
  if (!s || !s->group_by) return untouched(std::move(node));
  ast::GroupBy& gb = *s->group_by;
  const auto& items = gb.expressions;
  if (std::none_of(items.begin(), items.end(), is_grouping_construct) ||
      std::any_of(items.begin(), items.end(), is_with_marker) || read_as_is(gb)) {
    return untouched(std::move(node));
  }
  TW_TRY(std::optional<GroupingSetList> sets, group_by_sets(items, c.pipeline, gb.all == false));
  if (!sets) return untouched(std::move(node));
  std::vector<Expression> columns;
  for (const GroupingSet& set : *sets) {
    for (const Expression& e : set) push_unique_grouping_item(e, columns);
  }
  gb.expressions = std::move(columns);
  gb.expressions.push_back(grouping_sets_call(std::move(*sets)));
  gb.all.reset();
  return node;
}

Result<Expression> statement_row(Expression statement, const StatementContext& c) {
  return rewrite_selects_grouping_by_construct(std::move(statement), c, node_row);
}

}  // namespace

TW_PASS_ROW(write_grouping_sets_after_columns){
    .name = "write_grouping_sets_after_columns",
    .stage = Stage::DialectPasses,
    .action = Action::Statement,
    .write = DialectSet{D::Hive},  // the write side only: Hive's reader takes the sets alone
    .dialects = DialectSet{D::Hive},
    .statement = statement_row,
    .kinds = {K::Cube, K::Rollup, K::GroupingSets, K::Function},
};

}  // namespace tarnwick
