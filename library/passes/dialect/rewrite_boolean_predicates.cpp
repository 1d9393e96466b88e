// Every condition clause of every query: TRUE as (1 = 1), FALSE as (1 = 0), a
// value x that is no predicate as x <> 0.
#include "transforms/boolean_predicates/boolean_predicates.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/kind_set.h"

namespace tarnwick {

using D = DialectType;

namespace {

Result<Expression> statement_row(Expression statement, const StatementContext& c) {
  // The walk enters queries, CASEs and joined tables: where the facts show
  // none below the root, the root's own conditions are all there is to read.
  const bool root_only =
      c.facts && c.facts->known &&
      !c.facts->kinds_below.intersects(KindSet{Kind::Select, Kind::Union, Kind::Intersect, Kind::Except,
                                               Kind::Subquery, Kind::Case, Kind::JoinedTable});
  bool edited = false;
  Expression out = fix_statement_boolean_predicates(std::move(statement), &edited, root_only);
  if (!edited) return untouched(std::move(out));
  return out;
}

}  // namespace

TW_PASS_ROW(rewrite_boolean_predicates){
    .name = "rewrite_boolean_predicates",
    .stage = Stage::DialectPasses,
    .after = {{"eliminate_qualify", "both can change a Qualify in the pipeline of tsql"},
              {"expand_group_by_distinct",
               "both can change a Cube, Function or 2 other kinds in the pipeline of fabric, tsql"},
              {"rewrite_semi_anti_joins", "both can change a Join in the pipeline of tsql"}},
    .action = Action::Statement,
    .dialects = DialectSet{D::TSQL, D::Fabric},
    .statement = statement_row,
    // A condition to rewrite is a boolean literal or a value that is no
    // predicate where a condition is read.
    .kinds = {Kind::Boolean, kMisplacedTruthKind},
};

}  // namespace tarnwick
