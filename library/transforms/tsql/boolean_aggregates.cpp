/*
 * Each row is mapped by one CASE to 1, 0 or NULL, and the named aggregate over it is cast to BIT.
 * A row whose condition is unknown matches neither branch and so reaches the aggregate as NULL.
 */
#include "transforms/tsql/boolean_aggregates.h"

#include <string>
#include <utility>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/boolean_predicates/boolean_predicates.h"
#include "transforms/tsql/node_forms.h"
#include "tree/build.h"

namespace tarnwick {

namespace {}  // namespace

Result<Expression> boolean_aggregate_as_bit(Expression x, std::optional<Expression> filter,
                                            std::string_view name) {
  // The negation is built while x is still whole, because both branches below move x away.
  Expression negated = make_not(x);
  Expression c1;
  Expression c2;
  // When the filter is false, both conjunctions are false too, so the row falls through to ELSE
  // NULL.
  if (filter) {
    c1 = make_and(*filter, std::move(x));
    c2 = make_and(std::move(*filter), std::move(negated));
  } else {
    c1 = std::move(x);
    c2 = std::move(negated);
  }
  ast::Case c;
  c.whens.emplace_back(std::move(c1), tsql::number(1));
  c.whens.emplace_back(std::move(c2), tsql::number(0));
  c.else_ = Expression::make<Kind::Null>();
  Expression body = fix_query_boolean_predicates(Expression::make<Kind::Case>(std::move(c)));
  if (body.is(Kind::And) || body.is(Kind::Or) || body.is(Kind::Not))
    body = to_boolean_predicate(std::move(body));
  std::vector<Expression> args;
  args.push_back(std::move(body));
  return tsql::cast_to(make_function_expression(std::string(name), std::move(args)),
                       tsql::custom_type("BIT"));
}

}  // namespace tarnwick
