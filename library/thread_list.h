// A list whose capacity each thread reuses: taken empty, handed back when
// its user is done with it.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace tarnwick {

// Each use names its own `Tag` (a type declared for that use alone): the
// thread's list belongs to the (Tag, T, kKept) triple, so two uses with the
// same element type and size never hand each other their lists.
template <class Tag, class T, std::size_t kKept>
struct ThreadList {
  // An empty list with the capacity of the last one the thread gave back
  // (none when a list is already out, as in a use inside a use).
  static std::vector<T> take() { return std::exchange(held(), {}); }

  // Clears `list` and keeps its capacity for the thread's next take; a list
  // that grew past `kKept` elements is freed instead, so that one large
  // input is not held by the thread for good.
  static void give_back(std::vector<T>&& list) noexcept {
    list.clear();
    if (list.capacity() > kKept) {
      std::vector<T>().swap(list);
      return;
    }
    std::vector<T>& buffer = held();
    if (list.capacity() <= buffer.capacity()) return;
    buffer = std::move(list);
  }

 private:
  static std::vector<T>& held() {
    thread_local std::vector<T> buffer;
    return buffer;
  }
};

}  // namespace tarnwick
