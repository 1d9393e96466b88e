// The labels of parameterized cases become ctest names: they must be one
// line, must not end in a backslash (which would join the name to the next
// one in ctest's list) and must keep the text readable.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/support.h"

namespace tarnwick {
namespace {

TEST(CaseLabels, AreOneReadableLineWithoutATrailingBackslash) {
  struct Row {
    std::optional<DialectType> dialect;
    std::string text;
    std::string label;
  };
  const Row rows[] = {
      {DialectType::Generic, "SELECT 1", "generic: SELECT 1"},
      {std::nullopt, "a", "(none): a"},
      {DialectType::BigQuery, "SELECT 'é'", "bigquery: SELECT 'é'"},
      {DialectType::Generic, "a\n\tb", "generic: a\\n\\tb"},
      {DialectType::Generic, "'a\\", "generic: 'a\\x5c"},
      {DialectType::Generic, std::string("x\0y\x1f\x7f", 5), "generic: x\\x00y\\x1f\\x7f"},
  };
  for (const Row& r : rows) {
    const std::string label = test_support::case_label(r.dialect, r.text);
    EXPECT_EQ(label, r.label);
    EXPECT_EQ(label.find('\n'), std::string::npos) << label;
    EXPECT_NE(label.back(), '\\') << label;
  }
}

}  // namespace
}  // namespace tarnwick
