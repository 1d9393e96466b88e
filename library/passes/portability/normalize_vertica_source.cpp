// ORDER BY items of Vertica origin (in SELECTs, set operations, subqueries,
// windows and WITHIN GROUP) get their NULL placement written out: Vertica
// derives it from the sort key's type, which no other dialect does, so a
// key whose type is not known, or NULLS AUTO, is refused whatever the
// unsupported level.
#include <utility>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/vertica.h"
#include "transforms/normalize_helpers.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

// Window-like orderings: an unset placement becomes NULLS FIRST exactly
// when descending.
Status window_order(std::vector<ast::Ordered>& items, DialectType target) {
  for (ast::Ordered& item : items) TW_CHECK(check_vertica_nulls_auto(item, target));
  return {};
}

Result<Expression> normalize_vertica_null_ordering(Expression node, const StatementContext& c) {
  const DialectType target = c.write_kind();
  switch (node.kind()) {
    case K::Select: {
      ast::Select& s = node.get<K::Select>();
      if (s.windows) {
        for (ast::NamedWindow& w : *s.windows) TW_CHECK(window_order(w.spec.order_by, target));
      }
      if (s.vertica && s.vertica->limit_over) TW_CHECK(window_order(s.vertica->limit_over->order_by, target));
      if (s.order_by)
        TW_CHECK(resolve_vertica_select_order_nulls(s.order_by->expressions, s.expressions, target));
      return node;
    }
    case K::Union:
    case K::Intersect:
    case K::Except: {
      // The three kinds share one record; each is read as its own kind.
      auto& op = node.is(K::Union)       ? node.get<K::Union>()
                 : node.is(K::Intersect) ? node.get<K::Intersect>()
                                         : node.get<K::Except>();
      if (!op.order_by) return node;
      const Expression* branches[] = {&op.left, &op.right};
      TW_CHECK(resolve_vertica_order_nulls(op.order_by->expressions, branches, target));
      return node;
    }
    case K::Subquery: {
      auto& sub = node.get<K::Subquery>();
      if (!sub.order_by) return node;
      const Expression* branches[] = {&sub.this_};
      TW_CHECK(resolve_vertica_order_nulls(sub.order_by->expressions, branches, target));
      return node;
    }
    case K::WindowFunction:
      TW_CHECK(window_order(node.get<K::WindowFunction>().over.order_by, target));
      return node;
    case K::WithinGroup:
      TW_CHECK(window_order(node.get<K::WithinGroup>().order_by, target));
      return node;
    default:
      return node;
  }
}

}  // namespace

TW_PASS_ROW(normalize_vertica_source){
    .name = "normalize_vertica_source",
    .stage = Stage::Portability,
    .action = Action::Node,
    .read = DialectSet{D::Vertica},
    .relation = Relation::Different,
    .node = normalize_vertica_null_ordering,
    .kinds = {K::Select, K::Union, K::Intersect, K::Except, K::Subquery, K::WindowFunction, K::WithinGroup},
    .keeps_shape = true,
};

}  // namespace tarnwick
