#include "counting_allocator.h"

#include <malloc.h>
#include <algorithm>
#include <cstdlib>
#include <new>

namespace tarnwick::bench {

AllocationCounters g_counters;
void (*g_on_allocation)(std::size_t bytes) = nullptr;

}  // namespace tarnwick::bench

namespace {

using tarnwick::bench::g_counters;

// Every block carries its requested size in a header of this many bytes
// (a multiple of the default new alignment, so blocks stay aligned).
constexpr std::size_t kHeader = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

void count(std::size_t n) {
  ++g_counters.allocations;
  g_counters.bytes += n;
  g_counters.live += static_cast<std::int64_t>(n);
  g_counters.peak = std::max(g_counters.peak, g_counters.live);
  if (tarnwick::bench::g_on_allocation) tarnwick::bench::g_on_allocation(n);
}

// A block behind a header of `header` bytes, aligned to `header` when
// `aligned`.
void* counted_block(std::size_t n, std::size_t header, bool aligned) {
  void* raw = aligned ? std::aligned_alloc(header, (n + header + header - 1) / header * header)
                      : std::malloc(n + header);
  if (!raw) throw std::bad_alloc();
  *static_cast<std::size_t*>(raw) = n;
  count(n);
  return static_cast<char*>(raw) + header;
}

void counted_free(void* p, std::size_t header) noexcept {
  if (!p) return;
  void* raw = static_cast<char*>(p) - header;
  g_counters.live -= static_cast<std::int64_t>(*static_cast<std::size_t*>(raw));
  std::free(raw);
}

void* counted_alloc(std::size_t n) { return counted_block(n, kHeader, false); }

// Over-aligned blocks (the slabs that a parse cuts node records from) are
// counted too. A header in front would cost a whole alignment, which would
// make the measured memory of the slabs larger than the program's own; the
// requested size goes in the last bytes of the block the C allocator hands
// out instead.
std::size_t* aligned_size_slot(void* p) noexcept {
  return reinterpret_cast<std::size_t*>(static_cast<char*>(p) + malloc_usable_size(p) - sizeof(std::size_t));
}

void* counted_aligned_alloc(std::size_t n, std::align_val_t a) {
  const std::size_t align = std::max(static_cast<std::size_t>(a), sizeof(void*));
  void* p = nullptr;
  if (posix_memalign(&p, align, n + sizeof(std::size_t)) != 0) throw std::bad_alloc();
  *aligned_size_slot(p) = n;
  count(n);
  return p;
}

void counted_aligned_free(void* p) noexcept {
  if (!p) return;
  g_counters.live -= static_cast<std::int64_t>(*aligned_size_slot(p));
  std::free(p);
}

template <class... A>
void* or_null(void* (*alloc)(A...), A... args) noexcept {
  try {
    return alloc(args...);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t n) { return counted_alloc(n); }
void* operator new[](std::size_t n) { return counted_alloc(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return or_null(counted_alloc, n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return or_null(counted_alloc, n); }
void operator delete(void* p) noexcept { counted_free(p, kHeader); }
void operator delete[](void* p) noexcept { counted_free(p, kHeader); }
void operator delete(void* p, std::size_t) noexcept { counted_free(p, kHeader); }
void operator delete[](void* p, std::size_t) noexcept { counted_free(p, kHeader); }
void operator delete(void* p, const std::nothrow_t&) noexcept { counted_free(p, kHeader); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { counted_free(p, kHeader); }

void* operator new(std::size_t n, std::align_val_t a) { return counted_aligned_alloc(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return counted_aligned_alloc(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return or_null(counted_aligned_alloc, n, a);
}
void operator delete(void* p, std::align_val_t) noexcept { counted_aligned_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { counted_aligned_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { counted_aligned_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { counted_aligned_free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { counted_aligned_free(p); }
