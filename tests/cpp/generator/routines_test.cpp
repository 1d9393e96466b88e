// CREATE FUNCTION / CREATE PROCEDURE and the OPTIONS, REFRESH and ROLLUP
// property writers.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

using Fn = ast::KindRecord<Kind::CreateFunction>::type;
using Proc = ast::KindRecord<Kind::CreateProcedure>::type;
using PK = ast::FunctionPropertyKind;
using B = ast::FunctionBody;

// Builds CREATE FUNCTION and CREATE PROCEDURE records field by field, writes them for one target
// and compares the whole text, then does the same for the refresh and rollup properties. Function
// cases go through write_function, which starts from f with an empty parameter list, applies the
// case's callback and generates compact or pretty SQL. Procedure cases start from p without
// parentheses and go through sql_for. The function tables cover the head, the order of the
// properties and the form of the body in turn.
ast::TableRef table_name(std::string name) {
  ast::TableRef t;
  t.name.name = std::move(name);
  return t;
}

// Carries the type as plain text. An empty text stands for no type, so a parameter built with
// custom("") is written as its name alone.
ast::DataType custom(std::string name) {
  ast::DataType t;
  t.value = T::Custom{std::move(name)};
  return t;
}

ast::DataType int_type() {
  ast::DataType t;
  t.value = T::Int{};
  return t;
}

ast::FunctionParameter param(std::string name, ast::DataType type) {
  ast::FunctionParameter p;
  if (!name.empty()) {
    // The optional must hold an Identifier before its name can be assigned. An empty name leaves
    // it unset, and the parameter is then written as its type alone, as INT in f(INT, INOUT b INT
    // DEFAULT 1).
    p.name = ast::Identifier{};
    p.name->name = std::move(name);
  }
  p.data_type = std::move(type);
  return p;
}

// Parentheses are on from the start, so f() appears even without parameters; a case that wants a
// bare name has to clear has_parens.
Fn function(std::string name = "f") {
  Fn f;
  f.name = table_name(std::move(name));
  f.has_parens = true;
  return f;
}

Expression eq(Expression l, Expression r) { return bin<Kind::Eq>(std::move(l), std::move(r)); }

struct FnCase {
  const char* name;
  std::function<void(Fn&)> edit;
  D target;
  bool pretty;
  std::string expected;
};

// A fresh record is made for each case, so one callback's edits can't reach the next. A generation
// error is returned as text and fails the comparison under the case's name, letting the remaining
// cases run.
std::string write_function(const FnCase& c) {
  Fn f = function();
  c.edit(f);
  Expression e = Expression::make<Kind::CreateFunction>(std::move(f));
  auto r = c.pretty ? generate_sql_pretty(dialect_for_type(c.target), e)
                    : generate_sql(dialect_for_type(c.target), e);
  return r.ok() ? *r : "ERROR: " + r.error().to_string();
}

// The same Int type is written INTEGER for T-SQL and INT for Generic and PostgreSQL. When or_alter
// and or_replace are both set, as in the first case, only OR ALTER is written.
TEST(CreateFunction, HeadParametersAndReturns) {
  std::vector<FnCase> cases = {
      {"or alter wins", [](Fn& f) { f.or_alter = f.or_replace = true; }, D::Generic, false,
       "CREATE OR ALTER FUNCTION f()"},
      {"temporary table function if not exists",
       [](Fn& f) { f.temporary = f.is_table_function = f.if_not_exists = true; }, D::Generic, false,
       "CREATE TEMPORARY TABLE FUNCTION IF NOT EXISTS f()"},
      {"no parens drops parameters",
       [](Fn& f) {
         // has_parens decides alone: when it is false, the two parameters are dropped along with
         // the parentheses.
         f.has_parens = false;
         f.parameters = {param("a", int_type()), param("b", int_type())};
       },
       D::Generic, false, "CREATE FUNCTION f"},
      {"tsql pretty empty list", [](Fn&) {}, D::TSQL, true, "CREATE FUNCTION f()"},
      {"tsql pretty parameters",
       [](Fn& f) {
         // Pretty T-SQL moves a filled list to an indented line of its own but keeps its
         // parameters together on that line; an empty list stays f().
         f.parameters = {param("a", int_type()), param("b", int_type())};
       },
       D::TSQL, true, "CREATE FUNCTION f(\n    a INTEGER, b INTEGER\n)"},
      {"duckdb drops a return type", [](Fn& f) { f.return_type = int_type(); }, D::DuckDB, false,
       "CREATE FUNCTION f()"},
      {"duckdb keeps a table body", [](Fn& f) { f.returns_table_body = "TABLE (a INT)"; }, D::DuckDB, false,
       "CREATE FUNCTION f() RETURNS TABLE (a INT)"},
      {"postgres integer", [](Fn& f) { f.return_type = custom("Integer"); }, D::PostgreSQL, false,
       "CREATE FUNCTION f() RETURNS INT"},
      {"custom TABLE", [](Fn& f) { f.return_type = custom("TABLE"); }, D::Generic, false,
       "CREATE FUNCTION f() RETURNS TABLE"},
      {"language first",
       [](Fn& f) {
         // language_first moves both the language and the data-access clause ahead of RETURNS.
         f.language_first = true;
         f.language = "sql";
         f.sql_data_access = ast::SqlDataAccess::ReadsSqlData;
         f.return_type = int_type();
       },
       D::Generic, false, "CREATE FUNCTION f() LANGUAGE sql READS SQL DATA RETURNS INT"},
      {"unnamed and defaulted parameters",
       [](Fn& f) {
         f.parameters = {param("", int_type()), param("b", int_type())};
         f.parameters[1].default_ = num("1");
         // The mode is written before the name and the default after the type, giving INOUT b INT
         // DEFAULT 1.
         f.parameters[1].mode = ast::ParameterMode::InOut;
       },
       D::PostgreSQL, false, "CREATE FUNCTION f(INT, INOUT b INT DEFAULT 1)"},
      {"tsql default with equals",
       [](Fn& f) {
         // T-SQL introduces the default with an equals sign where PostgreSQL above uses the
         // DEFAULT keyword.
         f.parameters = {param("@b", int_type())};
         f.parameters[0].default_ = num("1");
       },
       D::TSQL, false, "CREATE FUNCTION f(@b INTEGER = 1)"},
      {"mode text as written",
       [](Fn& f) {
         f.parameters = {param("a", int_type())};
         f.parameters[0].mode = ast::ParameterMode::In;
         // The recorded text takes precedence over the enum's spelling, so the mode keeps its
         // lower case.
         f.parameters[0].mode_text = "in";
       },
       D::Generic, false, "CREATE FUNCTION f(in a INT)"},
      {"parameter without a type", [](Fn& f) { f.parameters = {param("a", custom(""))}; }, D::Generic, false,
       "CREATE FUNCTION f(a)"},
  };
  for (const auto& c : cases) EXPECT_EQ(write_function(c), c.expected) << c.name;
}

// A filled property_order sets the order of the clauses, except where the target moves some to the
// end; an empty one falls back to a default order that differs by target. The last case shows a
// language that is not a plain word written as a quoted string, which keeps its semicolon inside
// the literal.
TEST(CreateFunction, PropertiesInRecordedAndDefaultOrder) {
  // Callbacks below capture this helper by reference, which holds because every case is run before
  // the test returns.
  const auto with_body = [](Fn& f) {
    f.language = "sql";
    f.body = B{B::StringLiteral{"SELECT 1"}};
  };
  std::vector<FnCase> cases = {
      {"bigquery moves options and body last",
       [&](Fn& f) {
         with_body(f);
         f.options = {eq(col("description"), str("d"))};
         // Recorded as body, language, options, but written as language, options, body: BigQuery
         // takes the last two out of the recorded order.
         f.property_order = {PK::As, PK::Language, PK::Options};
       },
       D::BigQuery, false, "CREATE FUNCTION f() LANGUAGE sql OPTIONS (description='d') AS 'SELECT 1'"},
      {"postgres body last with null input",
       [&](Fn& f) {
         with_body(f);
         f.returns_null_on_null_input = true;
         // For PostgreSQL the null-input clause makes the difference: with it listed the body
         // moves to the end, while the next case, without it, keeps the body first as recorded.
         f.property_order = {PK::As, PK::Language, PK::NullInput};
       },
       D::PostgreSQL, false, "CREATE FUNCTION f() LANGUAGE sql RETURNS NULL ON NULL INPUT AS 'SELECT 1'"},
      {"postgres body stays first",
       [&](Fn& f) {
         with_body(f);
         f.property_order = {PK::As, PK::Language};
       },
       D::PostgreSQL, false, "CREATE FUNCTION f() AS 'SELECT 1' LANGUAGE sql"},
      {"options and body appended when not recorded",
       [&](Fn& f) {
         with_body(f);
         f.options = {num("1")};
         // The order lists the language alone. OPTIONS and the body are set but not listed, so
         // they are appended in that order instead of being lost.
         f.property_order = {PK::Language};
       },
       D::Generic, false, "CREATE FUNCTION f() LANGUAGE sql OPTIONS (1) AS 'SELECT 1'"},
      {"bigquery determinism first",
       [&](Fn& f) {
         f.language = "js";
         // The flag is three-state. Here true gives DETERMINISTIC before the language; in the next
         // case false gives VOLATILE after it for PostgreSQL; unset, as in most cases, writes
         // nothing.
         f.deterministic = true;
       },
       D::BigQuery, false, "CREATE FUNCTION f() DETERMINISTIC LANGUAGE js"},
      {"others determinism after language",
       [&](Fn& f) {
         f.language = "plpgsql";
         f.deterministic = false;
       },
       D::PostgreSQL, false, "CREATE FUNCTION f() LANGUAGE plpgsql VOLATILE"},
      {"strict, security, set options",
       [](Fn& f) {
         f.returns_null_on_null_input = true;
         // strict changes the spelling of the null-input clause: STRICT replaces RETURNS NULL ON
         // NULL INPUT, and the two are not both written.
         f.strict = true;
         f.security = ast::FunctionSecurity::Definer;
         ast::FunctionSetOption o;
         o.name = "search_path";
         o.value_.value = ast::FunctionSetValue::Value{"public", true};
         f.set_options = {o};
       },
       D::MySQL, false, "CREATE FUNCTION f() STRICT SQL SECURITY DEFINER SET search_path TO public"},
      {"handler, runtime, packages escaped",
       [](Fn& f) {
         // Snowflake escapes a quote with a backslash, so it's is written 'it\'s' where Generic
         // doubles the quote. handler_uses_eq adds a spaced equals sign to HANDLER; the runtime
         // version and packages have theirs without spaces.
         f.handler = "it's";
         f.handler_uses_eq = true;
         f.runtime_version = "3.8";
         f.packages = std::vector<std::string>{"a'b", "c"};
       },
       D::Snowflake, false,
       "CREATE FUNCTION f() HANDLER = 'it\\'s' RUNTIME_VERSION='3.8' PACKAGES=('a\\'b', 'c')"},
      {"handler with a space",
       [](Fn& f) {
         f.handler = "h";
         f.property_order = {PK::Handler};
       },
       D::Generic, false, "CREATE FUNCTION f() HANDLER 'h'"},
      {"using resources",
       [](Fn& f) {
         // One USING covers both resources; each kind is written bare and its location as an
         // escaped string.
         f.using_resources = {{"JAR", "s3://a.jar"}, {"FILE", "x'y"}};
       },
       D::Generic, false, "CREATE FUNCTION f() USING JAR 's3://a.jar' FILE 'x''y'"},
      {"environment",
       [](Fn& f) {
         // An equality has spaces around its sign here, unlike description='d' in OPTIONS; an
         // entry that is no equality is written as it stands.
         f.environment = {eq(col("a"), str("b")), col("c")};
       },
       D::Generic, false, "CREATE FUNCTION f() ENVIRONMENT (a = 'b', c)"},
      {"a language that is not a word is a string", [](Fn& f) { f.language = "sql; DROP TABLE t"; },
       D::Generic, false, "CREATE FUNCTION f() LANGUAGE 'sql; DROP TABLE t'"},
  };
  for (const auto& c : cases) EXPECT_EQ(write_function(c), c.expected) << c.name;
}

// The body's variant and the target together pick the form. A Return body is AS RETURN 1 for
// Generic, RETURN 1 for Spark and AS 1 for DuckDB. PostgreSQL uses dollar quotes unless the text
// holds the same delimiter, which would end the body early; "x $$; DROP TABLE t; --" therefore
// becomes an ordinary quoted string.
TEST(CreateFunction, BodiesPerTarget) {
  // The returned callback outlives this call, so it has to hold its own copy of b; a reference to
  // the parameter would dangle.
  const auto body = [](B b) { return [b](Fn& f) { f.body = b; }; };
  std::vector<FnCase> cases = {
      {"block postgres", body(B{B::Block{"BEGIN RETURN 1; END"}}), D::PostgreSQL, false,
       "CREATE FUNCTION f() AS $$BEGIN RETURN 1; END$$"},
      {"block that would close its dollar quotes", body(B{B::Block{"x $$; DROP TABLE t; --"}}), D::PostgreSQL,
       false, "CREATE FUNCTION f() AS 'x $$; DROP TABLE t; --'"},
      {"block tsql", body(B{B::Block{"RETURN 1"}}), D::TSQL, false,
       "CREATE FUNCTION f() AS BEGIN RETURN 1 END"},
      {"block elsewhere escaped", body(B{B::Block{"it's"}}), D::Generic, false,
       "CREATE FUNCTION f() AS 'it''s'"},
      {"expression", body(B{B::Expression{num("1")}}), D::Generic, false, "CREATE FUNCTION f() AS 1"},
      {"external", body(B{B::External{"lib.f"}}), D::Generic, false,
       "CREATE FUNCTION f() EXTERNAL NAME 'lib.f'"},
      {"return", body(B{B::Return{num("1")}}), D::Generic, false, "CREATE FUNCTION f() AS RETURN 1"},
      {"return spark", body(B{B::Return{num("1")}}), D::Spark, false, "CREATE FUNCTION f() RETURN 1"},
      {"return duckdb", body(B{B::Return{num("1")}}), D::DuckDB, false, "CREATE FUNCTION f() AS 1"},
      {"return tsql pretty", body(B{B::Return{num("1")}}), D::TSQL, true, "CREATE FUNCTION f() AS\nRETURN 1"},
      {"statements", body(B{B::Statements{{num("1"), num("2")}}}), D::Generic, false,
       "CREATE FUNCTION f() AS BEGIN 1; 2; END"},
      {"dollar quoted kept", body(B{B::DollarQuoted{"SELECT 1", std::string("fn")}}), D::PostgreSQL, false,
       "CREATE FUNCTION f() AS $fn$SELECT 1$fn$"},
      {"dollar quoted elsewhere", body(B{B::DollarQuoted{"SELECT 'a'", std::nullopt}}), D::Snowflake, false,
       "CREATE FUNCTION f() AS 'SELECT \\'a\\''"},
      {"dollar content holding its delimiter", body(B{B::DollarQuoted{"a $fn$ b", std::string("fn")}}),
       D::PostgreSQL, false, "CREATE FUNCTION f() AS 'a $fn$ b'"},
      {"raw block", body(B{B::RawBlock{"BEGIN x END"}}), D::Generic, false,
       "CREATE FUNCTION f() \nBEGIN x END"},
      {"bigquery pretty string body", body(B{B::StringLiteral{"x"}}), D::BigQuery, true,
       "CREATE FUNCTION f() AS\n'x'"},
  };
  for (const auto& c : cases) EXPECT_EQ(write_function(c), c.expected) << c.name;
}

// A T-SQL procedure writes a Return body without AS, but wraps a list of statements in AS BEGIN
// and END, with a semicolon after each statement.
TEST(CreateProcedure, FixedClauseOrder) {
  struct Case {
    const char* name;
    std::function<void(Proc&)> edit;
    D target;
    std::string expected;
  };
  std::vector<Case> cases = {
      {"proc or alter",
       [](Proc& p) {
         p.use_proc_keyword = true;
         p.or_alter = true;
       },
       D::TSQL, "CREATE OR ALTER PROC p"},
      {"parameters without parentheses", [](Proc& p) { p.parameters = {param("@a", int_type())}; }, D::TSQL,
       "CREATE PROCEDURE p @a INTEGER"},
      {"mysql security is SECURITY", [](Proc& p) { p.security = ast::FunctionSecurity::Invoker; }, D::MySQL,
       "CREATE PROCEDURE p SECURITY INVOKER"},
      {"execute as and with options",
       [](Proc& p) {
         p.execute_as = "OWNER";
         // The options are joined by commas behind a single WITH, after the EXECUTE AS clause.
         p.with_options = {"ENCRYPTION", "RECOMPILE"};
       },
       D::TSQL, "CREATE PROCEDURE p EXECUTE AS OWNER WITH ENCRYPTION, RECOMPILE"},
      {"execute as a name that is not a word", [](Proc& p) { p.execute_as = "dbo'; DROP TABLE t; --"; },
       D::TSQL, "CREATE PROCEDURE p EXECUTE AS 'dbo''; DROP TABLE t; --'"},
      {"return body", [](Proc& p) { p.body = B{B::Return{num("1")}}; }, D::TSQL,
       "CREATE PROCEDURE p RETURN 1"},
      {"statements body", [](Proc& p) { p.body = B{B::Statements{{num("1")}}}; }, D::TSQL,
       "CREATE PROCEDURE p AS BEGIN 1; END"},
      {"block body postgres", [](Proc& p) { p.body = B{B::Block{"x"}}; }, D::PostgreSQL,
       "CREATE PROCEDURE p AS $$x$$"},
  };
  for (const auto& c : cases) {
    Proc p;
    p.name = table_name("p");
    // Without parentheses a procedure still writes its parameters, as in p @a INTEGER, whereas a
    // function drops them. This is set before the callback runs, so a case could turn them back
    // on.
    p.has_parens = false;
    c.edit(p);
    EXPECT_EQ(sql_for(Expression::make<Kind::CreateProcedure>(std::move(p)), c.target), c.expected) << c.name;
  }
}

// The record is passed to make as an lvalue, so r stays usable and each step builds on the fields
// set before it.
TEST(PropertyWriters, RefreshAndRollup) {
  ast::RefreshTriggerProperty r;
  r.method = "FAST";
  // An interval alone writes nothing: until kind is set, the output stops at REFRESH FAST.
  r.every = num("1");
  EXPECT_EQ(sql_for(Expression::make<Kind::RefreshTriggerProperty>(r), D::Generic), "REFRESH FAST");
  r.kind = "SCHEDULE";
  r.unit = "DAY";
  r.starts = str("2024-01-01");
  EXPECT_EQ(sql_for(Expression::make<Kind::RefreshTriggerProperty>(r), D::Generic),
            "REFRESH FAST ON SCHEDULE EVERY 1 DAY STARTS '2024-01-01'");
  // The unit is still DAY, but it is written only together with the interval, so both disappear
  // and STARTS follows SCHEDULE directly.
  r.every.reset();
  EXPECT_EQ(sql_for(Expression::make<Kind::RefreshTriggerProperty>(r), D::Generic),
            "REFRESH FAST ON SCHEDULE STARTS '2024-01-01'");

  ast::KindRecord<Kind::RollupProperty>::type rollup;
  ast::RollupIndex first;
  first.name.name = "r1";
  // The two identifiers must exist before they are indexed below, hence the resize.
  first.expressions.resize(2);
  first.expressions[0].name = "a";
  first.expressions[1].name = "b";
  // This index gets no columns, yet its parentheses are still written: r2().
  ast::RollupIndex second;
  second.name.name = "r2";
  rollup.expressions = {first, second};
  EXPECT_EQ(sql_for(Expression::make<Kind::RollupProperty>(rollup), D::Generic), "ROLLUP (r1(a, b), r2())");
}

}  // namespace
}  // namespace tarnwick::gen_test
