// Call tables built as a parent's rows plus changes: replaced, added and
// taken-back rows, change tables applied in turn, and the changes refused
// at compile time (a copy of the parent's row, a take-back of a row the
// parent lacks, unsorted rows), for the MySQL family's call rows.
#include <gtest/gtest.h>

#include <array>

#include "transforms/mysql/family_calls.h"

namespace tarnwick {
namespace {

using mysql_family::CallRow;
using mysql_family::kAny;
using mysql_family::with_changes;
using S = mysql_family::Shape;
using inherited_rows_detail::changes_sound;

constexpr std::array kParent = std::to_array<CallRow>({
    {"A", 0, kAny, S::Rename, "A1"},
    {"C", 1, 1, S::Rename, "C1"},
    {"E", 2, 2, S::Swap, "E1"},
});
constexpr std::array kChanges = std::to_array<CallRow>({
    {"B", 0, kAny, S::Rename, "B1"},  // added before a parent row
    {"C", 1, 2, S::Rename, "C2"},     // replaced
    {"E", 0, kAny, S::Keep, ""},      // taken back
    {"F", 0, kAny, S::Rand, ""},      // added after the last
});
constexpr std::array kMore = std::to_array<CallRow>({
    {"B", 0, kAny, S::Keep, ""},
    {"C", 1, 2, S::Rename, "C3"},
});

TEST(CallTableChanges, ReplacesAddsAndTakesBackRowsInKeyOrder) {
  constexpr const auto& rows = with_changes<kParent, kChanges>();
  constexpr std::array expected = std::to_array<CallRow>({
      {"A", 0, kAny, S::Rename, "A1"},
      {"B", 0, kAny, S::Rename, "B1"},
      {"C", 1, 2, S::Rename, "C2"},
      {"F", 0, kAny, S::Rand, ""},
  });
  static_assert(rows == expected);
  EXPECT_EQ(rows.size(), expected.size());
}

TEST(CallTableChanges, AppliesChangeTablesInTurn) {
  constexpr const auto& rows = with_changes<kParent, kChanges, kMore>();
  constexpr std::array expected = std::to_array<CallRow>({
      {"A", 0, kAny, S::Rename, "A1"},
      {"C", 1, 2, S::Rename, "C3"},
      {"F", 0, kAny, S::Rand, ""},
  });
  static_assert(rows == expected);
  EXPECT_EQ(rows.size(), expected.size());
}

TEST(CallTableChanges, RefusesCopiesStrayTakeBacksAndUnsortedRows) {
  constexpr std::array copy = std::to_array<CallRow>({{"C", 1, 1, S::Rename, "C1"}});
  constexpr std::array stray = std::to_array<CallRow>({{"D", 0, kAny, S::Keep, ""}});
  constexpr std::array unsorted =
      std::to_array<CallRow>({{"Z", 0, kAny, S::Rand, ""}, {"B", 0, kAny, S::Rand, ""}});
  static_assert(changes_sound(kParent, kChanges));
  static_assert(!changes_sound(kParent, copy));
  static_assert(!changes_sound(kParent, stray));
  static_assert(!changes_sound(kParent, unsorted));
  SUCCEED();
}

}  // namespace
}  // namespace tarnwick
