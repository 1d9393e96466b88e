// DDL and type writings that once changed the meaning of what was read or
// gave SQL that the target cannot read back. The statements written as text
// are cases of tests/data/cases/generator_ddl_writer_faults.txt; here, what
// needs a transpile or a source dialect of its own.
#include <gtest/gtest.h>

#include <string>

#include "dialects/mod.h"
#include "generator/core/generator.h"
#include "parser/parse.h"
#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;

}  // namespace

// Statements whose written text once lost what was read or did not read
// back in the dialect itself.
TEST(DdlWriterFaults, ReadsBackWhatItWrote) {
  // PostgreSQL has no DATETIME: there it names a user's type, kept; MySQL's
  // is a timestamp.
  EXPECT_EQ(dialect_cases::transpiled("CREATE TABLE t (a DATETIME)", D::PostgreSQL, D::PostgreSQL),
            "CREATE TABLE t (a DATETIME)");
  EXPECT_EQ(dialect_cases::transpiled("CREATE TABLE t (a DATETIME)", D::MySQL, D::PostgreSQL),
            "CREATE TABLE t (a TIMESTAMP)");
  // Elsewhere a session-scoped temporary table would lose the definition:
  // the scope is reported, not dropped.
  auto tree = parse_one_sql("CREATE GLOBAL TEMPORARY TABLE t (a INT)", D::Hana);
  ASSERT_TRUE(tree.ok());
  TranspileOptions raise;
  raise.unsupported_level = ErrorLevel::Raise;
  EXPECT_FALSE(generate_sql_with_options(dialect_for_type(D::PostgreSQL), *tree, D::Hana, raise).ok());
}

}  // namespace tarnwick
