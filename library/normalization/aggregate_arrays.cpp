// Array and list aggregates between dialects that disagree on NULL values
// (Snowflake's and Spark's ARRAY_AGG and the Hive family's COLLECT_LIST skip
// them, DuckDB's and Trino's ARRAY_AGG keep them, BigQuery's fails on one), on NULL placement in DESC
// orderings, on names and on where the ordering is written.
#include <optional>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/aggregate_actions.h"
#include "normalization/collections.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::aggregate {

using K = Kind;
using namespace norm;

namespace {

// The ArrayAgg of a generic call's first argument (NULL when it has none)
// over the rows its FILTER keeps, without their NULL values; the other
// fields at their defaults.
Result<ast::AggFunc> array_agg_skipping_nulls(ast::AggregateFunction& f, const NormalizationContext& c) {
  ast::AggFunc a;
  if (f.args.empty()) {
    a.this_ = Expression::unit(K::Null);
    a.filter = std::move(f.filter);
    return a;
  }
  a.this_ = std::move(f.args.front());
  TW_TRY(Expression filter, filter_skipping_nulls(std::move(f.filter), a.this_, false, c));
  a.filter = std::move(filter);
  return a;
}

}  // namespace

Result<Expression> snowflake_array_agg_within_group(Expression node, const NormalizationContext& c) {
  auto& w = node.get<K::WithinGroup>();
  ast::AggFunc a;
  if (auto* array_agg = w.this_.get_if<K::ArrayAgg>()) {
    a = std::move(*array_agg);
  } else if (auto* collect = w.this_.get_if<K::AggregateFunction>();
             collect && word_equal(collect->name, "COLLECT_LIST") && collect->args.size() == 1 &&
             collect->order_by.empty() && !collect->limit) {
    // The ARRAY_AGG a Hive-family target collected: the order goes back
    // into it, for the target's transform to write or report.
    a.this_ = std::move(collect->args.front());
    a.distinct = collect->distinct;
  } else {
    return node;
  }
  std::vector<ast::Ordered> keys = std::move(w.order_by);
  if (target_row(c).desc_keys_sort_nulls_last) make_desc_nulls_first(keys);
  // Snowflake has no FILTER clause: a filter on the inner call is the one
  // its own rewrite added, and it is built again here.
  TW_TRY(Expression filter, not_null_filter(a.this_, false, c));
  a.filter = std::move(filter);
  a.order_by = std::move(keys);
  a.inferred_type.reset();
  return Expression::make<K::ArrayAgg>(std::move(a));
}

Result<Expression> snowflake_array_agg_drop_nulls(Expression node, const NormalizationContext& c) {
  auto& a = node.get<K::ArrayAgg>();
  TW_TRY(Expression filter, filter_skipping_nulls(std::move(a.filter), a.this_, false, c));
  a.filter = std::move(filter);
  return node;
}

// A source's ARRAY_AGG that skips NULL values, for a target whose ARRAY_AGG
// fails on one (BigQuery): the call says IGNORE NULLS.
Result<Expression> array_agg_skipping_nulls_ignore_nulls(Expression node, const NormalizationContext&) {
  node.get<K::ArrayAgg>().ignore_nulls = true;
  return node;
}

// A source's ARRAY_AGG that keeps NULL values, for a target whose ARRAY_AGG
// fails on one (BigQuery): IGNORE NULLS would drop them and give other
// rows, so the call is reported unless its value is a literal other than
// NULL.
Result<Expression> array_agg_null_elements_reported(Expression node, const NormalizationContext& c) {
  const Expression& value = node.get<K::ArrayAgg>().this_;
  if (value.is(K::Literal) || value.is(K::Boolean)) return node;
  return refuse(std::move(node), c,
                "ARRAY_AGG of a value that can be NULL (an array cannot hold a NULL element)");
}

Result<Expression> array_agg_to_collect_list(Expression node, const NormalizationContext&) {
  // COLLECT_LIST has no ordering and no LIMIT of its own: such a call stays,
  // and the target's writer reports what it cannot write.
  if (auto* a = node.get_if<K::AggregateFunction>()) {
    if (a->limit || !a->order_by.empty()) return node;
    a->name = "COLLECT_LIST";
    if (a->args.size() > 1) a->args.erase(a->args.begin() + 1, a->args.end());
    return node;
  }
  auto& p = node.get<K::ArrayAgg>();
  if (p.limit || !p.order_by.empty()) return node;
  ast::AggregateFunction f;
  f.name = "COLLECT_LIST";
  f.args.push_back(std::move(p.this_));
  f.filter = std::move(p.filter);
  f.distinct = p.distinct;
  f.ignore_nulls = p.ignore_nulls;
  return Expression::make<K::AggregateFunction>(std::move(f));
}

Result<Expression> array_agg_as_group_concat(Expression node, const NormalizationContext&) {
  auto& a = node.get<K::ArrayAgg>();
  a.name = "GROUP_CONCAT";
  // GROUP_CONCAT skips NULL values itself and has no IGNORE NULLS to write.
  if (a.ignore_nulls && *a.ignore_nulls) a.ignore_nulls.reset();
  return node;
}

Result<Expression> collect_list_filter_to_duckdb(Expression node, const NormalizationContext& c) {
  auto& a = node.get<K::ArrayAgg>();
  TW_TRY(Expression filter, filter_skipping_nulls(std::move(a.filter), a.this_, true, c));
  a.filter = std::move(filter);
  return node;
}

// For a target whose ARRAY_AGG reads no null treatment: IGNORE NULLS as a
// FILTER, RESPECT NULLS (its own way) left out.
Result<Expression> array_agg_ignore_nulls_to_filter(Expression node, const NormalizationContext& c) {
  auto& a = node.get<K::ArrayAgg>();
  const bool ignoring = a.ignore_nulls.value_or(false);
  a.ignore_nulls.reset();
  if (!ignoring) return node;
  // The call's own FILTER still selects the rows: both conditions hold.
  TW_TRY(Expression filter, filter_skipping_nulls(std::move(a.filter), a.this_, false, c));
  a.filter = std::move(filter);
  // The first key's NULL values come first ascending and last descending
  // unless the query placed them.
  if (!a.order_by.empty() && !a.order_by.front().nulls_first)
    a.order_by.front().nulls_first = !a.order_by.front().desc;
  return node;
}

bool is_group_list(const Expression& e) {
  const auto* f = e.get_if<K::AggregateFunction>();
  return f && (word_equal(f->name, "LIST") || word_equal(f->name, "ARRAY_AGG"));
}

// LIST(x) is ARRAY_AGG(x): both keep NULLs, and one NULL under DISTINCT.
Result<Expression> group_list_as_array_agg(Expression node, const NormalizationContext&) {
  node.get<K::AggregateFunction>().name = "ARRAY_AGG";
  return node;
}

bool is_plain_group_list(const Expression& e) {
  if (!is_group_list(e)) return false;
  const auto& agg = e.get<K::AggregateFunction>();
  return agg.args.size() == 1 && agg.order_by.empty() && !agg.limit;
}

Expression* sorted_group_list(Expression& node) {
  Expression* list = nullptr;
  if (auto* f = node.get_if<K::Function>()) {
    if (f->args.size() == 1) list = &f->args[0];
  } else if (auto* s = node.get_if<K::SortArray>()) {
    if (!s->asc && !s->nulls_first) list = &s->this_;
  } else if (auto* a = node.get_if<K::ArraySort>()) {
    if (!a->comparator && !a->desc && !a->nulls_first.value_or(false)) list = &a->this_;
  }
  return list && is_plain_group_list(*list) ? list : nullptr;
}

// A sorted list of a group, LIST_SORT(LIST(x)), is the aggregate in its own
// order: ARRAY_AGG(x ORDER BY x NULLS LAST), as LIST_SORT puts NULLs last.
Result<Expression> sorted_group_list_as_ordered_array_agg(Expression node, const NormalizationContext& c) {
  Expression* list = sorted_group_list(node);
  if (!list) return node;
  auto& agg = list->get<K::AggregateFunction>();
  TW_TRY(Expression key, c.copy(agg.args[0]));
  ast::Ordered by;
  by.this_ = std::move(key);
  by.nulls_first = false;
  agg.order_by.push_back(std::move(by));
  agg.name = "ARRAY_AGG";
  return std::move(*list);
}

// The length of a list of a group is the count of its elements.
Result<Expression> group_list_length_as_cardinality(Expression node, const NormalizationContext&) {
  auto& length = node.get<K::Length>();
  if (!is_group_list(length.this_)) return node;
  ast::UnaryFunc count;
  count.this_ = std::move(length.this_);
  return Expression::make<K::Cardinality>(std::move(count));
}

Result<Expression> collect_list_to_array_agg(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::AggregateFunction>();
  if (!word_equal(f.name, "COLLECT_LIST")) return node;
  TW_TRY(ast::AggFunc a, array_agg_skipping_nulls(f, c));
  a.order_by = std::move(f.order_by);
  a.distinct = f.distinct;
  a.limit = std::move(f.limit);
  return Expression::make<K::ArrayAgg>(std::move(a));
}

Result<Expression> collect_set_for_target(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::AggregateFunction>();
  if (!word_equal(f.name, "COLLECT_SET")) return node;
  if (const std::string_view name = target_row(c).collect_set_name; !name.empty()) {
    f.name = std::string(name);
    f.distinct = false;
    f.inferred_type.reset();
    f.source_dialect.reset();
    return node;
  }
  if (!target_row(c).collect_set_as_distinct_array_agg) return node;
  // ARRAY_AGG(DISTINCT x) alone would keep one NULL that COLLECT_SET skips;
  // over no value left it is NULL where COLLECT_SET is an empty array.
  TW_TRY(ast::AggFunc a, array_agg_skipping_nulls(f, c));
  a.distinct = true;
  return make_coalesce(make_expression_list(Expression::make<K::ArrayAgg>(std::move(a)),
                                            collection::array_constructor({}, false)));
}

}  // namespace tarnwick::aggregate
