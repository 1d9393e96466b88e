// Stack extension for deep recursion.
//
// The parser, the generator, the transform engine, the tree walks and the
// copy, comparison and destruction of trees are recursive. Before each level
// they call `grow_stack(fn)`: when less than `kRedZone` bytes of the current
// stack remain, `fn` runs on a freshly allocated `kSegmentSize` stack segment,
// otherwise it runs in place. Recursion depth is thus bounded by memory and by
// the depth guards, never by the size of the thread's own stack.
//
// No C++ exception crosses a segment boundary: an exception thrown on a
// segment (only std::bad_alloc can occur in this library) is caught at the
// segment's base and rethrown on the caller's stack.
#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace tarnwick::stack {

inline constexpr std::size_t kRedZone = std::size_t{1} << 20;      // 1 MiB
inline constexpr std::size_t kSegmentSize = std::size_t{8} << 20;  // 8 MiB

namespace detail {
// Lowest usable address of the stack the current thread is running on (its
// own stack, or the segment it was moved to); null until the thread's first
// look.
extern constinit thread_local char* t_stack_low;
// The thread's first look at its bounds; out of line and cold, so that the
// common check (a load and a compare, made at every level of every
// recursion) sets up no frame for it.
char* first_stack_low();
}  // namespace detail

// Bytes of stack left below the caller's frame on the current stack.
// Inlined into its callers, so that the stack pointer read is theirs.
[[gnu::always_inline]] inline std::size_t remaining() {
  char* low = detail::t_stack_low;
  if (low == nullptr) [[unlikely]]
    low = detail::first_stack_low();
  char* here;
#if defined(__x86_64__)
  asm("mov %%rsp, %0" : "=r"(here));
#elif defined(__aarch64__)
  asm("mov %0, sp" : "=r"(here));
#else
  here = static_cast<char*>(__builtin_frame_address(0));
#endif
  return here > low ? static_cast<std::size_t>(here - low) : 0;
}

namespace detail {
// Runs `thunk(arg)` on a new stack segment and returns when it has finished.
void run_on_new_segment(void (*thunk)(void*), void* arg);
}  // namespace detail

namespace detail {
// The switch onto a new segment, out of line so that the frames of the
// recursive callers (where grow_stack is inlined) hold none of its state.
template <class F>
[[gnu::noinline]] decltype(auto) grow_on_new_segment(F&& fn) {
  using R = std::invoke_result_t<F&&>;
  struct Frame {
    F* fn;
    std::exception_ptr error;
    std::conditional_t<
        std::is_void_v<R>, char,
        std::optional<std::conditional_t<std::is_reference_v<R>, std::remove_reference_t<R>*, R>>>
        result;
  } frame{&fn, nullptr, {}};
  detail::run_on_new_segment(
      [](void* p) {
        auto* f = static_cast<Frame*>(p);
        try {
          if constexpr (std::is_void_v<R>) {
            std::forward<F> (*f->fn)();
          } else if constexpr (std::is_reference_v<R>) {
            f->result.emplace(&std::forward<F>(*f->fn)());
          } else {
            f->result.emplace(std::forward<F>(*f->fn)());
          }
        } catch (...) {
          f->error = std::current_exception();
        }
      },
      &frame);
  if (frame.error) std::rethrow_exception(frame.error);
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_reference_v<R>) {
    return static_cast<R>(**frame.result);
  } else {
    return static_cast<R>(std::move(*frame.result));
  }
}
}  // namespace detail

template <class F>
decltype(auto) grow_stack(F&& fn) {
  if (remaining() >= kRedZone) [[likely]] {
    return std::forward<F>(fn)();
  }
  return detail::grow_on_new_segment(std::forward<F>(fn));
}

}  // namespace tarnwick::stack
