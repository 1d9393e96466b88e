// The one switch from a node's kind to its typed record (`with_record`),
// checked for every kind against the kind list's own record column.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "expressions/expression.h"
#include "expressions/kinds.h"
#include "expressions/records_fwd.h"
#include "expressions/with_record.h"
#include "fixture.h"
#include "tree/field_lookup.h"

namespace tw_test {
namespace {

namespace ast = tarnwick::ast;
using tarnwick::NoRecord;
using tarnwick::with_record;
using tarnwick::field_lookup::type_tag;

// The record type each kind's payload is, independently of with_record: the
// kind list's own record column (void for unit kinds, Expression for the
// kinds whose payload is one boxed node).
template <class R>
const void* record_tag() {
  if constexpr (std::is_void_v<R>) {
    return type_tag<NoRecord>();
  } else {
    return type_tag<R>();
  }
}
const void* const kRecordTags[] = {
#define TW_KIND(number, Name, Record, STORAGE) record_tag<ast::KindRecord<tarnwick::Kind::Name>::type>(),
#include "expressions/kinds.def"
};

struct Seen {
  const void* tag;
  const void* address;
  bool is_const;
};

TEST(WithRecord, GivesEveryKindItsOwnRecord) {
  std::string wrong;
  for (std::size_t k = 0; k < tarnwick::kKindCount; ++k) {
    const Kind kind = static_cast<Kind>(k);
    Expression node = build_fixture(kind, 0, FillMode::Full);
    const auto seen = [](auto& record) {
      using R = std::remove_reference_t<decltype(record)>;
      const bool unit = std::is_same_v<std::remove_const_t<R>, NoRecord>;
      return Seen{type_tag<std::remove_const_t<R>>(), unit ? nullptr : &record, std::is_const_v<R>};
    };
    const Seen mutable_seen = with_record(node, seen);
    const Seen const_seen = with_record(std::as_const(node), seen);
    const bool right = mutable_seen.tag == kRecordTags[k] && const_seen.tag == kRecordTags[k] &&
                       mutable_seen.address == node.payload() && const_seen.address == node.payload() &&
                       !mutable_seen.is_const && const_seen.is_const;
    if (!right) wrong += std::string(tarnwick::kind_name(kind)) + " ";
  }
  EXPECT_EQ(wrong, "");
}

}  // namespace
}  // namespace tw_test
