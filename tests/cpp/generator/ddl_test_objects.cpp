// Views, indexes, sequences, triggers, types, schemas, the other DROP
// statements, storage and partition properties, and the text a record
// holds that must never be written as SQL unchecked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ddl_support.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/generator.h"
#include "generator/core/records.h"
#include "support.h"
#include "support/support.h"

namespace tarnwick::gen_test {
namespace {

using namespace ddl;

// Wraps the items in a tuple node. Tuples can be nested, which the dictionary settings and range
// bounds further down depend on.
Expression tuple(std::vector<Expression> items) {
  Rec<Kind::Tuple> t;
  t.expressions = std::move(items);
  return Expression::make<Kind::Tuple>(std::move(t));
}

// Writes a tree with lower-case keywords, on a private copy of the dialect's settings so that the
// shared ones keep their case. An error comes back as text and so shows up in a failed comparison.
std::string sql_lower(const Expression& e, D target) {
  auto settings = std::make_shared<DialectSettings>(*dialect_for_type(target).settings);
  settings->uppercase_keywords = false;
  Generator g(settings);
  auto r = generate_statement(g, e);
  return r.ok() ? *r : "ERROR: " + r.error().to_string();
}

TEST(GeneratorDdlObjects, ViewsAndIndexes) {
  std::vector<Case> cases;
  {
    Rec<Kind::CreateView> v;
    v.name = table("v");
    // A Null node stands for a view without a query. The writer then leaves out AS as well, and
    // the statement ends after the name.
    v.query = Expression::make<Kind::Null>();
    cases.push_back({"bare view", Expression::make<Kind::CreateView>(v), D::Generic, "CREATE VIEW v"});
    v.or_replace = true;
    v.algorithm = "MERGE";
    v.security = ast::ViewSecurity::Invoker;
    // Chooses the MySQL form, SQL SECURITY INVOKER, which goes before the word VIEW. The comment
    // and the tags follow the name.
    v.security_sql_style = true;
    v.comment = "it's";
    v.tags.emplace_back("owner", "o'k");
    // A bare column is enough of a query here, since the case is about where AS falls and not
    // about what follows it.
    v.query = col("a");
    cases.push_back({"view head and tail", Expression::make<Kind::CreateView>(v), D::MySQL,
                     "CREATE OR REPLACE ALGORITHM=MERGE SQL SECURITY INVOKER VIEW v COMMENT='it''s' TAG "
                     "(owner='o''k') AS a"});
    // The definer is held as text, so it is checked before it is written. The tags, comment and
    // security are cleared to leave it on its own, while the algorithm stays and shows that the
    // rest of the head survives the replaced definer.
    v.definer = "x; DROP TABLE t";
    v.tags.clear();
    v.comment.reset();
    v.security.reset();
    cases.push_back({"definer text is checked", Expression::make<Kind::CreateView>(v), D::MySQL,
                     "CREATE OR REPLACE ALGORITHM=MERGE DEFINER=/* DEFINER that is not a user name cannot be "
                     "written */ VIEW v AS a"});
  }
  {
    Rec<Kind::CreateIndex> ix;
    ix.name = id("i");
    ix.table = table("t");
    ix.unique = true;
    ix.concurrently = true;
    ix.if_not_exists = true;
    ast::IndexColumn c;
    c.column = id("a");
    c.desc = true;
    // False asks for NULLS LAST explicitly. It is kept even though DESC would put nulls first in
    // PostgreSQL by default, so dropping it would change the index.
    c.nulls_first = false;
    ix.columns.push_back(c);
    ix.with_options.emplace_back("fillfactor", "70");
    cases.push_back(
        {"create index", Expression::make<Kind::CreateIndex>(ix), D::PostgreSQL,
         "CREATE UNIQUE INDEX CONCURRENTLY IF NOT EXISTS i ON t(a DESC NULLS LAST) WITH (fillfactor=70)"});
    ix.unique = ix.concurrently = ix.if_not_exists = false;
    ix.with_options.clear();
    // An empty name means an unnamed index. The expected text goes straight from INDEX to ON, with
    // no empty quotes or double space. The method, when there is one, comes between the table and
    // the column list.
    ix.name = id("");
    ix.using_ = "btree";
    cases.push_back({"unnamed index with method", Expression::make<Kind::CreateIndex>(ix), D::PostgreSQL,
                     "CREATE INDEX ON t USING btree(a DESC NULLS LAST)"});
    // With the method gone, the remaining difference is Hive's extra word: ON TABLE t instead of
    // ON t.
    ix.using_.reset();
    cases.push_back({"hive index", Expression::make<Kind::CreateIndex>(ix), D::Hive,
                     "CREATE INDEX ON TABLE t(a DESC NULLS LAST)"});
  }
  {
    Rec<Kind::Comment> c;
    c.this_ = ident("t");
    // The kind is text and keeps the letter case it was given, so Table is not raised to TABLE
    // although the keywords around it are upper case.
    c.kind = "Table";
    c.expression = str("x");
    c.exists = true;
    cases.push_back({"comment on", Expression::make<Kind::Comment>(c), D::PostgreSQL,
                     "COMMENT IF EXISTS ON Table t IS 'x'"});
  }
  run(cases);
}

TEST(GeneratorDdlObjects, SequencesTriggersTypes) {
  std::vector<Case> cases;
  {
    Rec<Kind::CreateSequence> s;
    s.name = table("s");
    s.start = -7;
    // The smallest 64-bit value has no positive counterpart, so a writer that printed a minus sign
    // and then the negated number would overflow. All 19 digits must come out.
    s.increment = INT64_MIN;
    s.cycle = true;
    s.comment = "c";
    cases.push_back({"fixed order", Expression::make<Kind::CreateSequence>(s), D::PostgreSQL,
                     "CREATE SEQUENCE s COMMENT='c' INCREMENT BY -9223372036854775808 START WITH -7 CYCLE"});
    // The recorded order overrides the cycle field, which is still true: the list says NoCycle, so
    // NO CYCLE is written. The comment is not in the list and still comes first.
    s.property_order = {ast::SequencePropertyKind::Start, ast::SequencePropertyKind::NoCycle,
                        ast::SequencePropertyKind::Increment};
    cases.push_back(
        {"recorded order", Expression::make<Kind::CreateSequence>(s), D::Oracle,
         "CREATE SEQUENCE s COMMENT='c' START WITH -7 NO CYCLE INCREMENT BY -9223372036854775808"});
  }
  {
    Rec<Kind::CreateTrigger> t;
    t.name = id("trg");
    t.table = table("t");
    t.timing = ast::TriggerTiming::Before;
    t.events.push_back(ast::TriggerEvent(ast::TriggerEvent::Insert{}));
    // An update event can carry columns, which are written as UPDATE OF a, b. Events are joined
    // with OR, so the comma inside the list does not separate events.
    t.events.push_back(
        ast::TriggerEvent(ast::TriggerEvent::Update{std::vector<ast::Identifier>{id("a"), id("b")}}));
    t.for_each = ast::TriggerForEach::Row;
    // No arguments are set, and the call is still written with its brackets, as f(), because
    // EXECUTE FUNCTION requires them.
    ast::TriggerBody::Execute exec;
    exec.function = table("f");
    t.body = ast::TriggerBody(exec);
    cases.push_back(
        {"trigger", Expression::make<Kind::CreateTrigger>(t), D::PostgreSQL,
         "CREATE TRIGGER trg BEFORE INSERT OR UPDATE OF a, b ON t FOR EACH ROW EXECUTE FUNCTION f()"});
  }
  {
    Rec<Kind::CreateType> t;
    t.name = table("mood");
    t.definition = ast::TypeDefinition(ast::TypeDefinition::Enum{{"sad", "it's"}});
    cases.push_back({"enum type", Expression::make<Kind::CreateType>(t), D::PostgreSQL,
                     "CREATE TYPE mood AS ENUM ('sad', 'it''s')"});
    ast::TypeDefinition::Range r;
    // The subtype is a type node, so each target spells it: DOUBLE PRECISION for PostgreSQL and
    // DOUBLE for DuckDB. The option words change too, since PostgreSQL alone has the
    // lowercase_range_words feature.
    r.subtype = T(T::Double{});
    r.subtype_diff = "float8mi";
    t.definition = ast::TypeDefinition(r);
    cases.push_back({"range postgres", Expression::make<Kind::CreateType>(t), D::PostgreSQL,
                     "CREATE TYPE mood AS RANGE (subtype = DOUBLE PRECISION, subtype_diff = float8mi)"});
    r.subtype_diff = "bad name";
    // The definition holds a copy of the range, so it has to be assigned again after the function
    // name changes. The name is an identifier, and one with a space is quoted instead of refused.
    t.definition = ast::TypeDefinition(r);
    cases.push_back({"function name is quoted", Expression::make<Kind::CreateType>(t), D::DuckDB,
                     "CREATE TYPE mood AS RANGE (SUBTYPE = DOUBLE, SUBTYPE_DIFF = \"bad name\")"});
  }
  {
    Rec<Kind::CreateDatabase> d;
    d.name = id("db");
    // Options are written in the order they were added, and each value is a string literal, even
    // the character set name. The apostrophe in the path is doubled.
    d.options.push_back(ast::DatabaseOption(ast::DatabaseOption::CharacterSet{"utf8"}));
    d.options.push_back(ast::DatabaseOption(ast::DatabaseOption::Location{"/x'y"}));
    cases.push_back({"database options", Expression::make<Kind::CreateDatabase>(d), D::PostgreSQL,
                     "CREATE DATABASE db CHARACTER SET = 'utf8' LOCATION = '/x''y'"});
  }
  {
    Rec<Kind::CreateTask> t;
    t.name = "db.t1";
    // The task's properties are one piece of text that is not parsed into fields. Quotes in it are
    // accepted, as in '5 minute'.
    t.properties = "WAREHOUSE = w SCHEDULE = '5 minute'";
    t.body = ident("x");
    cases.push_back({"task", Expression::make<Kind::CreateTask>(t), D::Snowflake,
                     "CREATE TASK db.t1 WAREHOUSE = w SCHEDULE = '5 minute' AS x"});
    // The semicolon could end the statement early, so the whole text is replaced by a note, not
    // just the part after it. The name and the body are still written.
    t.properties = "WAREHOUSE = w; DROP TABLE t";
    cases.push_back({"task text checked", Expression::make<Kind::CreateTask>(t), D::Snowflake,
                     "CREATE TASK db.t1 /* task properties held as text that could end the statement cannot "
                     "be written */ AS x"});
  }
  run(cases);
}

TEST(GeneratorDdlObjects, DropsAndSmallStatements) {
  std::vector<Case> cases;
  Rec<Kind::DropView> dv;
  dv.name = table("v");
  dv.if_exists = true;
  dv.materialized = true;
  cases.push_back({"drop view", Expression::make<Kind::DropView>(dv), D::PostgreSQL,
                   "DROP MATERIALIZED VIEW IF EXISTS v"});
  Rec<Kind::DropFunction> df;
  df.name = table("f");
  // The parameters are type nodes and carry no names, which is what DROP FUNCTION needs to pick
  // one overload.
  df.parameters = std::vector<ast::DataType>{T(T::Int{}), T(T::Text{})};
  df.cascade = true;
  cases.push_back({"drop function", Expression::make<Kind::DropFunction>(df), D::PostgreSQL,
                   "DROP FUNCTION f (INT, TEXT) CASCADE"});
  // An empty list is still a list and is written as f (), which names the overload without
  // arguments. Losing the brackets would make the statement refer to the name alone.
  df.parameters = std::vector<ast::DataType>{};
  df.cascade = false;
  cases.push_back({"drop function empty list", Expression::make<Kind::DropFunction>(df), D::PostgreSQL,
                   "DROP FUNCTION f ()"});
  Rec<Kind::Undrop> u;
  u.kind = "SCHEMA";
  u.name = table("s");
  u.rename_to = table("s2");
  cases.push_back(
      {"undrop", Expression::make<Kind::Undrop>(u), D::Snowflake, "UNDROP SCHEMA s RENAME TO s2"});
  Rec<Kind::Detach> d;
  d.this_ = ident("db");
  cases.push_back({"detach", Expression::make<Kind::Detach>(d), D::DuckDB, "DETACH db"});
  // DuckDB needs the word DATABASE when IF EXISTS is there, so the flag brings in both. Without it
  // the short form DETACH db is kept.
  d.exists = true;
  cases.push_back(
      {"detach if exists", Expression::make<Kind::Detach>(d), D::DuckDB, "DETACH DATABASE IF EXISTS db"});
  Rec<Kind::Use> use;
  use.this_ = id("ALL");
  use.kind = ast::UseKind::SecondaryRoles;
  cases.push_back(
      {"use secondary roles", Expression::make<Kind::Use>(use), D::Snowflake, "USE SECONDARY ROLES ALL"});
  use.kind = ast::UseKind::Warehouse;
  use.this_ = id("w");
  cases.push_back({"use warehouse", Expression::make<Kind::Use>(use), D::Snowflake, "USE WAREHOUSE w"});
  // The record still says Warehouse, but Teradata has no USE statement. It selects a default
  // database with DATABASE, so the kind is dropped and the name is kept.
  cases.push_back({"teradata database", Expression::make<Kind::Use>(use), D::Teradata, "DATABASE w"});
  run(cases);
  // Checked apart from the rows above, which use the default keyword case. The kind SCHEMA is
  // stored as text and still has to follow the lower case, while the names stay as they are.
  EXPECT_EQ(sql_lower(Expression::make<Kind::Undrop>(u), D::Snowflake), "undrop schema s rename to s2");
}

TEST(GeneratorDdlObjects, StorageAndPartitionProperties) {
  std::vector<Case> cases;
  Rec<Kind::RowFormatDelimitedProperty> rf;
  // Two of the delimiters are set, and the unset ones add no clause. Each one given is written as
  // a string literal after its own TERMINATED BY.
  rf.fields_ = str(",");
  rf.lines = str("|");
  cases.push_back({"row format", Expression::make<Kind::RowFormatDelimitedProperty>(rf), D::Hive,
                   "ROW FORMAT DELIMITED FIELDS TERMINATED BY ',' LINES TERMINATED BY '|'"});
  Rec<Kind::DistributedByProperty> db;
  db.kind = "HASH";
  db.expressions.push_back(col("k1"));
  db.buckets = num("10");
  cases.push_back({"distributed by", Expression::make<Kind::DistributedByProperty>(db), D::Doris,
                   "DISTRIBUTED BY HASH (k1) BUCKETS 10"});
  // This kind would close a bracket and begin a comment, so a note takes its place. The column
  // list and the bucket count are separate fields and are written as before.
  db.kind = "HASH) x; --";
  cases.push_back({"distribution kind checked", Expression::make<Kind::DistributedByProperty>(db), D::Doris,
                   "DISTRIBUTED BY /* distribution kind that is not a plain SQL word cannot be written */ "
                   "(k1) BUCKETS 10"});
  Rec<Kind::DictProperty> dict;
  dict.this_ = ident("SOURCE");
  dict.kind = "CLICKHOUSE";
  // The outer tuple holds the settings and each inner one is a name and value pair. ClickHouse
  // separates neither level with commas, so the tuples cannot be written in their usual bracketed
  // form.
  dict.settings = tuple({tuple({ident("HOST"), str("h")}), tuple({ident("PORT"), num("9000")})});
  cases.push_back({"dictionary source", Expression::make<Kind::DictProperty>(dict), D::ClickHouse,
                   "SOURCE(CLICKHOUSE(HOST 'h' PORT 9000))"});
  Rec<Kind::PartitionedByProperty> pb;
  pb.this_ = tuple({col("a"), col("b")});
  cases.push_back({"partitioned by spark", Expression::make<Kind::PartitionedByProperty>(pb), D::Spark,
                   "PARTITIONED BY (a, b)"});
  // The same record serves both targets. The keyword changes from PARTITIONED BY to PARTITION BY,
  // and the column list stays the same.
  cases.push_back({"partition by clickhouse", Expression::make<Kind::PartitionedByProperty>(pb),
                   D::ClickHouse, "PARTITION BY (a, b)"});
  Rec<Kind::PartitionRange> pr;
  pr.this_ = ident("p0");
  // The two tuples are the lower and upper bounds, one value per partition column. The range opens
  // with a square bracket and closes with a round one, so (2020, 1) belongs to the partition and
  // (2021, 1) does not.
  pr.expressions.push_back(tuple({num("2020"), num("1")}));
  pr.expressions.push_back(tuple({num("2021"), num("1")}));
  cases.push_back({"range partition", Expression::make<Kind::PartitionRange>(pr), D::Generic,
                   "PARTITION p0 VALUES [(2020, 1), (2021, 1))"});
  Rec<Kind::IsJson> j;
  j.this_ = col("x");
  j.negated = true;
  j.json_type = "OBJECT";
  j.unique_keys = ast::JsonUniqueKeys::With;
  cases.push_back(
      {"is json", Expression::make<Kind::IsJson>(j), D::PostgreSQL, "x IS NOT JSON OBJECT WITH UNIQUE KEYS"});
  Rec<Kind::DeclareItem> di;
  di.this_ = ident("x");
  // The type is held as text but is not copied as it stands: both INT columns inside the table
  // type come out as INTEGER, the T-SQL spelling.
  di.kind = "TABLE (a INT, b INT)";
  cases.push_back({"tsql table variable", Expression::make<Kind::DeclareItem>(di), D::TSQL,
                   "x TABLE (a INTEGER, b INTEGER)"});
  di.kind = "INT";
  di.default_ = num("5");
  // The flag records that AS was given, and the target decides whether to write it. PostgreSQL
  // keeps it, while T-SQL and BigQuery leave it out. BigQuery also writes DEFAULT 5 where the
  // other two write = 5.
  di.has_as = true;
  cases.push_back({"tsql declare", Expression::make<Kind::DeclareItem>(di), D::TSQL, "x INTEGER = 5"});
  cases.push_back(
      {"postgres declare", Expression::make<Kind::DeclareItem>(di), D::PostgreSQL, "x AS INT = 5"});
  cases.push_back(
      {"bigquery declare", Expression::make<Kind::DeclareItem>(di), D::BigQuery, "x INT DEFAULT 5"});
  run(cases);
}

}  // namespace
}  // namespace tarnwick::gen_test

namespace tarnwick::gen_test {
namespace {

// The DDL forms the parser reads today as expressions: each is read,
// written for the same dialect and read again, and the two trees match.
TEST(GeneratorDdlObjects, ParseGenerateParseRoundTrips) {
  // One dialect per row is enough, because it is used for both reading and writing.
  struct RoundTrip {
    const char* sql;
    D dialect;
  };
  // The rows vary the parts that could get lost on the way: the negation, the JSON type, the key
  // rule in both its forms, and a collation with and without quotes.
  const RoundTrip cases[] = {
      {"x IS JSON", D::PostgreSQL},
      {"x IS NOT JSON OBJECT WITH UNIQUE KEYS", D::PostgreSQL},
      {"x IS JSON ARRAY WITHOUT UNIQUE KEYS", D::Oracle},
      {"x IS JSON SCALAR", D::Generic},
      {"name COLLATE \"C\"", D::PostgreSQL},
      {"name COLLATE utf8_bin", D::MySQL},
  };
  for (const auto& c : cases) {
    // The tree of the original text is the reference. Trees are compared instead of SQL, so a
    // harmless change of spelling passes, but a dropped WITH UNIQUE KEYS would give a different
    // tree.
    const std::string first = test_support::expr_text(c.sql, c.dialect);
    const std::string written = transpile_expr(c.sql, c.dialect, c.dialect);
    EXPECT_EQ(test_support::expr_text(written, c.dialect), first) << c.sql << " -> " << written;
  }
}

}  // namespace
}  // namespace tarnwick::gen_test
