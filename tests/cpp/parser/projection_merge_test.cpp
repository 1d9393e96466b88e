// Long projection lists, VALUES rows, the WHEN clauses of MERGE, OUTPUT
// lists, INSERT ALL / INSERT FIRST and CREATE INDEX: trees as tables of
// cases, the errors by their text, and round trips through the generator.
// The projection items and their aliases (ClickHouse forms included), each
// with its tree text, are the case file
// tests/data/cases/parser_projection_items.txt.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "expressions/expression.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/generator.h"
#include "parser/parse.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using D = DialectType;
using test_support::tree_text;

// Parses short SQL texts and compares each tree, flattened to one line, with the line written in a
// table of cases. The helpers that flatten WHEN clauses, multi-table inserts and indexes print the
// fields those statements set and leave the expressions inside to tree_text. parsed_items and
// whens_text turn a failed parse into text as well, so a mismatch shows the error in place of the
// tree. The last suite has no expected trees: it writes the tree, reads the result and writes it
// again, in the case's own dialect.
struct TreeCase {
  D dialect;
  const char* sql;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of TreeCase; without it a failing case is shown as raw bytes.
void PrintTo(const TreeCase& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

struct ErrorCase {
  D dialect;
  const char* sql;
  // Searched for inside the error text, so it need not be the whole message.
  const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

// The projection items of a SELECT joined by " | ".
std::string items_text(const Expression& e) {
  const auto* select = e.get_if<Kind::Select>();
  if (!select) return "not a select: " + tree_text(e);
  std::string out;
  for (const auto& item : select->expressions) {
    if (!out.empty()) out += " | ";
    out += tree_text(item);
  }
  return out;
}

std::string parsed_items(std::string_view sql, D dialect) {
  auto r = parse_one_sql(sql, dialect);
  if (!r.ok()) return "error: " + r.error().message;
  return items_text(*r);
}

std::string error_of(std::string_view sql, D dialect) {
  auto r = parse_sql(sql, dialect);
  // Success has a fixed word of its own, so a test can require failure by comparing with "parsed"
  // and leave the message open.
  if (r.ok()) return "parsed";
  return r.error().message;
}

std::string sql_of(const Expression& e, D dialect) {
  auto r = generate_sql(dialect_for_type(dialect), e);
  // The "ERROR" mark is what the round-trip test searches for, so the two have to change together.
  return r.ok() ? *r : "ERROR: " + r.error().to_string();
}

std::string list_text(const std::vector<Expression>& items) {
  std::string out;
  for (const auto& e : items) {
    if (!out.empty()) out += ", ";
    out += tree_text(e);
  }
  return out;
}

// One WHEN clause: "matched|not matched [by source|by target] [and C] then A",
// the action A as its tree text.
std::string when_text(const Expression& e) {
  const auto& w = e.get<Kind::When>();
  std::string out = w.matched && w.matched->get<Kind::Boolean>().value_ ? "matched" : "not matched";
  // Three states: unset for a clause without BY, true for BY SOURCE, false for BY TARGET. So "WHEN
  // NOT MATCHED" and "WHEN NOT MATCHED BY TARGET" stay two different texts.
  if (w.source) out += w.source->get<Kind::Boolean>().value_ ? " by source" : " by target";
  if (w.condition) out += " and " + tree_text(*w.condition);
  return out + " then " + tree_text(w.then);
}

// The branches of INSERT ALL / FIRST and the kind of its source.
std::string multitable_text(const Expression& e) {
  const auto& m = e.get<Kind::MultitableInserts>();
  std::string out = m.kind;
  if (m.overwrite) out += " overwrite";
  for (const auto& b : m.expressions) {
    // Each branch is a ConditionalInsert around an Insert, even in INSERT ALL without conditions;
    // there neither `expression` nor `else_` is set, and the branch starts at "into".
    const auto& ci = b.get<Kind::ConditionalInsert>();
    out += " [";
    if (ci.expression) out += "when " + tree_text(*ci.expression) + " ";
    if (ci.else_) out += "else ";
    const auto& ins = ci.this_.get<Kind::Insert>();
    out += "into " + ins.table.name.name;
    if (!ins.columns.empty()) {
      out += " (";
      for (std::size_t i = 0; i < ins.columns.size(); ++i) out += (i ? ", " : "") + ins.columns[i].name;
      out += ")";
    }
    for (const auto& row : ins.values) out += " values (" + list_text(row) + ")";
    out += "]";
  }
  if (m.source) out += " source=" + std::string(kind_name(m.source->kind()));
  return out;
}

// DESC and ASC are separate flags, so a written ASC differs from no order at all. `nulls_first` is
// unset when no placement was read: "a DESC NULLS LAST" has desc true and nulls_first false, while
// a plain "a" gives an empty text.
std::string sort_text(bool desc, bool asc, const std::optional<bool>& nulls_first) {
  std::string out;
  if (desc) out += " DESC";
  if (asc) out += " ASC";
  if (nulls_first) out += *nulls_first ? " NULLS FIRST" : " NULLS LAST";
  return out;
}

// The fields of CREATE INDEX that are set.
std::string index_text(const Expression& e) {
  // Statements kept as text are handled first, since get<Kind::CreateIndex>() below needs a root
  // of that kind. The leading word tells which node holds the text.
  if (const auto* c = e.get_if<Kind::Command>()) return "Command " + c->this_;
  if (const auto* r = e.get_if<Kind::Raw>()) return "Raw " + r->sql;
  const auto& ix = e.get<Kind::CreateIndex>();
  std::string out = "name=" + ix.name.name + " table=";
  if (ix.table.schema) out += ix.table.schema->name + ".";
  out += ix.table.name.name;
  if (ix.unique) out += " unique";
  if (ix.concurrently) out += " concurrently";
  if (ix.if_not_exists) out += " if_not_exists";
  if (ix.using_) out += " using=" + *ix.using_;
  if (ix.clustered) out += " kind=" + *ix.clustered;
  // Plain column keys are in `columns`; keys that are expressions or have a prefix length are in
  // `key_parts`. "(a, b DESC)" gives columns=[a, b DESC], while "(lower(a), b + 1 DESC)" gives
  // key_parts alone. Each list is printed whenever it is filled, so a tree that filled both by
  // mistake would not match its case.
  if (!ix.columns.empty()) {
    out += " columns=[";
    for (std::size_t i = 0; i < ix.columns.size(); ++i) {
      const auto& c = ix.columns[i];
      out += (i ? ", " : "") + c.column.name;
      if (c.opclass) out += " " + *c.opclass;
      out += sort_text(c.desc, c.asc, c.nulls_first);
    }
    out += "]";
  }
  if (!ix.key_parts.empty()) {
    out += " key_parts=[";
    for (std::size_t i = 0; i < ix.key_parts.size(); ++i) {
      const auto& k = ix.key_parts[i];
      out += (i ? ", " : "") + tree_text(k.expression);
      // The length is held as text and printed right after the key: MySQL's "name(10)" is an
      // identifier key with prefix 10, giving Identifier(name="name")(10), not a function call.
      if (k.prefix_length) out += "(" + *k.prefix_length + ")";
      if (k.opclass) out += " " + *k.opclass;
      out += sort_text(k.desc, k.asc, k.nulls_first);
    }
    out += "]";
  }
  if (!ix.include_columns.empty()) {
    out += " include=[";
    for (std::size_t i = 0; i < ix.include_columns.size(); ++i)
      out += (i ? ", " : "") + ix.include_columns[i].name;
    out += "]";
  }
  for (const auto& [k, v] : ix.with_options) out += " with " + k + "=" + v;
  if (ix.where_clause) out += " where=" + tree_text(*ix.where_clause);
  if (ix.on_filegroup) out += " on=" + *ix.on_filegroup;
  return out;
}

// ------------------------------------------------------------ projection

TEST(Projection, LongListsGiveTheSameItemsAsShortOnes) {
  // 200 items lie beyond the 128-token threshold where the list is sized up
  // front; the items must be those of the same list read item by item.
  std::string sql = "SELECT ";
  // Each item is 12 tokens, so with the commas between them the 200 items make 2599 tokens. An
  // item also has two commas of its own, one in the call and one in the brackets: the list has 200
  // items only if just the outer commas divide it.
  for (int i = 0; i < 200; ++i) {
    if (i) sql += ", ";
    sql += "f(a" + std::to_string(i) + ", [1, 2]) AS c" + std::to_string(i);
  }
  sql += " FROM t";
  auto r = parse_one_sql(sql, D::Generic);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  const auto& items = r->get<Kind::Select>().expressions;
  ASSERT_EQ(items.size(), 200u);
  // The last item is compared with the same item parsed alone, a list well under the threshold; an
  // item cut or shifted in the long list would differ from it.
  EXPECT_EQ(tree_text(items[199]), parsed_items("SELECT f(a199, [1, 2]) AS c199 FROM t", D::Generic));
}

// ---------------------------------------------------------------- VALUES

class ValuesRows : public ::testing::TestWithParam<TreeCase> {};

TEST_P(ValuesRows, ReadAsExpected) {
  const TreeCase& c = GetParam();
  auto r = parse_one_sql(c.sql, c.dialect);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  const auto* insert = r->get_if<Kind::Insert>();
  ASSERT_NE(insert, nullptr);
  std::string out;
  for (const auto& row : insert->values) {
    // Rows run into one list with no mark between them, so a case with two rows would not show
    // where the first ended; the cases here have one row each.
    for (const auto& v : row) {
      if (!out.empty()) out += " | ";
      out += tree_text(v);
    }
  }
  EXPECT_EQ(out, c.expected) << c.sql;
}

// DEFAULT is a Var in upper case however it was written. The comma before ")" is dropped and adds
// no empty value. A comment after a value stays with it, in two forms: a literal is wrapped in
// Annotated, while a column holds the comment in its own trailing_comments. An alias inside a row
// is kept as an Alias node.
INSTANTIATE_TEST_SUITE_P(
    Rows, ValuesRows,
    ::testing::Values(TreeCase{D::Generic, "INSERT INTO t VALUES (1, DEFAULT, 'x')",
                               "1 | Var(\"DEFAULT\") | 'x'"},
                      TreeCase{D::Generic, "INSERT INTO t VALUES (1, default)", "1 | Var(\"DEFAULT\")"},
                      TreeCase{D::Generic, "INSERT INTO t VALUES (1, 2,)", "1 | 2"},
                      TreeCase{D::Generic, "INSERT INTO t VALUES (1 /* c */, a /* d */)",
                               "Annotated(1, trailing_comments=[\"/* c */\"]) | Column(name=a, "
                               "trailing_comments=[\"/* d */\"])"},
                      TreeCase{D::Generic, "INSERT INTO t VALUES (1 AS x)", "Alias(1, alias=x)"}));

// ------------------------------------------------------------ MERGE WHEN

std::string whens_text(std::string_view tail, D dialect = D::Generic) {
  // Puts the same MERGE head before each tail, so the cases hold only WHEN clauses. The head
  // parses by itself: an empty tail gives "no whens", not an error.
  const std::string sql = "MERGE INTO t USING s ON t.id = s.id " + std::string(tail);
  auto r = parse_one_sql(sql, dialect);
  if (!r.ok()) return "error: " + r.error().message;
  const auto& merge = r->get<Kind::Merge>();
  if (!merge.whens) return "no whens";
  std::string out;
  for (const auto& w : merge.whens->get<Kind::Whens>().expressions) {
    if (!out.empty()) out += " | ";
    out += when_text(w);
  }
  return out;
}

class MergeWhens : public ::testing::TestWithParam<TreeCase> {};

TEST_P(MergeWhens, ReadAsExpected) {
  const TreeCase& c = GetParam();
  EXPECT_EQ(whens_text(c.sql, c.dialect), c.expected) << c.sql;
}

// An action with nothing after it is a bare Var; otherwise it is a Tuple whose first element is
// that Var, followed by the parts in order. "INSERT (a, b) VALUES (1, DEFAULT)" has three
// elements, "INSERT VALUES (1, 2)" only two, as the column list is left out rather than left
// empty. Unqualified targets are Identifiers, qualified ones are columns such as t.a. "UPDATE *"
// gives the same tree as "UPDATE SET *", and "NOT BY SOURCE" reads as "NOT MATCHED BY SOURCE".
INSTANTIATE_TEST_SUITE_P(
    Clauses, MergeWhens,
    ::testing::Values(
        TreeCase{D::Generic, "WHEN MATCHED THEN DELETE", "matched then Var(\"DELETE\")"},
        TreeCase{D::Generic, "WHEN NOT MATCHED BY SOURCE AND t.x > 0 THEN DELETE",
                 "not matched by source and Gt(left=t.x, right=0) then Var(\"DELETE\")"},
        TreeCase{D::Generic, "WHEN NOT MATCHED BY TARGET THEN INSERT (a, b) VALUES (1, DEFAULT)",
                 "not matched by target then Tuple(expressions=[Var(\"INSERT\"), "
                 "Tuple(expressions=[Identifier(name=\"a\"), Identifier(name=\"b\")]), Tuple(expressions=[1, "
                 "Var(\"DEFAULT\")])])"},
        TreeCase{D::Generic, "WHEN NOT MATCHED THEN INSERT (t.a) VALUES (s.a)",
                 "not matched then Tuple(expressions=[Var(\"INSERT\"), Tuple(expressions=[t.a]), "
                 "Tuple(expressions=[s.a])])"},
        TreeCase{D::Databricks, "WHEN NOT MATCHED THEN INSERT *",
                 "not matched then Tuple(expressions=[Var(\"INSERT\"), Star])"},
        TreeCase{D::BigQuery, "WHEN NOT MATCHED THEN INSERT ROW",
                 "not matched then Tuple(expressions=[Var(\"INSERT\"), Var(\"ROW\")])"},
        TreeCase{D::Generic, "WHEN NOT MATCHED THEN INSERT VALUES (1, 2)",
                 "not matched then Tuple(expressions=[Var(\"INSERT\"), Tuple(expressions=[1, 2])])"},
        TreeCase{D::Generic, "WHEN MATCHED THEN UPDATE SET a = 1, t.b = 2 WHERE c",
                 "matched then Tuple(expressions=[Var(\"UPDATE\"), "
                 "Tuple(expressions=[Eq(left=Identifier(name=\"a\"), right=1), Eq(left=t.b, right=2)]), "
                 "Where(...)])"},
        TreeCase{D::Databricks, "WHEN MATCHED THEN UPDATE SET *",
                 "matched then Tuple(expressions=[Var(\"UPDATE\"), Star])"},
        TreeCase{D::Databricks, "WHEN MATCHED THEN UPDATE *",
                 "matched then Tuple(expressions=[Var(\"UPDATE\"), Star])"},
        TreeCase{D::Generic, "WHEN MATCHED THEN DO NOTHING", "matched then Var(\"DO NOTHING\")"},
        TreeCase{D::Generic, "WHEN MATCHED THEN DELETE WHERE x = 1",
                 "matched then Tuple(expressions=[Var(\"DELETE\"), Where(...)])"},
        TreeCase{D::Generic, "WHEN NOT BY SOURCE THEN DELETE", "not matched by source then Var(\"DELETE\")"},
        TreeCase{D::Generic, "WHEN MATCHED THEN UPDATE SET a = 1 WHEN NOT MATCHED THEN INSERT (a) VALUES (1)",
                 "matched then Tuple(expressions=[Var(\"UPDATE\"), "
                 "Tuple(expressions=[Eq(left=Identifier(name=\"a\"), right=1)])]) | not matched then "
                 "Tuple(expressions=[Var(\"INSERT\"), Tuple(expressions=[Identifier(name=\"a\")]), "
                 "Tuple(expressions=[1])])"},
        TreeCase{D::Generic, "", "no whens"}));

class MergeErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(MergeErrors, FailWithTheirText) {
  const ErrorCase& c = GetParam();
  const std::string got = whens_text(c.sql, c.dialect);
  // The parse must fail: without this check, a message that happened to appear in a tree's text
  // would count.
  EXPECT_EQ(got.rfind("error: ", 0), 0u) << c.sql << " -> " << got;
  EXPECT_NE(got.find(c.message), std::string::npos) << c.sql << " -> " << got;
}

// One message covers a clause that stops short and one that goes on with the wrong token: "WHEN
// MATCHED" and "WHEN MATCHED UPDATE ..." both miss THEN, and an action that is absent or a comma
// gives one text. A dot with no name after it is refused in INSERT columns and in SET targets
// alike.
INSTANTIATE_TEST_SUITE_P(
    Clauses, MergeErrors,
    ::testing::Values(
        ErrorCase{D::Generic, "WHEN MATCHED UPDATE SET a = 1", "Expected THEN in WHEN clause"},
        ErrorCase{D::Generic, "WHEN MATCHED", "Expected THEN in WHEN clause"},
        ErrorCase{D::Generic, "WHEN NOT MATCHED THEN INSERT (t.) VALUES (1)",
                  "Expected column name after dot in MERGE INSERT"},
        ErrorCase{D::Generic, "WHEN MATCHED THEN UPDATE SET t. = 1", "Expected column name after dot"},
        ErrorCase{D::Generic, "WHEN MATCHED THEN DO", "Expected NOTHING after DO"},
        ErrorCase{D::Generic, "WHEN MATCHED THEN", "Expected INSERT, UPDATE, DELETE, or action keyword"},
        ErrorCase{D::Generic, "WHEN MATCHED THEN ,", "Expected INSERT, UPDATE, DELETE, or action keyword"},
        // A target without "= value" would be lost: it is refused.
        ErrorCase{D::Generic, "WHEN MATCHED THEN UPDATE SET a, b = 2", "Expected Eq, got Comma"}));

// ---------------------------------------------------------------- OUTPUT

TEST(OutputList, ItemsAliasesAndInto) {
  // INTO follows the aliased column, so the reader has to take old_name as the alias and end the
  // list there: two columns, then the table audit_log.
  auto r = parse_one_sql(
      "INSERT INTO t OUTPUT inserted.id, deleted.name AS old_name INTO audit_log VALUES (1)", D::TSQL);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  const auto& out = r->get<Kind::Insert>().output;
  ASSERT_TRUE(out.has_value());
  ASSERT_EQ(out->columns.size(), 2u);
  EXPECT_EQ(tree_text(out->columns[1]), "Alias(deleted.name, alias=old_name)");
  ASSERT_TRUE(out->into_table.has_value());
  EXPECT_EQ(tree_text(*out->into_table), "audit_log");

  // MERGE keeps its OUTPUT list in `returning`, as a Returning node, where INSERT has an `output`
  // field; the target is `into` here and `into_table` there. It may be a table variable, whose "@"
  // stays in the tree.
  auto m = parse_one_sql(
      "MERGE INTO t USING s ON t.id = s.id WHEN MATCHED THEN DELETE OUTPUT deleted.* INTO @log", D::TSQL);
  ASSERT_TRUE(m.ok()) << m.error().to_string();
  ASSERT_TRUE(m->get<Kind::Merge>().returning.has_value());
  const auto& returning = m->get<Kind::Merge>().returning->get<Kind::Returning>();
  EXPECT_EQ(list_text(returning.expressions), "Star(table=deleted)");
  ASSERT_TRUE(returning.into.has_value());
  EXPECT_EQ(tree_text(*returning.into), "@log");

  // A comma with no item after it is refused here, unlike the one at the end of a VALUES row. Only
  // the failure is required, not its text.
  EXPECT_NE(error_of("INSERT INTO t OUTPUT a, VALUES (1)", D::TSQL), "parsed");
}

// ------------------------------------------------------- INSERT ALL / FIRST

class MultitableInserts : public ::testing::TestWithParam<TreeCase> {};

TEST_P(MultitableInserts, ReadAsExpected) {
  const TreeCase& c = GetParam();
  auto r = parse_one_sql(c.sql, c.dialect);
  ASSERT_TRUE(r.ok()) << c.sql << " -> " << r.error().to_string();
  EXPECT_EQ(multitable_text(*r), c.expected) << c.sql;
}

// A branch's condition, ELSE and columns are optional, and so is THEN: "WHEN x > 1 INTO t1" is
// read as a condition and its branch. Keywords may be in lower case, but the kind is stored as
// "ALL" or "FIRST". INSERT ALL with no INTO at all still parses, into a node with no branches and
// its source.
INSTANTIATE_TEST_SUITE_P(
    Branches, MultitableInserts,
    ::testing::Values(
        TreeCase{D::Oracle, "INSERT ALL INTO t1 VALUES (1) INTO t2 (a, b) VALUES (2, 3) SELECT 1 FROM dual",
                 "ALL [into t1 values (1)] [into t2 (a, b) values (2, 3)] source=Select"},
        TreeCase{
            D::Oracle,
            "INSERT FIRST WHEN x > 1 THEN INTO t1 VALUES (x) ELSE INTO t2 VALUES (x) SELECT x FROM s",
            "FIRST [when Gt(left=x, right=1) into t1 values (x)] [else into t2 values (x)] source=Select"},
        TreeCase{D::Oracle, "insert all into t1 select 1 from dual", "ALL [into t1] source=Select"},
        TreeCase{D::Oracle, "INSERT ALL WHEN x > 1 INTO t1 SELECT x FROM s",
                 "ALL [when Gt(left=x, right=1) into t1] source=Select"},
        TreeCase{D::Snowflake, "INSERT OVERWRITE ALL INTO t1 SELECT 1",
                 "ALL overwrite [into t1] source=Select"},
        TreeCase{D::Oracle, "INSERT ALL SELECT 1 FROM dual", "ALL source=Select"}));

// ---------------------------------------------------------- CREATE INDEX

class CreateIndexes : public ::testing::TestWithParam<TreeCase> {};

TEST_P(CreateIndexes, ReadAsExpected) {
  const TreeCase& c = GetParam();
  auto r = parse_one_sql(c.sql, c.dialect);
  ASSERT_TRUE(r.ok()) << c.sql << " -> " << r.error().to_string();
  EXPECT_EQ(index_text(*r), c.expected) << c.sql;
}

// The name may be absent after IF NOT EXISTS and is then empty. A qualified key t.a keeps just the
// column name, and NULLS without FIRST or LAST sets nothing. Brackets come off a plain filegroup
// ([PRIMARY] gives PRIMARY), but stay inside a partition scheme's argument: ps([col]) is kept as
// it is. A columnstore index without keys prints neither key list. The ClickHouse forms become
// Command text, whose spacing can differ from the SQL, as in "set ( 'it''s' )".
INSTANTIATE_TEST_SUITE_P(
    Statements, CreateIndexes,
    ::testing::Values(
        TreeCase{D::PostgreSQL,
                 "CREATE UNIQUE INDEX CONCURRENTLY IF NOT EXISTS idx ON t USING btree (a DESC NULLS LAST, b) "
                 "INCLUDE (c) WITH (fillfactor = 70) WHERE a > 0",
                 "name=idx table=t unique concurrently if_not_exists using=btree columns=[a DESC NULLS LAST, "
                 "b] include=[c] with fillfactor=70 where=Gt(left=a, right=0)"},
        TreeCase{D::PostgreSQL, "CREATE INDEX IF NOT EXISTS ON t (a)",
                 "name= table=t if_not_exists columns=[a]"},
        TreeCase{D::MySQL, "CREATE INDEX i ON t (a, b DESC)", "name=i table=t columns=[a, b DESC]"},
        TreeCase{D::MySQL, "CREATE INDEX i ON t (name(10), (lower(x)))",
                 "name=i table=t key_parts=[Identifier(name=\"name\")(10), Paren(Lower(x))]"},
        TreeCase{D::TSQL, "CREATE NONCLUSTERED INDEX i ON t (a) INCLUDE (b, c) ON [PRIMARY]",
                 "name=i table=t kind=NONCLUSTERED columns=[a] include=[b, c] on=PRIMARY"},
        TreeCase{D::TSQL, "CREATE INDEX i ON t (a) ON ps(col)", "name=i table=t columns=[a] on=ps(col)"},
        TreeCase{D::TSQL, "CREATE INDEX i ON t (a) ON ps([col])", "name=i table=t columns=[a] on=ps([col])"},
        TreeCase{D::TSQL, "CREATE CLUSTERED COLUMNSTORE INDEX i ON t",
                 "name=i table=t kind=CLUSTERED COLUMNSTORE"},
        TreeCase{D::ClickHouse, "CREATE INDEX i ON db.t x TYPE minmax GRANULARITY 4",
                 "Command CREATE INDEX i ON db.t x TYPE minmax GRANULARITY 4"},
        // A string inside the kept text has its quotes doubled.
        TreeCase{D::ClickHouse, "CREATE INDEX i ON t x TYPE set('it''s') GRANULARITY 1",
                 "Command CREATE INDEX i ON t x TYPE set ( 'it''s' ) GRANULARITY 1"},
        TreeCase{D::PostgreSQL, "CREATE INDEX i ON t (a text_pattern_ops ASC NULLS FIRST)",
                 "name=i table=t columns=[a text_pattern_ops ASC NULLS FIRST]"},
        TreeCase{D::PostgreSQL, "CREATE INDEX i ON t (a pg_catalog.text_ops)",
                 "name=i table=t columns=[a pg_catalog.text_ops]"},
        TreeCase{D::PostgreSQL, "CREATE INDEX i ON t (a \"My Ops\")",
                 "name=i table=t columns=[a \"My Ops\"]"},
        TreeCase{D::PostgreSQL, "CREATE INDEX i ON t (t.a)", "name=i table=t columns=[a]"},
        // An expression key is kept whole, never reduced to a made-up name.
        TreeCase{D::PostgreSQL, "CREATE INDEX i ON t (lower(a), b + 1 DESC)",
                 "name=i table=t key_parts=[Lower(a), Add(left=b, right=1) DESC]"},
        TreeCase{D::PostgreSQL, "CREATE INDEX i ON t (a NULLS)", "name=i table=t columns=[a]"},
        TreeCase{D::Hive, "CREATE INDEX i ON TABLE t (a)", "name=i table=t columns=[a]"},
        // Clauses the index node cannot hold keep the statement as text.
        TreeCase{D::Hive, "CREATE INDEX i ON TABLE t (a) AS 'COMPACT' WITH DEFERRED REBUILD",
                 "Raw CREATE INDEX i ON TABLE t (a) AS 'COMPACT' WITH DEFERRED REBUILD"}));

// ------------------------------------------------------------ round trips

struct RoundTrip {
  D dialect;
  const char* sql;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

class RoundTrips : public ::testing::TestWithParam<RoundTrip> {};

// Parse, write, parse again: writing the second tree gives the same text.
TEST_P(RoundTrips, KeepTheirTree) {
  const RoundTrip& c = GetParam();
  auto first = parse_one_sql(c.sql, c.dialect);
  ASSERT_TRUE(first.ok()) << first.error().to_string();
  const std::string written = sql_of(*first, c.dialect);
  auto second = parse_one_sql(written, c.dialect);
  ASSERT_TRUE(second.ok()) << written << " -> " << second.error().to_string();
  // Compared with the first writing, not with c.sql, so the generator may normalize case and
  // spacing. This shows that the written text is stable; what is read from the input is the
  // business of the tree suites above.
  EXPECT_EQ(sql_of(*second, c.dialect), written);
  // No case may contain the word ERROR itself, since any occurrence in the written text fails.
  EXPECT_EQ(written.find("ERROR"), std::string::npos) << written;
}

// In 'it''s' the doubled quote has to be written doubled again: a single one would end the string
// early on the second parse. The MySQL case puts a prefix length beside an expression key, and
// both must come back as the same kind of key. The last case has stars as operands, before "/" and
// IN, and one with APPLY, within a single SELECT list.
INSTANTIATE_TEST_SUITE_P(
    Statements, RoundTrips,
    ::testing::Values(
        RoundTrip{
            D::Generic,
            "MERGE INTO t USING s ON t.id = s.id WHEN MATCHED AND s.x > 0 THEN UPDATE SET a = s.a, b = 2 "
            "WHEN NOT MATCHED THEN INSERT (a, b) VALUES (s.a, DEFAULT) WHEN NOT MATCHED BY SOURCE THEN "
            "DELETE"},
        RoundTrip{D::Databricks,
                  "MERGE INTO t USING s ON t.id = s.id WHEN MATCHED THEN UPDATE SET * WHEN NOT MATCHED THEN "
                  "INSERT *"},
        RoundTrip{D::BigQuery, "MERGE INTO t USING s ON t.id = s.id WHEN NOT MATCHED THEN INSERT ROW"},
        RoundTrip{D::PostgreSQL, "MERGE INTO t USING s ON t.id = s.id WHEN MATCHED THEN DO NOTHING"},
        RoundTrip{D::PostgreSQL,
                  "CREATE UNIQUE INDEX IF NOT EXISTS i ON t USING btree (a DESC NULLS LAST, b) INCLUDE (c) "
                  "WHERE a > 0"},
        RoundTrip{D::PostgreSQL, "CREATE INDEX i ON t (lower(a), b text_pattern_ops)"},
        RoundTrip{D::MySQL, "CREATE INDEX i ON t (name(10), (lower(x)))"},
        RoundTrip{D::TSQL, "CREATE NONCLUSTERED INDEX i ON t (a) INCLUDE (b)"},
        RoundTrip{D::Hive, "CREATE INDEX i ON TABLE t (a, b)"},
        RoundTrip{D::ClickHouse, "CREATE INDEX i ON t x TYPE set('it''s') GRANULARITY 1"},
        RoundTrip{D::ClickHouse, "SELECT * / 2, * IN (1, 2), * APPLY(sum) FROM t"}));

}  // namespace
}  // namespace tarnwick
