// ASCII case folding: only A-Z / a-z change; the bytes next to the letter
// ranges and every byte of a multi-byte UTF-8 character stay as they are
// (including bytes >= 0x80, which are negative as plain `char`).

#include "text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace tarnwick {
namespace {

struct FoldCase {
  const char* name;
  std::string_view text;
  std::string_view lower;
  std::string_view upper;
};

void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }

const FoldCase kFoldCases[] = {
    {"mixed_letters", "SeLeCt_1", "select_1", "SELECT_1"},
    {"range_edges", "@AZ[`az{", "@az[`az{", "@AZ[`AZ{"},
    {"utf8_letters_unchanged", "\xC3\xA9\xC3\x89", "\xC3\xA9\xC3\x89", "\xC3\xA9\xC3\x89"},
    {"high_bytes_unchanged", "\x80\xC1\xDA\xE1\xFA\xFF", "\x80\xC1\xDA\xE1\xFA\xFF",
     "\x80\xC1\xDA\xE1\xFA\xFF"},
    {"empty", "", "", ""},
};

class Folding : public ::testing::TestWithParam<FoldCase> {};

TEST_P(Folding, CopiesBuffersAndWordEqualityAgree) {
  const FoldCase& c = GetParam();
  EXPECT_EQ(ascii_lower(c.text), c.lower);
  EXPECT_EQ(ascii_upper(c.text), c.upper);
  char buffer[16];
  EXPECT_EQ(fold_lower_into(c.text, buffer), c.lower);
  EXPECT_EQ(fold_upper_into(c.text, buffer), c.upper);
  EXPECT_TRUE(word_equal(c.text, c.lower));
  EXPECT_TRUE(word_equal(c.upper, c.text));
}

INSTANTIATE_TEST_SUITE_P(Text, Folding, ::testing::ValuesIn(kFoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Folding, CodePointsOutsideAsciiStayUnchanged) {
  EXPECT_EQ(fold_lower(U'Q'), U'q');
  EXPECT_EQ(fold_upper(U'q'), U'Q');
  EXPECT_EQ(fold_lower(U'\u00C9'), U'\u00C9');  // É
  EXPECT_EQ(fold_upper(U'\u00E9'), U'\u00E9');  // é
  EXPECT_EQ(fold_lower(U'\uFF21'), U'\uFF21');  // fullwidth A
}

TEST(Folding, WordEqualityNeedsSameLengthAndSameNonLetters) {
  EXPECT_FALSE(word_equal("ab", "abc"));
  EXPECT_FALSE(word_equal("a_b", "a-b"));
  EXPECT_FALSE(word_equal("@", "`"));  // neighbours of A and a, not letters
  EXPECT_FALSE(word_equal("[", "{"));  // neighbours of Z and z, not letters
  EXPECT_FALSE(word_equal("\xC3\xA9", "\xC3\x89"));
}

}  // namespace
}  // namespace tarnwick
