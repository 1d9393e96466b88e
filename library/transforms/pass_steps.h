// Steps of the rewrite passes: the boolean-predicate steps over joins, WHEN
// pairs and CTEs, the aliasing of bare columns in derived tables, and STRUCT
// field names in arrays. (The OR / AND combiners are tree/build.h.)
#pragma once

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

// The boolean-predicate steps take the pass's two rewrites as parameters:
// `fix_query` (rewrites the condition positions of the queries inside an
// expression) and `to_predicate` (turns a value into a predicate); both take
// and return an `Expression`.

// Join table expressions get `fix_query`; ON and MATCH_CONDITION get
// `fix_query` then `to_predicate`; pivots get `fix_query`.
template <class FixQuery, class ToPredicate>
std::vector<ast::Join> fix_join_boolean_predicates(std::vector<ast::Join> joins, FixQuery&& fix_query,
                                                   ToPredicate&& to_predicate) {
  for (auto& join : joins) {
    join.this_ = fix_query(std::move(join.this_));
    if (join.on) join.on = to_predicate(fix_query(std::move(*join.on)));
    if (join.match_condition)
      join.match_condition = to_predicate(fix_query(std::move(*join.match_condition)));
    for (auto& pivot : join.pivots) pivot = fix_query(std::move(pivot));
  }
  return joins;
}

// WHEN conditions become predicates only in a searched CASE (no operand);
// with an operand they are values and only get `fix_query`, like results.
template <class FixQuery, class ToPredicate>
std::vector<std::tuple<Expression, Expression>> fix_when_pair_booleans(
    std::vector<std::tuple<Expression, Expression>> whens, bool has_operand, FixQuery&& fix_query,
    ToPredicate&& to_predicate) {
  for (auto& [condition, result] : whens) {
    condition = fix_query(std::move(condition));
    if (!has_operand) condition = to_predicate(std::move(condition));
    result = fix_query(std::move(result));
  }
  return whens;
}

template <class FixQuery>
std::vector<ast::Cte> fix_cte_boolean_predicates(std::vector<ast::Cte> ctes, FixQuery&& fix_query) {
  for (auto& cte : ctes) cte.this_ = fix_query(std::move(cte.this_));
  return ctes;
}

// Gives every bare column of the select list of an aliased derived table
// (without column list, without `*` in its select list) an alias of its own
// name, in every query reached through set operations, subqueries, CTE
// queries, FROM items, joins, select-list items and WHERE conditions that
// are queries.
void alias_bare_columns_in_derived_tables(Expression& query);

// Replaces each `Column` of the select list by `column AS name`.
void alias_bare_columns(ast::Select& select);

// For [STRUCT(1 AS a, 2 AS b), STRUCT(3, 4), ...]: a new list whose later
// unnamed STRUCTs of the same width get the first one's field names; none
// when there is nothing to name.
std::optional<std::vector<Expression>> propagate_struct_field_names(const std::vector<Expression>& elements);

}  // namespace tarnwick
