// Scalar rules for aggregate calls: any value of a group, collected sets
// and lists, COUNT_BIG, quantiles as ordered-set aggregates, sample
// statistics, and aggregate FILTER clauses for a target without them.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/kind_traits.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_builders.h"
#include "normalization/scalar_helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "tree/kind_family_set.h"
#include "tree/kind_set.h"

namespace tarnwick::scalar {

using K = Kind;
using namespace norm;

namespace {

template <Kind Of>
using Rec = typename ast::KindRecord<Of>::type;

// agg FILTER (WHERE cond) around an aggregate that lost its own clause.
Expression filtered(Expression aggregate, Expression condition) {
  Rec<K::Filter> f;
  f.this_ = std::move(aggregate);
  f.expression = std::move(condition);
  return Expression::make<K::Filter>(std::move(f));
}

Expression unwrap_where(Expression condition) {
  if (auto* w = condition.get_if<K::Where>()) return std::move(w->this_);
  return condition;
}

// PERCENTILE_CONT(q) WITHIN GROUP (ORDER BY x), or the DISC form: the
// node's writer gives the ordering over its value.
Result<Expression> within_group(bool discrete, Expression x, Expression q, const NormalizationContext&) {
  Rec<K::PercentileCont> p;
  p.this_ = std::move(x);
  p.percentile = std::move(q);
  return discrete ? Expression::make<K::PercentileDisc>(std::move(p))
                  : Expression::make<K::PercentileCont>(std::move(p));
}

}  // namespace

Result<Expression> arbitrary_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  return any_value_call_for_target(std::move(args_of(node)[0]), c.target);
}

Result<Expression> aggregate_node(Expression node, const NormalizationContext& c) {
  auto& a = node.get<K::AggregateFunction>();
  if (word_equal(a.name, "ARBITRARY")) {
    if (a.args.size() != 1) return node;
    Expression any = any_value_call_for_target(std::move(a.args[0]), c.target);
    // The plain call has no FILTER slot: the clause moves around it, or
    // into its input for a target without FILTER.
    if (!a.filter) return any;
    Expression f = filtered(std::move(any), std::move(*a.filter));
    return target_row(c).aggregate_filter_into_input ? filter_for_snowflake(std::move(f), c)
                                                     : Result<Expression>(std::move(f));
  }
  if (word_equal(a.name, "JSON_ARRAYAGG") && writes_json_calls(c, JsonCallStyle::ExtractPathCalls)) {
    a.name = "JSON_AGG";
    for (ast::Ordered& o : a.order_by) {
      if (!o.nulls_first) o.nulls_first = true;
    }
  }
  return node;
}

Result<Expression> collect_call(Expression node, const NormalizationContext& c) {
  if (arity(node) < 1) return node;
  const bool set = word_equal(node.get<K::Function>().name, "COLLECT_SET");
  const std::string_view name =
      set ? target_row(c).collect_set_call_name : target_row(c).collect_list_call_name;
  Expression out = renamed(std::move(node), name);
  // A set has no duplicates: ARRAY_AGG must be told so.
  if (set && name == "ARRAY_AGG") out.get<K::Function>().distinct = true;
  return out;
}

Result<Expression> count_big_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || has_own_call(c, "COUNT_BIG")) return node;
  return renamed(std::move(node), "COUNT");
}

Result<Expression> quantile_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  return renamed_builtin(std::move(node), target_row(c).quantile_name, c);
}

Result<Expression> quantile_cont_call(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (f.args.size() != 2) return node;
  if (!target_row(c).quantile_within_group) return rebuilt_upper(std::move(node));
  const bool discrete = word_equal(f.name, "QUANTILE_DISC");
  return within_group(discrete, std::move(f.args[0]), std::move(f.args[1]), c);
}

Result<Expression> sample_statistic_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  const NormalizationFeatures& t = target_row(c);
  const std::string_view name =
      word_equal(node.get<K::Function>().name, "STDDEV") ? t.stddev_name : t.variance_name;
  if (name.empty()) return node;
  return renamed(std::move(node), name);
}

namespace {

constexpr KindSet kValueAggregates = kind_set_of(is_value_aggregate_kind);

Result<bool> move_condition(Expression& agg, const Expression& cond, const NormalizationContext& c);

// A percentile over its WITHIN GROUP keys, as a node or a call: its
// argument is the fraction, not the value.
bool is_percentile(const Expression& e) {
  if (e.is(K::PercentileCont) || e.is(K::PercentileDisc)) return true;
  const std::string* name = nullptr;
  if (const auto* f = e.get_if<K::Function>()) name = &f->name;
  if (const auto* a = e.get_if<K::AggregateFunction>()) name = &a->name;
  return name && (word_equal(*name, "PERCENTILE_CONT") || word_equal(*name, "PERCENTILE_DISC"));
}

// The condition moved under WITHIN GROUP: a percentile's ordering keys take
// it, MODE() becomes MODE of its filtered key, and any other aggregate takes
// it in its value (its ordering kept).
Result<bool> move_into_ordered_aggregate(Expression& agg, ast::WithinGroup& group, const Expression& cond,
                                         const NormalizationContext& c) {
  Expression& inner = group.this_;
  if (is_percentile(inner)) {
    if (group.order_by.empty()) return false;
    for (ast::Ordered& key : group.order_by) {
      TW_TRY(Expression cnd, c.copy(cond));
      key.this_ = iff_else_null(std::move(key.this_), std::move(cnd));
    }
    return true;
  }
  if (inner.is(K::Mode)) {
    if (group.order_by.empty()) return false;
    TW_TRY(Expression key, c.copy(group.order_by.front().this_));
    TW_TRY(Expression cnd, c.copy(cond));
    auto& mode = shared_record<ast::AggFunc>(inner);
    mode.this_ = iff_else_null(std::move(key), std::move(cnd));
    mode.order_by.clear();
    Expression alone = std::move(inner);
    agg = std::move(alone);
    return true;
  }
  return move_condition(inner, cond, c);
}

// Moves `cond` into the input of `agg` (IFF(cond, x, NULL) for its first
// value; COUNT(*) becomes COUNT_IF(cond)); false when `agg` has no input
// the condition can go into.
Result<bool> move_condition(Expression& agg, const Expression& cond, const NormalizationContext& c) {
  TW_TRY(Expression cnd, c.copy(cond));
  Expression* value = nullptr;
  if (auto* count = agg.get_if<K::Count>()) {
    if (count->star || !count->this_) {
      agg = call("COUNT_IF", exprs(std::move(cnd)));
      return true;
    }
    value = &*count->this_;
  } else if (auto* fn = agg.get_if<K::Function>()) {
    if (!fn->args.empty()) value = &fn->args[0];
  } else if (auto* af = agg.get_if<K::AggregateFunction>()) {
    if (!af->args.empty()) value = &af->args[0];
  } else if (kValueAggregates.has(agg.kind())) {
    value = &shared_record<ast::AggFunc>(agg).this_;
  } else if (auto* list = agg.get_if<K::ListAgg>()) {
    value = &list->this_;
  } else if (auto* group = agg.get_if<K::WithinGroup>()) {
    return move_into_ordered_aggregate(agg, *group, cond, c);
  }
  if (!value) return false;
  *value = iff_else_null(std::move(*value), std::move(cnd));
  return true;
}

// The FILTER slot an aggregate holds itself; nullptr for other kinds.
std::optional<Expression>* own_filter_slot(Expression& agg) {
  if (auto* count = agg.get_if<K::Count>()) return &count->filter;
  if (auto* af = agg.get_if<K::AggregateFunction>()) return &af->filter;
  if (kValueAggregates.has(agg.kind())) return &shared_record<ast::AggFunc>(agg).filter;
  return nullptr;
}

// QUANTILE_CONT(x, q) FILTER (WHERE c) as PERCENTILE_CONT(q) WITHIN GROUP
// (ORDER BY IFF(c, x, NULL)): the aggregate's own ordering, or x ascending,
// each key filtered; a descending key states NULLS LAST. Further
// arguments, DISTINCT, LIMIT and IGNORE NULLS have no place in it.
Result<Expression> filtered_quantile(ast::AggregateFunction q, const NormalizationContext& c) {
  const Expression cond = unwrap_where(std::move(*q.filter));
  std::vector<ast::Ordered> keys = std::move(q.order_by);
  if (keys.empty()) {
    keys.emplace_back();
    keys.back().this_ = std::move(q.args[0]);
  }
  for (ast::Ordered& key : keys) {
    TW_TRY(Expression cnd, c.copy(cond));
    key.this_ = iff_else_null(std::move(key.this_), std::move(cnd));
    if (key.desc && !key.nulls_first) key.nulls_first = false;
  }
  ast::WithinGroup group;
  group.this_ = call(word_equal(q.name, "QUANTILE_CONT") ? "PERCENTILE_CONT" : "PERCENTILE_DISC",
                     exprs(std::move(q.args[1])));
  group.order_by = std::move(keys);
  return Expression::make<K::WithinGroup>(std::move(group));
}

}  // namespace

Result<Expression> filter_for_snowflake(Expression node, const NormalizationContext& c) {
  if (auto* f = node.get_if<K::Filter>()) {
    const Expression cond = unwrap_where(Expression(f->expression));
    TW_TRY(bool moved, move_condition(f->this_, cond, c));
    if (!moved) return node;
    return std::move(f->this_);
  }
  if (auto* q = node.get_if<K::AggregateFunction>();
      q && q->filter && q->args.size() >= 2 &&
      (word_equal(q->name, "QUANTILE_CONT") || word_equal(q->name, "QUANTILE_DISC"))) {
    return filtered_quantile(std::move(*q), c);
  }
  std::optional<Expression>* slot = own_filter_slot(node);
  if (!slot || !*slot) return node;
  Expression own = std::move(**slot);
  slot->reset();
  const Expression cond = unwrap_where(Expression(own));
  TW_TRY(bool moved, move_condition(node, cond, c));
  // A clause that cannot be moved stays, and the target refuses it.
  if (!moved) *slot = std::move(own);
  return node;
}

}  // namespace tarnwick::scalar

namespace tarnwick::scalar {

Result<Expression> approx_count_distinct_call(Expression node, const NormalizationContext& c) {
  if (arity(node) < 1) return node;
  return renamed(std::move(node), c.to(kTrinoFamily) ? "APPROX_DISTINCT" : "APPROX_COUNT_DISTINCT");
}

Result<Expression> approx_distinct_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.empty()) return node;
  switch (target_row(c).approx_distinct_form) {
    case ApproxDistinctForm::CountDistinct:
      return call("APPROX_COUNT_DISTINCT", std::move(a));
    case ApproxDistinctForm::CountDistinctOfValue:
      return call("APPROX_COUNT_DISTINCT", exprs(std::move(a[0])));
    case ApproxDistinctForm::Kept:
      break;
  }
  return call("APPROX_DISTINCT", std::move(a));
}

Result<Expression> approx_quantile_call(Expression node, const NormalizationContext& c) {
  const std::string_view name = target_row(c).approx_quantile_name;
  if (arity(node) != 2 || name.empty()) return node;
  return renamed(std::move(node), name);
}

Result<Expression> percentile_approx_call(Expression node, const NormalizationContext& c) {
  if (arity(node) < 2) return node;
  const std::string_view name = target_row(c).percentile_approx_name;
  std::string own = node.get<K::Function>().name;
  return renamed_builtin(std::move(node), name.empty() ? std::string_view(own) : name, c);
}

Result<Expression> logical_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  std::string name = node.get<K::Function>().name;
  if (c.to(kSparkDatabricks)) name = word_equal(name, "LOGICAL_AND") ? "BOOL_AND" : "BOOL_OR";
  return renamed(std::move(node), name);
}

Result<Expression> json_arrayagg_call(Expression node, const NormalizationContext& c) {
  if (!writes_json_calls(c, JsonCallStyle::ExtractPathCalls)) return node;
  return renamed_in_place(std::move(node), "JSON_AGG");
}

Result<Expression> json_group_array_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || !writes_json_calls(c, JsonCallStyle::ExtractPathCalls)) return node;
  return renamed(std::move(node), "JSON_AGG");
}

Result<Expression> json_group_object_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2 || !writes_json_calls(c, JsonCallStyle::ExtractPathCalls)) return node;
  return renamed(std::move(node), "JSON_OBJECT_AGG");
}

}  // namespace tarnwick::scalar

namespace tarnwick::scalar {

namespace {

template <Kind Of>
Expression joined_strings(Expression value, std::optional<Expression> separator, bool distinct) {
  typename ast::KindRecord<Of>::type r;
  r.this_ = std::move(value);
  r.separator = std::move(separator);
  r.distinct = distinct;
  return Expression::make<Of>(std::move(r));
}

}  // namespace

// STRING_AGG(x, sep) as the string aggregation node of the target; DISTINCT
// is kept, since dropping it would join the duplicates as well.
Result<Expression> string_agg_call(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (f.args.size() < 2) return node;
  if (target_row(c).string_agg_call_as_group_concat)
    return joined_strings<K::GroupConcat>(std::move(f.args[0]), std::move(f.args[1]), f.distinct);
  if (c.to(kPgRedshift))
    return joined_strings<K::StringAgg>(std::move(f.args[0]), std::move(f.args[1]), f.distinct);
  return node;
}

// ClickHouse's groupConcat(sep)(x). Its separator defaults to the empty
// text, where GROUP_CONCAT and LISTAGG default to a comma.
Result<Expression> grouped_concat_node(Expression node, const NormalizationContext& c) {
  auto* g = node.get_if<K::CombinedParameterizedAgg>();
  const auto* name = g ? g->this_.get_if<K::Identifier>() : nullptr;
  if (!name || !word_equal(name->name, "GROUPCONCAT") || g->expressions.size() != 1) return node;
  const SeparatorParameterConcat form = target_row(c).separator_parameter_concat;
  if (form == SeparatorParameterConcat::Kept) return node;
  Expression separator = g->params.empty() ? make_string_literal("") : std::move(g->params[0]);
  Expression value = std::move(g->expressions[0]);
  if (form == SeparatorParameterConcat::GroupConcat)
    return joined_strings<K::GroupConcat>(std::move(value), std::move(separator), false);
  return joined_strings<K::ListAgg>(std::move(value), std::move(separator), false);
}

}  // namespace tarnwick::scalar
