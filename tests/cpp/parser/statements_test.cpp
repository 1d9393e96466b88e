// Statement readers: the dispatch's choices, the error texts of the readers,
// the command text rebuilt from tokens (quoted names and strings stay one
// token of their kind), and the trees of the main statements.
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/parse.h"
#include "parser/statements/statements.h"
#include "support/support.h"

namespace tarnwick::statements_test {
namespace {

using namespace test_support;  // NOLINT(build/namespaces)

// The record of `e`, or (with a test failure) an empty record when `e` has
// another kind, so that a wrong tree fails the test instead of crashing it.
template <Kind K>
const typename ast::KindRecord<K>::type& as(const Expression& e) {
  // There is one static record per Kind used as K, so the returned reference stays valid after the
  // call ends. Its vectors and optionals are default-empty, which is why tests assert a size or
  // has_value before they index or dereference a member reached through as.
  static const typename ast::KindRecord<K>::type empty{};
  if (!e.is(K)) {
    // ADD_FAILURE marks the test as failed but lets it run on, and it may stand in a function that
    // returns a value. A fatal assertion such as FAIL() returns void and would not compile in this
    // helper.
    ADD_FAILURE() << "expected " << kind_name(K) << ", got " << e.kind_name();
    return empty;
  }
  return e.get<K>();
}

// The expression held by `o`, or (with a test failure) a Null node.
const Expression& value_of(const std::optional<Expression>& o) {
  // A default-built Expression stands in for the missing value, shared by later calls. Passed on
  // to as with some other kind, it adds a second failure and yields that kind's empty record, so a
  // chain such as as<Kind::Identifier>(value_of(x)).name is still readable when x is absent.
  static const Expression none;
  if (!o) {
    ADD_FAILURE() << "expected a value";
    return none;
  }
  return *o;
}

// ------------------------------------------------------------ command text

struct CommandCase {
  // The three fields are the dialect to parse with, the input, and the exact text the Command must
  // hold. The texts are string literals, so copying a case copies pointers to storage that lives
  // for the whole run.
  D dialect;
  const char* sql;
  const char* text;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CommandCase. Without it a failing row would be printed as the raw bytes of the struct, which
// here are an enum and two pointers.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << case_label(c.dialect, c.sql); }

// The fixture has no state; it just binds the parameter type. A row runs as
// Table/CommandText.KeepsTheStatementAsText/N with N its index in kCommands, so putting a row in
// the middle renumbers those after it, which matters to test filters.
class CommandText : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandText, KeepsTheStatementAsText) {
  const CommandCase& c = GetParam();
  Expression e = parse_ok(c.sql, c.dialect);
  // The kind is asserted first because the text check means nothing for another kind: as would
  // hand back an empty record and the failure would show an empty string in place of the kind the
  // parser chose.
  ASSERT_TRUE(e.is(Kind::Command)) << e.kind_name();
  EXPECT_EQ(as<Kind::Command>(e).this_, c.text);
}

// Two ways of keeping text meet in this table, and a new row must expect the right one. Text
// rebuilt from tokens is respaced and may change the case of the first word: "call   my_proc( 1,2
// )" becomes "CALL my_proc(1, 2)", and dbo.t becomes "dbo . t" after UPDATE STATISTICS. Text kept
// as written holds its case and blanks, as "flush  tables t1, t2" with two blanks shows.
const CommandCase kCommands[] = {
    {D::Generic, "call   my_proc( 1,2 )", "CALL my_proc(1, 2)"},
    {D::Generic, "call p('it''s')", "CALL p('it''s')"},
    {D::Generic, "END", "END"},
    {D::Generic, "VACUUM", "VACUUM"},
    {D::PostgreSQL, "VACUUM FULL 'it''s'", "VACUUM FULL 'it''s'"},
    {D::PostgreSQL, "VACUUM \"we\"\"ird\"", "VACUUM \"we\"\"ird\""},
    {D::MySQL, "OPTIMIZE TABLE `my``t`", "OPTIMIZE TABLE `my``t`"},
    {D::Generic, "OPTIMIZE TABLE t", "OPTIMIZE TABLE t"},
    {D::ClickHouse, "OPTIMIZE TABLE t FINAL", "OPTIMIZE TABLE t FINAL"},
    // A word no statement reader claims, a bare name after it: a statement
    // outside the grammar, not a column with an alias.
    {D::TSQL, "CLOSE db_cursor", "CLOSE db_cursor"},
    {D::MySQL, "FLUSH LOGS", "FLUSH LOGS"},
    {D::MySQL, "flush  tables t1, t2 WITH READ LOCK", "flush  tables t1, t2 WITH READ LOCK"},
    {D::PostgreSQL, "ANALYSE foo", "ANALYSE foo"},
    {D::PostgreSQL, "LOCK TABLE \"a\"\"b\" IN ACCESS EXCLUSIVE MODE",
     "LOCK TABLE \"a\"\"b\" IN ACCESS EXCLUSIVE MODE"},
    {D::Snowflake, "get @s/f.csv 'file:///tmp/'", "GET @s/f.csv 'file:///tmp/'"},
    // PATTERN is a keyword token here, so the option keeps its blanks.
    {D::Snowflake, "rm @s pattern='.*csv'", "RM @s pattern = '.*csv'"},
    {D::Snowflake, "rm @s/x my_option='a'", "RM @s/x my_option='a'"},
    {D::Snowflake, "DROP WAREHOUSE \"my\"\"wh\"", "DROP WAREHOUSE \"my\"\"wh\""},
    {D::Snowflake, "DROP FILE FORMAT f", "DROP FILE FORMAT f"},
    // The block runs to the END of its BEGIN, semicolons inside included.
    {D::Snowflake, "DECLARE x INT; BEGIN x := 1; END", "DECLARE x INT; BEGIN x := 1; END"},
    // So does an Oracle block: inner blocks, CASE ... END and END IF / LOOP
    // are counted, and a label after END belongs to it.
    {D::Oracle, "BEGIN x := 1; y := 2; END", "BEGIN x := 1; y := 2; END"},
    {D::Oracle,
     "BEGIN IF a THEN BEGIN b := CASE WHEN c THEN 1 END; END; END IF; LOOP d := 1; END LOOP; END blk",
     "BEGIN IF a THEN BEGIN b := CASE WHEN c THEN 1 END; END; END IF; LOOP d := 1; END LOOP; END blk"},
    {D::ClickHouse, "DROP USER u", "DROP USER u"},
    {D::ClickHouse, "ALTER TABLE t UPDATE x = 1 WHERE y = 2", "ALTER TABLE t UPDATE x = 1 WHERE y = 2"},
    {D::ClickHouse, "ALTER USER u IDENTIFIED BY 'p'", "ALTER USER u IDENTIFIED BY 'p'"},
    {D::ClickHouse, "SHOW TABLES", "SHOW TABLES"},
    {D::ClickHouse, "TRUNCATE ALL TABLES FROM db", "TRUNCATE ALL TABLES FROM db"},
    {D::TSQL, "UPDATE STATISTICS dbo.t", "UPDATE STATISTICS dbo . t"},
    {D::TSQL, "SET STATISTICS IO ON", "SET STATISTICS IO ON"},
    {D::PostgreSQL, "GRANT admin TO alice", "GRANT admin TO alice"},
    {D::Generic, "DEALLOCATE PREPARE stmt1", "DEALLOCATE PREPARE stmt1"},
    {D::Generic, "DEALLOCATE ALL", "DEALLOCATE ALL"},
    {D::Generic, "RESET ALL", "RESET ALL"},
    {D::Generic, "RESET SESSION AUTHORIZATION", "RESET SESSION AUTHORIZATION"},
    {D::Teradata, "RENAME TABLE a TO b", "RENAME TABLE a TO b"},
    {D::Generic, "EXECUTE IMMEDIATE 'SELECT ''x'''", "EXECUTE IMMEDIATE 'SELECT ''x'''"},
    // UNLOAD: strings stay quoted with inner quotes doubled, ARRAY[...] lists
    // keep their elements together, quoted names keep their quotes.
    {D::Athena, "UNLOAD (SELECT 'it''s') TO 's3://b/x' WITH (partitioned_by = ARRAY['a', 'b'])",
     "UNLOAD (SELECT 'it''s') TO 's3://b/x' WITH (partitioned_by = ARRAY['a', 'b'])"},
    {D::Redshift, "unload ('select * from t') to 's3://b/p' iam_role 'arn' parallel off",
     "unload ('select * from t') to 's3://b/p' iam_role 'arn' parallel off"},
    {D::Athena, "UNLOAD (SELECT \"we\"\"ird\" FROM t) TO 's3://b'",
     "UNLOAD (SELECT \"we\"\"ird\" FROM t) TO 's3://b'"},
    // Databricks pipeline statements are kept exactly as written.
    {D::Databricks, "APPLY CHANGES INTO t FROM s KEYS (id)", "APPLY CHANGES INTO t FROM s KEYS (id)"},
    {D::Databricks, "AUTO CDC INTO live.t FROM stream(s) KEYS (id) SEQUENCE BY ts",
     "AUTO CDC INTO live.t FROM stream(s) KEYS (id) SEQUENCE BY ts"},
    {D::Databricks, "GENERATE symlink_format_manifest FOR TABLE delta.`/p`",
     "GENERATE symlink_format_manifest FOR TABLE delta.`/p`"},
    {D::Databricks, "CONVERT TO DELTA parquet.`/data/t`  PARTITIONED BY (d DATE)",
     "CONVERT TO DELTA parquet.`/data/t`  PARTITIONED BY (d DATE)"},
    {D::Databricks, "CREATE FLOW f AS AUTO CDC INTO t FROM s KEYS (id)",
     "CREATE FLOW f AS AUTO CDC INTO t FROM s KEYS (id)"},
    // A dialect's own statement words that an expression reading would take
    // for a column, an aliased column or a call.
    {D::PostgreSQL, "CLUSTER employees", "CLUSTER employees"},
    {D::PostgreSQL, "cluster employees USING employees_ind", "cluster employees USING employees_ind"},
    {D::MySQL, "RESIGNAL", "RESIGNAL"},
    {D::MySQL, "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'x'",
     "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'x'"},
    {D::TSQL, "RAISERROR('x', 16, 1)", "RAISERROR('x', 16, 1)"},
    {D::TSQL, "RECONFIGURE", "RECONFIGURE"},
    {D::TSQL, "THROW 51000, 'x', 1", "THROW 51000, 'x', 1"},
    // A procedural IF ... THEN (a THEN outside parentheses) and the END of a
    // procedural block with its label.
    {D::MySQL, "IF x THEN LEAVE l", "IF x THEN LEAVE l"},
    {D::MySQL, "IF (SELECT COUNT(*) FROM t) > 0 THEN SET y = 1",
     "IF (SELECT COUNT(*) FROM t) > 0 THEN SET y = 1"},
    {D::MySQL, "END IF", "END IF"},
    {D::MySQL, "END LOOP l", "END LOOP l"},
    {D::PostgreSQL, "END IF", "END IF"},
};

// ValuesIn turns the array into one test per row, so a wrong row fails by itself and the others
// still run.
INSTANTIATE_TEST_SUITE_P(Table, CommandText, ::testing::ValuesIn(kCommands));

// Command text runs to the end of its own statement: a later statement is
// never folded into it.
TEST(CommandTextRules, EndsAtTheSemicolon) {
  // parse_sql is used here because it returns the list of statements, and the length of that list
  // is what shows where the command stopped. Had VACUUM swallowed the rest, the size would be 1
  // and the text would contain SELECT.
  auto r = parse_sql("VACUUM; SELECT 1", D::PostgreSQL);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  ASSERT_EQ(r->size(), 2u);
  // This block reads the record with get rather than through as, so there is no fallback record
  // and the kind has to be asserted before the next line.
  ASSERT_TRUE((*r)[0].is(Kind::Command));
  EXPECT_EQ((*r)[0].get<Kind::Command>().this_, "VACUUM");
  EXPECT_TRUE((*r)[1].is(Kind::Select));

  // A grant without ON names a role and is kept as a Command, while "GRANT SELECT ON *.* TO app"
  // in kRoots gives a Grant node. This path needs its own check that the text stops at the
  // semicolon.
  auto grant = parse_sql("GRANT r TO u; SELECT 1", D::PostgreSQL);
  ASSERT_TRUE(grant.ok()) << grant.error().to_string();
  ASSERT_EQ(grant->size(), 2u);
  EXPECT_EQ(as<Kind::Command>((*grant)[0]).this_, "GRANT r TO u");

  // The second statement is the one compared: it can start with LIST just when the first one ended
  // at its semicolon and the statement loop went on from there.
  auto list = parse_sql("LIST @stage; LIST @other", D::Snowflake);
  ASSERT_TRUE(list.ok()) << list.error().to_string();
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ(as<Kind::Command>((*list)[1]).this_, "LIST @other");

  // An Oracle block is one statement, the semicolons inside it included;
  // elsewhere such a BEGIN ends at the first one.
  auto block = parse_sql("BEGIN x := 1; y := 2; END; SELECT 1", D::Oracle);
  ASSERT_TRUE(block.ok()) << block.error().to_string();
  // The input has three semicolons, two inside the block and one after END. Splitting at the first
  // one would give four pieces; counting BEGIN and END gives two statements, and the block's text
  // ends at END without the separator.
  ASSERT_EQ(block->size(), 2u);
  EXPECT_EQ(as<Kind::Command>((*block)[0]).this_, "BEGIN x := 1; y := 2; END");
  EXPECT_TRUE((*block)[1].is(Kind::Select));
  // BEGIN directly followed by a semicolon opens no block even in Oracle. If the block reader took
  // it, it would look for an END that never comes and run over the SELECT.
  auto transaction = parse_sql("BEGIN; SELECT 1", D::Oracle);
  ASSERT_TRUE(transaction.ok()) << transaction.error().to_string();
  EXPECT_TRUE((*transaction)[0].is(Kind::Transaction));
  // Here BEGIN stops at the first semicolon, so "BEGIN x := 1" and "END" are two statements. The
  // Snowflake row in kCommands that opens with DECLARE is read up to END as one, so the two
  // openings must not share a rule.
  auto snowflake = parse_sql("BEGIN x := 1; END", D::Snowflake);
  ASSERT_TRUE(snowflake.ok()) << snowflake.error().to_string();
  EXPECT_EQ(snowflake->size(), 2u);
}

// The words above keep their readings where they start no statement of the
// dialect: IF (a, b, c) is a call, a THEN inside its parentheses included,
// and CLUSTER is a name outside PostgreSQL.
TEST(CommandTextRules, StatementWordsKeepOtherReadings) {
  // The inputs hold the same words as the command rows but in other places: a call's parentheses
  // after IF, a name inside a select list, a longer identifier that merely begins with raiserror.
  // Matching on a prefix of the word, or on a THEN found anywhere in the text, would turn one of
  // them into a Command.
  const struct {
    D dialect;
    const char* sql;
  } cases[] = {
      {D::MySQL, "IF(a, 1, 2)"},
      {D::MySQL, "IF(CASE WHEN a THEN 1 END, 2, 3)"},
      {D::MySQL, "SELECT IF(a, 1, 2) FROM t"},
      {D::PostgreSQL, "SELECT cluster FROM t"},
      {D::DuckDB, "cluster"},
      {D::Generic, "x + 1"},
      {D::TSQL, "SELECT * FROM raiserror_log"},
  };
  for (const auto& c : cases) {
    Expression e = parse_ok(c.sql, c.dialect);
    // The check is negative on purpose: the rows end in different node kinds, and the rule under
    // test is just that none of them falls back to text. The label names the row, since a plain
    // loop has no per-row test name.
    EXPECT_FALSE(e.is(Kind::Command)) << case_label(c.dialect, c.sql);
  }
  // Each statement of a procedural block is its own command.
  auto block = parse_sql("IF x THEN LEAVE l; END IF", D::MySQL);
  ASSERT_TRUE(block.ok()) << block.error().to_string();
  // Cutting at the semicolon leaves the IF without its END IF. Both halves must therefore be
  // accepted alone, which the single-statement rows for "IF x THEN LEAVE l" and "END IF" in
  // kCommands cover too.
  ASSERT_EQ(block->size(), 2u);
  EXPECT_EQ(as<Kind::Command>((*block)[0]).this_, "IF x THEN LEAVE l");
  EXPECT_EQ(as<Kind::Command>((*block)[1]).this_, "END IF");
}

// A word and a name at a statement's start: a statement word keeps the text
// as a command in every dialect; another word is no statement where a bare
// expression is none (never a column with an alias), and stays text for the
// library's own reading.
TEST(CommandTextRules, WordAndNameStatements) {
  // CLOSE is a word the command reader knows, so the result is the same in the four dialects of
  // this loop, the generic one included. Compare the next loop, where the word is unknown and the
  // dialect decides.
  for (D dialect : {D::Generic, D::PostgreSQL, D::MySQL, D::Snowflake}) {
    auto close = parse_sql("CLOSE c", dialect);
    ASSERT_TRUE(close.ok()) << close.error().to_string();
    EXPECT_TRUE(close->at(0).is(Kind::Command)) << dialect_name(dialect);
  }
  // Both inputs have the shape of a column with an alias but no AS. Accepting them would hide a
  // mistyped statement as a valid expression, so these dialects must return an error instead of a
  // tree.
  for (D dialect : {D::PostgreSQL, D::MySQL, D::Snowflake, D::BigQuery}) {
    EXPECT_FALSE(parse_sql("ECT user_id", dialect).ok()) << dialect_name(dialect);
    EXPECT_FALSE(parse_sql("frobnicate t", dialect).ok()) << dialect_name(dialect);
  }
  // The generic dialect takes the same text that the loop above saw refused, and keeps it as a
  // Command. A change that makes it refuse unknown words, or read an alias, shows up here.
  auto generic = parse_sql("frobnicate t", D::Generic);
  ASSERT_TRUE(generic.ok()) << generic.error().to_string();
  EXPECT_TRUE(generic->at(0).is(Kind::Command));
  // A lone word and a word with an AS alias are still expressions.
  EXPECT_TRUE(parse_ok("frobnicate", D::PostgreSQL).is(Kind::Column));
}

// Hints on the table of an UPDATE: T-SQL's WITH (...) after the name,
// MySQL's index hints after the alias.
TEST(UpdateTableHints, AreReadAsHints) {
  // An empty alias means the table has none. The middle row guards against USE being taken as an
  // implicit alias of t, and the last one needs the alias read before the hint, since AS u stands
  // between the name and FORCE.
  const struct {
    D dialect;
    const char* sql;
    Kind hint;
    const char* alias;
  } cases[] = {
      {D::TSQL, "UPDATE t WITH (ROWLOCK) SET x = 1", Kind::WithTableHint, ""},
      {D::MySQL, "UPDATE t USE INDEX (i) SET x = 1", Kind::IndexTableHint, ""},
      {D::MySQL, "UPDATE t AS u FORCE INDEX (i) SET u.x = 1 WHERE u.y = 2", Kind::IndexTableHint, "u"},
  };
  for (const auto& c : cases) {
    Expression e = parse_ok(c.sql, c.dialect);
    const auto& table = as<Kind::Update>(e).table;
    // The size is asserted before hints[0] is touched, because indexing an empty vector is
    // undefined behaviour and would end the whole test program rather than this test.
    ASSERT_EQ(table.hints.size(), 1u) << case_label(c.dialect, c.sql);
    EXPECT_TRUE(table.hints[0].is(c.hint)) << case_label(c.dialect, c.sql);
    // A missing alias is mapped to an empty string so that one comparison serves rows with and
    // without an alias. The two branches differ in type, so the conditional yields a temporary
    // string that lives until the end of the statement.
    EXPECT_EQ(table.alias ? table.alias->name : "", c.alias) << case_label(c.dialect, c.sql);
  }
}

// Text kept as a ClickHouse command opens with a statement word: a cut-off
// statement fails, an open quote and all.
TEST(CommandTextRules, CutOffTextIsNoCommand) {
  // The input has an apostrophe in the middle of a name and ends inside a quoted run. The test
  // asks just for a failure and leaves the error kind open, because such text can be refused by
  // the tokenizer or later by the parser.
  auto r = parse_sql("ECT a.user_id, COALESCE(s.l'ifetime_vv,\")", D::ClickHouse);
  EXPECT_FALSE(r.ok());
  // This one has its quotes in order, so the refusal has to come from the parser: the first word
  // opens no statement, and the list ends in a comma with nothing behind it.
  auto trailing = parse_sql("ECT a, b,", D::ClickHouse);
  EXPECT_FALSE(trailing.ok());
}

// The pipeline statement leaves its semicolon for the statement loop; UNLOAD
// at the very end of the input fails cleanly.
TEST(CommandTextRules, PipelineAndUnloadEnds) {
  auto r = parse_sql("APPLY CHANGES INTO t FROM s KEYS (id); SELECT 1", D::Databricks);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  // A pipeline statement is kept exactly as written, so its end has to be found before the text is
  // cut out. Two statements and a text without the semicolon show that the separator was left in
  // place.
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ(as<Kind::Command>((*r)[0]).this_, "APPLY CHANGES INTO t FROM s KEYS (id)");
  // Outside Databricks the words are no pipeline statement.
  auto spark = parse_sql("CONVERT TO DELTA t", D::Spark);
  // Either outcome is accepted for Spark, an error or some node that is not a Command. The order
  // of the operands matters: front() is reached when the parse succeeded, and the result holds no
  // list otherwise.
  EXPECT_TRUE(!spark.ok() || !spark->front().is(Kind::Command));
  EXPECT_TRUE(parse_ok("CREATE FLOW f AS AUTO CDC INTO t FROM s", D::Databricks).is(Kind::Command));
  // CREATE FLOW without AUTO CDC INTO in its first tokens goes to CREATE.
  EXPECT_FALSE(parse_ok("CREATE TABLE flow (a INT)", D::Databricks).is(Kind::Command));
  // UNLOAD with nothing behind it still parses, and its text is the word plus one blank. The blank
  // is written after the word before any further token is looked at, so the expected string must
  // keep it.
  Expression unload = parse_ok("UNLOAD", D::Athena);
  EXPECT_EQ(as<Kind::Command>(unload).this_, "UNLOAD ");
}

// These calls feed join_raw_tokens directly, without a tokenizer. The token texts already carry
// their quotes, as in '.*csv', so the joiner's whole job is choosing where blanks go, from the
// token types and the neighbours.
TEST(CommandTextRules, BlankRulesOfRawTokens) {
  using R = RawToken;
  // A slash takes no blank on either side, which keeps a path such as s/x in one piece. The blank
  // after RM stays because two words in a row must not run together.
  EXPECT_EQ(join_raw_tokens({R{"RM", T::Var}, R{"s", T::Var}, R{"/", T::Slash}, R{"x", T::Var}}), "RM s/x");
  // The tokens pattern, = and a string print tight here but with blanks in the next call. The two
  // inputs differ in the leading RM and the trailing comma, so the rule for = looks at more than
  // its direct neighbours.
  EXPECT_EQ(join_raw_tokens({R{"RM", T::Var}, R{"pattern", T::Var}, R{"=", T::Eq}, R{"'.*csv'", T::String}}),
            "RM pattern='.*csv'");
  EXPECT_EQ(join_raw_tokens({R{"pattern", T::Var}, R{"=", T::Eq}, R{"'.*csv'", T::String}, R{",", T::Comma}}),
            "pattern = '.*csv',");
  // With a number on the right the equals sign keeps its blanks, so the tight form in the RM case
  // is not a general rule for options.
  EXPECT_EQ(join_raw_tokens({R{"SET", T::Var}, R{"@p", T::Var}, R{"=", T::Eq}, R{"1", T::Number}}),
            "SET @p = 1");
  // No blank goes before or after an opening parenthesis nor before a closing one, and a comma
  // sticks to the word on its left with one blank behind it: f ( a , b ) comes out as "f(a, b)".
  EXPECT_EQ(join_raw_tokens({R{"f", T::Var}, R{"(", T::LParen}, R{"a", T::Var}, R{",", T::Comma},
                             R{"b", T::Var}, R{")", T::RParen}}),
            "f(a, b)");
  // An empty token list must give an empty string, so the joiner may not look at a first or
  // previous token without checking that there is one.
  EXPECT_EQ(join_raw_tokens({}), "");
}

// ------------------------------------------------------------ the dispatch

struct RootCase {
  // Unlike CommandCase this holds just the expected kind of the root node. The rows test which
  // reader was picked; the contents of the trees are checked by the tests further down.
  D dialect;
  const char* sql;
  Kind root;
};

// RootCase needs its own overload: without one GoogleTest would again print the bytes of the
// struct for a failing row.
void PrintTo(const RootCase& c, std::ostream* os) { *os << case_label(c.dialect, c.sql); }

class DispatchRoots : public ::testing::TestWithParam<RootCase> {};

TEST_P(DispatchRoots, ChooseTheReader) {
  const RootCase& c = GetParam();
  Expression e = parse_ok(c.sql, c.dialect);
  // The names are compared instead of the Kind values so that a failure shows two readable words,
  // for example Function against Truncate, rather than two enum numbers.
  EXPECT_EQ(e.kind_name(), kind_name(c.root)) << c.sql;
}

// Many rows come in groups that share a first word and differ in what follows or in the dialect.
// TRUNCATE before a parenthesis is a call, before TABLE a statement; REPLACE is a call, an Insert
// or, in ClickHouse, a Command; END is a Commit in PostgreSQL but a Command in the generic
// dialect. When changing one branch of the dispatch, check the other rows of its word as well.
const RootCase kRoots[] = {
    {D::Generic, "TRUNCATE(1.5, 0)", Kind::Function},
    {D::Generic, "TRUNCATE TABLE t", Kind::Truncate},
    {D::Generic, "VALUES (1), (2)", Kind::Values},
    {D::Generic, "GET(x, 1)", Kind::Function},
    {D::Generic, "REPLACE('a', 'b', 'c')", Kind::Function},
    {D::Generic, "REPLACE INTO t (a, b) VALUES (1, 2), (3, 4)", Kind::Insert},
    {D::ClickHouse, "REPLACE TABLE t", Kind::Command},
    {D::PostgreSQL, "END", Kind::Commit},
    {D::PostgreSQL, "OPTIMIZE", Kind::Column},
    {D::Generic, "EXCHANGE", Kind::Column},
    {D::Teradata, "DATABASE sales", Kind::Use},
    {D::Generic, "DROP NAMESPACE IF EXISTS a.b CASCADE", Kind::DropNamespace},
    {D::Generic, "DROP DOMAIN d RESTRICT", Kind::DropType},
    {D::Generic, "DROP TABLE IF EXISTS a, b CASCADE", Kind::DropTable},
    {D::Generic, "DROP MATERIALIZED VIEW v", Kind::DropView},
    {D::PostgreSQL, "DROP INDEX CONCURRENTLY IF EXISTS i", Kind::DropIndex},
    {D::Generic, "DROP PROCEDURE p(INT)", Kind::DropProcedure},
    {D::Generic, "DROP FUNCTION f()", Kind::DropFunction},
    {D::Generic, "DROP TRIGGER tr ON t", Kind::DropTrigger},
    {D::Snowflake, "UNDROP ICEBERG TABLE t RENAME TO u", Kind::Undrop},
    {D::Generic, "CREATE TEMPORARY MACRO m() AS 1", Kind::Raw},
    {D::Snowflake, "CREATE SYNONYM s FOR t", Kind::CreateSynonym},
    {D::Generic, "ALTER DATABASE d SET x = 1", Kind::Raw},
    {D::Snowflake, "ALTER SESSION SET a = 1, b = TRUE", Kind::AlterSession},
    {D::Snowflake, "ALTER SESSION", Kind::Command},
    {D::Generic, "PREPARE stmt (INT, TEXT) AS SELECT 1", Kind::Prepare},
    {D::Hana, "UPSERT t VALUES (1) WITH PRIMARY KEY", Kind::Upsert},
    {D::Hana, "CALL a.b.c(1, 2)", Kind::Call},
    {D::DuckDB, "FORCE INSTALL spatial FROM core", Kind::Install},
    {D::TiDB, "FLASHBACK TABLE t TO u", Kind::FlashbackTable},
    {D::TiDB, "SPLIT PARTITION TABLE t PARTITION (p1, p2) BY (10), (20)", Kind::SplitTable},
    {D::Snowflake, "PUT file:///tmp/a.csv @~/staged AUTO_COMPRESS = TRUE", Kind::Put},
    {D::Teradata, "SET QUERY_BAND = NONE FOR TRANSACTION", Kind::QueryBand},
    {D::Snowflake, "USE SECONDARY ROLES r1, r2", Kind::Use},
    {D::Generic, "ALTER SEQUENCE s RESTART", Kind::Raw},
    {D::MySQL, "GRANT SELECT ON *.* TO app", Kind::Grant},
    {D::MySQL, "ALTER INDEX i ON t INVISIBLE", Kind::AlterIndex},
    {D::DuckDB, "ATTACH DATABASE IF NOT EXISTS 'f.db' AS f (READ_ONLY)", Kind::Attach},
    {D::DuckDB, "DETACH f", Kind::Detach},
    {D::DuckDB, "SUMMARIZE TABLE t", Kind::Summarize},
    {D::SQLite, "PRAGMA main.cache_size = 1000", Kind::Pragma},
    {D::MySQL, "KILL QUERY 42", Kind::Kill},
    {D::Teradata, "LOCKING TABLE t FOR ACCESS SELECT * FROM t", Kind::LockingStatement},
    {D::Spark, "CACHE LAZY TABLE t OPTIONS ('storageLevel' 'DISK_ONLY') AS SELECT 1", Kind::Cache},
    {D::Spark, "UNCACHE TABLE IF EXISTS t", Kind::Uncache},
    {D::Spark, "REFRESH TABLE db.t", Kind::Refresh},
    {D::TSQL, "BEGIN CATCH SELECT 1 END CATCH", Kind::TryCatch},
    {D::Snowflake, "BEGIN x := 1", Kind::Command},
    {D::Hive, "LOAD DATA LOCAL INPATH '/f' OVERWRITE INTO TABLE t PARTITION (ds = '1')", Kind::LoadData},
    {D::BigQuery, "EXPORT DATA WITH CONNECTION a.b.c OPTIONS (uri = 'x') AS SELECT 1", Kind::Export},
};

INSTANTIATE_TEST_SUITE_P(Table, DispatchRoots, ::testing::ValuesIn(kRoots));

// The word alone is valid in PostgreSQL, as its Column row in kRoots shows. The error therefore
// comes from the tokens left after the column, which is why its kind must be Parse.
TEST(DispatchForms, OptimizeOutsideItsDialectsLeavesTheRestUnread) {
  // The word is read as a column; TABLE t is left for the statement loop.
  EXPECT_EQ(parse_err("OPTIMIZE TABLE t", D::PostgreSQL).kind, ErrorKind::Parse);
}

TEST(DispatchForms, ExpressionStatementAliases) {
  Expression cols = parse_ok("f(x) AS (a, b)");
  // This stops the test when the root is another kind, since the checks below index
  // column_aliases. The column list form leaves the alias name itself empty and puts a and b in
  // column_aliases, so code that prints an alias must look at both fields.
  ASSERT_TRUE(cols.is(Kind::Alias));
  const auto& a = as<Kind::Alias>(cols);
  EXPECT_EQ(a.alias.name, "");
  ASSERT_EQ(a.column_aliases.size(), 2u);
  EXPECT_EQ(a.column_aliases[1].name, "b");
  EXPECT_TRUE(a.alias_explicit_as);
  EXPECT_EQ(a.alias_keyword, "AS");

  Expression named = parse_ok("1 AS one");
  ASSERT_TRUE(named.is(Kind::Alias));
  EXPECT_TRUE(as<Kind::Alias>(named).alias_explicit_as);

  // A call followed by a name is an implicit alias, while a lone word followed by a name is a
  // statement word or an error. The difference is in the first operand: f(x) cannot be mistaken
  // for the opening of a statement.
  Expression bare = parse_ok("f(x) y");
  ASSERT_TRUE(bare.is(Kind::Alias));
  EXPECT_FALSE(as<Kind::Alias>(bare).alias_explicit_as);
  EXPECT_EQ(as<Kind::Alias>(bare).alias.name, "y");

  // A literal followed by a comment is wrapped in an Annotated node that holds the comment, so
  // code that expects a Literal at the root has to look through the wrapper. The column further
  // down comes back unwrapped in the same situation.
  Expression annotated = parse_ok("1 -- one\n");
  ASSERT_TRUE(annotated.is(Kind::Annotated)) << annotated.kind_name();
  EXPECT_EQ(as<Kind::Annotated>(annotated).trailing_comments.size(), 1u);

  Expression column = parse_ok("x -- c\n");
  EXPECT_TRUE(column.is(Kind::Column)) << column.kind_name();
}

// ------------------------------------------------------------ DELETE

TEST(Delete, TargetsAndFlags) {
  // ONLY has to end up as a flag on the table. Read as a name, it would become the table and t its
  // alias, and the WHERE would still parse, so the tree would be wrong without any error.
  Expression only = parse_ok("DELETE FROM ONLY t WHERE x = 1", D::PostgreSQL);
  const auto& o = as<Kind::Delete>(only);
  EXPECT_TRUE(o.table.only);
  EXPECT_FALSE(o.no_from);
  EXPECT_TRUE(o.where_clause.has_value());

  // T-SQL may leave out FROM. The flag records that, because apart from it the tree is that of
  // DELETE FROM t.
  Expression no_from = parse_ok("DELETE t WHERE x = 1", D::TSQL);
  EXPECT_TRUE(as<Kind::Delete>(no_from).no_from);
  EXPECT_EQ(as<Kind::Delete>(no_from).table.name.name, "t");

  // The names before FROM go into tables, while table and joins describe the source after it. So
  // t1 appears twice, once as a target and once as the source; a pass that renames tables has to
  // visit both places.
  Expression multi = parse_ok("DELETE t1, t2 FROM t1 JOIN t2 ON t1.a = t2.a WHERE t1.b = 0", D::MySQL);
  const auto& m = as<Kind::Delete>(multi);
  ASSERT_EQ(m.tables.size(), 2u);
  EXPECT_EQ(m.tables[1].name.name, "t2");
  EXPECT_EQ(m.table.name.name, "t1");
  EXPECT_EQ(m.joins.size(), 1u);

  // FORCE follows the table name where an implicit alias could stand. The second check makes sure
  // the hint was tried first; otherwise the alias would be FORCE and the index name would be lost.
  Expression forced = parse_ok("DELETE FROM t FORCE INDEX (i) WHERE x = 1", D::MySQL);
  EXPECT_EQ(as<Kind::Delete>(forced).force_index, "i");
  EXPECT_FALSE(as<Kind::Delete>(forced).alias.has_value());

  // The trailing clauses are read in this order, WHERE, ORDER BY, LIMIT, RETURNING, and end up in
  // separate fields. The star counts as one entry of returning.
  Expression returning = parse_ok("DELETE FROM t WHERE a = 1 ORDER BY b LIMIT 2 RETURNING *", D::Generic);
  const auto& r = as<Kind::Delete>(returning);
  EXPECT_TRUE(r.order_by.has_value());
  EXPECT_TRUE(r.limit.has_value());
  EXPECT_EQ(r.returning.size(), 1u);
}

TEST(Delete, UsingForms) {
  Expression listed = parse_ok("DELETE FROM t1, t2 USING t1 JOIN t2 ON t1.a = t2.a WHERE t1.b = 1", D::MySQL);
  const auto& l = as<Kind::Delete>(listed);
  ASSERT_EQ(l.tables.size(), 2u);
  EXPECT_EQ(l.tables[0].name.name, "t1");
  EXPECT_EQ(l.tables[1].name.name, "t2");
  // "DELETE t1, t2 FROM ..." fills tables with the same two names. This flag tells the two
  // spellings apart, so dropping it would make them the same target list.
  EXPECT_TRUE(l.tables_from_using);
  ASSERT_EQ(l.using_.size(), 1u);
  EXPECT_EQ(l.using_[0].name.name, "t1");
  EXPECT_EQ(l.joins.size(), 1u);

  // A VALUES list in USING has no table name, so the table reference carries an empty name and is
  // known by its alias v and column alias x. Code that takes a non-empty name for granted breaks
  // on this form.
  Expression values =
      parse_ok("DELETE FROM t USING (VALUES (1), (2)) AS v (x) WHERE t.id = v.x", D::PostgreSQL);
  const auto& v = as<Kind::Delete>(values);
  ASSERT_EQ(v.using_.size(), 1u);
  ASSERT_TRUE(v.using_[0].alias.has_value());
  EXPECT_EQ(v.using_[0].alias->name, "v");
  EXPECT_TRUE(v.using_[0].alias_explicit_as);
  ASSERT_EQ(v.using_[0].column_aliases.size(), 1u);
  EXPECT_EQ(v.using_[0].column_aliases[0].name, "x");
  EXPECT_TRUE(v.using_[0].name.name.empty());
}

// ------------------------------------------------------------ UPDATE

TEST(Update, AssignmentsAndClauses) {
  Expression dotted = parse_ok("UPDATE t SET a.b = 1, c = c + 1");
  const auto& d = as<Kind::Update>(dotted);
  ASSERT_EQ(d.set.size(), 2u);
  // An assignment target is a list of name parts: a.b is two identifiers and c is one. The first
  // tuple element holds those parts, so a consumer joins them itself rather than splitting a
  // string at dots.
  ASSERT_EQ(std::get<0>(d.set[0]).size(), 2u);
  EXPECT_EQ(std::get<0>(d.set[0])[0].name, "a");
  EXPECT_EQ(std::get<0>(d.set[0])[1].name, "b");

  // FROM is accepted on either side of SET. Both spellings fill the same from_clause, and
  // from_before_set alone remembers the place, so the pair of cases here must differ in that flag
  // and nothing else about FROM.
  Expression before = parse_ok("UPDATE t FROM s SET x = s.y WHERE t.id = s.id", D::Generic);
  const auto& b = as<Kind::Update>(before);
  EXPECT_TRUE(b.from_before_set);
  EXPECT_TRUE(b.from_clause.has_value());
  EXPECT_TRUE(b.where_clause.has_value());

  Expression after = parse_ok("UPDATE t SET x = s.y FROM s WHERE t.id = s.id", D::PostgreSQL);
  EXPECT_FALSE(as<Kind::Update>(after).from_before_set);
  EXPECT_TRUE(as<Kind::Update>(after).from_clause.has_value());

  Expression aliased = parse_ok("UPDATE db.sch.t AS x SET a = 1", D::Generic);
  const auto& a = as<Kind::Update>(aliased).table;
  // value_or with an empty identifier turns a missing part into an empty name, so the comparison
  // fails normally instead of dereferencing an empty optional. Three parts are read as catalog,
  // schema and name, left to right.
  EXPECT_EQ(a.catalog.value_or(ast::Identifier{}).name, "db");
  EXPECT_EQ(a.schema.value_or(ast::Identifier{}).name, "sch");
  EXPECT_EQ(a.alias.value_or(ast::Identifier{}).name, "x");

  Expression quoted = parse_ok("UPDATE \"t\" SET \"my col\" = 1", D::PostgreSQL);
  EXPECT_TRUE(as<Kind::Update>(quoted).table.name.quoted);
  EXPECT_TRUE(std::get<0>(as<Kind::Update>(quoted).set[0]).at(0).quoted);

  // A quoted name that holds a dot is one part; a qualifier and a name are two.
  Expression one = parse_ok("UPDATE t SET [a.b] = 1, [t].x = 2", D::TSQL);
  // Keeping quoting per part is what makes this work: [a.b] is one part whose text is "a.b" with
  // quoted set, and [t].x is two parts of which just the first is quoted. Joined into one string,
  // the dot inside the brackets could not be told from a separator.
  const auto& o = as<Kind::Update>(one);
  ASSERT_EQ(std::get<0>(o.set[0]).size(), 1u);
  EXPECT_EQ(std::get<0>(o.set[0])[0].name, "a.b");
  EXPECT_TRUE(std::get<0>(o.set[0])[0].quoted);
  ASSERT_EQ(std::get<0>(o.set[1]).size(), 2u);
  EXPECT_TRUE(std::get<0>(o.set[1])[0].quoted);
  EXPECT_FALSE(std::get<0>(o.set[1])[1].quoted);
}

// ------------------------------------------------------------ SET

TEST(Set, ItemForms) {
  // TO counts as an assignment sign like =, so no_equals stays false for both items. The flag is
  // meant for settings such as ROWCOUNT 10 below, where the value follows the name directly.
  Expression two = parse_ok("SET x = 1, y TO 2");
  const auto& t = as<Kind::SetStatement>(two).items;
  ASSERT_EQ(t.size(), 2u);
  EXPECT_FALSE(t[0].no_equals);
  EXPECT_FALSE(t[1].no_equals);

  Expression rowcount = parse_ok("SET ROWCOUNT 10", D::TSQL);
  EXPECT_TRUE(as<Kind::SetStatement>(rowcount).items[0].no_equals);

  // A name with no value still gets a value node, an identifier with an empty name. A consumer has
  // to test for the empty name, since there is no optional to check.
  Expression bare = parse_ok("SET x");
  EXPECT_EQ(as<Kind::Identifier>(as<Kind::SetStatement>(bare).items[0].value_).name, "");

  // The switch becomes part of the name, "NOCOUNT ON", and not a value. Code that looks a setting
  // up by name must expect the trailing word in this form.
  Expression nocount = parse_ok("SET NOCOUNT ON", D::TSQL);
  EXPECT_EQ(as<Kind::Identifier>(as<Kind::SetStatement>(nocount).items[0].name).name, "NOCOUNT ON");

  Expression on = parse_ok("SET x = on");
  EXPECT_EQ(as<Kind::Identifier>(as<Kind::SetStatement>(on).items[0].value_).name, "on");

  // The scope word belongs to the item it stands before and is not carried to the next one. The
  // first check compares an optional with a string, which is false for an empty optional, so it
  // also proves that kind is present.
  Expression global = parse_ok("SET GLOBAL a = 1, b = 2", D::MySQL);
  const auto& g = as<Kind::SetStatement>(global).items;
  EXPECT_EQ(g[0].kind, "GLOBAL");
  EXPECT_FALSE(g[1].kind.has_value());

  Expression variable = parse_ok("SET VARIABLE x = 1");
  EXPECT_EQ(as<Kind::SetStatement>(variable).items[0].kind, "VARIABLE");
  // VARIABLE is a kind when a name follows it and is itself the name when an equals sign follows.
  // The reader has to look one token ahead before it consumes the word.
  Expression named_variable = parse_ok("SET VARIABLE = 1");
  EXPECT_EQ(as<Kind::Identifier>(as<Kind::SetStatement>(named_variable).items[0].name).name, "VARIABLE");
  EXPECT_FALSE(as<Kind::SetStatement>(named_variable).items[0].kind.has_value());

  Expression tuple = parse_ok("SET (a, b) = (1, 2)");
  EXPECT_EQ(as<Kind::Tuple>(as<Kind::SetStatement>(tuple).items[0].name).expressions.size(), 2u);

  Expression tx = parse_ok("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED, READ ONLY", D::MySQL);
  const auto& item = as<Kind::SetStatement>(tx).items[0];
  // The mode list is kept as one text, comma included. Treating that comma as the separator
  // between SET items would cut the value at READ COMMITTED.
  EXPECT_EQ(item.kind, "SESSION");
  EXPECT_EQ(as<Kind::Identifier>(item.value_).name, "ISOLATION LEVEL READ COMMITTED, READ ONLY");

  Expression identity = parse_ok("SET IDENTITY_INSERT dbo.t on", D::TSQL);
  // The value is a pair made of the table and the switch. The switch is written ON whatever its
  // case in the input, whereas "SET x = on" above keeps the lower-case word, so the two paths must
  // not be merged.
  const auto& v = as<Kind::Tuple>(as<Kind::SetStatement>(identity).items[0].value_).expressions;
  ASSERT_EQ(v.size(), 2u);
  EXPECT_TRUE(v[0].is(Kind::Table));
  EXPECT_EQ(as<Kind::Identifier>(v[1]).name, "ON");
}

// ------------------------------------------------------------ transactions

TEST(Transactions, BeginCommitRollback) {
  Expression mark = parse_ok("BEGIN TRAN t1 WITH MARK 'nightly'", D::TSQL);
  const auto& m = as<Kind::Transaction>(mark);
  EXPECT_EQ(as<Kind::Identifier>(value_of(m.this_)).name, "t1");
  // name_of gives the text of the mark without its quotes. The mark sits in its own field, so t1
  // is still found as the transaction's name.
  EXPECT_EQ(name_of(value_of(m.mark)), "nightly");

  Expression modes = parse_ok("BEGIN TRANSACTION ISOLATION LEVEL READ COMMITTED, READ ONLY", D::PostgreSQL);
  const auto& md = as<Kind::Transaction>(modes);
  EXPECT_EQ(as<Kind::Identifier>(value_of(md.this_)).name, "ISOLATION");
  EXPECT_EQ(as<Kind::Identifier>(value_of(md.modes)).name, "LEVEL READ COMMITTED, READ ONLY");

  Expression durable = parse_ok("COMMIT TRANSACTION WITH (DELAYED_DURABILITY = OFF)", D::TSQL);
  // DELAYED_DURABILITY = OFF is stored as a Boolean node with the value false, which is different
  // from no durability at all. The next case has another option in the parentheses: it is read
  // without an error and leaves the field empty.
  EXPECT_FALSE(as<Kind::Boolean>(value_of(as<Kind::Commit>(durable).durability)).value_);
  Expression other = parse_ok("COMMIT WITH (OTHER = 1)", D::TSQL);
  EXPECT_FALSE(as<Kind::Commit>(other).durability.has_value());

  Expression chain = parse_ok("COMMIT AND NO CHAIN", D::MySQL);
  // The chain field has three states: absent when the clause was not written, true for AND CHAIN
  // and false for AND NO CHAIN. Testing just has_value would treat the last as a request to chain.
  EXPECT_FALSE(as<Kind::Boolean>(value_of(as<Kind::Commit>(chain).chain)).value_);
  EXPECT_FALSE(as<Kind::Commit>(chain).this_.has_value());

  // WORK is a filler word and must be consumed without becoming the transaction name, which is
  // what the check for an empty this_ covers. The name after TO goes to savepoint.
  Expression savepoint = parse_ok("ROLLBACK WORK TO sp", D::Generic);
  EXPECT_EQ(as<Kind::Identifier>(value_of(as<Kind::Rollback>(savepoint).savepoint)).name, "sp");
  EXPECT_FALSE(as<Kind::Rollback>(savepoint).this_.has_value());

  // START TRANSACTION puts the words behind it into modes as one text, first word and comma
  // included. BEGIN TRANSACTION above puts its first word into this_, so the two openings need
  // different handling.
  Expression start = parse_ok("START TRANSACTION a b, c", D::Generic);
  EXPECT_EQ(as<Kind::Identifier>(value_of(as<Kind::Transaction>(start).modes)).name, "a b, c");
}

// ------------------------------------------------------------ GRANT

TEST(Grant, QuotedNamesStayQuoted) {
  Expression g = parse_ok("GRANT SELECT (\"Col\") ON \"Sch\".\"T\"\"x\" TO \"Role A\"", D::PostgreSQL);
  const auto& grant = as<Kind::Grant>(g);
  // The securable is one text with its quotes kept and the inner quote doubled, because its parts
  // are joined by dots. The principal is a single identifier, so it holds the plain text Role A
  // plus a quoted flag. Printing code has to know which of the two forms it gets.
  EXPECT_EQ(grant.securable.name, "\"Sch\".\"T\"\"x\"");
  EXPECT_EQ(grant.privileges[0].columns[0], "\"Col\"");
  EXPECT_TRUE(grant.principals[0].name.quoted);
  EXPECT_EQ(grant.principals[0].name.name, "Role A");

  // The parts are held between double quotes whatever the dialect's quotes;
  // one quoted part is a quoted name.
  Expression mysql = parse_ok("GRANT SELECT (`c`) ON `db`.`t` TO u", D::MySQL);
  EXPECT_EQ(as<Kind::Grant>(mysql).securable.name, "\"db\".\"t\"");
  EXPECT_EQ(as<Kind::Grant>(mysql).privileges[0].columns[0], "\"c\"");
  Expression one = parse_ok("GRANT SELECT ON [t] TO u", D::TSQL);
  // A single part needs no joined text: the brackets are dropped, the name is plain t and the
  // quoted flag carries the information. Quoting the two-part form above a second time would
  // double its quotes.
  EXPECT_EQ(as<Kind::Grant>(one).securable.name, "t");
  EXPECT_TRUE(as<Kind::Grant>(one).securable.quoted);
}

TEST(Grant, RevokeFlags) {
  // GRANT here belongs to GRANT OPTION FOR and must not start a privilege name. RESTRICT and
  // CASCADE have separate flags, so the absence of one does not imply the other.
  Expression r = parse_ok("REVOKE GRANT OPTION FOR INSERT ON t FROM u RESTRICT");
  const auto& rv = as<Kind::Revoke>(r);
  EXPECT_TRUE(rv.grant_option);
  EXPECT_TRUE(rv.restrict);
  EXPECT_FALSE(rv.cascade);
}

// ------------------------------------------------------------ REFERENCES

TEST(References, KeywordTargetIsRejected) {
  for (const char* sql : {"REFERENCES REFERENCES t", "REFERENCES REFERENCES NOT INDEXED x"}) {
    // Both inputs run through the same assertions; the trace adds the SQL text to a failure so the
    // failing pass can be told from the other.
    SCOPED_TRACE(sql);
    Parser p = parser_for(sql);
    p.bump();  // the first REFERENCES, matched by the constraint reader
    auto r = reject_keyword_reference_target(p);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, "Expected table name after REFERENCES");
  }
  Parser after_indexed = parser_for("REFERENCES REFERENCES NOT INDEXED x");
  after_indexed.bump();
  auto r = reject_keyword_reference_target(after_indexed);
  ASSERT_FALSE(r.ok());
  // The offset counts from zero: two times REFERENCES with a blank each take 0 to 21, NOT with its
  // blank 22 to 25, INDEXED with its blank 26 to 33, so x is at 34. A reader that reported before
  // consuming NOT INDEXED would give 22.
  EXPECT_EQ(r.error().start, 34u);  // at x, after the consumed words

  Parser plain = parser_for("REFERENCES t");
  plain.bump();
  EXPECT_TRUE(reject_keyword_reference_target(plain).ok());
  // For an ordinary name the check just looks. The position is still 1, as bump left it, so the
  // table reader that runs next sees t.
  EXPECT_EQ(plain.position, 1u);
}

// ------------------------------------------------------------ COPY, PUT

TEST(Copy, SnowflakeAndPostgresForms) {
  Expression into = parse_ok(
      "COPY INTO mytable FROM @my_stage/data/ FILE_FORMAT = (TYPE = CSV SKIP_HEADER = 1) ON_ERROR = "
      "'CONTINUE'",
      D::Snowflake);
  const auto& c = as<Kind::Copy>(into);
  EXPECT_TRUE(c.is_into);
  EXPECT_TRUE(c.kind);
  ASSERT_EQ(c.files.size(), 1u);
  // The stage path is read as one name up to the blank, with its slashes, the last one included.
  // Splitting at the slash would leave "/data/" for the parameter reader.
  EXPECT_EQ(name_of(c.files[0]), "@my_stage/data/");
  ASSERT_EQ(c.params.size(), 2u);
  EXPECT_TRUE(c.params[0].eq);
  // FILE_FORMAT is one parameter whose parenthesised content becomes a list, here TYPE = CSV and
  // SKIP_HEADER = 1, both as Eq nodes. ON_ERROR follows the closing parenthesis and is the second
  // parameter, hence two in params and two in values.
  ASSERT_EQ(c.params[0].values.size(), 2u);
  EXPECT_TRUE(c.params[0].values[0].is(Kind::Eq));

  Expression wrapped =
      parse_ok("COPY t (a, b) FROM '/tmp/x.csv' WITH (FORMAT csv, HEADER true)", D::PostgreSQL);
  const auto& w = as<Kind::Copy>(wrapped);
  // With a column list the target is a Schema node that holds the columns; without one it is some
  // other node, such as the stage name at the end of this test. Code that needs the table has to
  // unwrap the Schema first.
  ASSERT_TRUE(w.this_.is(Kind::Schema));
  EXPECT_EQ(as<Kind::Schema>(w.this_).expressions.size(), 2u);
  EXPECT_TRUE(w.with_wrapped);
  EXPECT_EQ(w.params.size(), 2u);

  Expression creds = parse_ok("COPY t FROM 's3://b' CREDENTIALS 'key=1' GZIP", D::Redshift);
  const auto& cr = as<Kind::Copy>(creds);
  ASSERT_TRUE(cr.credentials.has_value());
  ASSERT_EQ(cr.credentials->credentials.size(), 1u);
  // The credentials are kept apart from params, as pairs whose second element is the string
  // without its quotes. GZIP, a word with no value, is then the sole entry of params.
  EXPECT_EQ(std::get<1>(cr.credentials->credentials[0]), "key=1");
  ASSERT_EQ(cr.params.size(), 1u);
  EXPECT_EQ(cr.params[0].name, "GZIP");

  Expression stage = parse_ok("COPY INTO @%orders FROM t", D::Snowflake);
  EXPECT_EQ(name_of(as<Kind::Copy>(stage).this_), "@%orders");
}

TEST(Put, SourceTargetAndParameters) {
  Expression put =
      parse_ok("PUT file:///tmp/data.csv @my_stage AUTO_COMPRESS = TRUE OVERWRITE = FALSE", D::Snowflake);
  const auto& p = as<Kind::Put>(put);
  // An unquoted path has to survive whole although it contains //, which starts a comment in some
  // SQL dialects. If it were treated that way the stage and the parameters would disappear with
  // it.
  EXPECT_EQ(p.source, "file:///tmp/data.csv");
  EXPECT_FALSE(p.source_quoted);
  EXPECT_EQ(name_of(p.target), "@my_stage");
  EXPECT_EQ(p.params.size(), 2u);

  Expression quoted = parse_ok("PUT '/tmp/a b.csv' @~/staged", D::Snowflake);
  EXPECT_TRUE(as<Kind::Put>(quoted).source_quoted);
  EXPECT_EQ(name_of(as<Kind::Put>(quoted).target), "@~/staged");

  Expression named = parse_ok("PUT file:///x.csv @\"My\"\"Stage\"", D::Snowflake);
  // A quoted stage name keeps its quotes and its doubled inner quote behind the @, because the
  // target is held as one text and has no quoted flag of its own to rely on.
  EXPECT_EQ(name_of(as<Kind::Put>(named).target), "@\"My\"\"Stage\"");
}

// ------------------------------------------------------------ DESCRIBE

TEST(Describe, KindsStylesAndProperties) {
  Expression fn = parse_ok("DESCRIBE FUNCTION f(INT, VARCHAR(10))", D::Snowflake);
  const auto& f = as<Kind::Describe>(fn);
  EXPECT_EQ(f.kind, "FUNCTION");
  ASSERT_EQ(f.params.size(), 2u);
  // Parameter types are kept as text with blanks between the tokens, so VARCHAR(10) reads "VARCHAR
  // ( 10 )". The comma splits the list at the outer level, which gives two entries for this call.
  EXPECT_EQ(f.params[1], "VARCHAR ( 10 )");

  Expression options = parse_ok("EXPLAIN (ANALYZE false) SELECT 1", D::PostgreSQL);
  // ANALYZE false means that the option is off, so no style is set. Reading just the option's name
  // and ignoring its value would turn a plain EXPLAIN into one that runs the query.
  EXPECT_FALSE(as<Kind::Describe>(options).style.has_value());
  // Options the node has no place for keep the statement as it was written.
  Expression verbose = parse_ok("EXPLAIN (ANALYZE false, VERBOSE) SELECT 1", D::PostgreSQL);
  EXPECT_EQ(as<Kind::Command>(verbose).this_, "EXPLAIN (ANALYZE false, VERBOSE) SELECT 1");

  Expression props = parse_ok("DESCRIBE TABLE t type = stage", D::Snowflake);
  const auto& pr = as<Kind::Describe>(props).properties;
  ASSERT_EQ(pr.size(), 1u);
  EXPECT_EQ(std::get<0>(pr[0]), "type");
  EXPECT_EQ(std::get<1>(pr[0]), "stage");

  Expression partition = parse_ok("DESCRIBE t PARTITION (ds = '1')", D::Spark);
  EXPECT_TRUE(as<Kind::Describe>(partition).partition.has_value());
}

// ------------------------------------------------------------ TRUNCATE

TEST(Truncate, TablesAndOptions) {
  Expression t = parse_ok("TRUNCATE TABLE ONLY a, b * RESTART IDENTITY CASCADE", D::PostgreSQL);
  const auto& tr = as<Kind::Truncate>(t);
  EXPECT_TRUE(tr.table.only);
  // The first table goes to table and the rest to extra_tables. ONLY and the star belong to the
  // table they stand next to, so ONLY marks a and the star marks b; neither applies to the whole
  // list.
  ASSERT_EQ(tr.extra_tables.size(), 1u);
  EXPECT_TRUE(tr.extra_tables[0].star);
  EXPECT_EQ(tr.identity, ast::TruncateIdentity::Restart);
  EXPECT_TRUE(tr.cascade);

  Expression db = parse_ok("TRUNCATE DATABASE IF EXISTS d", D::ClickHouse);
  EXPECT_EQ(as<Kind::Truncate>(db).target, ast::TruncateTarget::Database);
  EXPECT_TRUE(as<Kind::Truncate>(db).if_exists);
}

// ------------------------------------------------------------ USE

TEST(Use, KindsAndDottedNames) {
  Expression role = parse_ok("USE ROLE admin", D::Snowflake);
  EXPECT_EQ(as<Kind::Use>(role).kind, ast::UseKind::Role);
  Expression dotted = parse_ok("USE db.sch", D::Snowflake);
  // A dotted target is stored as one name with the dot inside, and kind stays empty because no
  // object word such as ROLE was written.
  EXPECT_EQ(as<Kind::Use>(dotted).this_.name, "db.sch");
  EXPECT_FALSE(as<Kind::Use>(dotted).kind.has_value());
  // A quoted part keeps its quotes (escaped) rather than turning bare, and
  // a bare one stays bare.
  Expression quoted = parse_ok("USE \"My\"\"Db\".sch", D::Snowflake);
  EXPECT_EQ(as<Kind::Use>(quoted).this_.name, "\"My\"\"Db\".sch");
  EXPECT_FALSE(as<Kind::Use>(quoted).this_.quoted);
  Expression all = parse_ok("USE SECONDARY ROLES", D::Snowflake);
  // With no list after ROLES the name ALL is filled in, although the input does not contain it. A
  // consumer thus need not handle an empty name here.
  EXPECT_EQ(as<Kind::Use>(all).this_.name, "ALL");
}

// ------------------------------------------------------------ procedural

TEST(Procedural, TryCatchBlocks) {
  Expression t = parse_ok("BEGIN TRY SELECT 1; SELECT 2 END TRY BEGIN CATCH END CATCH", D::TSQL);
  const auto& tc = as<Kind::TryCatch>(t);
  EXPECT_EQ(tc.try_body.size(), 2u);
  // A CATCH block with nothing in it is present but empty, and a missing one is an empty optional;
  // the nested case below checks the second. Collapsing the two would lose the CATCH when the
  // statement is written out again.
  ASSERT_TRUE(tc.catch_body.has_value());
  EXPECT_TRUE(tc.catch_body->empty());

  // A nested block stays inside the outer body; "end try" closes in any case.
  Expression nested = parse_ok("BEGIN TRY BEGIN TRY SELECT 1 END TRY end try", D::TSQL);
  const auto& n = as<Kind::TryCatch>(nested);
  ASSERT_EQ(n.try_body.size(), 1u);
  EXPECT_TRUE(n.try_body[0].is(Kind::TryCatch));
  EXPECT_FALSE(n.catch_body.has_value());
}

TEST(Procedural, ForLoopTargets) {
  Expression in = parse_ok("FOR r IN (SELECT 1) DO SELECT r");
  const auto& loop = as<Kind::ForIn>(in);
  // The loop variable and its source are one In expression in this_, and the body after DO is
  // expression. The query in parentheses must end before DO so that the body is not read as part
  // of it.
  EXPECT_TRUE(loop.this_.is(Kind::In));
  EXPECT_TRUE(loop.expression.is(Kind::Select));

  // Negation is stored in two ways. NOT NULL becomes a Not node around an Is node, while NOT
  // BETWEEN in the next case sets the not_ flag on the Between node itself, so a search for
  // negated conditions has to look for both.
  Expression not_null = parse_ok("FOR x NOT NULL SELECT 1");
  ASSERT_TRUE(as<Kind::ForIn>(not_null).this_.is(Kind::Not));
  EXPECT_TRUE(as<Kind::Not>(as<Kind::ForIn>(not_null).this_).this_.is(Kind::Is));

  Expression between = parse_ok("FOR x NOT BETWEEN 1 AND 2 SELECT 1");
  EXPECT_TRUE(as<Kind::Between>(as<Kind::ForIn>(between).this_).not_);

  Expression escape = parse_ok("FOR x LIKE 'a%' ESCAPE NULL SELECT 1");
  const auto& like = as<Kind::Like>(as<Kind::ForIn>(escape).this_);
  // ESCAPE NULL must be kept as a Null node. It is not the same as a LIKE without ESCAPE, where
  // the optional is empty.
  ASSERT_TRUE(like.escape.has_value());
  EXPECT_TRUE(like.escape->is(Kind::Null));
}

TEST(Sequences, AlterOptions) {
  Expression s = parse_ok(
      "ALTER SEQUENCE IF EXISTS s INCREMENT BY -2 NO MINVALUE MAXVALUE 100 START WITH 5 RESTART WITH 7 CACHE "
      "10 "
      "NOCYCLE OWNED BY NONE",
      D::PostgreSQL);
  const auto& a = as<Kind::AlterSequence>(s);
  EXPECT_TRUE(a.if_exists);
  // The numeric options are compared as optionals with plain values, so an option that was not
  // read fails the check rather than comparing equal to zero. The same goes for cycle: NOCYCLE
  // gives a present false, not an absent value.
  EXPECT_EQ(a.increment, -2);
  EXPECT_EQ(a.minvalue, ast::SequenceBound(ast::SequenceBound::None{}));
  EXPECT_EQ(a.maxvalue, ast::SequenceBound(ast::SequenceBound::Value{100}));
  EXPECT_EQ(a.start, 5);
  EXPECT_EQ(a.restart, 7);
  EXPECT_EQ(a.cache, 10);
  EXPECT_EQ(a.cycle, false);
  // owned_by is an optional inside an optional. The outer one says that the clause was written,
  // and the inner one is empty for NONE, so both levels have to be tested before a name is read.
  ASSERT_TRUE(a.owned_by.has_value());
  EXPECT_FALSE(a.owned_by->has_value());

  Expression smallest = parse_ok("ALTER SEQUENCE s MINVALUE -9223372036854775808");
  // The digits alone are 9223372036854775808, one more than the largest 64-bit signed value. A
  // reader that converts them first and applies the minus afterwards would overflow, so the sign
  // has to be taken into account during conversion.
  EXPECT_EQ(as<Kind::AlterSequence>(smallest).minvalue,
            ast::SequenceBound(ast::SequenceBound::Value{std::numeric_limits<std::int64_t>::min()}));
  // RESTART without a number has no field: the statement stays text.
  Expression restart = parse_ok("ALTER SEQUENCE s RESTART");
  EXPECT_EQ(as<Kind::Raw>(restart).sql, "ALTER SEQUENCE s RESTART");
}

TEST(Names, QuotedNamesKeepTheirQuotes) {
  Expression set = parse_ok("SET \"My Var\" = 1", D::PostgreSQL);
  const auto& name = as<Kind::Identifier>(as<Kind::SetStatement>(set).items[0].name);
  EXPECT_TRUE(name.quoted);
  EXPECT_EQ(name.name, "My Var");

  Expression tx = parse_ok("BEGIN TRAN [my tran]", D::TSQL);
  EXPECT_TRUE(as<Kind::Identifier>(value_of(as<Kind::Transaction>(tx).this_)).quoted);

  Expression cache = parse_ok("UNCACHE TABLE `my t`", D::Spark);
  EXPECT_TRUE(as<Kind::Uncache>(cache).table.quoted);

  Expression ns = parse_ok("DROP NAMESPACE \"a\"\"b\".c");
  // A namespace name can have several parts, so it is one text in which the quoted part keeps its
  // quotes and c stays bare. The single names earlier in this test use the quoted flag instead.
  EXPECT_EQ(as<Kind::DropNamespace>(ns).name.name, "\"a\"\"b\".c");

  // Raw CREATE and ALTER text keeps quoted names quoted.
  Expression raw = parse_ok("CREATE MACRO \"m\"\"x\" AS 1");
  EXPECT_EQ(as<Kind::Raw>(raw).sql, "CREATE MACRO \"m\"\"x\" AS 1");
  Expression mysql = parse_ok("ALTER EVENT `e``v` DISABLE", D::MySQL);
  // Raw text keeps the quote character of its dialect, here the backquote with the inner one
  // doubled. This differs from a grant's securable, whose parts are stored between double quotes
  // for MySQL too.
  EXPECT_EQ(as<Kind::Raw>(mysql).sql, "ALTER EVENT `e``v` DISABLE");
}

// ------------------------------------------------------------ ANALYZE

TEST(AnalyzeStatements, TargetsColumnsAndProperties) {
  Expression t = parse_ok("ANALYZE VERBOSE TABLE sch.t (a, b) PARTITION (ds = '1') WITH (x = 1)", D::Generic);
  const auto& a = as<Kind::Analyze>(t);
  EXPECT_EQ(a.kind, "TABLE");
  EXPECT_EQ(a.options.size(), 1u);
  // The extra parentheses around the vector are needed: the preprocessor does not treat braces as
  // grouping, so the comma between "a" and "b" would otherwise split the macro's arguments.
  EXPECT_EQ(a.columns, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(a.partition.has_value());
  EXPECT_EQ(a.properties.size(), 1u);

  Expression tables = parse_ok("ANALYZE TABLES IN db", D::Generic);
  EXPECT_EQ(as<Kind::Analyze>(tables).kind, "TABLES IN");

  Expression bare = parse_ok("ANALYZE", D::PostgreSQL);
  EXPECT_FALSE(as<Kind::Analyze>(bare).this_.has_value());

  Expression sync = parse_ok("ANALYZE TABLE t WITH SYNC MODE", D::StarRocks);
  EXPECT_TRUE(as<Kind::Analyze>(sync).mode.has_value());

  Expression partitioned = parse_ok("ANALYZE TABLE t PARTITION (p = 1) COMPUTE STATISTICS", D::Spark);
  const auto& ap = as<Kind::Analyze>(partitioned);
  // PARTITION is read before the sub-command, and its list must end at the parenthesis so that
  // COMPUTE STATISTICS is still there to fill expression.
  EXPECT_EQ(as<Kind::Partition>(value_of(ap.partition)).expressions.size(), 1u);
  EXPECT_TRUE(ap.expression.has_value());

  // A sub-command in place of the object fills `expression`, not `this`.
  Expression no_object = parse_ok("ANALYZE COMPUTE STATISTICS", D::Generic);
  EXPECT_FALSE(as<Kind::Analyze>(no_object).this_.has_value());
  EXPECT_TRUE(as<Kind::Analyze>(no_object).expression.has_value());
}

// The sub-command of ANALYZE TABLE t <sub>, as a tree text of its node.
std::string subcommand_of(const std::string& sub) {
  Expression e = parse_ok("ANALYZE TABLE t " + sub, D::Generic);
  // A root of another kind gives a text that starts with "root", so a caller that expects "none"
  // fails with the kind that was really read and does not pass by accident.
  if (!e.is(Kind::Analyze)) return std::string("root ") + std::string(e.kind_name());
  const auto& a = e.get<Kind::Analyze>();
  return a.expression ? tree_text(*a.expression) : "none";
}

TEST(AnalyzeStatements, SubCommands) {
  struct Case {
    const char* sub;
    Kind kind;
  };
  // Two sub-commands share AnalyzeHistogram and two share AnalyzeStatistics, so the node kind
  // alone does not name the command; the fields checked in the next test do. PREDICATE COLUMNS has
  // no node type and comes back as an identifier.
  const Case kinds[] = {
      {"COMPUTE STATISTICS", Kind::AnalyzeStatistics},
      {"compute delta statistics noscan", Kind::AnalyzeStatistics},
      {"DELETE SYSTEM STATISTICS", Kind::AnalyzeDelete},
      {"VALIDATE REF UPDATE SET DANGLING TO NULL", Kind::AnalyzeValidate},
      {"LIST CHAINED ROWS INTO t2", Kind::AnalyzeListChainedRows},
      {"UPDATE HISTOGRAM ON a WITH 10 BUCKETS", Kind::AnalyzeHistogram},
      {"DROP HISTOGRAM ON a", Kind::AnalyzeHistogram},
      {"PREDICATE COLUMNS", Kind::Identifier},
  };
  for (const Case& c : kinds) {
    Expression e = parse_ok(std::string("ANALYZE TABLE t ") + c.sub);
    const auto& a = as<Kind::Analyze>(e);
    ASSERT_TRUE(a.expression.has_value()) << c.sub;
    EXPECT_EQ(a.expression->kind_name(), kind_name(c.kind)) << c.sub;
  }
  // A missing required word leaves `expression` empty; words matched one
  // by one stay consumed.
  for (const char* missing : {"COMPUTE", "DELETE SYSTEM", "VALIDATE", "LIST", "UPDATE", "DROP", "ALL"}) {
    EXPECT_EQ(subcommand_of(missing), "none") << missing;
  }
  // A partial word sequence is not consumed and is left to the statement
  // loop, which refuses it.
  EXPECT_EQ(parse_err("ANALYZE TABLE t LIST CHAINED").kind, ErrorKind::Parse);
}

TEST(AnalyzeStatements, SubCommandFields) {
  Expression e = parse_ok("ANALYZE TABLE t compute DELTA statistics noscan");
  const auto& s = as<Kind::AnalyzeStatistics>(value_of(as<Kind::Analyze>(e).expression));
  EXPECT_EQ(s.kind, "COMPUTE");
  // The keywords are stored in upper case whatever the input used, so "noscan" is found as NOSCAN.
  // Code that compares these fields can use the upper-case word directly.
  EXPECT_EQ(name_of(value_of(s.option)), "DELTA");
  EXPECT_EQ(name_of(value_of(s.this_)), "NOSCAN");

  Expression cols = parse_ok("ANALYZE TABLE t COMPUTE STATISTICS FOR COLUMNS a, \"B\"");
  const auto& c = as<Kind::AnalyzeStatistics>(value_of(as<Kind::Analyze>(cols).expression));
  // The scope words go to this_ and the columns to expressions. A list that is left out gives an
  // empty vector and no error, as the case after this one shows; FOR ALL COLUMNS changes the text
  // and takes no list.
  EXPECT_EQ(name_of(value_of(c.this_)), "FOR COLUMNS");
  ASSERT_EQ(c.expressions.size(), 2u);
  EXPECT_EQ(as<Kind::Column>(c.expressions[1]).name.name, "B");
  EXPECT_TRUE(as<Kind::Column>(c.expressions[1]).name.quoted);
  Expression empty = parse_ok("ANALYZE TABLE t COMPUTE STATISTICS FOR COLUMNS");
  EXPECT_TRUE(as<Kind::AnalyzeStatistics>(value_of(as<Kind::Analyze>(empty).expression)).expressions.empty());
  Expression all = parse_ok("ANALYZE TABLE t COMPUTE STATISTICS FOR ALL COLUMNS");
  EXPECT_EQ(name_of(value_of(as<Kind::AnalyzeStatistics>(value_of(as<Kind::Analyze>(all).expression)).this_)),
            "FOR ALL COLUMNS");

  struct SampleCase {
    const char* sql;
    const char* kind;
  };
  for (const SampleCase& c : {SampleCase{"ANALYZE TABLE t COMPUTE STATISTICS SAMPLE 10 PERCENT", "PERCENT"},
                              SampleCase{"ANALYZE TABLE t COMPUTE STATISTICS SAMPLE 10", ""}}) {
    Expression sampled = parse_ok(c.sql);
    const auto& st = as<Kind::AnalyzeStatistics>(value_of(as<Kind::Analyze>(sampled).expression));
    // The sample is an entry of expressions and not a field of its own. Its kind is an empty
    // string when no unit is written, so SAMPLE 10 and SAMPLE 10 PERCENT differ in kind while both
    // keep 10 as the value.
    ASSERT_EQ(st.expressions.size(), 1u) << c.sql;
    const auto& sample = as<Kind::AnalyzeSample>(st.expressions[0]);
    EXPECT_EQ(sample.kind, c.kind);
    EXPECT_EQ(name_of(value_of(sample.sample)), "10");
  }

  Expression del = parse_ok("ANALYZE TABLE t DELETE STATISTICS");
  EXPECT_FALSE(as<Kind::AnalyzeDelete>(value_of(as<Kind::Analyze>(del).expression)).kind.has_value());

  Expression validate =
      parse_ok("ANALYZE TABLE t VALIDATE STRUCTURE CASCADE COMPLETE online INTO TEMPORARY UNLOGGED TABLE t2");
  const auto& v = as<Kind::AnalyzeValidate>(value_of(as<Kind::Analyze>(validate).expression));
  EXPECT_EQ(v.kind, "STRUCTURE");
  // The words after STRUCTURE are collected into one upper-case text. INTO may be followed by
  // TEMPORARY, UNLOGGED and TABLE, which are passed over so that the target is the table t2 and
  // not one of those words.
  EXPECT_EQ(name_of(value_of(v.this_)), "CASCADE COMPLETE ONLINE");
  EXPECT_EQ(as<Kind::Table>(value_of(v.expression)).name.name, "t2");
  Expression fast = parse_ok("ANALYZE TABLE t VALIDATE STRUCTURE CASCADE FAST");
  EXPECT_EQ(name_of(value_of(as<Kind::AnalyzeValidate>(value_of(as<Kind::Analyze>(fast).expression)).this_)),
            "CASCADE FAST");

  Expression chained = parse_ok("ANALYZE TABLE t LIST CHAINED ROWS");
  EXPECT_FALSE(as<Kind::AnalyzeListChainedRows>(value_of(as<Kind::Analyze>(chained).expression))
                   .expression.has_value());

  struct HistogramCase {
    const char* sql;
    const char* expression;  // "" for none
    const char* update;      // "" for none
  };
  // The rows separate two results: WITH and USING DATA parts are collected as text in expression,
  // while AUTO or MANUAL counts just when UPDATE follows and goes to update_options. AUTO alone
  // fills neither. The string in "USING DATA 'it''s'" has its inner quote doubled again when the
  // text is built.
  const HistogramCase histograms[] = {
      {"UPDATE HISTOGRAM ON a, b WITH 10 BUCKETS", "WITH 10 BUCKETS", ""},
      {"UPDATE HISTOGRAM ON a USING DATA 'it''s'", "USING DATA 'it''s'", ""},
      {"UPDATE HISTOGRAM ON a USING DATA", "USING DATA", ""},
      {"UPDATE HISTOGRAM ON a WITH SYNC MODE WITH 4 BUCKETS", "WITH SYNC MODE WITH 4 BUCKETS", ""},
      {"UPDATE HISTOGRAM ON a WITH async MODE", "WITH ASYNC MODE", ""},
      // A number without BUCKETS is dropped; the USING DATA text stays.
      {"UPDATE HISTOGRAM ON a USING DATA 'x' WITH 3", "USING DATA 'x'", ""},
      {"UPDATE HISTOGRAM ON a AUTO UPDATE", "", "AUTO"},
      {"UPDATE HISTOGRAM ON a manual UPDATE", "", "MANUAL"},
      {"UPDATE HISTOGRAM ON a AUTO", "", ""},
  };
  for (const HistogramCase& c : histograms) {
    Expression h = parse_ok(std::string("ANALYZE TABLE t ") + c.sql);
    const auto& rec = as<Kind::AnalyzeHistogram>(value_of(as<Kind::Analyze>(h).expression));
    EXPECT_EQ(name_of(rec.this_), "UPDATE") << c.sql;
    // An absent node is mapped to an empty string, which fits the table's convention for none. A
    // present node with an empty name would pass the same check, so these rows do not tell the two
    // apart.
    EXPECT_EQ(rec.expression ? name_of(*rec.expression) : "", c.expression) << c.sql;
    EXPECT_EQ(rec.update_options ? name_of(*rec.update_options) : "", c.update) << c.sql;
  }
  Expression dropped = parse_ok("ANALYZE TABLE t DROP HISTOGRAM ON a, 'b', 3");
  const auto& d = as<Kind::AnalyzeHistogram>(value_of(as<Kind::Analyze>(dropped).expression));
  EXPECT_EQ(name_of(d.this_), "DROP");
  // The list after ON takes literals as well as names: a becomes a Column and 'b' a Literal, in
  // input order.
  ASSERT_EQ(d.expressions.size(), 3u);
  EXPECT_TRUE(d.expressions[0].is(Kind::Column));
  EXPECT_TRUE(d.expressions[1].is(Kind::Literal));

  Expression scope = parse_ok("ANALYZE TABLE t all columns");
  EXPECT_EQ(name_of(value_of(as<Kind::Analyze>(scope).expression)), "ALL COLUMNS");
}

// The column-or-literal reader: names become columns that keep the name's
// quoting; literals come back unchanged; none where no value starts.
TEST(ColumnOrLiteral, NamesAndLiterals) {
  struct Case {
    const char* sql;
    const char* kind;  // "" for none
  };
  const Case cases[] = {
      {"a", "Column"},  {"\"Q\"", "Column"}, {"'x'", "Literal"}, {"12", "Literal"},
      {"NULL", "Null"}, {"TRUE", "Boolean"}, {")", ""},
  };
  for (const Case& c : cases) {
    Parser p = parser_for(c.sql);
    auto r = parse_column_or_literal(p);
    // Finding no value is a success with an empty optional, not an error; the ")" row depends on
    // it. A caller has to check ok first and has_value second.
    ASSERT_TRUE(r.ok()) << c.sql;
    EXPECT_EQ(r->has_value() ? std::string((*r)->kind_name()) : "", c.kind) << c.sql;
  }
  Parser quoted = parser_for("\"Q\"");
  Expression col = got(parse_column_or_literal(quoted));
  const auto& column = as<Kind::Column>(col);
  EXPECT_TRUE(column.name.quoted);
  EXPECT_EQ(column.name.name, "Q");
  // A column built by this reader has neither a table qualifier nor a source span. Code that
  // reports positions cannot assume that a span is there.
  EXPECT_FALSE(column.table.has_value());
  EXPECT_FALSE(column.span.has_value());
}

// ROW FORMAT of a TRANSFORM call, read from FORMAT on.
TEST(RowFormat, SerdeDelimitedOrNone) {
  Parser serde = parser_for("FORMAT SERDE 'org.x.Serde'", D::Hive);
  EXPECT_TRUE(got(parse_row_format_opt(serde)).is(Kind::RowFormatSerdeProperty));
  Parser delimited = parser_for("FORMAT DELIMITED FIELDS TERMINATED BY ','", D::Hive);
  EXPECT_TRUE(got(parse_row_format_opt(delimited)).is(Kind::RowFormatDelimitedProperty));
  // Either condition means that the whole clause was consumed: the parser may stand past the last
  // token or on an end-of-input token. A leftover such as BY ',' would fail both.
  EXPECT_TRUE(delimited.at_end() || delimited.check(TokenType::Eof));
  Parser other = parser_for("USING 'cat'", D::Hive);
  auto none = parse_row_format_opt(other);
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->has_value());
  // When FORMAT is not the next word the reader returns an empty optional and consumes nothing, so
  // the caller can try another clause from the same token.
  EXPECT_EQ(other.position, 0u);
  // FORMAT without SERDE reads the DELIMITED form, here with no parts.
  Parser bare = parser_for("FORMAT x", D::Hive);
  EXPECT_TRUE(got(parse_row_format_opt(bare)).is(Kind::RowFormatDelimitedProperty));
}

// ------------------------------------------------------------ EXECUTE

TEST(Execute, ProcedureCallsAndPreparedStatements) {
  Expression named = parse_ok("EXEC @rc = dbo.p @a = 1, @b = @x OUTPUT", D::TSQL);
  const auto& n = as<Kind::Execute>(named);
  // In "EXEC @rc = dbo.p @a = 1" the first equals sign follows the return variable and the second
  // a parameter. The variable has to be recognised before the procedure name, or @rc would be
  // taken as the procedure.
  EXPECT_EQ(n.return_status.value_or(""), "@rc");
  EXPECT_EQ(as<Kind::Table>(n.this_).name.name, "p");
  ASSERT_EQ(n.parameters.size(), 2u);
  EXPECT_EQ(n.parameters[0].name, "@a");
  EXPECT_FALSE(n.parameters[0].positional);
  EXPECT_FALSE(n.parameters[0].output);
  EXPECT_EQ(n.parameters[1].name, "@b");
  EXPECT_TRUE(n.parameters[1].output);
  EXPECT_FALSE(n.prepared);

  Expression bare_name = parse_ok("EXEC p rc = 1", D::TSQL);
  ASSERT_EQ(as<Kind::Execute>(bare_name).parameters.size(), 1u);
  // A parameter name written without @ is stored with it, so rc becomes @rc and later code sees
  // one spelling. The return status further down is completed in the same way.
  EXPECT_EQ(as<Kind::Execute>(bare_name).parameters[0].name, "@rc");

  Expression positional = parse_ok("EXEC p @a, @b OUTPUT", D::TSQL);
  const auto& pos = as<Kind::Execute>(positional);
  ASSERT_EQ(pos.parameters.size(), 2u);
  // A variable with no equals sign after it is a value, not a parameter name. It is kept as a
  // Column named @a with positional set, and OUTPUT still applies to the parameter it follows,
  // here @b.
  EXPECT_TRUE(pos.parameters[0].positional);
  EXPECT_EQ(as<Kind::Column>(pos.parameters[0].value_).name.name, "@a");
  EXPECT_TRUE(pos.parameters[1].output);
  EXPECT_EQ(as<Kind::Column>(pos.parameters[1].value_).name.name, "@b");

  Expression paren = parse_ok("EXEC ('SELECT 1')", D::TSQL);
  EXPECT_TRUE(as<Kind::Paren>(as<Kind::Execute>(paren).this_).this_.is(Kind::Literal));

  Expression suffix = parse_ok("EXEC p @a = 1 WITH RECOMPILE", D::TSQL);
  // WITH RECOMPILE must end the parameter list. It is kept as text in suffix and is not read as
  // part of the value 1.
  EXPECT_EQ(as<Kind::Execute>(suffix).suffix.value_or(""), "WITH RECOMPILE");

  Expression prepared = parse_ok("EXECUTE stmt (1, 'a')", D::PostgreSQL);
  EXPECT_TRUE(as<Kind::Execute>(prepared).prepared);
  EXPECT_EQ(as<Kind::Execute>(prepared).arguments.size(), 2u);
  // The semicolon directly after the name must count as the end of the statement. Without that the
  // reader would look for arguments or parameters behind stmt.
  auto ended = parse_sql("EXECUTE stmt;", D::PostgreSQL);
  ASSERT_TRUE(ended.ok()) << ended.error().to_string();
  EXPECT_TRUE(as<Kind::Execute>(ended->front()).prepared);
  EXPECT_TRUE(as<Kind::Execute>(ended->front()).arguments.empty());
  // The same words are a procedure call in T-SQL and a prepared statement in PostgreSQL, so
  // prepared depends on the dialect and not on the spelling.
  EXPECT_FALSE(as<Kind::Execute>(parse_ok("EXECUTE stmt", D::TSQL)).prepared);

  // Only T-SQL and Fabric read a return-status variable; elsewhere the name
  // is the procedure and "= p" is left over.
  EXPECT_EQ(as<Kind::Execute>(parse_ok("EXEC rc = p", D::Fabric)).return_status.value_or(""), "@rc");
  EXPECT_FALSE(parse_sql("EXEC rc = p", D::Oracle).ok());
  // The generic dialect reads parameters when neither "(" nor the end follows.
  Expression generic = parse_ok("EXECUTE p @a = 1", D::Generic);
  EXPECT_FALSE(as<Kind::Execute>(generic).prepared);
  EXPECT_EQ(as<Kind::Execute>(generic).parameters.size(), 1u);

  // ClickHouse keeps the statement as text; EXECUTE IMMEDIATE is a command.
  EXPECT_TRUE(parse_ok("EXECUTE AS u", D::ClickHouse).is(Kind::Command));
}

// The three inputs break off inside an argument list, inside the parentheses of a string call and
// after a parameter's equals sign. All of them have to be reported as parse errors rather than
// give a partial node.
TEST(Execute, Errors) {
  EXPECT_EQ(parse_err("EXECUTE stmt (1", D::PostgreSQL).kind, ErrorKind::Parse);
  EXPECT_EQ(parse_err("EXEC (1", D::TSQL).kind, ErrorKind::Parse);
  EXPECT_EQ(parse_err("EXEC p @a = ", D::TSQL).kind, ErrorKind::Parse);
}

// ------------------------------------------------------------ PIVOT

TEST(PivotStatements, OnIntoUsingGroup) {
  Expression pivot = parse_ok(
      "PIVOT cities ON year IN (2000, 2010) USING sum(population) AS total GROUP BY country", D::DuckDB);
  const auto& p = as<Kind::Pivot>(pivot);
  EXPECT_FALSE(p.unpivot);
  ASSERT_EQ(p.expressions.size(), 1u);
  // The ON entry is an In node with two values, which shows that the comma between 2000 and 2010
  // stayed inside the parentheses and did not start a second ON entry.
  EXPECT_EQ(as<Kind::In>(p.expressions[0]).expressions.size(), 2u);
  ASSERT_EQ(p.using_.size(), 1u);
  EXPECT_TRUE(p.using_[0].is(Kind::Alias));
  EXPECT_TRUE(p.group.has_value());

  Expression unpivot =
      parse_ok("UNPIVOT (SELECT * FROM monthly) ON jan, feb INTO NAME month VALUE sales", D::DuckDB);
  const auto& u = as<Kind::Pivot>(unpivot);
  EXPECT_TRUE(u.unpivot);
  EXPECT_TRUE(u.this_.is(Kind::Subquery));
  EXPECT_EQ(u.expressions.size(), 2u);
  ASSERT_TRUE(u.into.has_value());
  // INTO NAME month VALUE sales gives an UnpivotColumns node with the value columns in
  // expressions. When NAME is left out, as in the last case, this_ is a Null node and not a
  // missing one, so it can be read without a check for presence.
  EXPECT_EQ(as<Kind::UnpivotColumns>(*u.into).expressions.size(), 1u);

  Expression values_only = parse_ok("UNPIVOT t ON a INTO VALUE v", D::DuckDB);
  const auto& v = as<Kind::Pivot>(values_only);
  ASSERT_TRUE(v.into.has_value());
  EXPECT_TRUE(as<Kind::UnpivotColumns>(*v.into).this_.is(Kind::Null));
}

// ------------------------------------------------------------ procedures

TEST(Procedures, ParametersClausesAndBodies) {
  Expression tsql = parse_ok(
      "CREATE PROCEDURE dbo.p @a INT = 5, @b AS VARCHAR(10) WITH EXECUTE AS 'it''s', RECOMPILE AS SELECT @a",
      D::TSQL);
  const auto& t = as<Kind::CreateProcedure>(tsql);
  // AS appears four times in this statement: before the type of @b, in EXECUTE AS, and before the
  // body, besides the @a parameter that has none. Two parameters, two options and a body show that
  // the reader ended the parameter list at WITH and not at an AS.
  ASSERT_EQ(t.parameters.size(), 2u);
  EXPECT_EQ(t.parameters[0].name.value_or(ast::Identifier{}).name, "@a");
  EXPECT_TRUE(t.parameters[0].default_.has_value());
  EXPECT_FALSE(t.has_parens);
  // The principal stays one string: its inner quote is doubled.
  EXPECT_EQ(t.with_options, (std::vector<std::string>{"EXECUTE AS 'it''s'", "RECOMPILE"}));
  ASSERT_TRUE(t.body.has_value());
  // A body that is one statement is held as an expression. The next case has BEGIN ... END with
  // two statements and uses the Statements alternative, and the one after it keeps raw text, so
  // consumers have to handle these three alternatives.
  EXPECT_TRUE(std::holds_alternative<ast::FunctionBody::Expression>(t.body->value));

  Expression block = parse_ok(
      "CREATE OR REPLACE PROCEDURE p(IN x INT, y TEXT DEFAULT 'a') LANGUAGE plpgsql SECURITY DEFINER "
      "AS BEGIN SELECT 1; SELECT 2; END",
      D::PostgreSQL);
  const auto& b = as<Kind::CreateProcedure>(block);
  EXPECT_TRUE(b.or_replace);
  EXPECT_TRUE(b.has_parens);
  ASSERT_EQ(b.parameters.size(), 2u);
  EXPECT_EQ(b.parameters[0].mode, ast::ParameterMode::In);
  EXPECT_EQ(b.language, "plpgsql");
  EXPECT_EQ(b.security, ast::FunctionSecurity::Definer);
  ASSERT_TRUE(b.body.has_value());
  // get_if returns a null pointer when the variant holds another alternative. The assertion on the
  // next line stops the test before the pointer is used.
  const auto* statements = std::get_if<ast::FunctionBody::Statements>(&b.body->value);
  ASSERT_NE(statements, nullptr);
  EXPECT_EQ(statements->_0.size(), 2u);

  Expression raw = parse_ok("CREATE PROCEDURE p() BEGIN IF x THEN SELECT 1; END IF; END", D::MySQL);
  const auto& r = as<Kind::CreateProcedure>(raw);
  ASSERT_TRUE(r.body.has_value());
  const auto* text = std::get_if<ast::FunctionBody::RawBlock>(&r.body->value);
  ASSERT_NE(text, nullptr);
  // The body contains IF ... END IF, and it is kept as text. The raw reader has to count that END
  // IF as closing the IF, or it would stop there and leave "; END" behind.
  EXPECT_EQ(text->_0, "BEGIN IF x THEN SELECT 1; END IF; END");

  Expression proc = parse_ok("CREATE PROC p AS SELECT 1", D::TSQL);
  EXPECT_TRUE(as<Kind::CreateProcedure>(proc).use_proc_keyword);
}

TEST(Procedures, CreateDomain) {
  Expression d = parse_ok(
      "CREATE DOMAIN IF NOT EXISTS pos AS INT DEFAULT 1 CONSTRAINT c CHECK (VALUE > 0) NOT NULL CHECK (VALUE "
      "< 9)",
      D::PostgreSQL);
  const auto& c = as<Kind::CreateType>(d);
  EXPECT_TRUE(c.if_not_exists);
  const auto* domain = std::get_if<ast::TypeDefinition::Domain>(&c.definition.value);
  ASSERT_NE(domain, nullptr);
  EXPECT_TRUE(domain->default_.has_value());
  // Constraints keep their input order: the named CHECK, then NOT NULL, then a CHECK without a
  // name. NOT NULL has no node of its own here; it is a check that holds an IsNull with not_ set.
  ASSERT_EQ(domain->constraints.size(), 3u);
  EXPECT_EQ(domain->constraints[0].name.value_or(ast::Identifier{}).name, "c");
  EXPECT_TRUE(as<Kind::IsNull>(domain->constraints[1].check).not_);
  EXPECT_FALSE(domain->constraints[2].name.has_value());
  // Leaving out AS is an error with a fixed text, so a change in its wording breaks this test. The
  // message gives the expected token, the kind and text of the one found, and the input around it.
  EXPECT_EQ(parse_err("CREATE DOMAIN d INT").message,
            "Expected As, got Var ('INT') near [CREATE DOMAIN d INT]");
}

// ------------------------------------------------------------ query clauses

TEST(QueryModifiers, AttachToTheSubqueryOrWrapIt) {
  Expression plain = parse_ok("(SELECT 1)");
  EXPECT_TRUE(plain.is(Kind::Subquery));

  Expression ordered = parse_ok("(SELECT a FROM t) ORDER BY a LIMIT 5");
  // ORDER BY and LIMIT after the closing parenthesis are stored on the Subquery itself. The inner
  // SELECT stays as it was, which keeps a clause outside the parentheses apart from one inside.
  ASSERT_TRUE(ordered.is(Kind::Subquery)) << ordered.kind_name();
  EXPECT_TRUE(as<Kind::Subquery>(ordered).order_by.has_value());
  EXPECT_TRUE(as<Kind::Subquery>(ordered).limit.has_value());

  Expression fetch = parse_ok("(SELECT a FROM t) FETCH FIRST 5 ROWS ONLY");
  // FETCH takes the other path: the subquery is put into the FROM of a new Select that carries the
  // clause. A derived table needs a name there, so the alias _l_0 is made up; it does not come
  // from the input.
  ASSERT_TRUE(fetch.is(Kind::Select)) << fetch.kind_name();
  const auto& s = as<Kind::Select>(fetch);
  EXPECT_TRUE(s.fetch.has_value());
  ASSERT_TRUE(s.from.has_value());
  EXPECT_EQ(as<Kind::Subquery>(s.from->expressions[0]).alias.value_or(ast::Identifier{}).name, "_l_0");

  Expression sorted = parse_ok("(SELECT a FROM t) DISTRIBUTE BY a SORT BY a", D::Hive);
  ASSERT_TRUE(sorted.is(Kind::Subquery));
  EXPECT_TRUE(as<Kind::Subquery>(sorted).distribute_by.has_value());
  EXPECT_TRUE(as<Kind::Subquery>(sorted).sort_by.has_value());
}

}  // namespace
}  // namespace tarnwick::statements_test
