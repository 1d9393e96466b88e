// Read-only questions about one node that the Python `Expression` class asks:
// its kind key, its primary, secondary and list children, its name, its
// trailing comments, its inferred type, its alias, its literal class, and
// structural equality without source positions.
//
// Every answer borrows from the node and lives as long as it does; none
// allocates a tree and none fails. Kinds a question does not list get its
// "nothing" answer (a null pointer, an empty view or an empty list).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {
namespace ast {
struct DataType;
}

namespace python {

// The snake_case kind key ("select", "a_i_classify").
inline std::string_view expression_type_name(const Expression& node) {
  return kKindKeys[static_cast<std::size_t>(node.kind())];
}

// The primary child: the left operand of a binary operator, the `source` of
// `Hierarchy` and `Upsert`, the one child of `ReturnStmt`, the `this` of the
// kinds that have one as their primary child; else null.
const Expression* this_child(const Expression& node);

// The secondary child: the right operand of a binary operator, the
// `expression` of the binary function kinds; else null.
const Expression* expression_child(const Expression& node);

// The list children (`expressions`, `args` of function calls, `arguments`
// of `Call`); empty for other kinds.
std::span<const Expression> expression_list(const Expression& node);

// The name text: literal text, "TRUE"/"FALSE", "NULL", identifier, column
// and table names, "*", the name of an alias's target, function names and
// the fixed names of the JSON query functions; empty for other kinds.
std::string_view expression_name(const Expression& node);

// The trailing comments of the kinds that report them, in stored order.
std::vector<std::string_view> collect_comments(const Expression& node);

// The inferred data type, looking through `Paren` and `Annotated`; null
// when unset or when the kind has none.
const ast::DataType* inferred_type_of(const Expression& node);

// A new `DataType` node holding a copy of `type`.
Expression data_type_node(const ast::DataType& type);

// The alias text of `Alias`, and of `Subquery` and `Table` when they have
// one; empty otherwise.
std::string_view alias_text(const Expression& node);

// The output name: "*" for `Star`, the alias of `Alias` and `Subquery`, the
// literal text, the identifier and column name; empty otherwise.
std::string_view output_name(const Expression& node);

// Literal tests of the `is_string`, `is_number` and `is_int` getters
// (`Neg` of a number literal counts for the last two).
bool is_string_literal(const Expression& node);
bool is_number_literal(const Expression& node);
bool is_int_literal(const Expression& node);
// `Star`, or a `Column` named exactly "*".
bool is_star_node(const Expression& node);

// Structural equality of two trees: kinds and fields compared recursively,
// lists element by element; source spans take no part. Deep trees continue
// on fresh stack segments.
bool equal_ignoring_spans(const Expression& a, const Expression& b);

}  // namespace python
}  // namespace tarnwick
