/*
 * Builds a fresh identifier from the first argument and puts it in that argument's place, leaving
 * the list's length and order alone.
 */
#include "transforms/shared/unit_argument.h"

#include <utility>

#include "expressions/nodes/common/this_text_record.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "unicode_case.h"

namespace tarnwick {

std::vector<Expression> normalize_unit_argument(std::vector<Expression> args) {
  if (args.empty()) return args;
  Expression& first = args.front();
  ast::Identifier unit;
  // A Var gives only its name, so the new identifier keeps its default quoting.
  if (const auto* var = first.get_if<Kind::Var>()) {
    unit.name = unicode_upper(var->this_);
  } else if (auto* column = first.get_if<Kind::Column>(); column && !column->table) {
    unit.name = unicode_upper(column->name.name);
    unit.quoted = column->name.quoted;
    unit.trailing_comments = std::move(column->name.trailing_comments);
  } else if (auto* identifier = first.get_if<Kind::Identifier>()) {
    unit.name = unicode_upper(identifier->name);
    unit.quoted = identifier->quoted;
    unit.trailing_comments = std::move(identifier->trailing_comments);
  } else {
    return args;
  }
  // Assigned last, since the pointers above look into the node that this replaces.
  first = Expression::make<Kind::Identifier>(std::move(unit));
  return args;
}

}  // namespace tarnwick
