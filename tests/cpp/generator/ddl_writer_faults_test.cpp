// DDL and type writings that once changed the meaning of what was read or
// gave SQL that the target cannot read back: each statement is read in its
// dialect, written for a target, and compared with the expected text; when
// the target is the dialect read, the text must read back to the same tree.
#include <gtest/gtest.h>

#include <string>

#include "dialects/mod.h"
#include "generator/core/generator.h"
#include "parser/parse.h"
#include "support/roundtrip.h"

namespace tarnwick {
namespace {

using D = DialectType;

struct WriteCase {
  D read;
  D target;
  const char* sql;
  const char* written;
};

void expect_written(const WriteCase& c) {
  auto tree = parse_one_sql(c.sql, c.read);
  ASSERT_TRUE(tree.ok()) << c.sql << ": " << tree.error().to_string();
  auto text = generate_sql(dialect_for_type(c.target), *tree);
  ASSERT_TRUE(text.ok()) << c.sql << ": " << text.error().to_string();
  EXPECT_EQ(*text, c.written) << c.sql << " -> " << dialect_name(c.target);
  if (c.read != c.target) return;
  auto again = parse_one_sql(*text, c.read);
  ASSERT_TRUE(again.ok()) << *text << ": " << again.error().to_string();
  EXPECT_TRUE(test_support::equal_round_tripped(*tree, *again, c.target))
      << c.sql << test_support::first_difference(*tree, *again, c.target);
}

// BigQuery's TIMESTAMP is an instant (zoned); its civil time is DATETIME.
// Neither may turn into the other, in BigQuery or in another target.
TEST(DdlWriterFaults, BigQueryTimestampKeepsItsZone) {
  for (const WriteCase& c : {
           WriteCase{D::BigQuery, D::BigQuery, "CREATE TABLE t (ts TIMESTAMP, dt DATETIME)",
                     "CREATE TABLE t (ts TIMESTAMP, dt DATETIME)"},
           WriteCase{D::BigQuery, D::BigQuery, "SELECT CAST(x AS TIMESTAMP)", "SELECT CAST(x AS TIMESTAMP)"},
           WriteCase{D::BigQuery, D::PostgreSQL, "CREATE TABLE t (ts TIMESTAMP, dt DATETIME)",
                     "CREATE TABLE t (ts TIMESTAMPTZ, dt TIMESTAMP)"},
           WriteCase{D::BigQuery, D::DuckDB, "SELECT CAST(x AS TIMESTAMP)", "SELECT CAST(x AS TIMESTAMPTZ)"},
           WriteCase{D::BigQuery, D::Trino, "SELECT CAST(x AS TIMESTAMP)",
                     "SELECT CAST(x AS TIMESTAMP WITH TIME ZONE)"},
           // A civil timestamp read elsewhere is BigQuery's DATETIME.
           WriteCase{D::PostgreSQL, D::BigQuery, "CREATE TABLE t (a TIMESTAMP, b TIMESTAMPTZ)",
                     "CREATE TABLE t (a DATETIME, b TIMESTAMP)"},
       }) {
    expect_written(c);
  }
}

}  // namespace
}  // namespace tarnwick
