// The query grammar: SELECT and its clauses, set operations, WITH, ORDER BY
// items, LIMIT / OFFSET / FETCH, GROUP BY, WINDOW and frames, hierarchical
// queries, LATERAL VIEW and queries that begin with FROM.
//
// Every reader is entered after its caller has consumed the clause
// keyword(s) unless its comment says otherwise, and leaves the cursor on the
// first token it did not take. A look-ahead that does not match consumes
// nothing. The first error ends the parse and is passed up unchanged.
//
// Set-operation chains are built in a loop, left-deep, so a chain of any
// length costs no recursion; nested operands go through the depth guard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

class Parser;

namespace ast {
struct Fetch;
struct GroupBy;
struct Identifier;
struct Limit;
struct NamedWindow;
struct Offset;
struct Ordered;
struct OrderBy;
struct LateralView;
struct WindowFrame;
struct WindowFrameBound;
}  // namespace ast

// ------------------------------------------------------------------ SELECT

// One SELECT, from the SELECT keyword (cursor on it) to the first token that
// no clause of a SELECT takes. Reads no set operator and no WITH.
Result<Expression> parse_select(Parser& p);

// The projection list after SELECT and its modifiers: comma-separated items
// with their aliases. Stops before FROM, WHERE, INTO, LIMIT, ... unconsumed.
// The number of items of the list at the cursor, estimated from its commas
// at bracket depth 0 up to the first token that ends the list (a closing
// parenthesis, or a clause word); it only sizes the list.
std::size_t estimated_item_count(const Parser& p);
Result<std::vector<Expression>> parse_select_expressions(Parser& p);

// ------------------------------------------------------------ clause readers

// The FROM item list (after FROM).
Result<std::vector<Expression>> parse_from_list(Parser& p);
// The value after LIMIT and whether PERCENT followed it.
struct LimitValue {
  Expression value;
  bool percent = false;
};
Result<LimitValue> parse_limit_value(Parser& p);
// LIMIT ALL, where the dialect reads it: no limit at all. Consumes ALL and
// says true; else consumes nothing.
bool match_limit_all(Parser& p);
// A LIMIT count that the dialect reads as no limit: a negative number in
// SQLite, the largest unsigned 64-bit number in MySQL.
bool is_unbounded_limit(const Parser& p, const Expression& count);
// Is the current `Percent` token a PERCENT marker (not the modulo operator)?
bool is_percent_marker(const Parser& p);
// Everything after FETCH.
Result<ast::Fetch> parse_fetch_clause(Parser& p);
// After DISTRIBUTE BY / CLUSTER BY.
Result<std::vector<Expression>> parse_distribute_by_list(Parser& p);
Result<std::vector<ast::Ordered>> parse_cluster_by_list(Parser& p);
// A trailing T-SQL OPTION (...) clause as text; reads OPTION itself.
std::optional<std::string> parse_query_option_text(Parser& p);
// ClickHouse SETTINGS and FORMAT (reads the keywords itself).
struct QuerySettings {
  std::optional<std::vector<Expression>> settings;
  std::optional<Expression> format;
};
Result<QuerySettings> parse_clickhouse_query_settings(Parser& p);

// --------------------------------------------------- connector-chain balancing

// Rebuilds a chain of three or more `And` (is_and) or `Or` nodes as a
// balanced tree over the same operands in the same order. A chain whose
// connectors carry comments, or that has fewer than three operands, comes
// back unchanged. Never fails; no recursion.
Expression balance_connector_chain(Expression expression, bool is_and);

// ------------------------------------------------------- hierarchical queries

// The condition after CONNECT BY [NOCYCLE].
Result<Expression> parse_connect_condition(Parser& p);
Result<Expression> parse_connect_conjunction(Parser& p);
Result<Expression> parse_connect_comparison(Parser& p);
Result<Expression> parse_connect_operand(Parser& p);
// CONNECT_BY_ROOT expr; none (nothing consumed) at any other token.
Result<std::optional<Expression>> parse_connect_by_root(Parser& p);

// ----------------------------------------------------------------- GROUP BY

// The body of GROUP BY (cursor after BY).
Result<ast::GroupBy> parse_group_by(Parser& p);
Result<std::vector<Expression>> parse_grouping_set_elements(Parser& p);
Result<std::vector<Expression>> parse_grouping_set_elements_guarded(Parser& p);
// The SAP HANA grouping constructs with their options.
Result<Expression> parse_hana_grouping(Parser& p);
Result<Expression> parse_hana_grouping_guarded(Parser& p);
Result<Expression> parse_grouping_option_integer(Parser& p, bool allow_sign);

// ------------------------------------------------------------ WINDOW, frames

// The definitions after WINDOW (cursor on the first name).
Result<std::vector<ast::NamedWindow>> parse_window_clause(Parser& p);
// ROWS / RANGE / GROUPS ...; none (nothing consumed) when no frame begins.
Result<std::optional<ast::WindowFrame>> parse_window_frame(Parser& p);
// One frame bound with the PRECEDING / FOLLOWING word as written.
struct FrameBound;
Result<FrameBound> parse_window_frame_bound(Parser& p);

// ------------------------------------------------------------- LATERAL VIEW

// Any number of LATERAL VIEW clauses; an empty list when none starts here.
Result<std::vector<ast::LateralView>> parse_lateral_views(Parser& p);
// alias [(name type, ...)] (cursor on the alias; AS already consumed);
// gives a `TableAlias` node.
Result<Expression> parse_alias_with_column_defs(Parser& p);

// ----------------------------------------------------------- set operations

// Continues `left` with UNION / INTERSECT / EXCEPT and the clauses that
// follow the last operand. Gives `left` unchanged when no operator follows.
Result<Expression> parse_set_operations(Parser& p, Expression left);
// The operand to the right of an operator (guarded and plain entries).
Result<Expression> parse_set_operand_guarded(Parser& p);
Result<Expression> parse_set_operand(Parser& p);
struct ColumnMatching {
  bool by_name = false;
  bool strict = false;
  bool corresponding = false;
  std::vector<Expression> on_columns;
};
Result<ColumnMatching> parse_set_operation_column_matching(Parser& p);
struct TrailingModifiers;
// Moves ORDER BY, LIMIT (or FETCH) and OFFSET from a right operand that is a
// plain SELECT up to the set operation.
TrailingModifiers take_trailing_modifiers(const Parser& p, Expression& operand);
// A bare VALUES operand becomes SELECT * FROM VALUES ... AS _values.
Expression wrap_values_as_select(Expression expression);
Expression offset_into_expression(ast::Offset offset);

// ------------------------------------------------------ LIMIT, OFFSET, FETCH

struct LimitOffsetFetch;
// LIMIT, OFFSET and FETCH in any order, each at most once.
Result<LimitOffsetFetch> parse_limit_offset_fetch(Parser& p);

// --------------------------------------------------------------------- WITH

// A statement that begins with WITH (cursor on WITH), with the `With`
// attached to it.
Result<Expression> parse_with(Parser& p);
// The name of a common table expression (also used for table aliases).
Result<ast::Identifier> expect_alias_name(Parser& p);
// SEARCH BREADTH|DEPTH FIRST BY ... SET ... / CYCLE ... SET ...; none when
// neither starts here.
Result<std::optional<Expression>> parse_search_or_cycle(Parser& p);

// ----------------------------------------------------------- ORDER BY items

// The items after ORDER BY (or ORDER SIBLINGS BY).
Result<ast::OrderBy> parse_order_by_items(Parser& p, bool siblings);
// One ordering item with the ClickHouse fill options.
Result<ast::Ordered> parse_ordered_with_fill(Parser& p);
// The same, but none (error dropped, cursor where the attempt stopped) when
// the item's expression cannot be read; other failures are errors.
Result<std::optional<ast::Ordered>> parse_ordered_with_fill_opt(Parser& p);
// The ClickHouse COLLATE suffix of a sort key.
Result<Expression> parse_collate_suffix(Parser& p, Expression item);
// ORDER BY ALL of the dialects that have it becomes a `Var` "ALL".
void rewrite_order_by_all(const Parser& p, std::vector<ast::Ordered>& items);

// ------------------------------------------------------- FROM-first queries

// FROM t [SELECT ...] [WHERE ...] ... (cursor on FROM), with set operations.
Result<Expression> parse_from_first_query(Parser& p);

}  // namespace tarnwick
