// Reading ClickHouse, whose IN leaves the NULLs of its set out (1000 NOT IN
// (SELECT b FROM t) is 1 when b holds 10 and NULL, 1000 IN (1, NULL) is 0),
// for a target where a NULL in the set makes a miss NULL: the NULLs are
// left out in the text. A NULL of a list is dropped (where another value
// stays); a subquery's one column is kept by `value IS NOT NULL` in its
// WHERE, or in its HAVING where it groups. A subquery that limits, windows
// or aggregates without grouping would count its rows differently with the
// test and is kept as written, as is a list of only NULLs.
#include <algorithm>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "transforms/pass_row.h"
#include "tree/aggregate_kinds.h"
#include "tree/build.h"
#include "tree/subtree_queries.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;

// Whether `e` holds an aggregate or a window call outside nested queries.
bool aggregates_or_windows(const Expression& e) {
  bool found = false;
  walk_tree(e, [&](const Expression& x) {
    if (is_query_or_subquery(x)) return WalkStep::SkipChildren;
    if (is_aggregate_kind(x) || x.is(K::WindowFunction)) {
      found = true;
      return WalkStep::Stop;
    }
    return WalkStep::Continue;
  });
  return found;
}

// The one value a subquery of IN gives, where a test of it can stand in
// its WHERE or HAVING.
const Expression* sole_value(const ast::Select& s) {
  if (s.expressions.size() != 1 || s.limit || s.offset || s.fetch || s.top || s.qualify || s.limit_by ||
      s.windows || s.distinct_on || s.connect || s.into || s.with)
    return nullptr;
  const Expression* value = &s.expressions.front();
  if (const auto* a = value->get_if<K::Alias>()) value = &a->this_;
  // A star is no one value; a literal is never NULL, and NULL is all NULLs.
  if (value->is(K::Star) || value->is(K::Literal) || value->is(K::Boolean) || value->is(K::Null))
    return nullptr;
  return value;
}

void keep_known_values(ast::Select& s) {
  const Expression* value = sole_value(s);
  if (value == nullptr) return;
  const bool grouped = s.group_by.has_value();
  if (aggregates_or_windows(*value) && !grouped) return;
  ast::IsNull test;
  test.this_ = Expression(*value);
  test.not_ = true;
  test.postfix_form = true;
  Expression known = Expression::make<K::IsNull>(std::move(test));
  if (grouped) {
    if (s.having) {
      s.having->this_ = make_and(make_paren(std::move(s.having->this_)), std::move(known));
    } else {
      s.having.emplace();
      s.having->this_ = std::move(known);
    }
  } else if (s.where_clause) {
    s.where_clause->this_ = make_and(make_paren(std::move(s.where_clause->this_)), std::move(known));
  } else {
    s.where_clause.emplace();
    s.where_clause->this_ = std::move(known);
  }
}

Result<Expression> skip_nulls(Expression node, const StatementContext&) {
  auto& in = node.get<K::In>();
  if (in.unnest) return node;
  if (in.query) {
    if (auto* select = in.query->get_if<K::Select>()) keep_known_values(*select);
    return node;
  }
  // A list of only NULLs would be left empty, which no target writes: it
  // stays as written.
  const bool some_value = std::any_of(in.expressions.begin(), in.expressions.end(),
                                      [](const Expression& e) { return !e.is(K::Null); });
  if (some_value) std::erase_if(in.expressions, [](const Expression& e) { return e.is(K::Null); });
  return node;
}

}  // namespace

TW_PASS_ROW(skip_nulls_of_clickhouse_in_sets){
    .name = "skip_nulls_of_clickhouse_in_sets",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{D::ClickHouse},
    .write = DialectSet::all().without(DialectSet{D::ClickHouse}),
    .node = skip_nulls,
    .kinds = {Kind::In},
};

}  // namespace tarnwick
