/*
 * Turns double-quoted names in column defaults into string literals, going from a whole table
 * definition or a lone column definition to the default expressions, whose nested nodes are
 * rewritten by the same callback.
 */
#include "transforms/sqlite/default_names.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"

#include <utility>

#include "transforms/engine.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Result<Expression> unquote(Expression e) {
  return transform(std::move(e), [](Expression node) -> Result<Expression> {
    return quoted_name_to_string_callback(std::move(node));
  });
}

}  // namespace

Expression quoted_name_to_string_callback(Expression node) {
  if (const auto* id = node.get_if<K::Identifier>(); id && id->quoted) return make_string_literal(id->name);
  // A table qualifier or join mark rules out the string reading: "a" becomes 'a', while the column
  // node of t."a" or of a bare a is returned as it came.
  if (const auto* c = node.get_if<K::Column>(); c && !c->table && c->name.quoted && !c->join_mark) {
    return make_string_literal(c->name.name);
  }
  return node;
}

Status unquote_column_defaults(ast::ColumnDef& column) {
  if (column.default_) {
    TW_TRY(*column.default_, unquote(std::move(*column.default_)));
  }
  // A default can also be held in the constraint list; other constraints are passed over, so
  // quoted names in them stay identifiers.
  for (ast::ColumnConstraint& constraint : column.constraints) {
    if (auto* d = std::get_if<ast::ColumnConstraint::Default>(&constraint.value)) {
      TW_TRY(d->_0, unquote(d->_0));
    }
  }
  return {};
}

Result<Expression> sqlite_default_callback(Expression node) {
  if (auto* c = node.get_if<K::CreateTable>()) {
    for (ast::ColumnDef& column : c->columns) {
      TW_CHECK(unquote_column_defaults(column));
    }
  } else if (auto* d = node.get_if<K::ColumnDef>()) {
    TW_CHECK(unquote_column_defaults(*d));
  }
  return node;
}

}  // namespace tarnwick
