// The shared reader of an interval's text of fields: the sign, the fields
// between the separators a caller allows, the one field that may carry a
// fraction, and the shapes it refuses.

#include "interval_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {
namespace {

// Passed as the fraction field when no field may carry a fraction; npos cannot equal the index of
// a real field.
constexpr std::size_t kNone = std::string_view::npos;

struct SplitCase {
  const char* name;
  std::string_view text;
  std::string_view separators;
  // Counted from zero: in "1 2:03:04.5" index 3 is 04.5, so its fraction is accepted.
  std::size_t fraction_field;
  bool read;  // false: the text is refused
  bool negative;
  // Fields are expected as written, without the sign but with leading zeros: "+4:05" gives 4 and
  // 05.
  std::vector<std::string_view> fields;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name for the parameter.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

// The edges to keep: one trailing separator is accepted but two are refused, as is an empty field
// inside the text. Empty text and a lone sign are read successfully with no fields, and "-" still
// sets negative.
const SplitCase kSplitCases[] = {
    {"colon_fields", "1:30", " :", kNone, true, false, {"1", "30"}},
    {"leading_spaces_and_minus", "  -2 3", " :", kNone, true, true, {"2", "3"}},
    {"plus_is_not_negative", "+4:05", " :", kNone, true, false, {"4", "05"}},
    {"one_trailing_separator", "1:30 ", " :", kNone, true, false, {"1", "30"}},
    {"two_trailing_separators", "1:30  ", " :", kNone, false, false, {}},
    {"dot_as_separator", "1.30", " :-.", kNone, true, false, {"1", "30"}},
    {"dot_not_allowed", "1.30", " :", kNone, false, false, {}},
    {"fraction_on_its_field", "1 2:03:04.5", " :", 3, true, false, {"1", "2", "03", "04.5"}},
    {"fraction_on_another_field", "1.5 2", " :", 1, false, false, {}},
    {"empty_field", "1::30", " :", kNone, false, false, {}},
    {"letters", "1 day", " :", kNone, false, false, {}},
    {"sign_alone", "-", " :", kNone, true, true, {}},
    {"empty", "", " :", kNone, true, false, {}},
};

class SplitIntervalText : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitIntervalText, ReadsSignAndFields) {
  const SplitCase& c = GetParam();
  const std::optional<IntervalTextFields> got = split_interval_text(c.text, c.separators, c.fraction_field);
  ASSERT_EQ(got.has_value(), c.read);
  // A refused text has no sign or fields to compare, and dereferencing the empty optional would be
  // undefined.
  if (!got) return;
  EXPECT_EQ(got->negative, c.negative);
  EXPECT_EQ(got->fields, c.fields);
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SplitIntervalText, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
