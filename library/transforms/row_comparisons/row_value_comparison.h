// (a, b) = (SELECT x, y FROM t), for engines without row values (T-SQL,
// Fabric): a scalar subquery that compares the row column by column with
// three-valued logic,
//   CAST((SELECT CASE WHEN r.c1 = a AND r.c2 = b THEN 1
//                     WHEN r.c1 <> a OR r.c2 <> b THEN 0 ELSE NULL END
//         FROM (SELECT x, y FROM t) AS r(c1, c2)) AS BOOLEAN)
// with r and c1, c2 generated names that the operands do not use.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

// The node callback: rewrites `Eq` nodes between a row value and a query of
// as many columns; every other node is returned as it is.
Expression expand_row_value_comparison(Expression node);

// The items of a row value ((a, b) or ROW(a, b), two or more, in
// parentheses or not), or null.
const std::vector<Expression>* row_items(const Expression& e);

// The number of items of a query's select list, through parentheses and
// subqueries; none for set operations and other sources.
std::optional<std::size_t> projected_column_count(const Expression& query);

// Every name used in the tree (identifiers, columns, tables, aliases),
// ASCII lower-cased, into `taken`.
void collect_taken_names(const Expression& root, std::set<std::string, std::less<>>& taken);

}  // namespace tarnwick
