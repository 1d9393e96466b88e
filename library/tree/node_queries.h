// Read-only questions about one node whose answer depends on its kind: its
// kind key, primary and secondary child, list children, name, trailing
// comments, inferred type and recorded source dialect. None allocates a
// tree or fails; every result borrows from the node.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "expressions/expression.h"

namespace tarnwick {

namespace ast {
struct Union;
struct DataType;
struct Cast;
struct Join;
struct With;
}  // namespace ast

// The record of a UNION, INTERSECT or EXCEPT node (the three share it);
// null for any other kind.
const ast::Union* set_operation_of(const Expression& node);
ast::Union* set_operation_of(Expression& node);
// The WITH clause of a query or data change (SELECT, a set operation,
// INSERT, UPDATE, DELETE); null for none.
const ast::With* with_clause_of(const Expression& node);
ast::With* with_clause_of(Expression& node);
// Whether a FROM item or a join's source is a subquery without a name, in
// parentheses of its own or not (((SELECT 1)) is the subquery they hold).
bool unnamed_derived_table(const Expression& item);

// The snake_case key of the node's kind ("select", "a_i_classify").
std::string_view expression_type_name(const Expression& node);
// The primary child (left operand, `this`, a hierarchy's source ...).
const Expression* this_child(const Expression& node);
// The secondary child (right operand, a binary function's `expression`).
const Expression* expression_child(const Expression& node);
// The list children (select list, call arguments ...), possibly empty.
std::span<const Expression> expression_list(const Expression& node);
// The name text; empty when the kind has none.
std::string_view expression_name(const Expression& node);
// The trailing comments of the kinds that keep them where a reader sees them.
std::vector<std::string_view> collect_comments(const Expression& node);
// The annotated type, looking through parentheses and annotations.
const ast::DataType* inferred_type_of(const Expression& node);
// The dialect a node records as its origin.
std::optional<DialectType> node_source_dialect(const Expression& node);
// The record of a Cast, TryCast or SafeCast node (one record shape);
// nullptr for other kinds.
const ast::Cast* cast_record(const Expression& node);
// Whether the text shows `node` as a character string: a string literal of
// any quoting, a cast to a character type, or a concatenation (||, CONCAT).
bool shown_as_text(const Expression& node);
// Whether one of `joins` is MySQL's STRAIGHT_JOIN.
bool holds_straight_join(const std::vector<ast::Join>& joins);
// Whether one of `joins` is a CROSS APPLY or an OUTER APPLY.
bool holds_apply_join(const std::vector<ast::Join>& joins);

// SQLite's index hints, as a table's hints hold them: the marker identifier
// INDEXED BY with the index name as the next hint (an identifier, quoted or
// not as read, or a dotted name), NOT INDEXED alone, or INDEXED BY and the
// name in one identifier text, as trees stored before the name had a node
// of its own hold it.
inline constexpr std::string_view kIndexedByMarker = "INDEXED BY";
inline constexpr std::string_view kNotIndexedMarker = "NOT INDEXED";
enum class SqliteIndexHint : std::uint8_t { None, IndexedBy, IndexedByText, NotIndexed };
// Which of them a hint is (exact bytes).
SqliteIndexHint sqlite_index_hint(const Expression& hint);
// Whether one of `hints` is one of them.
bool holds_sqlite_index_hint(const std::vector<Expression>& hints);

}  // namespace tarnwick
