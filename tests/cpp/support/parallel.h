// Runs a test's loop over a large input on several threads: the corpus
// sweeps are the slowest tests, and ctest ends with them running alone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace tarnwick::test_support {

// Calls `work(shard, begin, end)` for consecutive ranges of [0, count), one
// range a thread, on as many threads as the machine has cores (at most 8).
// Each shard keeps what it finds in its own slot; the caller merges them
// after, in shard order, so the result does not depend on the timing.
template <class Work>
void for_each_shard(std::size_t count, std::size_t shards, Work&& work) {
  if (shards <= 1 || count < 2) {
    work(std::size_t{0}, std::size_t{0}, count);
    return;
  }
  std::vector<std::thread> threads;
  threads.reserve(shards);
  const std::size_t step = (count + shards - 1) / shards;
  for (std::size_t s = 0; s < shards; ++s) {
    const std::size_t begin = std::min(count, s * step);
    const std::size_t end = std::min(count, begin + step);
    threads.emplace_back([&work, s, begin, end] { work(s, begin, end); });
  }
  for (std::thread& t : threads) t.join();
}

// The number of shards for a corpus sweep.
inline std::size_t shard_count() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp<std::size_t>(cores == 0 ? 1 : cores, 1, 8);
}

}  // namespace tarnwick::test_support
