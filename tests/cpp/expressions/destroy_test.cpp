// Dropping a node destroys every node its record holds: the record is taken
// apart member by member, passing over absent options and empty lists, and
// what is present (lists of nodes, options holding records that hold nodes,
// boxed values) must still go. Each kind is built with every field filled,
// with child-bearing alternatives and with every field empty, its records
// cut from a parse's chunks on a thread of its own: a record left alive
// would keep its chunk's slab after the thread has ended.

#include <gtest/gtest.h>

#include <cstddef>
#include <thread>

#include "expressions/expression.h"
#include "expressions/fixture.h"
#include "expressions/payload_pool.h"
#include "expressions/payload_pool_slabs.h"

namespace tw_test {
namespace {

using tarnwick::kKindCount;
using tarnwick::detail::pooled_slabs_held;

TEST(DropNode, EveryKindDestroysEveryNodeItsRecordHolds) {
  struct Case {
    const char* name;
    FillMode mode;
  };
  const Case cases[] = {
      {"every field filled", FillMode::Full},
      {"child-bearing alternatives", FillMode::Rich},
      {"every field empty", FillMode::Sparse},
  };
  for (const Case& c : cases) {
    const std::size_t base = pooled_slabs_held();
    bool pooled = false;
    std::thread thread([&c, &pooled, base] {
      const tarnwick::PooledRecordScope scope;
      {
        // The fixture's records come from the thread's chunks.
        Expression held = build_fixture(Kind::Select, 0, c.mode);
        pooled = pooled_slabs_held() > base;
      }
      for (std::size_t k = 0; k < kKindCount; ++k) {
        for (unsigned seed = 0; seed < 2; ++seed) {
          Expression e = build_fixture(static_cast<Kind>(k), seed, c.mode);
        }
      }
    });
    thread.join();
    EXPECT_TRUE(pooled) << c.name;
    EXPECT_EQ(pooled_slabs_held(), base) << c.name;
  }
}

}  // namespace
}  // namespace tw_test
