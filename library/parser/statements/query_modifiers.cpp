// The clauses after a parenthesised query: (SELECT ...) ORDER BY x LIMIT 10,
// (SELECT ...) DISTRIBUTE BY k SORT BY v. A subquery holds DISTRIBUTE BY,
// SORT BY, CLUSTER BY, ORDER BY, LIMIT and OFFSET itself; FETCH and LIMIT
// ... PERCENT need a SELECT, so the query becomes SELECT * FROM (...) AS _l_0.
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/queries/query.h"
#include "parser/queries/query_records.h"
#include "parser/statements/statements.h"

namespace tarnwick {

namespace {

// Reads the trailing clauses of a query in a fixed order and attaches them to it. They are first
// gathered in local variables, because FETCH and LIMIT ... PERCENT come last and decide whether
// the clauses go on a Subquery or on a new outer Select. When no clause is found, the query is
// returned unchanged.
Result<std::vector<ast::Ordered>> read_ordered_list(Parser& p) {
  std::vector<ast::Ordered> items;
  for (;;) {
    TW_TRY(ast::Ordered item, parse_ordered_with_fill(p));
    items.push_back(std::move(item));
    if (!p.match(TokenType::Comma)) break;
  }
  return items;
}

}  // namespace

Result<Expression> parse_query_modifiers(Parser& p, Expression query) {
  std::optional<ast::ExpressionsRecord> distribute_by;
  std::optional<ast::SortBy> sort_by;
  std::optional<ast::ClusterBy> cluster_by;
  std::optional<ast::OrderBy> order_by;
  // Both words are checked before the cursor moves, here and for the clauses below, so a keyword
  // without BY is not consumed.
  if (p.check(TokenType::Distribute) && p.check_next(TokenType::By)) {
    p.position += 2;
    ast::ExpressionsRecord list;
    TW_TRY(list.expressions, parse_argument_list(p));
    distribute_by = std::move(list);
  }
  if (p.check(TokenType::Sort) && p.check_next(TokenType::By)) {
    p.position += 2;
    ast::SortBy sort;
    TW_TRY(sort.expressions, read_ordered_list(p));
    // SORT BY and CLUSTER BY are alternatives: after one is read, the other is left unread.
    sort_by = std::move(sort);
  } else if (p.check(TokenType::Cluster) && p.check_next(TokenType::By)) {
    p.position += 2;
    ast::ClusterBy cluster;
    TW_TRY(cluster.expressions, read_ordered_list(p));
    cluster_by = std::move(cluster);
  }
  if (p.check(TokenType::Order) && p.check_next(TokenType::By)) {
    p.position += 2;
    TW_TRY(order_by, parse_order_by_items(p, false));
  }
  TW_TRY(LimitOffsetFetch lof, parse_limit_offset_fetch(p));
  const bool any = distribute_by || sort_by || cluster_by || order_by || lof.limit || lof.offset || lof.fetch;
  if (!any) return query;
  if (lof.fetch || (lof.limit && lof.limit->percent)) {
    Expression source;
    // A query that is already a Subquery becomes the FROM source directly instead of being wrapped
    // twice, and an alias it already has is kept. (SELECT a FROM t) LIMIT 10 PERCENT becomes
    // SELECT * FROM (SELECT a FROM t) AS _l_0 LIMIT 10 PERCENT.
    if (auto* existing = query.get_if<Kind::Subquery>()) {
      if (!existing->alias) existing->alias = make_identifier("_l_0");
      source = std::move(query);
    } else {
      ast::Subquery wrapper;
      wrapper.this_ = std::move(query);
      wrapper.alias = make_identifier("_l_0");
      source = Expression::make<Kind::Subquery>(std::move(wrapper));
    }
    ast::Select select;
    select.expressions.push_back(Expression::make<Kind::Star>(ast::Star{}));
    ast::ExpressionsRecord from;
    from.expressions.push_back(std::move(source));
    select.from = std::move(from);
    select.order_by = std::move(order_by);
    select.distribute_by = std::move(distribute_by);
    select.cluster_by = std::move(cluster_by);
    select.sort_by = std::move(sort_by);
    select.limit = std::move(lof.limit);
    select.offset = std::move(lof.offset);
    select.fetch = std::move(lof.fetch);
    return Expression::make<Kind::Select>(std::move(select));
  }
  ast::Subquery fresh;
  // Points into query when that is already a Subquery, so the clauses are then written in place;
  // otherwise fresh takes the query over and sub points there instead. The comparison with &fresh
  // below tells the two cases apart.
  ast::Subquery* sub = query.get_if<Kind::Subquery>();
  if (sub == nullptr) {
    fresh.this_ = std::move(query);
    sub = &fresh;
  }
  sub->distribute_by = std::move(distribute_by);
  sub->sort_by = std::move(sort_by);
  sub->cluster_by = std::move(cluster_by);
  sub->order_by = std::move(order_by);
  sub->limit = std::move(lof.limit);
  sub->offset = std::move(lof.offset);
  if (sub == &fresh) return Expression::make<Kind::Subquery>(std::move(fresh));
  // `query` was moved only into `fresh`, which is returned above.
  return query;  // NOLINT(bugprone-use-after-move)
}

}  // namespace tarnwick
