// COUNT_IF(c) written for a target whose own COUNT_IF, or whose written
// form of it, gives another value over no rows than the source's (0 for a
// source with no COUNT_IF of its own, as the generic reader means it): 0 is
// COUNT(CASE WHEN c THEN 1 END), NULL is SUM(CASE WHEN c THEN 1 ELSE 0 END).
// Both give the count where there are rows; the call's FILTER stays on the
// aggregate written (a target without FILTER moves it into the
// aggregate's input later, which keeps the value over no rows).
#include <cstdint>
#include <utility>

#include "dialect_type.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using E = CountIfOverNoRows;

E over_no_rows(DialectType d) { return normalization_features(d).count_if_over_no_rows; }

// What the source's COUNT_IF gives over no rows: a source with no COUNT_IF
// of its own means the call as the generic reader does, a count (0, as
// COUNT gives).
E source_over_no_rows(DialectType d) {
  const E value = over_no_rows(d);
  return value == E::NoCall ? E::Zero : value;
}

Result<Expression> write_count_if(Expression node, const StatementContext& c) {
  auto* count_if = node.get_if<K::CountIf>();
  // A DISTINCT, ordered or limited call is left to the target's pipeline,
  // which writes or refuses it.
  if (count_if == nullptr || count_if->distinct || !count_if->order_by.empty() || count_if->limit ||
      count_if->having_max || count_if->ignore_nulls)
    return node;
  const bool zero = source_over_no_rows(c.read_kind()) == E::Zero;
  ast::Case when;
  when.whens.emplace_back(std::move(count_if->this_), make_number_literal(std::int64_t{1}));
  if (!zero) when.else_ = make_number_literal(std::int64_t{0});
  if (zero) {
    ast::CountFunc count;
    count.this_ = Expression::make<K::Case>(std::move(when));
    count.filter = std::move(count_if->filter);
    count.inferred_type = std::move(count_if->inferred_type);
    return Expression::make<K::Count>(std::move(count));
  }
  ast::AggFunc sum;
  sum.this_ = Expression::make<K::Case>(std::move(when));
  sum.filter = std::move(count_if->filter);
  sum.inferred_type = std::move(count_if->inferred_type);
  return Expression::make<K::Sum>(std::move(sum));
}

// A target that would give another value over no rows than the source.
bool values_differ(DialectType read, DialectType write) {
  return source_over_no_rows(read) != over_no_rows(write);
}

}  // namespace

TW_PASS_ROW(write_count_if_by_source_empty_value){
    .name = "write_count_if_by_source_empty_value",
    .stage = Stage::WriteSide,
    .before = {{"write_calls_by_target_forms", "the target's own form gives its own value over no rows"}},
    .action = Action::Node,
    .relation = Relation::Different,
    .pair = values_differ,
    .node = write_count_if,
    .kinds = {K::CountIf},
};

}  // namespace tarnwick
