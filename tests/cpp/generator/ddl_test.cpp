// CREATE TABLE, columns, constraints, ALTER, DROP, TRUNCATE, ON CONFLICT,
// UPSERT, PIVOT and table properties written per target.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

using CK = ast::ColumnConstraintKind;
using TC = ast::TableConstraint;

ast::Identifier id(std::string name, bool quoted = false) {
  ast::Identifier i;
  i.name = std::move(name);
  i.quoted = quoted;
  return i;
}

ast::TableRef table(std::string name) {
  ast::TableRef t;
  t.name = id(std::move(name));
  return t;
}

ast::ColumnDef column(std::string name, T type) {
  ast::ColumnDef c;
  c.name = id(std::move(name));
  c.data_type = std::move(type);
  return c;
}

Expression ident(std::string name) { return Expression::make<Kind::Identifier>(id(std::move(name))); }

std::string sql_with(const Expression& e, D target, ErrorLevel level) {
  auto settings = std::make_shared<DialectSettings>(*dialect_for_type(target).settings);
  settings->unsupported_level = level;
  Generator g(settings);
  auto r = generate_statement(g, e);
  return r.ok() ? *r : "ERROR: " + r.error().to_string();
}

struct Case {
  const char* name;
  Expression tree;
  D target;
  std::string expected;
};

void run(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.tree, c.target), c.expected) << c.name;
}

Expression create(ast::CreateTable t) { return Expression::make<Kind::CreateTable>(std::move(t)); }

Expression select_ab_from_s() {
  auto r = parse_one_sql("SELECT a, b FROM s", D::Generic);
  return r.ok() ? std::move(*r) : ident("parse_error");
}

TEST(GeneratorDdl, CreateTableForms) {
  std::vector<Case> cases;
  {
    ast::CreateTable t;
    t.name = table("t");
    t.temporary = true;
    t.columns.push_back(column("x", T(T::Int{})));
    t.on_commit = ast::OnCommit::PreserveRows;
    cases.push_back({"oracle temporary", create(t), D::Oracle,
                     "CREATE GLOBAL TEMPORARY TABLE t (x INT) ON COMMIT PRESERVE ROWS"});
    cases.push_back({"spark temporary", create(t), D::Spark,
                     "CREATE TEMPORARY TABLE t (x INT) USING PARQUET ON COMMIT PRESERVE ROWS"});
  }
  {
    ast::CreateTable t;
    t.name = table("t");
    t.table_modifier = "TRANSIENT";
    t.columns.push_back(column("x", T(T::Int{})));
    cases.push_back({"transient snowflake", create(t), D::Snowflake, "CREATE TRANSIENT TABLE t (x INT)"});
    cases.push_back({"transient dropped for postgres", create(t), D::PostgreSQL, "CREATE TABLE t (x INT)"});
    t.table_modifier = "MULTISET VOLATILE";
    cases.push_back(
        {"teradata volatile kept", create(t), D::Teradata, "CREATE MULTISET VOLATILE TABLE t (x INT)"});
    cases.push_back(
        {"volatile becomes temporary", create(t), D::PostgreSQL, "CREATE TEMPORARY TABLE t (x INT)"});
    cases.push_back({"volatile oracle", create(t), D::Oracle, "CREATE GLOBAL TEMPORARY TABLE t (x INT)"});
    cases.push_back({"volatile without temporary tables", create(t), D::Trino,
                     "CREATE /* VOLATILE (session-scoped) table has no temporary-table form in this target "
                     "*/ TABLE t (x INTEGER)"});
    t.table_modifier = "MULTISET";
    cases.push_back({"multiset dropped", create(t), D::MySQL, "CREATE TABLE t (x INT)"});
    t.table_modifier = "DICTIONARY";
    cases.push_back({"dictionary", create(t), D::ClickHouse, "CREATE DICTIONARY t (x Int32)"});
  }
  {
    ast::CreateTable t;
    t.name = table("t");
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
    t.mysql_table_options.emplace_back("COMMENT", "'it''s'");
    cases.push_back(
        {"mysql options", create(t), D::MySQL, "CREATE TABLE t (x INT) ENGINE=InnoDB COMMENT='it''s'"});
    cases.push_back({"hive comment only", create(t), D::Hive, "CREATE TABLE t (x INT) COMMENT 'it\\'s'"});
    cases.push_back({"postgres drops options", create(t), D::PostgreSQL, "CREATE TABLE t (x INT)"});
    t.mysql_table_options.clear();
    t.mysql_table_options.emplace_back("COMMENT", "x'; DROP TABLE u; --");
    cases.push_back({"option value cannot end its literal", create(t), D::MySQL,
                     "CREATE TABLE t (x INT) COMMENT='x''; DROP TABLE u; --'"});
  }
  {
    ast::CreateTable t;
    t.name = table("t");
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
  t.temporary = true;
  t.as_select = select_ab_from_s();
  EXPECT_EQ(sql_for(create(t), D::TSQL), "SELECT * INTO #t FROM (SELECT a AS a, b AS b FROM s) AS temp");
  t.temporary = false;
  EXPECT_EQ(sql_for(create(t), D::TSQL), "SELECT * INTO t FROM (SELECT a AS a, b AS b FROM s) AS temp");
}

TEST(GeneratorDdl, TsqlSelectIntoFrame) {
  // A query the generator writes today stands in for the SELECT.
  ast::CreateTable t;
  t.name = table("t");
  t.temporary = true;
  t.as_select = col("q");
  EXPECT_EQ(sql_for(create(t), D::TSQL), "SELECT * INTO #t FROM (q) AS temp");
  EXPECT_EQ(sql_for(create(t), D::PostgreSQL), "CREATE TEMPORARY TABLE t AS q");
}

TEST(GeneratorDdl, HanaTableScopeIsRefused) {
  ast::CreateTable t;
  t.name = table("t");
  t.source_dialect = D::Hana;
  t.table_modifier = "GLOBAL TEMPORARY";
  t.columns.push_back(column("x", T(T::Int{})));
  EXPECT_EQ(sql_for(create(t), D::PostgreSQL),
            "ERROR: Unsupported: HANA table storage/scope has no verified target mapping is not supported in "
            "postgresql");
  t.table_modifier = "COLUMNAR";
  EXPECT_EQ(sql_for(create(t), D::PostgreSQL), "CREATE COLUMNAR TABLE t (x INT)");
}

TEST(GeneratorDdl, PrettyColumnList) {
  ast::CreateTable t;
  t.name = table("t");
  t.columns.push_back(column("a", T(T::Int{})));
  t.columns.push_back(column("b", T(T::Int{})));
  TC::PrimaryKey pk;
  pk.columns.push_back(id("a"));
  t.constraints.push_back(TC(pk));
  auto r = generate_sql_pretty(dialect_for_type(D::PostgreSQL), create(t));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, "CREATE TABLE t (\n  a INT,\n  b INT,\n  PRIMARY KEY (a)\n)");
}

ast::CreateTable one_column(ast::ColumnDef c) {
  ast::CreateTable t;
  t.name = table("t");
  t.columns.push_back(std::move(c));
  return t;
}

TEST(GeneratorDdl, ColumnDefinitions) {
  std::vector<Case> cases;
  {
    auto c = column("id", T(T::Custom{"Serial"}));
    c.primary_key = true;
    c.constraint_order = {CK::PrimaryKey};
    cases.push_back({"serial postgres", create(one_column(c)), D::PostgreSQL,
                     "CREATE TABLE t (id INT PRIMARY KEY GENERATED BY DEFAULT AS IDENTITY NOT NULL)"});
    cases.push_back(
        {"serial materialize", create(one_column(c)), D::Materialize, "CREATE TABLE t (id INT NOT NULL)"});
  }
  {
    ast::CreateTable t =
        one_column(column("id", T(T::Int{.length = std::nullopt, .integer_spelling = true})));
    t.columns[0].auto_increment = true;
    t.columns[0].constraint_order = {CK::AutoIncrement};
    TC::PrimaryKey pk;
    pk.columns.push_back(id("id"));
    t.constraints.push_back(TC(pk));
    cases.push_back(
        {"sqlite inline key", create(t), D::SQLite, "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT)"});
    t.columns[0].constraint_order.clear();
    cases.push_back({"sqlite inline key fixed order", create(t), D::SQLite,
                     "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT)"});
  }
  {
    auto c = column("x", T(T::Int{}));
    c.nullable = false;
    c.default_ = num("0");
    c.constraint_order = {CK::NotNull, CK::Default};
    cases.push_back({"not null then default", create(one_column(c)), D::PostgreSQL,
                     "CREATE TABLE t (x INT NOT NULL DEFAULT 0)"});
    c.constraint_order = {CK::Default, CK::NotNull};
    cases.push_back({"default then not null", create(one_column(c)), D::PostgreSQL,
                     "CREATE TABLE t (x INT DEFAULT 0 NOT NULL)"});
    c.not_null_constraint_name = "nn";
    c.constraint_order = {CK::NotNull};
    cases.push_back({"named not null", create(one_column(c)), D::PostgreSQL,
                     "CREATE TABLE t (x INT CONSTRAINT nn NOT NULL)"});
    c.not_null_constraint_name = "bad name\"; --";
    cases.push_back({"constraint name is quoted", create(one_column(c)), D::PostgreSQL,
                     "CREATE TABLE t (x INT CONSTRAINT \"bad name\"\"; --\" NOT NULL)"});
  }
  {
    auto c = column("x", T(T::BigInt{}));
    c.unsigned_ = true;
    cases.push_back({"duckdb unsigned", create(one_column(c)), D::DuckDB, "CREATE TABLE t (x UBIGINT)"});
    cases.push_back(
        {"mysql unsigned", create(one_column(c)), D::MySQL, "CREATE TABLE t (x BIGINT UNSIGNED)"});
  }
  {
    auto c = column("x", T(T::Int{}));
    ast::ComputedColumn cc;
    cc.expression = bin<Kind::Add>(col("a"), col("b"));
    cc.persisted = true;
    cc.persistence_kind = "STORED";
    c.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::ComputedColumn{cc}));
    c.constraint_order = {CK::ComputedColumn};
    cases.push_back({"generated stored", create(one_column(c)), D::MySQL,
                     "CREATE TABLE t (x INT GENERATED ALWAYS AS (a + b) STORED)"});
    cases.push_back({"tsql stored column is a persisted computed one", create(one_column(c)), D::TSQL,
                     "CREATE TABLE t (x AS (a + b) PERSISTED)"});
  }
  {
    auto c = column("x", T(T::Int{}));
    c.format = "it's";
    c.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::Comment{"o'k"}));
    cases.push_back({"format and comment escaped", create(one_column(c)), D::Teradata,
                     "CREATE TABLE t (x INT FORMAT 'it''s' COMMENT 'o''k')"});
  }
  run(cases);
}

TEST(GeneratorDdl, IdentityPerTarget) {
  auto with_numbers = [](std::optional<std::string> start, std::optional<std::string> step,
                         std::optional<bool> order) {
    auto c = column("id", T(T::Int{}));
    c.auto_increment = true;
    if (start) c.auto_increment_start = num(*start);
    if (step) c.auto_increment_increment = num(*step);
    c.auto_increment_order = order;
    c.constraint_order = {CK::AutoIncrement};
    return create(one_column(c));
  };
  std::vector<Case> cases;
  cases.push_back({"redshift", with_numbers(std::nullopt, "5", std::nullopt), D::Redshift,
                   "CREATE TABLE t (id INTEGER IDENTITY(0, 5))"});
  cases.push_back({"tsql", with_numbers("5", std::nullopt, std::nullopt), D::TSQL,
                   "CREATE TABLE t (id INTEGER IDENTITY(5, 1))"});
  cases.push_back({"snowflake", with_numbers("1", "1", false), D::Snowflake,
                   "CREATE TABLE t (id INT AUTOINCREMENT START 1 INCREMENT 1 NOORDER)"});
  cases.push_back({"mysql", with_numbers("100", std::nullopt, std::nullopt), D::MySQL,
                   "CREATE TABLE t (id INT AUTO_INCREMENT START 100)"});
  cases.push_back(
      {"postgres", with_numbers("10", "5", false), D::PostgreSQL,
       "CREATE TABLE t (id INT GENERATED BY DEFAULT AS IDENTITY (START WITH 10 INCREMENT BY 5))"});
  // An AUTO_INCREMENT column takes the values an INSERT gives.
  cases.push_back({"databricks plain", with_numbers(std::nullopt, std::nullopt, std::nullopt), D::Databricks,
                   "CREATE TABLE t (id INT GENERATED BY DEFAULT AS IDENTITY)"});
  {
    auto c = column("id", T(T::Int{}));
    ast::GeneratedAsIdentity gi;
    gi.increment = num("5");
    c.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::GeneratedAsIdentity{gi}));
    c.constraint_order = {CK::GeneratedAsIdentity};
    // BY DEFAULT takes a given value, which IDENTITY(s, i) refuses; the
    // start left out is 1.
    cases.push_back({"identity constraint redshift", create(one_column(c)), D::Redshift,
                     "CREATE TABLE t (id INTEGER GENERATED BY DEFAULT AS IDENTITY(1, 5))"});
    cases.push_back({"identity constraint postgres", create(one_column(c)), D::PostgreSQL,
                     "CREATE TABLE t (id INT GENERATED BY DEFAULT AS IDENTITY (INCREMENT BY 5))"});
  }
  run(cases);
}

// A column constraint held as a node of its own is written by the writer of
// column definitions, so it keeps what a definition keeps: a foreign key's
// name and actions, an identity's options and the target's identity form.
TEST(GeneratorDdl, ColumnConstraintNodesShareTheColumnWriter) {
  using CC = ast::ColumnConstraint;
  ast::ForeignKeyRef r;
  r.table = table("p");
  r.columns.push_back(id("id"));
  r.on_delete = ast::ReferentialAction::Cascade;
  r.constraint_name = "fk";
  ast::GeneratedAsIdentity gi;
  gi.start = num("10");
  auto as_node = [](CC c) { return Expression::make<Kind::ColumnConstraint>(std::move(c)); };
  auto in_column = [](CC k, CK order) {
    auto c = column("a", T(T::Int{}));
    c.constraints.push_back(std::move(k));
    c.constraint_order = {order};
    return create(one_column(c));
  };
  run({
      {"reference node", as_node(CC(CC::References{r})), D::PostgreSQL,
       "CONSTRAINT fk REFERENCES p (id) ON DELETE CASCADE"},
      {"reference in a column", in_column(CC(CC::References{r}), CK::References), D::PostgreSQL,
       "CREATE TABLE t (a INT CONSTRAINT fk REFERENCES p (id) ON DELETE CASCADE)"},
      {"identity node", as_node(CC(CC::GeneratedAsIdentity{gi})), D::PostgreSQL,
       "GENERATED BY DEFAULT AS IDENTITY (START WITH 10)"},
      {"identity node redshift", as_node(CC(CC::GeneratedAsIdentity{gi})), D::Redshift,
       "GENERATED BY DEFAULT AS IDENTITY(10, 1)"},
      {"check node", as_node(CC(CC::Check{num("1")})), D::Generic, "CHECK (1)"},
      {"comment node", as_node(CC(CC::Comment{"o'k"})), D::MySQL, "COMMENT 'o''k'"},
      {"not null node", as_node(CC(CC::NotNull{})), D::Generic, "NOT NULL"},
  });
}

// A constraint reads the same whether a column definition holds it or it is
// a constraint node of its own, with upper- and lower-case keywords alike.
TEST(GeneratorDdl, ConstraintNodesAndColumnDefinitionsWriteAlike) {
  using CC = ast::ColumnConstraint;
  auto gt0 = [] { return bin<Kind::Gt>(col("x"), num("0")); };
  auto in_column = [](CC k, CK order) {
    auto c = column("x", T(T::Int{}));
    c.constraints.push_back(std::move(k));
    c.constraint_order = {order};
    return create(one_column(c));
  };
  // NOT NULL, NULL, PRIMARY KEY and UNIQUE are fields of the definition.
  auto with_field = [](auto set, CK order) {
    auto c = column("x", T(T::Int{}));
    set(c);
    c.constraint_order = {order};
    return create(one_column(c));
  };
  struct Row {
    const char* name;
    Expression in_definition;
    Expression node;
    D target;
  };
  const std::vector<Row> rows = {
      {"check", in_column(CC(CC::Check{gt0()}), CK::Check),
       Expression::make<Kind::CheckColumnConstraint>([&] {
         Rec<Kind::CheckColumnConstraint> r{};
         r.this_ = gt0();
         return r;
       }()),
       D::Generic},
      {"not null", with_field([](ast::ColumnDef& c) { c.nullable = false; }, CK::NotNull),
       Expression::make<Kind::NotNullColumnConstraint>(Rec<Kind::NotNullColumnConstraint>{}), D::Generic},
      {"null", with_field([](ast::ColumnDef& c) { c.nullable = true; }, CK::Null),
       Expression::make<Kind::NotNullColumnConstraint>([] {
         Rec<Kind::NotNullColumnConstraint> r{};
         r.allow_null = col("a");
         return r;
       }()),
       D::Generic},
      {"primary key", with_field([](ast::ColumnDef& c) { c.primary_key = true; }, CK::PrimaryKey),
       Expression::make<Kind::PrimaryKeyColumnConstraint>(Rec<Kind::PrimaryKeyColumnConstraint>{}),
       D::Generic},
      {"unique", with_field([](ast::ColumnDef& c) { c.unique = true; }, CK::Unique),
       Expression::make<Kind::UniqueColumnConstraint>(Rec<Kind::UniqueColumnConstraint>{}), D::Generic},
      {"default", in_column(CC(CC::Default{num("7")}), CK::Default),
       Expression::make<Kind::DefaultColumnConstraint>([] {
         Rec<Kind::DefaultColumnConstraint> r{};
         r.this_ = num("7");
         return r;
       }()),
       D::MySQL},
      {"path", in_column(CC(CC::Path{str("$.a")}), CK::Path),
       Expression::make<Kind::PathColumnConstraint>([] {
         Rec<Kind::PathColumnConstraint> r{};
         r.this_ = str("$.a");
         return r;
       }()),
       D::TSQL},
  };
  for (bool upper : {true, false}) {
    for (const Row& row : rows) {
      DialectSettings settings = *dialect_for_type(row.target).settings;
      settings.uppercase_keywords = upper;
      auto text = [&](const Expression& e) {
        Generator g(std::make_shared<const DialectSettings>(settings));
        auto r = generate_statement(g, e);
        return r.ok() ? *r : "ERROR: " + r.error().to_string();
      };
      const std::string definition = text(row.in_definition);
      const std::string node = text(row.node);
      // The text after the column's name and type is the node's text.
      const std::size_t after_type = definition.find(' ', definition.find('(') + 3);
      ASSERT_NE(after_type, std::string::npos) << row.name;
      EXPECT_EQ(definition.substr(after_type + 1, definition.size() - after_type - 2), node)
          << row.name << (upper ? "" : " (lower case)");
    }
  }
}

TEST(GeneratorDdl, TableConstraints) {
  auto with = [](TC c) {
    ast::CreateTable t = one_column(column("a", T(T::Int{})));
    t.constraints.push_back(std::move(c));
    return create(std::move(t));
  };
  std::vector<Case> cases;
  {
    TC::ForeignKey fk;
    fk.name = id("fk");
    fk.columns.push_back(id("a"));
    ast::ForeignKeyRef r;
    r.table = table("p");
    r.columns.push_back(id("id"));
    r.match_type = ast::ForeignKeyMatch::Full;
    r.on_delete = ast::ReferentialAction::Cascade;
    r.on_update = ast::ReferentialAction::NoAction;
    r.on_update_first = true;
    r.deferrable = false;
    fk.references = r;
    cases.push_back({"foreign key", with(TC(fk)), D::PostgreSQL,
                     "CREATE TABLE t (a INT, CONSTRAINT fk FOREIGN KEY (a) REFERENCES p (id) MATCH FULL ON "
                     "UPDATE NO ACTION ON DELETE CASCADE NOT DEFERRABLE)"});
  }
  {
    TC::PrimaryKey pk;
    pk.name = id("pk");
    pk.columns.push_back(id("a"));
    pk.modifiers.enforced = false;
    pk.modifiers.with_options.emplace_back("fillfactor", "70");
    // PostgreSQL names a key by its CONSTRAINT name only; MySQL reads the
    // name after the key's word. Neither reads NOT ENFORCED after a key
    // (reported, and left out).
    cases.push_back({"named key without keyword", with(TC(pk)), D::PostgreSQL,
                     "CREATE TABLE t (a INT, CONSTRAINT pk PRIMARY KEY (a) WITH (fillfactor=70))"});
    cases.push_back({"named key without keyword mysql", with(TC(pk)), D::MySQL,
                     "CREATE TABLE t (a INT, PRIMARY KEY pk (a) WITH (fillfactor=70))"});
    pk.has_constraint_keyword = true;
    pk.modifiers.with_options.clear();
    pk.modifiers.clustered = "NONCLUSTERED; DROP";
    cases.push_back({"clustering word not plain", with(TC(pk)), D::TSQL,
                     "CREATE TABLE t (a INTEGER, CONSTRAINT pk PRIMARY KEY /* clustering word that is not a "
                     "plain SQL word cannot be written */ (a))"});
  }
  {
    TC::Index ix;
    ix.name = id("i");
    ix.kind = "FULLTEXT";
    ix.use_key_keyword = true;
    ix.columns.push_back(id("a"));
    ix.modifiers.comment = "it's";
    cases.push_back({"fulltext key mysql", with(TC(ix)), D::MySQL,
                     "CREATE TABLE t (a INT, FULLTEXT INDEX i (a) COMMENT 'it''s')"});
    // PostgreSQL's table definition holds no index: it is left out.
    cases.push_back({"fulltext key postgres", with(TC(ix)), D::PostgreSQL, "CREATE TABLE t (a INT)"});
  }
  run(cases);
}

// A characteristic word that is not plain SQL is refused by the immediate
// level, not written as a statement with the word left out.
TEST(GeneratorDdl, ConstraintCharacteristicWordsRefusedImmediately) {
  struct Row {
    const char* name;
    void (*set)(ast::ConstraintModifiers&);
    D target;
  };
  // A key's index method is written only where keys take one (MySQL).
  const Row rows[] = {
      {"index method", [](ast::ConstraintModifiers& m) { m.using_ = "btree; DROP"; }, D::MySQL},
      {"conflict resolution", [](ast::ConstraintModifiers& m) { m.on_conflict = "ABORT) x; --"; }, D::SQLite},
      {"index option name", [](ast::ConstraintModifiers& m) { m.with_options.emplace_back("a=1; --", "2"); },
       D::PostgreSQL},
  };
  for (const auto& row : rows) {
    TC::Unique u;
    u.columns.push_back(id("a"));
    row.set(u.modifiers);
    ast::CreateTable t = one_column(column("a", T(T::Int{})));
    t.constraints.push_back(TC(u));
    const Expression tree = create(std::move(t));
    const std::string noted = sql_with(tree, row.target, ErrorLevel::Ignore);
    EXPECT_NE(noted.find("that is not a plain SQL word cannot be written"), std::string::npos) << row.name;
    const std::string refused = sql_with(tree, row.target, ErrorLevel::Immediate);
    EXPECT_EQ(refused.rfind("ERROR: ", 0), 0u) << row.name << ": " << refused;
    EXPECT_NE(refused.find(row.name), std::string::npos) << row.name << ": " << refused;
  }
}

ast::AlterTable alter_with(ast::AlterTableAction action) {
  ast::AlterTable a;
  a.name = table("t");
  a.actions.push_back(std::move(action));
  return a;
}

TEST(GeneratorDdl, AlterTable) {
  using A = ast::AlterTableAction;
  A::AlterColumn ac;
  ac.name = id("c");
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
  cases.push_back({"set type hive", set_type, D::Hive, "ALTER TABLE t CHANGE COLUMN c c INT"});
  cases.push_back({"set type tsql", set_type, D::TSQL, "ALTER TABLE t ALTER COLUMN c INTEGER"});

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
  EXPECT_EQ(sql_with(modify, D::PostgreSQL, ErrorLevel::Immediate),
            "ERROR: Generation error: MODIFY COLUMN is only supported by MySQL-compatible dialects");
  EXPECT_EQ(sql_for(modify, D::MySQL), "ALTER TABLE t MODIFY COLUMN a INT");
}

TEST(GeneratorDdl, OnConflictAndUpsert) {
  Rec<Kind::OnConflict> oc;
  oc.constraint = ident("c1");
  std::vector<Expression> sets;
  sets.push_back(bin<Kind::Eq>(col("x"), num("1")));
  Rec<Kind::Tuple> tuple;
  tuple.expressions = std::move(sets);
  oc.action = Expression::make<Kind::Tuple>(std::move(tuple));
  Rec<Kind::Column> ty;
  ty.name = id("y");
  ty.table = id("t");
  oc.where_ = bin<Kind::Gt>(Expression::make<Kind::Column>(ty), num("0"));
  const Expression on_conflict = Expression::make<Kind::OnConflict>(oc);
  EXPECT_EQ(sql_for(on_conflict, D::PostgreSQL),
            "ON CONFLICT ON CONSTRAINT c1 DO UPDATE SET x = 1 WHERE t.y > 0");

  Rec<Kind::Upsert> up;
  up.table = table("t");
  up.source = ident("v");
  up.primary_key = true;
  const Expression upsert = Expression::make<Kind::Upsert>(up);
  EXPECT_EQ(sql_for(upsert, D::PostgreSQL),
            "ERROR: Unsupported: HANA UPSERT requires target-specific key and update semantics is not "
            "supported in postgresql");
  EXPECT_EQ(sql_with(upsert, D::MySQL, ErrorLevel::Ignore).rfind("ERROR: Unsupported: HANA UPSERT", 0), 0u);
  EXPECT_EQ(sql_for(upsert, D::Hana), "UPSERT t v WITH PRIMARY KEY");
}

TEST(GeneratorDdl, PropertiesDropTruncate) {
  std::vector<Case> cases;
  Rec<Kind::FileFormatProperty> ff;
  ff.this_ = ident("parquet");
  const Expression format = Expression::make<Kind::FileFormatProperty>(ff);
  cases.push_back({"hive stored as", format, D::Hive, "STORED AS PARQUET"});
  cases.push_back({"spark using", format, D::Spark, "USING parquet"});
  cases.push_back({"snowflake file format", format, D::Snowflake, "FILE_FORMAT = parquet"});
  ff.this_ = Expression::make<Kind::Identifier>(id("odd format", true));
  cases.push_back({"quoted format stays quoted", Expression::make<Kind::FileFormatProperty>(ff), D::Hive,
                   "STORED AS `odd format`"});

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
  drop.object_id_args = "'dbo.t1', 'U'";
  cases.push_back({"tsql guarded drop", Expression::make<Kind::DropTable>(drop), D::TSQL,
                   "IF NOT OBJECT_ID('dbo.t1', 'U') IS NULL BEGIN DROP TABLE t1, t2; END"});
  cases.push_back({"guard elsewhere is plain", Expression::make<Kind::DropTable>(drop), D::PostgreSQL,
                   "DROP TABLE t1, t2"});
  drop.object_id_args = "'x') IS NULL; DROP DATABASE d; --";
  cases.push_back({"guard text never written raw", Expression::make<Kind::DropTable>(drop), D::TSQL,
                   "/* OBJECT_ID guard whose arguments are not string literals */ DROP TABLE t1, t2"});

  ast::Truncate tr;
  tr.table = table("t1");
  tr.extra_tables.push_back(ast::TruncateTableEntry{table("t1"), true});
  tr.extra_tables.push_back(ast::TruncateTableEntry{table("t2"), false});
  cases.push_back(
      {"truncate postgres", Expression::make<Kind::Truncate>(tr), D::PostgreSQL, "TRUNCATE TABLE t1, t2"});
  cases.push_back(
      {"truncate duckdb", Expression::make<Kind::Truncate>(tr), D::DuckDB, "TRUNCATE TABLE t1*, t2"});

  run(cases);
}

TEST(GeneratorDdl, TidbOnlyOptions) {
  using K = ast::TiDBTableOptionKind;
  ast::CreateTable t;
  t.name = table("t");
  t.columns.push_back(column("id", T(T::BigInt{})));
  ast::TiDBAutoRandom r;
  r.shard_bits = 5;
  r.range_bits = 54;
  t.columns[0].auto_random = r;
  t.tidb_table_options.push_back(ast::TiDBTableOption{ast::TiDBTableOptionKind(K::ShardRowIdBits{4}), true});
  const Expression e = create(t);
  EXPECT_EQ(sql_for(e, D::TiDB), "CREATE TABLE t (id BIGINT AUTO_RANDOM(5, 54)) /*T! SHARD_ROW_ID_BITS=4 */");
  EXPECT_EQ(sql_for(e, D::MySQL),
            "CREATE TABLE t (id BIGINT /*T![auto_rand] AUTO_RANDOM(5, 54) */) /*T! SHARD_ROW_ID_BITS=4 */");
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
    t.table_modifier = "SET";
    t.columns.push_back(column("x", T(T::Int{})));
    cases.push_back({"teradata set table", create(t), D::PostgreSQL,
                     "CREATE /* Teradata SET table (duplicate rows rejected) is not supported by the target "
                     "dialect */ TABLE t (x INT)"});
    cases.push_back({"teradata set table kept", create(t), D::Teradata, "CREATE SET TABLE t (x INT)"});
  }
  {
    auto c = column("id", T(T::Int{}));
    c.auto_increment = true;
    c.constraint_order = {CK::AutoIncrement};
    cases.push_back(
        {"duckdb auto increment", create(one_column(c)), D::DuckDB,
         "CREATE TABLE t (id INT /* AUTO_INCREMENT column is not supported by the target dialect */)"});
  }
  {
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

std::string sql_lowercase(const Expression& e, D target) {
  auto settings = std::make_shared<DialectSettings>(*dialect_for_type(target).settings);
  settings->uppercase_keywords = false;
  Generator g(settings);
  auto r = generate_statement(g, e);
  return r.ok() ? *r : "ERROR: " + r.error().to_string();
}

TEST(GeneratorDdl, ComputedColumnsAndKeywordCase) {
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
  cases.push_back({"tsql year cast", computed(year_call, std::nullopt), D::TSQL,
                   "CREATE TABLE t (x AS YEAR(CAST(d AS DATE)))"});
  cases.push_back({"mysql year kept", computed(year_call, std::nullopt), D::MySQL,
                   "CREATE TABLE t (x INT AS (YEAR(d)))"});
  cases.push_back({"spark generated", computed(bin<Kind::Add>(col("a"), col("b")), std::nullopt), D::Spark,
                   "CREATE TABLE t (x INT GENERATED ALWAYS AS (a + b))"});
  cases.push_back({"lower-case word not recognised", computed(bin<Kind::Add>(col("a"), col("b")), "stored"),
                   D::MySQL, "CREATE TABLE t (x INT AS (a + b))"});
  run(cases);
  EXPECT_EQ(sql_lowercase(computed(bin<Kind::Add>(col("a"), col("b")), std::nullopt), D::Hana),
            "create table t (x int GENERATED ALWAYS AS a + b)");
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
  t.columns.push_back(column("select", T(T::Int{})));
  auto settings = std::make_shared<DialectSettings>(*dialect_for_type(D::Athena).settings);
  Generator g(settings);
  g.hive_syntax = false;
  auto r = generate_statement(g, create(t));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, "CREATE TABLE `my table` (`select` INT)");
  EXPECT_FALSE(g.hive_syntax);

  using A = ast::AlterTableAction;
  ast::AlterTable a;
  a.name = table("t");
  a.actions.push_back(A(A::DropColumn{id("a"), false, false}));
  a.actions.push_back(A(A::DropColumn{id("b"), true, false}));
  a.algorithm = "INPLACE";
  auto pretty = generate_sql_pretty(dialect_for_type(D::MySQL), Expression::make<Kind::AlterTable>(a));
  ASSERT_TRUE(pretty.ok());
  EXPECT_EQ(*pretty, "ALTER TABLE t\n  DROP COLUMN a,\n  DROP COLUMN IF EXISTS b, ALGORITHM=INPLACE");
  a.lock = "NONE; DROP TABLE t";
  EXPECT_EQ(sql_for(Expression::make<Kind::AlterTable>(a), D::MySQL),
            "ALTER TABLE t DROP COLUMN a, DROP COLUMN IF EXISTS b, ALGORITHM=INPLACE, LOCK=/* LOCK option "
            "that is not a plain "
            "SQL word cannot be written */");
}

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
  EXPECT_EQ(sql_for(pivot_of_months(col("month")), D::Generic), "PIVOT(SUM(amount) FOR month) AS p(a, b)");
  Rec<Kind::Pivot> un;
  un.this_ = ident("t");
  un.unpivot = true;
  un.alias = id("u");
  un.alias_columns.push_back(id("ignored"));
  EXPECT_EQ(sql_for(Expression::make<Kind::Pivot>(un), D::DuckDB), "UNPIVOT t AS u");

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
