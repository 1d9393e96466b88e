// The constant field lists (`FieldTable`) that the transform engine's rows
// pick fields from: for every record and alternative reachable from a
// kind's record, the same fields as its `fields()` walk, in the same order,
// with the same description and the same member.

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <tuple>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/field_table.h"
#include "expressions/kinds.h"
#include "expressions/nodes.h"
#include "expressions/record_traits.h"

namespace tw_test {
namespace {

namespace ast = tarnwick::ast;
namespace detail = tarnwick::detail;
using tarnwick::FieldInfo;
using tarnwick::Kind;

struct Entry {
  FieldInfo info;
  const void* member;
};

std::string describe(const Entry& e) {
  std::string out = e.info.is_positional() ? "#" + std::to_string(e.info.pos) : std::string(e.info.name);
  if (!e.info.walk) out += " (not walked)";
  out += " mark " + std::to_string(static_cast<int>(e.info.mark));
  return out;
}

bool same(const Entry& a, const Entry& b) {
  return a.member == b.member && a.info.is_positional() == b.info.is_positional() &&
         a.info.name == b.info.name && a.info.pos == b.info.pos && a.info.walk == b.info.walk &&
         a.info.mark == b.info.mark;
}

// Walks the types a record's members hold and checks each record and
// alternative once.
class TableCheck {
 public:
  std::vector<std::string> faults;

  template <class R>
  bool reached() const {
    return seen_.contains(std::type_index(typeid(R)));
  }

  template <class T>
  void type() {
    if constexpr (detail::IsOptional<T>::value || detail::IsVector<T>::value) {
      type<typename T::value_type>();
    } else if constexpr (detail::IsBox<T>::value) {
      type<detail::Inner<T>>();
    } else if constexpr (detail::IsTuple<T>::value) {
      [this]<std::size_t... I>(std::index_sequence<I...>) { (type<std::tuple_element_t<I, T>>(), ...); }
      (std::make_index_sequence<std::tuple_size_v<T>>{});
    } else if constexpr (detail::VariantRecord<T>) {
      using Alts = typename T::Alternatives;
      [this]<std::size_t... I>(std::index_sequence<I...>) {
        (record<std::variant_alternative_t<I, Alts>>(), ...);
      }
      (std::make_index_sequence<std::variant_size_v<Alts>>{});
    } else if constexpr (detail::FieldRecord<T>) {
      record<T>();
    }
  }

 private:
  template <class R>
  void record() {
    if (!seen_.insert(std::type_index(typeid(R))).second) return;
    R r{};
    std::vector<Entry> walked;
    R::fields(r, [&walked](FieldInfo fi, auto& member) { walked.push_back({fi, &member}); });
    std::vector<Entry> listed;
    [&]<std::size_t... J>(std::index_sequence<J...>) {
      (listed.push_back({ast::FieldTable<R>::kInfo[J], &(r.*std::get<J>(ast::FieldTable<R>::kMembers))}),
       ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(ast::FieldTable<R>::kMembers)>>{});
    const std::string name(R::kName);
    if (ast::FieldTable<R>::kInfo.size() != listed.size())
      faults.push_back(name + ": the descriptions and the members differ in number");
    if (walked.size() != listed.size())
      faults.push_back(name + ": " + std::to_string(walked.size()) + " fields walked, " +
                       std::to_string(listed.size()) + " listed");
    for (std::size_t i = 0; i < walked.size() && i < listed.size(); ++i) {
      if (!same(walked[i], listed[i]))
        faults.push_back(name + " field " + std::to_string(i) + ": walked " + describe(walked[i]) +
                         ", listed " + describe(listed[i]) +
                         (walked[i].member == listed[i].member ? "" : " (another member)"));
    }
    R::fields(r, [this](FieldInfo, auto& member) { type<std::remove_cvref_t<decltype(member)>>(); });
  }

  std::set<std::type_index> seen_;
};

TEST(FieldTable, EveryRecordListsTheFieldsItsWalkVisits) {
  TableCheck check;
  // A list of calls rather than a fold: clang bounds how deep a fold nests.
  [&check]<std::size_t... K>(std::index_sequence<K...>) {
    const bool checked[] = {(check.type<typename ast::KindRecord<static_cast<Kind>(K)>::type>(), true)...};
    (void)checked;
  }
  (std::make_index_sequence<tarnwick::kKindCount>{});
  // The walk reaches the records below a kind's own, through optionals,
  // boxes, lists and alternatives.
  EXPECT_TRUE(check.reached<ast::Where>());
  EXPECT_TRUE(check.reached<ast::Over>());
  EXPECT_TRUE(check.reached<ast::With>());
  EXPECT_TRUE(check.reached<ast::DataType_Int>());
  EXPECT_TRUE(check.faults.empty()) << [&] {
    std::string out;
    for (const auto& f : check.faults) out += f + "\n";
    return out;
  }();
}

}  // namespace
}  // namespace tw_test
