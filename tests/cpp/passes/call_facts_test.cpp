// A row that runs only where the statement holds a call of the names it
// changes still sees a call that an earlier rewrite of the same transpile
// brought in: what that rewrite reports it added keeps the facts true.
// MySQL's CHAR(n) is written as the target's CHR(n) before the row that
// writes CHR's codes for SQLite's family runs; the statement as read holds
// no call named CHR.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "entries/entries.h"
#include "entries/transpile.h"
#include "tree/budget.h"

namespace tarnwick {
namespace {

using D = DialectType;

struct BroughtInCase {
  D write;
  std::string_view want;  // the written statement, or the error's text
};

std::string written(std::string_view sql, D read, D write) {
  TranspileOptions options;
  options.unsupported_level = ErrorLevel::Raise;
  auto r = transpile_sql(dialect_of_type(read), sql, dialect_of_type(write), options);
  if (!r.ok()) return r.error().to_string();
  return r->size() == 1 ? r->front() : std::string("(not one statement)");
}

TEST(CallNameFacts, ACallAnEarlierRewriteBroughtInIsSeenByALaterRow) {
  // Were CHAR of CHR's class, the call as read would admit the row itself.
  ASSERT_EQ(call_name_classes({"CHAR"}) & call_name_classes({"CHR"}), 0U);
  const BroughtInCase cases[] = {
      {D::DuckDB, "SELECT CASE WHEN ROUND(a) >= 0 THEN CHR(CAST(ROUND(a) AS INT)) END FROM t"},
      {D::PostgreSQL,
       "Unsupported: CHR of a code known only at run time (the text holds no character 0) "
       "is not supported in postgresql"},
  };
  for (const BroughtInCase& c : cases) {
    EXPECT_EQ(written("SELECT CHAR(a) FROM t", D::MySQL, c.write), c.want) << dialect_name(c.write);
  }
}

}  // namespace
}  // namespace tarnwick
