// In-order maps that carry an optimizer rewrite into expressions stored in
// records (joins) or pairs (CASE WHEN conditions and results), where the
// rewrite's own walk over expression slots does not reach them. The rewrite
// is a callable taking and returning an `Expression`; the caller binds its
// flag, alias text or column map.
#pragma once

#include <tuple>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/common/join.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

using ExpressionPair = std::tuple<Expression, Expression>;

// Each join's table expression, then its ON condition when present; every
// other field (MATCH_CONDITION, pivots, ...) is carried over unchanged.
template <class Rewrite>
std::vector<ast::Join> rewrite_join_conditions(std::vector<ast::Join> joins, Rewrite&& rewrite) {
  for (auto& join : joins) {
    join.this_ = rewrite(std::move(join.this_));
    if (join.on) join.on = rewrite(std::move(*join.on));
  }
  return joins;
}

// Each join's table expression only.
template <class Rewrite>
std::vector<ast::Join> rewrite_join_tables(std::vector<ast::Join> joins, Rewrite&& rewrite) {
  for (auto& join : joins) join.this_ = rewrite(std::move(join.this_));
  return joins;
}

// The first, then the second expression of each pair.
template <class Rewrite>
std::vector<ExpressionPair> rewrite_pairs(std::vector<ExpressionPair> pairs, Rewrite&& rewrite) {
  for (auto& [first, second] : pairs) {
    first = rewrite(std::move(first));
    second = rewrite(std::move(second));
  }
  return pairs;
}

// A new list of the rewritten copies; the input stays as it is.
template <class Rewrite>
std::vector<Expression> rewrite_copies(const std::vector<Expression>& list, Rewrite&& rewrite) {
  std::vector<Expression> out;
  out.reserve(list.size());
  for (const auto& e : list) out.push_back(rewrite(Expression(e)));
  return out;
}

template <class Rewrite>
std::vector<ExpressionPair> rewrite_pair_copies(const std::vector<ExpressionPair>& pairs, Rewrite&& rewrite) {
  return rewrite_pairs(std::vector<ExpressionPair>(pairs), rewrite);
}

}  // namespace tarnwick
