// The tree dump of the round-trip reports, compiled in parts over the kinds:
// every kind's record must be written by the part that holds the kind.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "expressions/fixture.h"
#include "expressions/kinds.h"
#include "support/tree_dump.h"

namespace tw_test {
namespace {

using tarnwick::Ignore;
using tarnwick::kKindCount;

// 'U', 'B' or 'R': a unit kind, a kind boxing one node, a kind with a record.
constexpr char kStorage[] = {
#define TW_KIND(number, Name, Record, STORAGE) #STORAGE[0],
#include "expressions/kinds.def"
#undef TW_KIND
};

std::string dump(const Expression& e) {
  std::string out;
  tarnwick::test_support::dump_tree(out, e, Ignore::positions);
  return out;
}

TEST(TreeDump, EveryKindWritesItsRecordAndTwoDifferentTreesDumpApart) {
  for (std::size_t i = 0; i < kKindCount; ++i) {
    const Kind k = static_cast<Kind>(i);
    const std::string name(tarnwick::kind_name(k));
    const Expression full = build_fixture(k, 0, FillMode::Full);
    const Expression sparse = build_fixture(k, 0, FillMode::Sparse);
    const std::string text = dump(full);
    ASSERT_EQ(text.rfind(name, 0), 0u) << name;
    const std::string rest = text.substr(name.size());
    switch (kStorage[i]) {
      case 'U':
        EXPECT_EQ(rest, "") << name;
        break;
      case 'B':
        EXPECT_FALSE(rest.empty() || rest.front() == '{') << name << ": " << text;
        break;
      default:
        // A record, or a variant's alternative name and record.
        EXPECT_TRUE(rest.size() >= 2 && rest.back() == '}') << name << ": " << text;
    }
    if (!equal_ignoring(full, sparse, Ignore::positions)) {
      EXPECT_NE(text, dump(sparse)) << name;
    }
  }
}

}  // namespace
}  // namespace tw_test
