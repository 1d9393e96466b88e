// The schema views of type annotation: local tables over an outer schema.
#include "optimizer/annotation_schemas.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "schema/schema_info.h"

namespace tarnwick {
namespace {

using D = DialectType;
using DT = ast::DataType;
using Names = std::vector<std::string>;

std::string type_or_error(const SchemaLookup& schema, std::string_view table, std::string_view column) {
  ColumnType found = schema.column_type(table, column);
  if (const auto* error = std::get_if<SchemaError>(&found)) return schema_error_text(*error);
  return std::string(std::visit([](const auto& alt) { return alt.kName; }, std::get<DT>(found).value));
}

TEST(TypeAnnotationSchema, LocalTablesFoldAndShadow) {
  SchemaInfo outer(std::nullopt);
  ASSERT_FALSE(outer.add_table("t1", {{"x", DT(DT::Date{})}}));
  ASSERT_FALSE(outer.add_table("o", {{"z", DT(DT::Text{})}}));
  TypeAnnotationSchema view(&outer, std::nullopt);
  EXPECT_EQ(view.depth(), 1u);
  ASSERT_FALSE(view.add_table("T1", {{"A", DT(DT::Int{})}, {"", DT(DT::Int{})}, {"b", DT(DT::Text{})}}));
  EXPECT_EQ(std::get<Names>(view.schema_find_table("t1")), (Names{"A", "b"}));
  EXPECT_EQ(type_or_error(view, "T1", "a"), "Int");
  // The local t1 hides the outer one completely.
  EXPECT_EQ(type_or_error(view, "t1", "x"), "Column not found: x in table t1");
  EXPECT_EQ(schema_error_text(std::get<SchemaError>(view.schema_find_table("\"T1\""))),
            "Table not found: \"T1\"");
  EXPECT_EQ(type_or_error(view, "o", "z"), "Text");
  EXPECT_EQ(type_or_error(view, "", "z"), "Table not found: ");  // the outer schema's answer
  EXPECT_FALSE(view.is_empty());

  // A table added twice keeps only the second column map.
  ASSERT_FALSE(view.add_table("t1", {{"c", DT(DT::Int{})}}));
  EXPECT_EQ(std::get<Names>(view.schema_find_table("t1")), (Names{"c"}));
  EXPECT_EQ(view.supported_table_args(), (Names{"this", "db", "catalog"}));
}

TEST(TypeAnnotationSchema, UnqualifiedColumns) {
  TypeAnnotationSchema view(nullptr, D::PostgreSQL);
  view.add_table("a", {{"id", DT(DT::Int{})}, {"x", DT(DT::Int{})}});
  view.add_table("b", {{"ID", DT(DT::BigInt{})}});
  EXPECT_EQ(type_or_error(view, "", "x"), "Int");
  // Two tables have it: ambiguous, with an empty name.
  EXPECT_EQ(type_or_error(view, "", "Id"), "Ambiguous table:  matches multiple tables: a, b");
  EXPECT_EQ(type_or_error(view, "", "nope"), "Column not found: nope in table ");
  EXPECT_EQ(view.tables_with_column("id"), (Names{"a", "b"}));
  EXPECT_EQ(schema_find_column(LocalTables(D::PostgreSQL), "id"), Names{});
  EXPECT_TRUE(TypeAnnotationSchema(nullptr, std::nullopt).is_empty());
}

TEST(ScopeSchema, BaseOuterAndPreferBase) {
  SchemaInfo caller(std::nullopt);
  ASSERT_FALSE(caller.add_table("t", {{"c", DT(DT::Date{})}}));
  ScopeSchema enclosing(&caller, nullptr, std::nullopt, false);
  enclosing.register_source("e", {{"k", DT(DT::Text{})}});
  ScopeSchema scope(&caller, &enclosing, std::nullopt, true);
  scope.register_source("s", {{"v", DT(DT::Int{})}});
  EXPECT_EQ(type_or_error(scope, "s", "v"), "Int");
  EXPECT_EQ(type_or_error(scope, "s", "w"), "Column not found: w in table s");
  // While the sources are registered, unknown names go to the base...
  EXPECT_EQ(type_or_error(scope, "t", "c"), "Date");
  EXPECT_EQ(type_or_error(scope, "e", "k"), "Table not found: e");
  // ... afterwards to the enclosing query.
  scope.set_prefer_base(false);
  EXPECT_EQ(type_or_error(scope, "e", "k"), "Text");
  EXPECT_EQ(type_or_error(scope, "", "k"), "Text");
  EXPECT_EQ(type_or_error(scope, "t", "c"), "Column not found: c in table t");
  // Tables are listed from the sources, else from the base.
  EXPECT_EQ(std::get<Names>(scope.schema_find_table("t")), (Names{"c"}));
  ScopeSchema alone(nullptr, nullptr, std::nullopt, true);
  EXPECT_EQ(schema_error_text(std::get<SchemaError>(alone.schema_find_table("t"))), "Table not found: t");
}

}  // namespace
}  // namespace tarnwick
