#include "deferred.h"

#include <cstddef>

namespace tarnwick::python {

namespace {

// The texts of one call wait: every call of a size that gives the lock up
// frees them first, so a thread seldom has more. Bounded in bytes like the
// deferred trees, so little memory waits.
constexpr std::size_t kDeferredTextBytes = 64 * 1024;

thread_local std::vector<std::string> t_texts;

}  // namespace

void defer_texts(std::vector<std::string>& texts) noexcept {
  std::size_t bytes = 0;
  for (const std::string& text : texts) bytes += text.capacity();
  if (bytes > kDeferredTextBytes || !t_texts.empty()) {
    texts.clear();
    return;
  }
  t_texts.swap(texts);
}

void free_deferred() noexcept {
  free_deferred_trees();
  t_texts.clear();
}

}  // namespace tarnwick::python
