// What a thread's calls give up while they hold the interpreter lock, kept
// for the same thread's next library call to free with the lock released.
#pragma once

#include <string>
#include <vector>

namespace tarnwick::python {

// Keeps `texts` (emptied) for this thread's next library call to free, when
// they are few enough bytes to wait; else frees them at once.
void defer_texts(std::vector<std::string>& texts) noexcept;

// Frees the trees that this thread's node objects gave up (see
// `parsed_tree` in expression.h; defined with the node objects).
void free_deferred_trees() noexcept;

// Frees the texts and the trees this thread gave up.
void free_deferred() noexcept;

}  // namespace tarnwick::python
