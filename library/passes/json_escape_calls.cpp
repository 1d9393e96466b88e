/*
 * Recognizes two JSON calls by node kind or by name and hands them to json_escapes_in_case, with
 * `needs` asked about the operand before anything is moved.
 */
#include "passes/json_escape_calls.h"

#include <utility>

#include "expressions/nodes/common/unary_func.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/json_escape_case.h"

namespace tarnwick {

Expression json_calls_in_escape_case(Expression node, bool upper, bool (*needs)(const Expression&)) {
  if (const auto* t = node.get_if<Kind::ToJson>()) {
    if (!needs(t->this_)) return node;
    return make_cast(json_escapes_in_case(std::move(node), upper), ast::DataType{ast::DataType::Json{}});
  }
  const auto* f = node.get_if<Kind::Function>();
  // The argument count is tested before `args[0]` is read, so a call without arguments never
  // reaches the index.
  if (f == nullptr || !word_equal(f->name, "JSON_QUOTE") || f->args.size() != 1 || !needs(f->args[0])) {
    return node;
  }
  return json_escapes_in_case(std::move(node), upper);
}

}  // namespace tarnwick
