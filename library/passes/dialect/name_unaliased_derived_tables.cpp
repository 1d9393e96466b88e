// A subquery in FROM or in a join with no alias gets the alias "_q{}",
// numbered from 0 within its SELECT in FROM order, for the dialects that
// reject a derived table without a name.
#include <string>
#include <utility>

#include "expressions/nodes/queries.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

using D = DialectType;

namespace {

void name_if_unaliased(Expression& item, std::size_t& counter) {
  auto* sub = item.get_if<Kind::Subquery>();
  if (!sub || (sub->alias && !sub->alias->name.empty())) return;
  sub->alias = make_identifier("_q" + std::to_string(counter++));
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto* select = node.get_if<Kind::Select>();
  if (!select) return node;
  std::size_t counter = 0;
  if (select->from) {
    for (Expression& item : select->from->expressions) name_if_unaliased(item, counter);
  }
  for (ast::Join& join : select->joins) name_if_unaliased(join.this_, counter);
  return node;
}

}  // namespace

TW_PASS_ROW(name_unaliased_derived_tables){
    .name = "name_unaliased_derived_tables",
    .stage = Stage::DialectPasses,
    .step = 124,
    .action = Action::Node,
    .write = DialectSet{D::PostgreSQL, D::Redshift},
    .dialects = DialectSet{D::PostgreSQL, D::Redshift},
    .node = node_row,
    .kinds = {Kind::Select},
    .shares_walk = true,
};

}  // namespace tarnwick
