#include "transforms/tsql/aggregate_filter.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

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

// The aggregates that skip a NULL argument, so that a row whose condition
// fails and gives NULL counts for nothing.
using NullSkipping = KindList<K::Sum, K::Avg, K::Min, K::Max, K::Stddev, K::StddevPop, K::StddevSamp,
                              K::Variance, K::VarPop, K::VarSamp, K::Median, K::Mode, K::ApproxDistinct,
                              K::ApproxCountDistinct, K::LogicalAnd, K::LogicalOr, K::BitwiseAndAgg,
                              K::BitwiseOrAgg, K::BitwiseXorAgg, K::GroupConcat, K::StringAgg, K::ListAgg>;

// Generic calls of the same aggregates by name (one argument each, or a
// string aggregate whose value comes first), and the statistics of two
// arguments, which skip a row where either is NULL: each argument takes the
// condition.
constexpr std::string_view kNullSkippingNames[] = {
    "avg",          "bit_and",   "bit_or",     "bit_xor",        "count",
    "group_concat", "listagg",   "max",        "median",         "min",
    "std",          "stddev",    "stddev_pop", "stddev_samp",    "string_agg",
    "sum",          "var_pop",   "var_samp",   "variance",       "bool_and",
    "bool_or",      "every",     "corr",       "covar_pop",      "covar_samp",
    "regr_avgx",    "regr_avgy", "regr_count", "regr_intercept", "regr_r2",
    "regr_slope",   "regr_sxx",  "regr_sxy",   "regr_syy"};

bool null_skipping_name(std::string_view name) {
  for (std::string_view n : kNullSkippingNames)
    if (word_equal(name, n)) return true;
  return false;
}

// CASE WHEN c THEN key END for the one sort key of a percentile.
bool push_into_sort_key(std::vector<ast::Ordered>& order_by, Expression condition) {
  if (order_by.size() != 1) return false;
  order_by.front().this_ = make_case_when(std::move(condition), std::move(order_by.front().this_));
  return true;
}

// The FILTER field of an aggregate the rewrite may take, with a WITHIN
// GROUP's aggregate for the WITHIN GROUP; none for any other node.
std::optional<Expression>* own_filter(Expression& node) {
  if (auto* c = node.get_if<K::Count>()) return &c->filter;
  if (auto* f = node.get_if<K::AggregateFunction>()) return &f->filter;
  if (auto* w = node.get_if<K::WithinGroup>()) {
    if (auto* f = w->this_.get_if<K::AggregateFunction>()) return &f->filter;
    return nullptr;
  }
  if (auto* p = node.get_if<K::PercentileCont>()) return &p->filter;
  if (auto* p = node.get_if<K::PercentileDisc>()) return &p->filter;
  std::optional<Expression>* slot = nullptr;
  NullSkipping::apply(node, [&](auto& record) { slot = &record.filter; });
  return slot;
}

Result<Expression> null_skipping_callback(Expression node) {
  if (auto* c = node.get_if<K::Count>()) {
    if (c->filter) {
      Expression condition = std::move(*c->filter);
      push_into_count(*c, std::move(condition));
    }
    return node;
  }
  if (auto* f = node.get_if<K::AggregateFunction>()) {
    if (f->filter && null_skipping_name(f->name) && !f->args.empty()) {
      Expression condition = std::move(*f->filter);
      f->filter.reset();
      const bool counting = word_equal(f->name, "count");
      if (counting || word_equal(f->name, "group_concat") || word_equal(f->name, "string_agg") ||
          word_equal(f->name, "listagg")) {
        // COUNT(*) counts the rows that pass; a string aggregate's value
        // is its first argument, its separator stays.
        if (counting && f->args.front().is(K::Star)) f->args.front() = make_number_literal_one();
        f->args.front() = make_case_when(std::move(condition), std::move(f->args.front()));
      } else {
        for (Expression& arg : f->args) arg = make_case_when(condition, std::move(arg));
      }
    }
    return node;
  }
  if (auto* w = node.get_if<K::WithinGroup>()) {
    auto* f = w->this_.get_if<K::AggregateFunction>();
    if (f && f->filter &&
        (word_equal(f->name, "percentile_cont") || word_equal(f->name, "percentile_disc")) &&
        w->order_by.size() == 1) {
      Expression condition = std::move(*f->filter);
      f->filter.reset();
      push_into_sort_key(w->order_by, std::move(condition));
    }
    return node;
  }
  if (node.is(K::PercentileCont) || node.is(K::PercentileDisc)) {
    auto& p = node.is(K::PercentileCont) ? node.get<K::PercentileCont>() : node.get<K::PercentileDisc>();
    if (p.filter) {
      Expression condition = std::move(*p.filter);
      p.filter.reset();
      if (p.order_by) {
        for (ast::Ordered& key : *p.order_by) key.this_ = make_case_when(condition, std::move(key.this_));
      }
      p.this_ = make_case_when(std::move(condition), std::move(p.this_));
    }
    return node;
  }
  if (node.is(K::Filter)) {
    // agg(...) FILTER (WHERE c) read as a node around the aggregate: the
    // condition goes to the aggregate's own FILTER, then in as above.
    auto& filter = node.get<K::Filter>();
    Expression condition = std::move(filter.expression);
    if (auto* where = condition.get_if<K::Where>()) condition = Expression(std::move(where->this_));
    Expression aggregate = std::move(filter.this_);
    std::optional<Expression>* slot = own_filter(aggregate);
    if (!slot || *slot) {
      filter.this_ = std::move(aggregate);
      filter.expression = std::move(condition);
      return node;
    }
    *slot = std::move(condition);
    TW_TRY(Expression pushed,
           stack::grow_stack([&] { return null_skipping_callback(std::move(aggregate)); }));
    slot = own_filter(pushed);
    if (slot && *slot) {
      // Not taken: FILTER stays where it was read.
      Expression kept = std::move(**slot);
      slot->reset();
      filter.this_ = std::move(pushed);
      filter.expression = std::move(kept);
      return node;
    }
    return pushed;
  }
  NullSkipping::apply(node, [](auto& record) {
    if (record.filter) {
      Expression condition = std::move(*record.filter);
      push_into_argument(record, std::move(condition));
    }
  });
  return node;
}

}  // namespace

Result<Expression> null_skipping_aggregate_filter_to_case_callback(Expression node) {
  return null_skipping_callback(std::move(node));
}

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

bool unfiltered_single_argument_aggregate(Expression& node) {
  bool unfiltered = false;
  SingleArgument::apply(node, [&](auto& record) { unfiltered = !record.filter; });
  return unfiltered;
}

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
