// Texts of schema lookup errors and of column-resolution reasons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error.h"
#include "schema/schema_error.h"

namespace tarnwick {
namespace {

// Compares the text of each listed schema error kind and column-resolution reason with its exact
// wording. Both tests walk a table of cases and let the formatter write into a string that starts
// empty, so any change of wording fails here.
TEST(SchemaErrorText, EveryKind) {
  using K = SchemaErrorKind;
  struct Case {
    // A kind fills in just the fields its text needs and leaves the others empty or 0.
    // NestingDepthMismatch uses the two numbers, expected first: 3, 2 reads "expected 3, got 2".
    SchemaError error;
    const char* text;
  };
  const std::vector<Case> cases = {
      {{K::TableNotFound, "t", "", "", "", 0, 0}, "Table not found: t"},
      {{K::AmbiguousTable, "t", "", "a.t, b.t", "", 0, 0},
       "Ambiguous table: t matches multiple tables: a.t, b.t"},
      // The column comes first although the error holds the table first.
      {{K::ColumnNotFound, "t", "c", "", "", 0, 0}, "Column not found: c in table t"},
      {{K::NestingDepthMismatch, "", "", "", "", 3, 2}, "Schema nesting depth mismatch: expected 3, got 2"},
      {{K::InvalidStructure, "", "", "", "not a mapping", 0, 0}, "Invalid schema structure: not a mapping"},
  };
  for (const auto& c : cases) {
    std::string out;
    format_schema_error(c.error, out);
    EXPECT_EQ(out, c.text);
  }
}

TEST(ResolutionReasonText, EveryReason) {
  struct Case {
    // The text depends on the reason alone; no column or table name goes into it.
    ColumnResolutionReason reason;
    const char* text;
  };
  const std::vector<Case> cases = {
      {ColumnResolutionReason::NotFound, "not found"},
      {ColumnResolutionReason::Indeterminate,
       "indeterminate because an output wildcard could not be expanded"},
      {ColumnResolutionReason::Ambiguous, "ambiguous"},
  };
  for (const auto& c : cases) {
    std::string out;
    format_resolution_reason(c.reason, out);
    EXPECT_EQ(out, c.text);
  }
}

}  // namespace
}  // namespace tarnwick
