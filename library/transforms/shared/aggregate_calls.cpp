/*
 * Turns aggregate nodes that have fields of their own into plain AggregateFunction calls by moving
 * their clauses across. Clauses that are refused are checked before anything is moved, and the
 * error names the dialect. The string aggregates share one template, while the general record has
 * its own function.
 */
#include "transforms/shared/aggregate_calls.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

using K = Kind;

// The call `name`(value[, separator]) with the record's clauses.
template <class Record>
Expression string_call(std::string_view name, Record& r) {
  // The moves empty the record, so r must not be read afterwards. Arguments are positional: the
  // value comes first and the separator, if there is one, second.
  ast::AggregateFunction a;
  a.name = std::string(name);
  a.args.push_back(std::move(r.this_));
  if (r.separator) a.args.push_back(std::move(*r.separator));
  a.distinct = r.distinct;
  a.filter = std::move(r.filter);
  if (r.order_by) a.order_by = std::move(*r.order_by);
  // The requires test is settled at compile time, so a record type without a limit field can use
  // this template too.
  if constexpr (requires { r.limit; }) a.limit = std::move(r.limit);
  return Expression::make<K::AggregateFunction>(std::move(a));
}

}  // namespace

Result<Expression> string_aggregate_as_call(Expression node, std::string_view dialect) {
  switch (node.kind()) {
    case K::GroupConcat:
      return string_call("GROUP_CONCAT", node.get<K::GroupConcat>());
    case K::StringAgg:
      return string_call("STRING_AGG", node.get<K::StringAgg>());
    case K::ListAgg: {
      ast::ListAggFunc& l = node.get<K::ListAgg>();
      // ON OVERFLOW ERROR is what LISTAGG does without the clause.
      if (l.on_overflow && std::holds_alternative<ast::ListAggOverflow::Error>(l.on_overflow->value)) {
        l.on_overflow.reset();
      }
      // After the reset above, an on_overflow that is still set asks for something other than an
      // error.
      if (l.on_overflow || l.max_length) return refuse("LISTAGG ON OVERFLOW", std::string(dialect));
      return string_call("LISTAGG", l);
    }
    default:
      return node;
  }
}

Result<Expression> aggregate_record_as_call(std::string_view name, ast::AggFunc record,
                                            std::string_view dialect) {
  if (record.having_max) {
    return refuse(std::string(name) + " with HAVING MAX or HAVING MIN", std::string(dialect));
  }
  ast::AggregateFunction a;
  a.name = std::string(name);
  a.args.push_back(std::move(record.this_));
  a.distinct = record.distinct;
  a.filter = std::move(record.filter);
  a.order_by = std::move(record.order_by);
  a.limit = std::move(record.limit);
  a.ignore_nulls = record.ignore_nulls;
  return Expression::make<K::AggregateFunction>(std::move(a));
}

}  // namespace tarnwick
