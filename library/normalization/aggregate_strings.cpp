// String aggregation in the form each target writes: STRING_AGG(x, sep
// ORDER BY ...), GROUP_CONCAT(x ORDER BY ... SEPARATOR sep), LISTAGG and
// the WITHIN GROUP forms; SQLite's GROUP_CONCAT keeps its ORDER BY, which
// the string's order depends on. MySQL's GROUP_CONCAT joins CONCAT arguments, uses
// "," without a separator and sorts NULL values first in ascending order;
// each of these is written out where the target differs.
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/aggregate_actions.h"
#include "normalization/builders.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/normalize.h"
#include "text.h"
#include "transforms/refusal.h"
#include "transforms/shared/joined_aggregates.h"
#include "tree/build.h"

namespace tarnwick::aggregate {

using K = Kind;
using namespace norm;

namespace {

template <Kind Of>
using Rec = typename ast::KindRecord<Of>::type;

// The parts every string aggregation has.
struct Parts {
  Expression value;
  std::optional<Expression> separator;
  std::optional<std::vector<ast::Ordered>> order_by;
  bool distinct = false;
  std::optional<Expression> filter;
};

template <class R>
Parts take_parts(R& r) {
  return Parts{std::move(r.this_), std::move(r.separator), std::move(r.order_by), r.distinct,
               std::move(r.filter)};
}

// The string aggregation of kind `Of` built from the parts.
template <Kind Of>
Expression build(Parts p) {
  Rec<Of> r;
  r.this_ = std::move(p.value);
  r.separator = std::move(p.separator);
  r.order_by = std::move(p.order_by);
  r.distinct = p.distinct;
  r.filter = std::move(p.filter);
  return Expression::make<Of>(std::move(r));
}

void default_separator_if_absent(Parts& p) {
  if (!p.separator) p.separator = default_separator();
}

template <class R>
std::optional<Parts> separated_parts(R& r, const NormalizationContext& c) {
  if (!r.separator && source_row(c).within_group_joins_without_separator)
    r.separator = make_string_literal("");
  if (!r.separator) return std::nullopt;
  return Parts{std::move(r.this_), std::move(r.separator), std::nullopt, r.distinct, std::move(r.filter)};
}

// The value and separator of a string_agg call inside WITHIN GROUP; none
// when the call is of another kind or lacks either (a source whose such
// aggregates join without a separator gives it as '').
std::optional<Parts> string_agg_call_parts(Expression& inner, const NormalizationContext& c) {
  // The string aggregation nodes: the inner call may already have been
  // written for the target (the tree is rewritten bottom-up).
  if (auto* s = inner.get_if<K::StringAgg>()) return separated_parts(*s, c);
  if (auto* g = inner.get_if<K::GroupConcat>()) return separated_parts(*g, c);
  // A LISTAGG's overflow clause has no place in the rebuilt call: the node
  // stays, and the writer keeps the clause or reports it.
  if (auto* l = inner.get_if<K::ListAgg>()) {
    // ON OVERFLOW ERROR is what LISTAGG does without the clause.
    if (l->on_overflow && std::holds_alternative<ast::ListAggOverflow::Error>(l->on_overflow->value)) {
      l->on_overflow.reset();
    }
    if (l->on_overflow) return std::nullopt;
    return separated_parts(*l, c);
  }
  std::vector<Expression>* args = nullptr;
  bool distinct = false;
  std::optional<Expression> filter;
  if (auto* f = inner.get_if<K::Function>()) {
    if (!word_equal(f->name, "STRING_AGG")) return std::nullopt;
    args = &f->args;
  } else if (auto* a = inner.get_if<K::AggregateFunction>()) {
    if (!word_equal(a->name, "STRING_AGG")) return std::nullopt;
    args = &a->args;
    distinct = a->distinct;
    filter = std::move(a->filter);
  }
  if (!args || args->size() < 2) return std::nullopt;
  return Parts{std::move((*args)[0]), std::move((*args)[1]), std::nullopt, distinct, std::move(filter)};
}

Result<Expression> within_group_for_target(Expression node, const NormalizationContext& c) {
  auto& w = node.get<K::WithinGroup>();
  std::optional<Parts> parts = string_agg_call_parts(w.this_, c);
  if (!parts) return node;
  Parts p = std::move(*parts);
  if (c.to(kTsqlFamily)) {
    Rec<K::WithinGroup> out;
    out.this_ = build<K::StringAgg>(std::move(p));
    out.order_by = std::move(w.order_by);
    return Expression::make<K::WithinGroup>(std::move(out));
  }
  p.order_by = std::move(w.order_by);
  if (target_row(c).string_agg_as_group_concat) return build<K::GroupConcat>(std::move(p));
  return build<K::StringAgg>(std::move(p));
}

}  // namespace

Result<Expression> string_agg_for_target(Expression node, const NormalizationContext& c) {
  if (node.is(K::WithinGroup)) return within_group_for_target(std::move(node), c);
  if (!target_row(c).string_agg_as_group_concat && !c.to(kSparkDatabricks)) return node;
  auto& agg = node.get<K::StringAgg>();
  // A LIMIT has no place in LISTAGG: the call stays, and the target's
  // writer reports it. GROUP_CONCAT carries it, and the writer reports it
  // where the target's call reads none.
  if (agg.limit && c.to(kSparkDatabricks)) return node;
  std::optional<Expression> limit = std::move(agg.limit);
  Parts p = take_parts(agg);
  if (c.to(kSparkDatabricks)) return build<K::ListAgg>(std::move(p));
  Expression out = build<K::GroupConcat>(std::move(p));
  out.get<K::GroupConcat>().limit = std::move(limit);
  return out;
}

// PostgreSQL's and BigQuery's STRING_AGG join texts (or bytes) only, so a
// STRING_AGG there ordered by its value itself is ordered as texts. Hive
// joins a sorted COLLECT_LIST of texts, which it sorts upward as texts: the
// value and its key are held as casts to a text, which shows Hive's
// transform that the sort of the texts is the source's order. Other orders
// stay as read (and are reported there). The casts are normalized as any
// cast of the source's.
Result<Expression> string_agg_of_texts_ordered_as_texts(Expression node, const NormalizationContext& c) {
  auto& agg = node.get<K::StringAgg>();
  if (!agg.order_by || agg.order_by->size() != 1) return node;
  ast::Ordered& key = agg.order_by->front();
  if (key.desc || !same_tree(key.this_, agg.this_)) return node;
  auto as_text = [&c](Expression e) {
    ast::Cast cast;
    cast.this_ = std::move(e);
    cast.to = ast::DataType{ast::DataType::Text{}};
    return normalize_node(make_cast_node(std::move(cast)), c);
  };
  TW_TRY(agg.this_, as_text(std::move(agg.this_)));
  TW_TRY(key.this_, as_text(std::move(key.this_)));
  return node;
}

// LISTAGG for a target without it: STRING_AGG, or GROUP_CONCAT where that
// is the target's string aggregation. An overflow clause or byte limit has
// no place in either: the node stays, and the writer reports it.
Result<Expression> list_agg_for_target(Expression node, const NormalizationContext& c) {
  auto& l = node.get<K::ListAgg>();
  // ON OVERFLOW ERROR is what LISTAGG does without the clause.
  if (l.on_overflow && std::holds_alternative<ast::ListAggOverflow::Error>(l.on_overflow->value)) {
    l.on_overflow.reset();
  }
  if (l.on_overflow || l.max_length) return node;
  Parts p = take_parts(l);
  default_separator_if_absent(p);
  if (target_row(c).string_agg_as_group_concat) return build<K::GroupConcat>(std::move(p));
  return build<K::StringAgg>(std::move(p));
}

Result<Expression> group_concat_for_target(Expression node, const NormalizationContext& c) {
  auto& g = node.get<K::GroupConcat>();
  using G = GroupConcatForm;
  const G form = target_row(c).group_concat_form;
  if (form == G::SeparatorOnly) {
    if (!g.separator) g.separator = default_separator();
    return node;
  }
  if (form == G::Kept || g.limit) return node;
  if (form == G::StringAggOfSum && g.distinct)
    TW_CHECK(refuse(c, "GROUP_CONCAT with DISTINCT cannot be written as T-SQL's STRING_AGG"));
  Parts p = take_parts(g);
  if (form == G::StringAgg) {
    p.value = concat_to_pipe_chain(std::move(p.value));
    default_separator_if_absent(p);
    if (target_row(c).string_aggregate_nulls_written && p.order_by) {
      for (ast::Ordered& key : *p.order_by) {
        if (!key.nulls_first) key.nulls_first = !key.desc;
      }
    }
    return build<K::StringAgg>(std::move(p));
  }
  if (form == G::GroupConcatOfPipes) {
    p.value = concat_to_pipe_chain(std::move(p.value));
    return build<K::GroupConcat>(std::move(p));
  }
  default_separator_if_absent(p);
  if (form == G::ListAgg) return build<K::ListAgg>(std::move(p));
  if (form == G::ListAggOfVarchar) {
    p.value = concat_args_as_varchar(std::move(p.value));
    return build<K::ListAgg>(std::move(p));
  }
  if (form == G::ArrayJoinOfArrayAgg) {
    // The join of a group without values is '', GROUP_CONCAT's NULL.
    ast::AggFunc a;
    a.this_ = concat_args_as_varchar(std::move(p.value));
    const Expression value = a.this_;
    const std::optional<Expression> filter = p.filter;
    a.filter = std::move(p.filter);
    if (p.order_by) a.order_by = std::move(*p.order_by);
    a.distinct = p.distinct;
    Rec<K::ArrayJoin> join;
    join.this_ = Expression::make<K::ArrayAgg>(std::move(a));
    join.separator = std::move(*p.separator);
    return null_without_values(Expression::make<K::ArrayJoin>(std::move(join)), value, filter);
  }
  // T-SQL: STRING_AGG has no DISTINCT (refused above under strict).
  p.value = concat_to_add_chain(std::move(p.value));
  p.distinct = false;
  return build<K::StringAgg>(std::move(p));
}

}  // namespace tarnwick::aggregate
