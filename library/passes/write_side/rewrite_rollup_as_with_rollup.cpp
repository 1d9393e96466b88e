// Writing MySQL: a GROUP BY that is one ROLLUP over plain expressions,
// GROUP BY ROLLUP (a, b), becomes GROUP BY a, b WITH ROLLUP, which gives the
// same groups ((a, b), (a), ()). Any other use of ROLLUP, CUBE or GROUPING
// SETS has no MySQL form and is left for the target-support check to report.
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;

// The members of a ROLLUP node or an unquoted ROLLUP call; null otherwise.
std::vector<Expression>* rollup_members(Expression& e) {
  if (auto* rollup = e.get_if<K::Rollup>()) return rollup->options ? nullptr : &rollup->expressions;
  if (auto* f = e.get_if<K::Function>(); f && !f->quoted && word_equal(f->name, "rollup")) return &f->args;
  return nullptr;
}

// A member WITH ROLLUP can take: not a composite (a, b) element, nor a
// nested grouping construct.
bool plain_member(const Expression& e) {
  if (e.is(K::Tuple) || e.is(K::Paren) || e.is(K::Cube) || e.is(K::Rollup) || e.is(K::GroupingSets))
    return false;
  if (const auto* f = e.get_if<K::Function>()) {
    return f->quoted || !(word_equal(f->name, "cube") || word_equal(f->name, "rollup") ||
                          word_equal(f->name, "GROUPING SETS"));
  }
  return true;
}

Result<Expression> with_rollup(Expression node, const StatementContext&) {
  auto& select = node.get<K::Select>();
  if (!select.group_by || select.group_by->all || select.group_by->expressions.size() != 1) return node;
  std::vector<Expression>* members = rollup_members(select.group_by->expressions.front());
  if (!members || members->empty()) return node;
  for (const Expression& m : *members) {
    if (!plain_member(m)) return node;
  }
  std::vector<Expression> items = std::move(*members);
  items.push_back(Expression::make<K::Rollup>(ast::Cube{}));
  select.group_by->expressions = std::move(items);
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_rollup_as_with_rollup){
    .name = "rewrite_rollup_as_with_rollup",
    .stage = Stage::WriteSide,
    .after = {"rewrite_literal_array_sources", "both can change a Select, from any dialect to mysql"},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL},
    .node = with_rollup,
    .kinds = {K::Select},
};

}  // namespace tarnwick
