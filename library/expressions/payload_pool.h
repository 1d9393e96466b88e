// The memory of the node records a parse makes.
//
// A parse makes a tree's records one after another, and a tree usually dies
// as a whole; so while a parse runs (a `PooledRecordScope` is alive on the
// thread) the records are cut in order from chunks of a few kilobytes that
// the thread owns, in place of one heap block each. A chunk counts the
// records cut from it that are still alive, plus one while it is its
// thread's current chunk. Chunks are cut in order from slabs of many, one
// heap block each; a slab counts its chunks whose records are not all gone,
// plus one while it is its thread's current slab, and is freed when that
// count drops to zero: a record moved into another tree keeps its slab alive
// after the first tree is freed, on whichever thread frees it last. A current
// chunk whose records have all died is started over by its thread. Records made outside a parse,
// copies and large records take heap blocks as before; under AddressSanitizer
// the memory of a destroyed pooled record is poisoned until it is handed out
// again.
#pragma once

#include <cstddef>

namespace tarnwick {

namespace detail {

// Memory for a record of `size` bytes and alignment `align` from the
// thread's chunks, or nullptr outside a parse, for a large record or when no
// chunk can be had: the caller then takes a heap block.
void* pooled_allocate(std::size_t size, std::size_t align) noexcept;
// Gives back the memory of a destroyed record of `size` bytes that
// `pooled_allocate` handed out.
void pooled_release(void* memory, std::size_t size) noexcept;

}  // namespace detail

// While one is alive, the records made on its thread come from the thread's
// chunks. Scopes nest.
class PooledRecordScope {
 public:
  PooledRecordScope() noexcept;
  ~PooledRecordScope();
  PooledRecordScope(const PooledRecordScope&) = delete;
  PooledRecordScope& operator=(const PooledRecordScope&) = delete;
};

}  // namespace tarnwick
