// Folding an identifier's name by a case rule.
#include "optimizer/identifier_case.h"
#include "expressions/nodes/shared_records.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarnwick {
namespace {

using R = IdentifierCaseRule;

// Folds one identifier per row by a case rule and compares the new name with the expected bytes,
// then checks that the other members came through unchanged. The quoted flag matters only to the
// unquoted rules: the "all" rules fold quoted names too, and keep folds neither.
TEST(IdentifierCase, ByRule) {
  struct Case {
    const char* name;
    bool quoted;
    R rule;
    const char* folded;
  };
  const std::vector<Case> cases = {
      {"MyTable", false, R::lower_unquoted, "mytable"},
      {"MyTable", true, R::lower_unquoted, "MyTable"},
      {"MyTable", true, R::lower_all, "mytable"},
      {"MyTable", true, R::upper_all, "MYTABLE"},
      {"MyTable", true, R::upper_unquoted, "MyTable"},
      {"stra\xC3\x9F"
       "e",
       false, R::upper_unquoted, "STRASSE"},  // the length grows
      {"MyTable", false, R::keep, "MyTable"},
      {"MyTable", true, R::keep, "MyTable"},
      {"", false, R::lower_all, ""},
      {"", true, R::upper_all, ""},
      // A capital sigma ending a word lower-cases to the final sigma.
      {"\xCE\x9F\xCE\xA3", false, R::lower_unquoted, "\xCE\xBF\xCF\x82"},
      {"\xCE\xA3\xCE\x9F", false, R::lower_unquoted, "\xCF\x83\xCE\xBF"},
      {"\xCE\xA3", false, R::lower_unquoted, "\xCF\x83"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The comment and the span hold non-default values on purpose. With empty ones, a fold that
    // built a fresh identifier and dropped them would still pass the checks below.
    ast::Identifier id{c.name, c.quoted, {"comment"}, Span{1, 2, 3, 4}};
    const ast::Identifier folded = fold_identifier_case(id, c.rule);
    EXPECT_EQ(folded.name, c.folded);
    EXPECT_EQ(folded.quoted, c.quoted);
    EXPECT_EQ(folded.trailing_comments, id.trailing_comments);
    EXPECT_EQ(folded.span, id.span);
  }
}

}  // namespace
}  // namespace tarnwick
