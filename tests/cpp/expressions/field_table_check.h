// The check behind field_table_test.cpp: for every record and alternative
// reachable from a kind's record, its constant field list (`FieldTable`)
// holds the same fields as its `fields()` walk, in the same order, with the
// same description and the same member.
//
// Instantiating the check for every record in one function made the
// slowest unit of the tests, so the kinds are checked in parts (one file
// each, kind_parts/field_table_kinds_N.cpp, written by the build), each over
// a run of kinds of about equal cost. The per-kind and per-record checks
// are out-of-line functions called through a table, so no function grows
// with the number of records it reaches.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/field_list.h"
#include "expressions/kinds.h"
#include "expressions/record_traits.h"
#include "expressions/records_fwd.h"
#include "kind_parts/field_table_kinds.h"

namespace tw_test::field_table_check {

struct Entry {
  tarnwick::FieldInfo info;
  const void* member;
};

inline std::string describe(const Entry& e) {
  std::string out = e.info.is_positional() ? "#" + std::to_string(e.info.pos) : std::string(e.info.name);
  if (!e.info.walk) out += " (not walked)";
  out += " mark " + std::to_string(static_cast<int>(e.info.mark));
  return out;
}

inline bool same(const Entry& a, const Entry& b) {
  return a.member == b.member && a.info.is_positional() == b.info.is_positional() &&
         a.info.name == b.info.name && a.info.pos == b.info.pos && a.info.walk == b.info.walk &&
         a.info.mark == b.info.mark;
}

// What the parts share: the records already checked (a record reached from
// several kinds, or from kinds of several parts, is checked once), how often
// each kind was checked (once, if the parts split the kinds right) and the
// faults found.
struct Checked {
  std::vector<std::string> faults;
  std::set<std::type_index> seen;
  std::vector<int> kind_checks = std::vector<int>(tarnwick::kKindCount);

  template <class R>
  bool reached() const {
    return seen.contains(std::type_index(typeid(R)));
  }
};

// The parts of a record's check that do not depend on its type, compiled
// once per file rather than once per record.
[[gnu::noinline]] inline bool first_visit(Checked& c, const std::type_info& type) {
  return c.seen.insert(std::type_index(type)).second;
}

[[gnu::noinline]] inline void add_entry(std::vector<Entry>& out, tarnwick::FieldInfo info,
                                        const void* member) {
  out.push_back({info, member});
}

[[gnu::noinline]] inline void compare(Checked& c, std::string_view record, std::size_t descriptions,
                                      const std::vector<Entry>& walked, const std::vector<Entry>& listed) {
  const std::string name(record);
  if (descriptions != listed.size())
    c.faults.push_back(name + ": the descriptions and the members differ in number");
  if (walked.size() != listed.size())
    c.faults.push_back(name + ": " + std::to_string(walked.size()) + " fields walked, " +
                       std::to_string(listed.size()) + " listed");
  for (std::size_t i = 0; i < walked.size() && i < listed.size(); ++i) {
    if (!same(walked[i], listed[i]))
      c.faults.push_back(name + " field " + std::to_string(i) + ": walked " + describe(walked[i]) +
                         ", listed " + describe(listed[i]) +
                         (walked[i].member == listed[i].member ? "" : " (another member)"));
  }
}

template <class R>
void check_record(Checked& c);

// Checks the records that a value of type T holds, through optionals,
// boxes, lists, tuples and alternatives.
template <class T>
void check_type(Checked& c) {
  namespace detail = tarnwick::detail;
  if constexpr (detail::IsOptional<T>::value || detail::IsVector<T>::value) {
    check_type<typename T::value_type>(c);
  } else if constexpr (detail::IsBox<T>::value) {
    check_type<detail::Inner<T>>(c);
  } else if constexpr (detail::IsTuple<T>::value) {
    [&c]<std::size_t... I>(std::index_sequence<I...>) { (check_type<std::tuple_element_t<I, T>>(c), ...); }
    (std::make_index_sequence<std::tuple_size_v<T>>{});
  } else if constexpr (detail::VariantRecord<T>) {
    using Alts = typename T::Alternatives;
    [&c]<std::size_t... I>(std::index_sequence<I...>) {
      (check_record<std::variant_alternative_t<I, Alts>>(c), ...);
    }
    (std::make_index_sequence<std::variant_size_v<Alts>>{});
  } else if constexpr (detail::FieldRecord<T>) {
    check_record<T>(c);
  }
}

template <class R>
[[gnu::noinline]] void check_record(Checked& c) {
  using Table = tarnwick::ast::FieldTable<R>;
  if (!first_visit(c, typeid(R))) return;
  R r{};
  std::vector<Entry> walked;
  R::fields(r, [&walked](tarnwick::FieldInfo fi, auto& member) { add_entry(walked, fi, &member); });
  std::vector<Entry> listed;
  [&]<std::size_t... J>(std::index_sequence<J...>) {
    (add_entry(listed, Table::kInfo[J], &(r.*std::get<J>(Table::kMembers))), ...);
  }
  (std::make_index_sequence<std::tuple_size_v<decltype(Table::kMembers)>>{});
  compare(c, R::kName, Table::kInfo.size(), walked, listed);
  R::fields(
      r, [&c](tarnwick::FieldInfo, auto& member) { check_type<std::remove_cvref_t<decltype(member)>>(c); });
}

template <tarnwick::Kind K>
[[gnu::noinline]] void check_kind(Checked& c) {
  check_type<typename tarnwick::ast::KindRecord<K>::type>(c);
}

template <tarnwick::Kind... Kinds>
void check_kinds(Checked& c) {
  using Check = void (*)(Checked&);
  static constexpr Check kChecks[] = {&check_kind<Kinds>...};
  static constexpr tarnwick::Kind kKinds[] = {Kinds...};
  for (std::size_t i = 0; i < sizeof...(Kinds); ++i) {
    kChecks[i](c);
    ++c.kind_checks[static_cast<std::size_t>(kKinds[i])];
  }
}

// Checks the kinds of part N. The build writes one file per part
// (kind_parts/field_table_kinds_N.cpp, see gen_nodes.py), which includes
// the field tables of the families its kinds reach and this header and
// defines the part with TW_FIELD_TABLE_KINDS_PART(N, kinds...).
#define TW_FIELD_TABLE_KINDS_DECLARE(N) void check_part_##N(Checked& c);
TW_FIELD_TABLE_KINDS_PARTS(TW_FIELD_TABLE_KINDS_DECLARE)
#undef TW_FIELD_TABLE_KINDS_DECLARE

}  // namespace tw_test::field_table_check

#define TW_FIELD_TABLE_KINDS_PART(N, ...)                          \
  namespace tw_test::field_table_check {                           \
  void check_part_##N(Checked& c) { check_kinds<__VA_ARGS__>(c); } \
  }
