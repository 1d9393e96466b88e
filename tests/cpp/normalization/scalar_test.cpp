// The scalar rules given calls directly, and the builders they share. The
// calls written for another dialect through transpile are the cases of
// tests/data/cases/normalization_scalar_calls.txt.
#include <gtest/gtest.h>

#include <string>

#include "dialects/mod.h"
#include "generator/core/generator.h"
#include "normalization/scalar_builders.h"
#include "normalization/scalar_dispatch.h"
#include "support/support.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;

// Calls that no parser leaves as plain calls, given to the rule directly.
TEST(ScalarRules, RewriteCallsBuiltByOtherSteps) {
  struct Direct {
    const char* name;
    // Every row uses ByName, so the function name in the call selects the rewrite.
    ScalarRule rule;
    D read;
    D write;
    const char* expected;
  };
  const Direct cases[] = {
      // A set has no duplicates.
      {"COLLECT_SET", ScalarRule::ByName, D::Spark, D::DuckDB, "ARRAY_AGG(DISTINCT x)"},
      {"COLLECT_SET", ScalarRule::ByName, D::Spark, D::Trino, "SET_AGG(x)"},
      {"STDDEV", ScalarRule::ByName, D::Generic, D::ClickHouse, "stddevSamp(x)"},
      {"JSON_EXTRACT", ScalarRule::ByName, D::Generic, D::Spark, "GET_JSON_OBJECT(x, '$.a')"},
  };
  for (const Direct& d : cases) {
    std::vector<Expression> args;
    args.push_back(make_column("x"));
    // The string_view makes this compare characters; == on two const char pointers would compare
    // addresses.
    if (std::string_view(d.name) == "JSON_EXTRACT") {
      std::vector<Expression> inner;
      inner.push_back(make_column("x"));
      // The call becomes JSON_EXTRACT(TRY(x), '$.a'). The expected Spark text has no TRY, so the
      // rule has to take x out of the wrapper.
      args[0] = make_named_function("TRY", std::move(inner));
      args.push_back(make_string_literal("$.a"));
    }
    const NormalizationContext c{true, d.read, d.write, nullptr};
    auto out = normalize_scalar(d.rule, make_named_function(d.name, std::move(args)), c);
    // ASSERT stops the test here, because the next step dereferences the result and must not do so
    // on an error.
    ASSERT_TRUE(out.ok()) << d.name;
    auto text = generate_sql(dialect_for_type(d.write), *out);
    ASSERT_TRUE(text.ok()) << d.name;
    EXPECT_EQ(*text, d.expected) << d.name;
  }
}

TEST(ScalarBuilders, ReadUnsignedLiteralsAndDateStyles) {
  // A leading plus is accepted, and the range ends at 4294967295, which is 2^32 - 1.
  EXPECT_EQ(literal_as_u32(make_number_literal(std::string("+7"))), std::optional<std::uint32_t>(7));
  EXPECT_EQ(literal_as_u32(make_number_literal(std::string("4294967295"))),
            std::optional<std::uint32_t>(4294967295u));
  // Each text is refused for its own reason: a minus sign, a fraction even though it is zero, a
  // value one past the 32-bit maximum, and a sign without digits.
  for (const char* bad : {"-7", "7.0", "4294967296", "+"}) {
    EXPECT_EQ(literal_as_u32(make_number_literal(std::string(bad))), std::nullopt) << bad;
  }
  // Digits are not enough: a string literal holding 7 gives nullopt.
  EXPECT_EQ(literal_as_u32(make_string_literal("7")), std::nullopt);
  // A style number without a format gives nullopt, while 126 and 127 share one result.
  EXPECT_EQ(tsql_style_date_format(106), std::nullopt);
  EXPECT_EQ(tsql_style_date_format(126), tsql_style_date_format(127));
  EXPECT_EQ(tsql_style_date_format(112), std::optional<std::string_view>("yyyyMMdd"));
}

}  // namespace
}  // namespace tarnwick
