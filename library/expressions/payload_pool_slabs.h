// How many slabs the payload pool (payload_pool.h) holds: what its tests and
// the memory benchmark read to see slabs given back. Apart from the pool's
// header so that the nodes' header does not carry it.
#pragma once

#include <cstddef>

namespace tarnwick::detail {

// The slabs the process holds now, on every thread.
std::size_t pooled_slabs_held() noexcept;

}  // namespace tarnwick::detail
