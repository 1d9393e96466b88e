// Column definitions, column and table constraints, and the constraint
// words that are written only when they are plain SQL.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ddl_support.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "generator/core/records.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

using namespace ddl;

// Takes the column by value and moves it into the table, so a test that passes its local column
// hands over a copy and can go on changing it for the next case. Just the name and the column are
// set, so everything else in the written text comes from the column itself.
ast::CreateTable one_column(ast::ColumnDef c) {
  ast::CreateTable t;
  t.name = table("t");
  t.columns.push_back(std::move(c));
  return t;
}

// Each block builds one column or table and changes it between cases. The tree for a case is made
// from a copy when the case is added, so later changes do not reach cases that are already in the
// list.
TEST(GeneratorDdl, ColumnDefinitions) {
  std::vector<Case> cases;
  {
    auto c = column("id", T(T::Custom{"Serial"}));
    c.primary_key = true;
    c.constraint_order = {CK::PrimaryKey};
    // PostgreSQL keeps its own numbering type.
    cases.push_back(
        {"serial postgres", create(one_column(c)), D::PostgreSQL, "CREATE TABLE t (id Serial PRIMARY KEY)"});
    // The same column loses its numbering type here. Serial becomes INT, PRIMARY KEY is left out,
    // and NOT NULL, which the column never set, is written in its place.
    cases.push_back(
        {"serial materialize", create(one_column(c)), D::Materialize, "CREATE TABLE t (id INT NOT NULL)"});
  }
  {
    // SQLite takes AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY, so the
    // type has to ask for the long spelling. INT would give a statement that SQLite rejects.
    ast::CreateTable t =
        one_column(column("id", T(T::Int{.length = std::nullopt, .integer_spelling = true})));
    t.columns[0].auto_increment = true;
    t.columns[0].constraint_order = {CK::AutoIncrement};
    // The key is held as a table constraint on the same column, not as a column field. The writer
    // has to move it into the column ahead of AUTOINCREMENT and must not write it a second time at
    // the end of the table.
    TC::PrimaryKey pk;
    pk.columns.push_back(id("id"));
    t.constraints.push_back(TC(pk));
    cases.push_back(
        {"sqlite inline key", create(t), D::SQLite, "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT)"});
    // With no recorded order the writer falls back on its own fixed order. The key must still come
    // before AUTOINCREMENT, so the expected text is the same as above.
    t.columns[0].constraint_order.clear();
    cases.push_back({"sqlite inline key fixed order", create(t), D::SQLite,
                     "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT)"});
  }
  {
    auto c = column("x", T(T::Int{}));
    c.nullable = false;
    c.default_ = num("0");
    // The recorded order decides the text, not the order in which the fields were set. The same
    // two fields give NOT NULL DEFAULT 0 with this list and DEFAULT 0 NOT NULL with the reversed
    // one.
    c.constraint_order = {CK::NotNull, CK::Default};
    cases.push_back({"not null then default", create(one_column(c)), D::PostgreSQL,
                     "CREATE TABLE t (x INT NOT NULL DEFAULT 0)"});
    c.constraint_order = {CK::Default, CK::NotNull};
    cases.push_back({"default then not null", create(one_column(c)), D::PostgreSQL,
                     "CREATE TABLE t (x INT DEFAULT 0 NOT NULL)"});
    c.not_null_constraint_name = "nn";
    // The default of 0 is still set on the column, but the list now names NotNull alone, so no
    // DEFAULT appears. A list that is not empty therefore selects what is written as well as
    // ordering it.
    c.constraint_order = {CK::NotNull};
    cases.push_back({"named not null", create(one_column(c)), D::PostgreSQL,
                     "CREATE TABLE t (x INT CONSTRAINT nn NOT NULL)"});
    // The name tries to close its own quotes and start a comment. It is written as a quoted
    // identifier with the inner quote doubled, so bad name"; -- becomes "bad name""; --" and stays
    // one name.
    c.not_null_constraint_name = "bad name\"; --";
    cases.push_back({"constraint name is quoted", create(one_column(c)), D::PostgreSQL,
                     "CREATE TABLE t (x INT CONSTRAINT \"bad name\"\"; --\" NOT NULL)"});
  }
  {
    auto c = column("x", T(T::BigInt{}));
    // Unsignedness is a flag beside the type, not part of it. DuckDB folds it into the type name
    // as UBIGINT, while MySQL keeps BIGINT and adds the word after it.
    c.unsigned_ = true;
    cases.push_back({"duckdb unsigned", create(one_column(c)), D::DuckDB, "CREATE TABLE t (x UBIGINT)"});
    cases.push_back(
        {"mysql unsigned", create(one_column(c)), D::MySQL, "CREATE TABLE t (x BIGINT UNSIGNED)"});
  }
  {
    auto c = column("x", T(T::Int{}));
    ast::ComputedColumn cc;
    cc.expression = bin<Kind::Add>(col("a"), col("b"));
    // Both the flag and the word are set because the targets spell storage differently: MySQL ends
    // with STORED, T-SQL with PERSISTED. T-SQL also drops INT, since a computed column there takes
    // its type from its expression.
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
    // No order is recorded in this block, yet the comment is still written, after FORMAT. Both
    // texts are string literals, so the apostrophe in each is doubled: it's becomes 'it''s'.
    c.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::Comment{"o'k"}));
    cases.push_back({"format and comment escaped", create(one_column(c)), D::Teradata,
                     "CREATE TABLE t (x INT FORMAT 'it''s' COMMENT 'o''k')"});
  }
  run(cases);
}

TEST(GeneratorDdl, IdentityPerTarget) {
  // An argument of nullopt leaves its field unset instead of storing a zero, so a case can show
  // what a target fills in for a missing half. The order flag has three states: true, false and
  // not given.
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
  // IDENTITY takes its two numbers by position, so a missing one has to be filled in. Redshift
  // gets 0 for the missing start, giving (0, 5), and T-SQL below gets 1 for the missing step,
  // giving (5, 1).
  cases.push_back({"redshift", with_numbers(std::nullopt, "5", std::nullopt), D::Redshift,
                   "CREATE TABLE t (id INTEGER IDENTITY(0, 5))"});
  cases.push_back({"tsql", with_numbers("5", std::nullopt, std::nullopt), D::TSQL,
                   "CREATE TABLE t (id INTEGER IDENTITY(5, 1))"});
  cases.push_back({"snowflake", with_numbers("1", "1", false), D::Snowflake,
                   "CREATE TABLE t (id INT AUTOINCREMENT START 1 INCREMENT 1 NOORDER)"});
  cases.push_back({"mysql", with_numbers("100", std::nullopt, std::nullopt), D::MySQL,
                   "CREATE TABLE t (id INT AUTO_INCREMENT START 100)"});
  // The order flag is false here as in the Snowflake case, but PostgreSQL has no word for it, so
  // NOORDER is left out and just the two numbers remain.
  cases.push_back(
      {"postgres", with_numbers("10", "5", false), D::PostgreSQL,
       "CREATE TABLE t (id INT GENERATED BY DEFAULT AS IDENTITY (START WITH 10 INCREMENT BY 5))"});
  // An AUTO_INCREMENT column takes the values an INSERT gives.
  cases.push_back({"databricks plain", with_numbers(std::nullopt, std::nullopt, std::nullopt), D::Databricks,
                   "CREATE TABLE t (id INT GENERATED BY DEFAULT AS IDENTITY)"});
  {
    auto c = column("id", T(T::Int{}));
    // Only the increment is set, so the words BY DEFAULT come from the record's initial state.
    // This constraint is a different record from the auto_increment fields above, and its missing
    // start is filled in differently: 1 here, 0 there.
    ast::GeneratedAsIdentity gi;
    gi.increment = num("5");
    c.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::GeneratedAsIdentity{gi}));
    c.constraint_order = {CK::GeneratedAsIdentity};
    // BY DEFAULT takes a given value, which IDENTITY(s, i) refuses; the
    // start left out is 1.
    cases.push_back({"identity constraint redshift", create(one_column(c)), D::Redshift,
                     "CREATE TABLE t (id INTEGER GENERATED BY DEFAULT AS IDENTITY(1, 5))"});
    // PostgreSQL names its identity options, so an unset start can simply be omitted. Redshift's
    // positional pair cannot leave a gap.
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
  // Makes the constraint the root of the tree, so the expected text is the bare constraint with no
  // CREATE TABLE around it.
  auto as_node = [](CC c) { return Expression::make<Kind::ColumnConstraint>(std::move(c)); };
  // The order argument has to name the same kind as the constraint passed with it, because the
  // recorded list selects what the column writes.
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
  // Builds x > 0 anew on each call, so the definition and the node hold separate trees.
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
  // A row holds no expected text. The two trees are compared with each other, so a row fails when
  // the two ways of writing disagree, in either letter case.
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
         // The presence of this expression turns the constraint from NOT NULL into NULL. Its
         // content does not matter: the column a must not show up in the text.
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
      // Works on a copy of the dialect's settings, because the keyword case is changed next and
      // other users of the dialect must not see that.
      DialectSettings settings = *dialect_for_type(row.target).settings;
      settings.uppercase_keywords = upper;
      // A new generator is made for each tree, so nothing carries over from the definition to the
      // node. A failure is turned into text, which lets the comparison below print it.
      auto text = [&](const Expression& e) {
        Generator g(std::make_shared<const DialectSettings>(settings));
        auto r = generate_statement(g, e);
        return r.ok() ? *r : "ERROR: " + r.error().to_string();
      };
      const std::string definition = text(row.in_definition);
      const std::string node = text(row.node);
      // The text after the column's name and type is the node's text.
      const std::size_t after_type = definition.find(' ', definition.find('(') + 3);
      // Stops the test before the offset is used, since npos + 1 would wrap round to 0 and the cut
      // would start at the beginning of the statement.
      ASSERT_NE(after_type, std::string::npos) << row.name;
      // The length drops the closing bracket of the table. With the 31 characters of the example
      // above, 31 - 21 - 2 leaves 8, which is NOT NULL.
      EXPECT_EQ(definition.substr(after_type + 1, definition.size() - after_type - 2), node)
          << row.name << (upper ? "" : " (lower case)");
    }
  }
}

TEST(GeneratorDdl, TableConstraints) {
  // Puts one constraint after a single column a, so the text after the comma in each expected
  // statement belongs to the constraint under test.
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
    // Without this flag the two actions would have no recorded order. It puts ON UPDATE before ON
    // DELETE, although the delete action was set first.
    r.on_update_first = true;
    // False is written out as NOT DEFERRABLE, which is not the same as leaving the field unset.
    // The reference in the column constraint test sets nothing and gets no word.
    r.deferrable = false;
    // The reference is copied into the key, so it has to be complete by this point.
    fk.references = r;
    cases.push_back({"foreign key", with(TC(fk)), D::PostgreSQL,
                     "CREATE TABLE t (a INT, CONSTRAINT fk FOREIGN KEY (a) REFERENCES p (id) MATCH FULL ON "
                     "UPDATE NO ACTION ON DELETE CASCADE NOT DEFERRABLE)"});
  }
  {
    TC::PrimaryKey pk;
    pk.name = id("pk");
    pk.columns.push_back(id("a"));
    // The flag asks for NOT ENFORCED, which neither target below may write. The option added next
    // is kept by both, with its name and value unquoted.
    pk.modifiers.enforced = false;
    pk.modifiers.with_options.emplace_back("fillfactor", "70");
    // PostgreSQL names a key by its CONSTRAINT name only; MySQL reads the
    // name after the key's word. Neither reads NOT ENFORCED after a key
    // (reported, and left out).
    cases.push_back({"named key without keyword", with(TC(pk)), D::PostgreSQL,
                     "CREATE TABLE t (a INT, CONSTRAINT pk PRIMARY KEY (a) WITH (fillfactor=70))"});
    cases.push_back({"named key without keyword mysql", with(TC(pk)), D::MySQL,
                     "CREATE TABLE t (a INT, PRIMARY KEY pk (a) WITH (fillfactor=70))"});
    // The earlier extras are cleared so that the T-SQL case shows the clustering word alone. Since
    // that word holds a semicolon, a comment takes its place, and the rest of the key is still
    // written.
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
    // The flag asks for KEY, but the expected text says INDEX. MySQL treats the two words as
    // synonyms, so the meaning is unchanged.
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
  // The name does double duty: it labels a failing row, and it must also appear in the error
  // message. The setter is a plain function pointer, so the lambdas in the rows cannot capture
  // anything.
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
  // The same tree is written twice. At the Ignore level the bad word becomes a note inside the
  // statement, and at the Immediate level there is no statement, just an error.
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
    // Searching backwards from position 0 can match nothing but the start of the text, so this
    // asks whether the result begins with ERROR and not whether the word occurs somewhere in it.
    EXPECT_EQ(refused.rfind("ERROR: ", 0), 0u) << row.name << ": " << refused;
    // The message has to say which characteristic was refused, since one constraint can carry
    // several of them.
    EXPECT_NE(refused.find(row.name), std::string::npos) << row.name << ": " << refused;
  }
}

}  // namespace
}  // namespace tarnwick::gen_test
