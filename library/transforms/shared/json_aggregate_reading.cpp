/*
 * Takes a JSON aggregate apart into one record, whichever of four node kinds holds it. Two kinds
 * carry the NULL clause as a typed value that is passed on directly; the other two carry it as an
 * expression, which a helper translates or refuses. In those two, the refusals all come before the
 * first move, so a refused node still has its parts. Two small builders make a NOT NULL test and
 * join filters.
 */
#include "transforms/shared/json_aggregate_reading.h"

#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/common/this_text_record.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "unicode_case.h"

namespace tarnwick {

namespace {

using K = Kind;

// The NULL clause of the SQL/JSON reading, kept as its words: none when the
// call names none, an error for words of no known clause.
Result<std::optional<ast::JsonNullHandling>> null_clause(const std::optional<Expression>& clause,
                                                         std::string_view what, DialectType dialect) {
  // An empty optional is a success here, which leaves the caller to choose the default.
  if (!clause) return std::optional<ast::JsonNullHandling>{};
  const auto* words = clause->get_if<K::Var>();
  // A clause that is not a `Var` becomes empty text, matches neither spelling and ends in the
  // refusal. Upper-casing lets "absent on null" match as well.
  const std::string text = words ? unicode_upper(words->this_) : std::string();
  if (text == "NULL ON NULL") return std::optional<ast::JsonNullHandling>{ast::JsonNullHandling::NullOnNull};
  if (text == "ABSENT ON NULL")
    return std::optional<ast::JsonNullHandling>{ast::JsonNullHandling::AbsentOnNull};
  return refuse(std::string(what) + " with this NULL clause", dialect);
}

}  // namespace

Result<JsonAggregateReading> read_json_aggregate(Expression& node, DialectType dialect) {
  JsonAggregateReading g;
  switch (node.kind()) {
    case K::JsonArrayAgg: {
      auto& r = node.get<K::JsonArrayAgg>();
      g.args.push_back(std::move(r.this_));
      if (r.order_by) g.order_by = std::move(*r.order_by);
      g.nulls = r.null_handling;
      g.filter = std::move(r.filter);
      return g;
    }
    case K::JSONArrayAgg: {
      auto& r = node.get<K::JSONArrayAgg>();
      if (r.return_type || r.strict) return refuse("JSON_ARRAYAGG with RETURNING or STRICT", dialect);
      TW_TRY(std::optional<ast::JsonNullHandling> nulls,
             null_clause(r.null_handling, "JSON_ARRAYAGG", dialect));
      if (r.order) {
        auto* order = r.order->get_if<K::OrderBy>();
        // An order that is not an `OrderBy` node is refused, since going on without it would lose
        // the order of the gathered values.
        if (!order) return refuse("JSON_ARRAYAGG with this ORDER BY", dialect);
        g.order_by = std::move(order->expressions);
      }
      g.args.push_back(std::move(r.this_));
      g.nulls = nulls;
      return g;
    }
    case K::JsonObjectAgg: {
      auto& r = node.get<K::JsonObjectAgg>();
      g.object = true;
      g.args.push_back(std::move(r.key));
      g.args.push_back(std::move(r.value_));
      // The default is settled here, so an object reading always has `nulls` set, unlike an array
      // reading.
      g.nulls = r.null_handling.value_or(ast::JsonNullHandling::NullOnNull);
      g.filter = std::move(r.filter);
      return g;
    }
    // Every kind not handled above is taken for `JSONObjectAgg`, so callers must pass only nodes
    // that `is_json_aggregate` accepts.
    default: {
      auto& r = node.get<K::JSONObjectAgg>();
      if (r.unique_keys || r.return_type || r.encoding)
        return refuse("JSON_OBJECTAGG with UNIQUE KEYS or RETURNING", dialect);
      // Exactly one key-value pair is readable; none, several or another kind of expression leaves
      // `pair` null.
      auto* pair = r.expressions.size() == 1 ? r.expressions.front().get_if<K::JSONKeyValue>() : nullptr;
      if (!pair) return refuse("JSON_OBJECTAGG of this key and value", dialect);
      TW_TRY(std::optional<ast::JsonNullHandling> nulls,
             null_clause(r.null_handling, "JSON_OBJECTAGG", dialect));
      g.object = true;
      g.args.push_back(std::move(pair->this_));
      g.args.push_back(std::move(pair->expression));
      g.nulls = nulls.value_or(ast::JsonNullHandling::NullOnNull);
      return g;
    }
  }
}

Expression not_null_test(Expression e) {
  ast::IsNull test;
  test.this_ = std::move(e);
  test.not_ = true;
  return Expression::make<K::IsNull>(std::move(test));
}

// The parentheses matter because AND binds tighter than OR: a OR b joined with c must give (a OR
// b) AND (c), not a OR (b AND c). With no first filter, the second comes back bare.
Expression both_filters(std::optional<Expression> first, Expression second) {
  if (!first) return second;
  return make_and(make_paren(std::move(*first)), make_paren(std::move(second)));
}

bool is_json_aggregate(const Expression& e) {
  return e.is(K::JsonArrayAgg) || e.is(K::JSONArrayAgg) || e.is(K::JsonObjectAgg) || e.is(K::JSONObjectAgg);
}

}  // namespace tarnwick
