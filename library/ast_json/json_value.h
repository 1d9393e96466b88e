// The JSON value model of the plain-data form.
//
// Objects keep their entries in ascending byte order of the keys, whatever
// the order of insertion, and inserting a key that is present replaces its
// value; the printed text of a value is therefore canonical. Values nest as
// deep as the trees they are written from: copy, comparison, printing and
// destruction continue on a fresh stack segment when the stack runs low.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tarnwick::ast_json {

class JsonValue {
 public:
  using Array = std::vector<JsonValue>;
  using Member = std::pair<std::string, JsonValue>;
  using Object = std::vector<Member>;  // sorted by key, keys unique
  using Storage =
      std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string, Array, Object>;

  JsonValue() = default;
  JsonValue(std::nullptr_t) {}                      // NOLINT(implicit)
  JsonValue(bool b) : v_(b) {}                      // NOLINT(implicit)
  JsonValue(std::int64_t i) : v_(i) {}              // NOLINT(implicit)
  JsonValue(std::uint64_t u) : v_(u) {}             // NOLINT(implicit)
  JsonValue(double d) : v_(d) {}                    // NOLINT(implicit)
  JsonValue(std::string s) : v_(std::move(s)) {}    // NOLINT(implicit)
  JsonValue(const char* s) : v_(std::string(s)) {}  // NOLINT(implicit)
  JsonValue(Array a) : v_(std::move(a)) {}          // NOLINT(implicit)
  static JsonValue object() { return JsonValue(Object{}); }
  // An object of the members gathered in any order: sorted once by key, and
  // of members with one key the last one stays (as if each were `set` in
  // turn), in O(n log n).
  static JsonValue object(Object members);

  JsonValue(const JsonValue& o);
  JsonValue(JsonValue&&) noexcept = default;
  JsonValue& operator=(const JsonValue& o);
  JsonValue& operator=(JsonValue&&) noexcept = default;
  ~JsonValue();

  bool is_null() const { return std::holds_alternative<std::nullptr_t>(v_); }
  bool is_object() const { return std::holds_alternative<Object>(v_); }
  bool is_array() const { return std::holds_alternative<Array>(v_); }
  const Storage& storage() const { return v_; }
  const Object* as_object() const { return std::get_if<Object>(&v_); }
  const Array* as_array() const { return std::get_if<Array>(&v_); }
  const std::string* as_string() const { return std::get_if<std::string>(&v_); }
  // In-place rewrites reach the members through these; an object's keys
  // must not be changed through them (use `set` and `erase`).
  Object* as_object_mut() { return std::get_if<Object>(&v_); }
  Array* as_array_mut() { return std::get_if<Array>(&v_); }

  // Object access: the value under `key`, or nullptr (also when not an object).
  const JsonValue* find(std::string_view key) const;
  // Inserts or replaces `key` (the value must be an object).
  void set(std::string key, JsonValue value);
  // Removes `key` from an object; whether it was there.
  bool erase(std::string_view key);
  // Appends to an array.
  void push(JsonValue value);

  // Compact text: no spaces, keys in byte order, strings escaped as JSON.
  std::string dump() const;

  friend bool operator==(const JsonValue& a, const JsonValue& b);

 private:
  explicit JsonValue(Object o) : v_(std::move(o)) {}
  friend class JsonSink;
  Storage v_;
};

}  // namespace tarnwick::ast_json
