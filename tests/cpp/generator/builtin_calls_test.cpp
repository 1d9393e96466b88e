// A built-in call of the read dialect that the target's engine does not
// have is reported, not copied across: under raise the transpile fails,
// under warn the call is written after its note. Calls of the target's own
// functions, calls read in the target itself, a user's functions and
// targets without an engine catalogue are written as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dialect_type.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/features.h"
#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;
using L = ErrorLevel;
using dialect_cases::PairCase;

class CopiedCalls : public ::testing::TestWithParam<PairCase> {};

TEST_P(CopiedCalls, AreReportedWhereTheTargetLacksThem) {
  const PairCase& c = GetParam();
  EXPECT_EQ(dialect_cases::transpiled(c.sql, c.read, c.write, c.level), c.expected) << c.sql;
}

const PairCase kCopiedCalls[] = {
    // A call by name that the read dialect lists as its own built-in.
    {"duckdb_aggregate_to_postgresql_refused", D::DuckDB, D::PostgreSQL, "SELECT approx_top_k(a, 3) FROM t",
     "Unsupported: the function APPROX_TOP_K is not supported in postgresql"},
    {"duckdb_aggregate_to_postgresql_noted_under_warn", D::DuckDB, D::PostgreSQL,
     "SELECT approx_top_k(a, 3) FROM t", "SELECT /* the function APPROX_TOP_K */ APPROX_TOP_K(a, 3) FROM t",
     L::Warn},
    {"mysql_call_to_sqlite_refused", D::MySQL, D::SQLite, "SELECT INET_ATON(a) FROM t",
     "Unsupported: the function INET_ATON is not supported in sqlite"},
    {"duckdb_scalar_to_mysql_refused", D::DuckDB, D::MySQL, "SELECT jaro_similarity(a, b) FROM t",
     "Unsupported: the function JARO_SIMILARITY is not supported in mysql"},
    // The target's own name, in any case, is written as read.
    {"name_the_target_has", D::MySQL, D::SQLite, "SELECT abs(a), Instr(a, 'x') FROM t",
     "SELECT ABS(a), INSTR(a, 'x') FROM t"},
    // Read in the target itself: its own functions, whatever the list says.
    {"same_dialect_unchanged", D::PostgreSQL, D::PostgreSQL, "SELECT approx_top_k(a, 3) FROM t",
     "SELECT APPROX_TOP_K(a, 3) FROM t"},
    // A name the read dialect does not list may be a user's function.
    {"user_function_unchanged", D::PostgreSQL, D::DuckDB, "SELECT my_func(a) FROM t",
     "SELECT MY_FUNC(a) FROM t"},
    // A quoted name is a user's own function.
    {"quoted_name_not_checked", D::DuckDB, D::PostgreSQL, "SELECT \"jaro_similarity\"(a, b) FROM t",
     "SELECT JARO_SIMILARITY(a, b) FROM t"},
    // Targets without an engine catalogue, a child of a listed dialect
    // included, write the call as before.
    {"target_without_list_unchanged", D::Generic, D::BigQuery, "SELECT approx_top_k(a, 3) FROM t",
     "SELECT approx_top_k(a, 3) FROM t"},
    {"child_target_without_list_unchanged", D::DuckDB, D::Redshift, "SELECT jaro_similarity(a, b) FROM t",
     "SELECT JARO_SIMILARITY(a, b) FROM t"},
    // A function kind of the parser is a built-in wherever it was read,
    // also in a dialect without a list.
    {"typed_call_refused", D::Oracle, D::SQLite, "SELECT MONTHS_BETWEEN(a, b) FROM t",
     "Unsupported: the function MONTHS_BETWEEN is not supported in sqlite"},
    {"typed_call_the_target_has", D::Oracle, D::PostgreSQL, "SELECT LTRIM(a) FROM t",
     "SELECT LTRIM(a) FROM t"},
};
INSTANTIATE_TEST_SUITE_P(Pairs, CopiedCalls, ::testing::ValuesIn(kCopiedCalls),
                         dialect_cases::pair_case_name);

TEST(BuiltinFunctionNames, ListsAreSortedAndSearchedWithoutCase) {
  std::size_t listed = 0;
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const auto names = generator_features(static_cast<D>(i)).builtin_function_names;
    if (names.empty()) continue;
    ++listed;
    // The binary search needs byte order.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << dialect_name(static_cast<D>(i));
    EXPECT_TRUE(has_builtin_name(names, names.front()));
    EXPECT_TRUE(has_builtin_name(names, names.back()));
  }
  EXPECT_EQ(listed, 4u);  // postgresql, mysql, sqlite, duckdb
  const auto pg = generator_features(D::PostgreSQL).builtin_function_names;
  EXPECT_TRUE(has_builtin_name(pg, "ABS"));
  EXPECT_TRUE(has_builtin_name(pg, "Abs"));
  EXPECT_FALSE(has_builtin_name(pg, "ab"));
  EXPECT_FALSE(has_builtin_name(pg, "absx"));
  EXPECT_FALSE(has_builtin_name(pg, ""));
  EXPECT_FALSE(has_builtin_name(pg, "approx_top_k"));
}

}  // namespace
}  // namespace tarnwick
