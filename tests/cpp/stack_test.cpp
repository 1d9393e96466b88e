// The stack layer: grow_stack runs in place while the stack is ample, and on
// a fresh segment when it runs low; results, references and exceptions come
// back across segments, and segments nest.

#include "stack.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

namespace tarnwick::stack {
namespace {

constexpr std::size_t kSmallStack = 256 * 1024;

// Runs `body` on a new thread with a 256 KiB stack (below the red zone, so
// every grow_stack there switches to a segment) and waits for it.
template <class F>
void on_small_stack(F body) {
  struct Call {
    F* body;
  } call{&body};
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, kSmallStack), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void* p) -> void* {
                  (*static_cast<Call*>(p)->body)();
                  return nullptr;
                },
                &call),
            0);
  pthread_attr_destroy(&attr);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
}

// Recursion that uses about 16 KiB of stack per level, each level through
// grow_stack; returns the number of levels (or throws at the bottom).
std::size_t deep(std::size_t n, bool throw_at_bottom, std::size_t* segments_seen) {
  volatile char frame[16 * 1024];
  frame[0] = static_cast<char>(n);
  frame[sizeof(frame) - 1] = frame[0];
  if (n == 0) {
    if (throw_at_bottom) throw std::runtime_error("bottom reached");
    return frame[sizeof(frame) - 1] == frame[0] ? 1 : 0;
  }
  std::size_t before = remaining();
  return grow_stack([&] {
    // A switch to a fresh segment shows as more stack left than before.
    if (remaining() > before) ++*segments_seen;
    return deep(n - 1, throw_at_bottom, segments_seen) + 1;
  });
}

TEST(Stack, RunsInPlaceWhileTheStackIsAmple) {
  ASSERT_GE(remaining(), kRedZone);
  std::size_t outside = remaining();
  std::size_t inside = grow_stack([] { return remaining(); });
  EXPECT_LE(inside, outside);
  EXPECT_LT(outside - inside, std::size_t{64} * 1024) << "ran somewhere else than in place";
  EXPECT_EQ(grow_stack([] { return 7; }), 7);
}

TEST(Stack, ResultsComeBackFromASegment) {
  int target = 1;
  bool moved_below = false, segment_ample = false, reference_same = false, value_ok = false,
       move_only_ok = false, void_ran = false, restored = false;
  on_small_stack([&] {
    moved_below = remaining() < kRedZone;
    segment_ample = grow_stack([] { return remaining(); }) > kSegmentSize - kRedZone;
    int& r = grow_stack([&]() -> int& { return target; });
    reference_same = &r == &target;
    value_ok = grow_stack([] { return std::string(100, 'x'); }) == std::string(100, 'x');
    std::unique_ptr<int> p = grow_stack([] { return std::make_unique<int>(42); });
    move_only_ok = p && *p == 42;
    grow_stack([&] { void_ran = true; });
    restored = remaining() < kRedZone;  // back on the thread's own stack
  });
  EXPECT_TRUE(moved_below) << "the test thread should start below the red zone";
  EXPECT_TRUE(segment_ample) << "grow_stack did not move to a fresh segment";
  EXPECT_TRUE(reference_same);
  EXPECT_TRUE(value_ok);
  EXPECT_TRUE(move_only_ok);
  EXPECT_TRUE(void_ran);
  EXPECT_TRUE(restored);
}

TEST(Stack, ExceptionsAreCarriedAcrossASegment) {
  std::string caught;
  bool usable_after = false;
  on_small_stack([&] {
    try {
      grow_stack([]() -> int { throw std::runtime_error("thrown on a segment"); });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    usable_after = grow_stack([] { return 5; }) == 5;
  });
  EXPECT_EQ(caught, "thrown on a segment");
  EXPECT_TRUE(usable_after);
}

TEST(Stack, SegmentsNestForDeepRecursion) {
  // 4096 levels of 16 KiB: 64 MiB of frames, far beyond the main thread's
  // stack, so the recursion runs over several nested segments.
  std::size_t segments = 0;
  EXPECT_EQ(deep(4096, false, &segments), 4097u);
  EXPECT_GE(segments, 4u);

  std::size_t thread_segments = 0;
  std::size_t levels = 0;
  on_small_stack([&] { levels = deep(4096, false, &thread_segments); });
  EXPECT_EQ(levels, 4097u);
  EXPECT_GE(thread_segments, 4u);
}

TEST(Stack, ExceptionFromTheDeepestSegmentReachesTheTop) {
  std::size_t segments = 0;
  std::string caught;
  try {
    deep(4096, true, &segments);
  } catch (const std::runtime_error& e) {
    caught = e.what();
  }
  EXPECT_EQ(caught, "bottom reached");
  EXPECT_GE(segments, 4u);
  EXPECT_GE(remaining(), kRedZone) << "the thread's own stack bounds were not restored";
}

}  // namespace
}  // namespace tarnwick::stack
