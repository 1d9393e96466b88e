// Column-reference rewrites that larger rewrites run over the piece of a
// tree they restructure: requalifying references from one name to another,
// and pointing expressions that a derived table computes at that table's
// columns.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// `from.x` becomes `to.x` (names compared in ASCII case when both are
// unquoted, else byte-equal with the same quoting).
struct RequalifyColumns {
  ast::Identifier from;
  ast::Identifier to;
};
Expression requalify_columns_callback(const RequalifyColumns& state, Expression node);

// An expression equal to a select-list item of the derived table (or named
// by the item's output name) becomes alias.column of that item; the extra
// lists pair further expressions with columns the same way.
struct DerivedColumnReferences {
  ast::Identifier alias;
  std::vector<Expression> items;
  std::vector<ast::Identifier> columns;
  std::vector<Expression> extra_expressions;
  std::vector<ast::Identifier> extra_columns;
};
Expression derived_column_reference_callback(const DerivedColumnReferences& state, Expression node);

// alias.column as a Column node of unquoted names.
Expression derived_column_reference(const ast::Identifier& alias, const ast::Identifier& column);
// The name under which a select-list item appears in the output.
std::optional<ast::Identifier> select_item_output_name(const Expression& item);

// Whether a word is "hex" in any ASCII case.
bool is_hex_word(std::string_view text);

}  // namespace tarnwick
