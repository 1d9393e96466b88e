// MATERIALIZED and NOT MATERIALIZED hints of CTEs, which T-SQL and Fabric do
// not have, dropped from every WITH clause of the statement.
#include <algorithm>

#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using D = DialectType;

// The WITH clause of a node of the row's kinds when it has one (a CREATE
// TABLE's is a field of another name, left as it stands).
template <class M>
ast::With* present(M& with) {
  return with ? &*with : nullptr;
}

ast::With* with_clause(Expression& node) {
  if (auto* s = node.get_if<Kind::Select>()) return present(s->with);
  if (auto* u = node.get_if<Kind::Union>()) return present(u->with);
  if (auto* u = node.get_if<Kind::Intersect>()) return present(u->with);
  if (auto* u = node.get_if<Kind::Except>()) return present(u->with);
  if (auto* p = node.get_if<Kind::Pivot>()) return present(p->with);
  if (auto* i = node.get_if<Kind::Insert>()) return present(i->with);
  if (auto* u = node.get_if<Kind::Update>()) return present(u->with);
  if (auto* d = node.get_if<Kind::Delete>()) return present(d->with);
  return nullptr;
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  ast::With* with = with_clause(node);
  if (!with || std::none_of(with->ctes.begin(), with->ctes.end(),
                            [](const ast::Cte& cte) { return cte.materialized.has_value(); })) {
    return untouched(std::move(node));
  }
  for (ast::Cte& cte : with->ctes) cte.materialized.reset();
  return node;
}

}  // namespace

TW_PASS_ROW(drop_cte_materialized_hints){
    .name = "drop_cte_materialized_hints",
    .stage = Stage::DialectPasses,
    .step = 200,
    .action = Action::Node,
    .dialects = DialectSet{D::TSQL, D::Fabric},
    .node = node_row,
    .kinds = {Kind::Select, Kind::Union, Kind::Intersect, Kind::Except, Kind::Pivot, Kind::Insert,
              Kind::Update, Kind::Delete, Kind::CreateTable},
    .keeps_shape = true,
};

}  // namespace tarnwick
