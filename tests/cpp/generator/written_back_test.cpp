// Constructs the readers keep and the writer used to drop or could not
// write: each statement is read in its dialect, written for that dialect as
// given, and the text reads back to the same tree.
#include <gtest/gtest.h>

#include <string>

#include "dialects/mod.h"
#include "generator/core/generator.h"
#include "parser/parse.h"
#include "support/roundtrip.h"

namespace tarnwick {
namespace {

using D = DialectType;

// One statement and the text expected back for it. The strings are literals, so the raw pointers
// stay valid for the whole run.
struct Case {
  const char* name;
  // Used for both parses and for the generator, so a case does not test translation between
  // dialects.
  D dialect;
  const char* sql;
  // Compared character for character, so spacing and optional words count.
  const char* written;
};

// The ASSERT macros leave with a bare return, so this function must return void. A failed
// assertion ends this case alone, and the caller's loop goes on to the next one.
void check_round_trip(const Case& c) {
  // All cases fail on the same lines below, so this trace is what tells which row of a table a
  // failure belongs to.
  SCOPED_TRACE(c.name);
  auto tree = parse_one_sql(c.sql, c.dialect);
  ASSERT_TRUE(tree.ok()) << c.sql << ": " << tree.error().to_string();
  // Dereferencing the tree relies on the assertion above: a failed parse has already returned.
  auto text = generate_sql(dialect_for_type(c.dialect), *tree);
  ASSERT_TRUE(text.ok()) << c.sql << ": " << text.error().to_string();
  // An EXPECT, so a difference in wording is reported and the second parse still runs, showing
  // whether the tree was changed as well.
  EXPECT_EQ(*text, c.written) << c.sql;
  // Reads the generator's own output rather than the expected text, so the tree comparison judges
  // what was really written.
  auto again = parse_one_sql(*text, c.dialect);
  ASSERT_TRUE(again.ok()) << *text << ": " << again.error().to_string();
  // Catches what the text check cannot: output that matches the expected text yet parses to a
  // different tree.
  EXPECT_TRUE(test_support::equal_round_tripped(*tree, *again))
      << c.sql << test_support::first_difference(*tree, *again);
}

// PostgreSQL and MySQL bodies follow the characteristics directly, while the T-SQL body has AS
// before RETURN, so the writer must keep the two forms apart. The row with STRICT CALLED ON NULL
// INPUT expects both clauses back in that order, although the second overrules the first.
TEST(GeneratorWrittenBack, RoutineBodiesAndCharacteristics) {
  for (const Case& c : {
           Case{"bare RETURN body after STRICT", D::PostgreSQL,
                "CREATE FUNCTION f(a INT) RETURNS INT STRICT RETURN a + 1",
                "CREATE FUNCTION f(a INT) RETURNS INT STRICT RETURN a + 1"},
           Case{"AS RETURN keeps its AS", D::TSQL,
                "CREATE FUNCTION f() RETURNS TABLE AS RETURN SELECT 1 AS x",
                "CREATE FUNCTION f() RETURNS TABLE AS RETURN SELECT 1 AS x"},
           Case{"MySQL determinism and RETURN body", D::MySQL,
                "CREATE FUNCTION f(a INT) RETURNS INT DETERMINISTIC RETURN a + 1",
                "CREATE FUNCTION f(a INT) RETURNS INT DETERMINISTIC RETURN a + 1"},
           Case{"MySQL NOT DETERMINISTIC", D::MySQL,
                "CREATE FUNCTION f(a INT) RETURNS INT NOT DETERMINISTIC RETURN a",
                "CREATE FUNCTION f(a INT) RETURNS INT NOT DETERMINISTIC RETURN a"},
           Case{"STRICT overruled by CALLED ON NULL INPUT", D::PostgreSQL,
                "CREATE FUNCTION f(a INT) RETURNS INT STRICT CALLED ON NULL INPUT RETURN a",
                "CREATE FUNCTION f(a INT) RETURNS INT STRICT CALLED ON NULL INPUT RETURN a"},
           Case{"CALLED ON NULL INPUT alone", D::PostgreSQL,
                "CREATE FUNCTION f(a INT) RETURNS INT CALLED ON NULL INPUT RETURN a",
                "CREATE FUNCTION f(a INT) RETURNS INT CALLED ON NULL INPUT RETURN a"},
       }) {
    check_round_trip(c);
  }
}

// Dropping INT from the first row would leave exactly the text of the second, which is valid too,
// so a parse that merely succeeds would not reveal the loss.
TEST(GeneratorWrittenBack, LambdaParameterTypes) {
  for (const Case& c : {
           Case{"typed parameter", D::Spark, "SELECT TRANSFORM(arr, x INT -> x + 1)",
                "SELECT TRANSFORM(arr, x INT -> x + 1)"},
           Case{"untyped parameter", D::Spark, "SELECT TRANSFORM(arr, x -> x + 1)",
                "SELECT TRANSFORM(arr, x -> x + 1)"},
       }) {
    check_round_trip(c);
  }
}

// Here the expected text may be a normal form of the input. CHANGE a b gains the optional COLUMN,
// and the T-SQL options lose their spaces, as in SYSTEM_VERSIONING = OFF to SYSTEM_VERSIONING=OFF.
// Both spellings must still parse to equal trees.
TEST(GeneratorWrittenBack, TableDefinitionsAndAlterations) {
  for (const Case& c : {
           Case{"NO PRIMARY INDEX after the columns", D::Teradata, "CREATE TABLE t (a INT) NO PRIMARY INDEX",
                "CREATE TABLE t (a INT) NO PRIMARY INDEX"},
           Case{"CHANGE COLUMN with type, comment and CASCADE", D::Spark,
                "ALTER TABLE t CHANGE COLUMN a b INT COMMENT 'new' CASCADE",
                "ALTER TABLE t CHANGE COLUMN a b INT COMMENT 'new' CASCADE"},
           Case{"CHANGE without COLUMN or type", D::Hive, "ALTER TABLE t CHANGE a b",
                "ALTER TABLE t CHANGE COLUMN a b"},
           Case{"SYSTEM_VERSIONING with history table", D::TSQL,
                "ALTER TABLE t SET (SYSTEM_VERSIONING = ON (HISTORY_TABLE = dbo.h))",
                "ALTER TABLE t SET (SYSTEM_VERSIONING=ON(HISTORY_TABLE=dbo.h))"},
           Case{"SYSTEM_VERSIONING OFF", D::TSQL, "ALTER TABLE t SET (SYSTEM_VERSIONING = OFF)",
                "ALTER TABLE t SET (SYSTEM_VERSIONING=OFF)"},
           Case{"DATA_DELETION with filter column", D::TSQL,
                "ALTER TABLE t SET (DATA_DELETION = ON (FILTER_COLUMN = c))",
                "ALTER TABLE t SET (DATA_DELETION=ON(FILTER_COLUMN=c))"},
       }) {
    check_round_trip(c);
  }
}

// BEGIN and BEGIN TRANSACTION must each come back as spelled, so the tree has to record whether
// the word was there. Likewise EXPLAIN of a query must not turn into DESCRIBE, or the reverse.
TEST(GeneratorWrittenBack, TransactionsAndExplain) {
  for (const Case& c : {
           Case{"BEGIN TRANSACTION keeps its word", D::PostgreSQL, "BEGIN TRANSACTION", "BEGIN TRANSACTION"},
           Case{"modes after BEGIN TRANSACTION", D::PostgreSQL,
                "BEGIN TRANSACTION ISOLATION LEVEL SERIALIZABLE",
                "BEGIN TRANSACTION ISOLATION LEVEL SERIALIZABLE"},
           Case{"plain BEGIN stays plain", D::PostgreSQL, "BEGIN", "BEGIN"},
           Case{"Snowflake EXPLAIN of a query", D::Snowflake, "EXPLAIN SELECT 1", "EXPLAIN SELECT 1"},
           Case{"Snowflake DESCRIBE of a table", D::Snowflake, "DESCRIBE TABLE t", "DESCRIBE TABLE t"},
       }) {
    check_round_trip(c);
  }
}

// NAME is followed by an identifier and EVALNAME by an expression, so writing one keyword for the
// other would change how e or a || 'x' is read.
TEST(GeneratorWrittenBack, XmlElement) {
  for (const Case& c : {
           Case{"name and content", D::Oracle, "SELECT XMLELEMENT(NAME e, a, 'b') FROM t",
                "SELECT XMLELEMENT(NAME e, a, 'b') FROM t"},
           Case{"computed name", D::Oracle, "SELECT XMLELEMENT(EVALNAME a || 'x') FROM t",
                "SELECT XMLELEMENT(EVALNAME a || 'x') FROM t"},
       }) {
    check_round_trip(c);
  }
}

// The last row changes its escape: the doubled quote in 'it''s' is written with a backslash, and
// the C++ literal \\' stands for the two characters \' in the SQL. Both spellings must read back
// as the same script text.
TEST(GeneratorWrittenBack, PartitionBoundsAndRowTransforms) {
  for (const Case& c : {
           Case{"range bound", D::PostgreSQL,
                "CREATE TABLE p1 PARTITION OF p FOR VALUES FROM (1, 'a') TO (10, 'z')",
                "CREATE TABLE p1 PARTITION OF p FOR VALUES FROM (1, 'a') TO (10, 'z')"},
           Case{"list bound", D::PostgreSQL, "CREATE TABLE p1 PARTITION OF p FOR VALUES IN ('a', 'b')",
                "CREATE TABLE p1 PARTITION OF p FOR VALUES IN ('a', 'b')"},
           Case{"hash bound", D::PostgreSQL,
                "CREATE TABLE p1 PARTITION OF p FOR VALUES WITH (MODULUS 4, REMAINDER 1)",
                "CREATE TABLE p1 PARTITION OF p FOR VALUES WITH (MODULUS 4, REMAINDER 1)"},
           Case{"script transform", D::Hive, "SELECT TRANSFORM(a, b) USING 'cat' FROM t",
                "SELECT TRANSFORM(a, b) USING 'cat' FROM t"},
           Case{"script with a quote in its text", D::Hive, "SELECT TRANSFORM(a) USING 'it''s' FROM t",
                "SELECT TRANSFORM(a) USING 'it\\'s' FROM t"},
       }) {
    check_round_trip(c);
  }
}

// Each branch keeps its own shape: t1 has a column list and t2 has none, and none may be invented
// for it. The source SELECT is shared by the branches and must stay after the last of them.
TEST(GeneratorWrittenBack, MultitableInserts) {
  for (const Case& c : {
           Case{"INSERT ALL with plain branches", D::Oracle,
                "INSERT ALL INTO t1 (a, b) VALUES (x, y) INTO t2 VALUES (x) SELECT x, y FROM s",
                "INSERT ALL INTO t1 (a, b) VALUES (x, y) INTO t2 VALUES (x) SELECT x, y FROM s"},
           Case{"INSERT FIRST with WHEN and ELSE", D::Oracle,
                "INSERT FIRST WHEN x > 1 THEN INTO t1 VALUES (x) ELSE INTO t2 VALUES (x) SELECT x FROM s",
                "INSERT FIRST WHEN x > 1 THEN INTO t1 VALUES (x) ELSE INTO t2 VALUES (x) SELECT x FROM s"},
       }) {
    check_round_trip(c);
  }
}

// TABLE must stay in front of d.t, since without it the argument would read as a plain dotted
// name. The stage options lose the spaces around the equals signs but keep the one between
// options, which is all that separates CSV from FIELD_DELIMITER.
TEST(GeneratorWrittenBack, CallArgumentsAndStageOptions) {
  for (const Case& c : {
           Case{"TABLE argument", D::BigQuery, "SELECT * FROM ML.PREDICT(MODEL m, TABLE d.t)",
                "SELECT * FROM ML.PREDICT(MODEL m, TABLE d.t)"},
           Case{"stage file format options", D::Snowflake,
                "ALTER TABLE t SET STAGE_FILE_FORMAT = (TYPE = CSV FIELD_DELIMITER = '|')",
                "ALTER TABLE t SET STAGE_FILE_FORMAT = (TYPE=CSV FIELD_DELIMITER='|')"},
       }) {
    check_round_trip(c);
  }
}

}  // namespace
}  // namespace tarnwick
