/*
 * Tests a node for a RETURNING type and passes it to a supplied rewrite only when it has one.
 */
#include "transforms/shared/json_returning.h"

#include <utility>

#include "expressions/nodes/json_functions.h"

namespace tarnwick {

// The kind is matched first because each record is read by its own type and the field's name
// differs between them; a kind not listed answers false.
bool has_json_returning(const Expression& node) {
  switch (node.kind()) {
    case Kind::JsonObject:
      return node.get<Kind::JsonObject>().returning_type.has_value();
    case Kind::JSONObject:
      return node.get<Kind::JSONObject>().return_type.has_value();
    case Kind::JSONObjectAgg:
      return node.get<Kind::JSONObjectAgg>().return_type.has_value();
    case Kind::JSONArray:
      return node.get<Kind::JSONArray>().return_type.has_value();
    case Kind::JSONArrayAgg:
      return node.get<Kind::JSONArrayAgg>().return_type.has_value();
    default:
      return false;
  }
}

Result<Expression> json_returning_callback(Expression node, JsonReturningRewrite rewrite) {
  if (!has_json_returning(node)) return node;
  // `rewrite` is called without a null test, so it must point to a function.
  return rewrite(std::move(node));
}

}  // namespace tarnwick
