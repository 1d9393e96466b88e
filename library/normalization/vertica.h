// Vertica read for another dialect: the rewrites whose Vertica meaning
// another engine keeps only when spelled out (DATEDIFF counting unit
// boundaries, statement-start timestamps, ZEROIFNULL and its kin, the
// per-partition LIMIT ... OVER), the NULL placement of ORDER BY keys that
// Vertica derives from the sort key's type, and the refusals where that
// meaning cannot be kept. Every refusal names the write dialect and does
// not depend on the unsupported level.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/common/interval_unit.h"
#include "expressions/nodes/common/where.h"
#include "expressions/nodes/ordering.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// One node of a Vertica tree written for `target` (the per-node step of the
// normalization, bottom-up): the rewritten node or a refusal.
Result<Expression> normalize_vertica_source_node(Expression node, DialectType target);

// The interval unit a Vertica DATEDIFF / TIMESTAMPADD unit argument names
// (SQL_TSI_ prefixes removed); none for a unit that is not fixed here.
std::optional<ast::IntervalUnit> vertica_datediff_unit(const Expression& arg);

// Where Vertica sorts the NULLs of a key in ascending order: first for
// integer and temporal keys, last for boolean, floating, string and array
// keys (descending order reverses it); Unknown when the key's type is not
// known.
enum class SortKeyClass : unsigned char { AscendingNullsLast = 0, AscendingNullsFirst = 1, Unknown = 2 };
SortKeyClass sort_key_class(const Expression& x);
// The index of the select item an ORDER BY key names: an output alias or
// column named once, or an ordinal within the list.
std::optional<std::size_t> order_item_select_index(const ast::Ordered& item,
                                                   std::span<const Expression> list);
// The class of output column `i` of a query, the same on every branch of a
// set operation, else Unknown.
SortKeyClass set_operation_column_sort_class(const Expression& query, std::size_t i);
// Writes out the NULL placement of the ORDER BY items of a query over
// `branches` (a set operation's operands, a subquery's query); refused when a
// key's class is not known or differs between branches, or it says NULLS AUTO.
Status resolve_vertica_order_nulls(std::vector<ast::Ordered>& items,
                                   std::span<const Expression* const> branches, DialectType target);
// The same for the ORDER BY of one SELECT: a key naming an output takes that
// output's class, any other key its own.
Status resolve_vertica_select_order_nulls(std::vector<ast::Ordered>& items, std::span<const Expression> list,
                                          DialectType target);

Error vertica_order_by_unsupported(DialectType target);
Error datediff_dynamic_unit_error(DialectType target);
Error partitioned_limit_error(DialectType target);

// SELECT ... LIMIT n OVER (PARTITION BY p ORDER BY o) as a ROW_NUMBER()
// filter over two derived tables, for the targets that can run it exactly;
// otherwise refused.
Result<Expression> rewrite_vertica_partitioned_limit(Expression select, DialectType target);

}  // namespace tarnwick
