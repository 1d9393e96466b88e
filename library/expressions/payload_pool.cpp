#include "expressions/payload_pool.h"
#include "expressions/payload_pool_slabs.h"

#include <atomic>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TW_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TW_POOL_ASAN 1
#endif
#endif
#ifdef TW_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace tarnwick {

namespace {

// A chunk is aligned to its size, so the chunk of a record is its address
// with the low bits cleared; its head holds the count.
constexpr std::size_t kChunkBytes = 8192;
constexpr std::size_t kHeadBytes = 16;
// Chunks are cut in order from slabs of this many, one heap block each: the
// C allocator serves a block aligned to its own size from nearly twice the
// size, which a slab pays once for many chunks.
constexpr std::size_t kChunksPerSlab = 32;
constexpr std::size_t kSlabBytes = kChunkBytes * kChunksPerSlab;
// Larger records (few trees have one) take a heap block, so that one of them
// does not leave most of a chunk unused.
constexpr std::size_t kLargestPooled = 1024;
// Records are cut at multiples of the sanitizer's shadow granule, so that no
// two records share one: a thread poisoning one record never writes the
// shadow of a neighbour that another thread is unpoisoning.
constexpr std::size_t kGrain = 8;

constexpr std::size_t grains(std::size_t size) noexcept { return (size + kGrain - 1) & ~(kGrain - 1); }

struct alignas(kHeadBytes) ChunkHead {
  // Records alive in the chunk, plus one while it is its thread's current
  // chunk. Only the owning thread adds; any thread may take away.
  std::atomic<std::uint32_t> refs;
  // In the first chunk of a slab only: the slab's chunks handed out whose
  // records are not all gone, plus one while it is its thread's current
  // slab. Only the owning thread adds; any thread may take away.
  std::atomic<std::uint32_t> chunks;
  // The first chunk of the slab this chunk belongs to.
  ChunkHead* slab;
};
static_assert(sizeof(ChunkHead) <= kHeadBytes);

void poison(void* memory, std::size_t size) noexcept {
#ifdef TW_POOL_ASAN
  ASAN_POISON_MEMORY_REGION(memory, size);
#else
  (void)memory;
  (void)size;
#endif
}

void unpoison(void* memory, std::size_t size) noexcept {
#ifdef TW_POOL_ASAN
  ASAN_UNPOISON_MEMORY_REGION(memory, size);
#else
  (void)memory;
  (void)size;
#endif
}

// The pool's header tells how records, chunks and slabs live; besides, the
// thread that gives a slab up keeps a few as spares for its next parses (a
// call over many statements then takes no fresh slab after the first); the
// rest go back to the heap, and the spares go with their thread.
//
// A thread keeps up to this many emptied slabs for its next parses, so that a
// call that parses many statements and frees their trees does not hand a
// slab back to the C allocator (which maps and unmaps blocks this large) and
// take a fresh one on the next call.
constexpr std::size_t kSpareSlabs = 8;

std::atomic<std::size_t> g_slabs_held{0};
std::atomic<std::size_t> g_slabs_spare{0};
std::atomic<std::size_t> g_slabs_made{0};

struct SpareSlabs {
  ChunkHead* slabs[kSpareSlabs] = {};
  std::size_t count = 0;
};

// The calling thread's spare slabs, valid while `t_spares_open` is set: a
// record that dies in another thread-local's destructor after the thread's
// chunks are gone frees its slab at once. Both are trivially destructible,
// so they outlive every thread-local with a destructor.
thread_local SpareSlabs t_spares;
thread_local bool t_spares_open = false;

void free_slab(ChunkHead* slab) noexcept {
  unpoison(slab, kSlabBytes);
  slab->~ChunkHead();
  // Unsized: clang does not declare the sized form without -fsized-deallocation.
  ::operator delete (static_cast<void*>(slab), std::align_val_t{kChunkBytes});
}

void close_spares() noexcept {
  t_spares_open = false;
  while (t_spares.count > 0) {
    free_slab(t_spares.slabs[--t_spares.count]);
    g_slabs_spare.fetch_sub(1, std::memory_order_relaxed);
  }
}

ChunkHead* head_of(void* memory) noexcept {
  return reinterpret_cast<ChunkHead*>(reinterpret_cast<std::uintptr_t>(memory) & ~(kChunkBytes - 1));
}

// The slab is given up with its last chunk; a chunk whose records are gone
// stays unused until then (its memory is never written again, so it costs
// resident memory only as long as its pages were touched). A slab given up
// becomes a spare of the thread that gave it up while that thread has room,
// else goes back to the heap.
void drop_slab(ChunkHead* slab) noexcept {
  if (slab->chunks.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  g_slabs_held.fetch_sub(1, std::memory_order_relaxed);
  if (t_spares_open && t_spares.count < kSpareSlabs) {
    poison(slab, kSlabBytes);
    t_spares.slabs[t_spares.count++] = slab;
    g_slabs_spare.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  free_slab(slab);
}

void drop(ChunkHead* head) noexcept {
  if (head->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  drop_slab(head->slab);
}

struct ThreadChunks {
  ChunkHead* current = nullptr;
  std::size_t used = 0;  // bytes of `current` handed out, its head included
  ChunkHead* slab = nullptr;
  std::size_t next_in_slab = kChunksPerSlab;  // the slab's first chunk not handed out
  unsigned scopes = 0;

  ThreadChunks() noexcept { t_spares_open = true; }
  ThreadChunks(const ThreadChunks&) = delete;
  ThreadChunks& operator=(const ThreadChunks&) = delete;
  ~ThreadChunks() {
    if (current) drop(current);
    if (slab) drop_slab(slab);
    current = nullptr;
    slab = nullptr;
    scopes = 0;
    close_spares();
  }

  // The current chunk holds no live record: its memory can be handed out
  // again from the start. The acquire pairs with the release of the threads
  // that destroyed its records.
  bool current_is_empty() const noexcept {
    return current && current->refs.load(std::memory_order_acquire) == 1;
  }

  // The next chunk of the current slab, or of a fresh one.
  ChunkHead* fresh_chunk() noexcept {
    if (next_in_slab == kChunksPerSlab) {
      void* raw = nullptr;
      if (t_spares.count > 0) {
        raw = t_spares.slabs[--t_spares.count];
        g_slabs_spare.fetch_sub(1, std::memory_order_relaxed);
      } else {
        raw = ::operator new (kSlabBytes, std::align_val_t{kChunkBytes}, std::nothrow);
        if (!raw) return nullptr;
        g_slabs_made.fetch_add(1, std::memory_order_relaxed);
        poison(raw, kSlabBytes);
      }
      g_slabs_held.fetch_add(1, std::memory_order_relaxed);
      unpoison(raw, kHeadBytes);
      auto* first = new (raw) ChunkHead{{0}, {1}, nullptr};
      first->slab = first;
      if (slab) drop_slab(slab);
      slab = first;
      next_in_slab = 0;
    }
    char* raw = reinterpret_cast<char*>(slab) + next_in_slab++ * kChunkBytes;
    slab->chunks.fetch_add(1, std::memory_order_relaxed);
    if (raw == reinterpret_cast<char*>(slab)) {
      slab->refs.store(1, std::memory_order_relaxed);
      return slab;
    }
    unpoison(raw, kHeadBytes);
    return new (raw) ChunkHead{{1}, {0}, slab};
  }

  // A chunk with room from its start: the current one if all its records
  // are gone, else a fresh one.
  bool next_chunk() noexcept {
    if (current_is_empty()) {
      used = kHeadBytes;
      return true;
    }
    if (current) drop(current);
    current = fresh_chunk();
    used = kHeadBytes;
    return current != nullptr;
  }
};

thread_local ThreadChunks t_chunks;

}  // namespace

namespace detail {

void* pooled_allocate(std::size_t size, std::size_t align) noexcept {
  ThreadChunks& t = t_chunks;
  if (t.scopes == 0 || size > kLargestPooled || align > kHeadBytes) return nullptr;
  size = grains(size);
  if (align < kGrain) align = kGrain;
  std::size_t at = (t.used + align - 1) & ~(align - 1);
  if (!t.current || at + size > kChunkBytes) {
    if (!t.next_chunk()) return nullptr;
    at = kHeadBytes;
  }
  t.current->refs.fetch_add(1, std::memory_order_relaxed);
  t.used = at + size;
  char* memory = reinterpret_cast<char*>(t.current) + at;
  unpoison(memory, size);
  return memory;
}

void pooled_release(void* memory, std::size_t size) noexcept {
  poison(memory, grains(size));
  drop(head_of(memory));
}

std::size_t pooled_slabs_held() noexcept { return g_slabs_held.load(std::memory_order_relaxed); }
std::size_t pooled_slabs_spare() noexcept { return g_slabs_spare.load(std::memory_order_relaxed); }
std::size_t pooled_slabs_made() noexcept { return g_slabs_made.load(std::memory_order_relaxed); }

}  // namespace detail

PooledRecordScope::PooledRecordScope() noexcept {
  ThreadChunks& t = t_chunks;
  // A parse starts at the beginning of a chunk that the trees of earlier
  // parses no longer use.
  if (t.scopes++ == 0 && t.current_is_empty()) t.used = kHeadBytes;
}

PooledRecordScope::~PooledRecordScope() { --t_chunks.scopes; }

}  // namespace tarnwick
