// Reading SQLite, whose scalar max(a, b, ...) and min(a, b, ...) are NULL
// when any argument is NULL, for a target whose GREATEST and LEAST skip
// NULL arguments: the call is guarded so a NULL argument gives NULL,
// CASE WHEN a IS NULL OR b IS NULL ... THEN NULL ELSE GREATEST(a, b, ...) END.
// A NULL literal argument makes the whole call NULL.
#include <optional>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;

// An argument that is never NULL needs no test.
bool never_null(const Expression& e) { return e.is(Kind::Literal) || e.is(Kind::Boolean); }

Result<Expression> null_propagating(Expression node, const StatementContext&) {
  const ast::Function& call = node.get<Kind::Function>();
  if (call.args.size() < 2 || !(word_equal(call.name, "max") || word_equal(call.name, "min"))) return node;
  std::optional<Expression> any_null;
  for (const Expression& arg : call.args) {
    if (never_null(arg)) continue;
    if (arg.is(Kind::Null)) return Expression::make<Kind::Null>();
    Expression test = make_binary<Kind::Is>(arg, Expression::make<Kind::Null>());
    any_null = any_null ? make_or(std::move(*any_null), std::move(test)) : std::move(test);
  }
  if (!any_null) return node;
  ast::Case choice;
  choice.whens.emplace_back(std::move(*any_null), Expression::make<Kind::Null>());
  choice.else_ = std::move(node);
  return Expression::make<Kind::Case>(std::move(choice));
}

}  // namespace

TW_PASS_ROW(rewrite_scalar_max_min_nulls){
    .name = "rewrite_scalar_max_min_nulls",
    .stage = Stage::SourceSide,
    .after = {"cast_call_operands_for_postgres", "both can change a Function, from sqlite to postgresql"},
    .action = Action::Node,
    .read = DialectSet{D::SQLite},
    .write = DialectSet{D::PostgreSQL, D::DuckDB, D::Redshift},
    .node = null_propagating,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
