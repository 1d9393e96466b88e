// UPDATE, DELETE and INSERT statements whose shape differs between the
// engines: MySQL's joins of the changed table, its left-to-right
// assignments, column-list assignments and a row of defaults. Each case is
// read in one dialect and written for another; the form expected is the one
// the target runs with the source's meaning, or the refusal of what it
// cannot say.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

// Sends UPDATE, DELETE and INSERT statements through a read and a write dialect and compares the
// text that comes out. One parameterized test holds the check, and four tables of cases feed it:
// joined updates, joined deletes, assignment order, and column lists with default rows. Refusals
// are cases like the others, with the error text as the expected value. Most cases read MySQL,
// whose statements need reshaping for the other engines; some go the other way, and a few write
// MySQL back to MySQL to show that nothing is reshaped there.
class DmlStatementShapes : public ::testing::TestWithParam<WriteCase> {};

TEST_P(DmlStatementShapes, WritesTheExpectedSql) {
  // The match is on the full string, so spacing, parentheses and the order of the AND terms are
  // part of what is fixed here. A rewrite that is equivalent but prints its terms in another order
  // fails and needs its expected text changed.
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

// The ON condition is put before the old WHERE with AND, so a WHERE holding OR needs parentheses:
// without them, `b.id = q.bid AND b.z = 1 OR b.z IS NULL` would accept rows of b that do not match
// q at all. In the LEFT JOIN case the first EXISTS covers matched rows. The second branch covers
// rows without a match, where b.id is replaced by NULL, so `b.id IS NULL` becomes `NULL IS NULL`,
// which is true. An unqualified set column beside one of a joined table is refused, as z could
// belong to either table.
INSTANTIATE_TEST_SUITE_P(
    MysqlJoinedUpdate, DmlStatementShapes,
    ::testing::Values(
        WriteCase{"join_to_from", "UPDATE a JOIN b ON b.id = a.bid SET a.x = b.y WHERE b.z > 1", D::MySQL,
                  D::PostgreSQL, "UPDATE a SET x = b.y FROM b WHERE b.id = a.bid AND b.z > 1"},
        WriteCase{"alias_and_or_condition",
                  "UPDATE a AS q JOIN b ON b.id = q.bid SET q.x = b.y, z = 1 WHERE b.z = 1 OR b.z IS NULL",
                  D::MySQL, D::SQLite,
                  "UPDATE a AS q SET x = b.y, z = 1 FROM b WHERE b.id = q.bid AND (b.z = 1 OR b.z IS NULL)"},
        WriteCase{"comma_tables", "UPDATE a, b SET a.x = b.y WHERE a.i = b.i", D::MySQL, D::DuckDB,
                  "UPDATE a SET x = b.y FROM b WHERE a.i = b.i"},
        // Each ON condition moves to WHERE: a FROM item may not name the
        // changed table in its own ON.
        WriteCase{"two_joins", "UPDATE a JOIN b ON b.id = a.bid JOIN c ON c.id = a.cid SET a.x = c.y",
                  D::MySQL, D::PostgreSQL,
                  "UPDATE a SET x = c.y FROM b, c WHERE b.id = a.bid AND c.id = a.cid"},
        // A LEFT JOIN whose set values read the first table alone: the
        // matched rows under WHERE, or the unmatched ones with b's columns
        // NULL; a value read from b keeps the refusal.
        WriteCase{
            "left_join_as_exists", "UPDATE a LEFT JOIN b ON b.id = a.bid SET a.x = 1 WHERE b.id IS NULL",
            D::MySQL, D::PostgreSQL,
            "UPDATE a SET x = 1 WHERE EXISTS(SELECT 1 FROM b WHERE b.id = a.bid AND b.id IS NULL) OR (NOT "
            "EXISTS(SELECT 1 FROM b WHERE b.id = a.bid) AND NULL IS NULL)"},
        WriteCase{
            "left_join_refused", "UPDATE a LEFT JOIN b ON b.id = a.bid SET a.x = b.y WHERE b.id IS NULL",
            D::MySQL, D::PostgreSQL,
            "Unsupported: UPDATE over an outer join or a join with USING is not supported in postgresql"},
        WriteCase{"using_join_refused", "UPDATE a JOIN b USING (id) SET a.x = b.y", D::MySQL, D::DuckDB,
                  "Unsupported: UPDATE over an outer join or a join with USING is not supported in duckdb"},
        // The table whose columns are set leads, the first table takes its
        // place; a set column of another table, or one unqualified, keeps
        // the refusal.
        WriteCase{"joined_table_set", "UPDATE a JOIN b ON b.id = a.bid SET b.y = a.x WHERE a.z = 1", D::MySQL,
                  D::SQLite, "UPDATE b SET y = a.x FROM a WHERE b.id = a.bid AND a.z = 1"},
        WriteCase{"comma_alias_set", "UPDATE a AS p, b AS q SET q.y = p.x, q.w = 2 WHERE q.id = p.bid",
                  D::MySQL, D::PostgreSQL, "UPDATE b AS q SET y = p.x, w = 2 FROM a AS p WHERE q.id = p.bid"},
        WriteCase{"other_table_refused", "UPDATE a JOIN b ON b.id = a.bid SET b.y = a.x, a.z = 1", D::MySQL,
                  D::SQLite,
                  "Unsupported: UPDATE that sets columns of more than one table is not supported in sqlite"},
        WriteCase{"unqualified_with_other_refused", "UPDATE a JOIN b ON b.id = a.bid SET b.y = 1, z = 2",
                  D::MySQL, D::DuckDB,
                  "Unsupported: UPDATE that sets columns of more than one table is not supported in duckdb"},
        // A target that reads MySQL's joins keeps them.
        WriteCase{"mysql_keeps_joins", "UPDATE a JOIN b ON b.id = a.bid SET a.x = b.y", D::MySQL, D::MySQL,
                  "UPDATE a JOIN b ON b.id = a.bid SET a.x = b.y"}),
    write_cases::case_name);

// PostgreSQL and DuckDB take the other tables in USING; SQLite has no such clause, so there the
// join becomes an EXISTS subquery tied to the outer row. In joined_alias_to_exists the deleted q
// is the last table joined: it moves out to DELETE FROM, `a AS p` joins c in the subquery, and
// `q.id = p.bid` links the two levels. Parentheses around the OR keep the join condition binding
// on both of its sides. A deleted name is matched against the alias when there is one, so b is
// unknown once it is joined as c.
INSTANTIATE_TEST_SUITE_P(
    MysqlJoinedDelete, DmlStatementShapes,
    ::testing::Values(
        WriteCase{"join_to_using", "DELETE a FROM a JOIN b ON b.id = a.bid WHERE b.z = 1", D::MySQL,
                  D::PostgreSQL, "DELETE FROM a USING b WHERE b.id = a.bid AND b.z = 1"},
        WriteCase{"alias_to_using", "DELETE q FROM a AS q JOIN b ON b.id = q.bid", D::MySQL, D::DuckDB,
                  "DELETE FROM a AS q USING b WHERE b.id = q.bid"},
        WriteCase{
            "join_to_exists", "DELETE q FROM a AS q JOIN b ON b.id = q.bid WHERE b.z = 1 OR q.w = 2",
            D::MySQL, D::SQLite,
            "DELETE FROM a AS q WHERE EXISTS(SELECT 1 FROM b WHERE b.id = q.bid AND (b.z = 1 OR q.w = 2))"},
        WriteCase{"comma_tables", "DELETE a FROM a, b WHERE a.i = b.i", D::MySQL, D::PostgreSQL,
                  "DELETE FROM a USING b WHERE a.i = b.i"},
        WriteCase{"no_join", "DELETE a FROM a WHERE a.i = 1", D::MySQL, D::SQLite,
                  "DELETE FROM a WHERE a.i = 1"},
        // The deleted table may be a joined one: it leads, the first table
        // takes its place.
        WriteCase{"joined_table_to_using", "DELETE b FROM a JOIN b ON b.id = a.bid WHERE a.z = 1", D::MySQL,
                  D::PostgreSQL, "DELETE FROM b USING a WHERE b.id = a.bid AND a.z = 1"},
        WriteCase{
            "joined_alias_to_exists",
            "DELETE q FROM a AS p JOIN c ON c.i = p.i JOIN b AS q ON q.id = p.bid WHERE c.z = 1", D::MySQL,
            D::SQLite,
            "DELETE FROM b AS q WHERE EXISTS(SELECT 1 FROM c, a AS p WHERE c.i = p.i AND q.id = p.bid AND "
            "c.z = 1)"},
        WriteCase{
            "unknown_table_refused", "DELETE b FROM a JOIN b AS c ON c.id = a.bid", D::MySQL, D::PostgreSQL,
            "Unsupported: DELETE from a table that is not among the tables it joins is not supported in "
            "postgresql"},
        WriteCase{"two_tables_refused", "DELETE a, b FROM a JOIN b ON b.id = a.bid", D::MySQL, D::DuckDB,
                  "Unsupported: DELETE from more than one table is not supported in duckdb"},
        WriteCase{"left_join_refused", "DELETE a FROM a LEFT JOIN b ON b.id = a.bid WHERE b.id IS NULL",
                  D::MySQL, D::SQLite,
                  "Unsupported: DELETE over an outer join or a join with USING is not supported in sqlite"}),
    write_cases::case_name);

// MySQL lets a later assignment see the values set before it, while the other engines read the old
// row, so the earlier expression is put in place of the column. For chain with x = 3, MySQL sets x
// to 6, y to 7 and z to 7, and the written form gives the same from the old x alone. Compound
// expressions go in with parentheses, literals and plain columns without. In the other direction
// nothing can be substituted: with a = 1 and b = 2, `a = b, b = a` swaps them in PostgreSQL but
// would leave both at 2 in MySQL, hence the refusal.
INSTANTIATE_TEST_SUITE_P(
    MysqlAssignmentOrder, DmlStatementShapes,
    ::testing::Values(
        WriteCase{"reads_new_value", "UPDATE t SET x = x + 1, y = x WHERE id = 1", D::MySQL, D::PostgreSQL,
                  "UPDATE t SET x = x + 1, y = (x + 1) WHERE id = 1"},
        WriteCase{"chain", "UPDATE t SET x = x * 2, y = x + 1, z = y", D::MySQL, D::SQLite,
                  "UPDATE t SET x = x * 2, y = (x * 2) + 1, z = ((x * 2) + 1)"},
        WriteCase{"swap_reads_new_value", "UPDATE t SET b = a, a = b", D::MySQL, D::DuckDB,
                  "UPDATE t SET b = a, a = a"},
        WriteCase{"qualified_by_table", "UPDATE t SET t.x = 1, y = t.x + z", D::MySQL, D::PostgreSQL,
                  "UPDATE t SET x = 1, y = 1 + z"},
        WriteCase{"qualified_by_alias", "UPDATE t AS q SET q.x = 1, q.y = 2", D::MySQL, D::SQLite,
                  "UPDATE t AS q SET x = 1, y = 2"},
        WriteCase{"other_columns_kept", "UPDATE t SET x = 1, y = w + 2", D::MySQL, D::PostgreSQL,
                  "UPDATE t SET x = 1, y = w + 2"},
        WriteCase{"subquery_refused", "UPDATE t SET x = 1, y = (SELECT MAX(x) FROM u)", D::MySQL,
                  D::PostgreSQL,
                  "Unsupported: UPDATE whose value reads a column set before it inside a subquery is not "
                  "supported in postgresql"},
        WriteCase{"mysql_keeps_order", "UPDATE t SET x = x + 1, y = x", D::MySQL, D::MySQL,
                  "UPDATE t SET x = x + 1, y = x"},
        // Other sources read every value from the row as it was.
        WriteCase{"other_source_kept", "UPDATE t SET x = x + 1, y = x", D::PostgreSQL, D::SQLite,
                  "UPDATE t SET x = x + 1, y = x"},
        WriteCase{"old_value_for_mysql_refused", "UPDATE t SET a = b, b = a", D::PostgreSQL, D::MySQL,
                  "Unsupported: UPDATE whose value reads a column set before it is not supported in mysql"},
        WriteCase{"independent_values_for_mysql", "UPDATE t SET a = b + 1, c = d", D::PostgreSQL, D::MySQL,
                  "UPDATE t SET a = b + 1, c = d"}),
    write_cases::case_name);

// A column list is split pairwise, first column with first value, so `(a, b) = (1, b + 2)` gives
// `a = 1, b = b + 2`. That is sound for MySQL because b reads only itself and not the a set before
// it. Two columns against three values cannot be paired; this is a parse error with a position,
// not an unsupported construct, since it is found while reading. A row of defaults has two
// spellings: MySQL uses empty VALUES parentheses, PostgreSQL and SQLite use DEFAULT VALUES. The
// MySQL round trip also drops the empty column list after the table name.
INSTANTIATE_TEST_SUITE_P(
    ColumnListsAndDefaultRows, DmlStatementShapes,
    ::testing::Values(
        WriteCase{"column_list_assignment", "UPDATE t SET (a, b) = (1, b + 2) WHERE c = 3", D::SQLite,
                  D::MySQL, "UPDATE t SET a = 1, b = b + 2 WHERE c = 3"},
        WriteCase{"column_list_beside_single", "UPDATE t SET c = 0, (a, b) = (1, 2)", D::SQLite,
                  D::PostgreSQL, "UPDATE t SET c = 0, a = 1, b = 2"},
        WriteCase{"column_list_of_one", "UPDATE t SET (a) = (1)", D::SQLite, D::DuckDB, "UPDATE t SET a = 1"},
        WriteCase{
            "column_list_count_refused", "UPDATE t SET (a, b) = (1, 2, 3)", D::SQLite, D::PostgreSQL,
            "Parse error at line 1, column 32: Expected one value per column of the parenthesized column "
            "list"},
        WriteCase{"empty_row_for_postgres", "INSERT INTO t () VALUES ()", D::MySQL, D::PostgreSQL,
                  "INSERT INTO t DEFAULT VALUES"},
        WriteCase{"empty_row_without_columns", "INSERT INTO t VALUES ()", D::MySQL, D::SQLite,
                  "INSERT INTO t DEFAULT VALUES"},
        WriteCase{"default_values_for_mysql", "INSERT INTO t DEFAULT VALUES", D::PostgreSQL, D::MySQL,
                  "INSERT INTO t VALUES ()"},
        WriteCase{"empty_row_round_trip", "INSERT INTO t () VALUES ()", D::MySQL, D::MySQL,
                  "INSERT INTO t VALUES ()"}),
    write_cases::case_name);

}  // namespace
}  // namespace tarnwick
