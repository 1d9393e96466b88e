#include "transforms/tsql/aggregate_filter.h"

#include <utility>

#include "stack.h"
#include "text.h"
#include "transforms/engine.h"
#include "transforms/shared/case_forms.h"

namespace tarnwick {

namespace {

using K = Kind;

// The aggregates of one argument (`this`) and the string aggregates, whose
// separator and other fields stay as they are.
template <Kind... Ks>
struct KindList {
  // Runs `f(record)` on the node's record when it is one of the kinds.
  template <class F>
  static bool apply(Expression& node, F&& f) {
    return ((node.is(Ks) ? (f(*node.get_if<Ks>()), true) : false) || ...);
  }
};

using SingleArgument =
    KindList<K::Sum, K::Avg, K::Min, K::Max, K::ArrayAgg, K::Stddev, K::StddevPop, K::StddevSamp, K::Variance,
             K::VarPop, K::VarSamp, K::Median, K::Mode, K::First, K::Last, K::AnyValue, K::ApproxDistinct,
             K::ApproxCountDistinct, K::LogicalAnd, K::LogicalOr, K::Skewness, K::ArrayConcatAgg,
             K::ArrayUniqueAgg, K::BoolXorAgg, K::BitwiseAndAgg, K::BitwiseOrAgg, K::BitwiseXorAgg,
             K::GroupConcat, K::StringAgg, K::ListAgg>;

// COUNT with the condition: its argument becomes CASE WHEN c THEN v END, v
// being 1 for COUNT(*) and COUNT(), else the old argument.
void push_into_count(ast::CountFunc& count, Expression condition) {
  Expression value = make_number_literal_one();
  if (!count.star && count.this_) value = std::move(*count.this_);
  count.star = false;
  count.filter.reset();
  count.this_ = make_case_when(std::move(condition), std::move(value));
}

// A single-argument or string aggregate: `this` gets the condition.
template <class R>
void push_into_argument(R& record, Expression condition) {
  record.filter.reset();
  record.this_ = make_case_when(std::move(condition), std::move(record.this_));
}

Result<Expression> callback(Expression node);

}  // namespace

void push_filter_into_aggregate_function(ast::AggregateFunction& function, Expression condition) {
  const bool counting = word_equal(function.name, "count") || word_equal(function.name, "count_big");
  if (counting &&
      (function.args.empty() || (function.args.size() == 1 && function.args.front().is(K::Star)))) {
    function.args.clear();
    function.args.push_back(make_case_when(std::move(condition), make_number_literal_one()));
    return;
  }
  if (function.args.empty()) {
    function.filter = std::move(condition);
    return;
  }
  for (Expression& arg : function.args) arg = make_case_when(condition, std::move(arg));
}

Expression push_filter_into_aggregate(Expression aggregate, Expression condition) {
  if (auto* f = aggregate.get_if<K::AggregateFunction>()) {
    push_filter_into_aggregate_function(*f, std::move(condition));
    return aggregate;
  }
  if (auto* w = aggregate.get_if<K::WithinGroup>()) {
    w->this_ = stack::grow_stack(
        [&] { return push_filter_into_aggregate(std::move(w->this_), std::move(condition)); });
    return aggregate;
  }
  if (auto* c = aggregate.get_if<K::Count>()) {
    push_into_count(*c, std::move(condition));
    return aggregate;
  }
  if (auto* c = aggregate.get_if<K::CountIf>()) {
    c->filter = std::move(condition);
    return aggregate;
  }
  bool pushed = false;
  SingleArgument::apply(aggregate, [&](auto& record) {
    push_into_argument(record, std::move(condition));
    pushed = true;
  });
  if (pushed) return aggregate;
  ast::ThisExpressionRecord filter;
  filter.this_ = std::move(aggregate);
  filter.expression = std::move(condition);
  return Expression::make<K::Filter>(std::move(filter));
}

Result<Expression> aggregate_filter_to_case_callback(Expression node) { return callback(std::move(node)); }

namespace {

Result<Expression> callback(Expression node) {
  if (auto* f = node.get_if<K::AggregateFunction>()) {
    if (f->filter) {
      Expression condition = std::move(*f->filter);
      f->filter.reset();
      push_filter_into_aggregate_function(*f, std::move(condition));
    }
    return node;
  }
  if (auto* c = node.get_if<K::Count>()) {
    if (c->filter) {
      Expression condition = std::move(*c->filter);
      push_into_count(*c, std::move(condition));
    }
    return node;
  }
  if (node.is(K::CountIf)) return node;
  if (auto* w = node.get_if<K::WithinGroup>()) {
    TW_TRY(w->this_, transform(std::move(w->this_), callback));
    return node;
  }
  if (auto* filter = node.get_if<K::Filter>()) {
    Expression condition = std::move(filter->expression);
    if (auto* where = condition.get_if<K::Where>()) condition = Expression(std::move(where->this_));
    return push_filter_into_aggregate(std::move(filter->this_), std::move(condition));
  }
  SingleArgument::apply(node, [](auto& record) {
    if (record.filter) {
      Expression condition = std::move(*record.filter);
      push_into_argument(record, std::move(condition));
    }
  });
  return node;
}

}  // namespace

}  // namespace tarnwick
