#include "stack.h"

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <cstdint>
#include <cstdlib>
#include <new>

// AddressSanitizer tracks the bounds of the stack each thread runs on; a
// switch to a segment it has not been told about looks like a wild stack
// access. Under ASan every switch is announced with the fiber-switch calls.
#if defined(__SANITIZE_ADDRESS__)
#define TW_STACK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TW_STACK_ASAN 1
#endif
#endif
#ifdef TW_STACK_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace tarnwick::stack {

namespace {

char* thread_stack_low() {
  pthread_attr_t attr;
  void* addr = nullptr;
  std::size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    pthread_attr_getstack(&attr, &addr, &size);
    std::size_t guard = 0;
    pthread_attr_getguardsize(&attr, &guard);
    pthread_attr_destroy(&attr);
    return static_cast<char*>(addr) + guard;
  }
  // Unknown bounds: assume a conservative 1 MiB + red zone below here.
  char* here = static_cast<char*>(__builtin_frame_address(0));
  return here - (kRedZone + (std::size_t{1} << 20));
}

struct SegmentCall {
  void (*thunk)(void*);
  void* arg;
  ucontext_t caller;
#ifdef TW_STACK_ASAN
  // The bounds of the stack the segment was entered from, for the switch back.
  const void* caller_bottom = nullptr;
  std::size_t caller_size = 0;
#endif
};

thread_local SegmentCall* t_call = nullptr;

void segment_entry() {
  SegmentCall* call = t_call;
#ifdef TW_STACK_ASAN
  __sanitizer_finish_switch_fiber(nullptr, &call->caller_bottom, &call->caller_size);
#endif
  call->thunk(call->arg);
#ifdef TW_STACK_ASAN
  // This segment is left for good: no fake-stack state to keep.
  __sanitizer_start_switch_fiber(nullptr, call->caller_bottom, call->caller_size);
#endif
  // Returning switches back to `caller` through uc_link.
}

}  // namespace

namespace detail {

constinit thread_local char* t_stack_low = nullptr;

[[gnu::noinline, gnu::cold]] char* first_stack_low() {
  t_stack_low = thread_stack_low();
  return t_stack_low;
}

}  // namespace detail

namespace detail {

void run_on_new_segment(void (*thunk)(void*), void* arg) {
  const std::size_t page = 4096;
  const std::size_t total = kSegmentSize + page;
  void* mem =
      mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mem == MAP_FAILED) throw std::bad_alloc();
  // The lowest page stays inaccessible so that an overrun faults instead of
  // writing into unrelated memory.
  mprotect(mem, page, PROT_NONE);
  char* base = static_cast<char*>(mem) + page;

  SegmentCall call{thunk, arg, {}};
  ucontext_t segment;
  getcontext(&segment);
  segment.uc_stack.ss_sp = base;
  segment.uc_stack.ss_size = kSegmentSize;
  segment.uc_link = &call.caller;
  makecontext(&segment, segment_entry, 0);

  SegmentCall* outer_call = t_call;
  (void)remaining();  // make sure the thread's own bounds are known first
  char* saved_low = detail::t_stack_low;
  t_call = &call;
  detail::t_stack_low = base;
#ifdef TW_STACK_ASAN
  void* fake_stack = nullptr;
  __sanitizer_start_switch_fiber(&fake_stack, base, kSegmentSize);
#endif
  swapcontext(&call.caller, &segment);
#ifdef TW_STACK_ASAN
  __sanitizer_finish_switch_fiber(fake_stack, nullptr, nullptr);
#endif
  detail::t_stack_low = saved_low;
  t_call = outer_call;
  munmap(mem, total);
}

}  // namespace detail

}  // namespace tarnwick::stack
