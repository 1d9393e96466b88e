// Sized type names (PostgreSQL's INT8, ClickHouse's Int8) and unsigned
// integer types written for every target: a target that reads the name as
// the source does keeps it; any other writes the type the name stands for
// exactly as it writes that type when the source spells it plainly, and no
// target is left with the source's name in another sense.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "dialect_type.h"
#include "normalization/features.h"
#include "support/written.h"
#include "text.h"

namespace tarnwick {
namespace {

using D = DialectType;
using test_support::written;
using M = NamedTypeMeaning;

bool reads_as(D dialect, std::string_view name, M meaning) {
  for (const TypeNameMeaning& row : normalization_features(dialect).type_name_meanings) {
    if (word_equal(row.name, name)) return row.meaning == meaning;
  }
  return false;
}

struct NameCase {
  D read;
  const char* name;  // as the row holds it
  M meaning;
  const char* sql;
  const char* plain;  // the same with the type spelled plainly
};

const NameCase kNames[] = {
    {D::PostgreSQL, "INT8", M::BigInt, "SELECT CAST(a AS int8) FROM t", "SELECT CAST(a AS BIGINT) FROM t"},
    {D::PostgreSQL, "INT4", M::Int, "SELECT CAST(a AS int4) + 1", "SELECT CAST(a AS INT) + 1"},
    {D::PostgreSQL, "INT2", M::SmallInt, "SELECT CAST(a AS int2)", "SELECT CAST(a AS SMALLINT)"},
    {D::PostgreSQL, "FLOAT8", M::Double, "SELECT CAST(a AS float8)", "SELECT CAST(a AS DOUBLE PRECISION)"},
    {D::PostgreSQL, "FLOAT4", M::Real, "SELECT CAST(a AS float4)", "SELECT CAST(a AS REAL)"},
    {D::PostgreSQL, "BPCHAR", M::Text, "SELECT CAST(a AS bpchar)", "SELECT CAST(a AS TEXT)"},
    {D::PostgreSQL, "INT8", M::BigInt, "CREATE TABLE t (a int8, b int2[])",
     "CREATE TABLE t (a BIGINT, b SMALLINT[])"},
    {D::PostgreSQL, "INT8", M::BigInt, "ALTER TABLE t ADD COLUMN a int8, ADD COLUMN b int8[]",
     "ALTER TABLE t ADD COLUMN a BIGINT, ADD COLUMN b BIGINT[]"},
    {D::PostgreSQL, "FLOAT4", M::Real, "ALTER TABLE t ALTER COLUMN a TYPE float4",
     "ALTER TABLE t ALTER COLUMN a TYPE REAL"},
    {D::DuckDB, "INT1", M::TinyInt, "SELECT CAST(a AS INT1)", "SELECT CAST(a AS TINYINT)"},
    // The same name, another type: ClickHouse's Int8 is 8 bits wide.
    {D::ClickHouse, "INT8", M::TinyInt, "SELECT CAST(a AS Int8)", "SELECT CAST(a AS TINYINT)"},
    {D::ClickHouse, "INT8", M::TinyInt, "ALTER TABLE t ADD COLUMN a Int8",
     "ALTER TABLE t ADD COLUMN a TINYINT"},
    {D::ClickHouse, "INT16", M::SmallInt, "SELECT CAST(a AS Int16)", "SELECT CAST(a AS SMALLINT)"},
    {D::ClickHouse, "FLOAT32", M::Real, "SELECT CAST(a AS Float32)", "SELECT CAST(a AS REAL)"},
};

TEST(SizedTypeNames, EveryTargetWritesTheTypeTheNameStandsFor) {
  for (const NameCase& c : kNames) {
    for (std::size_t t = 0; t < kDialectCount; ++t) {
      const auto target = static_cast<D>(t);
      if (target == c.read) continue;
      const std::string out = written(c.read, c.sql, target);
      SCOPED_TRACE(std::string(c.sql) + " from " + std::string(dialect_name(c.read)) + " for " +
                   std::string(dialect_name(target)) + ": " + out);
      const std::string plain = written(c.read, c.plain, target);
      // A target that reads the name alike keeps it, or respells it as it
      // respells the plain type (MySQL's casts: SIGNED).
      if (reads_as(target, c.name, c.meaning)) {
        EXPECT_TRUE(ascii_upper(out).find(c.name) != std::string::npos || out == plain);
        continue;
      }
      EXPECT_EQ(out, plain);
    }
  }
}

// BPCHAR(n) is CHAR(n) wherever BPCHAR is not a type.
TEST(SizedTypeNames, BlankPaddedCharacterKeepsItsLength) {
  EXPECT_EQ(written(D::PostgreSQL, "SELECT CAST(a AS bpchar(3))", D::Trino), "SELECT CAST(a AS CHAR(3))");
  EXPECT_EQ(written(D::PostgreSQL, "SELECT CAST(a AS bpchar(3))", D::Redshift),
            "SELECT CAST(a AS bpchar(3))");
}

// An unsigned type for a target without unsigned types is the signed type
// that holds every value of it; UBIGINT and UHUGEINT a wide DECIMAL. MySQL's
// family writes its own unsigned types to 64 bits.
struct UnsignedCase {
  const char* type;
  const char* widened;
  const char* widened_tinyint_unsigned;  // where TINYINT is unsigned
  bool kept_to_64;
};

const UnsignedCase kUnsigned[] = {
    {"UTINYINT", "SMALLINT", "TINYINT", true},
    {"USMALLINT", "INT", "INT", true},
    {"UINTEGER", "BIGINT", "BIGINT", true},
    {"UBIGINT", "DECIMAL(20, 0)", "DECIMAL(20, 0)", true},
    {"UHUGEINT", "DECIMAL(39, 0)", "DECIMAL(39, 0)", false},
};

TEST(UnsignedIntegerTypes, EveryTargetHoldsEveryValue) {
  for (const UnsignedCase& c : kUnsigned) {
    const std::string sql = std::string("CREATE TABLE t (a ") + c.type + ")";
    for (std::size_t t = 0; t < kDialectCount; ++t) {
      const auto target = static_cast<D>(t);
      const NormalizationFeatures& row = normalization_features(target);
      const std::string out = written(D::DuckDB, sql, target);
      SCOPED_TRACE(sql + " for " + std::string(dialect_name(target)) + ": " + out);
      const bool kept = row.unsigned_integer_form == UnsignedIntegerForm::Kept ||
                        (row.unsigned_integer_form == UnsignedIntegerForm::KeptTo64 && c.kept_to_64);
      if (kept) {
        EXPECT_EQ(out.find("DECIMAL"), std::string::npos);
        continue;
      }
      // Where TINYINT is unsigned, the plain type as the target itself reads it.
      const bool own = row.unsigned_tinyint_and_money_types;
      const std::string plain =
          std::string("CREATE TABLE t (a ") + (own ? c.widened_tinyint_unsigned : c.widened) + ")";
      EXPECT_EQ(out, written(own ? target : D::Generic, plain, target));
    }
  }
}

TEST(UnsignedIntegerTypes, MysqlFamilyWritesItsUnsignedColumns) {
  for (D target : {D::MySQL, D::TiDB, D::SingleStore}) {
    EXPECT_EQ(written(D::DuckDB, "CREATE TABLE t (a UTINYINT, b UBIGINT, c UHUGEINT)", target),
              "CREATE TABLE t (a TINYINT UNSIGNED, b BIGINT UNSIGNED, c DECIMAL(39, 0))");
  }
}

// A signed TINYINT keeps its negative values where TINYINT is unsigned.
TEST(UnsignedIntegerTypes, SignedTinyintForAnUnsignedTinyint) {
  EXPECT_EQ(written(D::ClickHouse, "SELECT CAST(a AS Int8)", D::TSQL), "SELECT CAST(a AS SMALLINT)");
}

// A column an ALTER TABLE adds or retypes takes the rule a CREATE TABLE's
// does; T-SQL's own unsigned TINYINT and MONEY stay as they are for T-SQL.
TEST(AlterTableTypes, ColumnsTakeTheTargetsTypes) {
  struct Case {
    D read;
    const char* sql;
    D write;
    const char* out;
  };
  const Case cases[] = {
      {D::DuckDB, "ALTER TABLE t ADD COLUMN a UINTEGER", D::PostgreSQL, "ALTER TABLE t ADD COLUMN a BIGINT"},
      {D::DuckDB, "ALTER TABLE t ADD COLUMN a UBIGINT", D::MySQL,
       "ALTER TABLE t ADD COLUMN a BIGINT UNSIGNED"},
      {D::DuckDB, "ALTER TABLE t ALTER a TYPE TINYINT", D::TSQL, "ALTER TABLE t ALTER COLUMN a SMALLINT"},
      {D::TSQL, "ALTER TABLE t ADD a TINYINT, b MONEY", D::TSQL, "ALTER TABLE t ADD a TINYINT, b MONEY"},
      {D::TSQL, "ALTER TABLE t ALTER COLUMN a TINYINT", D::TSQL, "ALTER TABLE t ALTER COLUMN a TINYINT"},
      {D::TSQL, "ALTER TABLE t ADD a TINYINT, b MONEY", D::PostgreSQL,
       "ALTER TABLE t ADD COLUMN a SMALLINT, ADD COLUMN b DECIMAL(19, 4)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(written(c.read, c.sql, c.write), c.out) << c.sql;
    // Written again from the target's own text, nothing changes.
    if (c.read == c.write) continue;
    EXPECT_EQ(written(c.write, c.out, c.write), c.out) << c.out;
  }
}

// TiDB and SingleStore write MySQL's column types.
TEST(TidbTypes, ColumnsAsMysqlWritesThem) {
  const char* sql =
      "CREATE TABLE t (a STRING, b TIMESTAMPTZ, c INT[], d UUID, e REAL, f VARCHAR, g TIMESTAMPLTZ)";
  for (D target : {D::TiDB, D::SingleStore}) {
    EXPECT_EQ(written(D::DuckDB, sql, target), written(D::DuckDB, sql, D::MySQL)) << dialect_name(target);
  }
}

}  // namespace
}  // namespace tarnwick
