// The generic reader of the plain-data form, the inverse of the writer in
// `record_writer.h`: one traversal of the same generated field lists, with
// each field's key, write rule, enum spelling and variant tagging read from
// the same catalogue tables (`ast_json/write_rules.h`). A field the write
// rule may leave out is filled with the value the writer leaves out; any
// other absent field, an unknown key or a value of the wrong type is an
// error naming what was expected. Nothing here is per kind. Included by the
// files that instantiate it for the node kinds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ast_json/json_value.h"
#include "ast_json/record_writer.h"
#include "ast_json/write_rules.h"
#include "dialects/dialect_type.h"
#include "expressions/records_fwd.h"
#include "span.h"
#include "stack.h"

namespace tarnwick::ast_json::detail {

// The state of one reading: the first error and where it happened. The
// place is collected while the failure unwinds, innermost segment first.
class ReadState {
 public:
  bool fail(std::string message) {
    message_ = std::move(message);
    return false;
  }
  // Adds the segment of the value that failed; always false, so a caller
  // writes `read(...) || st.at(key)`.
  bool at(std::string_view key) {
    std::string& segment = place_.emplace_back(1, '.');
    segment.append(key);
    return false;
  }
  bool at(std::size_t index) {
    std::string& segment = place_.emplace_back(1, '[');
    segment.append(std::to_string(index));
    segment.push_back(']');
    return false;
  }
  // The message, followed by " at <path>" when the failure lies below the
  // top value; the message and the path are each cut to a fixed length as
  // messages show input (message_text.h).
  std::string message() const { return text() + place(); }
  // The two parts of `message`: the text, and " at <path>" (or nothing).
  std::string text() const;
  std::string place() const;
  // Whether two readings failed at the same place.
  bool same_place(const ReadState& other) const { return place_ == other.place_; }

 private:
  std::string message_;
  std::vector<std::string> place_;
};

// What a JSON value is, for messages.
std::string_view json_type_name(const JsonValue& v);

// Reads one node (its one-key object); defined with the kind dispatch.
bool read_node(ReadState& st, const JsonValue& v, Expression& out);
// Reads a node from one object entry: the kind key and its payload.
bool read_node_entry(ReadState& st, std::string_view key, const JsonValue& payload, Expression& out);

template <class T>
bool read_value(ReadState& st, const JsonValue& v, T& out);

inline bool wrong_type(ReadState& st, const JsonValue& v, std::string_view expected) {
  return st.fail("invalid type: " + std::string(json_type_name(v)) + ", expected " + std::string(expected));
}

// The value under `key` in an object (kept sorted by key).
inline const JsonValue* member(const JsonValue::Object& o, std::string_view key) {
  auto it = std::lower_bound(o.begin(), o.end(), key, [](const JsonValue::Member& m, std::string_view k) {
    return std::string_view(m.first) < k;
  });
  return it != o.end() && it->first == key ? &it->second : nullptr;
}

// The value the writer leaves out under `rule`, for a field found absent;
// false when an absent field cannot stand for any value.
template <class T>
bool fill_absent([[maybe_unused]] WriteRule rule, T& member) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::optional<bool>>) {
    if (rule == WriteRule::OmitFalse || rule == WriteRule::OmitTrue) {
      member = rule == WriteRule::OmitTrue;
      return true;
    }
  }
  if constexpr (IsOptional<T>::value) {
    // An absent optional reads as not present, whatever its rule.
    member = std::nullopt;
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (rule == WriteRule::OmitEmpty) {
      member.clear();
      return true;
    }
  }
  return false;
}

// The record's fields from the entries of `o`, leaving out the entry
// `skip` (the tag key of an internally tagged alternative).
template <class R>
bool read_fields(ReadState& st, const JsonValue::Object& o, R& rec, std::string_view skip = {}) {
  std::size_t i = 0;
  std::size_t matched = skip.empty() || member(o, skip) == nullptr ? 0 : 1;
  bool ok = true;
  R::fields(rec, [&](FieldInfo fi, auto& field) {
    const WriteRule rule = rule_of<R>(i++);
    if (!ok) return;
    const JsonValue* v = member(o, fi.name);
    if (v == nullptr) {
      if (!fill_absent(rule, field)) ok = st.fail("missing field `" + std::string(fi.name) + "`");
      return;
    }
    ++matched;
    using M = std::remove_cvref_t<decltype(field)>;
    if constexpr (IsOptional<M>::value) {
      if constexpr (IsOptional<typename M::value_type>::value) {
        // A two-level option written always writes null for both "absent"
        // and "present, holding nothing"; it reads as absent. Only when the
        // writer leaves the absent value out does null mean the second.
        if (rule != WriteRule::OmitAbsent && v->is_null()) {
          field.reset();
          return;
        }
      }
    }
    ok = read_value(st, *v, field) || st.at(fi.name);
  });
  if (!ok) return false;
  if (matched == o.size()) return true;
  // Some key names no field: report the first one.
  for (const JsonValue::Member& entry : o) {
    const std::string& k = entry.first;
    if (k == skip) continue;
    bool known = false;
    R::fields(rec, [&](FieldInfo fi, const auto&) { known = known || fi.name == k; });
    if (!known) return st.fail("unknown field `" + k + "` of " + std::string(R::kName));
  }
  return true;
}

template <class R>
bool read_record(ReadState& st, const JsonValue& v, R& rec) {
  const JsonValue::Object* o = v.as_object();
  if (o == nullptr) return wrong_type(st, v, "an object for " + std::string(R::kName));
  return read_fields(st, *o, rec);
}

// What an alternative holds (see `write_content`): one unnamed value as
// itself, several as an array, named fields as an object.
template <class A>
bool read_content(ReadState& st, const JsonValue& v, A& a) {
  if constexpr (!PlainForm<A>::kPositional) {
    return read_record(st, v, a);
  } else if constexpr (A::kFieldCount == 1) {
    bool ok = true;
    A::fields(a, [&](FieldInfo, auto& field) { ok = read_value(st, v, field); });
    return ok;
  } else {
    const JsonValue::Array* array = v.as_array();
    if (array == nullptr) return wrong_type(st, v, "an array");
    if (array->size() != A::kFieldCount) {
      return st.fail("invalid length " + std::to_string(array->size()) + ", expected an array of " +
                     std::to_string(A::kFieldCount) + " elements");
    }
    bool ok = true;
    std::size_t i = 0;
    A::fields(a, [&](FieldInfo, auto& field) {
      if (ok) ok = read_value(st, (*array)[i], field) || st.at(i);
      ++i;
    });
    return ok;
  }
}

// The entries of an internally tagged alternative besides its tag (see
// `write_inline`).
template <class A>
bool read_inline(ReadState& st, const JsonValue::Object& o, std::string_view tag_key, A& a) {
  if constexpr (A::kFieldCount == 0) {
    if (o.size() == 1) return true;
    for (const auto& [k, value] : o) {
      if (k != tag_key) return st.fail("unknown field `" + k + "` of " + std::string(A::kName));
    }
    return true;
  } else if constexpr (!PlainForm<A>::kPositional) {
    return read_fields(st, o, a, tag_key);
  } else {
    bool ok = true;
    A::fields(a, [&](FieldInfo, auto& field) {
      using M = std::remove_cvref_t<decltype(field)>;
      if constexpr (std::is_same_v<M, Expression>) {
        // The node's one entry stands beside the tag.
        if (o.size() != 2) {
          ok = st.fail("expected the tag and one expression entry, found " + std::to_string(o.size()) +
                       " keys");
          return;
        }
        for (const auto& [k, value] : o) {
          if (k != tag_key) ok = read_node_entry(st, k, value, field);
        }
      } else if constexpr (IsBox<M>::value) {
        ok = read_fields(st, o, *field, tag_key);
      } else {
        ok = read_fields(st, o, field, tag_key);
      }
    });
    return ok;
  }
}

// The alternative of variant V whose name (external tagging) or tag
// (internal and adjacent tagging) is `name`; `read` fills it.
template <class V, class Read, std::size_t... I>
bool read_alternative_named(ReadState& st, std::string_view name, V& out, Read&& read,
                            std::index_sequence<I...>) {
  using Alts = typename V::Alternatives;
  bool found = false;
  bool ok = false;
  auto try_one = [&](auto index) {
    constexpr std::size_t N = decltype(index)::value;
    using A = std::variant_alternative_t<N, Alts>;
    constexpr std::string_view label =
        PlainForm<V>::kTagging == Tagging::External ? A::kName : PlainForm<A>::kTag;
    if (found || label != name) return;
    found = true;
    A a{};
    ok = read(a);
    if (ok) out.value.template emplace<N>(std::move(a));
  };
  (try_one(std::integral_constant<std::size_t, I>{}), ...);
  if (!found) return st.fail("unknown variant `" + std::string(name) + "` of " + std::string(V::kName));
  return ok;
}

template <class V, class Read>
bool read_alternative(ReadState& st, std::string_view name, V& out, Read&& read) {
  return read_alternative_named(st, name, out, std::forward<Read>(read),
                                std::make_index_sequence<std::variant_size_v<typename V::Alternatives>>{});
}

template <class V>
bool read_variant(ReadState& st, const JsonValue& v, V& out) {
  using Form = PlainForm<V>;
  if constexpr (Form::kTagging == Tagging::External) {
    if (const std::string* name = v.as_string()) {
      return read_alternative(st, *name, out, [&](auto& a) {
        using A = std::remove_cvref_t<decltype(a)>;
        if constexpr (A::kFieldCount == 0) {
          return true;
        } else {
          return st.fail("variant `" + std::string(A::kName) + "` of " + std::string(V::kName) +
                         " holds values");
        }
      });
    }
    const JsonValue::Object* o = v.as_object();
    if (o == nullptr || o->size() != 1)
      return wrong_type(st, v, "a string or a one-key object for " + std::string(V::kName));
    const std::string& name = o->front().first;
    const JsonValue& content = o->front().second;
    return read_alternative(st, name, out, [&](auto& a) {
      using A = std::remove_cvref_t<decltype(a)>;
      if constexpr (A::kFieldCount == 0) {
        return st.fail("variant `" + std::string(A::kName) + "` of " + std::string(V::kName) +
                       " holds no values");
      } else {
        return read_content(st, content, a) || st.at(A::kName);
      }
    });
  } else {
    const JsonValue::Object* o = v.as_object();
    if (o == nullptr) return wrong_type(st, v, "an object for " + std::string(V::kName));
    const JsonValue* tag = member(*o, Form::kTagKey);
    if (tag == nullptr) return st.fail("missing field `" + std::string(Form::kTagKey) + "`");
    const std::string* name = tag->as_string();
    if (name == nullptr) return wrong_type(st, *tag, "a string") || st.at(Form::kTagKey);
    if constexpr (Form::kTagging == Tagging::Internal) {
      return read_alternative(st, *name, out, [&](auto& a) { return read_inline(st, *o, Form::kTagKey, a); });
    } else {
      return read_alternative(st, *name, out, [&](auto& a) {
        using A = std::remove_cvref_t<decltype(a)>;
        for (const auto& [k, value] : *o) {
          if (k != Form::kTagKey && (A::kFieldCount == 0 || k != Form::kContentKey)) {
            return st.fail("unknown field `" + k + "` of " + std::string(V::kName));
          }
        }
        if constexpr (A::kFieldCount == 0) {
          return true;
        } else {
          const JsonValue* content = member(*o, Form::kContentKey);
          if (content == nullptr) return st.fail("missing field `" + std::string(Form::kContentKey) + "`");
          return read_content(st, *content, a) || st.at(Form::kContentKey);
        }
      });
    }
  }
}

template <class E>
bool read_enum(ReadState& st, const JsonValue& v, E& out) {
  const std::string* name = v.as_string();
  if (name == nullptr) return wrong_type(st, v, "a string for " + std::string(EnumTraits<E>::kName));
  for (std::size_t i = 0; i < EnumTraits<E>::kCount; ++i) {
    if (enum_name(static_cast<E>(i)) == *name) {
      out = static_cast<E>(i);
      return true;
    }
  }
  return st.fail("unknown variant `" + *name + "` of " + std::string(EnumTraits<E>::kName));
}

template <class T>
bool read_integer(ReadState& st, const JsonValue& v, T& out) {
  if (const auto* i = std::get_if<std::int64_t>(&v.storage())) {
    if (std::in_range<T>(*i)) {
      out = static_cast<T>(*i);
      return true;
    }
    return st.fail("integer " + std::to_string(*i) + " out of range");
  }
  if (const auto* u = std::get_if<std::uint64_t>(&v.storage())) {
    if (std::in_range<T>(*u)) {
      out = static_cast<T>(*u);
      return true;
    }
    return st.fail("integer " + std::to_string(*u) + " out of range");
  }
  return wrong_type(st, v, std::is_signed_v<T> ? "a signed integer" : "an unsigned integer");
}

bool read_span(ReadState& st, const JsonValue& v, Span& out);
bool read_dialect(ReadState& st, const JsonValue& v, DialectType& out);
bool read_real(ReadState& st, const JsonValue& v, double& out);

template <class T>
bool read_value(ReadState& st, const JsonValue& v, T& out) {
  if constexpr (std::is_same_v<T, Expression>) {
    return read_node(st, v, out);
  } else if constexpr (IsOptional<T>::value) {
    using Inner = typename T::value_type;
    if (v.is_null()) {
      // A present null under a two-level option is "present, holding
      // nothing" (the writer leaves the outer absence out).
      if constexpr (IsOptional<Inner>::value) {
        out.emplace();
      } else {
        out.reset();
      }
      return true;
    }
    // Read in place: a failed read fails the whole tree, which is dropped.
    out.emplace();
    return read_value(st, v, *out);
  } else if constexpr (IsVector<T>::value) {
    const JsonValue::Array* array = v.as_array();
    if (array == nullptr) return wrong_type(st, v, "an array");
    out.clear();
    out.reserve(array->size());
    for (std::size_t i = 0; i < array->size(); ++i) {
      typename T::value_type element{};
      if (!read_value(st, (*array)[i], element)) return st.at(i);
      out.push_back(std::move(element));
    }
    return true;
  } else if constexpr (IsBox<T>::value) {
    // Boxed values nest without bound inside one node.
    return stack::grow_stack([&st, &v, &out] { return read_value(st, v, *out); });
  } else if constexpr (IsTuple<T>::value) {
    const JsonValue::Array* array = v.as_array();
    if (array == nullptr) return wrong_type(st, v, "an array");
    constexpr std::size_t n = std::tuple_size_v<T>;
    if (array->size() != n) {
      return st.fail("invalid length " + std::to_string(array->size()) + ", expected an array of " +
                     std::to_string(n) + " elements");
    }
    return std::apply(
        [&](auto&... m) {
          std::size_t i = 0;
          bool ok = true;
          ((ok = ok && (read_value(st, (*array)[i], m) || st.at(i)), ++i), ...);
          return ok;
        },
        out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    const std::string* s = v.as_string();
    if (s == nullptr) return wrong_type(st, v, "a string");
    out = *s;
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    const bool* b = std::get_if<bool>(&v.storage());
    if (b == nullptr) return wrong_type(st, v, "a boolean");
    out = *b;
    return true;
  } else if constexpr (std::is_same_v<T, double>) {
    return read_real(st, v, out);
  } else if constexpr (std::is_same_v<T, Span>) {
    return read_span(st, v, out);
  } else if constexpr (std::is_same_v<T, DialectType>) {
    return read_dialect(st, v, out);
  } else if constexpr (std::is_enum_v<T>) {
    return read_enum(st, v, out);
  } else if constexpr (std::is_integral_v<T>) {
    return read_integer(st, v, out);
  } else if constexpr (VariantRecord<T>) {
    if constexpr (T::kNests) {
      return stack::grow_stack([&st, &v, &out] { return read_variant(st, v, out); });
    } else {
      return read_variant(st, v, out);
    }
  } else {
    static_assert(FieldRecord<T>, "a field type the plain-data reader does not know");
    return read_record(st, v, out);
  }
}

using KindReader = bool (*)(ReadState&, const JsonValue&, Expression&);

// The reader of kind K's payload value (what stands under the kind's key).
template <Kind K>
bool read_payload(ReadState& st, const JsonValue& v, Expression& out) {
  using Rec = typename ast::KindRecord<K>::type;
  if constexpr (std::is_void_v<Rec>) {
    if (!v.is_null()) return wrong_type(st, v, "null");
    out = Expression::unit(K);
    return true;
  } else if constexpr (std::is_same_v<Rec, Expression>) {
    Expression child;
    if (!read_node(st, v, child)) return false;
    out = Expression::boxed(K, std::move(child));
    return true;
  } else {
    Rec rec{};
    if (!read_value(st, v, rec)) return false;
    out = Expression::make<K>(std::move(rec));
    return true;
  }
}

}  // namespace tarnwick::ast_json::detail
