// COPY, LOAD / EXPORT DATA, SHOW, DESCRIBE, GRANT, REVOKE, transactions,
// SET, ANALYZE and the procedural and single-dialect statements.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/quoting.h"
#include "statements_support.h"

namespace tarnwick::gen_test {
namespace {

struct Case {
  const char* name;
  Expression tree;
  D target;
  std::string expected;
};

void check(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.tree, c.target), c.expected) << c.name;
}

// -------------------------------------------------------------------- COPY

ast::CopyParameter param(std::string n, std::optional<Expression> value, std::vector<Expression> values,
                         bool eq) {
  ast::CopyParameter p;
  p.name = std::move(n);
  p.value_ = std::move(value);
  p.values = std::move(values);
  p.eq = eq;
  return p;
}

Expression copy(Expression target, bool from, std::vector<Expression> files,
                std::vector<ast::CopyParameter> params, bool wrapped = false, bool into = false) {
  Rec<Kind::Copy> c;
  c.this_ = std::move(target);
  c.kind = from;
  c.files = std::move(files);
  c.params = std::move(params);
  c.with_wrapped = wrapped;
  c.is_into = into;
  return Expression::make<Kind::Copy>(std::move(c));
}

TEST(GeneratorCopy, TargetsFilesAndOptions) {
  std::vector<Case> cases;
  cases.push_back({"stage unload", copy(str("@my_stage/path"), true, {ident("t")}, {}, false, true),
                   D::Snowflake, "COPY INTO @my_stage/path FROM t"});
  cases.push_back(
      {"file format values",
       copy(ident("t"), true, {str("@stage")},
            {param("FILE_FORMAT", std::nullopt,
                   {bin<Kind::Eq>(col("TYPE"), col("CSV")), bin<Kind::Eq>(col("FIELD_DELIMITER"), str(","))},
                   true)},
            false, true),
       D::Snowflake, "COPY INTO t FROM @stage FILE_FORMAT = (TYPE=CSV FIELD_DELIMITER=',')"});
  cases.push_back(
      {"postgres with list",
       copy(ident("t"), false, {str("file.csv")},
            {param("FORMAT", ident("csv"), {}, false), param("HEADER", boolean(true), {}, false)}, true),
       D::PostgreSQL, "COPY t TO 'file.csv' WITH (FORMAT csv, HEADER TRUE)"});
  cases.push_back(
      {"bare option, quoted file",
       copy(ident("t"), true, {ident("dir/file", true)}, {param("PURGE", std::nullopt, {}, false)}),
       D::Databricks, "COPY t FROM `dir/file` PURGE"});
  cases.push_back({"empty file list", copy(ident("t"), true, {}, {}), D::PostgreSQL, "COPY t FROM "});
  cases.push_back({"quoted option value",
                   copy(ident("t"), true, {str("s3://b/k")}, {param("REGION", str("it's"), {}, true)}),
                   D::Redshift, "COPY t FROM 's3://b/k' REGION = 'it''s'"});
  check(cases);
  // Option names follow the keyword case only inside WITH (...).
  EXPECT_EQ(
      lower_keywords(copy(ident("t"), false, {str("f")}, {param("FORMAT", ident("csv"), {}, false)}, true),
                     D::PostgreSQL),
      "copy t to 'f' with (format csv)");
  EXPECT_EQ(lower_keywords(copy(ident("t"), false, {str("f")}, {param("FORMAT", ident("csv"), {}, false)}),
                           D::PostgreSQL),
            "copy t to 'f' FORMAT csv");
}

TEST(GeneratorCopy, StageTextThatIsNotAPlainLocationStaysQuoted) {
  check({
      {"target", copy(str("@s/x'; DROP TABLE t; --"), true, {}, {}, false, true), D::Snowflake,
       "COPY INTO '@s/x\\'; DROP TABLE t; --' FROM "},
      {"file", copy(ident("t"), true, {str("@s/a b")}, {}, false, true), D::Snowflake,
       "COPY INTO t FROM '@s/a b'"},
  });
}

TEST(GeneratorCopy, OptionNamesAndWordsStayNames) {
  check({
      {"option word with a space is quoted",
       copy(
           ident("t"), true, {str("@stage")},
           {param("FILE_FORMAT", std::nullopt, {bin<Kind::Eq>(col("TYPE) DROP TABLE t"), col("CSV"))}, true)},
           false, true),
       D::Snowflake, "COPY INTO t FROM @stage FILE_FORMAT = (\"TYPE) DROP TABLE t\"=CSV)"},
      {"option name that is not a word",
       copy(ident("t"), true, {str("f")}, {param("X; DROP TABLE t", num("1"), {}, true)}), D::Snowflake,
       "COPY t FROM 'f' /* COPY option name that is not a plain SQL word cannot be written */ = 1"},
  });
}

TEST(GeneratorCopy, CredentialsAndPrettyLayout) {
  auto with_credentials = [](ast::Credentials cr) {
    Rec<Kind::Copy> c;
    c.this_ = ident("t");
    c.kind = true;
    c.files = {str("s3://b/k")};
    c.credentials = std::move(cr);
    return Expression::make<Kind::Copy>(std::move(c));
  };
  ast::Credentials single;
  single.credentials = {{"", "aws_iam_role=it's"}};
  ast::Credentials pairs;
  pairs.credentials = {{"AWS_KEY_ID", "k"}, {"AWS_SECRET_KEY", "s"}};
  pairs.encryption = "(TYPE='AWS_SSE_S3')";
  ast::Credentials storage_only;
  storage_only.storage = "my_int";
  ast::Credentials odd_storage;
  odd_storage.storage = "x y";
  // Keys and the encryption text are kept as text: text that could end
  // the statement is reported, never written as SQL.
  ast::Credentials hostile;
  hostile.credentials = {{"K=''); DROP TABLE t; --", "v"}};
  hostile.encryption = "(TYPE='x'); DROP TABLE t";
  check({
      {"single string", with_credentials(single), D::Redshift,
       "COPY t FROM 's3://b/k' CREDENTIALS 'aws_iam_role=it''s'"},
      {"pairs", with_credentials(pairs), D::Snowflake,
       "COPY t FROM 's3://b/k' CREDENTIALS = (AWS_KEY_ID='k' AWS_SECRET_KEY='s') ENCRYPTION = "
       "(TYPE='AWS_SSE_S3')"},
      {"storage only", with_credentials(storage_only), D::Snowflake,
       "COPY t FROM 's3://b/k' STORAGE_INTEGRATION = my_int CREDENTIALS = ()"},
      {"storage name quoted", with_credentials(odd_storage), D::Snowflake,
       "COPY t FROM 's3://b/k' STORAGE_INTEGRATION = \"x y\" CREDENTIALS = ()"},
      {"hostile key and encryption", with_credentials(hostile), D::Snowflake,
       "COPY t FROM 's3://b/k' CREDENTIALS = (/* credential key that is not a plain SQL word cannot be "
       "written */='v') "
       "ENCRYPTION = /* encryption options held as text that could end the statement cannot be written */"},
  });
  auto pretty = with_credentials(pairs);
  pretty.get<Kind::Copy>().params = {
      param("FILE_FORMAT", std::nullopt, {bin<Kind::Eq>(col("OPTS"), tuple({num("1"), num("2")}))}, true)};
  EXPECT_EQ(pretty_sql(pretty, D::Snowflake),
            "COPY t\nFROM 's3://b/k'\nCREDENTIALS = (AWS_KEY_ID='k' AWS_SECRET_KEY='s') ENCRYPTION = "
            "(TYPE='AWS_SSE_S3')\n"
            "FILE_FORMAT = (OPTS=(\n  1,\n  2\n))");
}

TEST(GeneratorLoadExport, ClauseOrderAndEscaping) {
  Rec<Kind::LoadData> l;
  l.local = true;
  l.inpath = "/tmp/o'data.csv";
  l.overwrite = true;
  l.table = qcol("db", "t");
  l.partition = {{name("ds"), str("2024-01-01")}};
  l.input_format = "org.example.InFormat";
  l.serde = "org.example.Serde";
  const Expression load = Expression::make<Kind::LoadData>(std::move(l));
  EXPECT_EQ(
      sql_for(load, D::Hive),
      "LOAD DATA LOCAL INPATH '/tmp/o\\'data.csv' OVERWRITE INTO TABLE db.t PARTITION(ds = '2024-01-01') "
      "INPUTFORMAT 'org.example.InFormat' SERDE 'org.example.Serde'");
  EXPECT_EQ(sql_for(load, D::Generic).substr(0, 44), "LOAD DATA LOCAL INPATH '/tmp/o''data.csv' OV");
  EXPECT_TRUE(lower_keywords(load, D::Hive).starts_with("load data local inpath"));

  Rec<Kind::Export> e;
  e.this_ = Expression::make<Kind::Raw>(Rec<Kind::Raw>{"SELECT 1"});
  e.connection = ident("conn");
  e.options = {bin<Kind::Eq>(col("uri"), str("gs://b/*.csv"))};
  EXPECT_EQ(sql_for(Expression::make<Kind::Export>(e), D::BigQuery),
            "EXPORT DATA WITH CONNECTION conn OPTIONS (uri='gs://b/*.csv') AS SELECT 1");
  e.connection.reset();
  e.options.clear();
  EXPECT_EQ(sql_for(Expression::make<Kind::Export>(std::move(e)), D::BigQuery), "EXPORT DATA AS SELECT 1");
}

// ---------------------------------------------------------- SHOW, DESCRIBE

Expression show_tables(bool with_from) {
  Rec<Kind::Show> s;
  s.this_ = "TABLES";
  s.scope_kind = "SCHEMA";
  s.scope = ident("db");
  s.like = str("a%");
  if (with_from) {
    s.from = ident("x");
    s.db = ident("y");
    ast::Limit l;
    l.this_ = num("10");
    s.limit = l;
  }
  return Expression::make<Kind::Show>(std::move(s));
}

TEST(GeneratorShow, ClauseOrderPerTarget) {
  auto terse = [](std::string kind) {
    Rec<Kind::Show> s;
    s.this_ = std::move(kind);
    s.terse = true;
    s.mutex = false;
    return Expression::make<Kind::Show>(std::move(s));
  };
  check({
      {"mysql from scope", show_tables(false), D::MySQL, "SHOW TABLES LIKE 'a%' FROM db"},
      {"postgres in scope", show_tables(false), D::PostgreSQL, "SHOW TABLES LIKE 'a%' IN SCHEMA db"},
      {"snowflake from after limit", show_tables(true), D::Snowflake,
       "SHOW TABLES LIKE 'a%' IN SCHEMA db LIMIT 10 FROM x"},
      {"others like after from", show_tables(true), D::Generic,
       "SHOW TABLES IN SCHEMA db FROM x FROM y LIKE 'a%' LIMIT 10"},
      {"terse dropped for keys", terse("PRIMARY KEYS"), D::Snowflake, "SHOW PRIMARY KEYS STATUS"},
      {"terse kept for lower case", terse("primary keys"), D::Snowflake, "SHOW TERSE primary keys STATUS"},
  });
  Rec<Kind::Show> full;
  full.this_ = "FULL TABLES";
  EXPECT_EQ(lower_keywords(Expression::make<Kind::Show>(std::move(full)), D::MySQL), "show full tables");
}

TEST(GeneratorDescribe, KindWordAndQuotingPerTarget) {
  auto describe = [](std::optional<std::string> kind) {
    Rec<Kind::Describe> d;
    d.target = ident("t");
    d.kind = std::move(kind);
    d.extended = true;
    d.formatted = true;
    return Expression::make<Kind::Describe>(std::move(d));
  };
  check({
      {"hive drops kind", describe("TABLE"), D::Hive, "DESCRIBE EXTENDED t"},
      {"snowflake default kind", describe(std::nullopt), D::Snowflake, "DESCRIBE EXTENDED TABLE t"},
      {"generic kind", describe("VIEW"), D::Generic, "DESCRIBE EXTENDED VIEW t"},
  });
  Rec<Kind::Describe> d;
  d.target = ident("my t", true);
  d.params = {"INT", "TEXT"};
  d.properties = {{"type", "stage"}};
  const Expression quoted = Expression::make<Kind::Describe>(std::move(d));
  // Athena reads no properties after the name (Snowflake's TYPE = ...): they
  // are reported, and written as read.
  const std::string kNote = "/* DESCRIBE with properties (TYPE = ...) is not supported in athena */";
  EXPECT_EQ(sql_for(quoted, D::Athena), kNote + "DESCRIBE `my t`(INT, TEXT) type=stage");
  // The backticks last for the DESCRIBE only.
  Generator g(dialect_for_type(D::Athena).settings);
  ASSERT_TRUE(generate_guarded(g, quoted).ok());
  generate_identifier(g, name("my t", true));
  EXPECT_EQ(g.output, kNote + "DESCRIBE `my t`(INT, TEXT) type=stage\"my t\"");
}

// ----------------------------------------------------------- GRANT, REVOKE

ast::Privilege privilege(std::string n, std::vector<std::string> columns = {}) {
  ast::Privilege p;
  p.name = std::move(n);
  p.columns = std::move(columns);
  return p;
}

ast::GrantPrincipal principal(std::string n, bool role = false, bool group = false) {
  ast::GrantPrincipal p;
  p.name = name(std::move(n));
  p.is_role = role;
  p.is_group = group;
  return p;
}

Expression grant(std::string kind, ast::Identifier securable) {
  Rec<Kind::Grant> gr;
  gr.privileges = {privilege("SELECT", {"a", "B"}), privilege("EXECUTE")};
  gr.kind = std::move(kind);
  gr.securable = std::move(securable);
  gr.function_params = {"INT"};
  gr.principals = {principal("r", true, true), principal("u")};
  gr.grant_option = true;
  return Expression::make<Kind::Grant>(std::move(gr));
}

TEST(GeneratorGrant, RoutineNamesAndPrincipals) {
  check({
      {"postgres function upper", grant("FUNCTION", name("my_func")), D::PostgreSQL,
       "GRANT SELECT(a, B), EXECUTE ON FUNCTION MY_FUNC(INT) TO ROLE r, u WITH GRANT OPTION"},
      {"quoted function keeps case", grant("FUNCTION", name("my_func", true)), D::PostgreSQL,
       "GRANT SELECT(a, B), EXECUTE ON FUNCTION \"my_func\"(INT) TO ROLE r, u WITH GRANT OPTION"},
      {"lower-case kind", grant("function", name("my_func")), D::PostgreSQL,
       "GRANT SELECT(a, B), EXECUTE ON function my_func(INT) TO ROLE r, u WITH GRANT OPTION"},
      {"mysql unchanged", grant("FUNCTION", name("my_func")), D::MySQL,
       "GRANT SELECT(a, B), EXECUTE ON FUNCTION my_func(INT) TO ROLE r, u WITH GRANT OPTION"},
      // A dotted name holds its quoted parts between double quotes; each is
      // written with the target's quotes.
      {"quoted parts for mysql", grant("TABLE", name("\"s\".t")), D::MySQL,
       "GRANT SELECT(a, B), EXECUTE ON TABLE `s`.t(INT) TO ROLE r, u WITH GRANT OPTION"},
      {"quoted parts for tsql", grant("TABLE", name("\"s\".\"a]b\"")), D::TSQL,
       "GRANT SELECT(a, B), EXECUTE ON TABLE [s].[a]]b](INT) TO ROLE r, u WITH GRANT OPTION"},
  });
  EXPECT_EQ(lower_keywords(grant("TABLE", name("t")), D::Generic),
            "grant select(a, B), execute on table t(INT) to role r, u with grant option");

  Rec<Kind::Revoke> r;
  r.privileges = {privilege("SELECT")};
  r.securable = name("t");
  r.principals = {principal("u")};
  r.grant_option = true;
  r.cascade = true;
  r.restrict = true;
  EXPECT_EQ(sql_for(Expression::make<Kind::Revoke>(std::move(r)), D::Generic),
            "REVOKE GRANT OPTION FOR SELECT ON t FROM u CASCADE");
}

// ------------------------------------------------- transactions, SET

TEST(GeneratorTransactions, CommitAndRollback) {
  auto commit = [](std::optional<Expression> this_, std::optional<Expression> durability,
                   std::optional<Expression> chain) {
    Rec<Kind::Commit> c;
    c.this_ = std::move(this_);
    c.durability = std::move(durability);
    c.chain = std::move(chain);
    return Expression::make<Kind::Commit>(std::move(c));
  };
  Rec<Kind::Rollback> rb;
  rb.savepoint = ident("sp");
  check({
      {"plain", commit(std::nullopt, std::nullopt, std::nullopt), D::PostgreSQL, "COMMIT"},
      {"tsql word", commit(std::nullopt, std::nullopt, std::nullopt), D::TSQL, "COMMIT TRANSACTION"},
      {"fabric word", commit(std::nullopt, std::nullopt, std::nullopt), D::Fabric, "COMMIT TRANSACTION"},
      {"word not repeated", commit(ident("TRANSACTION"), std::nullopt, std::nullopt), D::Generic,
       "COMMIT TRANSACTION"},
      {"lower-case name", commit(ident("transaction"), std::nullopt, std::nullopt), D::Generic,
       "COMMIT TRANSACTION transaction"},
      {"durability", commit(std::nullopt, boolean(true), boolean(false)), D::Generic,
       "COMMIT WITH (DELAYED_DURABILITY = ON) AND NO CHAIN"},
      {"durability other", commit(std::nullopt, num("1"), boolean(true)), D::Generic,
       "COMMIT WITH (DELAYED_DURABILITY = OFF) AND CHAIN"},
      {"rollback savepoint", Expression::make<Kind::Rollback>(rb), D::TSQL, "ROLLBACK TRANSACTION TO sp"},
  });
}

Rec<Kind::SetItem> set_item(Expression n, Expression value, std::optional<std::string> kind = std::nullopt,
                            bool no_equals = false) {
  Rec<Kind::SetItem> i;
  i.name = std::move(n);
  i.value_ = std::move(value);
  i.kind = std::move(kind);
  i.no_equals = no_equals;
  return i;
}

Expression set(std::vector<Rec<Kind::SetItem>> items) {
  Rec<Kind::SetStatement> s;
  s.items = std::move(items);
  return Expression::make<Kind::SetStatement>(std::move(s));
}

TEST(GeneratorSet, ItemForms) {
  check({
      {"two items", set({set_item(ident("a"), num("1"), "GLOBAL"), set_item(ident("b"), ident("ON"))}),
       D::MySQL, "SET GLOBAL a = 1, b = ON"},
      {"lower-case on is a name", set({set_item(ident("x"), ident("on"))}), D::Generic, "SET x = on"},
      {"transaction", set({set_item(ident("TRANSACTION"), num("1"))}), D::Generic, "SET TRANSACTION"},
      {"transaction words", set({set_item(ident("TRANSACTION"), ident("READ ONLY"))}), D::Generic,
       "SET TRANSACTION READ ONLY"},
      {"identity insert", set({set_item(ident("IDENTITY_INSERT"), tuple({ident("t"), ident("ON")}))}),
       D::TSQL, "SET IDENTITY_INSERT t ON"},
      {"names", set({set_item(ident("NAMES"), str("utf8"))}), D::MySQL, "SET NAMES 'utf8'"},
      {"variable spark", set({set_item(ident("v"), num("1"), "VARIABLE")}), D::Spark, "SET VARIABLE v = 1"},
      {"variable postgres", set({set_item(ident("v"), num("1"), "VARIABLE")}), D::PostgreSQL, "SET v = 1"},
      {"no value", set({set_item(ident("x"), ident(""))}), D::Generic, "SET x"},
      {"tsql without equals", set({set_item(ident("NOCOUNT"), ident("ON"), std::nullopt, true)}), D::TSQL,
       "SET NOCOUNT ON"},
      {"mysql keeps equals", set({set_item(ident("x"), num("1"), std::nullopt, true)}), D::MySQL,
       "SET x = 1"},
      {"quoted name keeps quotes", set({set_item(ident("my var", true), num("1"))}), D::PostgreSQL,
       "SET \"my var\" = 1"},
      {"empty", set({}), D::Generic, "SET"},
  });
}

// ------------------------------------------------------------------ ANALYZE

TEST(GeneratorAnalyze, ClausesAndProperties) {
  auto analyze = [] {
    Rec<Kind::Analyze> a;
    a.options = {ident("VERBOSE"), ident("SKIP_LOCKED")};
    a.kind = "TABLE";
    a.this_ = ident("t");
    a.columns = {"a", "B"};
    a.properties = {bin<Kind::Eq>(col("k"), num("1"))};
    return Expression::make<Kind::Analyze>(std::move(a));
  };
  check({
      {"postgres", analyze(), D::PostgreSQL, "ANALYZE VERBOSE SKIP_LOCKED TABLE t(a, B) WITH (k = 1)"},
      {"doris", analyze(), D::Doris, "ANALYZE VERBOSE SKIP_LOCKED TABLE t(a, B) PROPERTIES (k = 1)"},
      {"bigquery", analyze(), D::BigQuery, "ANALYZE VERBOSE SKIP_LOCKED TABLE t(a, B) OPTIONS (k = 1)"},
  });
  EXPECT_EQ(lower_keywords(analyze(), D::PostgreSQL),
            "analyze verbose skip_locked table t(a, B) with (k = 1)");

  Rec<Kind::AnalyzeHistogram> h;
  h.this_ = ident("UPDATE");
  h.expressions = {col("a"), col("b")};
  h.expression = Expression::make<Kind::Raw>(Rec<Kind::Raw>{"WITH 10 BUCKETS"});
  h.update_options = ident("MANUAL");
  EXPECT_EQ(sql_for(Expression::make<Kind::AnalyzeHistogram>(std::move(h)), D::MySQL),
            "UPDATE HISTOGRAM ON a, b WITH 10 BUCKETS MANUAL UPDATE");
  EXPECT_EQ(sql_for(Expression::make<Kind::AnalyzeDelete>(Rec<Kind::AnalyzeDelete>{}), D::Generic),
            "DELETE STATISTICS");
}

// --------------------------------------------- procedural statements

TEST(GeneratorProcedural, TryCatchBlocks) {
  auto try_catch = [](std::vector<Expression> body, std::optional<std::vector<Expression>> handler) {
    Rec<Kind::TryCatch> t;
    t.try_body = std::move(body);
    t.catch_body = std::move(handler);
    return Expression::make<Kind::TryCatch>(std::move(t));
  };
  auto stmt = [](std::string text) { return Expression::make<Kind::Raw>(Rec<Kind::Raw>{std::move(text)}); };
  check({
      {"compact", try_catch({stmt("S1"), stmt("S2")}, std::vector<Expression>{stmt("S3")}), D::TSQL,
       "BEGIN TRY S1; S2; END TRY BEGIN CATCH S3; END CATCH"},
      {"empty", try_catch({}, std::vector<Expression>{}), D::TSQL, "BEGIN TRY END TRY BEGIN CATCH END CATCH"},
  });
  EXPECT_EQ(pretty_sql(try_catch({stmt("S1")}, std::vector<Expression>{stmt("S2")}), D::TSQL),
            "BEGIN TRY\n  S1;\nEND TRY\nBEGIN CATCH\n  S2;\nEND CATCH");
}

TEST(GeneratorProcedural, CallOnlyForHana) {
  Rec<Kind::Call> c;
  c.name = {name("a"), name("b")};
  c.member = name("m");
  const Expression call = Expression::make<Kind::Call>(c);
  EXPECT_EQ(sql_for(call, D::Hana), "CALL a.b:m()");
  EXPECT_EQ(sql_for(call, D::Generic),
            "ERROR: Unsupported: HANA CALL requires a verified target procedure signature is not supported "
            "in generic");
  EXPECT_EQ(sql_for(call, D::MySQL),
            "ERROR: Unsupported: HANA CALL requires a verified target procedure signature is not supported "
            "in mysql");
  c.arguments = {num("1")};
  c.asynchronous = true;
  c.hints = {ident("h")};
  EXPECT_EQ(lower_keywords(Expression::make<Kind::Call>(std::move(c)), D::Hana),
            "CALL a.b:m(1) ASYNC WITH HINT (h)");
}

TEST(GeneratorProcedural, DeclareAndPrepare) {
  Rec<Kind::Declare> d;
  d.replace = true;
  d.expressions = {ident("a"), ident("b")};
  EXPECT_EQ(lower_keywords(Expression::make<Kind::Declare>(std::move(d)), D::Generic),
            "declare or replace a, b");
  Rec<Kind::Prepare> p;
  p.name = name("q");
  p.statement = Expression::make<Kind::Raw>(Rec<Kind::Raw>{"SELECT $1"});
  EXPECT_EQ(sql_for(Expression::make<Kind::Prepare>(p), D::PostgreSQL), "PREPARE q AS SELECT $1");
  p.parameter_types = {ast::DataType(ast::DataType::Json{})};
  EXPECT_EQ(sql_for(Expression::make<Kind::Prepare>(std::move(p)), D::PostgreSQL),
            "PREPARE q (JSON) AS SELECT $1");
}

// ----------------------------------------------- TiDB and small statements

TEST(GeneratorTidb, SplitAndFlashbackTable) {
  auto split = [](ast::SplitTablePartitionScope scope, ast::SplitTableMode mode, bool index) {
    Rec<Kind::SplitTable> s;
    s.table = table("t");
    s.partition_scope = std::move(scope);
    s.mode = std::move(mode);
    if (index) s.index = name("idx");
    return Expression::make<Kind::SplitTable>(std::move(s));
  };
  ast::SplitTableMode::Between between;
  between.lower = {num("0")};
  between.upper = {num("100")};
  between.regions = 10;
  ast::SplitTableMode::By by;
  by.points = {{num("1")}, {num("2")}};
  ast::SplitTablePartitionScope::Partitions parts;
  parts.names = {name("p1"), name("p2")};
  check({
      {"between", split(ast::SplitTablePartitionScope::Table{}, between, false), D::TiDB,
       "SPLIT TABLE t BETWEEN (0) AND (100) REGIONS 10"},
      {"partitions by", split(parts, by, true), D::TiDB,
       "SPLIT PARTITION TABLE t PARTITION (p1, p2) INDEX idx BY (1), (2)"},
      {"all partitions", split(ast::SplitTablePartitionScope::AllPartitions{}, by, false), D::TiDB,
       "SPLIT PARTITION TABLE t BY (1), (2)"},
      {"mysql comment", split(ast::SplitTablePartitionScope::Table{}, between, false), D::MySQL,
       "/* SPLIT TABLE is only supported by the TiDB dialect */"},
  });
  Rec<Kind::FlashbackTable> f;
  f.table = table("t");
  f.rename_to = name("t2");
  const Expression flashback = Expression::make<Kind::FlashbackTable>(std::move(f));
  EXPECT_EQ(lower_keywords(flashback, D::TiDB), "flashback table t to t2");
  EXPECT_EQ(sql_for(flashback, D::PostgreSQL), "/* FLASHBACK TABLE is only supported by the TiDB dialect */");
  EXPECT_EQ(immediate_sql(flashback, D::PostgreSQL),
            "ERROR: Generation error: FLASHBACK TABLE is only supported by the TiDB dialect");
}

TEST(GeneratorSmallStatements, TruncatePragmaRefreshCloneInstall) {
  auto pragma = [](bool assignment, std::optional<Expression> value, std::vector<Expression> args) {
    Rec<Kind::Pragma> p;
    p.name = name("p");
    p.use_assignment_syntax = assignment;
    p.value_ = std::move(value);
    p.args = std::move(args);
    return p;
  };
  auto with_schema = pragma(true, num("1"), {});
  with_schema.schema = name("s");
  Rec<Kind::TruncateTable> two;
  two.expressions = {ident("a"), ident("b")};
  Rec<Kind::Refresh> refresh;
  refresh.this_ = ident("t");
  Rec<Kind::Clone> clone;
  clone.this_ = ident("t");
  clone.shallow = boolean(true);
  clone.copy = boolean(true);
  Rec<Kind::Install> install;
  install.this_ = ident("x");
  install.from_ = ident("y");
  install.force = boolean(true);
  check({
      {"truncate", Expression::make<Kind::TruncateTable>(two), D::Generic, "TRUNCATE TABLE a, b"},
      {"pragma assignment", Expression::make<Kind::Pragma>(std::move(with_schema)), D::SQLite,
       "PRAGMA s.p = 1"},
      {"pragma call", Expression::make<Kind::Pragma>(pragma(false, std::nullopt, {str("t")})), D::SQLite,
       "PRAGMA p('t')"},
      {"pragma first argument",
       Expression::make<Kind::Pragma>(pragma(true, std::nullopt, {num("1"), num("2")})), D::SQLite,
       "PRAGMA p = 1"},
      {"pragma call ignores value", Expression::make<Kind::Pragma>(pragma(false, num("1"), {})), D::SQLite,
       "PRAGMA p"},
      {"refresh", Expression::make<Kind::Refresh>(refresh), D::Generic, "REFRESH t"},
      {"clone", Expression::make<Kind::Clone>(clone), D::Generic, "SHALLOW COPY t"},
      {"install", Expression::make<Kind::Install>(install), D::DuckDB, "FORCE INSTALL x FROM y"},
  });
  EXPECT_EQ(lower_keywords(Expression::make<Kind::Install>(install), D::DuckDB), "force install x from y");
}

TEST(GeneratorSmallStatements, TruncateKeepsWhatNarrowsOrWidensIt) {
  Rec<Kind::TruncateTable> db;
  db.expressions = {ident("d")};
  db.is_database = boolean(true);
  db.exists = true;
  Rec<Kind::TruncateTable> part;
  part.expressions = {ident("t")};
  part.partition = Expression::make<Kind::Raw>(Rec<Kind::Raw>{"PARTITION (p1)"});
  Rec<Kind::TruncateTable> cascade;
  cascade.expressions = {ident("t")};
  cascade.option = ident("CASCADE");
  check({
      {"database", Expression::make<Kind::TruncateTable>(db), D::Generic, "TRUNCATE DATABASE IF EXISTS d"},
      {"partition", Expression::make<Kind::TruncateTable>(part), D::Hive, "TRUNCATE TABLE t PARTITION (p1)"},
      {"other options reported", Expression::make<Kind::TruncateTable>(cascade), D::PostgreSQL,
       "TRUNCATE TABLE t /* TRUNCATE TABLE options ONLY, ON CLUSTER, IDENTITY and CASCADE are not written "
       "*/"},
  });
}

}  // namespace
}  // namespace tarnwick::gen_test
