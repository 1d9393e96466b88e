// Checks shared by the plain-data round trips of the C++ tests and of the
// test-only Python module: a tree read back from the array form may differ
// from the original in one place only.
#pragma once

#include "ast_json/json_value.h"

namespace tw_test {

// Whether the object form `back` equals `original` but for keys that hold
// null and that `original` leaves out. The array form writes an absent
// two-level option (one whose writer leaves the key out when absent, such
// as EPHEMERAL) and one holding nothing both as null, and null reads as the
// second; every other value survives.
inline bool differs_only_by_extra_nulls(const tarnwick::ast_json::JsonValue& original,
                                        const tarnwick::ast_json::JsonValue& back) {
  using tarnwick::ast_json::JsonValue;
  if (const JsonValue::Object* o = original.as_object()) {
    const JsonValue::Object* b = back.as_object();
    if (b == nullptr) return false;
    for (const auto& [key, value] : *b) {
      const JsonValue* there = original.find(key);
      if (there == nullptr ? !value.is_null() : !differs_only_by_extra_nulls(*there, value)) return false;
    }
    for (const auto& entry : *o) {
      if (back.find(entry.first) == nullptr) return false;
    }
    return true;
  }
  if (const JsonValue::Array* a = original.as_array()) {
    const JsonValue::Array* b = back.as_array();
    if (b == nullptr || a->size() != b->size()) return false;
    for (std::size_t i = 0; i < a->size(); ++i) {
      if (!differs_only_by_extra_nulls((*a)[i], (*b)[i])) return false;
    }
    return true;
  }
  return original == back;
}

}  // namespace tw_test
