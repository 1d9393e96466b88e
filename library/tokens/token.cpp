/*
 * Frees what the heap and boxed text forms own.
 */
#include "tokens/token.h"

namespace tarnwick {

void TokenText::release_owned() noexcept {
  if (form() == kHeap) {
    delete[] pointer();
  } else {
    // Also destroys the inner text and both comment lists.
    delete box();
  }
}

}  // namespace tarnwick
