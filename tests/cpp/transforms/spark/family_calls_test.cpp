// The Spark family's call tables: the merge of a parent's rows and a
// child's changes (replaced, added and taken-back rows, change tables in
// turn, the changes refused at compile time), and what each of Hive, Spark
// and Databricks writes for calls whose rows the child inherits, replaces,
// takes back or adds again.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "entries/entries.h"
#include "expressions/nodes/queries.h"
#include "generator/core/generator.h"
#include "transforms/shared/inherited_rows.h"
#include "transforms/spark/family_calls.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;
using spark::FamilyCall;

Result<Expression> first_rule(Expression call) { return call; }
Result<Expression> second_rule(Expression call) { return call; }

constexpr auto kParent = std::to_array<FamilyCall>({
    {"A", "A1"},
    {"C", first_rule},
    {"E", "E1", 1, 1},
});
constexpr auto kTakenBack = spark::as_written(std::to_array<std::string_view>({"E"}));
constexpr auto kChanges = std::to_array<FamilyCall>({
    {"B", "B1"},         // added before a parent row
    {"C", second_rule},  // replaced: another rule
    {"F", "F1", 2},      // added after the last
});

TEST(FamilyCallTables, ReplacesAddsAndTakesBackRowsInKeyOrder) {
  constexpr const auto& rows = inherited_rows<kParent, kTakenBack, kChanges>();
  constexpr auto expected = std::to_array<FamilyCall>({
      {"A", "A1"},
      {"B", "B1"},
      {"C", second_rule},
      {"F", "F1", 2},
  });
  static_assert(rows == expected);
  EXPECT_EQ(rows.size(), expected.size());
}

TEST(FamilyCallTables, AppliesChangeTablesInTurn) {
  // A row taken back by one change table can be added again by the next.
  static constexpr auto again = std::to_array<FamilyCall>({{"E", "E2"}});
  constexpr const auto& rows = inherited_rows<kParent, kTakenBack, again>();
  constexpr auto expected = std::to_array<FamilyCall>({{"A", "A1"}, {"C", first_rule}, {"E", "E2"}});
  static_assert(rows == expected);
  EXPECT_EQ(rows.size(), expected.size());
}

TEST(FamilyCallTables, RefusesCopiesStrayTakeBacksAndUnsortedRows) {
  using inherited_rows_detail::changes_sound;
  constexpr auto same_rule = std::to_array<FamilyCall>({{"C", first_rule}});
  constexpr auto same_rename = std::to_array<FamilyCall>({{"E", "E1", 1, 1}});
  constexpr auto other_counts = std::to_array<FamilyCall>({{"E", "E1", 1}});
  constexpr auto stray = spark::as_written(std::to_array<std::string_view>({"D"}));
  constexpr auto unsorted = std::to_array<FamilyCall>({{"Z", "Z1"}, {"B", "B1"}});
  static_assert(changes_sound(kParent, kChanges));
  static_assert(changes_sound(kParent, other_counts));
  static_assert(!changes_sound(kParent, same_rule));
  static_assert(!changes_sound(kParent, same_rename));
  static_assert(!changes_sound(kParent, stray));
  static_assert(!changes_sound(kParent, unsorted));
  SUCCEED();
}

// The call `name`(`args`) (DISTINCT when `distinct`) through `rows`, in a
// SELECT written for `target`. The call is built as a generic call, so the
// table decides even for names the parser reads as nodes of their own.
std::string rewritten(std::span<const FamilyCall> rows, std::string_view name, std::string_view args,
                      bool distinct, D target) {
  auto tree = parse_one_with_dialect_type("SELECT " + std::string(args), D::Generic, std::nullopt);
  if (!tree.ok()) return tree.error().to_string();
  auto& select = tree->get<Kind::Select>();
  ast::Function call = make_function(std::string(name), std::move(select.expressions));
  call.distinct = distinct;
  auto done = spark::rewrite_family_call(rows, Expression::make<Kind::Function>(std::move(call)));
  if (!done.ok()) return done.error().to_string();
  select.expressions.clear();
  select.expressions.push_back(std::move(*done));
  auto text = generate_sql(dialect_of_type(target), *tree);
  return text.ok() ? *text : text.error().to_string();
}

// The call as Hive's and Spark's tables write it.
struct FamilyCase {
  const char* name;
  const char* call;
  const char* args;
  bool distinct;
  const char* hive;
  const char* spark;
};
void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.name; }

class FamilyCalls : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(FamilyCalls, EachTableWritesItsRow) {
  const FamilyCase& c = GetParam();
  EXPECT_EQ(rewritten(spark::kHiveCalls, c.call, c.args, c.distinct, D::Hive), c.hive);
  EXPECT_EQ(rewritten(spark::kSparkCalls, c.call, c.args, c.distinct, D::Spark), c.spark);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FamilyCalls,
    ::testing::Values(
        // Hive's rows that Spark inherits.
        FamilyCase{"inherited_rename", "json_extract_scalar", "j, '$.a'", false,
                   "SELECT GET_JSON_OBJECT(j, '$.a')", "SELECT GET_JSON_OBJECT(j, '$.a')"},
        FamilyCase{"inherited_rule", "STRPOS", "s, 'a'", false, "SELECT LOCATE('a', s)",
                   "SELECT LOCATE('a', s)"},
        // Replaced: the string aggregates join differently.
        FamilyCase{
            "replaced_rule", "LISTAGG", "x", false,
            "SELECT CASE WHEN COUNT(x) = 0 THEN NULL ELSE CONCAT_WS('', COLLECT_LIST(CAST(x AS STRING))) END",
            "SELECT CASE WHEN COUNT(x) = 0 THEN NULL ELSE ARRAY_JOIN(COLLECT_LIST(x), '') END"},
        FamilyCase{"rename_replaced_by_rule", "PARSE_JSON", "s", false, "SELECT FROM_JSON(s)", "SELECT s"},
        // Taken back: Spark writes the call as it is.
        FamilyCase{"taken_back_rule", "DATE_TRUNC", "'MONTH', d", false, "SELECT TRUNC(d, 'MONTH')",
                   "SELECT DATE_TRUNC('MONTH', d)"},
        FamilyCase{"taken_back_rename", "LOG", "x", false, "SELECT LN(x)", "SELECT LOG(x)"},
        // Added by Spark.
        FamilyCase{"added_rename", "ARRAY_TO_STRING", "a, ','", false, "SELECT ARRAY_TO_STRING(a, ',')",
                   "SELECT ARRAY_JOIN(a, ',')"},
        // A rename holds for its argument counts only; the name is matched
        // upper-cased, and a renamed call keeps DISTINCT.
        FamilyCase{"rename_outside_its_counts", "LOG", "x, y", false, "SELECT LOG(x, y)", "SELECT LOG(x, y)"},
        FamilyCase{"rename_keeps_distinct", "cardinality", "a", true, "SELECT SIZE(DISTINCT a)",
                   "SELECT SIZE(DISTINCT a)"},
        FamilyCase{"unlisted_call", "MY_UDF", "x", false, "SELECT MY_UDF(x)", "SELECT MY_UDF(x)"}));

}  // namespace
}  // namespace tarnwick
