// The table DDL and DML statements: CREATE TABLE in its dialect forms,
// INSERT with its conflict clauses, MERGE, COMMENT ON, CREATE TASK and
// CREATE VIEW. Each case names the statement and the facts its tree must
// hold (see ddl_facts.h), or the error it must fail with.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "expressions/expression.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/generator.h"
#include "parser/ddl/alter_lookahead.h"
#include "parser/ddl_facts.h"
#include "parser/parse.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using D = DialectType;
using ddl_test::facts;

// Feeds SQL text to the parser under a chosen dialect and checks the tree that comes back. Most
// statements are rows of a table, run by one parameterized test that turns the tree into a line of
// facts and looks for the expected pieces in it. The tests after the tables read tree nodes
// directly, for details the facts line leaves out or shortens. Statements meant to succeed go
// through a shared helper that reports the parse error, while those meant to fail call the parser
// themselves.
Expression parse_ok(std::string_view sql, D dialect) {
  auto r = parse_one_sql(sql, dialect);
  // A plain EXPECT is used because the fatal ASSERT macros can return only from a function without
  // a result. The failure is recorded and the caller goes on.
  EXPECT_TRUE(r.ok()) << sql << "\n  -> " << (r.ok() ? "" : r.error().to_string());
  // After a failed parse the caller gets a default-made Expression, so checks that follow may fail
  // as well; the first message, with the parser's error, is the one to read.
  return r.ok() ? std::move(*r) : Expression();
}

// ------------------------------------------------------------ facts

struct FactCase {
  D dialect;
  // This text is both the input and, through PrintTo, part of the label that names the case in
  // test output.
  const char* sql;
  const char* expected;  // every ";;"-separated part must occur in the facts
};

// GoogleTest finds this function by argument lookup, so it must stay in the namespace of FactCase.
// Without it, a failing case would be printed as the bytes of the struct instead of its dialect
// and SQL.
void PrintTo(const FactCase& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

// The fixture holds no state; it only ties the parameter type to the suite. Both tables below are
// instantiated on it and so run through the same test body.
class DdlFacts : public ::testing::TestWithParam<FactCase> {};

// Splits the expected text at double semicolons and looks for every part on its own. Parts may
// thus occur in any order and with anything between them, but within one part the text must match
// the facts line exactly, spaces and order included.
TEST_P(DdlFacts, HoldTheirFacts) {
  const FactCase& c = GetParam();
  Expression e = parse_ok(c.sql, c.dialect);
  // The line is built once and shown whole in each failure message, so a wrong spelling can be
  // compared with the real one at a glance.
  const std::string text = facts(e);
  std::string expected = c.expected;
  std::size_t from = 0;
  // With "a;;b" the size is 4: the first pass takes part a and moves to 3, the second finds no
  // separator, takes b and moves to 6, which ends the loop. The comparison lets through a start
  // equal to the size, so a text that ends in a separator gives one last empty part, and an empty
  // part is found in every line.
  while (from <= expected.size()) {
    // When no separator is left, find returns npos, the largest value of its type, so the minimum
    // turns it into the end of the text.
    const std::size_t to = std::min(expected.find(";;", from), expected.size());
    const std::string part = expected.substr(from, to - from);
    // A nonfatal check lets the loop go on, so one run lists all the missing parts of a case. The
    // search is for a substring: a part may begin or stop in the middle of a fact, as cols=[a:
    // does where the type is of no interest.
    EXPECT_NE(text.find(part), std::string::npos)
        << c.sql << "\n  facts: " << text << "\n  missing: " << part;
    // The step of 2 is the length of the separator. Single semicolons don't split, which matters
    // for enum labels and column lists, whose facts contain them.
    from = to + 2;
  }
}

// Cases get their number from their place in the list, so inserting one in the middle renumbers
// those after it. A table with a column and a named key gives name=t cols=[a:INT] ncols=1
// cons=[PrimaryKey pk(a)]; because of the count in between, columns and constraints are written as
// separate parts. The bracket after props= or with= pins the first entry of a list and the closing
// one pins the last, so a bracketed part also proves that nothing else is in the list. Parts
// without brackets accept further entries.
INSTANTIATE_TEST_SUITE_P(
    CreateTable, DdlFacts,
    ::testing::Values(
        FactCase{D::Generic, "CREATE TABLE t (a INT, CONSTRAINT pk PRIMARY KEY (a)) COMMENT 'x'",
                 "cols=[a:INT];;cons=[PrimaryKey pk(a)];;props=[SchemaCommentProperty 'x']"},
        FactCase{D::Generic, "CREATE TABLE t (a INT NOT NULL DEFAULT 0 PRIMARY KEY)",
                 "cols=[a:INT(NotNull,Default,PrimaryKey) default=0]"},
        FactCase{D::Generic, "CREATE TABLE IF NOT EXISTS s.t (a INT, b TEXT)",
                 "name=s.t if_not_exists;;b:TEXT"},
        FactCase{D::Generic, "CREATE TABLE t (a INT, b INT REFERENCES p (id) ON DELETE CASCADE)", "ref=p"},
        FactCase{D::Generic, "CREATE TABLE t (a INT, FOREIGN KEY (a) REFERENCES p (id))", "ForeignKey(a)->p"},
        FactCase{D::Generic, "CREATE TABLE t (a INT,)", "cols=[a:INT]"},
        FactCase{D::Generic, "CREATE TABLE t (a TEXT COMMENT 'c' COLLATE \"C\")", "comment=c;;collate=C"},
        FactCase{D::PostgreSQL, "CREATE TABLE t (a TEXT NOT NULL COLLATE pg_catalog.\"de\"\"x\")",
                 "collate=pg_catalog.\"de\"\"x\""},
        FactCase{D::Generic, "CREATE TABLE t AS SELECT 1", "as=Select"},
        FactCase{D::Generic, "CREATE TABLE t AS (SELECT 1)", "as=Select(paren)"},
        FactCase{D::Generic, "CREATE TABLE t (SELECT 1)", "as=Select(paren)"},
        FactCase{D::Generic, "CREATE TABLE t LIKE s", "cons=[Like s]"},
        FactCase{D::Generic, "CREATE TABLE t (a INT, LIKE s INCLUDING DEFAULTS)", "Like s"},
        FactCase{D::Generic, "CREATE TABLE t (a INT) INHERITS (p1, p2)", "inherits=2"},
        FactCase{D::Generic, "CREATE TABLE t (a INT) CLUSTER BY (a, b)", "Raw CLUSTER BY (a, b)"},
        FactCase{D::Generic, "CREATE TABLE t (a INT) PARTITION BY (a, b)", "Raw PARTITION BY (a, b)"},
        FactCase{D::Generic, "CREATE TABLE t (a INT) PARTITION BY a, f(b)", "Raw PARTITION BY a, f(b)"},
        FactCase{D::Generic, "CREATE TABLE t COPY GRANTS AS SELECT 1", "copy_grants;;as=Select"},
        FactCase{D::Generic, "CREATE TABLE t CLONE s", "clone=s"},
        FactCase{D::Snowflake, "CREATE TABLE t CLONE s AT (TIMESTAMP => '2024-01-01')",
                 "at=Raw AT (TIMESTAMP => '2024-01-01')"},
        FactCase{D::Snowflake, "CREATE TABLE t CLONE s BEFORE (STATEMENT => 'a''b')",
                 "at=Raw BEFORE (STATEMENT => 'a''b')"},
        FactCase{D::Generic,
                 "CREATE TABLE t WITH (format = 'ORC', partitioned_by = ARRAY['a', 'b'], n = 4) AS SELECT 1",
                 "with=[format='ORC'; partitioned_by=ARRAY['a', 'b']; n=4]"},
        FactCase{D::Generic, "CREATE TABLE t WITH (note = 'it''s') AS SELECT 1", "with=[note='it''s']"},
        FactCase{D::Generic, "CREATE TABLE t WITH (p = ('a''b', c)) AS SELECT 1", "with=[p=('a''b', c)]"},
        FactCase{D::PostgreSQL, "CREATE TEMPORARY TABLE t (a INT) ON COMMIT DELETE ROWS",
                 "temporary;;on_commit=DeleteRows"},
        FactCase{D::TSQL, "CREATE TABLE t (a INT) ON fg", "on=Identifier"},
        FactCase{D::PostgreSQL, "CREATE TABLE p PARTITION OF t FOR VALUES FROM (1) TO (5)", "partition_of"},
        // The element list may open with any column option or table constraint.
        FactCase{D::PostgreSQL,
                 "CREATE TABLE p PARTITION OF t (a NOT NULL DEFAULT 0, b WITH OPTIONS NULL, PRIMARY KEY (a)) "
                 "FOR VALUES IN (1)",
                 "cols=[a:Unknown(NotNull,Default) default=0; b:Unknown(Null)];;cons=[PrimaryKey "
                 "(a)];;partition_of"},
        FactCase{D::PostgreSQL, "CREATE TABLE p PARTITION OF t (CHECK (a > 0)) DEFAULT",
                 "cons=[Check];;partition_of"},
        FactCase{D::Generic, "CREATE TABLE t (KEY INT, KEY VARCHAR(10), KEY k (a))",
                 "cols=[KEY:INT; KEY:VARCHAR(10)];;cons=[Index k(a)]"},
        FactCase{D::PostgreSQL, "CREATE TABLE t (a INT, EXCLUDE USING gist (room WITH =))", "cons=[Exclude]"},
        FactCase{D::MySQL,
                 "CREATE TABLE users (id INT) ENGINE=InnoDB AUTO_INCREMENT=10 DEFAULT CHARSET=utf8mb4 "
                 "COMMENT='users'",
                 "mysql=[ENGINE=InnoDB; AUTO_INCREMENT=10; DEFAULT CHARACTER SET=utf8mb4; COMMENT='users']"},
        FactCase{D::MySQL, "CREATE TABLE t (a INT) COMMENT='it''s'", "mysql=[COMMENT='it''s']"},
        FactCase{
            D::MySQL,
            "CREATE TABLE t (a INT UNSIGNED ZEROFILL, b INT AUTO_INCREMENT, KEY idx (a), UNIQUE KEY uk (b))",
            "b:INT(AutoIncrement);;Index idx(a);;Index uk(b) UNIQUE"},
        FactCase{D::MySQL, "CREATE TABLE t (a INT) PARTITION BY HASH (a)", "Raw PARTITION BY HASH(a)"},
        FactCase{D::MySQL, "CREATE TABLE t (a INT) PARTITION BY KEY (a, 'x')",
                 "Raw PARTITION BY KEY(a, 'x')"},
        FactCase{D::MySQL,
                 "CREATE TABLE t (a INT) PARTITION BY RANGE (a) (PARTITION p0 VALUES LESS THAN (10))",
                 "props=[PartitionByRangeProperty]"},
        FactCase{D::Oracle,
                 "CREATE TABLE t (a INT) PARTITION BY RANGE (a) (PARTITION p1 VALUES LESS THAN (MAXVALUE))",
                 "props=[PartitionByRangeProperty]"},
        FactCase{D::Oracle, "CREATE TABLE t (a INT) PARTITION BY LIST (a) (PARTITION p1 VALUES (1, 2))",
                 "props=[PartitionByListProperty]"},
        FactCase{D::Redshift,
                 "CREATE TABLE t (a INT) DISTSTYLE KEY DISTKEY (a) COMPOUND SORTKEY (a, b) BACKUP NO",
                 "props=[DistStyleProperty; DistKeyProperty; SortKeyProperty; BackupProperty]"},
        FactCase{D::Redshift, "CREATE TABLE t DISTKEY(a) SORTKEY(a, b) AS SELECT 1",
                 "post=[DistKeyProperty; SortKeyProperty]"},
        FactCase{D::Redshift, "CREATE TABLE t DISTKEY(a) (a INT)", "post=[DistKeyProperty]"},
        FactCase{D::Hive, "CREATE TABLE t (a INT) PARTITIONED BY (d STRING) STORED AS PARQUET LOCATION '/x'",
                 "props=[PartitionedByProperty; FileFormatProperty; LocationProperty]"},
        FactCase{D::Spark, "CREATE TABLE t STORED AS PARQUET AS SELECT 1",
                 "props=[FileFormatProperty];;as=Select"},
        FactCase{D::Spark, "CREATE TABLE t (a INT) USING delta TBLPROPERTIES ('k' = 'v')",
                 "props=[FileFormatProperty; Properties]"},
        FactCase{D::ClickHouse, "CREATE TABLE t (a Int32) ENGINE = MergeTree ORDER BY a",
                 "props=[EngineProperty; OrderBy]"},
        FactCase{D::ClickHouse,
                 "CREATE TABLE t (a Int32, b String DEFAULT 'x') ENGINE = MergeTree() PRIMARY KEY (a) ORDER "
                 "BY (a, b) SETTINGS index_granularity = 8192",
                 "props=[EngineProperty; PrimaryKey; OrderBy; SettingsProperty]"},
        FactCase{D::ClickHouse, "CREATE TABLE t (a Int32) ENGINE = MergeTree ORDER BY a EMPTY", "Var"},
        FactCase{D::ClickHouse,
                 "CREATE TABLE t (d Date, k Int32, v Int32) ENGINE = MergeTree ORDER BY k TTL d + INTERVAL 1 "
                 "DAY DELETE, "
                 "d + INTERVAL 1 WEEK TO DISK 'bbb' WHERE k = 1 GROUP BY k SET v = max(v)",
                 "props=[EngineProperty; OrderBy; MergeTreeTTL]"},
        FactCase{D::ClickHouse,
                 "CREATE DICTIONARY d (id UInt64, name String) PRIMARY KEY id "
                 "SOURCE(CLICKHOUSE(HOST 'localhost' PORT 9000 TABLE 'ids')) LAYOUT(HASHED()) LIFETIME(MIN 0 "
                 "MAX 1000)",
                 "modifier=DICTIONARY;;props=[PrimaryKey; DictProperty; DictProperty; DictRange]"},
        FactCase{D::ClickHouse, "CREATE TABLE t (a Int32) AS s ENGINE = Memory",
                 "clone=s;;props=[EngineProperty]"},
        FactCase{D::ClickHouse, "CREATE TABLE t ENGINE = Memory AS SELECT 1", "as=Select(paren)"},
        FactCase{D::ClickHouse, "CREATE TABLE t UUID '1234' (a Int32) ENGINE = Memory", "uuid=1234"},
        FactCase{D::ClickHouse, "CREATE TABLE t (n.x Nullable(Int8), a DEFAULT now()) ENGINE = Memory",
                 "n.x:;;a:-(Default)"},
        FactCase{D::ClickHouse, "CREATE TABLE t (a Int32, PRIMARY KEY (a, b)) ENGINE = Memory",
                 "PrimaryKey (a,b)"},
        FactCase{D::ClickHouse, "CREATE TABLE t (a Int32, PRIMARY KEY (a, \"b c\", n.x)) ENGINE = Memory",
                 "PrimaryKey (a,b c,n.x)"},
        // A dotted key name keeps a quoted part quoted, its quote doubled.
        FactCase{D::ClickHouse, "CREATE TABLE t (a Int32, PRIMARY KEY (n.\"x\"\"y\", a)) ENGINE = Memory",
                 "PrimaryKey (n.\"x\"\"y\",a)"},
        FactCase{D::ClickHouse, "CREATE TABLE IF NOT EXISTS db.t EMPTY AS SELECT 1", "Raw"},
        FactCase{D::Teradata, "CREATE TABLE t, FALLBACK, DATABLOCKSIZE = 16384 BYTES (a INT)",
                 "td=[FALLBACK; DATABLOCKSIZE=16384 BYTES];;cols=[a:INT]"},
        FactCase{D::Teradata, "CREATE TABLE t (a INT) UNIQUE PRIMARY INDEX (a)", "props=[Index]"},
        FactCase{D::Teradata, "CREATE TABLE t AS (SELECT 1) WITH DATA ON COMMIT PRESERVE ROWS",
                 "on_commit=PreserveRows"},
        FactCase{D::Snowflake,
                 "CREATE DYNAMIC TABLE t (a, b) TARGET_LAG = '1 minute' WAREHOUSE = wh AS SELECT a, b FROM s",
                 "cols=[a:;;with=[TARGET_LAG='1 minute'; WAREHOUSE=wh];;as=Select"},
        FactCase{D::BigQuery,
                 "CREATE TABLE d.t (ts TIMESTAMP, a INT64) PARTITION BY DATE(ts) CLUSTER BY a, b OPTIONS "
                 "(description = 'x')",
                 "props=[PartitionByProperty; ClusterByColumnsProperty; OptionsProperty]"},
        FactCase{D::BigQuery, "CREATE TABLE t (a INT64) OPTIONS (a = 1, b)", "props=[Properties]"},
        FactCase{D::BigQuery,
                 "CREATE EXTERNAL TABLE t WITH PARTITION COLUMNS (d DATE) WITH CONNECTION c OPTIONS (format "
                 "= 'CSV')",
                 "modifier=EXTERNAL;;props=[OptionsProperty]"},
        FactCase{D::Snowflake, "CREATE ICEBERG TABLE t CATALOG = 'c' EXTERNAL_VOLUME = v",
                 "with=[CATALOG='c'; EXTERNAL_VOLUME=v]"},
        // Kept option strings double the quote inside them.
        FactCase{D::Generic, "CREATE ICEBERG TABLE t CATALOG = 'it''s' BASE_LOCATION = 'a''b'",
                 "with=[CATALOG='it''s'; BASE_LOCATION='a''b']"},
        FactCase{D::Snowflake, "CREATE TABLE t (a INT) TARGET_LAG = 'x''y'", "props=[Raw TARGET_LAG='x''y']"},
        FactCase{
            D::Snowflake,
            "CREATE TABLE t (a INT) CHANGE_TRACKING = TRUE DATA_RETENTION_TIME_IN_DAYS = 1 COMMENT = 'x'",
            "props=[Raw CHANGE_TRACKING=TRUE; Raw DATA_RETENTION_TIME_IN_DAYS=1]"},
        FactCase{D::Snowflake, "CREATE TABLE t (a INT) WITH ROW ACCESS POLICY p ON (a)",
                 "post=[Raw WITH ROW ACCESS POLICY p ON (a)]"},
        FactCase{D::Generic, "CREATE ICEBERG TABLE t CATALOG = 'c' EXTERNAL_VOLUME = v",
                 "with=[CATALOG='c'; EXTERNAL_VOLUME=v]"},
        FactCase{D::TiDB, "CREATE TABLE t (id BIGINT /*T![auto_rand] AUTO_RANDOM(5) */ PRIMARY KEY)",
                 "id:BIGINT(AutoRandom,PrimaryKey)"},
        FactCase{D::TiDB, "CREATE TABLE t (a INT) SHARD_ROW_ID_BITS = 4 PRE_SPLIT_REGIONS = 2", "tidb=2"},
        FactCase{D::TiDB, "CREATE TABLE t (a INT) /*T! SHARD_ROW_ID_BITS=4 */", "tidb=1"},
        FactCase{D::Doris, "CREATE TABLE t (a INT) ROLLUP (r1 (a))", "rollup=1"},
        FactCase{D::Doris,
                 "CREATE TABLE t (id INT, name VARCHAR(10)) ENGINE=OLAP UNIQUE KEY (id, name) DISTRIBUTED BY "
                 "HASH (id) "
                 "BUCKETS 10 PROPERTIES ('replication_num' = '1')",
                 "mysql=[ENGINE=OLAP];;post=[UniqueKeyProperty; DistributedByProperty; Properties]"},
        FactCase{D::StarRocks, "CREATE TABLE t (a INT) DUPLICATE KEY (a) DISTRIBUTED BY RANDOM BUCKETS AUTO",
                 "post=[DuplicateKeyProperty; DistributedByProperty]"},
        FactCase{D::TSQL,
                 "CREATE TABLE t (a INT) WITH (SYSTEM_VERSIONING = ON (HISTORY_TABLE = dbo.h, "
                 "DATA_CONSISTENCY_CHECK = ON))",
                 "post=[WithSystemVersioningProperty]"},
        FactCase{D::Hive, "CREATE TABLE t (a INT) DISTRIBUTED BY HASH (a) BUCKETS 8",
                 "props=[DistributedByProperty]"},
        FactCase{D::Snowflake,
                 "CREATE TABLE t (a INT) STAGE_FILE_FORMAT = (TYPE = 'CSV' FIELD_DELIMITER = '|') "
                 "STAGE_COPY_OPTIONS = (ON_ERROR = CONTINUE)",
                 "props=[Raw STAGE_FILE_FORMAT = (TYPE = 'CSV' FIELD_DELIMITER = '|' ); "
                 "Raw STAGE_COPY_OPTIONS = (ON_ERROR = CONTINUE )]"},
        // Quoted names in option texts keep their quotes (the dialect's own).
        FactCase{D::Generic,
                 "CREATE TABLE t WITH (\"my key\" = \"My Value\", k = (\"a b\", 'c')) AS SELECT 1",
                 "with=[\"my key\"=\"My Value\"; k=(\"a b\", 'c')]"},
        FactCase{D::MySQL, "CREATE TABLE t (a INT) ENGINE = `My Engine` COLLATE = `utf8mb4_bin`",
                 "mysql=[ENGINE=`My Engine`; COLLATE=`utf8mb4_bin`]"},
        FactCase{D::Snowflake, "CREATE ICEBERG TABLE t CATALOG = \"My Cat\" EXTERNAL_VOLUME \"v\"\"1\"",
                 "with=[CATALOG=\"My Cat\"; EXTERNAL_VOLUME=\"v\"\"1\"]"},
        FactCase{D::Snowflake,
                 "CREATE DYNAMIC TABLE t (a) WAREHOUSE = \"My WH\" TARGET_LAG = 'x''y' AS SELECT 1",
                 "with=[WAREHOUSE=\"My WH\"; TARGET_LAG='x''y']"},
        FactCase{D::MySQL, "CREATE TABLE t (a INT) PARTITION BY KEY (`a b`, 'x')",
                 "Raw PARTITION BY KEY(`a b`, 'x')"},
        // Backslash escapes stay escapes in a dialect that reads them, and
        // prefixed literals keep their prefix.
        FactCase{D::MySQL, "CREATE TABLE t (a INT) PARTITION BY LINEAR_X ('x\\\\', N'y', X'0F')",
                 "Raw PARTITION BY LINEAR_X('x\\\\', N'y', X'0F')"},
        FactCase{
            D::PostgreSQL,
            "CREATE TABLE t (a TEXT, EXCLUDE USING gist ((a || 'it''s') WITH =) WITH (fillfactor = 'x'))",
            "cons=[Exclude]"},
        FactCase{D::Hive, "CREATE TABLE t (a INT) PARTITIONED BY (dt STRING, n DECIMAL(10, 2))",
                 "props=[PartitionedByProperty]"},
        // Column lists outside CREATE TABLE keep the attributes of their columns.
        FactCase{
            D::ClickHouse,
            "CREATE MATERIALIZED VIEW mv (a Int32 COMMENT 'x', b String) ENGINE = Memory AS SELECT 1, 'b'",
            "schema=2"}));

// A part that covers several facts must follow the order in which the facts are written, not the
// order of the SQL: OR REPLACE precedes the name of a view in the statement, yet or_replace comes
// after the query. Quoted names are expected in double quotes whatever the dialect uses, so the
// Hive name `Ds` reads part="Ds". Parts may stop early to leave a detail open, as [a,b,c kind=
// does with the type. Enum labels each end in a single semicolon, which the splitter leaves alone.
INSTANTIATE_TEST_SUITE_P(
    Dml, DdlFacts,
    ::testing::Values(
        FactCase{D::SQLite, "INSERT OR REPLACE INTO t VALUES (1)", "or=REPLACE;;rows=1"},
        FactCase{D::MySQL, "INSERT IGNORE INTO t VALUES (1)", "ignore"},
        FactCase{D::Generic, "INSERT INTO t VALUES (1, 2), (3, 4)", "rows=2 first=2"},
        FactCase{D::Generic, "INSERT INTO t VALUES ()", "rows=1 first=0"},
        FactCase{D::Generic, "INSERT INTO s.t AS x (a, b) SELECT 1, 2",
                 "table=s.t alias=x cols=a,b;;query=Select"},
        FactCase{D::Generic, "INSERT INTO t (SELECT 1)", "query=Subquery"},
        FactCase{D::MySQL, "INSERT INTO t (a) SET b = 1", "cols=a,b rows=1 first=1"},
        FactCase{D::Generic, "INSERT INTO t DEFAULT VALUES", "default_values"},
        FactCase{D::Hive, "INSERT OVERWRITE TABLE t SELECT 1", "overwrite"},
        FactCase{D::Hive, "INSERT INTO t PARTITION (ds = '1', hr) SELECT 1", "partition=2"},
        FactCase{D::Hive,
                 "INSERT OVERWRITE LOCAL DIRECTORY '/tmp/x' ROW FORMAT DELIMITED FIELDS TERMINATED BY ',' "
                 "SELECT * FROM s",
                 "directory=/tmp/x"},
        FactCase{D::MySQL, "INSERT INTO t VALUES (1) AS new ON DUPLICATE KEY UPDATE a = new.a, t.b = 2",
                 "source_alias=new;;on_duplicate=2"},
        FactCase{D::PostgreSQL, "INSERT INTO t (a) VALUES (1) ON CONFLICT DO NOTHING", "action=Identifier"},
        FactCase{D::PostgreSQL,
                 "INSERT INTO t VALUES (1) ON CONFLICT (a, b DESC) WHERE a > 0 DO UPDATE SET c = excluded.c "
                 "WHERE t.c < 1",
                 "action=Tuple"},
        FactCase{D::PostgreSQL, "INSERT INTO t VALUES (1) RETURNING a, b", "returning=2"},
        FactCase{D::ClickHouse, "INSERT INTO t FORMAT Values (1), (2)", "rows=2"},
        FactCase{D::ClickHouse, "INSERT INTO t VALUES (1) (2)", "rows=2"},
        FactCase{D::ClickHouse, "INSERT INTO t (*) VALUES (1)", "rows=1"},
        FactCase{D::ClickHouse, "INSERT INTO FUNCTION remote('h', db.t) VALUES (1)", "function"},
        FactCase{D::Generic, "MERGE INTO t USING s ON t.id = s.id WHEN MATCHED THEN UPDATE SET v = s.v",
                 "Merge this=Table using=Table on whens=1"},
        FactCase{D::Generic,
                 "MERGE t AS tgt USING (SELECT 1 AS id) AS x (k) ON tgt.id = x.k WHEN NOT MATCHED THEN "
                 "INSERT VALUES (x.k) "
                 "WHEN MATCHED AND x.k > 1 THEN DELETE",
                 "this=Alias using=Subquery on whens=2"},
        FactCase{D::Generic, "MERGE INTO t USING s USING (id) WHEN MATCHED THEN DELETE", "using_cond"},
        FactCase{D::Generic, "COMMENT ON TABLE t IS 'x'", "Comment kind=TABLE this=t"},
        FactCase{D::PostgreSQL, "COMMENT ON COLUMN db.t.c IS 'x'", "this=db.t.c"},
        FactCase{D::PostgreSQL, "COMMENT ON FUNCTION s.f(INT, TEXT) IS 'x'",
                 "kind=FUNCTION this=s.f(INT, TEXT)"},
        FactCase{D::PostgreSQL, "COMMENT IF EXISTS ON MATERIALIZED VIEW v IS 'x'",
                 "kind=VIEW this=v exists materialized"},
        FactCase{D::Snowflake, "CREATE TASK t WAREHOUSE = wh SCHEDULE = '5 MINUTE' AS INSERT INTO x SELECT 1",
                 "CreateTask name=t properties=WAREHOUSE = wh SCHEDULE = '5 MINUTE' body=Insert"},
        FactCase{D::Snowflake, "CREATE OR REPLACE TASK IF NOT EXISTS db.s.t AS SELECT 1",
                 "name=db.s.t properties= body=Select"},
        FactCase{D::MySQL, "SHOW TABLES", "Show this=TABLES"},
        FactCase{D::MySQL, "SHOW FULL PROCESSLIST", "Show this=FULL PROCESSLIST"},
        FactCase{D::Snowflake, "SHOW TERSE TABLES IN SCHEMA db STARTS WITH 'a' LIMIT 10",
                 "this=TABLES terse scope_kind=SCHEMA scope=db;;limit=10"},
        FactCase{D::MySQL, "SHOW COLUMNS FROM db.t", "from=t db=db"},
        FactCase{D::MySQL, "SHOW ENGINE INNODB STATUS", "this=ENGINE target=INNODB mutex=false"},
        FactCase{D::MySQL, "SHOW CREATE TABLE db.t", "this=CREATE TABLE target="},
        FactCase{D::Snowflake, "SHOW GRANTS ON TABLE t", "this=GRANTS ON TABLE target=t"},
        FactCase{D::MySQL, "SHOW PROFILE CPU, BLOCK IO", "this=PROFILE CPU, BLOCK IO"},
        FactCase{D::Generic, "DECLARE x INT = 5, y VARCHAR(10) DEFAULT 'a'", "Declare items=2"},
        FactCase{D::BigQuery, "DECLARE a, b, c INT64 DEFAULT 0", "Declare items=1 [a,b,c kind="},
        FactCase{D::TSQL, "DECLARE c CURSOR FOR SELECT * FROM t WHERE s = 'it''s'",
                 "kind=CURSOR FOR SELECT * FROM t WHERE s = 'it''s'"},
        FactCase{D::TSQL, "DECLARE t TABLE (id INT, name VARCHAR(10))",
                 "kind=TABLE (id INT, name VARCHAR(10))"},
        FactCase{D::PostgreSQL, "CREATE TYPE mood AS ENUM ('sad', 'ok', 'happy')", "enum=sad;ok;happy;"},
        // Quotes inside a label belong to the label.
        FactCase{D::PostgreSQL, "CREATE TYPE e AS ENUM ('''q''', 'a''')", "enum='q';a';"},
        FactCase{D::PostgreSQL, "CREATE TYPE addr AS (street VARCHAR(100), city TEXT COLLATE de)",
                 "composite=2"},
        FactCase{D::PostgreSQL, "CREATE TYPE fr AS RANGE (SUBTYPE = float8, SUBTYPE_DIFF = float8mi)",
                 "diff=float8mi"},
        FactCase{D::PostgreSQL, "CREATE TYPE IF NOT EXISTS s.t", "name=s.t if_not_exists base"},
        FactCase{D::Generic, "CREATE VIEW v AS SELECT 1", "CreateView name=v query=Select"},
        FactCase{D::Generic, "CREATE VIEW v (a, b COMMENT 'x') AS SELECT 1, 2", "cols=2"},
        FactCase{D::Snowflake, "CREATE VIEW v COMMENT = 'c' COPY GRANTS AS SELECT 1",
                 "query=Select comment=c copy_grants"},
        FactCase{D::ClickHouse, "CREATE MATERIALIZED VIEW mv TO db.t AS SELECT 1", "to=db.t"},
        FactCase{D::PostgreSQL, "CREATE MATERIALIZED VIEW mv (a INT, b INT) KEY (a) AS SELECT 1, 2",
                 "schema=2 unique_key=1"},
        FactCase{D::ClickHouse,
                 "CREATE MATERIALIZED VIEW mv ENGINE = MergeTree ORDER BY x POPULATE AS SELECT 1",
                 "props=2 population=POPULATE"},
        // The view modifiers before VIEW reach the view.
        FactCase{D::MySQL,
                 "CREATE ALGORITHM = MERGE DEFINER = 'my user'@'%' SQL SECURITY INVOKER VIEW v AS SELECT 1",
                 "CreateView name=v query=Select;;algorithm=MERGE definer='my user'@'%' security=Invoker "
                 "sql_style"},
        FactCase{D::MySQL, "CREATE DEFINER = CURRENT_USER VIEW v AS SELECT 1", "definer=CURRENT_USER"},
        FactCase{D::MySQL, "CREATE SQL SECURITY DEFINER VIEW v AS SELECT 1",
                 "security=Definer sql_style;;query=Select"},
        FactCase{D::TSQL, "CREATE OR ALTER VIEW v AS SELECT 1", "or_alter"},
        FactCase{D::Teradata, "REPLACE VIEW v AS LOCKING ROW FOR ACCESS SELECT 1",
                 "CreateView name=v query=Select or_replace locking=ROW FOR ACCESS"},
        FactCase{D::MySQL, "CREATE VIEW v SQL SECURITY INVOKER AS SELECT 1",
                 "security=Invoker sql_style after_name"},
        // Quoted names stay quoted.
        FactCase{D::PostgreSQL, "INSERT INTO t AS \"New\" (a) VALUES (1)", "alias=\"New\""},
        FactCase{D::Hive, "INSERT INTO t PARTITION (`Ds` = '1', hr) SELECT 1", "part=\"Ds\" part=hr"},
        FactCase{D::PostgreSQL, "COMMENT ON TABLE \"My T\" IS 'x'", "this=\"My T\""},
        FactCase{D::PostgreSQL, "COMMENT ON COLUMN t.\"C\" IS 'x'", "this=t.\"C\""},
        FactCase{D::Generic, "CREATE VIEW v (\"A\", b) AS SELECT 1, 2", "colnames=\"A\",b"}));

// A column of a column list keeps its comment, collation and reference.
TEST(DdlColumns, SchemaColumnsKeepTheirAttributes) {
  // The facts line of a view gives only the number of schema columns, so their attributes are read
  // from the tree here. Column a has two attributes and b has a collation behind a NOT NULL.
  Expression e = parse_ok(
      "CREATE MATERIALIZED VIEW mv (a INT COMMENT 'x' REFERENCES p (id), b TEXT NOT NULL COLLATE de) AS "
      "SELECT 1, 2",
      D::PostgreSQL);
  const auto& view = e.get<Kind::CreateView>();
  // A fatal check stops the test before the optional is read; the facts in the message show what
  // was parsed instead.
  ASSERT_TRUE(view.schema.has_value()) << facts(e);
  // The size is settled first because both entries are indexed directly below.
  ASSERT_EQ(view.schema->expressions.size(), 2u);
  const auto& a = view.schema->expressions[0].get<Kind::ColumnDef>();
  // The comment and the reference are expected as two entries in the order of the SQL text, which
  // the indexes 0 and 1 rely on.
  ASSERT_EQ(a.constraints.size(), 2u);
  EXPECT_EQ(a.constraints[0].get_if<ast::ColumnConstraint::Comment>()->_0, "x");
  EXPECT_EQ(a.constraints[1].get_if<ast::ColumnConstraint::References>()->_0.table.name.name, "p");
  const auto& b = view.schema->expressions[1].get<Kind::ColumnDef>();
  // The collation is expected at index 0 although NOT NULL comes before it in the SQL, so NOT NULL
  // must not take up a place in this list.
  EXPECT_EQ(b.constraints.at(0).get_if<ast::ColumnConstraint::Collate>()->_0.name, "de");
}

// ------------------------------------------------------------ faults mended, in detail

// Texts that become SQL code keep string quotes, and a quote inside a string
// is doubled, so the captured clause cannot end the string early.
TEST(DdlRawText, CapturedStringsStayStrings) {
  // LINEAR_X stands for a partition method kept as raw text. The semicolon and the statement
  // behind it lie inside the string, and they must still lie inside it once the text is written
  // out again.
  Expression e = parse_ok("CREATE TABLE t (a INT) PARTITION BY LINEAR_X ('it''s; DROP TABLE x')", D::Generic);
  const auto& t = e.get<Kind::CreateTable>();
  // Exactly one property is expected: a string that ended early would leave tokens over, which
  // would fail the parse or add entries.
  ASSERT_EQ(t.properties.size(), 1u);
  // The text is rebuilt from tokens rather than copied from the input: the space before the
  // parenthesis is gone, and the quote inside the string is doubled again.
  EXPECT_EQ(t.properties[0].get<Kind::Raw>().sql, "PARTITION BY LINEAR_X('it''s; DROP TABLE x')");

  // Teradata options that follow the table name take another path into stored text, so the same
  // quoting rule is checked for them.
  Expression td = parse_ok("CREATE TABLE t, MAP = 'a''b' (a INT)", D::Teradata);
  ASSERT_EQ(td.get<Kind::CreateTable>().teradata_post_name_options.size(), 1u);
  // The option is kept as one string with no spaces around the equals sign, so MAP = 'a''b'
  // becomes MAP='a''b'.
  EXPECT_EQ(td.get<Kind::CreateTable>().teradata_post_name_options[0], "MAP='a''b'");
}

// Text kept from a dialect that reads backslash escapes is read back by
// that dialect as the same strings: a trailing backslash cannot take the
// closing quote, so nothing after it becomes code.
TEST(DdlRawText, BackslashStringsStayStringsWhenReadBack) {
  // Two layers of escaping meet here. The C++ literal puts two backslashes into the SQL, and MySQL
  // reads those as one, so the value of the first string is x followed by a single backslash.
  Expression e =
      parse_ok("CREATE TABLE t (a INT) PARTITION BY LINEAR_X ('x\\\\', '; DROP TABLE y; --')", D::MySQL);
  // The kept text is the object of the test, so it is taken out here and then read again as if it
  // were new input.
  const std::string sql = e.get<Kind::CreateTable>().properties.at(0).get<Kind::Raw>().sql;
  // The same dialect has to read the text back, since whether a backslash escapes the next
  // character depends on the dialect.
  auto tokens = tokenize_sql(dialect_for_type(D::MySQL), sql);
  ASSERT_TRUE(tokens.ok()) << sql;
  std::vector<std::string> strings;
  for (const Token& t : *tokens) {
    // Words, parentheses and commas are skipped; only string tokens matter. If the kept text held
    // a lone backslash before the closing quote, the first string would run on into the second and
    // this list would come out different.
    if (t.token_type == TokenType::String) strings.emplace_back(t.text());
  }
  // The comparison is on values, not on spelling: the first expected entry is x and one backslash,
  // the second holds the semicolons and dashes as plain characters.
  EXPECT_EQ(strings, (std::vector<std::string>{"x\\", "; DROP TABLE y; --"})) << sql;
}

// EXCLUDE keeps strings in its element text and in its WITH values.
TEST(DdlRawText, ExcludeKeepsStrings) {
  // The facts line reduces this constraint to the word Exclude, so its parts can be checked only
  // on the node. The element holds an expression with a string in it, and the parameters hold one
  // string and one quoted name.
  Expression e = parse_ok(
      "CREATE TABLE t (a TEXT, EXCLUDE USING gist ((a || 'it''s') WITH =) WITH (fillfactor = 'x', pages = "
      "\"P\"))",
      D::PostgreSQL);
  // The first entry is the constraint because column a is stored in a list of its own, not among
  // the constraints.
  const auto* ex = e.get<Kind::CreateTable>().constraints.at(0).get_if<ast::TableConstraint::Exclude>();
  // get_if gives null for another kind of constraint, so this fatal check guards the reads below.
  ASSERT_NE(ex, nullptr);
  ASSERT_EQ(ex->elements.size(), 1u);
  // The element text ends before WITH, so the operator is no part of it, while the outer
  // parentheses and the doubled quote stay.
  EXPECT_EQ(ex->elements[0].expression, "(a || 'it''s')");
  ASSERT_EQ(ex->with_params.size(), 2u);
  // Values keep the kind of quote they came with: single quotes for the string and, in the next
  // check, double quotes for the name. Without them the two could not be told apart.
  EXPECT_EQ(std::get<1>(ex->with_params[0]), "'x'");
  EXPECT_EQ(std::get<1>(ex->with_params[1]), "\"P\"");
}

// The ClickHouse PRIMARY KEY clause: one key expression, then simple values
// after commas; a string key stays a string.
TEST(DdlClickHouse, PrimaryKeyClauseKeys) {
  // The clause sits between ENGINE and ORDER BY, so the test also shows where the list of keys has
  // to stop.
  Expression e = parse_ok(
      "CREATE TABLE t (a Int32) ENGINE = MergeTree PRIMARY KEY a AND b, 'x''y', c ORDER BY a", D::ClickHouse);
  const auto& props = e.get<Kind::CreateTable>().properties;
  // The three entries are the engine, the key and the ordering, in the order of the statement; the
  // index 1 below depends on that.
  ASSERT_EQ(props.size(), 3u) << facts(e);
  const auto& keys = props[1].get<Kind::PrimaryKey>().expressions;
  ASSERT_EQ(keys.size(), 3u);
  // The whole of a AND b is the first key, so the comma, not the operator, ends it.
  EXPECT_TRUE(keys[0].is(Kind::And));
  // The variant is asked for the String form, so a number or another kind of literal gives null
  // and fails the next check.
  const auto* text = std::get_if<ast::Literal::String>(&keys[1].get<Kind::Literal>().value);
  ASSERT_NE(text, nullptr);
  // The tree holds the value, with the doubled quote read as one; raw clause texts, in contrast,
  // hold the SQL spelling with the quote still doubled.
  EXPECT_EQ(text->_0, "x'y");
  // An operator after a simple key is left over, so the statement fails.
  EXPECT_FALSE(
      parse_one_sql("CREATE TABLE t (a Int32) ENGINE = MergeTree PRIMARY KEY a, b + 1", D::ClickHouse).ok());
}

// ClickHouse EMPTY AS keeps the qualified, quoted table name.
TEST(DdlRawText, EmptyAsKeepsTheWholeName) {
  // The input is already spelled as the kept text should be, so input and result can be compared
  // word for word, with the IF NOT EXISTS, the schema and both kinds of quotes in place.
  Expression e = parse_ok("CREATE TABLE IF NOT EXISTS db.\"my t\" EMPTY AS SELECT 'a''b'", D::ClickHouse);
  // This form gives a raw statement rather than a CreateTable node, so the kind is checked before
  // the text is read.
  ASSERT_TRUE(e.is(Kind::Raw)) << facts(e);
  EXPECT_EQ(e.get<Kind::Raw>().sql, "CREATE TABLE IF NOT EXISTS db.\"my t\" EMPTY AS SELECT 'a''b'");
}

// A dynamic partition interval keeps its unit: weeks are weeks, and an
// unknown unit is an error, never a number of days.
TEST(DdlPartitions, IntervalUnitsAreKept) {
  // The path to the unit runs through the property, its dynamic range and the interval, each
  // stored as a node inside the one before. The getters name the expected kind at every step.
  Expression e = parse_ok(
      "CREATE TABLE t (dt DATE) PARTITION BY RANGE (dt) (FROM ('2020-01-01') TO ('2021-01-01') INTERVAL 2 "
      "WEEKS)",
      D::Doris);
  const auto& range = e.get<Kind::CreateTable>().properties.at(0).get<Kind::PartitionByRangeProperty>();
  const auto& dynamic = range.create_expressions->get<Kind::PartitionByRangePropertyDynamic>();
  const auto& interval = dynamic.every->get<Kind::Interval>();
  // std::get throws if the unit is held in another form, which ends the test as a failure instead
  // of comparing a wrong unit.
  const auto& simple = std::get<ast::IntervalUnitSpec::Simple>(interval.unit->value);
  EXPECT_EQ(simple.unit, ast::IntervalUnit::Week);
  // The plural is kept apart from the unit itself: WEEKS is stored as Week with this flag set, so
  // the two spellings stay distinct.
  EXPECT_TRUE(simple.use_plural);

  // The same statement with another unit word must fail, so the parser is called directly;
  // parse_ok would count the error as a failure of the test.
  auto bad = parse_one_sql(
      "CREATE TABLE t (dt DATE) PARTITION BY RANGE (dt) (FROM ('2020-01-01') TO ('2021-01-01') INTERVAL 2 "
      "FORTNIGHTS)",
      D::Doris);
  ASSERT_FALSE(bad.ok());
  // The whole message is compared, so it has to name the unit as it was written.
  EXPECT_EQ(bad.error().message, "Unsupported interval unit: FORTNIGHTS");
}

TEST(DdlColumns, TidbAutoRandomInComment) {
  Expression e =
      parse_ok("CREATE TABLE t (id BIGINT /*T![auto_rand] AUTO_RANDOM(5, 54) */ PRIMARY KEY)", D::TiDB);
  const auto& col = e.get<Kind::CreateTable>().columns.at(0);
  // The option is absent on columns without AUTO_RANDOM, so its presence is checked before its
  // fields are read.
  ASSERT_TRUE(col.auto_random.has_value());
  EXPECT_EQ(col.auto_random->shard_bits, 5u);
  // In AUTO_RANDOM(5, 54) the first number is the shard bits and the second the range bits; a swap
  // would show here because the two differ.
  EXPECT_EQ(col.auto_random->range_bits, 54u);
  // This flag records that the option stood inside a comment, which the numbers alone could not
  // tell.
  EXPECT_TRUE(col.auto_random->executable_comment);
  EXPECT_TRUE(col.primary_key);
}

// Covers three ways in which a column gets its values without being given them: an identity, a
// computed expression and an auto increment. The numbers are chosen to differ, so that a start and
// an increment can't be confused.
TEST(DdlColumns, GeneratedAndIdentityColumns) {
  Expression e = parse_ok(
      "CREATE TABLE t (a INT GENERATED BY DEFAULT ON NULL AS IDENTITY (START WITH 10 INCREMENT BY 5 NO "
      "CYCLE), "
      "b INT GENERATED ALWAYS AS (a * 2) STORED, c INT AUTO_INCREMENT (1, 2) NOORDER)",
      D::Generic);
  const auto& cols = e.get<Kind::CreateTable>().columns;
  ASSERT_EQ(cols.size(), 3u);
  const auto* id = cols[0].constraints.at(0).get_if<ast::ColumnConstraint::GeneratedAsIdentity>();
  ASSERT_NE(id, nullptr);
  // BY DEFAULT and ALWAYS share one flag, so BY DEFAULT reads as not always; ON NULL has a flag of
  // its own.
  EXPECT_FALSE(id->_0.always);
  EXPECT_TRUE(id->_0.on_null);
  EXPECT_EQ(id->_0.cycle, false);
  // The start value is an expression, not a number, so it is compared through its tree text.
  EXPECT_EQ(test_support::tree_text(*id->_0.start), "10");
  // GENERATED ALWAYS followed by an expression is stored as a computed column, a different
  // alternative from the identity of column a, although both begin with the same word.
  const auto* cc = cols[1].constraints.at(0).get_if<ast::ColumnConstraint::ComputedColumn>();
  ASSERT_NE(cc, nullptr);
  EXPECT_TRUE(cc->_0.persisted);
  // The word from the SQL is kept beside the persisted flag, so the flag alone need not say which
  // spelling was used.
  EXPECT_EQ(cc->_0.persistence_kind, "STORED");
  // NOORDER reads as false. The numbers in parentheses before it are the start and the increment,
  // so (1, 2) gives an increment of 2.
  EXPECT_EQ(cols[2].auto_increment_order, false);
  EXPECT_EQ(test_support::tree_text(*cols[2].auto_increment_increment), "2");
}

// The clauses come in a less usual order, with the update action before the delete action and
// MATCH after both. The node stores their values in fixed fields, so flags have to carry the
// order.
TEST(DdlConstraints, ReferencesKeepActionOrderAndMatch) {
  Expression e = parse_ok(
      "CREATE TABLE t (a INT REFERENCES s.p (x, y) ON UPDATE RESTRICT ON DELETE NO ACTION MATCH SIMPLE "
      "DEFERRABLE)",
      D::PostgreSQL);
  const auto& ref = e.get<Kind::CreateTable>()
                        .columns.at(0)
                        .constraints.at(0)
                        .get_if<ast::ColumnConstraint::References>()
                        ->_0;
  EXPECT_EQ(ref.table.name.name, "p");
  EXPECT_EQ(ref.columns.size(), 2u);
  // The two actions alone can't show which came first; this flag does, and it is true because ON
  // UPDATE was written before ON DELETE.
  EXPECT_TRUE(ref.on_update_first);
  EXPECT_EQ(ref.on_update, ast::ReferentialAction::Restrict);
  EXPECT_EQ(ref.on_delete, ast::ReferentialAction::NoAction);
  EXPECT_EQ(ref.match_type, ast::ForeignKeyMatch::Simple);
  // Set because MATCH SIMPLE follows the actions here instead of standing directly behind the
  // referenced columns.
  EXPECT_TRUE(ref.match_after_actions);
  EXPECT_EQ(ref.deferrable, true);
}

// A foreign key without actions reads as NO ACTION, not as the first
// action of the list.
TEST(DdlConstraints, ForeignKeyWithoutActionsIsNoAction) {
  // Just the delete action is given and the REFERENCES part is left out, so the update action must
  // come from the default and not be copied from the delete action.
  Expression e = parse_ok("CREATE TABLE t (a INT, FOREIGN KEY (a) ON DELETE CASCADE)", D::Generic);
  const auto* fk = e.get<Kind::CreateTable>().constraints.at(0).get_if<ast::TableConstraint::ForeignKey>();
  ASSERT_NE(fk, nullptr);
  EXPECT_EQ(fk->on_delete, ast::ReferentialAction::Cascade);
  EXPECT_EQ(fk->on_update, ast::ReferentialAction::NoAction);
}

// The one-token look-ahead of ALTER TABLE compares whole texts, any case.
TEST(DdlAlterLookahead, WholeWordTestsAndTheSortkeyReader) {
  // Tokens are read straight from the parser, so the indexes 0 to 5 follow the words in the text.
  // ACCESSES is longer than the keyword and ACCES shorter, which catches a test that compares only
  // a beginning.
  Parser words = test_support::parser_for("access Access ACCESSES ACCES row OPTIMIZATION");
  EXPECT_TRUE(token_text_is_access(words.tokens[0]));
  EXPECT_TRUE(token_text_is_access(words.tokens[1]));
  EXPECT_FALSE(token_text_is_access(words.tokens[2]));
  EXPECT_FALSE(token_text_is_access(words.tokens[3]));
  EXPECT_TRUE(token_text_is_row(words.tokens[4]));
  EXPECT_TRUE(token_text_is_optimization(words.tokens[5]));

  // The function answers in two ways, by its result and by how far it moves the position, and the
  // three inputs show different pairs of these.
  Parser sortkey = test_support::parser_for("COMPOUND SORTKEY (a)");
  auto id = match_compound_sortkey_or_security(sortkey);
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(id->get<Kind::Identifier>().name, "");
  // Both words are taken and the position stops at the opening parenthesis, so the column list is
  // left for the caller to read.
  EXPECT_EQ(sortkey.position, 2u);
  Parser security = test_support::parser_for("SQL SECURITY DEFINER");
  EXPECT_FALSE(match_compound_sortkey_or_security(security).has_value());
  // No value comes back, yet SQL and SECURITY have been consumed and DEFINER is next. A caller
  // can't take an empty result to mean that the input is untouched.
  EXPECT_EQ(security.position, 2u);
  Parser location = test_support::parser_for("'/data/p1'");
  EXPECT_FALSE(match_compound_sortkey_or_security(location).has_value());
  // A string matches neither form, so nothing is consumed and the caller can read it as something
  // else.
  EXPECT_EQ(location.position, 0u);
}

// Leftover input after a complete statement is an error, never dropped.
TEST(DdlStatements, LeftoverInputFails) {
  // One statement for each of four statement readers, every one with a stray word at its end. The
  // view has no query, so there the word stands where AS would be expected.
  for (const char* sql :
       {"CREATE TABLE t (a INT) BOGUS", "INSERT INTO t VALUES (1) BOGUS", "CREATE VIEW v BOGUS",
        "MERGE INTO t USING s ON a = b WHEN MATCHED THEN DELETE BOGUS"}) {
    // The statement is streamed into the message because the check alone would not say which pass
    // of the loop failed.
    EXPECT_FALSE(parse_one_sql(sql, D::Generic).ok()) << sql;
  }
}

}  // namespace
}  // namespace tarnwick
