#include "transforms/rewrite_tsql_queries/boolean_positions.h"

#include <utility>

#include "stack.h"
#include "transforms/boolean_predicates/boolean_predicates.h"
#include "transforms/engine.h"
#include "transforms/rewrite_tsql_queries/predicate_tests.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

// Rewrites one slot, or returns the error.
#define TW_TRY_SET(slot, call)                                       \
  do {                                                               \
    auto tw_result_ = (call);                                        \
    if (!tw_result_.ok()) return std::move(tw_result_).pass_error(); \
    (slot) = std::move(*tw_result_);                                 \
  } while (false)

Expression boolean_cast(Expression e) {
  ast::Cast cast;
  cast.this_ = std::move(e);
  cast.to = ast::DataType{ast::DataType::Boolean{}};
  return Expression::make<Kind::Cast>(std::move(cast));
}

bool is_boolean_type(const ast::DataType& type) { return type.get_if<ast::DataType::Boolean>() != nullptr; }

Result<Expression> boolean_positions_callback(Expression node);

class BooleanPositions final : public NodeCallback {
 public:
  Result<Expression> operator()(Expression node) override {
    return boolean_positions_callback(std::move(node));
  }
};

Status rewrite_each_plain(std::vector<Expression>& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    TW_TRY_SET(list[i], transform_boolean_positions(std::move(list[i])));
  return {};
}

Status rewrite_each_value(std::vector<Expression>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) TW_TRY_SET(list[i], to_boolean_value(std::move(list[i])));
  return {};
}

Status rewrite_optional(std::optional<Expression>& e, Result<Expression> (*fn)(Expression)) {
  if (e) TW_TRY_SET(*e, fn(std::move(*e)));
  return {};
}

Result<Expression> rewrite_set_operation(Expression node) {
  auto& op = *static_cast<ast::Union*>(node.payload());
  TW_TRY_SET(op.left, rewrite_booleans_in_query(std::move(op.left)));
  TW_TRY_SET(op.right, rewrite_booleans_in_query(std::move(op.right)));
  if (node.is(Kind::Union) && op.with) {
    for (ast::Cte& cte : op.with->ctes)
      TW_TRY_SET(cte.this_, rewrite_booleans_in_query(std::move(cte.this_)));
  }
  return node;
}

Result<Expression> boolean_positions_callback(Expression node) {
  switch (node.kind()) {
    case Kind::Union:
    case Kind::Intersect:
    case Kind::Except:
      return rewrite_set_operation(std::move(node));
    case Kind::Select:
      return rewrite_booleans_in_select(std::move(node));
    case Kind::Subquery: {
      auto& s = node.get<Kind::Subquery>();
      TW_TRY_SET(s.this_, rewrite_booleans_in_query(std::move(s.this_)));
      return node;
    }
    case Kind::Cast:
    case Kind::TryCast:
    case Kind::SafeCast: {
      auto& cast = *static_cast<ast::Cast*>(node.payload());
      if (is_predicate(cast.this_)) TW_TRY_SET(cast.this_, to_boolean_value(std::move(cast.this_)));
      return node;
    }
    default:
      return node;
  }
}

Result<Expression> predicate_as_value(Expression e) {
  const bool keep_unknown = may_be_unknown(e) && !is_row_value_subquery_comparison(e);
  Result<Expression> condition = to_boolean_condition(std::move(e));
  if (!condition.ok()) return condition;
  Expression c = std::move(*condition);
  if (keep_unknown) {
    return boolean_cast(
        build_null_preserving_case(std::move(c), make_number_literal("1"), make_number_literal("0")));
  }
  ast::Case two;
  two.whens.emplace_back(std::move(c), make_number_literal("1"));
  two.else_ = make_number_literal("0");
  return boolean_cast(Expression::make<Kind::Case>(std::move(two)));
}

}  // namespace

Result<Expression> transform_boolean_positions(Expression e) {
  return stack::grow_stack([&]() -> Result<Expression> {
    BooleanPositions callback;
    return transform(std::move(e), callback);
  });
}

Result<Expression> to_boolean_condition(Expression e) {
  Result<Expression> plain = transform_boolean_positions(std::move(e));
  if (!plain.ok()) return plain;
  return to_boolean_predicate(std::move(*plain));
}

Status rewrite_value_list(std::vector<Expression>& list) { return rewrite_each_value(list); }

Status rewrite_ordered_values(std::vector<ast::Ordered>& items) {
  for (ast::Ordered& item : items) {
    TW_TRY_SET(item.this_, to_boolean_value(std::move(item.this_)));
    if (item.with_fill) {
      ast::WithFill& fill = *item.with_fill;
      TW_CHECK(rewrite_optional(fill.from_, to_boolean_value));
      TW_CHECK(rewrite_optional(fill.to, to_boolean_value));
      TW_CHECK(rewrite_optional(fill.step, to_boolean_value));
      TW_CHECK(rewrite_optional(fill.staleness, to_boolean_value));
      TW_CHECK(rewrite_optional(fill.interpolate, to_boolean_value));
    }
  }
  return {};
}

Status rewrite_case_branches(std::vector<std::tuple<Expression, Expression>>& whens, bool has_operand) {
  for (auto& when : whens) {
    Expression& condition = std::get<0>(when);
    TW_TRY_SET(condition, has_operand ? to_boolean_value(std::move(std::get<0>(when)))
                                      : to_boolean_condition(std::move(std::get<0>(when))));
    TW_TRY_SET(std::get<1>(when), to_boolean_value(std::move(std::get<1>(when))));
  }
  return {};
}

Status rewrite_window_spec_values(ast::Over& spec) {
  TW_CHECK(rewrite_each_value(spec.partition_by));
  return rewrite_ordered_values(spec.order_by);
}

Result<Expression> to_boolean_value(Expression e) {
  if (e.is(Kind::Boolean)) return boolean_cast(std::move(e));
  if (is_predicate(e)) return predicate_as_value(std::move(e));
  switch (e.kind()) {
    case Kind::Select:
      return rewrite_booleans_in_select(std::move(e));
    case Kind::Subquery: {
      auto& s = e.get<Kind::Subquery>();
      TW_TRY_SET(s.this_, rewrite_booleans_in_query(std::move(s.this_)));
      return e;
    }
    case Kind::Alias: {
      auto& a = e.get<Kind::Alias>();
      TW_TRY_SET(a.this_, to_boolean_value(std::move(a.this_)));
      return e;
    }
    case Kind::Cast:
    case Kind::TryCast:
    case Kind::SafeCast: {
      auto& cast = *static_cast<ast::Cast*>(e.payload());
      // A boolean literal already cast to BOOLEAN by an earlier visit of the
      // same query stays as it is.
      if (is_boolean_type(cast.to) && cast.this_.is(Kind::Boolean)) return e;
      TW_TRY_SET(cast.this_, to_boolean_value(std::move(cast.this_)));
      TW_CHECK(rewrite_optional(cast.format, transform_boolean_positions));
      TW_CHECK(rewrite_optional(cast.default_, to_boolean_value));
      return e;
    }
    case Kind::Case: {
      auto& c = e.get<Kind::Case>();
      TW_CHECK(rewrite_optional(c.operand, to_boolean_value));
      TW_CHECK(rewrite_case_branches(c.whens, c.operand.has_value()));
      TW_CHECK(rewrite_optional(c.else_, to_boolean_value));
      return e;
    }
    case Kind::WindowFunction: {
      auto& w = e.get<Kind::WindowFunction>();
      TW_TRY_SET(w.this_, transform_boolean_positions(std::move(w.this_)));
      TW_CHECK(rewrite_window_spec_values(w.over));
      if (w.keep) TW_CHECK(rewrite_ordered_values(w.keep->order_by));
      return e;
    }
    case Kind::WithinGroup: {
      auto& w = e.get<Kind::WithinGroup>();
      TW_TRY_SET(w.this_, transform_boolean_positions(std::move(w.this_)));
      TW_CHECK(rewrite_ordered_values(w.order_by));
      return e;
    }
    case Kind::IfFunc: {
      auto& f = e.get<Kind::IfFunc>();
      TW_TRY_SET(f.condition, to_boolean_condition(std::move(f.condition)));
      TW_TRY_SET(f.true_value, to_boolean_value(std::move(f.true_value)));
      TW_CHECK(rewrite_optional(f.false_value, to_boolean_value));
      return e;
    }
    case Kind::Paren: {
      auto& p = e.get<Kind::Paren>();
      TW_TRY_SET(p.this_, to_boolean_value(std::move(p.this_)));
      return e;
    }
    default:
      return transform_boolean_positions(std::move(e));
  }
}

Result<Expression> rewrite_booleans_in_query(Expression query) {
  switch (query.kind()) {
    case Kind::Select:
      return rewrite_booleans_in_select(std::move(query));
    case Kind::Union:
    case Kind::Intersect:
    case Kind::Except:
      return rewrite_set_operation(std::move(query));
    case Kind::Subquery: {
      auto& s = query.get<Kind::Subquery>();
      TW_TRY_SET(s.this_, rewrite_booleans_in_query(std::move(s.this_)));
      return query;
    }
    default:
      return transform_boolean_positions(std::move(query));
  }
}

Result<Expression> rewrite_booleans_in_select(Expression node) {
  ast::Select& s = node.get<Kind::Select>();
  if (s.with) {
    for (ast::Cte& cte : s.with->ctes) TW_TRY_SET(cte.this_, rewrite_booleans_in_query(std::move(cte.this_)));
  }
  TW_CHECK(rewrite_each_value(s.expressions));
  if (s.from) TW_CHECK(rewrite_each_plain(s.from->expressions));
  for (ast::Join& join : s.joins) {
    TW_TRY_SET(join.this_, transform_boolean_positions(std::move(join.this_)));
    TW_CHECK(rewrite_optional(join.on, to_boolean_condition));
    TW_CHECK(rewrite_optional(join.match_condition, to_boolean_condition));
    TW_CHECK(rewrite_each_plain(join.pivots));
  }
  for (ast::LateralView& view : s.lateral_views)
    TW_TRY_SET(view.this_, transform_boolean_positions(std::move(view.this_)));
  if (s.prewhere) TW_TRY_SET(*s.prewhere, to_boolean_condition(std::move(*s.prewhere)));
  if (s.where_clause)
    TW_TRY_SET(s.where_clause->this_, to_boolean_condition(std::move(s.where_clause->this_)));
  if (s.group_by) TW_CHECK(rewrite_value_list(s.group_by->expressions));
  if (s.having) TW_TRY_SET(s.having->this_, to_boolean_condition(std::move(s.having->this_)));
  if (s.qualify) TW_TRY_SET(s.qualify->this_, to_boolean_condition(std::move(s.qualify->this_)));
  if (s.order_by) TW_CHECK(rewrite_ordered_values(s.order_by->expressions));
  if (s.distribute_by) TW_CHECK(rewrite_each_value(s.distribute_by->expressions));
  if (s.cluster_by) TW_CHECK(rewrite_ordered_values(s.cluster_by->expressions));
  if (s.sort_by) TW_CHECK(rewrite_ordered_values(s.sort_by->expressions));
  if (s.limit_by) TW_CHECK(rewrite_each_value(*s.limit_by));
  if (s.distinct_on) TW_CHECK(rewrite_each_value(*s.distinct_on));
  if (s.sample) {
    ast::Sample& sample = *s.sample;
    TW_TRY_SET(sample.size, transform_boolean_positions(std::move(sample.size)));
    TW_CHECK(rewrite_optional(sample.offset, transform_boolean_positions));
    TW_CHECK(rewrite_optional(sample.bucket_numerator, transform_boolean_positions));
    TW_CHECK(rewrite_optional(sample.bucket_denominator, transform_boolean_positions));
    TW_CHECK(rewrite_optional(sample.bucket_field, transform_boolean_positions));
  }
  if (s.settings) TW_CHECK(rewrite_each_plain(*s.settings));
  if (s.format) TW_TRY_SET(*s.format, transform_boolean_positions(std::move(*s.format)));
  if (s.windows) {
    for (ast::NamedWindow& window : *s.windows) TW_CHECK(rewrite_window_spec_values(window.spec));
  }
  return node;
}

}  // namespace tarnwick
