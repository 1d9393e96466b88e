// The payload pool itself: where it puts a record (aligned, inside one
// chunk, never over a live one), which records it leaves to the heap, when a
// parse starts a chunk over, and when a slab goes back to the heap: with its
// last record, on whichever thread that dies, after its own thread has ended.
// Each case runs on a thread of its own, so that it starts without a current
// chunk and its thread's slab is given back when it ends.

#include "expressions/payload_pool.h"
#include "expressions/payload_pool_slabs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/sql_text.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

using detail::pooled_allocate;
using detail::pooled_release;
using detail::pooled_slabs_held;
using detail::pooled_slabs_made;
using detail::pooled_slabs_spare;

// The pool's geometry as the records see it.
constexpr std::uintptr_t kChunk = 8192;
constexpr std::uintptr_t kChunkHead = 16;
constexpr std::size_t kLargestPooled = 1024;

template <class F>
void on_new_thread(F body) {
  std::thread thread(std::move(body));
  thread.join();
}

struct Block {
  char* at;
  std::size_t size;
};

void release_all(std::vector<Block>& blocks) {
  for (const Block& b : blocks) pooled_release(b.at, b.size);
  blocks.clear();
}

TEST(PayloadPool, NothingIsPooledOutsideAParse) {
  on_new_thread([] { EXPECT_EQ(pooled_allocate(64, 8), nullptr); });
  on_new_thread([] {
    { const PooledRecordScope scope; }
    EXPECT_EQ(pooled_allocate(64, 8), nullptr);
  });
}

TEST(PayloadPool, RecordsAreAlignedInsideOneChunkAndNeverOverlap) {
  struct Shape {
    std::size_t size;
    std::size_t align;
  };
  const Shape shapes[] = {{1, 1},   {7, 2},   {8, 8},     {24, 8},
                          {40, 16}, {100, 4}, {1000, 16}, {kLargestPooled, 8}};
  on_new_thread([&] {
    const PooledRecordScope scope;
    std::vector<Block> blocks;
    // Enough rounds to cross many chunks and more than one slab.
    for (int round = 0; round < 150; ++round) {
      for (const Shape& s : shapes) {
        auto* p = static_cast<char*>(pooled_allocate(s.size, s.align));
        ASSERT_NE(p, nullptr) << s.size;
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        EXPECT_EQ(address % std::max<std::size_t>(s.align, 8), 0u) << s.size << " / " << s.align;
        EXPECT_GE(address % kChunk, kChunkHead) << "over the chunk's head";
        EXPECT_EQ(address / kChunk, (address + s.size - 1) / kChunk) << "across two chunks";
        std::memset(p, 0xA5, s.size);
        blocks.push_back({p, s.size});
      }
    }
    std::vector<Block> sorted = blocks;
    std::sort(sorted.begin(), sorted.end(), [](const Block& a, const Block& b) { return a.at < b.at; });
    for (std::size_t i = 1; i < sorted.size(); ++i)
      EXPECT_LE(sorted[i - 1].at + sorted[i - 1].size, sorted[i].at) << "records overlap";
    release_all(blocks);
  });
}

TEST(PayloadPool, LargeAndOverAlignedRecordsAreLeftToTheHeap) {
  on_new_thread([] {
    const PooledRecordScope scope;
    for (std::size_t size :
         {kLargestPooled + 1, std::size_t{kChunk}, std::size_t{kChunk} * 3, std::size_t{1} << 20})
      EXPECT_EQ(pooled_allocate(size, 8), nullptr) << size;
    for (std::size_t align : {32, 64, 4096}) EXPECT_EQ(pooled_allocate(64, align), nullptr) << align;
    // The refusals leave the pool as it was.
    void* p = pooled_allocate(64, 8);
    ASSERT_NE(p, nullptr);
    pooled_release(p, 64);
  });
}

TEST(PayloadPool, AParseStartsOverTheChunkOnlyOnceItsRecordsAreGone) {
  on_new_thread([] {
    char* first = nullptr;
    {
      const PooledRecordScope scope;
      first = static_cast<char*>(pooled_allocate(64, 8));
      ASSERT_NE(first, nullptr);
      pooled_release(first, 64);
    }
    char* kept = nullptr;
    {
      const PooledRecordScope scope;
      kept = static_cast<char*>(pooled_allocate(64, 8));
      EXPECT_EQ(kept, first) << "an empty chunk is started over";
      std::memset(kept, 0x5A, 64);
    }
    char* later = nullptr;
    {
      const PooledRecordScope scope;
      later = static_cast<char*>(pooled_allocate(64, 8));
      ASSERT_NE(later, nullptr);
      EXPECT_TRUE(later >= kept + 64 || later + 64 <= kept) << "a live record is written over";
    }
    EXPECT_EQ(kept[0], 0x5A);
    EXPECT_EQ(kept[63], 0x5A);
    pooled_release(kept, 64);
    pooled_release(later, 64);
    {
      const PooledRecordScope scope;
      char* again = static_cast<char*>(pooled_allocate(64, 8));
      EXPECT_EQ(again, first);
      pooled_release(again, 64);
    }
  });
}

TEST(PayloadPool, ASlabGoesBackWithItsLastRecord) {
  const std::size_t base = pooled_slabs_held();
  on_new_thread([base] {
    const PooledRecordScope scope;
    std::vector<Block> first_slab;
    std::vector<Block> second_slab;
    // Records until a second slab is taken; the one that took it is the
    // first of the second slab.
    while (true) {
      auto* p = static_cast<char*>(pooled_allocate(kLargestPooled, 8));
      ASSERT_NE(p, nullptr);
      if (pooled_slabs_held() == base + 2) {
        second_slab.push_back({p, kLargestPooled});
        break;
      }
      ASSERT_EQ(pooled_slabs_held(), base + 1);
      first_slab.push_back({p, kLargestPooled});
    }
    EXPECT_GT(first_slab.size(), 2 * kChunk / kLargestPooled);
    // All but one record of the old slab die: it stays.
    Block last = first_slab.back();
    first_slab.pop_back();
    release_all(first_slab);
    EXPECT_EQ(pooled_slabs_held(), base + 2);
    pooled_release(last.at, last.size);
    EXPECT_EQ(pooled_slabs_held(), base + 1);
    // The thread's current slab stays while the thread lives, even empty.
    release_all(second_slab);
    EXPECT_EQ(pooled_slabs_held(), base + 1);
  });
  EXPECT_EQ(pooled_slabs_held(), base);
}

TEST(PayloadPool, ARecordOutlivesItsThreadAndGoesBackOnAnother) {
  const std::size_t base = pooled_slabs_held();
  char* record = nullptr;
  on_new_thread([&record] {
    const PooledRecordScope scope;
    record = static_cast<char*>(pooled_allocate(200, 8));
    ASSERT_NE(record, nullptr);
    std::memset(record, 0x3C, 200);
  });
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(pooled_slabs_held(), base + 1);
  EXPECT_EQ(record[0], 0x3C);
  EXPECT_EQ(record[199], 0x3C);
  pooled_release(record, 200);
  EXPECT_EQ(pooled_slabs_held(), base);
}

// A tree whose payloads are far larger than a chunk (a long name, a long
// string, an IN list of thousands) is whole while kept, and every slab its
// parse took goes back once the tree and its thread are gone.
TEST(PayloadPool, TreesWithPayloadsLargerThanAChunkAreWholeAndGiveTheirSlabsBack) {
  const std::size_t base = pooled_slabs_held();
  std::string sql =
      "SELECT " + std::string(20000, 'n') + " FROM t WHERE s = '" + std::string(30000, 'v') + "' AND k IN (";
  for (int i = 0; i < 4000; ++i) sql += (i ? ", " : "") + std::to_string(i);
  sql += ")";
  std::vector<Expression> kept;
  on_new_thread([&] {
    auto trees = parse_sql(sql, DialectType::Generic);
    ASSERT_TRUE(trees.ok());
    kept = std::move(trees).value();
    // Parses after it reuse none of its memory.
    for (int i = 0; i < 50; ++i)
      (void)parse_sql("SELECT a" + std::to_string(i) + " FROM b", DialectType::Generic);
  });
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_GT(pooled_slabs_held(), base);
  EXPECT_EQ(default_sql_text(kept[0]).value_or(""), sql);
  kept.clear();
  EXPECT_EQ(pooled_slabs_held(), base);
}

// A call that parses many statements and frees their trees leaves its slabs
// as its thread's spares: later such calls on the thread take none from the
// heap, and the spares go back to the heap with the thread.
TEST(PayloadPool, ManyStatementParsesReuseTheirThreadsSlabs) {
  std::string script;
  for (int i = 0; i < 100; ++i)
    script += "SELECT a" + std::to_string(i) + ", b + " + std::to_string(i) +
              " FROM t JOIN u ON t.k = u.k WHERE c IN (1, 2, 3) AND d LIKE 'x%';";
  const std::size_t held = pooled_slabs_held();
  const std::size_t spare = pooled_slabs_spare();
  on_new_thread([&] {
    // Two calls to warm up: a call's trees may start in the middle of the
    // slab the one before left current.
    for (int call = 0; call < 2; ++call) ASSERT_TRUE(parse_sql(script, DialectType::Generic).ok());
    const std::size_t made = pooled_slabs_made();
    EXPECT_GT(pooled_slabs_spare(), spare);
    for (int call = 0; call < 5; ++call) {
      auto trees = parse_sql(script, DialectType::Generic);
      ASSERT_TRUE(trees.ok());
      ASSERT_EQ(trees.value().size(), 100u);
    }
    EXPECT_EQ(pooled_slabs_made(), made);
  });
  EXPECT_EQ(pooled_slabs_held(), held);
  EXPECT_EQ(pooled_slabs_spare(), spare);
}

}  // namespace
}  // namespace tarnwick
