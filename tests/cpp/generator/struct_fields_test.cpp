// Field names of struct elements in array literals: later structs borrow
// the names of a fully named first struct.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/constructors.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/records.h"
#include "generator/expressions/basic.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

// Builds small expression trees by hand and checks how unnamed struct fields take their names from
// the first struct of a list. One test goes all the way from an array tree through sql_for to the
// SQL of a target dialect; the other calls align_struct_field_names directly and reads the names
// back from the returned nodes. Structs come in two shapes, a STRUCT call whose names are Alias
// arguments and a Struct node that stores each name beside its value, and both tests mix the two.
Expression named(Expression x, std::string name) {
  Rec<Kind::Alias> a;
  a.this_ = std::move(x);
  a.alias.name = std::move(name);
  return Expression::make<Kind::Alias>(std::move(a));
}

Expression struct_call(std::vector<Expression> args) {
  Rec<Kind::Function> f;
  f.name = "STRUCT";
  f.args = std::move(args);
  return Expression::make<Kind::Function>(std::move(f));
}

Expression struct_node(std::vector<std::pair<std::optional<std::string>, std::string>> fields) {
  Rec<Kind::Struct> s;
  for (auto& [name, value] : fields) s.fields_.emplace_back(name, num(value));
  return Expression::make<Kind::Struct>(std::move(s));
}

Expression array(std::vector<Expression> items) {
  Rec<Kind::Array> a;
  a.expressions = std::move(items);
  return Expression::make<Kind::Array>(std::move(a));
}

// Field names of a Struct node, "?" for an unnamed field.
std::string names_of(const Expression& e) {
  std::string out;
  // Every field ends in a comma, so fields a and x give "a,x," and a single unnamed field gives
  // "?,". The node must be a Struct; a STRUCT call is checked through its SQL instead.
  for (const auto& [name, value] : e.get<Kind::Struct>().fields_) out += name ? *name + "," : "?,";
  return out;
}

TEST(GeneratorStructFields, CallsInArrays) {
  struct Case {
    const char* name;
    Expression tree;
    D target;
    std::string sql;
  };
  std::vector<Case> cases;
  auto first = [] { return struct_call({named(num("1"), "a"), named(num("2"), "b")}); };
  cases.push_back({"later struct borrows the names", array({first(), struct_call({num("3"), num("4")})}),
                   D::Spark, "ARRAY[STRUCT(1 AS a, 2 AS b), STRUCT(3 AS a, 4 AS b)]"});
  // Names are borrowed by position, so the widths must match: three values against the two names a
  // and b leave the whole struct unnamed.
  cases.push_back({"other width stays", array({first(), struct_call({num("3"), num("4"), num("5")})}),
                   D::Spark, "ARRAY[STRUCT(1 AS a, 2 AS b), STRUCT(3, 4, 5)]"});
  cases.push_back({"first not fully named",
                   array({struct_call({num("1"), named(num("2"), "b")}), struct_call({num("3"), num("4")})}),
                   D::Hive, "ARRAY(STRUCT(1, 2 AS b), STRUCT(3, 4))"});
  // Borrowing works field by field: x stays on the first value and only the unnamed second one
  // takes b.
  cases.push_back({"own names kept", array({first(), struct_call({named(num("3"), "x"), num("4")})}),
                   D::Databricks, "ARRAY[STRUCT(1 AS a, 2 AS b), STRUCT(3 AS x, 4 AS b)]"});
  // Same tree as the first case, so the difference in output comes from the target alone.
  cases.push_back({"not aligned for bigquery", array({first(), struct_call({num("3"), num("4")})}),
                   D::BigQuery, "ARRAY[STRUCT(1 AS a, 2 AS b), STRUCT(3, 4)]"});
  cases.push_back({"names of a Struct node applied to a call",
                   array({struct_node({{"p", "1"}, {"q", "2"}}), struct_call({num("3"), num("4")})}),
                   D::Spark, "ARRAY[STRUCT(1 AS p, 2 AS q), STRUCT(3 AS p, 4 AS q)]"});
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.tree, c.target), c.sql) << c.name;
}

TEST(GeneratorStructFields, StructNodes) {
  const Expression first = struct_node({{"a", "1"}, {"b", "2"}});
  std::vector<Expression> out = align_struct_field_names(
      {first, struct_node({{std::nullopt, "3"}, {"x", "4"}}), struct_node({{"c", "5"}, {"d", "6"}}),
       struct_node({{std::nullopt, "7"}}), struct_call({num("8"), num("9")})});
  // Stops the test on a wrong size, since the checks below index up to out[4].
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(names_of(out[0]), "a,b,");
  EXPECT_EQ(names_of(out[1]), "a,x,");
  EXPECT_EQ(names_of(out[2]), "c,d,");
  EXPECT_EQ(names_of(out[3]), "?,");
  EXPECT_EQ(sql_for(out[4], D::Spark), "STRUCT(8 AS a, 9 AS b)");
  // A first struct with an unnamed field names nothing.
  out = align_struct_field_names({struct_node({{std::nullopt, "1"}}), struct_node({{std::nullopt, "2"}})});
  EXPECT_EQ(names_of(out[1]), "?,");
}

}  // namespace
}  // namespace tarnwick::gen_test

namespace tarnwick::gen_test {
namespace {}  // namespace
}  // namespace tarnwick::gen_test
