// The generic writer over the generated records: one traversal of the field
// lists, with each field's key, write rule, enum spelling and variant tagging
// read from the catalogue (`ast_json/write_rules.h`). Nothing here is per
// kind. Included by the files that instantiate it for the node kinds.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ast_json/sink.h"
#include "ast_json/write_rules.h"
#include "dialect_type.h"
#include "expressions/record_traits.h"
#include "expressions/records_fwd.h"
#include "span.h"
#include "stack.h"

namespace tarnwick::ast_json::detail {

// Writes one node (its one-key object); defined with the kind dispatch.
bool write_node(PlainDataSink& s, const Expression& e);
// Writes the one entry of a node's object (key and payload) into the object
// that is open.
bool write_node_entry(PlainDataSink& s, const Expression& e);

using ::tarnwick::detail::FieldRecord;
using ::tarnwick::detail::IsBox;
using ::tarnwick::detail::IsOptional;
using ::tarnwick::detail::IsTuple;
using ::tarnwick::detail::IsVector;
using ::tarnwick::detail::VariantRecord;

// Whether the write rule leaves the field's key out for this value.
template <class T>
bool left_out(WriteRule rule, const T& v) {
  switch (rule) {
    case WriteRule::Always:
      return false;
    case WriteRule::OmitAbsent:
      if constexpr (IsOptional<T>::value) return !v.has_value();
      return false;
    case WriteRule::OmitEmpty:
      if constexpr (IsVector<T>::value) {
        return v.empty();
      } else if constexpr (IsOptional<T>::value) {
        if constexpr (IsVector<typename T::value_type>::value) return !v || v->empty();
      }
      return false;
    case WriteRule::OmitFalse:
    case WriteRule::OmitTrue: {
      const bool when = rule == WriteRule::OmitTrue;
      if constexpr (std::is_same_v<T, bool>) return v == when;
      if constexpr (std::is_same_v<T, std::optional<bool>>) return v == when;
      return false;
    }
  }
  return false;
}

template <class T>
bool write_value(PlainDataSink& s, const T& v);

// The write rule of field `i` of record R.
template <class R>
constexpr WriteRule rule_of(std::size_t i) {
  return PlainForm<R>::kFields[i].rule;
}

// The plain-data spelling of an enum value.
template <class E>
constexpr std::string_view enum_name(E v) {
  const auto i = static_cast<std::size_t>(v);
  if constexpr (std::is_pointer_v<decltype(PlainForm<E>::kNames)>) {
    return EnumTraits<E>::kValues[i];
  } else {
    return PlainForm<E>::kNames[i];
  }
}

// The fields of a record (or of an alternative with named fields) into the
// object that is open.
template <class R>
bool write_fields(PlainDataSink& s, const R& r) {
  std::size_t i = 0;
  bool ok = true;
  R::fields(r, [&](FieldInfo fi, const auto& member) {
    const WriteRule rule = rule_of<R>(i++);
    if (!ok || left_out(rule, member)) return;
    ok = s.key(fi.name) && write_value(s, member);
  });
  return ok;
}

// Every field of a record into the array that is open, in declaration
// order (the array form); each position is checked against the key the
// catalogue declares there, so the form a reader takes by position is the
// declared one.
template <class R>
bool write_elements(PlainDataSink& s, const R& r) {
  std::size_t i = 0;
  bool ok = true;
  R::fields(r, [&](FieldInfo fi, const auto& member) {
    if (ok) ok = PlainForm<R>::kFields[i].key == fi.name && write_value(s, member);
    ++i;
  });
  return ok;
}

template <class R>
bool write_record(PlainDataSink& s, const R& r) {
  if (s.record_arrays()) return s.begin_array() && write_elements(s, r) && s.end_array();
  return s.begin_object() && write_fields(s, r) && s.end_object();
}

// What an alternative holds: one unnamed value as itself, several as an
// array, named fields as an object.
template <class A>
bool write_content(PlainDataSink& s, const A& a) {
  if constexpr (!PlainForm<A>::kPositional) {
    // Named fields of an alternative are an object in either form.
    return s.begin_object() && write_fields(s, a) && s.end_object();
  } else if constexpr (A::kFieldCount == 1) {
    bool ok = true;
    A::fields(a, [&](FieldInfo, const auto& member) { ok = write_value(s, member); });
    return ok;
  } else {
    bool ok = s.begin_array();
    A::fields(a, [&](FieldInfo, const auto& member) { ok = ok && write_value(s, member); });
    return ok && s.end_array();
  }
}

// The entries of an internally tagged alternative, after the tag: its named
// fields, or the entries of the one value it holds (a record's fields, a
// node's one entry).
template <class A>
bool write_inline(PlainDataSink& s, const A& a) {
  if constexpr (!PlainForm<A>::kPositional) {
    return write_fields(s, a);
  } else {
    static_assert(A::kFieldCount == 1, "an internally tagged alternative holds one value");
    bool ok = true;
    A::fields(a, [&](FieldInfo, const auto& member) {
      using M = std::remove_cvref_t<decltype(member)>;
      if constexpr (std::is_same_v<M, Expression>) {
        ok = write_node_entry(s, member);
      } else if constexpr (IsBox<M>::value) {
        ok = write_fields(s, *member);
      } else {
        static_assert(FieldRecord<M>, "an internally tagged alternative holds a record or a node");
        ok = write_fields(s, member);
      }
    });
    return ok;
  }
}

// Whether an alternative holds one node (written as the node's entry beside
// the tag, so only in the object form).
template <class A>
constexpr bool holds_node() {
  if constexpr (PlainForm<A>::kPositional && A::kFieldCount == 1) {
    return std::is_same_v<std::remove_cvref_t<decltype(std::declval<const A&>()._0)>, Expression>;
  } else {
    return false;
  }
}

// The array form of an internally tagged alternative, after the tag: its
// fields, or the fields of the one record it holds.
template <class A>
bool write_inline_elements(PlainDataSink& s, const A& a) {
  if constexpr (!PlainForm<A>::kPositional) {
    return write_elements(s, a);
  } else {
    bool ok = true;
    A::fields(a, [&](FieldInfo, const auto& member) {
      using M = std::remove_cvref_t<decltype(member)>;
      if constexpr (IsBox<M>::value) {
        ok = write_elements(s, *member);
      } else {
        static_assert(FieldRecord<M>, "an internally tagged alternative holds a record or a node");
        ok = write_elements(s, member);
      }
    });
    return ok;
  }
}

template <class V, class A>
bool write_alternative(PlainDataSink& s, const A& a) {
  using Form = PlainForm<V>;
  if constexpr (Form::kTagging == Tagging::External) {
    if constexpr (A::kFieldCount == 0) {
      return s.string(A::kName);
    } else {
      return s.begin_object() && s.key(A::kName) && write_content(s, a) && s.end_object();
    }
  } else if constexpr (Form::kTagging == Tagging::Internal) {
    if constexpr (!holds_node<A>()) {
      if (s.record_arrays()) {
        // The array form: the tag, then the fields.
        if (!s.begin_array() || !s.string(PlainForm<A>::kTag)) return false;
        if constexpr (A::kFieldCount > 0) {
          if (!write_inline_elements(s, a)) return false;
        }
        return s.end_array();
      }
    }
    if (!s.begin_object() || !s.key(Form::kTagKey) || !s.string(PlainForm<A>::kTag)) return false;
    if constexpr (A::kFieldCount > 0) {
      if (!write_inline(s, a)) return false;
    }
    return s.end_object();
  } else {
    if (s.record_arrays()) {
      // The array form: the tag and the content.
      if (!s.begin_array() || !s.string(PlainForm<A>::kTag)) return false;
      if constexpr (A::kFieldCount > 0) {
        if (!write_content(s, a)) return false;
      } else {
        if (!s.null()) return false;
      }
      return s.end_array();
    }
    if (!s.begin_object() || !s.key(Form::kTagKey) || !s.string(PlainForm<A>::kTag)) return false;
    if constexpr (A::kFieldCount > 0) {
      if (!s.key(Form::kContentKey) || !write_content(s, a)) return false;
    }
    return s.end_object();
  }
}

template <class V>
bool write_variant(PlainDataSink& s, const V& v) {
  return std::visit([&s](const auto& alt) { return write_alternative<V>(s, alt); }, v.value);
}

template <class T>
bool write_value(PlainDataSink& s, const T& v) {
  if constexpr (std::is_same_v<T, Expression>) {
    return write_node(s, v);
  } else if constexpr (IsOptional<T>::value) {
    return v ? write_value(s, *v) : s.null();
  } else if constexpr (IsVector<T>::value) {
    if (!s.begin_array()) return false;
    for (const auto& x : v) {
      if (!write_value(s, x)) return false;
    }
    return s.end_array();
  } else if constexpr (IsBox<T>::value) {
    // Boxed values nest without bound inside one node.
    return stack::grow_stack([&s, &v] { return write_value(s, *v); });
  } else if constexpr (IsTuple<T>::value) {
    if (!s.begin_array()) return false;
    bool ok = std::apply([&s](const auto&... m) { return (write_value(s, m) && ...); }, v);
    return ok && s.end_array();
  } else if constexpr (std::is_same_v<T, std::string>) {
    return s.string(v);
  } else if constexpr (std::is_same_v<T, bool>) {
    return s.boolean(v);
  } else if constexpr (std::is_same_v<T, double>) {
    return s.real_number(v);
  } else if constexpr (std::is_same_v<T, Span>) {
    if (s.record_arrays()) {
      return s.begin_array() && s.unsigned_number(v.start) && s.unsigned_number(v.end) &&
             s.unsigned_number(v.line) && s.unsigned_number(v.column) && s.end_array();
    }
    return s.begin_object() && s.key("start") && s.unsigned_number(v.start) && s.key("end") &&
           s.unsigned_number(v.end) && s.key("line") && s.unsigned_number(v.line) && s.key("column") &&
           s.unsigned_number(v.column) && s.end_object();
  } else if constexpr (std::is_same_v<T, DialectType>) {
    return s.string(dialect_name(v));
  } else if constexpr (std::is_enum_v<T>) {
    return s.string(enum_name(v));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return s.signed_number(v);
  } else if constexpr (std::is_integral_v<T>) {
    return s.unsigned_number(v);
  } else if constexpr (VariantRecord<T>) {
    if constexpr (T::kNests) {
      // Variants that nest through lists (a data type in a struct field in a
      // data type ...) continue on a fresh stack segment when it runs low.
      return stack::grow_stack([&s, &v] { return write_variant(s, v); });
    } else {
      return write_variant(s, v);
    }
  } else {
    static_assert(FieldRecord<T>, "a field type the plain-data writer does not know");
    return write_record(s, v);
  }
}

using KindWriter = bool (*)(PlainDataSink&, const Expression&);

// The writer of kind K's payload value (what stands under the kind's key).
template <Kind K>
bool write_payload(PlainDataSink& s, const Expression& e) {
  using Rec = typename ast::KindRecord<K>::type;
  if constexpr (std::is_void_v<Rec>) {
    return s.null();
  } else if constexpr (std::is_same_v<Rec, Expression>) {
    return write_node(s, *static_cast<const Expression*>(e.payload()));
  } else {
    return write_value(s, e.get<K>());
  }
}

}  // namespace tarnwick::ast_json::detail
