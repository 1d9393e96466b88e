// The generic reader of the plain-data form, the inverse of the writer in
// `record_writer.h`: one traversal of the same generated field lists, with
// each field's key, absence rule, checked width and message name, each
// record's message name, each variant's tagging and each enum's spelling
// read from the catalogue's tables (`ast_json/write_rules.h`). Nothing here
// is per kind. Included by the files that instantiate it for the node kinds.
//
// A record is read from an object (keys in byte order, keys that name no
// field skipped unread, absent fields settled by their absence rule) or
// from an array (fields by position in declaration order). Enums are
// externally, internally or adjacently tagged as declared. Below the tag of
// an internally tagged value the reader is on the buffered route, a flag of
// the reading state: there a few forms more are taken (variant positions as
// tags, arrays for struct variants, empty objects for unit values) and
// arrays too long are reported as sequences. Every failure is one message
// with no position; the first one ends the reading.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ast_json/json_value.h"
#include "ast_json/read_text.h"
#include "ast_json/record_writer.h"
#include "ast_json/write_rules.h"
#include "dialect_type.h"
#include "expressions/records_fwd.h"
#include "span.h"
#include "stack.h"

namespace tarnwick::ast_json::detail {

// The state of one reading: the message of its failure, and whether the
// value at hand lies on the buffered route.
class ReadState {
 public:
  // Keeps the message; always false, so a reader writes `return st.fail(...)`.
  bool fail(std::string message) {
    message_ = std::move(message);
    return false;
  }
  std::string& message() { return message_; }
  bool buffered() const { return buffered_; }

 private:
  friend class BufferedRoute;
  std::string message_;
  bool buffered_ = false;
};

// While it lives, the reading is on the buffered route.
class BufferedRoute {
 public:
  explicit BufferedRoute(ReadState& st) : st_(st), was_(st.buffered_) { st.buffered_ = true; }
  ~BufferedRoute() { st_.buffered_ = was_; }
  BufferedRoute(const BufferedRoute&) = delete;
  BufferedRoute& operator=(const BufferedRoute&) = delete;

 private:
  ReadState& st_;
  bool was_;
};

// Defined with the kind dispatch: one node (a kind key alone, or an object
// of one entry), and one node from its key and payload (none for a key given
// alone).
bool read_node(ReadState& st, const JsonValue& v, Expression& out);
bool read_node_entry(ReadState& st, std::string_view key, const JsonValue* payload, Expression& out);
// The payload of a kind that holds nothing: null (on the buffered route also
// an empty array or object).
bool read_unit_payload(ReadState& st, const JsonValue& v, std::string_view name);
bool read_span(ReadState& st, const JsonValue& v, Span& out);
bool read_dialect(ReadState& st, const JsonValue& v, DialectType& out);
bool read_real(ReadState& st, const JsonValue& v, double& out);
// Elements left over after `taken` were read from an array of `length`.
bool too_long(ReadState& st, std::size_t length, std::size_t taken);
// The name and the content (none for a name alone) of an externally
// tagged value: a string, or an object of one entry.
bool external_name(ReadState& st, const JsonValue& v, std::string_view& name, const JsonValue*& content);
// The content of a unit variant: none or null (on the buffered route also
// an empty object).
bool unit_content(ReadState& st, const JsonValue* content);
// One character: a string of exactly one code point.
bool read_character(ReadState& st, const JsonValue& v, std::string& out);
// A literal read: the texts the writer puts into SQL as they stand must be
// what they claim (a number's a number, a hexadecimal one's hex digits).
bool check_literal(ReadState& st, const ast::Literal& literal);

// The entries of an object that a record reads, in key order, without the
// tag entry of an internally tagged value.
struct Entries {
  const JsonValue::Member* first = nullptr;
  const JsonValue::Member* last = nullptr;
  const JsonValue::Member* skip = nullptr;
  static Entries of(const JsonValue::Object& o, const JsonValue::Member* skip = nullptr) {
    return {o.data(), o.data() + o.size(), skip};
  }
  std::size_t size() const { return static_cast<std::size_t>(last - first) - (skip != nullptr ? 1 : 0); }
};

// The elements of an array that a record reads by position.
struct Elements {
  const JsonValue* first = nullptr;
  std::size_t size = 0;
};

// How messages name a record or a variant's content: "struct Ordered",
// "struct variant DataType::Int", "tuple variant Literal::TripleQuotedString".
struct TypeText {
  std::string_view form;
  std::string_view name;
  std::string_view alternative{};
  std::string text() const {
    std::string out(form);
    out += ' ';
    out += name;
    if (!alternative.empty()) {
      out += "::";
      out += alternative;
    }
    return out;
  }
  std::string with(std::size_t fields) const { return text() + " with " + elements(fields); }
};

// What the enclosing field says of a value: the record name messages show
// (empty: the record's own) and the check of a number or character.
struct Hint {
  std::string_view name{};
  Scalar scalar = Scalar::None;
};

template <class T>
bool read_value(ReadState& st, const JsonValue& v, T& out, Hint hint = {});

// ------------------------------------------------------------------ leaves

inline std::string_view scalar_name(Scalar s) {
  switch (s) {
    case Scalar::U8:
      return "u8";
    case Scalar::U16:
      return "u16";
    case Scalar::U32:
      return "u32";
    case Scalar::U64:
      return "u64";
    case Scalar::Usize:
      return "usize";
    case Scalar::I32:
      return "i32";
    case Scalar::I64:
      return "i64";
    case Scalar::Char:
      return "a character";
    case Scalar::None:
      break;
  }
  return {};
}

template <class T>
constexpr Scalar natural_scalar() {
  if constexpr (std::is_same_v<T, std::uint8_t>) return Scalar::U8;
  if constexpr (std::is_same_v<T, std::uint16_t>) return Scalar::U16;
  if constexpr (std::is_same_v<T, std::uint32_t>) return Scalar::U32;
  if constexpr (std::is_same_v<T, std::uint64_t>) return Scalar::U64;
  if constexpr (std::is_same_v<T, std::int32_t>) return Scalar::I32;
  if constexpr (std::is_same_v<T, std::int64_t>) return Scalar::I64;
  return Scalar::None;
}

// An integer within T; a float is never taken, not even an integral one.
template <class T>
bool read_integer(ReadState& st, const JsonValue& v, T& out, Scalar scalar) {
  const std::string_view name = scalar_name(scalar == Scalar::None ? natural_scalar<T>() : scalar);
  if (const auto* i = std::get_if<std::int64_t>(&v.storage())) {
    if (!std::in_range<T>(*i)) return st.fail(invalid_value(v, name));
    out = static_cast<T>(*i);
    return true;
  }
  if (const auto* u = std::get_if<std::uint64_t>(&v.storage())) {
    if (!std::in_range<T>(*u)) return st.fail(invalid_value(v, name));
    out = static_cast<T>(*u);
    return true;
  }
  return st.fail(invalid_type(v, name));
}

// ----------------------------------------------------------------- records

template <class R>
constexpr const FieldFacts& field_facts(std::size_t i) {
  return PlainForm<R>::kFields[i];
}

// The value an absent field with a default takes, where it is not the
// field's initial value.
template <class M>
void fill_default(const FieldFacts& f, M& member) {
  if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, std::optional<bool>>) {
    if (f.fill == Fill::True || f.fill == Fill::False) member = f.fill == Fill::True;
  } else if constexpr (std::is_enum_v<M>) {
    if (f.fill == Fill::Named) member = static_cast<M>(f.named);
  } else if constexpr (VariantRecord<M>) {
    if (f.fill == Fill::Named) {
      [&]<std::size_t... I>(std::index_sequence<I...>) {
        (void)((I == f.named ? (member.value.template emplace<I>(), true) : false) || ...);
      }
      (std::make_index_sequence<std::variant_size_v<typename M::Alternatives>>{});
    }
  }
}

// Field `i` of record R from its value. A two-level option reads null as
// "present, holding nothing" when its absence is a default (the writer
// leaves the outer absence out) and as absent otherwise.
template <class R, class M>
bool read_field(ReadState& st, const JsonValue& v, std::size_t i, M& member) {
  const FieldFacts& f = field_facts<R>(i);
  if constexpr (IsOptional<M>::value) {
    if constexpr (IsOptional<typename M::value_type>::value) {
      if (v.is_null()) {
        if (f.absence == Absence::Default) {
          member.emplace();
        } else {
          member.reset();
        }
        return true;
      }
    }
  }
  return read_value(st, v, member, Hint{f.type_name, f.scalar});
}

template <class R>
bool read_field_at(ReadState& st, const JsonValue& v, std::size_t i, R& rec) {
  bool ok = true;
  std::size_t j = 0;
  R::fields(rec, [&](FieldInfo, auto& member) {
    if (j++ == i) ok = read_field<R>(st, v, i, member);
  });
  return ok;
}

// A record from the entries of an object: each key matched against the
// record's keys in byte order (both lists are sorted), its value read at
// once; then the fields not given settled in declaration order.
template <class R>
bool read_record_entries([[maybe_unused]] ReadState& st, [[maybe_unused]] Entries entries,
                         [[maybe_unused]] R& rec) {
  constexpr std::size_t N = R::kFieldCount;
  if constexpr (N == 0) {
    return true;
  } else {
    const std::uint8_t* order = PlainForm<R>::kKeyOrder;
    std::array<bool, N> given{};
    std::size_t k = 0;
    for (const JsonValue::Member* m = entries.first; m != entries.last; ++m) {
      if (m == entries.skip) continue;
      const std::string_view key = m->first;
      while (k < N && field_facts<R>(order[k]).key < key) ++k;
      if (k == N) break;  // this key and every later one name no field
      if (field_facts<R>(order[k]).key != key) continue;
      const std::size_t i = order[k];
      if (given[i]) return st.fail(duplicate_field(key));
      given[i] = true;
      if (!read_field_at(st, m->second, i, rec)) return false;
    }
    bool ok = true;
    std::size_t i = 0;
    R::fields(rec, [&](FieldInfo, auto& member) {
      const std::size_t pos = i++;
      if (!ok || given[pos]) return;
      const FieldFacts& f = field_facts<R>(pos);
      if (f.absence == Absence::Required) {
        ok = st.fail(missing_field(f.key));
      } else if (f.absence == Absence::Default) {
        fill_default(f, member);
      }
    });
    return ok;
  }
}

// A record from the elements of an array, by position: fields the array
// does not reach take their defaults, up to the first without one.
template <class R>
bool read_record_elements(ReadState& st, Elements elements, R& rec, const TypeText& text) {
  constexpr std::size_t N = R::kFieldCount;
  bool ok = true;
  std::size_t i = 0;
  R::fields(rec, [&](FieldInfo, auto& member) {
    const std::size_t pos = i++;
    if (!ok) return;
    if (pos < elements.size) {
      ok = read_field<R>(st, elements.first[pos], pos, member);
      return;
    }
    const FieldFacts& f = field_facts<R>(pos);
    if (f.absence == Absence::Default) {
      fill_default(f, member);
    } else {
      ok = st.fail(invalid_length(pos, text.with(N)));
    }
  });
  if (!ok) return false;
  if (elements.size > N) return too_long(st, elements.size, N);
  return true;
}

template <class R>
bool read_record(ReadState& st, const JsonValue& v, R& rec, std::string_view name) {
  if (const JsonValue::Object* o = v.as_object()) return read_record_entries(st, Entries::of(*o), rec);
  if (const JsonValue::Array* a = v.as_array()) {
    return read_record_elements(st, Elements{a->data(), a->size()}, rec, TypeText{"struct", name});
  }
  return st.fail(invalid_type(v, "struct " + std::string(name)));
}

template <class R>
std::string_view record_name(Hint hint) {
  return hint.name.empty() ? PlainForm<R>::kMessageName : hint.name;
}

// The values of a positional alternative holding several (a tuple variant)
// from an array of exactly as many.
template <class A>
bool read_tuple_content(ReadState& st, const JsonValue& v, A& a, const TypeText& text) {
  constexpr std::size_t N = A::kFieldCount;
  const JsonValue::Array* array = v.as_array();
  if (array == nullptr) return st.fail(invalid_type(v, text.text()));
  bool ok = true;
  std::size_t i = 0;
  A::fields(a, [&](FieldInfo, auto& member) {
    const std::size_t pos = i++;
    if (ok && pos < array->size()) ok = read_field<A>(st, (*array)[pos], pos, member);
  });
  if (!ok) return false;
  if (array->size() < N) return st.fail(invalid_length(array->size(), text.with(N)));
  if (array->size() > N) return too_long(st, array->size(), N);
  return true;
}

// The one value of a positional alternative holding one (a newtype variant).
template <class A>
bool read_newtype_content(ReadState& st, const JsonValue& v, A& a) {
  bool ok = true;
  A::fields(a, [&](FieldInfo, auto& member) { ok = read_field<A>(st, v, 0, member); });
  return ok;
}

// ------------------------------------------------------------------- enums

template <class E>
constexpr auto enum_labels() {
  return []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<std::string_view, sizeof...(I)>{enum_name(static_cast<E>(I))...};
  }
  (std::make_index_sequence<EnumTraits<E>::kCount>{});
}

// A leaf enum is externally tagged: its value's name, alone or as the key
// of an object whose value is null.
template <class E>
bool read_enum(ReadState& st, const JsonValue& v, E& out) {
  static constexpr auto kLabels = enum_labels<E>();
  std::string_view name;
  const JsonValue* content = nullptr;
  if (!external_name(st, v, name, content)) return false;
  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    if (kLabels[i] == name) {
      if (!unit_content(st, content)) return false;
      out = static_cast<E>(i);
      return true;
    }
  }
  return st.fail(unknown_variant(name, kLabels));
}

template <class V, std::size_t I>
using AlternativeAt = std::variant_alternative_t<I, typename V::Alternatives>;

// The names of a variant's alternatives as the plain data spells them: the
// alternatives' names (external tagging) or their tags, in declaration order.
template <class V>
constexpr auto alternative_labels() {
  return []<std::size_t... I>(std::index_sequence<I...>) {
    if constexpr (PlainForm<V>::kTagging == Tagging::External) {
      return std::array<std::string_view, sizeof...(I)>{AlternativeAt<V, I>::kName...};
    } else {
      return std::array<std::string_view, sizeof...(I)>{PlainForm<AlternativeAt<V, I>>::kTag...};
    }
  }
  (std::make_index_sequence<std::variant_size_v<typename V::Alternatives>>{});
}

template <class V>
std::optional<std::size_t> find_alternative(std::string_view name) {
  static constexpr auto kLabels = alternative_labels<V>();
  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    if (kLabels[i] == name) return i;
  }
  return std::nullopt;
}

template <class V>
bool unknown_alternative(ReadState& st, std::string_view name) {
  static constexpr auto kLabels = alternative_labels<V>();
  return st.fail(unknown_variant(name, kLabels));
}

// Reads alternative `index` of V with `read(a)` and stores it.
template <class V, class Read>
bool read_alternative_at(std::size_t index, V& out, Read&& read) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    bool ok = false;
    (void)((I == index ? (
                             ok =
                                 [&] {
                                   AlternativeAt<V, I> a{};
                                   if (!read(a)) return false;
                                   out.value.template emplace<I>(std::move(a));
                                   return true;
                                 }(),
                             true)
                       : false) ||
           ...);
    return ok;
  }
  (std::make_index_sequence<std::variant_size_v<typename V::Alternatives>>{});
}

// A variant position given as a tag: on the buffered route a non-negative
// integer names the alternative at that position.
template <class V>
bool read_tag(ReadState& st, const JsonValue& tag, std::size_t& index) {
  constexpr std::size_t count = std::variant_size_v<typename V::Alternatives>;
  if (const std::string* name = tag.as_string()) {
    const std::optional<std::size_t> found = find_alternative<V>(*name);
    if (!found) return unknown_alternative<V>(st, *name);
    index = *found;
    return true;
  }
  if (st.buffered()) {
    std::optional<std::uint64_t> position;
    if (const auto* u = std::get_if<std::uint64_t>(&tag.storage())) position = *u;
    if (const auto* i = std::get_if<std::int64_t>(&tag.storage()); i != nullptr && *i >= 0) {
      position = static_cast<std::uint64_t>(*i);
    }
    if (position) {
      if (*position >= count) {
        return st.fail(invalid_value(tag, "variant index 0 <= i < " + std::to_string(count)));
      }
      index = static_cast<std::size_t>(*position);
      return true;
    }
  }
  return st.fail(invalid_type(tag, "variant identifier"));
}

template <class V, class A>
bool read_external_content(ReadState& st, const JsonValue* content, A& a) {
  if constexpr (A::kFieldCount == 0) {
    return unit_content(st, content);
  } else if constexpr (PlainForm<A>::kPositional) {
    if constexpr (A::kFieldCount == 1) {
      if (content == nullptr) return st.fail("invalid type: unit variant, expected newtype variant");
      return read_newtype_content(st, *content, a);
    } else {
      if (content == nullptr) return st.fail("invalid type: unit variant, expected tuple variant");
      return read_tuple_content(st, *content, a, TypeText{"tuple variant", V::kName, A::kName});
    }
  } else {
    if (content == nullptr) return st.fail("invalid type: unit variant, expected struct variant");
    if (const JsonValue::Object* o = content->as_object()) return read_record_entries(st, Entries::of(*o), a);
    if (const JsonValue::Array* array = content->as_array(); array != nullptr && st.buffered()) {
      return read_record_elements(st, Elements{array->data(), array->size()}, a,
                                  TypeText{"struct variant", V::kName, A::kName});
    }
    return st.fail(invalid_type(*content, "struct variant"));
  }
}

template <class V>
bool read_external(ReadState& st, const JsonValue& v, V& out) {
  std::string_view name;
  const JsonValue* content = nullptr;
  if (!external_name(st, v, name, content)) return false;
  const std::optional<std::size_t> index = find_alternative<V>(name);
  if (!index) return unknown_alternative<V>(st, name);
  return read_alternative_at(*index, out, [&](auto& a) { return read_external_content<V>(st, content, a); });
}

// The alternative of an internally tagged value, from what is left of its
// object (`map`) or array (`seq`) once the tag is taken; on the buffered
// route.
template <class V, class A>
bool read_internal_rest(ReadState& st, const Entries* map, const Elements* seq, A& a) {
  if constexpr (A::kFieldCount == 0) {
    // A unit alternative ignores the other entries; an array must end.
    if (seq != nullptr && seq->size > 0) return st.fail(invalid_length(seq->size, "0 elements in sequence"));
    return true;
  } else if constexpr (!PlainForm<A>::kPositional) {
    if (map != nullptr) return read_record_entries(st, *map, a);
    return read_record_elements(st, *seq, a, TypeText{"struct variant", V::kName, A::kName});
  } else {
    static_assert(A::kFieldCount == 1, "an internally tagged alternative holds one value");
    bool ok = true;
    A::fields(a, [&](FieldInfo, auto& member) {
      using M = std::remove_cvref_t<decltype(member)>;
      if constexpr (std::is_same_v<M, Expression>) {
        // The node's one entry stands beside the tag.
        if (map == nullptr) {
          ok = st.fail("invalid type: sequence, expected string or map");
        } else if (map->size() != 1) {
          ok = st.fail("invalid value: map, expected map with a single key");
        } else {
          const JsonValue::Member* entry = map->first == map->skip ? map->first + 1 : map->first;
          ok = read_node_entry(st, entry->first, &entry->second, member);
        }
      } else {
        auto& rec = [&]() -> auto& {
          if constexpr (IsBox<M>::value) {
            return *member;
          } else {
            return member;
          }
        }
        ();
        using R = std::remove_cvref_t<decltype(rec)>;
        static_assert(FieldRecord<R>, "an internally tagged alternative holds a record or a node");
        if (map != nullptr) {
          ok = read_record_entries(st, *map, rec);
        } else {
          ok = read_record_elements(st, *seq, rec,
                                    TypeText{"struct", record_name<R>(Hint{field_facts<A>(0).type_name})});
        }
      }
    });
    return ok;
  }
}

template <class V>
bool read_internal(ReadState& st, const JsonValue& v, V& out) {
  using Form = PlainForm<V>;
  std::size_t index = 0;
  if (const JsonValue::Object* o = v.as_object()) {
    const auto at = std::lower_bound(
        o->begin(), o->end(), Form::kTagKey,
        [](const JsonValue::Member& m, std::string_view k) { return std::string_view(m.first) < k; });
    if (at == o->end() || std::string_view(at->first) != Form::kTagKey)
      return st.fail(missing_field(Form::kTagKey));
    const JsonValue::Member* tag = &*at;
    if (!read_tag<V>(st, tag->second, index)) return false;
    const Entries rest = Entries::of(*o, tag);
    BufferedRoute route(st);
    return read_alternative_at(index, out,
                               [&](auto& a) { return read_internal_rest<V>(st, &rest, nullptr, a); });
  }
  if (const JsonValue::Array* a = v.as_array()) {
    if (a->empty()) return st.fail(missing_field(Form::kTagKey));
    if (!read_tag<V>(st, a->front(), index)) return false;
    const Elements rest{a->data() + 1, a->size() - 1};
    BufferedRoute route(st);
    return read_alternative_at(index, out,
                               [&](auto& alt) { return read_internal_rest<V>(st, nullptr, &rest, alt); });
  }
  return st.fail(invalid_type(v, TypeText{"internally tagged enum", V::kName}.text()));
}

// The content of an adjacently tagged value's alternative.
template <class V, class A>
bool read_adjacent_content(ReadState& st, const JsonValue& content, A& a) {
  if constexpr (A::kFieldCount == 0) {
    if (content.is_null()) return true;
    return st.fail(invalid_type(content, TypeText{"unit variant", V::kName, A::kName}.text()));
  } else if constexpr (PlainForm<A>::kPositional) {
    if constexpr (A::kFieldCount == 1) {
      return read_newtype_content(st, content, a);
    } else {
      return read_tuple_content(st, content, a, TypeText{"tuple variant", V::kName, A::kName});
    }
  } else {
    // Named fields come from an object only, on either route.
    if (const JsonValue::Object* o = content.as_object()) return read_record_entries(st, Entries::of(*o), a);
    return st.fail(invalid_type(content, TypeText{"struct variant", V::kName, A::kName}.text()));
  }
}

// The tag of an adjacently tagged object: a name, or an object holding the
// name with no content.
template <class V>
bool read_adjacent_tag(ReadState& st, const JsonValue& tag, std::size_t& index) {
  std::string_view name;
  const JsonValue* content = nullptr;
  if (!external_name(st, tag, name, content)) return false;
  const std::optional<std::size_t> found = find_alternative<V>(name);
  if (!found) return unknown_alternative<V>(st, name);
  if (!unit_content(st, content)) return false;
  index = *found;
  return true;
}

template <class V>
bool read_adjacent(ReadState& st, const JsonValue& v, V& out) {
  using Form = PlainForm<V>;
  const TypeText text{"adjacently tagged enum", V::kName};
  std::size_t index = 0;
  if (const JsonValue::Object* o = v.as_object()) {
    const JsonValue* tag = v.find(Form::kTagKey);
    const JsonValue* content = v.find(Form::kContentKey);
    if (tag == nullptr) return st.fail(missing_field(Form::kTagKey));
    if (!read_adjacent_tag<V>(st, *tag, index)) return false;
    return read_alternative_at(index, out, [&](auto& a) {
      using A = std::remove_cvref_t<decltype(a)>;
      if (content == nullptr) {
        if constexpr (A::kFieldCount == 0) return true;
        return st.fail(missing_field(Form::kContentKey));
      }
      // Content met before its tag is read on the buffered route.
      if (Form::kContentKey < Form::kTagKey) {
        BufferedRoute route(st);
        return read_adjacent_content<V>(st, *content, a);
      }
      return read_adjacent_content<V>(st, *content, a);
    });
  }
  if (const JsonValue::Array* a = v.as_array()) {
    if (a->empty()) return st.fail(invalid_length(0, text.text()));
    if (!read_tag<V>(st, a->front(), index)) return false;
    if (a->size() == 1) return st.fail(invalid_length(1, text.text()));
    if (!read_alternative_at(index, out,
                             [&](auto& alt) { return read_adjacent_content<V>(st, (*a)[1], alt); })) {
      return false;
    }
    if (a->size() > 2) return too_long(st, a->size(), 2);
    return true;
  }
  return st.fail(invalid_type(v, text.text()));
}

template <class V>
bool read_variant(ReadState& st, const JsonValue& v, V& out) {
  if constexpr (PlainForm<V>::kTagging == Tagging::External) {
    return read_external(st, v, out);
  } else if constexpr (PlainForm<V>::kTagging == Tagging::Internal) {
    return read_internal(st, v, out);
  } else {
    return read_adjacent(st, v, out);
  }
}

// ------------------------------------------------------------------ values

template <class T>
bool read_value(ReadState& st, const JsonValue& v, T& out, Hint hint) {
  if constexpr (std::is_same_v<T, Expression>) {
    return read_node(st, v, out);
  } else if constexpr (IsOptional<T>::value) {
    if (v.is_null()) {
      out.reset();
      return true;
    }
    out.emplace();
    return read_value(st, v, *out, hint);
  } else if constexpr (IsVector<T>::value) {
    const JsonValue::Array* array = v.as_array();
    if (array == nullptr) return st.fail(invalid_type(v, "a sequence"));
    // The length given is trusted for no more than 1 MiB up front.
    constexpr std::size_t kReserveCap = (std::size_t{1} << 20) / sizeof(typename T::value_type);
    out.clear();
    out.reserve(std::min(array->size(), kReserveCap));
    for (const JsonValue& element : *array) {
      if constexpr (std::is_same_v<typename T::value_type, bool>) {
        bool b = false;
        if (!read_value(st, element, b, hint)) return false;
        out.push_back(b);
      } else {
        if (!read_value(st, element, out.emplace_back(), hint)) return false;
      }
    }
    return true;
  } else if constexpr (IsBox<T>::value) {
    // Boxed values nest without bound inside one node.
    return stack::grow_stack([&st, &v, &out, hint] { return read_value(st, v, *out, hint); });
  } else if constexpr (IsTuple<T>::value) {
    constexpr std::size_t n = std::tuple_size_v<T>;
    const std::string expected = "a tuple of size " + std::to_string(n);
    const JsonValue::Array* array = v.as_array();
    if (array == nullptr) return st.fail(invalid_type(v, expected));
    const bool ok = std::apply(
        [&](auto&... m) {
          std::size_t i = 0;
          bool good = true;
          ((good = good && (i >= array->size() || read_value(st, (*array)[i], m)), ++i), ...);
          return good;
        },
        out);
    if (!ok) return false;
    if (array->size() < n) return st.fail(invalid_length(array->size(), expected));
    if (array->size() > n) return too_long(st, array->size(), n);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (hint.scalar == Scalar::Char) return read_character(st, v, out);
    const std::string* s = v.as_string();
    if (s == nullptr) return st.fail(invalid_type(v, "a string"));
    out = *s;
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    const bool* b = std::get_if<bool>(&v.storage());
    if (b == nullptr) return st.fail(invalid_type(v, "a boolean"));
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
    return read_integer(st, v, out, hint.scalar);
  } else if constexpr (VariantRecord<T>) {
    if constexpr (T::kNests) {
      return stack::grow_stack([&st, &v, &out] { return read_variant(st, v, out); });
    } else if constexpr (std::is_same_v<T, ast::Literal>) {
      return read_variant(st, v, out) && check_literal(st, out);
    } else {
      return read_variant(st, v, out);
    }
  } else {
    static_assert(FieldRecord<T>, "a field type the plain-data reader does not know");
    return read_record(st, v, out, record_name<T>(hint));
  }
}

using KindReader = bool (*)(ReadState&, const JsonValue*, Expression&);

// The reader of kind K's payload, the value under the kind's key (none when
// the key is given alone, which no kind takes).
template <Kind K>
bool read_payload(ReadState& st, const JsonValue* payload, Expression& out) {
  using Rec = typename ast::KindRecord<K>::type;
  if (payload == nullptr) return st.fail("invalid type: unit variant, expected newtype variant");
  if constexpr (std::is_void_v<Rec>) {
    if (!read_unit_payload(st, *payload, kPayloadNames[static_cast<std::size_t>(K)])) return false;
    out = Expression::unit(K);
    return true;
  } else if constexpr (std::is_same_v<Rec, Expression>) {
    Expression child;
    if (!read_node(st, *payload, child)) return false;
    out = Expression::boxed(K, std::move(child));
    return true;
  } else {
    Rec rec{};
    if constexpr (FieldRecord<Rec>) {
      if (!read_record(st, *payload, rec, kPayloadNames[static_cast<std::size_t>(K)])) return false;
    } else {
      if (!read_value(st, *payload, rec)) return false;
    }
    out = Expression::make<K>(std::move(rec));
    return true;
  }
}

}  // namespace tarnwick::ast_json::detail
