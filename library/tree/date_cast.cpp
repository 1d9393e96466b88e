/*
 * Wraps an expression in a cast to DATE, unless it already is one, by filling a fresh cast record.
 */
#include "tree/date_cast.h"

#include <variant>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "tree/build.h"

namespace tarnwick {

Expression cast_to_date(const Expression& e) {
  if (const auto* c = e.get_if<Kind::Cast>(); c && std::holds_alternative<ast::DataType::Date>(c->to.value))
    return e;
  ast::Cast cast;
  if (const auto* lit = e.get_if<Kind::Literal>()) {
    if (const auto* date = std::get_if<ast::Literal::Date>(&lit->value))
      cast.this_ = make_string_literal(date->_0);
  }
  // Still null unless the literal branch filled it, so other literals and all other expressions
  // are wrapped whole.
  if (cast.this_.is_null()) cast.this_ = e;
  cast.to = ast::DataType(ast::DataType::Date{});
  return Expression::make<Kind::Cast>(std::move(cast));
}

}  // namespace tarnwick
