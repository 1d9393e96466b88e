// ASCII case folding: only A-Z / a-z change; the bytes next to the letter
// ranges and every byte of a multi-byte UTF-8 character stay as they are
// (including bytes >= 0x80, which are negative as plain `char`).

#include "text.h"

#include <gtest/gtest.h>

#include "json_string.h"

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

// The one UTF-8 decoder: well-formed characters of each length, and every
// kind of malformed bytes as length 0; the encoder writes back what it read.
TEST(Utf8, DecodesWellFormedCharactersOnly) {
  struct Case {
    const char* name;
    std::string bytes;
    char32_t code_point;
    std::size_t length;
  };
  const Case cases[] = {
      {"ascii", "a", U'a', 1},
      {"two_bytes", "\xC3\xA9", 0xE9, 2},
      {"three_bytes", "\xE2\x82\xAC", 0x20AC, 3},
      {"four_bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
      {"largest", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"stray_continuation", "\x80", 0, 0},
      {"overlong_two", "\xC0\xAF", 0, 0},
      {"overlong_three", "\xE0\x80\xAF", 0, 0},
      {"overlong_four", "\xF0\x80\x80\xAF", 0, 0},
      {"surrogate", "\xED\xA0\x80", 0, 0},
      {"past_the_last", "\xF4\x90\x80\x80", 0, 0},
      {"cut_short", "\xE2\x82", 0, 0},
      {"bad_continuation", "\xC3\x41", 0, 0},
  };
  for (const Case& c : cases) {
    const Utf8Char got = decode_utf8_char(c.bytes, 0);
    EXPECT_EQ(got.length, c.length) << c.name;
    if (c.length == 0) continue;
    EXPECT_EQ(got.code_point, c.code_point) << c.name;
    std::string back;
    append_utf8(back, got.code_point);
    EXPECT_EQ(back, c.bytes) << c.name;
  }
}

TEST(HexDigits, BothCasesAndNothingElse) {
  for (char c : std::string("0123456789abcdefABCDEF")) EXPECT_TRUE(is_hex_digit(c)) << c;
  for (char c : std::string("gG/:@`x ")) EXPECT_FALSE(is_hex_digit(c)) << c;
  EXPECT_EQ(hex_digit_value('7'), 7);
  EXPECT_EQ(hex_digit_value('b'), 11);
  EXPECT_EQ(hex_digit_value(U'F'), 15);
  EXPECT_EQ(hex_digit_value('g'), -1);
}

// The neighbours of each range stay outside it, and so does every byte of
// a multi-byte character, negative as plain `char`.
TEST(AsciiClasses, DigitsAndLettersOnlyWithinTheirRanges) {
  struct Case {
    char c;
    bool digit;
    bool letter;
  };
  const Case cases[] = {{'/', false, false}, {'0', true, false},     {'9', true, false},
                        {':', false, false}, {'@', false, false},    {'A', false, true},
                        {'Z', false, true},  {'[', false, false},    {'`', false, false},
                        {'a', false, true},  {'z', false, true},     {'{', false, false},
                        {'_', false, false}, {'\xC3', false, false}, {'\xA9', false, false}};
  for (const Case& k : cases) {
    EXPECT_EQ(is_ascii_digit(k.c), k.digit) << int(k.c);
    EXPECT_EQ(is_ascii_letter(k.c), k.letter) << int(k.c);
    EXPECT_EQ(is_ascii_alnum(k.c), k.digit || k.letter) << int(k.c);
    EXPECT_EQ(is_ascii_alnum(static_cast<unsigned char>(k.c)), k.digit || k.letter) << int(k.c);
  }
  // A code point whose low byte is an ASCII letter or digit is neither.
  EXPECT_FALSE(is_ascii_letter(U'\u0141'));
  EXPECT_FALSE(is_ascii_digit(U'\u0130'));
  EXPECT_TRUE(is_ascii_alnum(U'q'));
}

// The JSON string of a text: the quote and the backslash escaped, the
// control characters with JSON's short escapes where it has one and \u00XX
// otherwise (a NUL among them), and the bytes of UTF-8 characters and DEL
// passed through.
TEST(JsonString, EscapesQuotesBackslashesAndControlCharacters) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  const Case cases[] = {
      {"", R"("")"},
      {R"(a"b\c)", R"("a\"b\\c")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string_view("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"Zo\xc3\xab \x7f", "\"Zo\xc3\xab \x7f\""},
  };
  for (const Case& c : cases) {
    std::string out = "prefix:";
    append_json_string(out, c.in);
    EXPECT_EQ(out, "prefix:" + std::string(c.out)) << c.out;
  }
}

}  // namespace
}  // namespace tarnwick
