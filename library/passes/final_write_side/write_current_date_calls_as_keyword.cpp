// Writing PostgreSQL: the current date written as a call, CURRENT_DATE(), as
// other readers take it, is a syntax error there; the keyword is the same
// value. The call rewrite of the PostgreSQL transform spells it where its
// rows reach; this pass offers every node, so the clauses of a MERGE action
// (WHEN ... AND cond, UPDATE SET col = ...) are spelled too. The report of
// the built-ins a target lacks, before it, sees such a call first:
// CURRENT_DATE is none it reports.
#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"

namespace tarnwick {

namespace {

Result<Expression> current_date_keyword(Expression node, const StatementContext&) {
  const auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || !f.args.empty() || f.no_parens)
    return untouched(std::move(node));
  if (!word_equal(f.name, "CURRENT_DATE")) return untouched(std::move(node));
  return Expression::make<Kind::CurrentDate>();
}

}  // namespace

TW_PASS_ROW(write_current_date_calls_as_keyword){
    .name = "write_current_date_calls_as_keyword",
    .stage = Stage::FinalWriteSide,
    .after = {"report_builtins_the_target_lacks", "the report sees the calls as they were read"},
    .action = Action::Node,
    .write = DialectSet{DialectType::PostgreSQL, DialectType::CockroachDB},
    .relation = Relation::Different,
    .node = current_date_keyword,
    .kinds = {Kind::Function},
    .calls = call_name_classes({"CURRENT_DATE"}),
    .shares_walk = true,
};

}  // namespace tarnwick
