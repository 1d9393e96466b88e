// MATERIALIZED and NOT MATERIALIZED hints of CTEs, which only a few engines
// read (the others' grammars reject the word), dropped from every WITH clause
// of the statement: a hint of the planner, not of the rows. The row runs
// only on statements that hold a WITH clause (the kinds of a statement show
// those of queries, DML statements and pivots as `With`), and rewrites only
// when a read of the tree finds a hint.
#include <algorithm>

#include "expressions/nodes/dml.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/engine.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using D = DialectType;

// The engines that read the hints.
constexpr DialectSet kHintReaders{D::Generic, D::PostgreSQL, D::CockroachDB, D::DuckDB, D::SQLite};

// The WITH clause of a node of the row's kinds when it has one (a CREATE
// TABLE's is a field of another name, left as it stands); `W` is `ast::With`
// or `const ast::With`.
template <class W, class E>
W* with_clause(E& node) {
  auto present = [](auto& with) -> W* { return with ? &*with : nullptr; };
  if (auto* s = node.template get_if<Kind::Select>()) return present(s->with);
  if (auto* u = node.template get_if<Kind::Union>()) return present(u->with);
  if (auto* u = node.template get_if<Kind::Intersect>()) return present(u->with);
  if (auto* u = node.template get_if<Kind::Except>()) return present(u->with);
  if (auto* p = node.template get_if<Kind::Pivot>()) return present(p->with);
  if (auto* i = node.template get_if<Kind::Insert>()) return present(i->with);
  if (auto* u = node.template get_if<Kind::Update>()) return present(u->with);
  if (auto* d = node.template get_if<Kind::Delete>()) return present(d->with);
  return nullptr;
}

bool holds_hint(const ast::With* with) {
  return with && std::any_of(with->ctes.begin(), with->ctes.end(),
                             [](const ast::Cte& cte) { return cte.materialized.has_value(); });
}

class DropHints final : public NodeCallback {
 public:
  DropHints() { look_only_at(kWithHolders); }
  Result<Expression> operator()(Expression node) override {
    ast::With* with = with_clause<ast::With>(node);
    if (!holds_hint(with)) return node;
    for (ast::Cte& cte : with->ctes) cte.materialized.reset();
    return node;
  }

  static constexpr KindSet kWithHolders{Kind::Select, Kind::Union,  Kind::Intersect, Kind::Except,
                                        Kind::Pivot,  Kind::Insert, Kind::Update,    Kind::Delete};
};

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  const bool found = walk_tree(statement, [](const Expression& node) {
    return holds_hint(with_clause<const ast::With>(node)) ? WalkStep::Stop : WalkStep::Continue;
  });
  if (!found) return untouched(std::move(statement));
  DropHints drop;
  return transform(std::move(statement), drop);
}

}  // namespace

TW_PASS_ROW(drop_cte_materialized_hints){
    .name = "drop_cte_materialized_hints",
    .stage = Stage::DialectPasses,
    .after = {"rewrite_boolean_predicates", "both can change a With in the pipeline of fabric, tsql"},
    .action = Action::Statement,
    .write = DialectSet::all().without(kHintReaders),
    .dialects = DialectSet::all().without(kHintReaders),
    .statement = statement_row,
    .kinds = {Kind::With},
    .keeps_shape = true,
};

}  // namespace tarnwick
