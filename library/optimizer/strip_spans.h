// The position-free plain data of a tree: the optimizer keys expressions by
// their plain-data text with every "span" member removed, so that two
// expressions that differ only in source positions get the same key.
#pragma once

#include "ast_json/json_value.h"

namespace tarnwick {

// Removes every object member whose key is exactly "span", at every depth
// (arrays element by element, objects member by member); other keys and all
// string values stay. Walks an explicit stack, so any depth is handled.
void strip_span_members(ast_json::JsonValue& value);

}  // namespace tarnwick
