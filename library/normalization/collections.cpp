// The collection entry: the action table (which node kinds each action
// takes and which function carries it out) and the builders the family
// files share.
#include "normalization/collections.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/action_rows.h"
#include "tree/kind_set.h"

namespace tarnwick {

namespace {

using K = Kind;
using A = CollectionAction;
using namespace collection;

// For rows whose routine works on a plain call node. struct_constructor_call_for_target, for one,
// takes the Function record out of its node without testing the kind first, so it relies on this
// set to keep other kinds away.
constexpr KindSet kCall{K::Function};
// One routine serves all three kinds. ArraySize is also listed alone in the
// ArraySizeToRepeatedCount row, so the action, not the node kind, decides which rewrite such a
// node gets.
constexpr KindSet kLengthKinds{K::ArrayLength, K::ArraySize, K::Cardinality};

// Only the ArrayGenerateRangeForTarget row carries this text. The other kCall rows leave it out,
// so a node that is not a call passes through them unchanged.
constexpr const char* kFunctionOnly =
    "internal error: entered unreachable code: action only triggered for Function expressions";

// One row per action, in the order of `CollectionAction` (checked below): its
// name, its routine and the kinds it rewrites; any other kind comes back
// unchanged, or, where the router hands the action calls only, is an
// Internal error.
constexpr auto kActions = std::to_array<norm::ActionRow<CollectionAction>>({
    {A::ArrayGenerateRangeForTarget, "collection.array_generate_range_for_target",
     array_generate_range_for_target, kCall, kFunctionOnly},
    {A::ArrayLengthForTarget, "collection.array_length_for_target", array_length_for_target, kLengthKinds},
    {A::ArrayCallToConstructor, "collection.array_call_to_constructor", array_call_to_constructor,
     KindSet{K::Function, K::ArrayFunc}},
    {A::ElementAtForTarget, "collection.element_at_for_target", element_at_for_target,
     KindSet{K::ElementAt, K::Function}},
    {A::ArrayOfStructSubqueryToAggregate, "collection.array_of_struct_subquery_to_aggregate",
     array_of_struct_subquery_to_aggregate, kCall},
    {A::SubscriptToZeroBased, "collection.subscript_to_zero_based", subscript_to_zero_based,
     KindSet{K::Subscript}},
    {A::ArrayLiteralForTarget, "collection.array_literal_for_target", array_literal_for_target,
     KindSet{K::Array, K::ArrayFunc}},
    {A::StructLiteralForTarget, "collection.struct_literal_for_target", struct_literal_for_target,
     KindSet{K::Struct, K::MapFunc}},
    {A::StructCallForTarget, "collection.struct_call_for_target", struct_call_for_target, kCall},
    {A::ArrayContainsForTarget, "collection.array_contains_for_target", array_contains_for_target,
     KindSet{K::ArrayContains}},
    {A::MapFromArraysToCall, "collection.map_from_arrays_to_call", map_from_arrays_to_call,
     KindSet{K::MapFromArrays}},
    {A::GenerateSeriesForTarget, "collection.generate_series_for_target", generate_series_for_target, kCall},
    {A::ArraySumForTarget, "collection.array_sum_for_target", array_sum_for_target, kCall},
    {A::ArraySizeCallToRepeatedCount, "collection.array_size_call_to_repeated_count",
     array_size_to_repeated_count, kCall},
    {A::ArrayAnyForTarget, "collection.array_any_for_target", array_any_for_target, kCall},
    {A::ArrayRemoveForTarget, "collection.array_remove_for_target", array_remove_for_target,
     KindSet{K::ArrayRemove}},
    {A::ArrayReverseToClickhouse, "collection.array_reverse_to_clickhouse", array_reverse_to_clickhouse,
     KindSet{K::ArrayReverse}},
    {A::ArraySizeToRepeatedCount, "collection.array_size_to_repeated_count", array_size_to_repeated_count,
     KindSet{K::ArraySize}},
    {A::ArrayExceptForTarget, "collection.array_except_for_target", array_except_for_target,
     KindSet{K::ArrayExcept}},
    {A::ArrayPositionSwapArguments, "collection.array_position_swap_arguments", array_position_swap_arguments,
     KindSet{K::ArrayPosition}},
    {A::ArrayDistinctKeepNull, "collection.array_distinct_keep_null", array_distinct_keep_null,
     KindSet{K::ArrayDistinct}},
    {A::ArrayDistinctToClickhouse, "collection.array_distinct_to_clickhouse", array_distinct_to_clickhouse,
     KindSet{K::ArrayDistinct}},
    {A::ArrayContainsNullAware, "collection.array_contains_null_aware", array_contains_null_aware,
     KindSet{K::ArrayContains}},
    {A::ArrayPositionZeroBased, "collection.array_position_zero_based", array_position_zero_based,
     KindSet{K::ArrayPosition}},
    {A::StructConstructorCallForTarget, "collection.struct_constructor_call_for_target",
     struct_constructor_call_for_target, kCall},
    {A::ArrayReverseAsReverse, "collection.array_reverse_as_reverse", array_reverse_as_reverse,
     KindSet{K::ArrayReverse}},
    {A::SubscriptFromEnd, "collection.subscript_from_end", subscript_from_end, KindSet{K::Subscript}},
    {A::SubscriptNullBelowOne, "collection.subscript_null_below_one", subscript_null_below_one,
     KindSet{K::Subscript}},
    {A::EmptyListTyped, "collection.empty_list_typed", empty_list_typed, KindSet{K::ArrayFunc}},
    {A::OrdinalityColumnsNamed, "collection.ordinality_columns_named", ordinality_columns_named,
     KindSet{K::Alias}},
    {A::ArrayOverlapForTarget, "collection.array_overlap_for_target", array_overlap_for_target,
     KindSet{K::ArrayOverlaps}},
    {A::SplitElementBySubstringIndex, "collection.split_element_by_substring_index",
     split_element_by_substring_index, KindSet{K::Subscript}},
    {A::SplitElementByInstr, "collection.split_element_by_instr", split_element_by_instr,
     KindSet{K::Subscript}},
    {A::SliceBoundsFromEnd, "collection.slice_bounds_from_end", slice_bounds_from_end,
     KindSet{K::ArraySlice}},
});

// A new enumerator needs its row at the matching place in the table; a row out of order stops the
// build instead of pairing an action with another action's routine at run time.
static_assert(norm::actions_in_order(kActions));

}  // namespace

// Takes the node by value and hands it on, so the caller must go on with the returned expression
// even when nothing was rewritten. For example, StructLiteralForTarget sends a MapFunc node to
// struct_literal_for_target, while a Column node is outside that row's kinds and comes back as it
// was.
Result<Expression> normalize_collection_function(CollectionAction action, Expression node,
                                                 const NormalizationContext& c) {
  return norm::run_action(kActions, action, std::move(node), c);
}

// The name identifies the action and not the routine: ArraySizeCallToRepeatedCount and
// ArraySizeToRepeatedCount both run array_size_to_repeated_count but report different names.
std::string_view collection_action_name(CollectionAction action) {
  return norm::action_name(kActions, action);
}

// Taken from the table, whose length std::to_array deduces, so it follows added or removed rows by
// itself.
std::size_t collection_action_count() { return kActions.size(); }

namespace collection {

// The reference points into the node, so it must not outlive it. The node's kind has to be one
// that stores a UnaryFunc record.
Expression& unary_operand(Expression& node) { return shared_record<ast::UnaryFunc>(node).this_; }
// Same terms for the two-operand record. map_from_arrays_to_call moves both operands out through
// it, after which the old node is only a shell to be dropped.
ast::BinaryFunc& binary_operands(Expression& node) { return shared_record<ast::BinaryFunc>(node); }

// The name is copied into the new node, so the view need only last for the call. The arguments
// keep their order, and an empty list gives a call without arguments.
Expression call(std::string_view name, std::vector<Expression> args) {
  return make_function_expression(std::string(name), std::move(args));
}

// Parameters become identifiers in the order given. The body must already refer to them by these
// same names, since nothing here renames or checks it.
Expression lambda(std::initializer_list<std::string_view> parameters, Expression body) {
  ast::LambdaExpr l;
  l.parameters.reserve(parameters.size());
  for (std::string_view p : parameters) l.parameters.push_back(make_identifier(std::string(p)));
  l.body = std::move(body);
  return Expression::make<K::Lambda>(std::move(l));
}

// Builds CASE WHEN condition THEN result ELSE otherwise END. In SQL a condition that is NULL does
// not count as met, so such a row yields the ELSE value.
Expression case_when(Expression condition, Expression result, Expression otherwise) {
  ast::Case c;
  c.whens.emplace_back(std::move(condition), std::move(result));
  // The ELSE branch is set every time; a caller that wants NULL there passes null_node().
  c.else_ = std::move(otherwise);
  return Expression::make<K::Case>(std::move(c));
}

Expression null_node() { return Expression::make<K::Null>(); }

// The result is an ArrayFunc node, not an Array one, which matters for rows such as EmptyListTyped
// that accept ArrayFunc alone. The flag selects bracket notation, and the LIST keyword stays off
// either way.
Expression array_constructor(std::vector<Expression> elements, bool brackets) {
  ast::ArrayConstructor a;
  a.expressions = std::move(elements);
  a.bracket_notation = brackets;
  a.use_list_keyword = false;
  return Expression::make<K::ArrayFunc>(std::move(a));
}

// Returns a bare Select with one output and one FROM item. To stand as a value inside an
// expression it still needs a Subquery around it, as array_of_struct_subquery_to_aggregate does
// for the select it builds.
Expression select_from(Expression output, Expression from_item, std::optional<Expression> where) {
  ast::Select s;
  s.expressions.push_back(std::move(output));
  // The FROM clause is optional and starts out absent, so it has to be created before the next
  // line reaches into it.
  s.from.emplace();
  s.from->expressions.push_back(std::move(from_item));
  // Without a condition the clause stays unset, so the select has no WHERE at all.
  if (where) s.where_clause = ast::Where{std::move(*where)};
  return Expression::make<K::Select>(std::move(s));
}

// Reads the names as they stand now, so build this before the operands are moved into a new tree.
// The pointers must not be null, and names in an expression left off the list are not taken into
// account.
GeneratedNames::GeneratedNames(std::initializer_list<const Expression*> operands) {
  for (const Expression* e : operands) collect_used_names(used_, *e);
}

}  // namespace collection

}  // namespace tarnwick
