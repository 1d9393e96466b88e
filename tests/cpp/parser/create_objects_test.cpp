// ALTER VIEW and the CREATE readers of databases, schemas, stages,
// functions, sequences and triggers, and the view refresh trigger. Each case
// names a statement and pieces of the plain-data form its tree must hold, or
// the error it must fail with; round trips check that what the generator
// writes back reads as the same tree.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ast_json/writer.h"
#include "dialects/mod.h"
#include "expressions/expression.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/statements.h"
#include "generator/core/generator.h"
#include "parser/core/core.h"
#include "parser/parse.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using D = DialectType;
using test_support::T;
using test_support::tok;

// Turns a tree into one line of JSON text that the tests can search and compare. A failed
// serialization yields its error text instead, so the reason shows up in the message of the check
// that fails.
std::string plain_data(const Expression& e) {
  auto r = ast_json::serialize_expression(e);
  return r.ok() ? r.value().dump() : "error: " + r.error().to_string();
}

// ------------------------------------------------------------ trees

struct TreeCase {
  D dialect;
  // Read as a single statement with parse_one_sql, so leftover input fails the case.
  const char* sql;
  const char* expected;  // every ";;"-separated piece must occur in the plain data
};

// GoogleTest finds this overload by argument type and uses it to name the parameter in its output;
// without it the struct would be printed as raw bytes.
void PrintTo(const TreeCase& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

// Holds no state of its own. It ties the one test below to the tables of cases that follow, each
// instantiated under its own name.
class CreateObjectTrees : public ::testing::TestWithParam<TreeCase> {};

// Searching for pieces instead of comparing whole trees lets a case pin the fields it is about and
// ignore the rest. Many pieces stop in the middle of an object for the same reason. The pieces are
// looked up independently, so their order in the tree is not checked.
TEST_P(CreateObjectTrees, HoldTheirParts) {
  const TreeCase& c = GetParam();
  auto r = parse_one_sql(c.sql, c.dialect);
  ASSERT_TRUE(r.ok()) << c.sql << "\n  -> " << r.error().to_string();
  const std::string text = plain_data(*r);
  const std::string expected = c.expected;
  std::size_t from = 0;
  // Splits at ";;". For "a;;b" the first round takes "a" from 0 to 1, the next starts at 3 and
  // takes "b" up to 4, and from then becomes 6, which ends the loop.
  while (from <= expected.size()) {
    // When no separator is left, find gives npos, and the minimum turns that into the end of the
    // text, so the last piece needs no special case.
    const std::size_t to = std::min(expected.find(";;", from), expected.size());
    const std::string piece = expected.substr(from, to - from);
    // A missing piece does not stop the loop, so one run lists all that are missing.
    EXPECT_NE(text.find(piece), std::string::npos)
        << c.sql << "\n  tree: " << text << "\n  missing: " << piece;
    from = to + 2;
  }
}

// Authorization is kept as text, so the word ROLE stays part of the value, while the new owner and
// the new schema are kept as identifiers. Keywords match in any case, as "owner" shows, and the
// WITH option is stored in upper case.
INSTANTIATE_TEST_SUITE_P(
    AlterView, CreateObjectTrees,
    ::testing::Values(
        TreeCase{D::Generic, "ALTER VIEW v RENAME TO w", R"x("actions":[{"Rename":)x"},
        TreeCase{D::PostgreSQL, "ALTER VIEW v owner TO alice", R"x({"OwnerTo":{"name":"alice")x"},
        TreeCase{D::Generic, "ALTER VIEW v SET AUTHORIZATION ROLE r", R"x({"SetAuthorization":"ROLE r"})x"},
        TreeCase{D::Generic, "ALTER VIEW v SET AUTHORIZATION joe", R"x({"SetAuthorization":"joe"})x"},
        TreeCase{D::Generic, "ALTER VIEW v SET SCHEMA s", R"x({"SetSchema":{"name":"s")x"},
        TreeCase{D::Spark, "ALTER VIEW v SET TBLPROPERTIES ('a' = '1', 'b' = '2')",
                 R"x({"SetTblproperties":[["a","1"],["b","2"]]})x"},
        TreeCase{D::Spark, "ALTER VIEW v UNSET TBLPROPERTIES ('a')", R"x({"UnsetTblproperties":["a"]})x"},
        TreeCase{D::Generic, "ALTER VIEW v (a COMMENT 'first', b) AS SELECT 1, 2",
                 R"x("columns":[{"comment":"first","name":{"name":"a";;{"AsSelect":)x"},
        TreeCase{D::TSQL, "ALTER VIEW v WITH schemabinding AS SELECT 1",
                 R"x("with_option":"SCHEMABINDING")x"}));

// The clause after CLONE is kept as text rebuilt from its tokens, not copied from the source. That
// explains the blanks around "::" and the two blanks after the comma in "f(a,  b)". The leading
// word is put in upper case, so "before" becomes "BEFORE", but the words inside the parentheses
// keep their case. Strings must get their quotes back, with inner ones doubled, or the text would
// no longer mean the same. Among the database options the equals sign may be left out, and so may
// SET after CHARACTER.
INSTANTIATE_TEST_SUITE_P(
    CreateDatabase, CreateObjectTrees,
    ::testing::Values(
        TreeCase{D::Generic, "CREATE DATABASE IF NOT EXISTS d", R"x("if_not_exists":true)x"},
        TreeCase{D::Snowflake, "CREATE DATABASE d CLONE src AT (TIMESTAMP => '2024-01-01'::TIMESTAMP)",
                 R"x("clone_from":{"name":"src";;"sql":"AT (TIMESTAMP => '2024-01-01' :: TIMESTAMP)")x"},
        TreeCase{D::Snowflake, "CREATE DATABASE d CLONE s before(statement => 'x')",
                 R"x("sql":"BEFORE (statement => 'x')")x"},
        TreeCase{D::Snowflake, "CREATE DATABASE d CLONE s AT (OFFSET => -60 * 5)",
                 R"x("sql":"AT (OFFSET => -60 * 5)")x"},
        TreeCase{D::Snowflake, "CREATE DATABASE d CLONE s AT (TIMESTAMP => f(a, b))",
                 R"x("sql":"AT (TIMESTAMP => f(a,  b))")x"},
        TreeCase{D::Snowflake, "CREATE DATABASE d CLONE s AT (STATEMENT => 'it''s')",
                 R"x("sql":"AT (STATEMENT => 'it''s')")x"},
        // A quoted name in the clause keeps its quotes.
        TreeCase{D::Snowflake, R"x(CREATE DATABASE d CLONE s AT (STREAM => "my stream"))x",
                 R"x("sql":"AT (STREAM => \"my stream\")")x"},
        TreeCase{
            D::PostgreSQL,
            "CREATE DATABASE d OWNER = alice TEMPLATE template0 ENCODING 'UTF8' LOCATION '/data'",
            R"x("options":[{"Owner":{"name":"alice";;{"Template":{"name":"template0";;{"Encoding":"UTF8"},{"Location":"/data"}])x"},
        TreeCase{D::MySQL, "CREATE DATABASE d CHARACTER SET = utf8mb4 COLLATE utf8mb4_bin",
                 R"x([{"CharacterSet":"utf8mb4"},{"Collate":"utf8mb4_bin"}])x"},
        TreeCase{D::MySQL, "CREATE DATABASE d CHARACTER utf8mb4", R"x({"CharacterSet":"utf8mb4"})x"}));

// A schema name is a list of parts, so db."S" gives two identifiers, and the second remembers that
// it was quoted. The source of CLONE is a list in the same way. Property keys in WITH may be
// strings or plain names and keep that difference: 'k1' becomes a literal and k2 an identifier.
INSTANTIATE_TEST_SUITE_P(
    CreateSchema, CreateObjectTrees,
    ::testing::Values(
        TreeCase{D::Generic, R"x(CREATE SCHEMA db."S")x",
                 R"x("name":[{"name":"db";;{"name":"S","quoted":true)x"},
        TreeCase{D::Snowflake, "CREATE SCHEMA s2 CLONE db.s1 BEFORE (STATEMENT => 'id')",
                 R"x("clone_from":[{"name":"db";;"sql":"BEFORE (STATEMENT => 'id')")x"},
        TreeCase{D::PostgreSQL, "CREATE SCHEMA s AUTHORIZATION joe", R"x("authorization":{"name":"joe")x"},
        TreeCase{
            D::Generic, "CREATE SCHEMA s WITH ('k1' = 1, k2 = 'v') DEFAULT COLLATE 'und:ci'",
            R"x({"property":{"this":{"literal":;;{"property":{"this":{"identifier":{"name":"k2";;{"collate_property":)x"},
        TreeCase{D::BigQuery, "CREATE SCHEMA IF NOT EXISTS s", R"x("if_not_exists":true)x"}));

// A stage is kept as one normalized text and not as separate fields. The blanks around "=" go
// away, and a format given by name, bare, dotted or quoted, is put in the long form: FILE_FORMAT =
// my_fmt becomes FILE_FORMAT=(FORMAT_NAME=my_fmt). A list already in parentheses keeps its own
// keys. The backslashes in the quoted stage name come from the JSON text that is searched, not
// from the stage text.
INSTANTIATE_TEST_SUITE_P(
    CreateStage, CreateObjectTrees,
    ::testing::Values(
        TreeCase{D::Snowflake, "CREATE STAGE s URL = 's3://b/p' FILE_FORMAT = my_fmt",
                 R"x("sql":"CREATE STAGE s URL='s3://b/p' FILE_FORMAT=(FORMAT_NAME=my_fmt)")x"},
        TreeCase{D::Snowflake, "CREATE STAGE s file_format = db.fmt",
                 R"x(FILE_FORMAT=(FORMAT_NAME=db.fmt))x"},
        TreeCase{D::Snowflake, "CREATE STAGE s FILE_FORMAT = 'fmt'", R"x(FILE_FORMAT=(FORMAT_NAME='fmt'))x"},
        TreeCase{D::Snowflake, "CREATE STAGE s FILE_FORMAT = (TYPE = CSV)", R"x(FILE_FORMAT=(TYPE=CSV))x"},
        TreeCase{D::Snowflake, "CREATE STAGE s COMMENT = 'it''s'", R"x(COMMENT='it''s')x"},
        TreeCase{D::Snowflake, R"x(CREATE STAGE "My Stage" URL = 'x')x",
                 R"x(CREATE STAGE \"My Stage\" URL='x')x"},
        TreeCase{D::Snowflake, "CREATE OR REPLACE TEMPORARY STAGE s",
                 R"x("sql":"CREATE OR REPLACE TEMPORARY STAGE s")x"}));

// A view column may carry OPTIONS and COMMENT together, and both must survive. The refresh method,
// its kind and the interval unit are stored in upper case whatever case they were typed in.
INSTANTIATE_TEST_SUITE_P(
    ViewRefresh, CreateObjectTrees,
    ::testing::Values(
        TreeCase{D::Generic, "CREATE VIEW v (a OPTIONS (description = 'x') COMMENT 'c', b) AS SELECT 1, 2",
                 R"x("comment":"c";;"options":[)x"},
        TreeCase{D::Generic, "CREATE MATERIALIZED VIEW v REFRESH complete ON manual AS SELECT 1",
                 R"x("kind":"MANUAL","method":"COMPLETE")x"},
        TreeCase{
            D::Generic,
            "CREATE MATERIALIZED VIEW v REFRESH AUTO ON SCHEDULE EVERY 1 day STARTS '2024-01-01 00:00:00' "
            "AS SELECT 1",
            R"x("kind":"SCHEDULE";;"unit":"DAY";;2024-01-01 00:00:00)x"}));

// property_order records the order of the clauses so that they can be written back the same way. A
// LANGUAGE before RETURNS is not in that list; the flag language_first stands for it. Of two
// contradicting determinism clauses the last one wins, giving false, and the list names the clause
// once. For SET, use_to tells TO from "=", and the value keeps its quotes, so 'app' and app stay
// different. Block bodies are rebuilt from tokens, which is why a blank stands before each
// semicolon, and their outer BEGIN and END are not part of the text.
INSTANTIATE_TEST_SUITE_P(
    CreateFunction, CreateObjectTrees,
    ::testing::Values(
        TreeCase{D::Generic, "CREATE FUNCTION f AS 1", R"x("has_parens":false)x"},
        TreeCase{
            D::PostgreSQL, "CREATE FUNCTION f() LANGUAGE sql RETURNS INT AS 'SELECT 1'",
            R"x("language":"sql";;"language_first":true;;"property_order":["As"];;{"StringLiteral":"SELECT 1"})x"},
        TreeCase{D::PostgreSQL, "CREATE FUNCTION f() RETURNS TABLE (a INT, b TEXT) AS 'x'",
                 R"x("returns_table_body":"TABLE (a INT, b TEXT)")x"},
        TreeCase{D::BigQuery, "CREATE TABLE FUNCTION f() RETURNS TABLE<x INT64> AS SELECT 1 AS x",
                 R"x("returns_table_body":"TABLE <x;;"is_table_function":true)x"},
        TreeCase{
            D::TSQL,
            "CREATE FUNCTION f() RETURNS @t TABLE (id INT PRIMARY KEY, v VARCHAR(10)) AS BEGIN RETURN END",
            R"x("returns_table_body":"@t TABLE (id INT PRIMARY KEY, v VARCHAR(10))")x"},
        // A string in the table shape keeps its quotes.
        TreeCase{D::TSQL,
                 "CREATE FUNCTION f() RETURNS @t TABLE (v VARCHAR(10) DEFAULT 'it''s') AS BEGIN RETURN END",
                 R"x(DEFAULT 'it''s'))x"},
        TreeCase{D::Generic, "CREATE FUNCTION f() RETURNS my_type AS 1", R"x("name":"my_type")x"},
        TreeCase{
            D::PostgreSQL, "CREATE FUNCTION f(a INT) RETURNS INT IMMUTABLE STRICT AS 'x'",
            R"x("deterministic":true;;"strict":true;;"property_order":["Determinism","NullInput","As"])x"},
        TreeCase{D::Generic, "CREATE FUNCTION f() RETURNS INT DETERMINISTIC NOT DETERMINISTIC RETURN 1",
                 R"x("deterministic":false;;"property_order":["Determinism"];;{"Return":)x"},
        TreeCase{D::PostgreSQL, "CREATE FUNCTION f() RETURNS INT CALLED ON NULL INPUT AS 'x'",
                 R"x("returns_null_on_null_input":false)x"},
        TreeCase{
            D::PostgreSQL, "CREATE FUNCTION f() RETURNS INT LANGUAGE plpgsql AS $$ BEGIN RETURN 1; END $$",
            R"x("property_order":["Language","As"];;{"DollarQuoted":{"content":" BEGIN RETURN 1; END ")x"},
        TreeCase{D::MySQL, "CREATE FUNCTION f() RETURNS INT AS BEGIN IF x THEN BEGIN y; END; END",
                 R"x({"Block":"IF x THEN BEGIN y ; END ;"})x"},
        // END IF and CASE ... END inside the block do not end it.
        TreeCase{
            D::MySQL,
            "CREATE FUNCTION f() RETURNS INT AS BEGIN IF x THEN RETURN CASE WHEN y THEN 1 END; END IF; END",
            R"x({"Block":"IF x THEN RETURN CASE WHEN y THEN 1 END ; END IF ;"})x"},
        // A string inside the block keeps its quotes, doubled within.
        TreeCase{D::MySQL, "CREATE FUNCTION f() RETURNS TEXT AS BEGIN RETURN 'it''s'; END",
                 R"x({"Block":"RETURN 'it''s' ;"})x"},
        TreeCase{D::PostgreSQL, "CREATE FUNCTION f() RETURNS INT SET search_path = 'app' AS 'x'",
                 R"x("name":"search_path","value":{"Value":{"use_to":false,"value":"'app'"}})x"},
        TreeCase{D::PostgreSQL, "CREATE FUNCTION f() RETURNS INT SET a = 'it''s' AS 'x'",
                 R"x("value":"'it''s'")x"},
        TreeCase{D::PostgreSQL, "CREATE FUNCTION f() RETURNS INT SET search_path TO app AS 'x'",
                 R"x({"use_to":true,"value":"app"})x"},
        TreeCase{D::PostgreSQL, "CREATE FUNCTION f() RETURNS INT SET search_path FROM CURRENT AS 'x'",
                 R"x("FromCurrent")x"},
        TreeCase{D::Hive, "CREATE FUNCTION f AS 'com.x.F' USING JAR 'a.jar', FILE 'b.txt'",
                 R"x("using_resources":[{"kind":"JAR","uri":"a.jar"},{"kind":"FILE","uri":"b.txt"}])x"},
        TreeCase{
            D::Snowflake,
            "CREATE FUNCTION f() RETURNS INT LANGUAGE PYTHON RUNTIME_VERSION = '3.8' PACKAGES = ('numpy', "
            "'pandas') HANDLER = 'h' AS 'x'",
            R"x("handler":"h";;"handler_uses_eq":true;;"runtime_version":"3.8";;"packages":["numpy","pandas"])x"},
        TreeCase{D::Generic, "CREATE FUNCTION f() RETURNS INT PARAMETER STYLE java EXTERNAL NAME 'a.b'",
                 R"x("parameter_style":"JAVA";;{"External":"a.b"})x"},
        TreeCase{D::MySQL, "CREATE FUNCTION f() RETURNS INT SQL SECURITY INVOKER READS SQL DATA RETURN 1",
                 R"x("security":"Invoker";;"sql_data_access":"ReadsSqlData")x"},
        TreeCase{D::BigQuery, "CREATE TEMPORARY FUNCTION f(x INT64) AS (x + 1)", R"x("temporary":true)x"}));

// A parameter may lack its name. In "OUT INT" the word after the mode is the type, and in "f(x, y
// DEFAULT 1)" the lone x is read as a custom type, so the first parameter starts with data_type
// and has no name. The mode is kept twice, as a value and as text: "in out" gives InOut with the
// text "IN out", where the second word keeps the case it was typed in.
INSTANTIATE_TEST_SUITE_P(
    Parameters, CreateObjectTrees,
    ::testing::Values(
        TreeCase{D::PostgreSQL, "CREATE FUNCTION f(a INT, b TEXT DEFAULT 'x', c INT = 1) RETURNS INT AS 'x'",
                 R"x("name":"a";;"name":"b";;"default":{"literal")x"},
        TreeCase{D::PostgreSQL,
                 "CREATE FUNCTION f(IN a INT, OUT b INT, INOUT c INT, VARIADIC d INT[]) AS 'x'",
                 R"x("mode":"In","mode_text":"IN";;"mode":"Out";;"mode":"InOut";;"mode":"Variadic")x"},
        TreeCase{D::PostgreSQL, "CREATE FUNCTION f(in out x int) AS 'x'",
                 R"x("mode":"InOut","mode_text":"IN out")x"},
        TreeCase{D::PostgreSQL, "CREATE FUNCTION f(OUT INT, IN TEXT) AS 'x'",
                 R"x("parameters":[{"data_type":)x"},
        TreeCase{D::PostgreSQL, "CREATE FUNCTION f(x, y DEFAULT 1) AS 'x'",
                 R"x("parameters":[{"data_type":{"data_type":"custom","name":"x"})x"},
        TreeCase{D::PostgreSQL, "CREATE PROCEDURE p(IN x INT, y TEXT DEFAULT 'a') LANGUAGE plpgsql AS 'x'",
                 R"x("mode":"In";;"name":"y")x"}));

// One-word and two-word spellings are told apart in property_order: NO CACHE is listed as NoCache,
// NOCACHE as NoCacheWord. A repeated option overwrites the value but is listed again, so CACHE 20
// CACHE 30 leaves 30 and two entries. SHARD without a modifier stores an empty text, which differs
// from not giving SHARD at all. The comment is stored as its plain value, it's, unlike the stage
// text above, which keeps SQL quoting. A comma between options is accepted.
INSTANTIATE_TEST_SUITE_P(
    CreateSequence, CreateObjectTrees,
    ::testing::Values(
        TreeCase{D::PostgreSQL, "CREATE SEQUENCE s START WITH 10 INCREMENT BY 5",
                 R"x("increment":5;;"start":10;;"property_order":["Start","Increment"])x"},
        TreeCase{D::PostgreSQL, "CREATE SEQUENCE s START = 1, INCREMENT BY -2 MINVALUE -9999",
                 R"x("increment":-2;;"minvalue":{"Value":-9999})x"},
        TreeCase{D::PostgreSQL, "CREATE SEQUENCE s NO MINVALUE NO CYCLE NO CACHE",
                 R"x("property_order":["Minvalue","NoCycle","NoCache"])x"},
        TreeCase{D::Oracle, "CREATE SEQUENCE s NOMINVALUE NOCYCLE NOCACHE NOORDER",
                 R"x("property_order":["NoMinvalueWord","NoCycleWord","NoCacheWord","NoOrder"])x"},
        TreeCase{D::Generic, "CREATE SEQUENCE s CACHE 20 CACHE 30", R"x("cache":30;;["Cache","Cache"])x"},
        TreeCase{D::Oracle, "CREATE SEQUENCE s SCALE EXTEND SHARD",
                 R"x("scale_modifier":"EXTEND","shard_modifier":"")x"},
        TreeCase{D::PostgreSQL, "CREATE SEQUENCE s OWNED BY NONE", R"x("owned_by_none":true)x"},
        TreeCase{D::PostgreSQL, "CREATE SEQUENCE IF NOT EXISTS s AS BIGINT OWNED BY t.c",
                 R"x("if_not_exists":true;;"owned_by":{)x"},
        TreeCase{D::Snowflake, "CREATE OR REPLACE SEQUENCE s COMMENT = 'it''s'",
                 R"x("or_replace":true;;"comment":"it's")x"}));

// An event without columns is a plain name, while UPDATE OF becomes an object holding its columns.
// The T-SQL trigger is kept whole as a command. In the SQLite cases the block text is taken from
// the source, so "VALUES (1);" keeps its spacing, and the END that closes a CASE must not be
// mistaken for the end of the block.
INSTANTIATE_TEST_SUITE_P(
    CreateTrigger, CreateObjectTrees,
    ::testing::Values(
        TreeCase{
            D::PostgreSQL,
            "CREATE TRIGGER t BEFORE INSERT OR UPDATE OF a, b ON s.tbl FOR EACH ROW EXECUTE FUNCTION f()",
            R"x("timing":"Before";;"events":["Insert",{"Update":[{"name":"a";;"for_each":"Row";;{"Execute":)x"},
        TreeCase{D::PostgreSQL,
                 "CREATE TRIGGER t AFTER DELETE ON t FOR EACH STATEMENT EXECUTE PROCEDURE p('x', 1)",
                 R"x("for_each":"Statement";;"args":[{"literal")x"},
        TreeCase{D::PostgreSQL, "CREATE TRIGGER t INSTEAD OF INSERT ON v EXECUTE f(1)",
                 R"x("timing":"InsteadOf")x"},
        TreeCase{D::TSQL, "CREATE TRIGGER t ON tbl AFTER INSERT AS SELECT 1",
                 R"x({"command":{"this":"CREATE TRIGGER t ON tbl AFTER INSERT AS SELECT 1"})x"},
        TreeCase{
            D::PostgreSQL,
            "CREATE TRIGGER t AFTER UPDATE ON t REFERENCING OLD TABLE AS o NEW TABLE AS n FOR EACH STATEMENT "
            "EXECUTE FUNCTION f()",
            R"x("old_table":{"name":"o";;"new_table":{"name":"n")x"},
        TreeCase{D::PostgreSQL,
                 "CREATE CONSTRAINT TRIGGER t AFTER INSERT ON t DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
                 "EXECUTE "
                 "FUNCTION f()",
                 R"x("constraint":true,"deferrable":true;;"initially_deferred":true)x"},
        TreeCase{D::PostgreSQL,
                 "CREATE CONSTRAINT TRIGGER t AFTER INSERT ON t NOT DEFERRABLE INITIALLY IMMEDIATE EXECUTE "
                 "FUNCTION f()",
                 R"x("deferrable":false;;"initially_deferred":false)x"},
        TreeCase{D::PostgreSQL,
                 "CREATE TRIGGER t BEFORE UPDATE ON t FOR EACH ROW WHEN (NEW.x > 0) EXECUTE FUNCTION f()",
                 R"x("when_paren":true)x"},
        TreeCase{D::SQLite, "CREATE TRIGGER t AFTER INSERT ON x BEGIN INSERT INTO log VALUES (1); END",
                 R"x({"Block":"INSERT INTO log VALUES (1);"})x"},
        TreeCase{D::SQLite, "CREATE TRIGGER t AFTER INSERT ON x BEGIN SELECT CASE WHEN 1 THEN 2 END; END",
                 R"x({"Block":"SELECT CASE WHEN 1 THEN 2 END;"})x"}));

// ------------------------------------------------------------ cursor rules

// Clauses out of their order, and unknown characteristics, are left to the
// statement loop, which reports them.
TEST(CreateObjectReaders, LeaveUnknownClausesToTheStatementLoop) {
  for (const char* sql :
       {"CREATE SCHEMA s WITH (a = 1) AUTHORIZATION joe", "ALTER VIEW v RENAME TO w OWNER TO x",
        "CREATE FUNCTION f() RETURNS INT COMMENT 'x' AS 'y'"}) {
    auto r = parse_sql(sql, D::PostgreSQL);
    // One single statement is the outcome that must not happen, since it would mean the extra
    // clause was swallowed. An error is fine, and so is a result split into several statements.
    EXPECT_FALSE(r.ok() && r.value().size() == 1) << sql;
  }
  // A statement boundary ends the stage text and is left for the loop.
  auto two = parse_sql("CREATE STAGE s; SELECT 1", D::Snowflake);
  ASSERT_TRUE(two.ok()) << two.error().to_string();
  ASSERT_EQ(two.value().size(), 2u);
  // The piece includes the closing quote of the JSON value, so it also proves that nothing after
  // the name, neither the semicolon nor the next query, got into the stage text.
  EXPECT_NE(plain_data(two.value()[0]).find(R"x("sql":"CREATE STAGE s")x"), std::string::npos);
}

// ALTER VIEW ... ALTER [COLUMN] reads the column action of ALTER TABLE.
TEST(CreateObjectReaders, AlterViewColumnActions) {
  // The word COLUMN is optional: both spellings must give the same kind of action on the column c.
  for (const char* sql : {"ALTER VIEW v ALTER COLUMN c SET NOT NULL", "ALTER VIEW v ALTER c COMMENT 'x'"}) {
    auto r = parse_one_sql(sql, D::Generic);
    ASSERT_TRUE(r.ok()) << r.error().to_string();
    ASSERT_TRUE(r->is(Kind::AlterView)) << plain_data(*r);
    // The count is checked before the first action is read below, since indexing an empty vector
    // is undefined.
    const auto& actions = r->get<Kind::AlterView>().actions;
    ASSERT_EQ(actions.size(), 1u) << sql;
    const auto* alter = std::get_if<ast::AlterViewAction::AlterColumn>(&actions[0].value);
    ASSERT_NE(alter, nullptr) << plain_data(*r);
    EXPECT_EQ(alter->name.name, "c");
    // The column name must also keep its place in the source text, not just its spelling.
    EXPECT_TRUE(alter->name.span.has_value());
  }
}

// Without the source text (a parser over owned tokens) the trigger block is
// rebuilt from its tokens, and a string in it stays one quoted string.
TEST(CreateObjectReaders, TriggerBlockWithoutSourceTextKeepsItsTokens) {
  // The String token carries the bare value it's, without quotes, as the tokenizer would leave it.
  // The semicolon stands inside BEGIN and END, so it must become part of the block and not end the
  // statement.
  std::vector<Token> tokens = {tok(T::Create, "CREATE"), tok(T::Trigger, "TRIGGER"), tok(T::Var, "t"),
                               tok(T::After, "AFTER"),   tok(T::Insert, "INSERT"),   tok(T::On, "ON"),
                               tok(T::Var, "x"),         tok(T::Begin, "BEGIN"),     tok(T::Insert, "INSERT"),
                               tok(T::Into, "INTO"),     tok(T::Var, "log"),         tok(T::Values, "VALUES"),
                               tok(T::LParen, "("),      tok(T::String, "it's"),     tok(T::RParen, ")"),
                               tok(T::Semicolon, ";"),   tok(T::End, "END"),         tok(T::Eof, "")};
  Parser p = test_support::parser_of(std::move(tokens), D::SQLite);
  auto r = parse_statement(p);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  ASSERT_TRUE(r->is(Kind::CreateTrigger));
  const auto& body = r->get<Kind::CreateTrigger>().body;
  // get_if gives null when the body has another form, so the check below has to stop the test
  // before the pointer is used.
  const auto* block = body.get_if<ast::TriggerBody::Block>();
  ASSERT_NE(block, nullptr);
  // The spacing shows that the text was rebuilt: there is no blank between VALUES and the
  // parenthesis, and there is one before the semicolon. The string has its quotes back, with the
  // inner one doubled; without that, the block would read as broken SQL.
  EXPECT_EQ(block->_0, "INSERT INTO log VALUES('it''s') ;");
}

// ------------------------------------------------------------ round trips

struct RoundTripCase {
  D dialect;
  // Need not be spelled the way the generator writes it, because trees are compared and not texts.
  const char* sql;
};

// A second overload is needed because GoogleTest picks the printer by the exact parameter type.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

// Separate from the fixture above because a parameterized fixture is bound to one parameter type.
class CreateObjectRoundTrips : public ::testing::TestWithParam<RoundTripCase> {};

// What the generator writes reads back as the same tree.
TEST_P(CreateObjectRoundTrips, ReadBackAsTheSameTree) {
  const RoundTripCase& c = GetParam();
  // The path is text to tree, tree to text, and that text to a second tree. Each step has to
  // succeed before the next one reads its result, hence the checks that stop the test.
  auto first = parse_one_sql(c.sql, c.dialect);
  ASSERT_TRUE(first.ok()) << first.error().to_string();
  // The same dialect is used for writing and for reading back, since the written form may be valid
  // in that dialect alone.
  auto text = generate_sql(dialect_for_type(c.dialect), *first);
  ASSERT_TRUE(text.ok()) << text.error().to_string();
  auto second = parse_one_sql(*text, c.dialect);
  ASSERT_TRUE(second.ok()) << *text << "\n  -> " << second.error().to_string();
  // Comparing the plain data of both trees lets the generator change spacing or optional words,
  // such as the equals sign after OWNER, but any lost clause or changed value shows up as a
  // difference. The written text is printed too, which tells whether the generator or the second
  // read went wrong.
  EXPECT_EQ(plain_data(*first), plain_data(*second)) << c.sql << "\n  written: " << *text;
}

// The cases favour what is easily lost in writing. A quote inside a string must be doubled again
// on the way out, in properties, in the clause after CLONE, in comments and in SET values. The
// order of function clauses and the one-word forms NOCACHE and NOCYCLE are part of the tree, so a
// generator that reordered them or wrote NO CACHE instead would fail here.
INSTANTIATE_TEST_SUITE_P(
    Statements, CreateObjectRoundTrips,
    ::testing::Values(
        RoundTripCase{D::PostgreSQL, "ALTER VIEW v RENAME TO w"},
        RoundTripCase{D::Spark, "ALTER VIEW v SET TBLPROPERTIES ('a' = 'it''s')"},
        RoundTripCase{D::PostgreSQL, "CREATE DATABASE d OWNER alice ENCODING 'UTF8'"},
        RoundTripCase{D::Snowflake, "CREATE DATABASE d CLONE s AT (STATEMENT => 'it''s')"},
        RoundTripCase{D::PostgreSQL, "CREATE SCHEMA IF NOT EXISTS s AUTHORIZATION joe"},
        RoundTripCase{D::Snowflake, "CREATE STAGE s URL = 's3://b/p' COMMENT = 'it''s'"},
        RoundTripCase{
            D::PostgreSQL,
            "CREATE FUNCTION f(a INT, b TEXT DEFAULT 'x') RETURNS INT LANGUAGE sql IMMUTABLE AS 'SELECT 1'"},
        RoundTripCase{D::PostgreSQL, "CREATE FUNCTION f() RETURNS INT SET search_path = 'it''s' AS 'x'"},
        RoundTripCase{D::PostgreSQL, "CREATE FUNCTION f(a INT) RETURNS INT STRICT AS 'SELECT a + 1'"},
        RoundTripCase{D::PostgreSQL, "CREATE SEQUENCE s START WITH 10 INCREMENT BY 5 NO CYCLE"},
        RoundTripCase{D::Oracle, "CREATE SEQUENCE s NOCACHE NOCYCLE"},
        RoundTripCase{
            D::PostgreSQL,
            "CREATE TRIGGER t BEFORE INSERT OR UPDATE OF a ON s.tbl FOR EACH ROW EXECUTE FUNCTION f()"}));

}  // namespace
}  // namespace tarnwick
