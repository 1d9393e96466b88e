// MySQL operators and calls whose meaning the other engines spell otherwise.
//
// MySQL's unsigned 64-bit bitwise operators written for the signed targets:
// PostgreSQL through NUMERIC and BIT(64), DuckDB through HUGEINT, SQLite's
// shifts mended and a value past its largest integer reported. The engine
// cases prove the values; these pin the forms' edges: what stays plain,
// how a chain is unwrapped, the shift counts, and where SQLite reports.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "dialect_type.h"
#include "support/written.h"

namespace tarnwick {
namespace {

using D = DialectType;
using test_support::written;

struct BitwiseCase {
  const char* name;
  const char* mysql;
  D target;
  std::string expected;
};

class UnsignedBitwise : public ::testing::TestWithParam<BitwiseCase> {};

TEST_P(UnsignedBitwise, WritesTheUnsignedForm) {
  const BitwiseCase& c = GetParam();
  EXPECT_EQ(written(D::MySQL, c.mysql, c.target), c.expected);
}

constexpr std::string_view kPgWide = " AS DECIMAL) + 18446744073709551616) % 18446744073709551616";

std::string pg_wide(std::string_view inner) { return "(CAST(" + std::string(inner) + std::string(kPgWide); }

const BitwiseCase kCases[] = {
    // A value known below 2^63 stays as written.
    {"and_with_literal_is_plain", "SELECT -1 & 5", D::PostgreSQL, "SELECT -1 & 5"},
    {"or_of_literals_is_plain", "SELECT 12 | 10", D::DuckDB, "SELECT 12 | 10"},
    {"narrow_literal_shift_kept", "SELECT 1 << 2", D::PostgreSQL, "SELECT 1 << 2"},
    {"wide_literal_shift_widened", "SELECT 1 << 40", D::PostgreSQL, "SELECT CAST(1 AS BIGINT) << 40"},
    {"wide_literal_shift_duckdb", "SELECT 1 << 62", D::DuckDB, "SELECT CAST(1 AS BIGINT) << 62"},
    // The high bit may be set: the unsigned reading.
    {"not_by_numeric", "SELECT ~x FROM t", D::PostgreSQL,
     "SELECT (CAST(~x AS DECIMAL) + 18446744073709551616) % 18446744073709551616 FROM t"},
    {"not_by_mask", "SELECT ~x FROM t", D::DuckDB, "SELECT (~x) & 18446744073709551615 FROM t"},
    {"high_shift_by_mask", "SELECT 1 << 63", D::DuckDB,
     "SELECT (CAST(1 AS INT128) << 63) & 18446744073709551615"},
    // A chain is read as unsigned once, at its top.
    {"chain_unwrapped", "SELECT ~a & ~b FROM t", D::PostgreSQL,
     "SELECT (CAST((~a) & (~b) AS DECIMAL) + 18446744073709551616) % 18446744073709551616 FROM t"},
    {"chain_cleared_by_and", "SELECT (a | b) & 255 FROM t", D::PostgreSQL, "SELECT (a | b) & 255 FROM t"},
    // A literal past the largest BIGINT is its signed bits on PostgreSQL.
    {"huge_literal_as_bits", "SELECT 18446744073709551614 & 1", D::PostgreSQL, "SELECT (-2) & 1"},
    // >> fills with zeros.
    {"right_shift_by_bit_string", "SELECT x >> 1 FROM t", D::PostgreSQL,
     "SELECT CAST(CAST(CAST(x AS BIGINT) AS BIT(64)) >> 1 AS BIGINT) FROM t"},
    {"right_shift_of_plain_value", "SELECT 4096 >> 3", D::PostgreSQL, "SELECT CAST(4096 AS BIGINT) >> 3"},
    {"right_shift_sqlite_mask", "SELECT x >> 60 FROM t", D::SQLite, "SELECT (x >> 60) & 15 FROM t"},
    // A count past the width or below zero gives 0, NULL for NULL.
    {"count_past_width", "SELECT x << 64 FROM t", D::PostgreSQL, "SELECT x & 0 FROM t"},
    {"negative_count", "SELECT x >> -1 FROM t", D::DuckDB, "SELECT x & 0 FROM t"},
    {"negative_count_sqlite", "SELECT 8 >> -1", D::SQLite, "SELECT 8 & 0"},
    {"run_time_count", "SELECT a << b FROM t", D::SQLite,
     "SELECT a << (CASE WHEN b < 0 THEN 64 ELSE b END) FROM t"},
    {"run_time_count_pg", "SELECT a >> b FROM t", D::PostgreSQL,
     "SELECT " +
         pg_wide(
             "CAST(CAST(CAST(a AS BIGINT) AS BIT(64)) >> (CASE WHEN b < 0 THEN 64 ELSE b END) AS BIGINT)") +
         " FROM t"},
    // MySQL itself and the other direction are not touched.
    {"mysql_kept", "SELECT ~x, 1 << 70 FROM t", D::MySQL, "SELECT ~x, 1 << 70 FROM t"},
};

// A shift of literals read in PostgreSQL (INTEGER literals shift in 32 bits,
// the count modulo 32; BIGINT ones modulo 64) and in SQLite (64 bits, a
// negative count the other way, 0 or -1 past the width) is its value.
TEST(LiteralShifts, AreWrittenAsTheSourcesValue) {
  const struct {
    D read;
    const char* sql;
    D target;
    const char* expected;
  } cases[] = {
      {D::PostgreSQL, "SELECT 1 << 40, 8 >> 33, 1 << 31", D::MySQL, "SELECT 256, 4, (-2147483648)"},
      {D::PostgreSQL, "SELECT 4294967296 << 65, -8 >> 1", D::DuckDB, "SELECT 8589934592, (-4)"},
      {D::PostgreSQL, "SELECT 1 << 40", D::PostgreSQL, "SELECT 1 << 40"},
      {D::PostgreSQL, "SELECT x << 40 FROM t", D::MySQL, "SELECT CAST(x << 40 AS SIGNED) FROM t"},
      {D::SQLite, "SELECT 1 << 63, 8 >> -1, -8 >> 70, 1 << 64", D::PostgreSQL,
       "SELECT (-9223372036854775808), 16, (-1), 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(written(c.read, c.sql, c.target), c.expected) << c.sql;
}

// A signed source's >> keeps the sign; MySQL is given the floor of the
// quotient, the low bits taken off first. A count the text does not show,
// or past 62, is left.
TEST(SignedRightShift, IsTheFloorOfTheQuotientForMySql) {
  EXPECT_EQ(written(D::DuckDB, "SELECT x >> 3 FROM t", D::MySQL),
            "SELECT ((x - CAST(x & 7 AS SIGNED)) DIV 8) FROM t");
  EXPECT_EQ(written(D::SQLite, "SELECT 12 >> 1, x >> y FROM t", D::MySQL), "SELECT 6, x >> y FROM t");
  EXPECT_EQ(written(D::DuckDB, "SELECT x >> 3 FROM t", D::PostgreSQL), "SELECT x >> 3 FROM t");
}

INSTANTIATE_TEST_SUITE_P(Forms, UnsignedBitwise, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// SQLite reports a chain whose value the text shows at or past 2^63, and
// keeps one the text shows nothing of, or that an AND clears.
TEST(UnsignedBitwiseForSqlite, ReportsWhereTheTextShowsTheHighBit) {
  for (const char* sql : {"SELECT ~0", "SELECT ~x FROM t", "SELECT x | -1 FROM t", "SELECT 1 << 63",
                          "SELECT 18446744073709551615 & 7", "SELECT (~x) >> 0 FROM t"}) {
    EXPECT_NE(written(D::MySQL, sql, D::SQLite).find("!! Unsupported: a MySQL bitwise result of 2^63"),
              std::string::npos)
        << sql;
  }
  for (const char* sql : {"SELECT flags & ~4 FROM t", "SELECT a | b FROM t", "SELECT -n & 255 FROM t",
                          "SELECT (~x) >> 60 FROM t", "SELECT ~-5", "SELECT 1 << 62"}) {
    EXPECT_EQ(written(D::MySQL, sql, D::SQLite).find("!!"), std::string::npos) << sql;
  }
}

// ATAN(y, x) is MySQL's two-argument arc tangent; elsewhere ATAN takes one
// argument, and ATAN2 is written.
TEST(MySqlAtan, TwoArgumentsAsAtan2) {
  EXPECT_EQ(written(D::MySQL, "SELECT ATAN(y, x), ATAN(x) FROM t", D::PostgreSQL),
            "SELECT ATAN2(y, x), ATAN(x) FROM t");
  EXPECT_EQ(written(D::MySQL, "SELECT ATAN(y, x) FROM t", D::DuckDB), "SELECT ATAN2(y, x) FROM t");
  EXPECT_EQ(written(D::MySQL, "SELECT ATAN(y, x) FROM t", D::MySQL), "SELECT ATAN(y, x) FROM t");
}

// MariaDB's merge patch of a NULL document is the patch where it is no
// object, NULL where it is one; the fold goes on from there.
TEST(MySqlMergePatch, NullDocumentTakesAScalarPatch) {
  const struct {
    const char* mysql;
    D target;
    const char* expected;
  } cases[] = {
      {"SELECT JSON_MERGE_PATCH(NULL, '{\"a\": 1}')", D::SQLite, "SELECT NULL"},
      {"SELECT JSON_MERGE_PATCH(NULL, '1')", D::SQLite, "SELECT JSON('1')"},
      {"SELECT JSON_MERGE_PATCH(NULL, '{\"a\": 1}', '2')", D::DuckDB, "SELECT CAST('2' AS JSON)"},
      {"SELECT JSON_MERGE_PATCH(NULL, NULL)", D::DuckDB, "SELECT NULL"},
      {"SELECT JSON_MERGE_PATCH(NULL, p) FROM t", D::SQLite,
       "SELECT JSON(CASE WHEN JSON_TYPE(p) = 'object' THEN NULL ELSE p END) FROM t"},
      {"SELECT JSON_MERGE_PATCH(NULL, '2', p) FROM t", D::SQLite, "SELECT JSON_PATCH('2', p) FROM t"},
  };
  for (const auto& c : cases) EXPECT_EQ(written(D::MySQL, c.mysql, c.target), c.expected) << c.mysql;
}

}  // namespace
}  // namespace tarnwick
