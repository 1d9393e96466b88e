// The RisingWave, CockroachDB and Materialize transforms through the public
// transpile entry: generic SQL in, the target's SQL (or the error) out.
#include <gtest/gtest.h>

#include <string>

#include "entries/entries.h"
#include "entries/transpile.h"
#include "generator/core/generator.h"
#include "transforms/call_rewrite_cases.h"
#include "transforms/dialect_cases.h"
#include "transforms/postgres_family/transforms.h"

namespace tarnwick {
namespace {

using D = DialectType;

struct FamilyCase {
  const char* sql;
  D write;
  const char* expected;
};
void PrintTo(const FamilyCase& c, std::ostream* os) { *os << dialect_name(c.write) << ": " << c.sql; }

std::string transpiled(const FamilyCase& c) {
  TranspileOptions options;
  options.unsupported_level = dialect_cases::level_for(c.expected);
  auto r = transpile_sql(dialect_of_type(D::Generic), c.sql, dialect_of_type(c.write), options);
  if (!r.ok()) return r.error().to_string();
  std::string out;
  for (const std::string& text : *r) out += text;
  return out;
}

class PostgresFamily : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(PostgresFamily, WritesTheExpectedSql) { EXPECT_EQ(transpiled(GetParam()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Calls, PostgresFamily,
    ::testing::Values(
        FamilyCase{"SELECT ifnull(a, b)", D::RisingWave, "SELECT COALESCE(a, b)"},
        FamilyCase{"SELECT NVL(a, b, c)", D::RisingWave, "SELECT COALESCE(a, b, c)"},
        FamilyCase{"SELECT ISNULL(x)", D::Materialize, "SELECT ISNULL(x)"},
        FamilyCase{"SELECT RAND(42)", D::CockroachDB, "SELECT RANDOM()"},
        FamilyCase{"SELECT LEN(s)", D::Materialize, "SELECT LENGTH(s)"},
        FamilyCase{"SELECT SIZE(a, b)", D::RisingWave, "SELECT SIZE(a, b)"},
        FamilyCase{"SELECT CHARINDEX('b', s, 5)", D::RisingWave,
                   "Unsupported: CHARINDEX with more than two arguments is not supported in risingwave"},
        FamilyCase{"SELECT STRFTIME('%Y', d)", D::Materialize, "SELECT TO_CHAR(d, '%Y')"},
        FamilyCase{"SELECT GET_JSON_OBJECT(j, '$.a', x)", D::Materialize,
                   "SELECT GET_JSON_OBJECT(j, '$.a', x)"},
        FamilyCase{"SELECT RLIKE(s, 'a.*')", D::CockroachDB, "SELECT REGEXP_LIKE(s, 'a.*')"},
        FamilyCase{"SELECT RLIKE(s, 'a.*')", D::Materialize, "SELECT REGEXP_LIKE(s, 'a.*')"}));

INSTANTIATE_TEST_SUITE_P(
    Nodes, PostgresFamily,
    ::testing::Values(FamilyCase{"SELECT TRY_CAST(x AS INT)", D::CockroachDB, "SELECT CAST(x AS INT)"},
                      FamilyCase{"SELECT COUNT_IF(x > 0)", D::RisingWave,
                                 "SELECT SUM(CASE WHEN x > 0 THEN 1 ELSE 0 END)"},
                      FamilyCase{"SELECT COUNT_IF(x > 0) FILTER (WHERE y)", D::Materialize,
                                 "SELECT SUM(CASE WHEN x > 0 THEN 1 ELSE 0 END) FILTER(WHERE y)"}));

// Calls the generic parser reads as nodes of their own (LOCATE, JSON_EXTRACT,
// GROUP_CONCAT) reach the transform as plain calls from other readers.
TEST(PostgresFamilyCalls, RenamesPlainCallsPerTarget) {
  using call_cases::call_of;
  using call_cases::sql_of;
  auto cockroach = [](const char* name, const char* args) {
    return sql_of(transform_for_cockroachdb(Expression::make<Kind::Function>(call_of(name, args))));
  };
  auto risingwave = [](const char* name, const char* args) {
    return sql_of(transform_for_risingwave(Expression::make<Kind::Function>(call_of(name, args))));
  };
  EXPECT_EQ(risingwave("LOCATE", "'b', s"), "STRPOS(s, 'b')");
  EXPECT_EQ(risingwave("INSTR", "s, 'b'"), "STRPOS(s, 'b')");
  EXPECT_EQ(risingwave("INSTR", "s, 'b', 2"), "unsupported: INSTR with a start position");
  EXPECT_EQ(cockroach("JSON_EXTRACT", "j, 'a'"), "JSONB_EXTRACT_PATH(j, 'a')");
  EXPECT_EQ(risingwave("JSON_EXTRACT", "j, 'a'"), "JSON_EXTRACT_PATH_TEXT(j, 'a')");
  EXPECT_EQ(risingwave("JSON_EXTRACT", "j"), "JSON_EXTRACT(j)");
  EXPECT_EQ(cockroach("GET_JSON_OBJECT", "j, '$.a'"), "JSONB_EXTRACT_PATH_TEXT(j, '$.a')");
  EXPECT_EQ(cockroach("GROUP_CONCAT", "x"), "STRING_AGG(x, ',')");
  EXPECT_EQ(risingwave("LISTAGG", "x, '-'"), "STRING_AGG(x, '-')");
  EXPECT_EQ(risingwave("SUBSTR", ""), "SUBSTRING()");
  EXPECT_EQ(risingwave("LEN", ""), "LEN()");
}

}  // namespace
}  // namespace tarnwick
