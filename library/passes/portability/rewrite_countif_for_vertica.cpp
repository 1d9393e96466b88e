// BigQuery's COUNTIF(cond) written for Vertica, which has no COUNTIF:
// COUNT(CASE WHEN cond THEN 1 END), a FILTER joined to the condition by AND.
// A COUNTIF with ORDER BY, LIMIT, HAVING MAX/MIN or IGNORE/RESPECT NULLS
// fails with the unsupported feature "COUNTIF modifiers".
#include <utility>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

Result<Expression> rewrite_countif_for_vertica(Expression node, const StatementContext&) {
  auto* countif = node.get_if<K::CountIf>();
  if (!countif) return node;
  if (!countif->order_by.empty() || countif->limit || countif->having_max || countif->ignore_nulls) {
    return refuse("COUNTIF modifiers", "vertica");
  }
  Expression condition = std::move(countif->this_);
  if (countif->filter) condition = make_and(std::move(condition), std::move(*countif->filter));
  ast::Case when;
  when.whens.emplace_back(std::move(condition), make_number_literal(std::int64_t{1}));
  ast::CountFunc count;
  count.this_ = Expression::make<K::Case>(std::move(when));
  count.distinct = countif->distinct;
  count.inferred_type = std::move(countif->inferred_type);
  return Expression::make<K::Count>(std::move(count));
}

}  // namespace

TW_PASS_ROW(rewrite_countif_for_vertica){
    .name = "rewrite_countif_for_vertica",
    .stage = Stage::Portability,
    .action = Action::Node,
    .read = DialectSet{D::BigQuery},
    .write = DialectSet{D::Vertica},
    .node = rewrite_countif_for_vertica,
    .kinds = {K::CountIf},
};

}  // namespace tarnwick
