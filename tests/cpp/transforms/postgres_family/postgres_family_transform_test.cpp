// The RisingWave, CockroachDB and Materialize transforms given plain calls
// directly. Generic SQL through the public transpile entry is the cases of
// tests/data/cases/transforms_postgres_family_writes.txt.
#include <gtest/gtest.h>

#include <string>

#include "transforms/call_rewrite_cases.h"
#include "transforms/postgres_family/transforms.h"

namespace tarnwick {
namespace {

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
