// The table model made from the caller's schema description.
#include "schema/build_schema.h"
#include "expressions/nodes/data_type.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace tarnwick {
namespace {

using D = DialectType;
using DT = ast::DataType;
using Names = std::vector<std::string>;

// Checks how a caller's ValidationSchema, with types given as free text, becomes a SchemaInfo. The
// helpers column and table fill in the description, build_schema turns it into the model for a
// dialect, and type_at reads one column back as a short string. build_schema returns just the
// model, so a table it could not add shows up only through later lookups.
SchemaColumn column(const char* name, const char* type) {
  SchemaColumn c;
  c.name = name;
  c.type = type;
  return c;
}

SchemaTable table(const char* name, std::vector<SchemaColumn> columns) {
  SchemaTable t;
  t.name = name;
  t.columns = std::move(columns);
  return t;
}

// Gives the name of the type's alternative or, if the lookup fails, the error text, so one string
// comparison covers both outcomes. Parameters such as precision are lost here.
std::string type_at(const SchemaInfo& schema, const char* table, const char* column) {
  ColumnType type = schema.column_type(table, column);
  if (const auto* error = std::get_if<SchemaError>(&type)) return schema_error_text(*error);
  return std::string(std::visit([](const auto& alt) { return alt.kName; }, std::get<DT>(type).value));
}

TEST(BuildSchema, ColumnTypesParsedOrByClass) {
  ValidationSchema schema;
  schema.tables.push_back(
      table("t", {column("i", "BIGINT"), column("d", " decimal(10, 2) "), column("m", "money"),
                  column("n", "Nullable(Int32)"), column("s", "'varchar'"), column("e", ""),
                  column("w", "decimal(("), column("x", "map<int"), column("a", "INT[]")}));
  const SchemaInfo info = build_schema(schema, D::PostgreSQL);
  EXPECT_EQ(type_at(info, "t", "i"), "BigInt");
  // Compared as a whole type because type_at would show just the name. The spaces around the text
  // do not matter, and 10 and 2 are kept as precision and scale.
  EXPECT_EQ(std::get<DT>(info.column_type("t", "d")), DT(DT::Decimal{10, 2}));
  EXPECT_EQ(type_at(info, "t", "m"), "Custom");  // a type name the dialect keeps as written
  EXPECT_EQ(type_at(info, "t", "n"), "Nullable");
  EXPECT_EQ(type_at(info, "t", "a"), "Array");
  // Texts the parser refuses: the coarse type of their class, else UNKNOWN.
  EXPECT_EQ(type_at(info, "t", "s"), "VarChar");
  EXPECT_EQ(type_at(info, "t", "e"), "Unknown");
  EXPECT_EQ(type_at(info, "t", "w"), "Double");
  EXPECT_EQ(type_at(info, "t", "x"), "Map");
  // Columns whose type text was refused are still there, in their original places.
  EXPECT_EQ(std::get<Names>(info.schema_find_table("t")),
            (Names{"i", "d", "m", "n", "s", "e", "w", "x", "a"}));
}

TEST(BuildSchema, TablesUnderTheirNamesSchemaAndAliases) {
  ValidationSchema schema;
  SchemaTable orders = table("Orders", {column("id", "INT")});
  orders.schema = "sales";
  orders.aliases = {"o", "ORDERS", "sales.orders"};  // the last two fold like earlier keys
  schema.tables.push_back(orders);
  schema.tables.push_back(table("o", {column("x", "TEXT")}));  // a key shared with Orders
  const SchemaInfo info = build_schema(schema, D::Snowflake);
  // Snowflake folds unquoted names, so "orders" finds the table described as "Orders" and "ID"
  // finds "id".
  EXPECT_EQ(type_at(info, "orders", "ID"), "Int");
  EXPECT_EQ(type_at(info, "sales.Orders", "id"), "Int");
  EXPECT_EQ(type_at(info, "o", "x"), "Text");  // the later table holds the shared key
  // The later table replaces the entry under "o" as a whole and is not merged with it, so "id" is
  // gone there while "orders" still has it.
  EXPECT_EQ(type_at(info, "o", "id"), "Column not found: id in table o");
}

TEST(BuildSchema, RefusedTablesAreLeftOut) {
  ValidationSchema schema;
  schema.tables.push_back(table("db", {column("a", "INT")}));
  // The order matters: "db" is already a table, so "db.t" cannot be placed below it and is left
  // out, as is the table with the empty name. The first table stays usable.
  schema.tables.push_back(table("db.t", {column("b", "INT")}));
  schema.tables.push_back(table("", {column("c", "INT")}));
  const SchemaInfo info = build_schema(schema, std::nullopt);
  EXPECT_EQ(type_at(info, "db", "a"), "Int");
  EXPECT_EQ(type_at(info, "t", "b"), "Invalid schema structure: Found table at db but expected more levels");
}

}  // namespace
}  // namespace tarnwick
