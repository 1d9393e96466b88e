// INSERT, UPDATE, DELETE, MERGE, ORDER BY and RETURNING written per target.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/features.h"
#include "statements_support.h"

namespace tarnwick::gen_test {
namespace {

// One row of a table-driven test: `tree` written for `target` must equal `expected` exactly,
// spaces included. `name` only labels a failure.
struct Case {
  const char* name;
  Expression tree;
  D target;
  std::string expected;
};

// Uses EXPECT_EQ, so a failing row is reported under its name and the rows after it still run.
void check(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.tree, c.target), c.expected) << c.name;
}

// Returns the bare record, not a node, so that a test can fill in columns, body or conflict fields
// before make_insert wraps it.
Rec<Kind::Insert> insert_into(std::string target) {
  Rec<Kind::Insert> i;
  i.table = table(std::move(target));
  return i;
}

Expression make_insert(Rec<Kind::Insert> i) { return Expression::make<Kind::Insert>(std::move(i)); }

// The WITH clause is attached to the SELECT, not to the statement around it. The INSERT tests
// depend on this: they check whether the writer lifts it out of the query.
Expression select_one(std::optional<ast::With> with = std::nullopt) {
  Rec<Kind::Select> s;
  s.expressions.push_back(num("1"));
  s.with = std::move(with);
  return Expression::make<Kind::Select>(std::move(s));
}

// Builds `c AS (SELECT 1)`. The inner select_one() gets no WITH of its own, so the two builders do
// not recurse.
ast::With with_c() {
  ast::With w;
  ast::Cte cte;
  cte.alias = name("c");
  cte.this_ = select_one();
  w.ctes.push_back(std::move(cte));
  return w;
}

// ------------------------------------------------------------ feature rows

// Each statement feature and the dialects whose rows set it: a row that
// inherits a feature it should not have (or loses one) fails here.
struct FeatureSet {
  // `field` is a pointer to a bool member, so one loop can read a different feature for each row.
  // `dialects` must be the complete set with the feature on, because a dialect left out is
  // expected to have it off.
  const char* name;
  bool GeneratorFeatures::*field;
  std::vector<D> dialects;
};

// Adding a dialect or changing which features it inherits can fail here even if no statement test
// covers it. Update the list for a feature whenever its set of dialects changes on purpose.
TEST(GeneratorStatementFeatures, DialectSets) {
  const std::vector<FeatureSet> sets = {
      {"insert_with_in_front",
       &GeneratorFeatures::insert_with_in_front,
       {D::Hive, D::Spark, D::Databricks, D::TSQL, D::Fabric}},
      {"update_from_as_joins", &GeneratorFeatures::update_from_as_joins, {D::MySQL, D::SingleStore}},
      {"update_from_before_set", &GeneratorFeatures::update_from_before_set, {D::Teradata}},
      {"delete_without_from", &GeneratorFeatures::delete_without_from, {D::BigQuery}},
      {"merge_alias_without_as", &GeneratorFeatures::merge_alias_without_as, {D::Oracle}},
      {"merge_strips_target_qualifier",
       &GeneratorFeatures::merge_strips_target_qualifier,
       {D::PostgreSQL, D::Trino, D::Presto, D::Redshift, D::Athena}},
      {"returning_as_output", &GeneratorFeatures::returning_as_output, {D::TSQL, D::Fabric}},
      {"show_tables_scope_as_from", &GeneratorFeatures::show_tables_scope_as_from, {D::MySQL}},
      {"grant_routine_name_upper",
       &GeneratorFeatures::grant_routine_name_upper,
       {D::PostgreSQL, D::Materialize, D::RisingWave, D::CockroachDB}},
      {"transaction_word_required", &GeneratorFeatures::transaction_word_required, {D::TSQL, D::Fabric}},
      {"set_variable_keyword",
       &GeneratorFeatures::set_variable_keyword,
       {D::DuckDB, D::Spark, D::Databricks}},
      {"set_without_equals", &GeneratorFeatures::set_without_equals, {D::TSQL}},
      {"split_and_flashback_table_statements",
       &GeneratorFeatures::split_and_flashback_table_statements,
       {D::TiDB}},
      {"match_recognize",
       &GeneratorFeatures::match_recognize,
       {D::Snowflake, D::Trino, D::Presto, D::Oracle}},
      {"json_arrow_operators",
       &GeneratorFeatures::json_arrow_operators,
       {D::PostgreSQL, D::MySQL, D::DuckDB, D::SQLite, D::StarRocks, D::CockroachDB, D::Materialize}},
      {"json_hash_arrow_operator",
       &GeneratorFeatures::json_hash_arrow_operator,
       {D::PostgreSQL, D::Redshift}},
      {"json_object_comma_pairs",
       &GeneratorFeatures::json_object_comma_pairs,
       {D::MySQL, D::BigQuery, D::SQLite, D::ClickHouse, D::Doris, D::StarRocks, D::CockroachDB, D::Solr,
        D::DuckDB}},
      {"listagg_default_separator", &GeneratorFeatures::listagg_default_separator, {D::Trino, D::Presto}},
      {"match_against_as_text_search",
       &GeneratorFeatures::match_against_as_text_search,
       {D::PostgreSQL, D::Redshift}},
      {"insert_conflict_clause off", &GeneratorFeatures::insert_conflict_clause, {}},
  };
  for (const auto& set : sets) {
    // Walks the dialects by number, which relies on the enum values running from 0 to
    // kDialectCount - 1 and on kDialectNames being in the same order.
    for (std::size_t i = 0; i < kDialectCount; ++i) {
      const D d = static_cast<D>(i);
      bool expected = std::find(set.dialects.begin(), set.dialects.end(), d) != set.dialects.end();
      // This feature is on nearly everywhere, so its row has an empty list and the expectation is
      // computed instead: on for each dialect except Materialize. Without this line the empty list
      // would demand that it be off everywhere.
      if (set.field == &GeneratorFeatures::insert_conflict_clause) expected = d != D::Materialize;
      EXPECT_EQ(generator_features(d).*set.field, expected) << set.name << " for " << kDialectNames[i];
    }
  }
  // These features are enums rather than bools, so they do not fit the table above and are checked
  // for single dialects.
  EXPECT_EQ(generator_features(D::Databricks).describe_kind, DescribeKindForm::Never);
  EXPECT_EQ(generator_features(D::Snowflake).describe_kind, DescribeKindForm::DefaultTable);
  EXPECT_EQ(generator_features(D::Redshift).json_path_calls, JsonPathCallForm::PathTextOnly);
  EXPECT_EQ(generator_features(D::Materialize).json_path_calls, JsonPathCallForm::AsNamed);
}

// ------------------------------------------------------------------ INSERT

TEST(GeneratorInsert, OverwriteWordPerTarget) {
  // A fresh tree is built for each row, since make_insert consumes its record. The four targets
  // differ in the words after OVERWRITE: INTO for Snowflake, none for StarRocks, and TABLE for
  // Hive and the generic dialect.
  auto overwrite = [] {
    auto i = insert_into("t");
    i.overwrite = true;
    i.query = select_one();
    return make_insert(std::move(i));
  };
  check({
      {"snowflake", overwrite(), D::Snowflake, "INSERT OVERWRITE INTO t SELECT 1"},
      {"starrocks", overwrite(), D::StarRocks, "INSERT OVERWRITE t SELECT 1"},
      {"hive", overwrite(), D::Hive, "INSERT OVERWRITE TABLE t SELECT 1"},
      {"generic", overwrite(), D::Generic, "INSERT OVERWRITE TABLE t SELECT 1"},
  });
  // The OVERWRITE phrase keeps its capitals when keywords are lowered.
  auto defaults = insert_into("t");
  defaults.overwrite = true;
  defaults.default_values = true;
  // The words around the phrase, `insert` and `default values`, are lowered, which shows that the
  // setting did take effect and that only the OVERWRITE TABLE phrase is exempt.
  EXPECT_EQ(lower_keywords(make_insert(std::move(defaults)), D::Hive),
            "insert OVERWRITE TABLE t default values");
}

TEST(GeneratorInsert, HeadsColumnsAndBodies) {
  std::vector<Case> cases;
  {
    auto i = insert_into("t");
    i.columns = {name("a"), name("b")};
    // Each inner list is one row, so {1, 2} and {3, 4} give `(1, 2), (3, 4)`.
    i.values = {{num("1"), num("2")}, {num("3"), num("4")}};
    cases.push_back(
        {"values rows", make_insert(std::move(i)), D::Generic, "INSERT INTO t (a, b) VALUES (1, 2), (3, 4)"});
  }
  {
    auto i = insert_into("t");
    i.alias = name("a");
    // With the flag set, PostgreSQL gets `AS a(x)`, with no space before the column list. The next
    // case leaves the flag off and, for the generic dialect, expects `a (x)`.
    i.alias_explicit_as = true;
    i.columns = {name("x")};
    i.values = {{num("1")}};
    cases.push_back(
        {"alias with AS", make_insert(std::move(i)), D::PostgreSQL, "INSERT INTO t AS a(x) VALUES (1)"});
  }
  {
    auto i = insert_into("t");
    i.alias = name("a");
    i.columns = {name("x")};
    i.values = {{num("1")}};
    cases.push_back(
        {"alias without AS", make_insert(std::move(i)), D::Generic, "INSERT INTO t a (x) VALUES (1)"});
  }
  {
    auto i = insert_into("t");
    // `is_replace` changes the statement's first word to REPLACE. The next case uses
    // `conflict_action`, which keeps INSERT and adds `OR REPLACE` after it.
    i.is_replace = true;
    i.values = {{num("1")}};
    cases.push_back({"replace", make_insert(std::move(i)), D::MySQL, "REPLACE INTO t VALUES (1)"});
  }
  {
    auto i = insert_into("t");
    i.conflict_action = "REPLACE";
    i.values = {{num("1")}};
    cases.push_back(
        {"insert or", make_insert(std::move(i)), D::SQLite, "INSERT OR REPLACE INTO t VALUES (1)"});
  }
  {
    auto i = insert_into("t");
    i.conflict_action = "";
    i.default_values = true;
    cases.push_back(
        {"empty action", make_insert(std::move(i)), D::SQLite, "INSERT OR  INTO t DEFAULT VALUES"});
  }
  {
    auto i = insert_into("t");
    i.ignore = true;
    i.default_values = true;
    // Three bodies are set at once to pin the precedence: DEFAULT VALUES is written, and neither
    // the query nor the rows appear.
    i.query = select_one();
    i.values = {{num("1")}};
    cases.push_back(
        {"default values wins", make_insert(std::move(i)), D::MySQL, "INSERT IGNORE INTO t DEFAULT VALUES"});
  }
  {
    auto i = insert_into("t");
    // A partition entry with a value is written `ds = '2024-01-01'`; one without a value, like hr,
    // is written as the bare name.
    i.partition = {{name("ds"), str("2024-01-01")}, {name("hr"), std::nullopt}};
    i.query = select_one();
    cases.push_back({"partition spec", make_insert(std::move(i)), D::Hive,
                     "INSERT INTO t PARTITION(ds = '2024-01-01', hr) SELECT 1"});
  }
  {
    auto i = insert_into("t");
    i.values = {{num("1")}};
    i.returning = {col("id")};
    cases.push_back(
        {"returning", make_insert(std::move(i)), D::PostgreSQL, "INSERT INTO t VALUES (1) RETURNING id"});
  }
  {
    auto i = insert_into("t");
    i.values = {{num("1")}};
    // OUTPUT stands between the target and VALUES, unlike RETURNING in the case above, which
    // follows the rows.
    ast::OutputClause out;
    out.columns = {qcol("inserted", "id"), qcol("inserted", "name")};
    out.into_table = var("@ids");
    i.output = std::move(out);
    cases.push_back({"output into", make_insert(std::move(i)), D::TSQL,
                     "INSERT INTO t OUTPUT inserted.id, inserted.name INTO @ids VALUES (1)"});
  }
  check(cases);
}

TEST(GeneratorInsert, PrettyValuesRows) {
  auto i = insert_into("t");
  // Pretty output puts VALUES on its own line and each row on a line below it, indented by two
  // spaces.
  i.values = {{num("1")}, {num("2")}};
  EXPECT_EQ(pretty_sql(make_insert(std::move(i)), D::Generic), "INSERT INTO t\nVALUES\n  (1),\n  (2)");
}

TEST(GeneratorInsert, WithClauseMovesInFrontForSomeTargets) {
  // The CTE hangs on the query, so the same tree must give `WITH ... INSERT` for some targets and
  // `INSERT ... WITH` for others.
  auto with_query = [] {
    auto i = insert_into("t");
    i.query = select_one(with_c());
    return make_insert(std::move(i));
  };
  // The same five dialects as the `insert_with_in_front` row in DialectSets; a change to one list
  // needs the same change here. The number printed on failure is the dialect's enum value.
  for (D d : {D::Hive, D::Spark, D::Databricks, D::TSQL, D::Fabric}) {
    EXPECT_EQ(sql_for(with_query(), d), "WITH c AS (SELECT 1) INSERT INTO t SELECT 1") << static_cast<int>(d);
  }
  EXPECT_EQ(sql_for(with_query(), D::PostgreSQL), "INSERT INTO t WITH c AS (SELECT 1) SELECT 1");

  // The directory form moves it too.
  auto i = insert_into("ignored");
  // The directory replaces the table as the destination: neither the table name nor the column
  // list, both called `ignored`, shows up in the expected text. OVERWRITE is written although
  // `overwrite` is never set on the record.
  ast::DirectoryInsert dir;
  dir.local = true;
  // The quote in the path checks string escaping: Hive gets a backslash before it. The tab used as
  // field terminator below is likewise written as a backslash and a t, not as a raw tab character.
  dir.path = "/tmp/it's";
  ast::RowFormat rf;
  rf.delimited = true;
  rf.fields_terminated_by = "\t";
  dir.row_format = rf;
  dir.stored_as = "TEXTFILE";
  i.directory = dir;
  i.query = select_one(with_c());
  i.columns = {name("ignored")};
  EXPECT_EQ(sql_for(make_insert(std::move(i)), D::Hive),
            "WITH c AS (SELECT 1) INSERT OVERWRITE LOCAL DIRECTORY '/tmp/it\\'s' ROW FORMAT DELIMITED "
            "FIELDS TERMINATED BY '\\t' STORED AS TEXTFILE SELECT 1");
}

TEST(GeneratorInsert, ConflictClauseIsNeverDroppedSilently) {
  auto with_conflict = [] {
    auto i = insert_into("t");
    i.values = {{num("1")}};
    // A Raw node is enough here, because the test is about whether the clause is written at all
    // and not about how its parts are formatted.
    i.on_conflict = Expression::make<Kind::Raw>(Rec<Kind::Raw>{"ON CONFLICT DO NOTHING"});
    return make_insert(std::move(i));
  };
  EXPECT_EQ(sql_for(with_conflict(), D::PostgreSQL), "INSERT INTO t VALUES (1) ON CONFLICT DO NOTHING");
  // Under the default settings the unsupported clause leaves a comment where it would have stood,
  // so a reader of the SQL can see what is gone; the Immediate level below turns the same case
  // into an error.
  EXPECT_EQ(sql_for(with_conflict(), D::Materialize),
            "INSERT INTO t VALUES (1) /* ON CONFLICT is not supported by the target */");
  EXPECT_EQ(immediate_sql(with_conflict(), D::Materialize),
            "ERROR: Generation error: ON CONFLICT is not supported by the target");
}

// ---------------------------------------------------------- UPDATE, DELETE

Rec<Kind::Update> update_t(std::optional<std::string> alias = std::nullopt) {
  // The alias is optional because the MySQL form picks its column qualifier from it when there is
  // one.
  Rec<Kind::Update> u;
  u.table = table("t", std::move(alias));
  return u;
}

Expression from_s() {
  Rec<Kind::From> f;
  f.expressions.push_back(table_node("s"));
  return Expression::make<Kind::From>(std::move(f));
}

// Builds `UPDATE t SET <column> = s.b FROM s WHERE t.id = s.id`. `column` may be dotted, and each
// part becomes its own identifier, so the writer can tell a qualified column from a bare one.
Expression update_from(std::optional<std::string> alias, std::string column) {
  auto u = update_t(std::move(alias));
  std::vector<ast::Identifier> parts;
  for (std::size_t start = 0;;) {
    // For "t.a" the first pass finds the dot at 1, stores "t" and moves `start` to 2; the second
    // finds no dot, stores "a" and stops. A name without a dot gives one part in a single pass.
    const std::size_t dot = column.find('.', start);
    parts.push_back(name(column.substr(start, dot == std::string::npos ? std::string::npos : dot - start)));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  u.set.push_back({std::move(parts), qcol("s", "b")});
  // `from_clause` takes the From record itself, so it is taken out of the node that from_s()
  // builds.
  u.from_clause = from_s().get<Kind::From>();
  ast::Where w;
  // The condition names t whether or not an alias was given, and the expected texts keep it as it
  // is: only the SET column gains a qualifier.
  w.this_ = bin<Kind::Eq>(qcol("t", "id"), qcol("s", "id"));
  u.where_clause = std::move(w);
  return Expression::make<Kind::Update>(std::move(u));
}

TEST(GeneratorUpdate, FromClausePlacementPerTarget) {
  // For MySQL and SingleStore, FROM s turns into `JOIN s ON TRUE` ahead of SET. With two tables in
  // scope a bare column could be ambiguous, so `a` becomes `x.a` when t has the alias x and `t.a`
  // otherwise, while a column already written `t.a` is not qualified twice. Teradata puts FROM
  // before SET and PostgreSQL after it.
  check({
      {"mysql joins", update_from(std::nullopt, "a"), D::MySQL,
       "UPDATE t JOIN s ON TRUE SET t.a = s.b WHERE t.id = s.id"},
      {"mysql alias qualifies", update_from("x", "a"), D::MySQL,
       "UPDATE t AS x JOIN s ON TRUE SET x.a = s.b WHERE t.id = s.id"},
      {"mysql qualified stays", update_from(std::nullopt, "t.a"), D::SingleStore,
       "UPDATE t JOIN s ON TRUE SET t.a = s.b WHERE t.id = s.id"},
      {"teradata before set", update_from(std::nullopt, "a"), D::Teradata,
       "UPDATE t FROM s SET a = s.b WHERE t.id = s.id"},
      {"postgres after set", update_from(std::nullopt, "a"), D::PostgreSQL,
       "UPDATE t SET a = s.b FROM s WHERE t.id = s.id"},
  });
}

TEST(GeneratorUpdate, TailOrderDiffersFromDelete) {
  // UPDATE writes RETURNING before ORDER BY and LIMIT, while DELETE below writes it after them.
  // The fields are assigned in another order than they are printed, so the order comes from the
  // writer.
  auto u = update_t();
  u.set.push_back({{name("a")}, num("1")});
  u.returning = {col("x")};
  ast::OrderBy ob;
  ob.expressions.push_back(ordered(col("y")));
  // Copied, not moved, because the DELETE below uses the same ORDER BY.
  u.order_by = ob;
  u.limit = num("1");
  // The leading comment has to come out before the WITH clause, at the very start of the text, and
  // not between WITH and UPDATE.
  u.leading_comments = {"note"};
  u.with = with_c();
  EXPECT_EQ(sql_for(Expression::make<Kind::Update>(std::move(u)), D::Generic),
            "/* note */ WITH c AS (SELECT 1) UPDATE t SET a = 1 RETURNING x ORDER BY y LIMIT 1");

  Rec<Kind::Delete> d;
  d.table = table("t");
  d.returning = {col("x")};
  d.order_by = ob;
  d.limit = num("1");
  EXPECT_EQ(sql_for(Expression::make<Kind::Delete>(std::move(d)), D::Generic),
            "DELETE FROM t ORDER BY y LIMIT 1 RETURNING x");
}

TEST(GeneratorDelete, FormsPerTarget) {
  auto no_from = [] {
    Rec<Kind::Delete> d;
    d.table = table("t");
    // The flag records that the source had no FROM, but only a target with `delete_without_from`
    // may leave the word out: BigQuery writes `DELETE t AS x`, while PostgreSQL writes FROM all
    // the same, and the alias without AS.
    d.no_from = true;
    d.alias = name("x");
    ast::Where w;
    w.this_ = bin<Kind::Gt>(col("a"), num("1"));
    d.where_clause = std::move(w);
    return Expression::make<Kind::Delete>(std::move(d));
  };
  std::vector<Case> cases;
  cases.push_back({"bigquery no from", no_from(), D::BigQuery, "DELETE t AS x WHERE a > 1"});
  cases.push_back({"others keep from", no_from(), D::PostgreSQL, "DELETE FROM t x WHERE a > 1"});
  {
    Rec<Kind::Delete> d;
    // `tables` holds the names between DELETE and FROM, and `table` the one after FROM. OUTPUT has
    // to land between the two, giving `DELETE t1, t2 OUTPUT deleted.id FROM t1`.
    d.tables = {table("t1"), table("t2")};
    d.table = table("t1");
    ast::OutputClause out;
    out.columns = {qcol("deleted", "id")};
    d.output = std::move(out);
    cases.push_back({"multi-table output before from", Expression::make<Kind::Delete>(std::move(d)), D::TSQL,
                     "DELETE t1, t2 OUTPUT deleted.id FROM t1"});
  }
  {
    Rec<Kind::Delete> d;
    d.table = table("t");
    d.force_index = "idx_a";
    cases.push_back({"force index", Expression::make<Kind::Delete>(std::move(d)), D::MySQL,
                     "DELETE FROM t FORCE INDEX (idx_a)"});
  }
  {
    Rec<Kind::Delete> d;
    d.table = table("t");
    // An index name that is not a plain word must be quoted and its backtick doubled. Written
    // bare, its closing parenthesis would end the index list early and the rest would be read as
    // SQL.
    d.force_index = "a`) OR (1";
    cases.push_back({"force index quoted", Expression::make<Kind::Delete>(std::move(d)), D::MySQL,
                     "DELETE FROM t FORCE INDEX (`a``) OR (1`)"});
  }
  {
    Rec<Kind::Delete> d;
    d.table = table("t");
    ast::TableRef derived;
    // A derived source has no table name: the subquery is carried in `hints` and written where the
    // name would be. Here the AS flag and the column aliases give `AS s(a, b)`.
    derived.hints.push_back(Expression::make<Kind::Raw>(Rec<Kind::Raw>{"(SELECT 1)"}));
    derived.alias = name("s");
    derived.alias_explicit_as = true;
    derived.column_aliases = {name("a"), name("b")};
    d.using_ = {std::move(derived), table("u")};
    cases.push_back({"derived using source", Expression::make<Kind::Delete>(std::move(d)), D::PostgreSQL,
                     "DELETE FROM t USING (SELECT 1) AS s(a, b), u"});
  }
  check(cases);
}

// --------------------------------------------------- ORDER BY, RETURNING

Expression order_by(std::vector<ast::Ordered> items) {
  ast::OrderBy ob;
  ob.expressions = std::move(items);
  return Expression::make<Kind::OrderBy>(std::move(ob));
}

TEST(GeneratorOrderBy, DirectionsNullsAndClickHouseTuples) {
  auto paren = [](Expression e) {
    Rec<Kind::Paren> p;
    p.this_ = std::move(e);
    return Expression::make<Kind::Paren>(std::move(p));
  };
  auto asc = ordered(col("x"));
  // An item that is merely ascending prints no direction, so ASC appears only when this flag is
  // set; the first rows of the table compare both.
  asc.explicit_asc = true;
  // Dremio loses NULLS LAST on a descending item but keeps NULLS FIRST on an ascending one, so
  // only the first of these is left out. For ClickHouse a tuple is a single sort item and keeps
  // its parentheses, with DESC after them, unlike two separate items.
  check({
      {"empty", order_by({}), D::Generic, "ORDER BY "},
      {"explicit asc", order_by({asc}), D::Generic, "ORDER BY x ASC"},
      {"plain", order_by({ordered(col("x"))}), D::Generic, "ORDER BY x"},
      {"nulls last", order_by({ordered(col("x"), true, false)}), D::PostgreSQL, "ORDER BY x DESC NULLS LAST"},
      {"dremio drops nulls last", order_by({ordered(col("x"), true, false)}), D::Dremio, "ORDER BY x DESC"},
      {"dremio keeps nulls first", order_by({ordered(col("x"), false, true)}), D::Dremio,
       "ORDER BY x NULLS FIRST"},
      {"clickhouse tuple", order_by({ordered(tuple({col("a"), col("b")}))}), D::ClickHouse,
       "ORDER BY (a, b)"},
      {"clickhouse tuple desc", order_by({ordered(tuple({col("a"), col("b")}), true)}), D::ClickHouse,
       "ORDER BY (a, b) DESC"},
      {"clickhouse two items", order_by({ordered(col("a")), ordered(col("b"))}), D::ClickHouse,
       "ORDER BY a, b"},
  });
  // The pretty entry point keeps Dremio's NULLS LAST.
  EXPECT_EQ(sql_with(
                order_by({ordered(col("x"), true, false)}), D::Dremio, [](DialectSettings&) {}, true),
            "ORDER BY x DESC NULLS LAST");
  // In pretty output a parenthesised expression is broken over lines, but the tuple checked next
  // stays on one line, so the two must not be laid out by the same rule.
  EXPECT_EQ(pretty_sql(order_by({ordered(paren(bin<Kind::Add>(col("x"), num("1"))))}), D::ClickHouse),
            "ORDER BY (\n  x + 1\n)");
  EXPECT_EQ(pretty_sql(order_by({ordered(tuple({col("a"), col("b")}))}), D::ClickHouse), "ORDER BY (a, b)");
}

TEST(GeneratorReturning, OutputForTsql) {
  // The same node gives OUTPUT for T-SQL and Fabric and RETURNING elsewhere. An empty list still
  // writes the keyword and its trailing space.
  auto returning = [](bool into) {
    Rec<Kind::Returning> r;
    r.expressions = {qcol("inserted", "a"), qcol("inserted", "b")};
    if (into) r.into = var("@t");
    return Expression::make<Kind::Returning>(std::move(r));
  };
  check({
      {"tsql", returning(false), D::TSQL, "OUTPUT inserted.a, inserted.b"},
      {"fabric", returning(false), D::Fabric, "OUTPUT inserted.a, inserted.b"},
      {"postgres into", returning(true), D::PostgreSQL, "RETURNING inserted.a, inserted.b INTO @t"},
      {"empty", Expression::make<Kind::Returning>(Rec<Kind::Returning>{}), D::Generic, "RETURNING "},
  });
}

// ------------------------------------------------------------------- MERGE

Expression when(std::optional<bool> matched, std::optional<Expression> source, Expression then,
                std::optional<Expression> condition = std::nullopt) {
  // Builds one WHEN clause. `source` has three states: unset writes no BY words, true means BY
  // SOURCE and false BY TARGET. `then` is either a bare word such as DELETE or a tuple whose first
  // item is the action word.
  Rec<Kind::When> w;
  if (matched) w.matched = boolean(*matched);
  w.source = std::move(source);
  w.condition = std::move(condition);
  w.then = std::move(then);
  return Expression::make<Kind::When>(std::move(w));
}

// A WHERE as a node of its own, so that it can be the last item of an action tuple. UPDATE and
// DELETE hold the plain record in `where_clause` instead.
Expression where(Expression condition) {
  ast::Where w;
  w.this_ = std::move(condition);
  return Expression::make<Kind::Where>(std::move(w));
}

// The source and the condition are fixed as `USING s ON t.id = s.id`, whatever the target is
// called. An empty `whens` is allowed and still adds a Whens node.
Expression merge(Expression target, std::vector<Expression> whens) {
  Rec<Kind::Merge> m;
  m.this_ = std::move(target);
  m.using_ = ident("s");
  m.on = bin<Kind::Eq>(qcol("t", "id"), qcol("s", "id"));
  Rec<Kind::Whens> w;
  w.expressions = std::move(whens);
  m.whens = Expression::make<Kind::Whens>(std::move(w));
  return Expression::make<Kind::Merge>(std::move(m));
}

// `q` qualifies the columns that belong to the target: the left side of the assignment and the
// INSERT column list. Values come from s. The action tuples show the layout the writer expects:
// UPDATE with its assignments, INSERT with columns and then values.
Expression upsert_merge(Expression target, const std::string& q) {
  return merge(
      std::move(target),
      {when(true, std::nullopt, tuple({var("UPDATE"), tuple({bin<Kind::Eq>(qcol(q, "a"), qcol("s", "a"))})})),
       when(false, std::nullopt,
            tuple({var("INSERT"), tuple({qcol(q, "id"), qcol(q, "a")}),
                   tuple({qcol("s", "id"), qcol("s", "a")})}))});
}

Expression aliased(Expression e, std::string alias) {
  Rec<Kind::Alias> a;
  a.this_ = std::move(e);
  a.alias = name(std::move(alias));
  return Expression::make<Kind::Alias>(std::move(a));
}

TEST(GeneratorMerge, TargetQualifiersStrippedForThePostgresFamily) {
  // Only the assigned column and the INSERT column list lose `t.`; the ON condition and the values
  // keep their qualifiers. Stripping t.id in ON as well would leave a bare id that both tables
  // have.
  const std::string tail_stripped =
      " USING s ON t.id = s.id WHEN MATCHED THEN UPDATE SET a = s.a WHEN NOT MATCHED THEN INSERT (id, a) "
      "VALUES (s.id, s.a)";
  const std::string tail_kept =
      " USING s ON t.id = s.id WHEN MATCHED THEN UPDATE SET t.a = s.a WHEN NOT MATCHED THEN INSERT (t.id, "
      "t.a) VALUES "
      "(s.id, s.a)";
  check({
      {"postgres", upsert_merge(ident("t"), "t"), D::PostgreSQL, "MERGE INTO t" + tail_stripped},
      {"trino", upsert_merge(ident("t"), "t"), D::Trino, "MERGE INTO t" + tail_stripped},
      {"redshift", upsert_merge(ident("t"), "t"), D::Redshift, "MERGE INTO t" + tail_stripped},
      {"snowflake keeps", upsert_merge(ident("t"), "t"), D::Snowflake, "MERGE INTO t" + tail_kept},
      {"bigquery keeps", upsert_merge(ident("t"), "t"), D::BigQuery, "MERGE INTO t" + tail_kept},
  });
  // With an alias both names are stripped, ignoring ASCII case; the source's
  // qualifier remains.
  auto aliased_merge =
      merge(aliased(ident("target"), "x"),
            {when(true, std::nullopt,
                  tuple({var("UPDATE"), tuple({bin<Kind::Eq>(qcol("X", "a"), qcol("s", "a")),
                                               bin<Kind::Eq>(qcol("target", "b"), qcol("s", "b")),
                                               bin<Kind::Eq>(qcol("s", "c"), num("1"))})}))});
  // `X.a` loses its qualifier by matching the alias x, and `target.b` by matching the table name.
  // `s.c` on the left side stays, because s is not a name of the target.
  EXPECT_EQ(
      sql_for(aliased_merge, D::PostgreSQL),
      "MERGE INTO target AS x USING s ON t.id = s.id WHEN MATCHED THEN UPDATE SET a = s.a, b = s.b, s.c = 1");
}

TEST(GeneratorMerge, ActionsAndClauses) {
  // Wraps a single WHEN clause, so each row tests one form after the shared `head`. The row
  // without any WHEN clause calls merge directly and ends with the trailing space of the head.
  auto one = [](Expression w) { return merge(ident("t"), {std::move(w)}); };
  const std::string head = "MERGE INTO t USING s ON t.id = s.id ";
  // Action words are recognised by exact capitals, so `insert` is written as an ordinary
  // expression. A tuple's later items choose the form: a star, the word ROW, or a trailing WHERE
  // for Oracle. BY TARGET can be left out for Snowflake because a plain WHEN NOT MATCHED means the
  // same thing.
  check({
      {"by source", one(when(false, boolean(true), var("DELETE"))), D::PostgreSQL,
       head + "WHEN NOT MATCHED BY SOURCE THEN DELETE"},
      {"by target false", one(when(false, boolean(false), var("DELETE"))), D::PostgreSQL,
       head + "WHEN NOT MATCHED BY TARGET THEN DELETE"},
      {"by target false, target without BY words", one(when(false, boolean(false), var("DELETE"))),
       D::Snowflake, head + "WHEN NOT MATCHED THEN DELETE"},
      {"condition", one(when(true, std::nullopt, var("DELETE"), bin<Kind::Eq>(qcol("s", "flag"), num("1")))),
       D::Generic, head + "WHEN MATCHED AND s.flag = 1 THEN DELETE"},
      {"do nothing", one(when(false, std::nullopt, var("DO NOTHING"))), D::Generic,
       head + "WHEN NOT MATCHED THEN DO NOTHING"},
      {"lower-case word is an expression", one(when(false, std::nullopt, var("insert"))), D::Generic,
       head + "WHEN NOT MATCHED THEN insert"},
      {"update star", one(when(true, std::nullopt, tuple({var("UPDATE"), Expression::make<Kind::Star>()}))),
       D::Databricks, head + "WHEN MATCHED THEN UPDATE *"},
      {"insert star", one(when(false, std::nullopt, tuple({var("INSERT"), Expression::make<Kind::Star>()}))),
       D::Databricks, head + "WHEN NOT MATCHED THEN INSERT *"},
      {"insert row", one(when(false, std::nullopt, tuple({var("INSERT"), var("ROW")}))), D::BigQuery,
       head + "WHEN NOT MATCHED THEN INSERT ROW"},
      {"oracle update where",
       one(when(true, std::nullopt,
                tuple({var("UPDATE"), tuple({bin<Kind::Eq>(col("a"), num("1"))}),
                       where(bin<Kind::Gt>(col("b"), num("0")))}))),
       D::Oracle, head + "WHEN MATCHED THEN UPDATE SET a = 1 WHERE b > 0"},
      {"oracle insert where",
       one(when(
           false, std::nullopt,
           tuple({var("INSERT"), tuple({col("a")}), tuple({num("1")}), where(unary<Kind::Not>(col("c")))}))),
       D::Oracle, head + "WHEN NOT MATCHED THEN INSERT (a) VALUES (1) WHERE NOT c"},
      {"oracle delete where",
       one(when(true, std::nullopt, tuple({var("DELETE"), where(bin<Kind::Eq>(col("d"), num("0")))}))),
       D::Oracle, head + "WHEN MATCHED THEN DELETE WHERE d = 0"},
      {"oracle alias without AS", merge(aliased(ident("t"), "a"), {}), D::Oracle,
       "MERGE INTO t a USING s ON t.id = s.id "},
  });
  EXPECT_EQ(lower_keywords(one(when(false, std::nullopt, var("DO NOTHING"))), D::Generic),
            "merge into t using s on t.id = s.id when not matched then do nothing");
}

TEST(GeneratorMerge, SnowflakeBySourceIsReportedNotDropped) {
  // BY SOURCE selects target rows with no match in the source, while a plain WHEN NOT MATCHED
  // selects source rows with no match in the target. Leaving the words out without a trace would
  // make the clause act on other rows, so a comment or an error has to mark the spot.
  auto by_source = merge(ident("t"), {when(false, boolean(true), var("DELETE"))});
  EXPECT_EQ(sql_for(by_source, D::Snowflake),
            "MERGE INTO t USING s ON t.id = s.id WHEN NOT MATCHED /* WHEN NOT MATCHED BY SOURCE is not "
            "supported by the "
            "target */ THEN DELETE");
  EXPECT_EQ(immediate_sql(by_source, D::Snowflake),
            "ERROR: Generation error: WHEN NOT MATCHED BY SOURCE is not supported by the target");
}

TEST(GeneratorMerge, PrettyLayout) {
  auto m = merge(ident("t"), {when(true, std::nullopt,
                                   tuple({var("UPDATE"), tuple({bin<Kind::Eq>(col("a"), num("1")),
                                                                bin<Kind::Eq>(col("b"), num("2"))})})),
                              when(false, std::nullopt, var("DO NOTHING"))});
  // Set on the finished tree because merge() has no parameter for it. The expected text has it on
  // the ON line, as `USING (a, b)`, apart from the `USING s` that names the source.
  m.get<Kind::Merge>().using_cond = tuple({col("a"), col("b")});
  EXPECT_EQ(
      pretty_sql(m, D::Generic),
      "MERGE INTO t\nUSING s\nON t.id = s.id USING (a, b)\nWHEN MATCHED THEN UPDATE SET\n  a = 1,\n  b = 2\n"
      "WHEN NOT MATCHED THEN DO NOTHING");
}

TEST(GeneratorMerge, TargetNamesAreRestoredAfterTheWhenClauses) {
  // A nested MERGE inside a WHEN condition must not leave its names behind.
  auto m = upsert_merge(ident("t"), "t");
  // Drives a generator by hand, because the check at the end reads its state after writing, which
  // the helpers returning only text cannot show.
  Generator g(dialect_for_type(D::PostgreSQL).settings);
  // The seeded name plays the part of an enclosing MERGE that has already set its own target
  // names.
  g.merge_target_names = {"outer"};
  ASSERT_TRUE(generate_guarded(g, m).ok());
  // The list must hold exactly the seeded name again: neither `t` from the inner statement added
  // nor the list left empty. Otherwise the rest of an outer MERGE would strip the wrong
  // qualifiers, or none.
  EXPECT_EQ(g.merge_target_names, std::vector<std::string>{"outer"});
}

}  // namespace
}  // namespace tarnwick::gen_test
