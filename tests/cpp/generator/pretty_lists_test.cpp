// The pretty layout of calls, tuples and arrays: a list is broken over lines
// exactly when the one-line texts of its items add up to more than the line
// width, however long an item is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dialects/mod.h"
#include "generator/core/generator.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

using D = DialectType;

std::string pretty_sql(const std::string& sql) {
  Result<Expression> tree = parse_one_sql(sql, D::Generic);
  EXPECT_TRUE(tree.ok()) << sql;
  if (!tree.ok()) return {};
  DialectSettings s = *dialect_for_type(D::Generic).settings;
  s.pretty = true;
  Generator g(std::make_shared<const DialectSettings>(std::move(s)));
  Status written = generate_guarded(g, *tree);
  return written.ok() ? g.output : "ERROR: " + written.error().to_string();
}

TEST(GeneratorPrettyLists, BrokenExactlyAboveTheWidth) {
  struct Form {
    const char* open;
    const char* close;
  };
  const Form forms[] = {{"FN(", ")"}, {"(", ") IS NULL"}, {"ARRAY[", "]"}};
  for (const Form& form : forms) {
    // Two names whose lengths add up to `total`.
    for (std::size_t total : {79u, 80u, 81u}) {
      const std::string sql =
          std::string(form.open) + std::string(40, 'a') + ", " + std::string(total - 40, 'b') + form.close;
      const std::string out = pretty_sql(sql);
      SCOPED_TRACE(sql);
      EXPECT_EQ(out.find('\n') != std::string::npos, total > 80) << out;
    }
    // A first item longer than the whole line.
    const std::string long_first = std::string(form.open) + std::string(100, 'c') + ", d" + form.close;
    EXPECT_NE(pretty_sql(long_first).find('\n'), std::string::npos) << long_first;
    const std::string short_items = std::string(form.open) + "c, d" + form.close;
    EXPECT_EQ(pretty_sql(short_items).find('\n'), std::string::npos) << short_items;
  }
}

// Each level of a deep nesting breaks; the innermost short list stays on
// one line.
TEST(GeneratorPrettyLists, DeepNestingBreaksEachLongLevel) {
  std::string sql = "FN(a, b)";
  for (int i = 0; i < 60; ++i) sql = "FN(" + sql + ", c" + std::to_string(i) + ")";
  const std::string out = pretty_sql(sql);
  ASSERT_EQ(out.rfind("ERROR", 0), std::string::npos) << out;
  EXPECT_NE(out.find("FN(a, b)"), std::string::npos);
  EXPECT_GE(std::count(out.begin(), out.end(), '\n'), 50);
}

}  // namespace
}  // namespace tarnwick
