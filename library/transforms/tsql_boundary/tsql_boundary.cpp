#include "transforms/tsql_boundary/tsql_boundary.h"

#include <string_view>
#include <utility>

#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"

namespace tarnwick {
namespace {

// A call of the JSON function, as its own node kind or as a generic call.
bool is_call(const Expression& e, Kind kind, std::string_view name) {
  if (e.is(kind)) return true;
  const ast::Function* f = e.get_if<Kind::Function>();
  return f && word_equal(f->name, name);
}

}  // namespace

Expression unwrap_isnull_json_query(Expression node) {
  ast::Function* isnull = node.get_if<Kind::Function>();
  if (!isnull || !word_equal(isnull->name, "isnull") || isnull->args.size() != 2) return node;
  if (!is_call(isnull->args[0], Kind::JsonQuery, "json_query") ||
      !(is_call(isnull->args[1], Kind::JsonValue, "json_value") || isnull->args[1].is(Kind::JSONValue)))
    return node;
  return std::move(isnull->args[0]);
}

}  // namespace tarnwick
