// What the JSON array rewrites know of an element of JSON_ARRAY(...).
#pragma once
#include <string_view>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"

namespace tarnwick {

// Whether the element `e` is never NULL whatever the row: a value the text
// spells out, or a JSON constructor (an inner JSON_ARRAY may already be a
// JSON_BUILD_ARRAY), through casts and parentheses.
inline bool json_element_never_null(const Expression& e) {
  switch (e.kind()) {
    case Kind::Literal:
    case Kind::Boolean:
    case Kind::JSONArray:
    case Kind::JsonObject:
      return true;
    case Kind::Cast:
      return json_element_never_null(e.get<Kind::Cast>().this_);
    case Kind::Paren:
      return json_element_never_null(e.get<Kind::Paren>().this_);
    case Kind::Function: {
      const std::string_view name = e.get<Kind::Function>().name;
      return word_equal(name, "JSON_BUILD_ARRAY") || word_equal(name, "JSON_BUILD_OBJECT");
    }
    default:
      return false;
  }
}

}  // namespace tarnwick
