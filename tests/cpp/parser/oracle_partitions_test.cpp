// Oracle's listed table partitions read into the nodes the MySQL reader
// makes, so a table written for Oracle reads back and crosses to MySQL:
// each case is read in Oracle, written for Oracle (the text as read), read
// again, written for MySQL, and the MySQL text brought back to Oracle.
#include <gtest/gtest.h>

#include <string>

#include "dialect_type.h"
#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;
using dialect_cases::transpiled;

struct PartitionCase {
  const char* name;
  const char* oracle;
  const char* mysql;
};
void PrintTo(const PartitionCase& c, std::ostream* os) { *os << c.name; }

class OraclePartitions : public ::testing::TestWithParam<PartitionCase> {};

TEST_P(OraclePartitions, ReadWriteAndCrossToMySql) {
  const PartitionCase& c = GetParam();
  const std::string oracle = transpiled(c.oracle, D::Oracle, D::Oracle, ErrorLevel::Raise);
  EXPECT_EQ(oracle, c.oracle);
  EXPECT_EQ(transpiled(oracle, D::Oracle, D::Oracle, ErrorLevel::Raise), c.oracle);
  const std::string mysql = transpiled(c.oracle, D::Oracle, D::MySQL, ErrorLevel::Raise);
  EXPECT_EQ(mysql, c.mysql);
  EXPECT_EQ(transpiled(mysql, D::MySQL, D::Oracle, ErrorLevel::Raise), c.oracle);
}

const PartitionCase kPartitions[] = {
    {"range_with_open_bound",
     "CREATE TABLE t (a INT) PARTITION BY RANGE (a) (PARTITION p1 VALUES LESS THAN (10), PARTITION p2 VALUES "
     "LESS THAN (MAXVALUE))",
     "CREATE TABLE t (a INT) PARTITION BY RANGE (a) (PARTITION p1 VALUES LESS THAN (10), PARTITION p2 VALUES "
     "LESS THAN (MAXVALUE))"},
    // Two keys bound together: LESS THAN both values, not a [lower, upper)
    // range between them.
    {"range_on_two_columns",
     "CREATE TABLE t (a INT, b INT) PARTITION BY RANGE (a, b) (PARTITION p1 VALUES LESS THAN (10, 20))",
     "CREATE TABLE t (a INT, b INT) PARTITION BY RANGE (a, b) (PARTITION p1 VALUES LESS THAN (10, 20))"},
    {"list_without_in",
     "CREATE TABLE t (a INT) PARTITION BY LIST (a) (PARTITION p1 VALUES (1, 2), PARTITION p2 VALUES (3))",
     "CREATE TABLE t (a INT) PARTITION BY LIST (a) (PARTITION p1 VALUES IN (1, 2), PARTITION p2 VALUES IN "
     "(3))"},
    {"list_of_strings",
     "CREATE TABLE t (r VARCHAR2(2)) PARTITION BY LIST (r) (PARTITION pe VALUES ('E', 'W'))",
     "CREATE TABLE t (r VARCHAR(2)) PARTITION BY LIST (r) (PARTITION pe VALUES IN ('E', 'W'))"},
};
INSTANTIATE_TEST_SUITE_P(Tables, OraclePartitions, ::testing::ValuesIn(kPartitions),
                         [](const auto& info) { return std::string(info.param.name); });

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
