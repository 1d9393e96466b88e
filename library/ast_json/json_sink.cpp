/*
 * Builds a JSON value tree from a flat run of calls, with the open containers on a stack. Scalars
 * and closed containers both go through `put`, which adds them to the innermost open container or,
 * with none open, stores them as the root. A failed call returns false and leaves its message for
 * `failure`.
 */
#include "ast_json/json_sink.h"

namespace tarnwick::ast_json {

bool JsonSink::fail(const char* message) {
  message_ = message;
  return false;
}

bool JsonSink::put(JsonValue v) {
  if (open_.empty()) {
    // Tested only with nothing open, so a second top-level container is refused when it closes,
    // not when it begins.
    if (done_) return fail("plain data: more than one value written");
    root_ = std::move(v);
    done_ = true;
    return true;
  }
  Frame& top = open_.back();
  if (auto* a = std::get_if<JsonValue::Array>(&top.value.v_)) {
    a->push_back(std::move(v));
  } else {
    // Members are appended in insertion order; `end_object` sorts them.
    std::get<JsonValue::Object>(top.value.v_).emplace_back(std::move(top.key), std::move(v));
    top.key.clear();
  }
  return true;
}

bool JsonSink::begin_object() {
  open_.push_back(Frame{JsonValue::object(), {}});
  return true;
}

bool JsonSink::key(std::string_view k) {
  if (open_.empty() || !open_.back().value.is_object()) return fail("plain data: key outside an object");
  open_.back().key.assign(k);
  return true;
}

bool JsonSink::end_object() {
  if (open_.empty() || !open_.back().value.is_object()) return fail("plain data: unbalanced object");
  JsonValue v = std::move(open_.back().value);
  // The frame goes before `put` runs, so the finished object lands in its parent, not in itself.
  open_.pop_back();
  // Sorted by key; of two entries with one key the later one stays.
  v = JsonValue::object(std::move(std::get<JsonValue::Object>(v.v_)));
  return put(std::move(v));
}

bool JsonSink::begin_array() {
  open_.push_back(Frame{JsonValue(JsonValue::Array{}), {}});
  return true;
}

bool JsonSink::end_array() {
  if (open_.empty() || !open_.back().value.is_array()) return fail("plain data: unbalanced array");
  JsonValue v = std::move(open_.back().value);
  open_.pop_back();
  return put(std::move(v));
}

}  // namespace tarnwick::ast_json
