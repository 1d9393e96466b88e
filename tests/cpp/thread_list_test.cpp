// Two lists of one element type and kept size, told apart by their tags:
// each hands back to its own takers only.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "thread_list.h"

namespace tarnwick {
namespace {

struct FirstUse {};
struct SecondUse {};
using FirstList = ThreadList<FirstUse, int, 64>;
using SecondList = ThreadList<SecondUse, int, 64>;

TEST(ThreadList, ListsWithTheirOwnTagsDoNotShareRoom) {
  std::vector<int> first = FirstList::take();
  first.reserve(32);
  FirstList::give_back(std::move(first));

  std::vector<int> second = SecondList::take();
  EXPECT_EQ(second.capacity(), 0U) << "the other use's room is not handed out";
  SecondList::give_back(std::move(second));

  std::vector<int> again = FirstList::take();
  EXPECT_TRUE(again.empty());
  EXPECT_GE(again.capacity(), 32U) << "a use gets back the room it gave";
  FirstList::give_back(std::move(again));
}

}  // namespace
}  // namespace tarnwick
