// Table qualification: schema and catalog for unqualified tables, aliases for
// tables and subqueries, canonical aliases, and set-operation subqueries.
#include <gtest/gtest.h>

#include <string>

#include "entries/entries.h"
#include "generator/core/generator.h"
#include "optimizer/qualify_tables.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using test_support::parse_ok;

using D = DialectType;

// One row of the suite. The dialect comes last and has a default, so a row that omits it is parsed
// and printed as Generic. It is separate from options.dialect, which steers the qualification
// alone: a row for a dialect has to set both, as snowflake_upper does.
struct QualifyCase {
  const char* name;
  const char* sql;
  QualifyTablesOptions options;
  const char* expected;
  D dialect = D::Generic;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of QualifyCase. Without it a failing row would be shown as raw bytes instead of its name.
void PrintTo(const QualifyCase& c, std::ostream* os) { *os << c.name; }

class QualifyTables : public ::testing::TestWithParam<QualifyCase> {};

TEST_P(QualifyTables, QualifiesTheQueries) {
  const QualifyCase& c = GetParam();
  // The statement is parsed in the row's dialect, qualified under the row's options, and printed
  // back in the row's dialect. The expected string is compared with that printed text, so spacing
  // and keyword case count too.
  Expression qualified = qualify_tables_statement(parse_ok(c.sql, c.dialect), c.options);
  Result<std::string> sql = generate_sql(dialect_of_type(c.dialect), qualified);
  // A fatal check, because the next line dereferences the result and there is no text to read when
  // generation failed.
  ASSERT_TRUE(sql.ok()) << sql.error().to_string();
  EXPECT_EQ(*sql, c.expected);
}

// A null catalog leaves the catalog option at its default instead of assigning a null pointer to
// it. With "d" the table t becomes d.t, with "d" and "c" it becomes c.d.t.
QualifyTablesOptions with_db(const char* db, const char* catalog = nullptr) {
  QualifyTablesOptions o;
  o.db = db;
  if (catalog) o.catalog = catalog;
  return o;
}
// Sets a catalog but no schema. The two rows that use it show the rule: a bare t stays t, since a
// catalog cannot stand directly before a table name, while d.t already has its schema and becomes
// c.d.t.
QualifyTablesOptions with_catalog(const char* catalog) {
  QualifyTablesOptions o;
  o.catalog = catalog;
  return o;
}
// Replaces the aliases the query wrote by numbered ones, so x AS t becomes x AS _0, and column
// qualifiers that refer to that alias have to change with it or they would name nothing.
QualifyTablesOptions canonical() {
  QualifyTablesOptions o;
  o.canonicalize_table_aliases = true;
  return o;
}
// Takes the flag as an argument so that the same query can be run both ways. When on, SELECT *
// FROM (a UNION b) is reduced to the bare union; when off, the subquery stays and gets the alias
// _0.
QualifyTablesOptions unwrapping(bool on) {
  QualifyTablesOptions o;
  o.normalize_set_operation_subqueries = on;
  return o;
}
// The expected text for this case has the schema as D and the added alias as T, while the table
// name t keeps the case it was written in.
QualifyTablesOptions snowflake_db() {
  QualifyTablesOptions o = with_db("d");
  o.dialect = D::Snowflake;
  return o;
}
QualifyTablesOptions empty_prefix() {
  QualifyTablesOptions o;
  o.alias_prefix = "";
  return o;
}

// The lambda turns each row's name into the test's suffix, so names must be unique and consist of
// letters, digits and underscores. In subquery_alias_skips_taken a table is already called _0, so
// the subquery gets _1 although it comes first. In set_operation_sides each parenthesized side
// becomes a subquery of its own SELECT *, and the numbering runs on from left to right. The INSERT
// row is given a schema and must still come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Qualify, QualifyTables,
    ::testing::Values(
        QualifyCase{"alias_only", "SELECT a FROM t", {}, "SELECT a FROM t AS t"},
        QualifyCase{"db", "SELECT a FROM t", with_db("d"), "SELECT a FROM d.t AS t"},
        QualifyCase{"db_and_catalog", "SELECT a FROM t", with_db("d", "c"), "SELECT a FROM c.d.t AS t"},
        QualifyCase{"catalog_needs_schema", "SELECT a FROM t", with_catalog("c"), "SELECT a FROM t AS t"},
        QualifyCase{"catalog_over_schema", "SELECT a FROM d.t", with_catalog("c"),
                    "SELECT a FROM c.d.t AS t"},
        QualifyCase{"snowflake_upper", "SELECT a FROM t", snowflake_db(), "SELECT a FROM D.t AS T",
                    D::Snowflake},
        QualifyCase{"cte_name_not_qualified", "WITH t AS (SELECT 1 AS a) SELECT a FROM t", with_db("d"),
                    "WITH t AS (SELECT 1 AS a) SELECT a FROM t AS t"},
        // A CTE of an enclosing query is a CTE reference inside a subquery too.
        QualifyCase{"outer_cte_in_subquery", "WITH t AS (SELECT 1 AS a) SELECT * FROM (SELECT a FROM t) AS s",
                    with_db("d"), "WITH t AS (SELECT 1 AS a) SELECT * FROM (SELECT a FROM t AS t) AS s"},
        QualifyCase{"subquery_alias", "SELECT * FROM (SELECT 1)", {}, "SELECT * FROM (SELECT 1) AS _0"},
        QualifyCase{"subquery_alias_skips_taken",
                    "SELECT * FROM (SELECT 1) JOIN _0 ON TRUE",
                    {},
                    "SELECT * FROM (SELECT 1) AS _1 JOIN _0 AS _0 ON TRUE"},
        QualifyCase{"canonical_aliases", "SELECT t.a FROM x AS t WHERE t.b = 1", canonical(),
                    "SELECT _0.a FROM x AS _0 WHERE _0.b = 1"},
        // Qualifiers inside any expression and correlated ones in a nested
        // query follow the new alias; a nested query's own t hides it.
        QualifyCase{"canonical_aliases_everywhere",
                    "SELECT UPPER(t.a), (SELECT MAX(u.b) FROM u WHERE u.c = t.c) FROM x AS t "
                    "WHERE CAST(t.b AS INT) IN (SELECT t.b FROM y AS t)",
                    canonical(),
                    "SELECT UPPER(_0.a), (SELECT MAX(u.b) FROM u WHERE u.c = _0.c) FROM x AS _0 "
                    "WHERE CAST(_0.b AS INT) IN (SELECT t.b FROM y AS t)"},
        QualifyCase{
            "set_operation_sides",
            "(SELECT a FROM t) UNION (SELECT b FROM u)",
            {},
            "SELECT * FROM (SELECT a FROM t AS t) AS _0 UNION SELECT * FROM (SELECT b FROM u AS u) AS _1"},
        QualifyCase{"unwrapped_union", "SELECT * FROM (SELECT a FROM t UNION SELECT b FROM u)",
                    unwrapping(true), "SELECT a FROM t AS t UNION SELECT b FROM u AS u"},
        QualifyCase{"kept_union", "SELECT * FROM (SELECT a FROM t UNION SELECT b FROM u)", unwrapping(false),
                    "SELECT * FROM (SELECT a FROM t AS t UNION SELECT b FROM u AS u) AS _0"},
        QualifyCase{"empty_prefix", "SELECT * FROM (SELECT 1)", empty_prefix(),
                    "SELECT * FROM (SELECT 1) AS _0"},
        QualifyCase{"insert_unchanged", "INSERT INTO t SELECT * FROM u", with_db("d"),
                    "INSERT INTO t SELECT * FROM u"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
