// The Spark-family rewrites that later transforms call: the call rewrite
// with STRUCT field naming, the data-type rewrite and the date-part names.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "entries/entries.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "transforms/engine.h"
#include "transforms/shared/date_part_field.h"
#include "transforms/spark/data_types.h"
#include "transforms/spark/function_calls.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;

// `sql` read as generic, its calls through the Spark call rewrite and its
// cast types through the type rewrite, written for Spark.
std::string spark_rewritten(const char* sql) {
  // A parse failure comes back as its message, so it shows up as the actual value in the EXPECT_EQ
  // of the test and no error value is dereferenced. The rewrite and generation steps below do the
  // same.
  auto tree = parse_one_with_dialect_type(sql, D::Generic, std::nullopt);
  if (!tree.ok()) return tree.error().to_string();
  // The tree is moved into the walk, which hands each visited node over by value and puts the
  // returned expression in its place. A callback must therefore return the node even when it
  // changes nothing.
  auto rewritten = transform(std::move(*tree), [](Expression node) -> Result<Expression> {
    // The kind is tested before the move, so a node of another kind is still intact for the cast
    // check.
    if (node.is(Kind::Function)) return rewrite_spark_function(std::move(node));
    // Only the target type is swapped: it is moved out, mapped and stored back, while the operand
    // and the rest of the cast stay as parsed. The result is assigned whether or not the mapping
    // changed the type, as with VARCHAR(10).
    if (auto* cast = node.get_if<Kind::Cast>()) cast->to = map_spark_data_type(std::move(cast->to));
    return node;
  });
  if (!rewritten.ok()) return rewritten.error().to_string();
  // The expected strings show the rewritten tree as the Spark generator spells it, so a change in
  // the generator can alter them as well as a change in the two rewrites.
  auto text = generate_sql(dialect_of_type(D::Spark), *rewritten);
  return text.ok() ? *text : text.error().to_string();
}

// The members point at string literals, which live for the whole program, so GoogleTest can copy
// the cases freely. The name becomes the last part of the test name: it must be unique within one
// instantiation and hold only letters, digits and underscores.
struct SparkCase {
  const char* name;
  const char* sql;
  const char* expected;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of SparkCase. Without it a failing case would be printed as the raw bytes of its pointers.
void PrintTo(const SparkCase& c, std::ostream* os) { *os << c.name; }

class SparkRewrites : public ::testing::TestWithParam<SparkCase> {};

TEST_P(SparkRewrites, WritesTheExpectedSql) {
  // The left side is a std::string, so the comparison with the expected C string is by content and
  // not by address.
  EXPECT_EQ(spark_rewritten(GetParam().sql), GetParam().expected);
}

// An unaliased STRUCT field takes the name of a plain column; otherwise it is named by its
// position counted from one, so t.b in third place is col3 and the literal 1 in fourth place is
// col4. GET_PATH adds just the part of the root that is absent: 'a.b' gains "$.", '[0].a' gains
// "$" and '$.x' stays. TO_ARRAY tests for NULL first, because ARRAY(NULL) is an array of one NULL
// and not NULL. REGEXP_REPLACE loses its fifth argument, and four arguments pass unchanged.
INSTANTIATE_TEST_SUITE_P(
    Calls, SparkRewrites,
    ::testing::Values(
        SparkCase{"struct_fields_named", "SELECT STRUCT(x AS y, a, t.b, 1)",
                  "SELECT STRUCT(x AS y, a AS a, t.b AS col3, 1 AS col4)"},
        SparkCase{"object_construct", "SELECT OBJECT_CONSTRUCT('a', 1, 2, 3, k, 4)",
                  "SELECT STRUCT(1 AS a, 4)"},
        SparkCase{"get_path_dotted", "SELECT GET_PATH(v, 'a.b')", "SELECT GET_JSON_OBJECT(v, '$.a.b')"},
        SparkCase{"get_path_bracket", "SELECT GET_PATH(v, '[0].a')", "SELECT GET_JSON_OBJECT(v, '$[0].a')"},
        SparkCase{"get_path_rooted", "SELECT GET_PATH(v, '$.x')", "SELECT GET_JSON_OBJECT(v, '$.x')"},
        SparkCase{"to_date_default_format_kept", "SELECT TO_DATE(x, 'yyyy-MM-dd')",
                  "SELECT TO_DATE(x, 'yyyy-MM-dd')"},
        SparkCase{"to_date_other_format_kept", "SELECT TO_DATE(x, 'YYYY-MM-DD')",
                  "SELECT TO_DATE(x, 'YYYY-MM-DD')"},
        SparkCase{"uuid_string", "SELECT UUID_STRING()", "SELECT UUID()"},
        SparkCase{"unix_timestamp_now", "SELECT UNIX_TIMESTAMP()",
                  "SELECT UNIX_TIMESTAMP(CURRENT_TIMESTAMP())"},
        SparkCase{"parse_json_one", "SELECT PARSE_JSON(s)", "SELECT s"},
        SparkCase{"parse_json_two", "SELECT PARSE_JSON(s, o)", "SELECT FROM_JSON(s, o)"},
        SparkCase{"to_array_value", "SELECT TO_ARRAY(x)", "SELECT IF(x IS NULL, NULL, ARRAY(x))"},
        SparkCase{"regexp_replace_occurrence_all", "SELECT REGEXP_REPLACE(s, 'p', 'r', 1, 0)",
                  "SELECT REGEXP_REPLACE(s, 'p', 'r', 1)"},
        SparkCase{"regexp_replace_four_kept", "SELECT REGEXP_REPLACE(s, 'p', 'r', 2)",
                  "SELECT REGEXP_REPLACE(s, 'p', 'r', 2)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Spark's VARCHAR needs a length, so the bare type and TEXT become STRING, while VARCHAR(10) keeps
// its limit. These cases reach the type mapping through the Cast branch of spark_rewritten.
INSTANTIATE_TEST_SUITE_P(
    Types, SparkRewrites,
    ::testing::Values(SparkCase{"varchar", "SELECT CAST(x AS VARCHAR)", "SELECT CAST(x AS STRING)"},
                      SparkCase{"varchar_length_kept", "SELECT CAST(x AS VARCHAR(10))",
                                "SELECT CAST(x AS VARCHAR(10))"},
                      SparkCase{"text", "SELECT CAST(x AS TEXT)", "SELECT CAST(x AS STRING)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds STRUCT<b: STRUCT<c: TEXT>> by hand, from the inside out, to show that the mapping
// descends through more than one level of struct. The array half pins the opposite rule: the
// element type is left alone.
TEST(SparkDataType, MapsFieldTypesOfNestedStructsButNotArrayElements) {
  using T = ast::DataType;
  ast::StructField inner;
  inner.name = "c";
  inner.data_type = T(T::Text{});
  T::Struct inner_struct;
  inner_struct.fields_.push_back(inner);
  ast::StructField b;
  b.name = "b";
  // The inner struct is moved here, so its field list has to be complete by this point; the same
  // holds for the outer struct below.
  b.data_type = T(std::move(inner_struct));
  T::Struct outer;
  outer.fields_.push_back(std::move(b));
  const T mapped = map_spark_data_type(T(std::move(outer)));
  // Follows b and then c in the mapped type. Both levels must still be structs, since the get_if
  // pointers are dereferenced directly. The reference points into `mapped`, which is why that
  // value is kept in a named variable.
  const auto& field = mapped.get_if<T::Struct>()->fields_[0].data_type.get_if<T::Struct>()->fields_[0];
  // A fatal assertion, because the next check dereferences the pointer that get_if returns for
  // this alternative. STRING is held as a custom type name and not as the Text alternative.
  ASSERT_TRUE(field.data_type.is<T::Custom>());
  EXPECT_EQ(field.data_type.get_if<T::Custom>()->name, "STRING");

  T::Array array;
  array.element_type = T(T::Text{});
  // The array is copied into the call, and the result must still hold Text as its element, where
  // the same type in a struct field became STRING.
  const T kept = map_spark_data_type(T(array));
  EXPECT_TRUE(kept.get_if<T::Array>()->element_type->is<T::Text>());
}

// A date part may be written as a string, a bare identifier or an unqualified column, since a
// parser can read the word in any of these forms. The result is empty for other shapes, which
// callers must check before reading the value.
TEST(DatePartField, ReadsWordsStringsAndUnqualifiedColumnsOnly) {
  using F = ast::DateTimeField;
  // Taking the expression by value gives each temporary a name, so it can be passed on as an
  // lvalue.
  const auto field = [](Expression e) { return date_part_field(e); };
  EXPECT_TRUE(std::holds_alternative<F::DayOfWeek>(field(make_string_literal("dow"))->value));
  // The mixed case shows that words are matched without regard to case.
  EXPECT_TRUE(std::holds_alternative<F::DayOfYear>(field(make_identifier_expression("Doy"))->value));
  // The ISO spelling gives the same DayOfWeek alternative as "dow", so the field no longer tells
  // the two numberings apart.
  EXPECT_TRUE(std::holds_alternative<F::DayOfWeek>(field(make_column("dayofweek_iso"))->value));
  // An unknown word is not refused: it is carried as a custom field in upper case, so "fortnight"
  // gives FORTNIGHT.
  const auto custom = field(make_column("fortnight"));
  // Presence is tested first and the assertion is fatal, because std::get below needs the Custom
  // alternative to be there.
  ASSERT_TRUE(custom && std::holds_alternative<F::Custom>(custom->value));
  EXPECT_EQ(std::get<F::Custom>(custom->value)._0, "FORTNIGHT");
  // A one-letter abbreviation is not resolved to a month or a minute; it stays a custom field
  // named M.
  EXPECT_EQ(std::get<F::Custom>(field(make_string_literal("m"))->value)._0, "M");
  // With a table in front, `year` is a column whose value is meant and not the name of a date
  // part.
  EXPECT_FALSE(field(make_qualified_column("t", "year")));
  EXPECT_FALSE(field(make_number_literal("1")));
}

}  // namespace
}  // namespace tarnwick
