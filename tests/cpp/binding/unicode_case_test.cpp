// Full Unicode case mapping: letters of every script change, mappings that
// change the length of the text apply, and bytes that are not UTF-8 stay.

#include "unicode_case.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace tarnwick {
namespace {

struct CaseMapping {
  const char* name;
  std::string_view text;
  std::string_view lower;
  std::string_view upper;
};

void PrintTo(const CaseMapping& c, std::ostream* os) { *os << c.name; }

const CaseMapping kMappings[] = {
    {"ascii", "SeLeCt_1", "select_1", "SELECT_1"},
    {"latin_diaeresis",
     "\xC3\x84"
     "B\xC3\xB6",
     "\xC3\xA4"
     "b\xC3\xB6",
     "\xC3\x84"
     "B\xC3\x96"},
    {"greek", "\xCE\xA3\xCF\x83", "\xCF\x83\xCF\x83", "\xCE\xA3\xCE\xA3"},
    {"cyrillic", "\xD0\x96\xD0\xB6", "\xD0\xB6\xD0\xB6", "\xD0\x96\xD0\x96"},
    // U+0130 lower-cases to "i" followed by U+0307; U+00DF upper-cases to "SS".
    {"dotted_capital_i", "\xC4\xB0", "i\xCC\x87", "\xC4\xB0"},
    {"sharp_s", "\xC3\x9F", "\xC3\x9F", "SS"},
    // A four-byte letter (U+10400 DESERET CAPITAL LONG I and its small form U+10428).
    {"supplementary", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", "\xF0\x90\x90\x80"},
    {"no_case", "\xE4\xB8\xAD_9", "\xE4\xB8\xAD_9", "\xE4\xB8\xAD_9"},
    {"invalid_bytes_kept",
     "A\xFF\xC3"
     "B",
     "a\xFF\xC3"
     "b",
     "A\xFF\xC3"
     "B"},
    {"overlong_kept",
     "\xC0\x81"
     "a",
     "\xC0\x81"
     "a",
     "\xC0\x81"
     "A"},
    {"empty", "", "", ""},
};

class UnicodeCase : public ::testing::TestWithParam<CaseMapping> {};

TEST_P(UnicodeCase, LowerAndUpper) {
  const CaseMapping& c = GetParam();
  EXPECT_EQ(unicode_lower(c.text), c.lower);
  EXPECT_EQ(unicode_upper(c.text), c.upper);
}

INSTANTIATE_TEST_SUITE_P(Mappings, UnicodeCase, ::testing::ValuesIn(kMappings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
