// The templates behind the catalogue fixtures (see fixture.h): a builder
// that fills every field of a record, a path resolver and a data-type
// locator, each written once over the generated field lists.
//
// Instantiating them for all kinds in one file makes a very large
// translation unit, so the per-kind entry points are split over several
// files (kind_parts/fixture_kinds_N.cpp, written by the build), each taking
// a run of kinds of about equal cost.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ast_json/write_rules.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/record_ops.h"
#include "expressions/records_fwd.h"
#include "fixture.h"
#include "kind_parts/fixture_kinds.h"
#include "text.h"

namespace tw_test::fixture_detail {

namespace tw = tarnwick;
namespace ast = tarnwick::ast;
namespace dt = tarnwick::detail;
using tarnwick::FieldInfo;

// Builds a record of a given kind with its fields filled, then finds parts of it again by path or
// by address. Filler walks a record's generated field list, dispatches on each member's type and
// logs the leaves it makes in the shared FixtureInfo, split by whether they sit under a walked
// field. The resolve functions follow a Path down to one expression, while Locator searches for a
// data type's address and reports its path. The kind_ops function picks the build, resolve and
// locate functions from the kind's record type, and fill_fixture_kinds stores them in a table
// indexed by kind.
template <class T>
inline constexpr bool kAlwaysFalse = false;

// One address per record/variant type, to spot recursion while filling.
template <class T>
inline const char kTypeTag = 0;

// How often a recursive record (a data type inside a data type ...) may be
// nested within itself before the builder stops descending.
constexpr long kMaxRepeat = 3;

// Judges by member type rather than content, so a default-constructed alternative with empty
// optionals and vectors still counts as holding expressions.
template <class A>
bool alternative_has_walked_children() {
  A a{};
  bool holds = false;
  A::fields(a, [&holds](FieldInfo fi, auto& member) {
    if constexpr (dt::holds_expr<decltype(member)>()) {
      if (fi.walk) holds = true;
    }
  });
  return holds;
}

template <class V>
void emplace_alternative(V& v, std::size_t index) {
  using Alts = typename V::Alternatives;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((index == I ? (v.value.template emplace<I>(), 0) : 0), ...);
  }
  (std::make_index_sequence<std::variant_size_v<Alts>>{});
}

// Gives the index of the first alternative with an expression in a walked field, or 0 when none
// has one. DataType doesn't take part in that search: its answer is the index of Struct.
template <class V>
std::size_t rich_alternative() {
  using Alts = typename V::Alternatives;
  if constexpr (std::is_same_v<V, ast::DataType>) {
    return ast::DataType(ast::DataType::Struct{}).value.index();
  } else {
    std::size_t found = 0;
    bool done = false;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((!done && alternative_has_walked_children<std::variant_alternative_t<I, Alts>>()
            ? (found = I, done = true)
            : false),
       ...);
    }
    (std::make_index_sequence<std::variant_size_v<Alts>>{});
    return found;
  }
}

struct Filler {
  Filler(FillMode m, unsigned s, FixtureInfo& i, unsigned r) : mode(m), seed(s), info(i), radix(r) {}

  // The counter is shared by labels, texts and numbers, so labels never repeat within one Filler:
  // a leaf e1 may be followed by a string s2 and a leaf e3. The stack holds the type tags of the
  // records and variants now being filled, innermost last.
  FillMode mode;
  unsigned seed;
  FixtureInfo& info;
  unsigned radix = 0;
  int counter = 0;
  int unwalked = 0;
  int variant_level = 0;
  std::vector<const void*> stack;
  // The field path of the value being filled (see FixtureInfo).
  std::string path;

  long repeats(const void* tag) const { return std::count(stack.begin(), stack.end(), tag); }

  // Whether a value of type T would nest a recursive record too deep.
  template <class T>
  bool at_limit() const {
    // A box is judged by the type it holds, since the box itself never gets a tag on the stack.
    if constexpr (dt::IsBox<T>::value) {
      return at_limit<std::remove_cvref_t<decltype(*std::declval<T&>())>>();
    } else if constexpr (dt::VariantRecord<T> || dt::FieldRecord<T>) {
      return repeats(&kTypeTag<T>) >= kMaxRepeat;
    } else {
      return false;
    }
  }

  Expression next_leaf() {
    std::string label = tw::concat("e", std::to_string(++counter));
    // Walked labels and paths are pushed together, so the two lists stay parallel. Unwalked leaves
    // record no path.
    if (unwalked > 0) {
      info.unwalked_labels.push_back(label);
    } else {
      info.walked_labels.push_back(label);
      info.walked_paths.push_back(path);
    }
    return leaf(std::move(label));
  }

  template <class T>
  void fill(T& v) {
    using U = T;
    if constexpr (std::is_same_v<U, Expression>) {
      v = next_leaf();
    } else if constexpr (std::is_same_v<U, std::string>) {
      v = tw::concat("s", std::to_string(++counter));
    } else if constexpr (std::is_same_v<U, bool>) {
      v = mode != FillMode::Omitted;
    } else if constexpr (std::is_same_v<U, tw::Span>) {
      v = tw::Span{1, 5, 1, 2};
    } else if constexpr (std::is_same_v<U, tw::DialectType>) {
      v = static_cast<tw::DialectType>((seed + ++counter) % tw::kDialectCount);
    } else if constexpr (std::is_enum_v<U>) {
      // The cast relies on the enumerators running from 0 to kCount - 1. With seed 2, a counter
      // going to 3 and a count of 4, the value is 5 % 4 = 1.
      v = static_cast<U>((seed + ++counter) % tw::EnumTraits<U>::kCount);
    } else if constexpr (std::is_floating_point_v<U>) {
      v = 0.5 + ++counter;
    } else if constexpr (std::is_integral_v<U>) {
      // Stays within 1 to 100, so it is never zero and fits even an 8-bit integer.
      v = static_cast<U>(1 + (++counter % 100));
    } else if constexpr (dt::IsOptional<U>::value) {
      // Besides the two modes that leave optionals empty, the nesting limit ends recursion here.
      // With kMaxRepeat at 3, an optional data type inside three open data types is reset.
      if (mode == FillMode::Sparse || mode == FillMode::Omitted || at_limit<typename U::value_type>()) {
        v.reset();
        return;
      }
      v.emplace();
      fill(*v);
    } else if constexpr (dt::IsVector<U>::value) {
      v.clear();
      if (mode == FillMode::Sparse || mode == FillMode::Omitted || at_limit<typename U::value_type>()) return;
      // Both elements are filled under the same path, because element indexes aren't added to it.
      // The leaves of a two-element list therefore differ in label but not in recorded path.
      v.resize(2);
      for (auto& e : v) fill(e);
    } else if constexpr (dt::IsTuple<U>::value) {
      std::apply([&](auto&... m) { (fill(m), ...); }, v);
    } else if constexpr (dt::IsBox<U>::value) {
      // A required recursive value at the limit keeps its default (a
      // variant's default alternative never recurses).
      if (!at_limit<U>()) fill(*v);
    } else if constexpr (dt::VariantRecord<U>) {
      fill_variant(v);
    } else if constexpr (dt::FieldRecord<U>) {
      fill_record(v);
    } else {
      // The condition depends on U, so the assertion fires only when a field type reaches this
      // branch, not whenever the template is parsed.
      static_assert(kAlwaysFalse<U>, "field type the fixture builder does not know");
    }
  }

  template <class V>
  void fill_variant(V& v) {
    constexpr std::size_t n = std::variant_size_v<typename V::Alternatives>;
    // Level 0 is a variant with no other variant around it and level 1 is one directly inside such
    // a variant, however many plain records lie between. Both maxima only grow, so they end as the
    // widest variant met at each level.
    if (variant_level == 0) info.max_alternatives = std::max(info.max_alternatives, n);
    if (variant_level == 1) info.max_alternatives_below = std::max(info.max_alternatives_below, n);
    std::size_t index;
    if (mode == FillMode::Rich) {
      index = rich_alternative<V>();
    } else if (radix > 0 && variant_level == 0) {
      // With a radix, one seed encodes two independent choices. For radix 5 and seed 13 the outer
      // variant takes 13 % 5 = 3 and the one below it 13 / 5 = 2, each then wrapped by its own n.
      index = (seed % radix) % n;
    } else if (radix > 0 && variant_level == 1) {
      index = (seed / radix) % n;
    } else {
      // Nested values of the same variant take the next alternatives, so a
      // data type nests different families within one fixture.
      index = (seed + static_cast<std::size_t>(repeats(&kTypeTag<V>))) % n;
    }
    emplace_alternative(v, index);
    // The tag must be on the stack before the alternative is filled, or at_limit wouldn't count
    // this value and recursion would go one level deeper.
    stack.push_back(&kTypeTag<V>);
    ++variant_level;
    std::visit([&](auto& alt) { fill_record(alt); }, v.value);
    --variant_level;
    stack.pop_back();
  }

  template <class R>
  void fill_record(R& r) {
    stack.push_back(&kTypeTag<R>);
    // Counts every field, positional or not, to index PlainForm's kFields, which must therefore
    // list the fields in the order R::fields visits them.
    std::size_t i = 0;
    R::fields(r, [this, &i](FieldInfo fi, auto& member) {
      // A count rather than a flag, so walked fields nested below an unwalked one still log their
      // leaves as unwalked, and leaving an inner field doesn't end the outer one's effect.
      if (!fi.walk) ++unwalked;
      const std::size_t outer = path.size();
      // Positional fields add nothing to the path. A field y reached under path x makes it x.y,
      // and the resize after the fill cuts it back to x.
      if (!fi.is_positional()) {
        if (!path.empty()) path += '.';
        path += fi.name;
      }
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(member)>, std::string>) {
        // A text declared as one character holds one.
        if (tw::ast_json::PlainForm<R>::kFields[i].scalar == tw::ast_json::Scalar::Char) {
          // Cycles through the lowercase letters: counter 1 gives b, 26 gives a.
          member = std::string(1, static_cast<char>('a' + ++counter % 26));
        } else if constexpr (std::is_same_v<R, tw::ast::Literal::Number> ||
                             std::is_same_v<R, tw::ast::Literal::HexNumber> ||
                             std::is_same_v<R, tw::ast::Literal::HexString> ||
                             std::is_same_v<R, tw::ast::Literal::QuotedHexString>) {
          // Literal texts written into SQL unquoted must be digits to read back.
          member = std::to_string(++counter);
        } else {
          fill(member);
        }
      } else if constexpr (std::is_same_v<std::remove_cvref_t<decltype(member)>, bool>) {
        fill(member);
        // Replaces the value fill has just set: in Omitted mode a bool is true exactly when its
        // write rule is OmitTrue.
        if (mode == FillMode::Omitted) {
          member = tw::ast_json::PlainForm<R>::kFields[i].rule == tw::ast_json::WriteRule::OmitTrue;
        }
      } else {
        fill(member);
      }
      path.resize(outer);
      if (!fi.walk) --unwalked;
      ++i;
    });
    stack.pop_back();
  }
};

template <Kind K>
Expression build_UNIT(Filler&) {
  return Expression::unit(K);
}
template <Kind K>
Expression build_BOXED(Filler& f) {
  return Expression::boxed(K, f.next_leaf());
}
template <Kind K>
Expression build_RECORD(Filler& f) {
  // Value-initialised, because required recursive members at the nesting limit are left with the
  // values they start with.
  typename ast::KindRecord<K>::type record{};
  f.fill(record);
  return Expression::make<K>(std::move(record));
}

// ------------------------------------------------------------ path resolver

template <class T>
const Expression* resolve(const T& v, const Path& p, std::size_t i);

// Uses up one segment to choose a field, by position or by name, and passes the rest on. A path
// that ends at a record gives null, as only expressions can be results.
template <class R>
const Expression* resolve_record(const R& r, const Path& p, std::size_t i) {
  if (i >= p.size()) return nullptr;
  const PathSegment& seg = p[i];
  const Expression* found = nullptr;
  R::fields(r, [&](FieldInfo fi, const auto& member) {
    bool match = seg.is_index() ? (fi.is_positional() && fi.pos == seg.index)
                                : (!fi.is_positional() && fi.name == seg.name);
    if (match) found = resolve(member, p, i + 1);
  });
  return found;
}

template <class T>
const Expression* resolve(const T& v, const Path& p, std::size_t i) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, Expression>) {
    // The path must end exactly here; leftover segments aren't followed into the expression's own
    // fields. The result points into the caller's node and lasts no longer than it.
    return i == p.size() ? &v : nullptr;
  } else if constexpr (dt::IsOptional<U>::value) {
    return v ? resolve(*v, p, i) : nullptr;
  } else if constexpr (dt::IsVector<U>::value) {
    // Elements of vector<bool> are proxies, not objects to refer to, and can't hold an expression.
    if constexpr (std::is_same_v<U, std::vector<bool>>) {
      return nullptr;
    } else {
      // Lists and tuples use up an index segment, while optionals, boxes and variants use none.
      // For a list field items, the path items, 1 picks the field at i = 0, the element at i = 1
      // and ends at i = 2.
      if (i >= p.size() || !p[i].is_index() || p[i].index >= v.size()) return nullptr;
      return resolve(v[p[i].index], p, i + 1);
    }
  } else if constexpr (dt::IsTuple<U>::value) {
    if (i >= p.size() || !p[i].is_index()) return nullptr;
    const Expression* found = nullptr;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((p[i].index == I ? (found = resolve(std::get<I>(v), p, i + 1), 0) : 0), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<U>>{});
    return found;
  } else if constexpr (dt::IsBox<U>::value) {
    return resolve(*v, p, i);
  } else if constexpr (dt::VariantRecord<U>) {
    return std::visit([&](const auto& alt) { return resolve_record(alt, p, i); }, v.value);
  } else if constexpr (dt::FieldRecord<U>) {
    return resolve_record(v, p, i);
  } else {
    return nullptr;
  }
}

template <Kind K>
const Expression* resolve_UNIT(const Expression&, const Path&) {
  return nullptr;
}
template <Kind K>
const Expression* resolve_BOXED(const Expression& node, const Path& path) {
  // The payload is the child expression itself, so only the empty path names it.
  return path.empty() ? &node.get<K>() : nullptr;
}
template <Kind K>
const Expression* resolve_RECORD(const Expression& node, const Path& path) {
  return resolve(node.get<K>(), path, 0);
}

// ------------------------------------------------------- data type locator

struct Locator {
  const void* target;
  Path path;
  int in_type = 0;
  std::optional<DataTypeLocation> found;

  // Stops at the first match. Callers still pop their segments afterwards, which is harmless
  // because found holds its own copy of the path.
  template <class T>
  void find(const T& v) {
    using U = std::remove_cvref_t<T>;
    if (found) return;
    if constexpr (dt::IsOptional<U>::value) {
      if (v) find(*v);
    } else if constexpr (dt::IsVector<U>::value) {
      if constexpr (!std::is_same_v<U, std::vector<bool>>) {
        for (std::size_t i = 0; i < v.size(); ++i) {
          path.push_back(PathSegment::at(i));
          find(v[i]);
          path.pop_back();
        }
      }
    } else if constexpr (dt::IsTuple<U>::value) {
      [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((path.push_back(PathSegment::at(I)), find(std::get<I>(v)), path.pop_back()), ...);
      }
      (std::make_index_sequence<std::tuple_size_v<U>>{});
    } else if constexpr (dt::IsBox<U>::value) {
      find(*v);
    } else if constexpr (dt::VariantRecord<U>) {
      constexpr bool is_type = std::is_same_v<U, ast::DataType>;
      if constexpr (is_type) {
        // Compares addresses, not values, so of two equal data types only the very object passed
        // in matches. The test comes before in_type is raised, so the flag tells whether another
        // data type encloses the match.
        if (static_cast<const void*>(&v) == target) {
          found = DataTypeLocation{path, in_type > 0};
          return;
        }
        ++in_type;
      }
      std::visit([&](const auto& alt) { find_fields(alt); }, v.value);
      if constexpr (is_type) --in_type;
    } else if constexpr (dt::FieldRecord<U>) {
      find_fields(v);
    }
  }

  template <class R>
  void find_fields(const R& r) {
    R::fields(r, [this](FieldInfo fi, const auto& member) {
      // Segments are pushed in the form resolve reads: a position or a name for a field, then
      // indexes for lists and tuples.
      path.push_back(fi.is_positional() ? PathSegment::at(fi.pos) : PathSegment::field(fi.name));
      find(member);
      path.pop_back();
    });
  }
};

template <Kind K>
std::optional<DataTypeLocation> locate_UNIT(const Expression&, const void*) {
  return std::nullopt;
}
template <Kind K>
std::optional<DataTypeLocation> locate_BOXED(const Expression&, const void*) {
  return std::nullopt;
}
template <Kind K>
std::optional<DataTypeLocation> locate_RECORD(const Expression& node, const void* type) {
  Locator l{type, {}, 0, std::nullopt};
  l.find(node.get<K>());
  return l.found;
}

// ------------------------------------------------------- per-kind entries

struct FixtureOps {
  // Null until the kind's part has been filled in.
  Expression (*build)(Filler&) = nullptr;
  const Expression* (*resolve)(const Expression&, const Path&) = nullptr;
  std::optional<DataTypeLocation> (*locate)(const Expression&, const void*) = nullptr;
};

template <Kind K>
FixtureOps ops_UNIT() {
  return {&build_UNIT<K>, &resolve_UNIT<K>, &locate_UNIT<K>};
}
template <Kind K>
FixtureOps ops_BOXED() {
  return {&build_BOXED<K>, &resolve_BOXED<K>, &locate_BOXED<K>};
}
template <Kind K>
FixtureOps ops_RECORD() {
  return {&build_RECORD<K>, &resolve_RECORD<K>, &locate_RECORD<K>};
}

template <Kind K>
FixtureOps kind_ops() {
  using Rec = typename ast::KindRecord<K>::type;
  // A void record type means the kind has no payload, and Expression means its payload is a single
  // child; any other type is a record.
  if constexpr (std::is_void_v<Rec>) {
    return ops_UNIT<K>();
  } else if constexpr (std::is_same_v<Rec, tw::Expression>) {
    return ops_BOXED<K>();
  } else {
    return ops_RECORD<K>();
  }
}

// Writes only the entries of the kinds given, so parts can fill one table in any order. The table
// must reach past the largest kind value.
template <Kind... Kinds>
void fill_fixture_kinds(FixtureOps* table) {
  ((table[static_cast<std::size_t>(Kinds)] = kind_ops<Kinds>()), ...);
}

// Fills the table entries of the kinds of part N. The build writes one file
// per part (kind_parts/fixture_kinds_N.cpp, see gen_nodes.py), which includes
// the record families of the part's kinds and this header and defines the
// part with TW_FIXTURE_KINDS_PART(N, kinds...).
#define TW_FIXTURE_KINDS_DECLARE(N) void fill_fixture_ops_##N(FixtureOps* table);
TW_FIXTURE_KINDS_PARTS(TW_FIXTURE_KINDS_DECLARE)
#undef TW_FIXTURE_KINDS_DECLARE

}  // namespace tw_test::fixture_detail

// Opens the namespace itself, so it belongs at global scope.
#define TW_FIXTURE_KINDS_PART(N, ...)                                                      \
  namespace tw_test::fixture_detail {                                                      \
  void fill_fixture_ops_##N(FixtureOps* table) { fill_fixture_kinds<__VA_ARGS__>(table); } \
  }
