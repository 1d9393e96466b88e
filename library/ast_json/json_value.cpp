/*
 * Implements copying, comparing, destroying, editing and printing of JSON values. Lookup and
 * editing rest on objects being sorted by key with no duplicates: `object` sets up that order,
 * `set` and `erase` keep it, and `find` searches by it. Recursive work passes through
 * `stack::grow_stack` at each level of nesting.
 */
#include "ast_json/json_value.h"

#include <algorithm>
#include <cstdio>

#include "json_string.h"
#include "stack.h"

namespace tarnwick::ast_json {

namespace {

// Objects up to this many members are sorted in place without a buffer.
constexpr std::size_t kInsertionSortSize = 32;

// Empty containers count as holding nothing: dropping them cannot recurse, so the destructor skips
// the stack layer for them.
bool holds_container(const JsonValue::Storage& v) {
  if (const auto* a = std::get_if<JsonValue::Array>(&v)) return !a->empty();
  if (const auto* o = std::get_if<JsonValue::Object>(&v)) return !o->empty();
  return false;
}

auto key_less = [](const JsonValue::Member& m, std::string_view k) { return std::string_view(m.first) < k; };

void escape_into(std::string& out, std::string_view s) { append_json_string(out, s); }

void dump_into(std::string& out, const JsonValue& v) {
  std::visit(
      [&out](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          out += "null";
        } else if constexpr (std::is_same_v<T, bool>) {
          out += x ? "true" : "false";
        } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t>) {
          out += std::to_string(x);
        } else if constexpr (std::is_same_v<T, double>) {
          char buf[32];
          // Seventeen significant digits are enough to read the same double back; 0.1 prints as
          // 0.10000000000000001.
          std::snprintf(buf, sizeof buf, "%.17g", x);
          out += buf;
        } else if constexpr (std::is_same_v<T, std::string>) {
          escape_into(out, x);
        } else if constexpr (std::is_same_v<T, JsonValue::Array>) {
          out.push_back('[');
          for (std::size_t i = 0; i < x.size(); ++i) {
            if (i) out.push_back(',');
            stack::grow_stack([&] { dump_into(out, x[i]); });
          }
          out.push_back(']');
        } else {
          // Members print in stored order without sorting here, so the text is canonical only
          // while the object is sorted.
          out.push_back('{');
          for (std::size_t i = 0; i < x.size(); ++i) {
            if (i) out.push_back(',');
            escape_into(out, x[i].first);
            out.push_back(':');
            stack::grow_stack([&] { dump_into(out, x[i].second); });
          }
          out.push_back('}');
        }
      },
      v.storage());
}

}  // namespace

// Copying the variant copies its elements through this constructor again, so deeper levels also
// check the stack.
JsonValue::JsonValue(const JsonValue& o) : v_(stack::grow_stack([&o] { return Storage(o.v_); })) {}

JsonValue& JsonValue::operator=(const JsonValue& o) {
  if (this != &o) {
    // The copy is complete before the old content goes, so `o` may be a value nested inside this
    // one.
    JsonValue copy(o);
    *this = std::move(copy);
  }
  return *this;
}

JsonValue::~JsonValue() {
  // Nested containers are dropped inside the stack layer; what is left in
  // `v_` is empty and goes without recursion.
  if (holds_container(v_)) stack::grow_stack([this] { Storage dropped(std::move(v_)); });
}

bool operator==(const JsonValue& a, const JsonValue& b) {
  // The variant compares the held type first: a signed 1 and an unsigned 1 are unequal.
  return stack::grow_stack([&a, &b] { return a.v_ == b.v_; });
}

JsonValue JsonValue::object(Object members) {
  const auto by_key = [](const Member& a, const Member& b) { return a.first < b.first; };
  if (members.size() <= kInsertionSortSize) {
    // A record's fields: an insertion sort, stable and without a buffer.
    for (std::size_t i = 1; i < members.size(); ++i) {
      // The strict comparison leaves equal keys in the order given, which the pass below needs to
      // find the latest one last.
      if (!by_key(members[i], members[i - 1])) continue;
      Member moved = std::move(members[i]);
      std::size_t j = i;
      for (; j > 0 && by_key(moved, members[j - 1]); --j) members[j] = std::move(members[j - 1]);
      members[j] = std::move(moved);
    }
  } else {
    std::stable_sort(members.begin(), members.end(), by_key);
  }
  // Of a run of equal keys the last one (the latest given) stays.
  auto keep = members.begin();
  // Compacts in place: b=1, a=2, b=3 sorts to a=2, b=1, b=3; b=1 is skipped, b=3 moves into its
  // slot, and the tail is erased.
  for (auto it = members.begin(); it != members.end(); ++it) {
    const auto next = it + 1;
    if (next != members.end() && next->first == it->first) continue;
    // Until the first duplicate both iterators are equal, and the test avoids moving a member onto
    // itself.
    if (keep != it) *keep = std::move(*it);
    ++keep;
  }
  members.erase(keep, members.end());
  return JsonValue(std::move(members));
}

const JsonValue* JsonValue::find(std::string_view key) const {
  const auto* o = as_object();
  if (!o) return nullptr;
  auto it = std::lower_bound(o->begin(), o->end(), key, key_less);
  return it != o->end() && it->first == key ? &it->second : nullptr;
}

// On a value that is not an object `std::get` throws, whereas `find` and `erase` report absence.
void JsonValue::set(std::string key, JsonValue value) {
  auto& o = std::get<Object>(v_);
  auto it = std::lower_bound(o.begin(), o.end(), std::string_view(key), key_less);
  if (it != o.end() && it->first == key) {
    it->second = std::move(value);
  } else {
    // The lower bound is the first key not less than the new one, so inserting there keeps the
    // order. Later members shift, so `object` is cheaper for building from many members.
    o.emplace(it, std::move(key), std::move(value));
  }
}

bool JsonValue::erase(std::string_view key) {
  auto* o = std::get_if<Object>(&v_);
  if (!o) return false;
  auto it = std::lower_bound(o->begin(), o->end(), key, key_less);
  if (it == o->end() || it->first != key) return false;
  o->erase(it);
  return true;
}

// Throws `std::bad_variant_access` unless the value is already an array; null is not turned into
// one.
void JsonValue::push(JsonValue value) { std::get<Array>(v_).push_back(std::move(value)); }

std::string JsonValue::dump() const {
  std::string out;
  dump_into(out, *this);
  return out;
}

}  // namespace tarnwick::ast_json
