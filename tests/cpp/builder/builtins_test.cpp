// The builder's builtin functions: names, argument counts and the nodes
// they build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/builtins.h"
#include "expressions/nodes/common/var_arg_func.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using test_support::tree_text;

// Builtin calls are built from generated arguments and checked either as tree text or field by
// field. args supplies columns named a, b, c and so on, so a letter in the result shows which
// argument went where. built runs build_builtin_call and returns the tree or the error as one
// string, which lets good and wrong argument counts share a table. Separate checks cover name
// lookup, numeric codes and the fields that the tree text leaves out.
std::vector<Expression> args(std::size_t n) {
  std::vector<Expression> out;
  for (std::size_t i = 0; i < n; ++i) {
    // The name is one character counted up from 'a', so the third argument is c; counts up to 26
    // stay within the letters.
    auto e = test_support::parse_expr(std::string(1, static_cast<char>('a' + i)));
    out.push_back(std::move(e).value());
  }
  return out;
}

// Errors get the prefix "error: ", so a failed build cannot be mistaken for a tree.
std::string built(BuiltinFunction f, std::size_t n) {
  Result<Expression> r = build_builtin_call(f, args(n));
  return r.ok() ? tree_text(*r) : "error: " + r.error().to_string();
}

TEST(BuilderBuiltins, SelectionNamesAreExactAndInCodeOrder) {
  EXPECT_EQ(kBuiltinFunctionCount, 39u);
  EXPECT_EQ(builtin_function_from_name("count"), BuiltinFunction::Count);
  EXPECT_EQ(builtin_function_from_name("dense_rank"), BuiltinFunction::DenseRank);
  // 38 is one below the count of 39, and 18 for ConcatWs pins a place in the middle, so a function
  // inserted or moved ahead of either one fails here.
  EXPECT_EQ(static_cast<int>(BuiltinFunction::DenseRank), 38);
  EXPECT_EQ(static_cast<int>(BuiltinFunction::ConcatWs), 18);
  // Lookup does not fold case or overlook a missing underscore: "COUNT" and "nullif" find nothing,
  // while "count" and "null_if" do.
  EXPECT_EQ(builtin_function_from_name("COUNT"), std::nullopt);
  EXPECT_EQ(builtin_function_from_name("nullif"), std::nullopt);
  EXPECT_EQ(builtin_function_from_name("null_if"), BuiltinFunction::NullIf);
  // The display name is spelled Ltrim, unlike the node kind LTrim, and it is the spelling used in
  // the error messages.
  EXPECT_EQ(builtin_display_name(BuiltinFunction::Ltrim), "Ltrim");
}

TEST(BuilderBuiltins, BuildTheirNodes) {
  struct Case {
    BuiltinFunction f;
    std::size_t n;
    const char* expected;
  };
  using B = BuiltinFunction;
  // Where the expected text ends in "(...)", it shows only the node's kind and not its arguments.
  // Coalesce accepts no arguments at all, but ConcatWs needs one because its first argument is the
  // separator. Optional arguments fill fields in order: Substring with two sets only the start,
  // and with three also the length.
  const Case cases[] = {
      {B::Count, 1, "Count(a)"},
      {B::CountStar, 0, "Count(star=true)"},
      {B::CountDistinct, 1, "Count(a, distinct=true)"},
      {B::Sum, 1, "Sum(a)"},
      {B::ApproxDistinct, 1, "ApproxDistinct(a)"},
      {B::Ltrim, 1, "LTrim(...)"},
      {B::Trim, 1, "Trim(a, position=Both)"},
      {B::Substring, 2, "Substring(a, start=b)"},
      {B::Substring, 3, "Substring(a, start=b, length=c)"},
      {B::Replace, 3, "Replace(...)"},
      {B::ConcatWs, 1, "ConcatWs(...)"},
      {B::Coalesce, 0, "Coalesce"},
      {B::Greatest, 3, "Greatest(...)"},
      {B::NullIf, 2, "NullIf(...)"},
      {B::Round, 1, "Round(a)"},
      {B::Round, 2, "Round(a, decimals=b)"},
      {B::Floor, 1, "Floor(a)"},
      {B::Power, 2, "Power(a, expression=b)"},
      {B::CurrentDate, 0, "CurrentDate"},
      {B::CurrentTimestamp, 0, "CurrentTimestamp(...)"},
      {B::RowNumber, 0, "RowNumber"},
      {B::Rank, 0, "Rank"},
      // Wrong counts, named by the display name.
      {B::Ltrim, 0, "error: Invalid input: Ltrim expects 1 argument(s), got 0"},
      {B::CountStar, 1, "error: Invalid input: CountStar expects 0 argument(s), got 1"},
      {B::CurrentDate, 1, "error: Invalid input: CurrentDate expects 0 argument(s), got 1"},
      {B::NullIf, 3, "error: Invalid input: NullIf expects 2 argument(s), got 3"},
      {B::Replace, 2, "error: Invalid input: Replace expects 3 argument(s), got 2"},
      {B::ConcatWs, 0, "error: Invalid input: ConcatWs expects at least one argument"},
      {B::Substring, 4, "error: Invalid input: Substring expects 2 or 3 arguments, got 4"},
      {B::Substring, 1, "error: Invalid input: Substring expects 2 or 3 arguments, got 1"},
      {B::Round, 3, "error: Invalid input: Round expects 1 or 2 arguments, got 3"},
  };
  // Several rows share a function, so the failure message gives the argument count along with the
  // name.
  for (const Case& c : cases)
    EXPECT_EQ(built(c.f, c.n), c.expected) << builtin_display_name(c.f) << " " << c.n;
}

TEST(BuilderBuiltins, FieldsTheShapesFill) {
  auto ltrim = build_builtin_call(BuiltinFunction::Ltrim, args(1));
  ASSERT_TRUE(ltrim.ok());
  EXPECT_TRUE(ltrim->is(Kind::LTrim));
  auto trim = build_builtin_call(BuiltinFunction::Trim, args(1));
  ASSERT_TRUE(trim.ok());
  // One argument is the text to trim; the side is then set to Both and the set of characters is
  // left absent.
  EXPECT_EQ(trim->get<Kind::Trim>().position, ast::TrimPosition::Both);
  EXPECT_FALSE(trim->get<Kind::Trim>().characters.has_value());
  auto concat = build_builtin_call(BuiltinFunction::ConcatWs, args(3));
  ASSERT_TRUE(concat.ok());
  // Of a, b and c the first becomes the separator, which leaves two expressions.
  EXPECT_EQ(tree_text(concat->get<Kind::ConcatWs>().separator), "a");
  EXPECT_EQ(concat->get<Kind::ConcatWs>().expressions.size(), 2u);
  // A separator alone is accepted and gives an empty expression list.
  auto alone = build_builtin_call(BuiltinFunction::ConcatWs, args(1));
  ASSERT_TRUE(alone.ok());
  EXPECT_TRUE(alone->get<Kind::ConcatWs>().expressions.empty());
  auto replace = build_builtin_call(BuiltinFunction::Replace, args(3));
  ASSERT_TRUE(replace.ok());
  // The third argument is the replacement text, so c must land in new_.
  EXPECT_EQ(tree_text(replace->get<Kind::Replace>().new_), "c");
  auto if_null = build_builtin_call(BuiltinFunction::IfNull, args(2));
  ASSERT_TRUE(if_null.ok());
  EXPECT_EQ(tree_text(if_null->get<Kind::IfNull>().expression), "b");
  // Like Coalesce, Least accepts an empty argument list and builds a node without expressions.
  auto least = build_builtin_call(BuiltinFunction::Least, args(0));
  ASSERT_TRUE(least.ok());
  EXPECT_TRUE(least->get<Kind::Least>().expressions.empty());
}

}  // namespace
}  // namespace tarnwick
