// Oracle's listed table partitions read into the nodes the MySQL reader
// makes (the tables written for Oracle, crossed to MySQL and back, are cases
// of tests/data/cases/parser_oracle_partitions.txt); the MySQL reader keeps
// its own form.
#include <gtest/gtest.h>

#include <string>

#include "dialect_type.h"
#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;
using dialect_cases::transpiled;

// VALUES without IN is Oracle's list form only: the MySQL reader keeps
// requiring IN (or the bare value list).
TEST(OraclePartitions, MySqlStillRequiresInAfterValues) {
  EXPECT_NE(
      transpiled("CREATE TABLE t (a INT) PARTITION BY LIST (a) (PARTITION p1 VALUES (1))", D::MySQL, D::MySQL)
          .rfind("Parse error", 0),
      std::string::npos);
}

}  // namespace
}  // namespace tarnwick
