#include "transforms/shared/joined_aggregates.h"

#include <utility>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "function_registry/registry.h"
#include "transforms/engine.h"
#include "transforms/shared/name_lookup.h"
#include "tree/aggregate_kinds.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

bool is_aggregate(const Expression& e) {
  if (is_aggregate_kind(e) || e.is(K::AggregateFunction)) return true;
  const auto* f = e.get_if<K::Function>();
  return f && is_aggregate_function_name(UpperKey(f->name).view());
}

}  // namespace

Expression null_without_values(Expression joined, const Expression& value,
                               const std::optional<Expression>& filter) {
  Expression count = make_aggregate_function_node("COUNT", make_expression_list(Expression(value)), false,
                                                  filter ? std::optional<Expression>(*filter) : std::nullopt);
  ast::Case guard;
  guard.whens.emplace_back(make_binary<K::Eq>(std::move(count), make_number_literal(std::int64_t{0})),
                           Expression::make<K::Null>());
  guard.else_ = std::move(joined);
  return Expression::make<K::Case>(std::move(guard));
}

Expression spread_window_over_aggregates(Expression window) {
  auto& w = window.get<K::WindowFunction>();
  // Only the guard's CASE: a window function over another expression (LAG
  // of a SUM) takes the aggregates inside it as its arguments.
  if (w.keep || !w.this_.is(K::Case)) return window;
  bool spread = false;
  const ast::Over& over = w.over;
  // Bottom-up: the arguments of an aggregate hold no aggregate, so only
  // the outermost ones are wrapped, and a wrapped one is not seen again.
  auto wrap = [&](Expression e) -> Result<Expression> {
    if (!is_aggregate(e)) return e;
    spread = true;
    return make_window_function(over, std::move(e));
  };
  Result<Expression> spread_out = transform(Expression(w.this_), wrap);
  if (!spread_out || !spread) return window;
  return std::move(*spread_out);
}

}  // namespace tarnwick
