// A DELETE whose table has an alias keeps its form for MySQL where it sorts
// or limits its rows: MySQL's form naming the target before FROM takes
// neither ORDER BY nor LIMIT, and its DELETE takes the alias after the table.
// (Kept out of the case files: the targets checked by outside grammars read
// no ORDER BY in a DELETE, which is no concern of this form.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entries/entries.h"
#include "entries/transpile.h"

namespace tarnwick {
namespace {

using D = DialectType;

std::string written(const char* sql) {
  TranspileOptions options;
  options.unsupported_level = ErrorLevel::Raise;
  auto r = transpile_sql(dialect_of_type(D::SQLite), sql, dialect_of_type(D::MySQL), options);
  if (!r.ok()) return r.error().to_string();
  std::string out;
  for (const std::string& s : *r) out += s;
  return out;
}

TEST(DeleteTargetForm, SortedOrLimitedDeleteKeepsItsAliasAfterTheTable) {
  EXPECT_EQ(written("DELETE FROM t AS x WHERE x.a = 1 ORDER BY x.b LIMIT 2"),
            "DELETE FROM t AS x WHERE x.a = 1 ORDER BY x.b LIMIT 2");
  EXPECT_EQ(written("DELETE FROM t AS x WHERE x.a = 1 LIMIT 2"), "DELETE FROM t AS x WHERE x.a = 1 LIMIT 2");
  // Without either, the target is named before FROM.
  EXPECT_EQ(written("DELETE FROM t AS x WHERE x.a = 1"), "DELETE x FROM t AS x WHERE x.a = 1");
}

}  // namespace
}  // namespace tarnwick
