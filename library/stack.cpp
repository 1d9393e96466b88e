#include "stack.h"

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace tarnwick::stack {

namespace {

// Lowest usable address of the stack the current thread is running on: the
// thread's own stack, or the segment it was moved to.
thread_local char* t_stack_low = nullptr;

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
};

thread_local SegmentCall* t_call = nullptr;

void segment_entry() {
  SegmentCall* call = t_call;
  call->thunk(call->arg);
  // Returning switches back to `caller` through uc_link.
}

}  // namespace

std::size_t remaining() {
  if (t_stack_low == nullptr) [[unlikely]] {
    t_stack_low = thread_stack_low();
  }
  char* here = static_cast<char*>(__builtin_frame_address(0));
  return here > t_stack_low ? static_cast<std::size_t>(here - t_stack_low) : 0;
}

namespace detail {

void run_on_new_segment(void (*thunk)(void*), void* arg) {
  const std::size_t page = 4096;
  const std::size_t total = kSegmentSize + page;
  void* mem = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                   -1, 0);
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
  char* saved_low = t_stack_low;
  t_call = &call;
  t_stack_low = base;
  swapcontext(&call.caller, &segment);
  t_stack_low = saved_low;
  t_call = outer_call;
  munmap(mem, total);
}

}  // namespace detail

}  // namespace tarnwick::stack
