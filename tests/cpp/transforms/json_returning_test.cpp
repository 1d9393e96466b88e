// The callback that hands SQL/JSON constructors with a RETURNING type to the
// JSON rewrite, run through the transform engine.
#include <gtest/gtest.h>

#include <string>

#include "entries/entries.h"
#include "generator/core/generator.h"
#include "normalization/json.h"
#include "support/support.h"
#include "transforms/engine.h"
#include "transforms/shared/json_returning.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;

// Runs one PostgreSQL expression through parse, transform and print. Each stage that fails returns
// its error as text, so a broken case shows its reason in the EXPECT_EQ mismatch; the "parse
// error: " prefix tells bad input apart from a failed rewrite.
std::string rewritten(const char* sql) {
  Result<Expression> e = test_support::parse_expr(sql, D::PostgreSQL);
  if (!e.ok()) return "parse error: " + e.error().to_string();
  // The tree is moved in, so `e` must not be read after this call. The lambda takes each node by
  // value and hands it on by move.
  Result<Expression> out = transform(std::move(*e), [](Expression n) {
    return json_returning_callback(std::move(n), rewrite_json_returning);
  });
  if (!out.ok()) return "error: " + out.error().to_string();
  Result<std::string> text = generate_sql(dialect_of_type(D::PostgreSQL), *out);
  return text.ok() ? *text : "error: " + text.error().to_string();
}

TEST(JsonReturningCallback, ConstructorsWithReturningGoToTheRewrite) {
  struct Case {
    const char* input;
    const char* expected;
  };
  // RETURNING VARCHAR(100) becomes a CAST around the constructor, while RETURNING JSON or JSONB
  // goes away without one.
  const Case cases[] = {
      {"JSON_OBJECT('a': 1 RETURNING VARCHAR(100))", "CAST(JSON_OBJECT('a': 1) AS VARCHAR(100))"},
      {"JSON_ARRAY(1, 2 RETURNING JSONB)", "JSON_ARRAY(1, 2)"},
      // Nested constructors are each handed over, the inner one first.
      {"JSON_OBJECT('k': JSON_ARRAY(1 RETURNING TEXT) RETURNING JSON)",
       "JSON_OBJECT('k': CAST(JSON_ARRAY(1) AS TEXT))"},
      // Without RETURNING, and other nodes, nothing changes.
      {"JSON_OBJECT('a': 1)", "JSON_OBJECT('a': 1)"},
      {"CAST(x AS VARCHAR(10))", "CAST(x AS VARCHAR(10))"},
  };
  for (const Case& c : cases) EXPECT_EQ(rewritten(c.input), c.expected) << c.input;
}

TEST(JsonReturningCallback, AnErrorOfTheRewriteIsTheCallbacksError) {
  Result<Expression> e = test_support::parse_expr("JSON_ARRAY(1 RETURNING JSONB)", D::PostgreSQL);
  ASSERT_TRUE(e.ok());
  // Fails whatever it is given, so an error can only come from the rewrite having been called.
  JsonReturningRewrite refuse = [](Expression) -> Result<Expression> {
    return Error::unsupported("RETURNING", "tsql");
  };
  Result<Expression> out = json_returning_callback(std::move(*e), refuse);
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error().kind, ErrorKind::Unsupported);
  // A plain column must come back without reaching `refuse`; had it been called, this result would
  // be an error.
  Result<Expression> other = json_returning_callback(make_column("x"), refuse);
  EXPECT_TRUE(other.ok());
}

}  // namespace
}  // namespace tarnwick
