// CREATE TABLE, ALTER, DROP, TRUNCATE, ON CONFLICT, UPSERT, PIVOT and table
// properties written per target (columns and constraints:
// ddl_test_constraints.cpp).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ddl_support.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "generator/core/records.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

using namespace ddl;

// A failed parse yields the identifier parse_error, which then shows up in the compared SQL
// instead of an empty result being read.
Expression select_ab_from_s() {
  auto r = parse_one_sql("SELECT a, b FROM s", D::Generic);
  return r.ok() ? std::move(*r) : ident("parse_error");
}

// Every block fills one tree and edits it between cases. This works because create receives a
// copy, so the order of edits and pushes decides what a case holds.
TEST(GeneratorDdl, CreateTableForms) {
  std::vector<Case> cases;
  {
    ast::CreateTable t;
    t.name = table("t");
    t.temporary = true;
    t.columns.push_back(column("x", T(T::Int{})));
    t.on_commit = ast::OnCommit::PreserveRows;
    // Oracle's temporary tables need the word GLOBAL, which the tree does not carry; the writer
    // adds it.
    cases.push_back({"oracle temporary", create(t), D::Oracle,
                     "CREATE GLOBAL TEMPORARY TABLE t (x INT) ON COMMIT PRESERVE ROWS"});
    // USING PARQUET is added by the writer as well, since the tree names no file format.
    cases.push_back({"spark temporary", create(t), D::Spark,
                     "CREATE TEMPORARY TABLE t (x INT) USING PARQUET ON COMMIT PRESERVE ROWS"});
  }
  {
    ast::CreateTable t;
    t.name = table("t");
    // The modifier is free text, and each target decides what it can keep. TRANSIENT means
    // something to Snowflake and is left out for PostgreSQL.
    t.table_modifier = "TRANSIENT";
    t.columns.push_back(column("x", T(T::Int{})));
    cases.push_back({"transient snowflake", create(t), D::Snowflake, "CREATE TRANSIENT TABLE t (x INT)"});
    cases.push_back({"transient dropped for postgres", create(t), D::PostgreSQL, "CREATE TABLE t (x INT)"});
    // Two words with different fates outside Teradata: VOLATILE is turned into the target's
    // temporary table, while MULTISET vanishes. Ordinary tables accept duplicate rows already, so
    // dropping it loses nothing.
    t.table_modifier = "MULTISET VOLATILE";
    cases.push_back(
        {"teradata volatile kept", create(t), D::Teradata, "CREATE MULTISET VOLATILE TABLE t (x INT)"});
    cases.push_back(
        {"volatile becomes temporary", create(t), D::PostgreSQL, "CREATE TEMPORARY TABLE t (x INT)"});
    cases.push_back({"volatile oracle", create(t), D::Oracle, "CREATE GLOBAL TEMPORARY TABLE t (x INT)"});
    // Trino has no temporary table to map to, so the loss is noted in a comment inside a statement
    // that still creates the table.
    cases.push_back({"volatile without temporary tables", create(t), D::Trino,
                     "CREATE /* VOLATILE (session-scoped) table has no temporary-table form in this target "
                     "*/ TABLE t (x INTEGER)"});
    t.table_modifier = "MULTISET";
    cases.push_back({"multiset dropped", create(t), D::MySQL, "CREATE TABLE t (x INT)"});
    // DICTIONARY takes the place of the word TABLE instead of standing before it.
    t.table_modifier = "DICTIONARY";
    cases.push_back({"dictionary", create(t), D::ClickHouse, "CREATE DICTIONARY t (x Int32)"});
  }
  {
    ast::CreateTable t;
    t.name = table("t");
    // The same constraint lands in two positions: PostgreSQL lists LIKE among the table's elements
    // in parentheses, while MySQL wants it directly after the name.
    TC::Like like;
    like.source = table("s");
    t.constraints.push_back(TC(like));
    cases.push_back({"like postgres", create(t), D::PostgreSQL, "CREATE TABLE t (LIKE s)"});
    cases.push_back({"like mysql", create(t), D::MySQL, "CREATE TABLE t LIKE s"});
  }
  {
    ast::CreateTable t;
    t.name = table("t");
    t.columns.push_back(column("x", T(T::Int{})));
    t.mysql_table_options.emplace_back("ENGINE", "InnoDB");
    // This value arrives as an SQL literal with its quotes on. It has to be decoded to it's and
    // then escaped again for the target, since MySQL doubles the quote and Hive puts a backslash
    // before it.
    t.mysql_table_options.emplace_back("COMMENT", "'it''s'");
    cases.push_back(
        {"mysql options", create(t), D::MySQL, "CREATE TABLE t (x INT) ENGINE=InnoDB COMMENT='it''s'"});
    cases.push_back({"hive comment only", create(t), D::Hive, "CREATE TABLE t (x INT) COMMENT 'it\\'s'"});
    cases.push_back({"postgres drops options", create(t), D::PostgreSQL, "CREATE TABLE t (x INT)"});
    t.mysql_table_options.clear();
    // Here the value comes without surrounding quotes. It is quoted as a whole and its inner quote
    // doubled, so the DROP stays part of the comment text.
    t.mysql_table_options.emplace_back("COMMENT", "x'; DROP TABLE u; --");
    cases.push_back({"option value cannot end its literal", create(t), D::MySQL,
                     "CREATE TABLE t (x INT) COMMENT='x''; DROP TABLE u; --'"});
  }
  {
    ast::CreateTable t;
    t.name = table("t");
    // A space is put between the star and the slash in both directions, so the text can neither
    // end the SQL comment nor open a nested one.
    t.leading_comments.push_back("note */ DROP TABLE x; /*");
    t.columns.push_back(column("x", T(T::Int{})));
    cases.push_back({"comment cannot close early", create(t), D::PostgreSQL,
                     "/* note * / DROP TABLE x; / * */ CREATE TABLE t (x INT)"});
  }
  run(cases);
}

// T-SQL has no CREATE TABLE ... AS: the query's bare columns are aliased
// to their own names and the rows selected INTO the new table.
TEST(GeneratorDdl, TsqlSelectIntoForm) {
  ast::CreateTable t;
  t.name = table("t");
  // T-SQL marks a temporary table by its name, so the flag shows up as the # before t and no
  // TEMPORARY is written. Clearing it below removes just that sign.
  t.temporary = true;
  t.as_select = select_ab_from_s();
  // The query becomes a derived table, which T-SQL requires to have an alias; that is what AS temp
  // supplies.
  EXPECT_EQ(sql_for(create(t), D::TSQL), "SELECT * INTO #t FROM (SELECT a AS a, b AS b FROM s) AS temp");
  t.temporary = false;
  EXPECT_EQ(sql_for(create(t), D::TSQL), "SELECT * INTO t FROM (SELECT a AS a, b AS b FROM s) AS temp");
}

// A plain column has no select list to alias, so this checks the wrapping around the query apart
// from the aliasing that the test above covers.
TEST(GeneratorDdl, TsqlSelectIntoFrame) {
  // A query the generator writes today stands in for the SELECT.
  ast::CreateTable t;
  t.name = table("t");
  t.temporary = true;
  t.as_select = col("q");
  EXPECT_EQ(sql_for(create(t), D::TSQL), "SELECT * INTO #t FROM (q) AS temp");
  EXPECT_EQ(sql_for(create(t), D::PostgreSQL), "CREATE TEMPORARY TABLE t AS q");
}

// Pins that a HANA table whose scope cannot be mapped stops with an error instead of becoming a
// table with another lifetime.
TEST(GeneratorDdl, HanaTableScopeIsRefused) {
  ast::CreateTable t;
  t.name = table("t");
  // Marks the tree as read from HANA, as the refusal concerns that dialect's scopes.
  t.source_dialect = D::Hana;
  t.table_modifier = "GLOBAL TEMPORARY";
  t.columns.push_back(column("x", T(T::Int{})));
  EXPECT_EQ(sql_for(create(t), D::PostgreSQL),
            "ERROR: Unsupported: HANA table storage/scope has no verified target mapping is not supported in "
            "postgresql");
  // The source is still HANA, yet this modifier is written through. The refusal thus hangs on the
  // modifier's text and not on the source dialect alone.
  t.table_modifier = "COLUMNAR";
  EXPECT_EQ(sql_for(create(t), D::PostgreSQL), "CREATE COLUMNAR TABLE t (x INT)");
}

// In pretty mode columns and table constraints share one list, one item per line with two spaces
// of indent, and the constraints follow the columns.
TEST(GeneratorDdl, PrettyColumnList) {
  ast::CreateTable t;
  t.name = table("t");
  t.columns.push_back(column("a", T(T::Int{})));
  t.columns.push_back(column("b", T(T::Int{})));
  TC::PrimaryKey pk;
  pk.columns.push_back(id("a"));
  t.constraints.push_back(TC(pk));
  auto r = generate_sql_pretty(dialect_for_type(D::PostgreSQL), create(t));
  // Must be an ASSERT, because the next line reads the result and there is none after a failure.
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, "CREATE TABLE t (\n  a INT,\n  b INT,\n  PRIMARY KEY (a)\n)");
}

ast::CreateTable one_column(ast::ColumnDef c) {
  ast::CreateTable t;
  t.name = table("t");
  t.columns.push_back(std::move(c));
  return t;
}

// Wraps a single action for table t; a test with several actions fills the list itself.
ast::AlterTable alter_with(ast::AlterTableAction action) {
  ast::AlterTable a;
  a.name = table("t");
  a.actions.push_back(std::move(action));
  return a;
}

// The same type change is written for five targets, which differ in the verb and in the name of
// the integer type. After that come the joining of several actions and an action that PostgreSQL
// refuses.
TEST(GeneratorDdl, AlterTable) {
  using A = ast::AlterTableAction;
  A::AlterColumn ac;
  ac.name = id("c");
  // The two empty values leave out the optional parts of the type change, so the output is the
  // bare new type.
  ac.action =
      ast::AlterColumnAction(ast::AlterColumnAction::SetDataType{T(T::Int{}), std::nullopt, std::nullopt});
  const Expression set_type = Expression::make<Kind::AlterTable>(alter_with(A(ac)));
  std::vector<Case> cases;
  cases.push_back(
      {"set type postgres", set_type, D::PostgreSQL, "ALTER TABLE t ALTER COLUMN c SET DATA TYPE INT"});
  cases.push_back({"set type redshift", set_type, D::Redshift, "ALTER TABLE t ALTER COLUMN c TYPE INTEGER"});
  // MODIFY COLUMN redefines the whole column: the attributes the statement
  // does not know are lost, which the note says.
  cases.push_back({"set type mysql", set_type, D::MySQL,
                   "ALTER TABLE t /* ALTER COLUMN ... SET DATA TYPE keeping the column's NOT NULL, DEFAULT, "
                   "COMMENT and AUTO_INCREMENT is not supported in mysql (MODIFY COLUMN redefines the whole "
                   "column) */ MODIFY COLUMN c INT"});
  // Hive's CHANGE COLUMN expects the old name and then the new one. Writing c twice keeps the name
  // while the type changes.
  cases.push_back({"set type hive", set_type, D::Hive, "ALTER TABLE t CHANGE COLUMN c c INT"});
  cases.push_back({"set type tsql", set_type, D::TSQL, "ALTER TABLE t ALTER COLUMN c INTEGER"});

  // Two added columns show how actions are joined: T-SQL lets one ADD cover the whole list, while
  // PostgreSQL repeats ADD COLUMN for each item.
  ast::AlterTable two;
  two.name = table("t");
  two.actions.push_back(A(A::AddColumn{column("a", T(T::Int{})), false, std::nullopt}));
  two.actions.push_back(A(A::AddColumn{column("b", T(T::Int{})), false, std::nullopt}));
  const Expression add_two = Expression::make<Kind::AlterTable>(two);
  cases.push_back({"tsql shares ADD", add_two, D::TSQL, "ALTER TABLE t ADD a INTEGER, b INTEGER"});
  cases.push_back({"postgres ADD COLUMN each", add_two, D::PostgreSQL,
                   "ALTER TABLE t ADD COLUMN a INT, ADD COLUMN b INT"});
  run(cases);

  A::ModifyColumn mc;
  mc.column = column("a", T(T::Int{}));
  const Expression modify = Expression::make<Kind::AlterTable>(alter_with(A(mc)));
  // The Immediate level turns the unsupported action into an error. MySQL knows the action, so the
  // same tree is written normally on the last line.
  EXPECT_EQ(sql_with(modify, D::PostgreSQL, ErrorLevel::Immediate),
            "ERROR: Generation error: MODIFY COLUMN is only supported by MySQL-compatible dialects");
  EXPECT_EQ(sql_for(modify, D::MySQL), "ALTER TABLE t MODIFY COLUMN a INT");
}

TEST(GeneratorDdl, OnConflictAndUpsert) {
  Rec<Kind::OnConflict> oc;
  oc.constraint = ident("c1");
  // The assignments are Eq nodes gathered in a Tuple. An action of this shape becomes DO UPDATE
  // SET, whereas the bare identifier NOTHING in a later test becomes DO NOTHING.
  std::vector<Expression> sets;
  sets.push_back(bin<Kind::Eq>(col("x"), num("1")));
  Rec<Kind::Tuple> tuple;
  tuple.expressions = std::move(sets);
  oc.action = Expression::make<Kind::Tuple>(std::move(tuple));
  // The column is given a table so that the condition shows the qualifier being kept, as t.y.
  Rec<Kind::Column> ty;
  ty.name = id("y");
  ty.table = id("t");
  oc.where_ = bin<Kind::Gt>(Expression::make<Kind::Column>(ty), num("0"));
  const Expression on_conflict = Expression::make<Kind::OnConflict>(oc);
  EXPECT_EQ(sql_for(on_conflict, D::PostgreSQL),
            "ON CONFLICT ON CONSTRAINT c1 DO UPDATE SET x = 1 WHERE t.y > 0");

  // HANA's UPSERT is written back for HANA and refused for the other two targets, because how keys
  // and updates behave depends on the target.
  Rec<Kind::Upsert> up;
  up.table = table("t");
  up.source = ident("v");
  up.primary_key = true;
  const Expression upsert = Expression::make<Kind::Upsert>(up);
  EXPECT_EQ(sql_for(upsert, D::PostgreSQL),
            "ERROR: Unsupported: HANA UPSERT requires target-specific key and update semantics is not "
            "supported in postgresql");
  // Even the Ignore level does not let the statement through. Searching backwards from position 0
  // can match at the start alone, so this compares the prefix and leaves the rest of the message
  // open.
  EXPECT_EQ(sql_with(upsert, D::MySQL, ErrorLevel::Ignore).rfind("ERROR: Unsupported: HANA UPSERT", 0), 0u);
  EXPECT_EQ(sql_for(upsert, D::Hana), "UPSERT t v WITH PRIMARY KEY");
}

TEST(GeneratorDdl, PropertiesDropTruncate) {
  std::vector<Case> cases;
  // One node has three spellings. Hive's STORED AS puts the bare format name in capitals, while
  // Spark and Snowflake keep it as given.
  Rec<Kind::FileFormatProperty> ff;
  ff.this_ = ident("parquet");
  const Expression format = Expression::make<Kind::FileFormatProperty>(ff);
  cases.push_back({"hive stored as", format, D::Hive, "STORED AS PARQUET"});
  cases.push_back({"spark using", format, D::Spark, "USING parquet"});
  cases.push_back({"snowflake file format", format, D::Snowflake, "FILE_FORMAT = parquet"});
  // A quoted name has to keep its case and its space, so it is written in Hive's back quotes and
  // not raised to capitals.
  ff.this_ = Expression::make<Kind::Identifier>(id("odd format", true));
  cases.push_back({"quoted format stays quoted", Expression::make<Kind::FileFormatProperty>(ff), D::Hive,
                   "STORED AS `odd format`"});

  // The clustering columns are a plain list but the sort keys come as one Tuple. Both must end up
  // in a single pair of parentheses.
  Rec<Kind::ClusteredByProperty> cb;
  cb.expressions.push_back(col("id"));
  Rec<Kind::Tuple> keys;
  keys.expressions.push_back(col("id"));
  keys.expressions.push_back(col("ts"));
  cb.sorted_by = Expression::make<Kind::Tuple>(std::move(keys));
  cb.buckets = num("32");
  cases.push_back({"clustered by", Expression::make<Kind::ClusteredByProperty>(cb), D::Hive,
                   "CLUSTERED BY (id) SORTED BY (id, ts) INTO 32 BUCKETS"});

  ast::DropTable drop;
  drop.names.push_back(table("t1"));
  drop.names.push_back(table("t2"));
  // The guard is kept as the raw argument text of OBJECT_ID. T-SQL puts the DROP inside an IF
  // block with it, and PostgreSQL gets the plain DROP of both tables.
  drop.object_id_args = "'dbo.t1', 'U'";
  cases.push_back({"tsql guarded drop", Expression::make<Kind::DropTable>(drop), D::TSQL,
                   "IF NOT OBJECT_ID('dbo.t1', 'U') IS NULL BEGIN DROP TABLE t1, t2; END"});
  cases.push_back({"guard elsewhere is plain", Expression::make<Kind::DropTable>(drop), D::PostgreSQL,
                   "DROP TABLE t1, t2"});
  // This text is not a list of string literals, so it must not be copied into the statement. A
  // note takes the place of the guard, and the DROP is still written without its condition.
  drop.object_id_args = "'x') IS NULL; DROP DATABASE d; --";
  cases.push_back({"guard text never written raw", Expression::make<Kind::DropTable>(drop), D::TSQL,
                   "/* OBJECT_ID guard whose arguments are not string literals */ DROP TABLE t1, t2"});

  ast::Truncate tr;
  tr.table = table("t1");
  // The extra list repeats the main table, and t1 must still be named just once. The entry's true
  // flag is the star after the name, visible in the generic output as t1*; PostgreSQL's output
  // goes without it.
  tr.extra_tables.push_back(ast::TruncateTableEntry{table("t1"), true});
  tr.extra_tables.push_back(ast::TruncateTableEntry{table("t2"), false});
  cases.push_back(
      {"truncate postgres", Expression::make<Kind::Truncate>(tr), D::PostgreSQL, "TRUNCATE TABLE t1, t2"});
  // DuckDB's tables have no descendants: the star says the default; its
  // TRUNCATE names one table.
  cases.push_back({"truncate duckdb", Expression::make<Kind::Truncate>(tr), D::DuckDB,
                   "TRUNCATE TABLE t1; TRUNCATE TABLE t2"});
  cases.push_back(
      {"truncate generic", Expression::make<Kind::Truncate>(tr), D::Generic, "TRUNCATE TABLE t1*, t2"});

  run(cases);
}

// TiDB's own options are followed through three targets: written out for TiDB, put in comments for
// MySQL that TiDB would execute, and replaced by notes for PostgreSQL.
TEST(GeneratorDdl, TidbOnlyOptions) {
  using K = ast::TiDBTableOptionKind;
  ast::CreateTable t;
  t.name = table("t");
  t.columns.push_back(column("id", T(T::BigInt{})));
  // The two numbers are written in this order, shard bits before range bits, as AUTO_RANDOM(5,
  // 54).
  ast::TiDBAutoRandom r;
  r.shard_bits = 5;
  r.range_bits = 54;
  t.columns[0].auto_random = r;
  t.tidb_table_options.push_back(ast::TiDBTableOption{ast::TiDBTableOptionKind(K::ShardRowIdBits{4}), true});
  const Expression e = create(t);
  EXPECT_EQ(sql_for(e, D::TiDB), "CREATE TABLE t (id BIGINT AUTO_RANDOM(5, 54)) /*T! SHARD_ROW_ID_BITS=4 */");
  EXPECT_EQ(sql_for(e, D::MySQL),
            "CREATE TABLE t (id BIGINT /*T![auto_rand] AUTO_RANDOM(5, 54) */) /*T! SHARD_ROW_ID_BITS=4 */");
  // The default level accepted this tree for MySQL just above. Immediate makes the ignored
  // AUTO_RANDOM an error, so the level decides between a commented column and no statement at all.
  EXPECT_EQ(sql_with(e, D::MySQL, ErrorLevel::Immediate),
            "ERROR: Generation error: MySQL ignores TiDB AUTO_RANDOM executable comments");
  EXPECT_EQ(sql_for(e, D::PostgreSQL),
            "CREATE TABLE t (id BIGINT /* AUTO_RANDOM is only supported by the TiDB dialect */) /* TiDB "
            "table options are not "
            "supported by the target dialect */");
}

// Constructs a target cannot express are reported, never dropped silently.
TEST(GeneratorDdl, LostMeaningIsReported) {
  std::vector<Case> cases;
  {
    ast::CreateTable t;
    t.name = table("t");
    // SET makes Teradata reject duplicate rows, a rule that an ordinary table does not keep. It is
    // therefore reported, unlike the MULTISET that another test sees dropped without a note.
    t.table_modifier = "SET";
    t.columns.push_back(column("x", T(T::Int{})));
    cases.push_back({"teradata set table", create(t), D::PostgreSQL,
                     "CREATE /* Teradata SET table (duplicate rows rejected) is not supported by the target "
                     "dialect */ TABLE t (x INT)"});
    cases.push_back({"teradata set table kept", create(t), D::Teradata, "CREATE SET TABLE t (x INT)"});
  }
  {
    // The attribute is recorded twice, as a flag on the column and as an entry in
    // constraint_order, the list of the column's attributes in sequence.
    auto c = column("id", T(T::Int{}));
    c.auto_increment = true;
    c.constraint_order = {CK::AutoIncrement};
    cases.push_back(
        {"duckdb auto increment", create(one_column(c)), D::DuckDB,
         "CREATE TABLE t (id INT /* AUTO_INCREMENT column is not supported by the target dialect */)"});
  }
  {
    // Names the conflict by key instead of by constraint. For Materialize the clause as a whole
    // becomes a note, so nothing of it is left half written.
    Rec<Kind::OnConflict> oc;
    oc.conflict_keys = ident("id");
    oc.action = ident("NOTHING");
    cases.push_back({"materialize on conflict", Expression::make<Kind::OnConflict>(oc), D::Materialize,
                     "/* ON CONFLICT is not supported by the target dialect */"});
    cases.push_back({"postgres on conflict", Expression::make<Kind::OnConflict>(oc), D::PostgreSQL,
                     "ON CONFLICT(id) DO NOTHING"});
  }
  run(cases);
}

// Like sql_with, but changes the keyword case and leaves the unsupported level alone; it also
// works on a copy of the settings.
std::string sql_lowercase(const Expression& e, D target) {
  auto settings = std::make_shared<DialectSettings>(*dialect_for_type(target).settings);
  settings->uppercase_keywords = false;
  Generator g(settings);
  auto r = generate_statement(g, e);
  return r.ok() ? *r : "ERROR: " + r.error().to_string();
}

TEST(GeneratorDdl, ComputedColumnsAndKeywordCase) {
  // Builds a table with one computed column. The expression goes into constraints and its kind
  // into constraint_order, so the two lists have to be kept in step when this is changed.
  auto computed = [](Expression expr, std::optional<std::string> kind) {
    auto c = column("x", T(T::Int{}));
    ast::ComputedColumn cc;
    cc.expression = std::move(expr);
    cc.persistence_kind = std::move(kind);
    c.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::ComputedColumn{cc}));
    c.constraint_order = {CK::ComputedColumn};
    return create(one_column(c));
  };
  Rec<Kind::Function> year;
  year.name = "year";
  year.args.push_back(col("d"));
  const Expression year_call = Expression::make<Kind::Function>(std::move(year));
  std::vector<Case> cases;
  // A T-SQL computed column takes its type from the expression, so INT is left out. The argument
  // of YEAR is cast to DATE for this target, while MySQL keeps the type and the plain call.
  cases.push_back({"tsql year cast", computed(year_call, std::nullopt), D::TSQL,
                   "CREATE TABLE t (x AS YEAR(CAST(d AS DATE)))"});
  cases.push_back({"mysql year kept", computed(year_call, std::nullopt), D::MySQL,
                   "CREATE TABLE t (x INT AS (YEAR(d)))"});
  cases.push_back({"spark generated", computed(bin<Kind::Add>(col("a"), col("b")), std::nullopt), D::Spark,
                   "CREATE TABLE t (x INT GENERATED ALWAYS AS (a + b))"});
  cases.push_back({"lower-case word not recognised", computed(bin<Kind::Add>(col("a"), col("b")), "stored"),
                   D::MySQL, "CREATE TABLE t (x INT AS (a + b))"});
  run(cases);
  // The setting lowers create, table and the type, but GENERATED ALWAYS AS keeps its capitals.
  // NULLS NOT DISTINCT does the same in the check below.
  EXPECT_EQ(sql_lowercase(computed(bin<Kind::Add>(col("a"), col("b")), std::nullopt), D::Hana),
            "create table t (x int GENERATED ALWAYS AS a + b)");
  // With no_type set nothing is written for the type; Unknown just fills the field. No
  // constraint_order is given either, and the unique flag is enough for the word to appear.
  auto u = column("x", T(T::Unknown{}));
  u.no_type = true;
  u.unique = true;
  u.unique_nulls_not_distinct = true;
  EXPECT_EQ(sql_lowercase(create(one_column(u)), D::PostgreSQL),
            "create table t (x unique NULLS NOT DISTINCT)");
}

TEST(GeneratorDdl, AthenaBackquotesAndPrettyAlter) {
  ast::CreateTable t;
  t.name.name = id("my table", true);
  // The name is not marked as quoted. It comes out in quotes because select is a reserved word,
  // and in Athena's table definitions those are back quotes, as in Hive.
  t.columns.push_back(column("select", T(T::Int{})));
  auto settings = std::make_shared<DialectSettings>(*dialect_for_type(D::Athena).settings);
  Generator g(settings);
  // Starts with the Hive mode off. The check at the end of this part makes sure it is off again
  // after the statement, so that a later one from the same Generator does not inherit it.
  g.hive_syntax = false;
  auto r = generate_statement(g, create(t));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, "CREATE TABLE `my table` (`select` INT)");
  EXPECT_FALSE(g.hive_syntax);

  using A = ast::AlterTableAction;
  ast::AlterTable a;
  a.name = table("t");
  a.actions.push_back(A(A::DropColumn{id("a"), false, false}));
  // The first flag of this action is IF EXISTS, set for b and not for a, so the output shows it on
  // one column alone.
  a.actions.push_back(A(A::DropColumn{id("b"), true, false}));
  a.algorithm = "INPLACE";
  auto pretty = generate_sql_pretty(dialect_for_type(D::MySQL), Expression::make<Kind::AlterTable>(a));
  ASSERT_TRUE(pretty.ok());
  // Pretty mode gives each action its own line, but ALGORITHM is an option of the statement and
  // follows the last action on the same line.
  EXPECT_EQ(*pretty, "ALTER TABLE t\n  DROP COLUMN a,\n  DROP COLUMN IF EXISTS b, ALGORITHM=INPLACE");
  // The option is text and is written bare, so it has to be a single plain word. INPLACE passes;
  // this value is replaced by a note, and its DROP never reaches the statement.
  a.lock = "NONE; DROP TABLE t";
  EXPECT_EQ(sql_for(Expression::make<Kind::AlterTable>(a), D::MySQL),
            "ALTER TABLE t DROP COLUMN a, DROP COLUMN IF EXISTS b, ALGORITHM=INPLACE, LOCK=/* LOCK option "
            "that is not a plain "
            "SQL word cannot be written */");
}

// The Null in this_ stands for a pivot without a source of its own, so the output starts at PIVOT(
// with no table before it. The caller's field becomes the part after FOR.
Expression pivot_of_months(Expression field) {
  Rec<Kind::Pivot> pv;
  pv.this_ = Expression::make<Kind::Null>();
  Rec<Kind::Function> sum;
  sum.name = "SUM";
  sum.args.push_back(col("amount"));
  pv.expressions.push_back(Expression::make<Kind::Function>(std::move(sum)));
  pv.fields_.push_back(std::move(field));
  pv.alias = id("p");
  pv.alias_columns.push_back(id("a"));
  pv.alias_columns.push_back(id("b"));
  return Expression::make<Kind::Pivot>(std::move(pv));
}

TEST(GeneratorDdl, PivotForms) {
  // A bare column as the field gives FOR month with no list of values; the In node further down is
  // what adds one.
  EXPECT_EQ(sql_for(pivot_of_months(col("month")), D::Generic), "PIVOT(SUM(amount) FOR month) AS p(a, b)");
  Rec<Kind::Pivot> un;
  un.this_ = ident("t");
  // With the flag set and neither expressions nor fields, the short form that starts with UNPIVOT
  // is written. The alias is kept, but its column list is not part of this form.
  un.unpivot = true;
  un.alias = id("u");
  un.alias_columns.push_back(id("ignored"));
  EXPECT_EQ(sql_for(Expression::make<Kind::Pivot>(un), D::DuckDB), "UNPIVOT t AS u");

  // The pivoted column and its values travel together as one In node, so the pivot writer needs no
  // separate list of values.
  Rec<Kind::In> in;
  in.this_ = col("month");
  in.expressions.push_back(str("JAN"));
  in.expressions.push_back(str("FEB"));
  const Expression in_list = Expression::make<Kind::In>(std::move(in));
  EXPECT_EQ(sql_for(pivot_of_months(in_list), D::Generic),
            "PIVOT(SUM(amount) FOR month IN ('JAN', 'FEB')) AS p(a, b)");
}

}  // namespace
}  // namespace tarnwick::gen_test
