// How many slabs the payload pool (payload_pool.h) holds: what its tests and
// the memory benchmark read to see slabs given back. Apart from the pool's
// header so that the nodes' header does not carry it.
#pragma once

#include <cstddef>

namespace tarnwick::detail {

// The slabs that hold records or are a thread's current slab now, on every
// thread.
std::size_t pooled_slabs_held() noexcept;
// The emptied slabs the threads keep for their next parses.
std::size_t pooled_slabs_spare() noexcept;
// The slabs taken from the heap since the process started.
std::size_t pooled_slabs_made() noexcept;

}  // namespace tarnwick::detail
