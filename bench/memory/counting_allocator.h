// The counting allocator of the memory programs: linking
// counting_allocator.cpp replaces the global operator new/delete with a pair
// that stores each block's requested size in front of it and counts every
// allocation, so a program measures what a piece of work allocates and holds
// by reading `g_counters` before and after it. It replaces the allocator of
// the whole program, which is why each such measure is a program of its own
// and not part of the timed benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnwick::bench {

// The programs are single-threaded; the counters are plain.
struct AllocationCounters {
  std::uint64_t allocations = 0;
  std::uint64_t bytes = 0;  // requested bytes of every allocation
  std::int64_t live = 0;    // requested bytes allocated and not yet freed
  std::int64_t peak = 0;    // the largest `live` seen
};
extern AllocationCounters g_counters;

// Called with the requested bytes after each counted allocation when set; it
// must not allocate.
extern void (*g_on_allocation)(std::size_t bytes);

}  // namespace tarnwick::bench
