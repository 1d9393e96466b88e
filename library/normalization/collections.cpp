// The collection entry: the action table (which node kinds each action
// takes and which function carries it out) and the builders the family
// files share.
#include "normalization/collections.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/collections_json_access.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "tree/kind_set.h"

namespace tarnwick {

namespace {

using K = Kind;
using A = CollectionAction;
using namespace collection;

struct ActionRow {
  A action;
  std::string_view name;
  // The kinds the action rewrites; any other kind comes back unchanged.
  KindSet kinds;
  Action run;
  // A node of another kind breaks the router's guarantee for this action.
  bool other_kind_is_internal = false;
};

constexpr KindSet kCall{K::Function};
constexpr KindSet kLengthKinds{K::ArrayLength, K::ArraySize, K::Cardinality};

// One row per action, in route-code order.
constexpr std::array<ActionRow, 24> kActions{{
    {A::ArrayGenerateRangeForTarget, "collection.array_generate_range_for_target", kCall,
     array_generate_range_for_target, true},
    {A::ArrayLengthForTarget, "collection.array_length_for_target", kLengthKinds, array_length_for_target},
    {A::ArrayCallToConstructor, "collection.array_call_to_constructor", KindSet{K::Function, K::ArrayFunc},
     array_call_to_constructor},
    {A::ElementAtForTarget, "collection.element_at_for_target", KindSet{K::ElementAt, K::Function},
     element_at_for_target},
    {A::ArrayOfStructSubqueryToAggregate, "collection.array_of_struct_subquery_to_aggregate", kCall,
     array_of_struct_subquery_to_aggregate},
    {A::SubscriptToZeroBased, "collection.subscript_to_zero_based", KindSet{K::Subscript},
     subscript_to_zero_based},
    {A::ArrayLiteralForTarget, "collection.array_literal_for_target", KindSet{K::Array, K::ArrayFunc},
     array_literal_for_target},
    {A::StructLiteralForTarget, "collection.struct_literal_for_target", KindSet{K::Struct, K::MapFunc},
     struct_literal_for_target},
    {A::StructCallForTarget, "collection.struct_call_for_target", kCall, struct_call_for_target},
    {A::ArrayContainsForTarget, "collection.array_contains_for_target", KindSet{K::ArrayContains},
     array_contains_for_target},
    {A::MapFromArraysToCall, "collection.map_from_arrays_to_call", KindSet{K::MapFromArrays},
     map_from_arrays_to_call},
    {A::GenerateSeriesForTarget, "collection.generate_series_for_target", kCall, generate_series_for_target},
    {A::ArraySumForTarget, "collection.array_sum_for_target", kCall, array_sum_for_target},
    {A::ArraySizeCallToRepeatedCount, "collection.array_size_call_to_repeated_count", kCall,
     array_size_to_repeated_count},
    {A::ArrayAnyForTarget, "collection.array_any_for_target", kCall, array_any_for_target},
    {A::ArrayRemoveForTarget, "collection.array_remove_for_target", KindSet{K::ArrayRemove},
     array_remove_for_target},
    {A::ArrayReverseToClickhouse, "collection.array_reverse_to_clickhouse", KindSet{K::ArrayReverse},
     array_reverse_to_clickhouse},
    {A::ArraySizeToRepeatedCount, "collection.array_size_to_repeated_count", KindSet{K::ArraySize},
     array_size_to_repeated_count},
    {A::ArrayExceptForTarget, "collection.array_except_for_target", KindSet{K::ArrayExcept},
     array_except_for_target},
    {A::ArrayPositionSwapArguments, "collection.array_position_swap_arguments", KindSet{K::ArrayPosition},
     array_position_swap_arguments},
    {A::ArrayDistinctKeepNull, "collection.array_distinct_keep_null", KindSet{K::ArrayDistinct},
     array_distinct_keep_null},
    {A::ArrayDistinctToClickhouse, "collection.array_distinct_to_clickhouse", KindSet{K::ArrayDistinct},
     array_distinct_to_clickhouse},
    {A::ArrayContainsNullAware, "collection.array_contains_null_aware", KindSet{K::ArrayContains},
     array_contains_null_aware},
    {A::ArrayPositionZeroBased, "collection.array_position_zero_based", KindSet{K::ArrayPosition},
     array_position_zero_based},
}};

constexpr bool rows_in_code_order() {
  for (std::size_t i = 0; i < kActions.size(); ++i) {
    if (static_cast<std::size_t>(kActions[i].action) != i) return false;
  }
  return true;
}
static_assert(rows_in_code_order(), "the action table is indexed by route code");

}  // namespace

Result<Expression> normalize_collection_function(CollectionAction action, Expression node,
                                                 const NormalizationContext& c) {
  const auto code = static_cast<std::size_t>(action);
  if (code >= kActions.size()) return node;
  const ActionRow& row = kActions[code];
  if (!row.kinds.has(node.kind())) {
    if (row.other_kind_is_internal) {
      return Error::internal(
          "internal error: entered unreachable code: action only triggered for Function expressions");
    }
    return node;
  }
  return row.run(std::move(node), c);
}

std::string_view collection_action_name(CollectionAction action) {
  const auto code = static_cast<std::size_t>(action);
  return code < kActions.size() ? kActions[code].name : std::string_view();
}

std::size_t collection_action_count() { return kActions.size(); }

namespace collection {

Expression& unary_operand(Expression& node) { return shared_record<ast::UnaryFunc>(node).this_; }
ast::BinaryFunc& binary_operands(Expression& node) { return shared_record<ast::BinaryFunc>(node); }

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_function_expression(std::string(name), std::move(args));
}

Expression lambda(std::initializer_list<std::string_view> parameters, Expression body) {
  ast::LambdaExpr l;
  l.parameters.reserve(parameters.size());
  for (std::string_view p : parameters) l.parameters.push_back(make_identifier(std::string(p)));
  l.body = std::move(body);
  return Expression::make<K::Lambda>(std::move(l));
}

Expression case_when(Expression condition, Expression result, Expression otherwise) {
  ast::Case c;
  c.whens.emplace_back(std::move(condition), std::move(result));
  c.else_ = std::move(otherwise);
  return Expression::make<K::Case>(std::move(c));
}

Expression null_node() { return Expression::make<K::Null>(); }

Expression array_constructor(std::vector<Expression> elements, bool brackets) {
  ast::ArrayConstructor a;
  a.expressions = std::move(elements);
  a.bracket_notation = brackets;
  a.use_list_keyword = false;
  return Expression::make<K::ArrayFunc>(std::move(a));
}

Expression select_from(Expression output, Expression from_item, std::optional<Expression> where) {
  ast::Select s;
  s.expressions.push_back(std::move(output));
  s.from.emplace();
  s.from->expressions.push_back(std::move(from_item));
  if (where) s.where_clause = ast::Where{std::move(*where)};
  return Expression::make<K::Select>(std::move(s));
}

GeneratedNames::GeneratedNames(std::initializer_list<const Expression*> operands) {
  for (const Expression* e : operands) collect_used_names(used_, *e);
}

}  // namespace collection

}  // namespace tarnwick
