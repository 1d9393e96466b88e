// CREATE TABLE, CREATE VIEW and INSERT texts that used to lose input or
// turn text into code. The statements written back, and the forms that fail
// with a clean parse error, are cases of
// tests/data/cases/parser_create_insert_texts.txt; here, the ODBC escapes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "expressions/expression.h"
#include "generator/core/generator.h"
#include "parser/parse.h"
#include "support/roundtrip.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using D = DialectType;

// ------------------------------------------------------------ ODBC escapes lose nothing

// The DDL reader reads calls: an OVER without its window is not part of the
// call and is left over, so the statement fails instead of dropping it.
TEST(CreateInsertOdbc, IndexTypeKeepsOrRefusesEveryToken) {
  for (const char* sql :
       {"CREATE TABLE t (a Int32, INDEX i a TYPE f(x) OVER GRANULARITY 4) ENGINE = Memory",
        "CREATE TABLE t (a Int32, INDEX i a TYPE {fn f(x) OVER} GRANULARITY 4) ENGINE = Memory",
        "CREATE TABLE t (a Int32, INDEX i a TYPE {fn 1} GRANULARITY 4) ENGINE = Memory"}) {
    EXPECT_FALSE(parse_one_sql(sql, D::ClickHouse).ok()) << sql;
  }
}

// The table-hint reader reads any expression inside the braces and needs
// the closing brace; whatever it does not take fails the statement.
TEST(CreateInsertOdbc, TableHintsKeepOrRefuseEveryToken) {
  for (const char* sql : {"SELECT * FROM t WITH ({fn NOLOCK)", "SELECT * FROM t WITH (NOLOCK x)",
                          "SELECT * FROM t WITH ({fn NOLOCK} x)"}) {
    EXPECT_FALSE(parse_one_sql(sql, D::TSQL).ok()) << sql;
  }
  auto e = parse_one_sql("SELECT * FROM t WITH ({fn UCASE(x)}, NOLOCK)", D::TSQL);
  ASSERT_TRUE(e.ok()) << e.error().to_string();
  auto sql = generate_sql(dialect_for_type(D::TSQL), *e);
  ASSERT_TRUE(sql.ok()) << sql.error().to_string();
  EXPECT_NE(sql->find("WITH (UPPER(x), NOLOCK)"), std::string::npos) << *sql;
}

}  // namespace
}  // namespace tarnwick
