// The schema model: adding tables, finding them by full or partial dotted
// names, column types and the texts of the lookup errors.
#include "schema/schema_info.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "expressions/nodes/data_type.h"

namespace tarnwick {
namespace {

using D = DialectType;
using DT = ast::DataType;
using Names = std::vector<std::string>;

// Checks SchemaInfo: how tables are added under dotted names, how full or partial names find them,
// and how names fold by dialect. The helpers columns, schema_of and lookup make typed columns,
// fill a schema and turn a lookup's result into one string, so that hits and errors can share a
// table of cases. The path decides the structure: each part before the last is a namespace, and a
// name cannot be both namespace and table. The order in which tables are added therefore matters
// in several tests.
std::vector<TypedName> columns(std::initializer_list<const char*> names) {
  std::vector<TypedName> out;
  for (const char* name : names) out.emplace_back(name, DT(DT::Int{}));
  return out;
}

// Gives each table the columns a and b. A refused table is reported with EXPECT because
// googletest's ASSERT macros need a function returning void; the schema is then returned without
// that table.
SchemaInfo schema_of(std::initializer_list<const char*> tables, std::optional<D> dialect = std::nullopt) {
  SchemaInfo schema(dialect);
  for (const char* table : tables)
    EXPECT_FALSE(schema.add_table(table, columns({"a", "b"})).has_value()) << table;
  return schema;
}

// The text of a lookup's error, or "found: " and the columns.
std::string lookup(const SchemaInfo& schema, std::string_view name) {
  // An error becomes its message, and a hit lists the columns in stored order after "found:", as
  // in "found: a b".
  TableColumns found = schema.schema_find_table(name);
  if (const auto* error = std::get_if<SchemaError>(&found)) return schema_error_text(*error);
  std::string out = "found:";
  for (const auto& column : std::get<Names>(found)) out += " " + column;
  return out;
}

TEST(SchemaInfo, LookupsByWholeNameParts) {
  struct Case {
    std::vector<const char*> tables;
    const char* name;
    const char* result;
  };
  // A shorter name is matched against the end of the stored paths, part by part: "db.t" finds
  // cat.db.t, but "b.t" does not find db.t. A name longer than the stored path, such as "x.db.t"
  // over db.t, finds nothing. Two paths with the same ending make "t" ambiguous, and "db2.t"
  // settles it.
  const std::vector<Case> cases = {
      {{"db.t"}, "db.t", "found: a b"},
      {{"db.t"}, "x.db.t", "Table not found: x.db.t"},
      // One table ends with the name: it is found, not ambiguous.
      {{"db.t"}, "t", "found: a b"},
      {{"cat.db.t"}, "db.t", "found: a b"},
      {{"db1.t", "db2.t"}, "t", "Ambiguous table: t matches multiple tables: multiple matches"},
      {{"db1.t", "db2.t"}, "db2.t", "found: a b"},
      // A name matches whole parts only: t and ta are no part of tab.
      {{"tab"}, "t", "Table not found: t"},
      {{"tab"}, "ta", "Table not found: ta"},
      {{"tab"}, "tabs", "Table not found: tabs"},
      {{"db.t"}, "b.t", "Table not found: b.t"},
      // A whole stored path wins over longer paths ending like it.
      {{"t", "db.t"}, "t", "found: a b"},
      {{"db.t"}, "", "Table not found: "},
      {{"db.t"}, "DB.T", "found: a b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " over " + c.tables.front());
    SchemaInfo schema(std::nullopt);
    for (const char* table : c.tables) ASSERT_FALSE(schema.add_table(table, columns({"a", "b"})));
    EXPECT_EQ(lookup(schema, c.name), c.result);
  }
}

TEST(SchemaInfo, NamesFoldByDialect) {
  // Unquoted Db.T is stored as DB.T and its columns as A and B. Quoted "DB"."T" matches that
  // exactly, while quoted "db"."t" keeps its lower case and misses. The error repeats the name as
  // the caller wrote it, quotes included.
  SchemaInfo snowflake = schema_of({"Db.T"}, D::Snowflake);
  EXPECT_EQ(lookup(snowflake, "db.t"), "found: A B");
  EXPECT_EQ(lookup(snowflake, "\"DB\".\"T\""), "found: A B");
  EXPECT_EQ(lookup(snowflake, "\"db\".\"t\""), "Table not found: \"db\".\"t\"");

  // BigQuery keeps an unquoted table path as written, lower-cases columns.
  SchemaInfo bigquery(D::BigQuery);
  ASSERT_FALSE(bigquery.add_table("Proj.T", columns({"Col"})));
  EXPECT_EQ(lookup(bigquery, "Proj.T"), "found: col");
  EXPECT_EQ(lookup(bigquery, "proj.t"), "Table not found: proj.t");
  // Just the column is folded, COL to col; the table path must still be given as "Proj.T".
  EXPECT_TRUE(bigquery.has_column("Proj.T", "COL"));

  // The second argument false turns folding off, so T and t are different names and the column
  // stays A.
  SchemaInfo plain(std::nullopt, false);
  ASSERT_FALSE(plain.add_table("T", columns({"A"})));
  EXPECT_EQ(lookup(plain, "t"), "Table not found: t");
  EXPECT_EQ(lookup(plain, "T"), "found: A");
}

TEST(SchemaInfo, StructureErrors) {
  // A table under a name that a namespace held replaces it.
  SchemaInfo replaced = schema_of({"db.t", "db"});
  // Adding "db" discarded the namespace with its table t. The search for "db.t" now meets a table
  // where it needs a level to go down, which is reported differently from a plain miss.
  EXPECT_EQ(lookup(replaced, "db.t"), "Invalid schema structure: Found table at db but expected more levels");
  EXPECT_EQ(lookup(replaced, "db"), "found: a b");
  // The depth follows the present contents: it was 2 with db.t alone and is 1 once db is a table.
  EXPECT_EQ(replaced.depth(), 1u);

  SchemaInfo schema = schema_of({"db.t"});
  // The opposite order to the case above: an existing table is not turned into a namespace, so the
  // new path is refused.
  const auto refused = schema.add_table("db.t.x", columns({"a"}));
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(schema_error_text(*refused),
            "Invalid schema structure: Expected namespace at db.t but found table");
  // A refused add leaves the existing table as it was.
  EXPECT_EQ(lookup(schema, "db.t"), "found: a b");

  const auto empty = schema.add_table("", columns({"a"}));
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(schema_error_text(*empty), "Invalid schema structure: Table name cannot be empty");
}

TEST(SchemaInfo, ColumnsKeepTheirOrderAndLastType) {
  SchemaInfo schema(std::nullopt);
  // "a" is given twice with different types. The list of names keeps both, in order, while the
  // type lookup has one entry per name and the last one wins: Text, not Int.
  ASSERT_FALSE(schema.add_table("t", {{"a", DT(DT::Int{})}, {"B", DT(DT::Date{})}, {"a", DT(DT::Text{})}}));
  EXPECT_EQ(lookup(schema, "t"), "found: a b a");
  EXPECT_EQ(std::get<DT>(schema.column_type("t", "A")), DT(DT::Text{}));
  EXPECT_EQ(std::get<DT>(schema.column_type("T", "b")), DT(DT::Date{}));
  // The name is folded for the search, but the message shows "Z" as it was asked for.
  EXPECT_EQ(schema_error_text(std::get<SchemaError>(schema.column_type("t", "Z"))),
            "Column not found: Z in table t");
  EXPECT_EQ(schema_error_text(std::get<SchemaError>(schema.column_type("u", "a"))), "Table not found: u");
  EXPECT_FALSE(schema.has_column("t", "z"));
}

TEST(SchemaInfo, DepthArgsAndTablesWithColumn) {
  SchemaInfo empty(std::nullopt);
  EXPECT_TRUE(empty.is_empty());
  EXPECT_EQ(empty.depth(), 0u);
  EXPECT_EQ(empty.supported_table_args(), Names{});
  // The arguments run from the table outwards, one for each level of the deepest path. They end at
  // three: "w.c.db.t" has four parts and still gives this, db, catalog, and the shallower "t"
  // beside it changes nothing.
  const struct {
    std::vector<const char*> tables;
    Names args;
  } cases[] = {
      {{"t"}, {"this"}},
      {{"db.t"}, {"this", "db"}},
      {{"c.db.t"}, {"this", "db", "catalog"}},
      {{"w.c.db.t", "t"}, {"this", "db", "catalog"}},
  };
  for (const auto& c : cases) {
    SchemaInfo schema(std::nullopt);
    for (const char* table : c.tables) ASSERT_FALSE(schema.add_table(table, columns({"a"})));
    EXPECT_EQ(schema.supported_table_args(), c.args) << c.tables.front();
    EXPECT_FALSE(schema.is_empty());
  }

  SchemaInfo flat(std::nullopt);
  ASSERT_FALSE(flat.add_table("t1", columns({"a", "b"})));
  ASSERT_FALSE(flat.add_table("t2", columns({"b", "c"})));
  ASSERT_FALSE(flat.add_table("db.t3", columns({"b"})));
  // "B" is folded before the search. db.t3 also has a column b, but it lies inside a namespace and
  // is not reported.
  EXPECT_EQ(flat.tables_with_column("B"), (Names{"t1", "t2"}));  // top-level tables only
  EXPECT_EQ(flat.tables_with_column("a"), (Names{"t1"}));
  EXPECT_EQ(flat.tables_with_column("d"), Names{});
}

}  // namespace
}  // namespace tarnwick
