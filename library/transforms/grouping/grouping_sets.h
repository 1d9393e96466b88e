// GROUP BY elements as explicit grouping sets: the expansion of CUBE,
// ROLLUP and GROUPING SETS (bounded at 4096 sets), the flat duplicate-free
// shape of grouping constructs, and GROUP BY DISTINCT written as one
// GROUPING SETS list for targets without it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// The most grouping sets one expansion may produce.
inline constexpr std::size_t kMaxGroupingSets = 4096;

// One grouping set: copies of the grouped expressions, in order.
using GroupingSet = std::vector<Expression>;
using GroupingSetList = std::vector<GroupingSet>;

// The sets of one GROUP BY element; nothing when the element is no CUBE,
// ROLLUP or GROUPING SETS (node or call so named); `Unsupported` "GROUP BY
// DISTINCT expansion beyond 4096 grouping sets" for `dialect` past the
// bound.
Result<std::optional<GroupingSetList>> grouping_element_sets(const Expression& element, DialectType dialect);
Result<GroupingSetList> expand_cube(std::span<const Expression> elements, DialectType dialect);
GroupingSetList expand_rollup(std::span<const Expression> elements);
Result<GroupingSetList> expand_grouping_sets(std::span<const Expression> elements, DialectType dialect);
// Whether a GROUP BY element is a CUBE, ROLLUP or GROUPING SETS (node, or
// a call so named whose name is not quoted).
bool is_grouping_construct(const Expression& e);
// Whether `e` is a SELECT whose GROUP BY holds such an element.
bool groups_by_construct(const Expression& e);
// One GROUPING SETS element of these sets, each a tuple.
Expression grouping_sets_call(GroupingSetList sets);
// The items one element adds to a set: the expressions of a tuple (through
// parentheses), else the element itself.
GroupingSet grouping_items(const Expression& element);
// The items of several elements, in order.
GroupingSet grouping_set_of(std::span<const Expression* const> elements);

// CUBE / ROLLUP tuples without nested parentheses and repeated items, and
// GROUPING SETS nested in GROUPING SETS spliced into the enclosing list.
Expression normalize_grouping_element(Expression element);
std::vector<Expression> flatten_grouping_sets(std::vector<Expression> elements);
Expression dedupe_grouping_tuple(Expression e);
void push_unique_grouping_item(Expression e, std::vector<Expression>& items);

// A SELECT's GROUP BY elements normalized (the engine callback).
Expression grouping_elements_callback(Expression node);

// The grouping sets of a whole GROUP BY list: the product of its elements'
// sets (a plain element is a one-set element), without repeated sets when
// `drop_repeats` (GROUP BY DISTINCT); nothing when no element is a CUBE,
// ROLLUP or GROUPING SETS; `Unsupported` past the bound as above.
Result<std::optional<GroupingSetList>> group_by_sets(std::span<const Expression> elements,
                                                     DialectType dialect, bool drop_repeats);

// A SELECT with GROUP BY DISTINCT over grouping constructs gets one GROUPING
// SETS element: the product of the elements' sets without repeated sets.
Result<Expression> group_by_distinct_callback(DialectType write, Expression node);

}  // namespace tarnwick
