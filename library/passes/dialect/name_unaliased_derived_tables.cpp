// A subquery in FROM or in a join with no alias (in its own parentheses or
// more) gets the alias "_q{}", numbered from 0 within its SELECT in FROM
// order, for the dialects that reject a derived table without a name. A number whose name the SELECT
// already uses (as a table, an alias or a column qualifier, ASCII case
// ignored) is passed over, so the new name hides nothing.
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/queries.h"
#include "expressions/nodes/statements.h"
#include "passes/node_walk.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/build.h"
#include "tree/node_queries.h"
#include "tree/source_names.h"
#include "tree/visit.h"

namespace tarnwick {

using D = DialectType;

namespace {

std::string next_name(std::size_t& counter, const std::vector<std::string>& taken) {
  for (;;) {
    std::string name = "_q" + std::to_string(counter++);
    if (!source_name_taken(taken, name)) return name;
  }
}

// Whether a SELECT has a derived table without a name in its FROM or joins.
bool names_missing(const ast::Select& select) {
  if (select.from) {
    for (const Expression& item : select.from->expressions)
      if (unnamed_derived_table(item)) return true;
  }
  for (const ast::Join& join : select.joins)
    if (unnamed_derived_table(join.this_)) return true;
  return false;
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto* select = node.get_if<Kind::Select>();
  if (!select || !names_missing(*select)) return untouched(std::move(node));
  const std::vector<std::string> taken = source_names_in(node);
  std::size_t counter = 0;
  auto name_if_unaliased = [&](Expression& item) {
    if (!unnamed_derived_table(item)) return;
    // The name goes on the subquery, out of the parentheses around it.
    while (item.is(Kind::Paren)) item = Expression(std::move(item.get<Kind::Paren>().this_));
    item.get<Kind::Subquery>().alias = make_identifier(next_name(counter, taken));
  };
  if (select->from) {
    for (Expression& item : select->from->expressions) name_if_unaliased(item);
  }
  for (ast::Join& join : select->joins) name_if_unaliased(join.this_);
  return node;
}

// A derived table is a subquery: without one there is nothing to name.
constexpr KindSet kDerivedTables{Kind::Subquery};

// Most subqueries are named or stand outside FROM: a read-only search for a
// SELECT that has a derived table to name comes before a walk that may
// rewrite. Known facts that count no derived table without a name spare the
// search (after the read dialect's pipeline named them, the write
// dialect's finds none unless a rewrite between brought one in).
Result<Expression> statement_row(Expression statement, const StatementContext& context) {
  if (const TreeFacts* facts = context.facts;
      facts && facts->known && !(facts->forms & kUnnamedDerivedTableForm))
    return untouched(std::move(statement));
  const bool found = walk_tree(statement, [](const Expression& n) {
    const auto* select = n.get_if<Kind::Select>();
    return select && names_missing(*select) ? WalkStep::Stop : WalkStep::Continue;
  });
  if (!found) return untouched(std::move(statement));
  return walk_with_node_callback(std::move(statement), context, node_row, KindSet{Kind::Select});
}

}  // namespace

TW_PASS_ROW(name_unaliased_derived_tables){
    .name = "name_unaliased_derived_tables",
    .stage = Stage::DialectPasses,
    .action = Action::Statement,
    .write = DialectSet{D::PostgreSQL, D::Redshift, D::MySQL, D::Hive},
    .dialects = DialectSet{D::PostgreSQL, D::Redshift, D::MySQL, D::Hive},
    .statement = statement_row,
    .kinds = kDerivedTables,
    .forms = kUnnamedDerivedTableForm,
};

}  // namespace tarnwick
