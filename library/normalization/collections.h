// Arrays, lists, structs and maps between dialects: the router picks one
// collection action for a node whose spelling or meaning differs between the
// read and the write dialect, and `normalize_collection_function` rebuilds
// the node in the form the target reads with the same meaning (another call
// or node kind, a lambda form, a subquery over UNNEST, a CASE wrapper), or
// returns it unchanged. The actions live in the family files
// collection_access, collection_structs, collection_membership and
// collection_ranges; this header also holds the builders they share.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/context.h"
#include "normalization/helpers.h"
#include "tree/build.h"

namespace tarnwick {

// The numbers are the route codes of the router's collection category.
enum class CollectionAction : std::uint8_t {
  ArrayGenerateRangeForTarget = 0,
  ArrayLengthForTarget = 1,
  ArrayCallToConstructor = 2,
  ElementAtForTarget = 3,
  ArrayOfStructSubqueryToAggregate = 4,
  SubscriptToZeroBased = 5,
  ArrayLiteralForTarget = 6,
  StructLiteralForTarget = 7,
  StructCallForTarget = 8,
  ArrayContainsForTarget = 9,
  MapFromArraysToCall = 10,
  GenerateSeriesForTarget = 11,
  ArraySumForTarget = 12,
  ArraySizeCallToRepeatedCount = 13,
  ArrayAnyForTarget = 14,
  ArrayRemoveForTarget = 15,
  ArrayReverseToClickhouse = 16,
  ArraySizeToRepeatedCount = 17,
  ArrayExceptForTarget = 18,
  ArrayPositionSwapArguments = 19,
  ArrayDistinctKeepNull = 20,
  ArrayDistinctToClickhouse = 21,
  ArrayContainsNullAware = 22,
  ArrayPositionZeroBased = 23,
  StructConstructorCallForTarget = 24,
  ArrayReverseAsReverse = 25,
  SubscriptFromEnd = 26,
  SubscriptNullBelowOne = 27,
  EmptyListTyped = 28,
  OrdinalityColumnsNamed = 29,
  ArrayOverlapForTarget = 30,
  SplitElementBySubstringIndex = 31,
  SplitElementByInstr = 32,
  SliceBoundsFromEnd = 33,
};

// The node rewritten by `action` for the context's dialect pair. A node of a
// kind the action does not take comes back unchanged (as does any node for
// an action code out of range); a node that breaks what the router
// guarantees is an internal error. Copies of repeated operands are counted against the run's budget;
// a clause that a target cannot carry is refused under strict.
Result<Expression> normalize_collection_function(CollectionAction action, Expression node,
                                                 const NormalizationContext& c);

// The action's name as `planned_stages` and messages spell it
// ("collection.subscript_to_zero_based").
std::string_view collection_action_name(CollectionAction action);
// The number of collection actions.
std::size_t collection_action_count();

namespace collection {

// One action: the node (of a kind the action takes) and the run's context.
using Action = Result<Expression> (*)(Expression node, const NormalizationContext& c);

// The actions of the family files, in route-code order of their families.
Result<Expression> array_length_for_target(Expression node, const NormalizationContext& c);
Result<Expression> array_call_to_constructor(Expression node, const NormalizationContext& c);
Result<Expression> element_at_for_target(Expression node, const NormalizationContext& c);
Result<Expression> subscript_to_zero_based(Expression node, const NormalizationContext& c);
// A source that counts a negative index from the end of the list (-1 the
// last element) for a target where an index below 1 gives NULL: a negative
// literal -k over a list literal of n elements becomes n + 1 - k (0, so
// NULL, past the start), over another list CARDINALITY(a) + 1 - k; an
// index that is an expression becomes CASE WHEN i < 0 THEN CARDINALITY(a)
// + 1 + i ELSE i END.
Result<Expression> subscript_from_end(Expression node, const NormalizationContext& c);
// The other way: a source where an index below 1 gives NULL for a target
// that counts a negative one from the end: a negative literal index becomes
// NULL, and an expression is kept only where it is positive, a[CASE WHEN i
// > 0 THEN i END].
Result<Expression> subscript_null_below_one(Expression node, const NormalizationContext& c);
// DuckDB's split(s, d)[k] for a target without lists, where k is a positive
// literal and d a non-empty literal: the part by SUBSTRING_INDEX, NULL past
// the last part (split_element_of_literal_split tells the calls it takes);
// past the first part, a d that overlaps itself is reported.
bool split_element_of_literal_split(const Expression& node);
Result<Expression> split_element_by_substring_index(Expression node, const NormalizationContext& c);
// DuckDB's l[b:e] for PostgreSQL, a negative bound counted from the end.
Result<Expression> slice_bounds_from_end(Expression node, const NormalizationContext& c);
// The same for SQLite by INSTR and SUBSTR, to the fourth part, of any
// such delimiter.
Result<Expression> split_element_by_instr(Expression node, const NormalizationContext& c);
Result<Expression> array_literal_for_target(Expression node, const NormalizationContext& c);
// An empty list for a target that cannot type an empty ARRAY[] by itself:
// CAST(ARRAY[] AS TEXT[]), the type PostgreSQL gives a literal of unknown
// type. A cast around the list still gives it the type the query asks for.
Result<Expression> empty_list_typed(Expression node, const NormalizationContext& c);
Result<Expression> array_size_to_repeated_count(Expression node, const NormalizationContext& c);

Result<Expression> array_of_struct_subquery_to_aggregate(Expression node, const NormalizationContext& c);
Result<Expression> struct_literal_for_target(Expression node, const NormalizationContext& c);
// One struct field: its name (empty when it has none) and its value.
struct StructPair {
  std::string name;
  Expression value;
};
// The Trino family's struct value: ROW(values), cast to a ROW type naming
// the fields when every value's type is known. Named fields whose types are
// not all known would lose their names: that is refused under strict (the
// bare ROW is kept otherwise).
Result<Expression> row_with_type_cast(std::vector<StructPair> pairs, const NormalizationContext& c);
// Spark's NAMED_STRUCT('a', 1, ...) and DuckDB's STRUCT_PACK(a := 1, ...)
// as the struct the target builds, as for a brace struct literal; a call
// whose field names are not plain strings or named arguments stays.
Result<Expression> struct_constructor_call_for_target(Expression node, const NormalizationContext& c);
Result<Expression> struct_call_for_target(Expression node, const NormalizationContext& c);
Result<Expression> map_from_arrays_to_call(Expression node, const NormalizationContext& c);

Result<Expression> array_contains_for_target(Expression node, const NormalizationContext& c);
Result<Expression> array_contains_null_aware(Expression node, const NormalizationContext& c);
Result<Expression> array_position_swap_arguments(Expression node, const NormalizationContext& c);
Result<Expression> array_position_zero_based(Expression node, const NormalizationContext& c);
Result<Expression> array_remove_for_target(Expression node, const NormalizationContext& c);
Result<Expression> array_reverse_to_clickhouse(Expression node, const NormalizationContext& c);
// ARRAY_REVERSE as REVERSE, which reverses an array as well as a string.
Result<Expression> array_reverse_as_reverse(Expression node, const NormalizationContext& c);
Result<Expression> array_distinct_keep_null(Expression node, const NormalizationContext& c);
Result<Expression> array_distinct_to_clickhouse(Expression node, const NormalizationContext& c);
Result<Expression> array_except_for_target(Expression node, const NormalizationContext& c);
// a && b as the target's overlap call, guarded so that its NULL rule gives
// what && gives (`ArrayOverlapCall`).
Result<Expression> array_overlap_for_target(Expression node, const NormalizationContext& c);

Result<Expression> array_generate_range_for_target(Expression node, const NormalizationContext& c);
// UNNEST(a) WITH ORDINALITY AS t, whose columns a source names t and
// ordinality, for a target where the name t of the column is ambiguous with
// the table t: the columns named in the alias, AS t(t, ordinality).
Result<Expression> ordinality_columns_named(Expression node, const NormalizationContext& c);
Result<Expression> generate_series_for_target(Expression node, const NormalizationContext& c);
Result<Expression> array_sum_for_target(Expression node, const NormalizationContext& c);
Result<Expression> array_any_for_target(Expression node, const NormalizationContext& c);

// ------------------------------------------------------------ shared builders
// The operand of a one-argument collection kind (ArrayLength, ArrayReverse,
// ...), and the record of a two-argument one (ArrayContains, ElementAt, ...).
Expression& unary_operand(Expression& node);
ast::BinaryFunc& binary_operands(Expression& node);
// A call of `name` with only its arguments set.
Expression call(std::string_view name, std::vector<Expression> args);
template <class... E>
Expression call_of(std::string_view name, E&&... e) {
  return call(name, make_expression_list(std::forward<E>(e)...));
}
// params -> body, the parameters unquoted identifiers.
Expression lambda(std::initializer_list<std::string_view> parameters, Expression body);
// CASE WHEN condition THEN result ELSE otherwise END.
Expression case_when(Expression condition, Expression result, Expression otherwise);
Expression null_node();
// The array built by ARRAY(...) / [...]: bracket form or keyword form.
Expression array_constructor(std::vector<Expression> elements, bool brackets);
// A SELECT of one output over one FROM item, with an optional WHERE.
Expression select_from(Expression output, Expression from_item, std::optional<Expression> where);

// Names for lambda parameters and aliases that the rewrite wraps around the
// operands: each name is the base unless an operand already uses it (a
// column of the query that the new scope would capture), then base_1, ...
class GeneratedNames {
 public:
  explicit GeneratedNames(std::initializer_list<const Expression*> operands);
  std::string claim(std::string_view base) { return claim_unique_name(used_, base); }

 private:
  UsedNames used_;
};

}  // namespace collection

}  // namespace tarnwick
