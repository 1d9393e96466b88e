// LATERAL FLATTEN projections lined up by position for Snowflake: the
// position-picking form of one lateral, and the joins and conditions of a
// whole SELECT.
#include <gtest/gtest.h>

#include <string>

#include "entries/entries.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "transforms/snowflake_flatten/flatten_alignment.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;

// Reads the text as Snowflake SQL and hands out the first statement only. A failed parse is
// recorded without stopping the test and gives an empty Expression, as an empty statement list
// does, so callers that go on to get<Kind::Select>() need text that parses as a SELECT.
Expression parsed(std::string_view sql) {
  auto r = parse_sql(dialect_of_type(D::Snowflake), sql, ComplexityGuardOptions{});
  EXPECT_TRUE(r.ok()) << sql;
  return r.ok() && !r->empty() ? std::move(r->front()) : Expression();
}

// A LATERAL over FLATTEN(INPUT => <input>).
Expression flatten_lateral(std::string_view input) {
  ast::Lateral lateral;
  // The input is parsed as the only projection of a throwaway SELECT: "t.arr" becomes "SELECT
  // t.arr", whose first projection is the column node wanted here.
  Expression value =
      parsed(std::string("SELECT ") + std::string(input)).get<Kind::Select>().expressions.front();
  ast::NamedArgument arg;
  arg.name = make_identifier("INPUT");
  arg.value_ = std::move(value);
  arg.separator = ast::NamedArgSeparator::DArrow;
  lateral.this_ =
      make_function_expression("FLATTEN", {Expression::make<Kind::NamedArgument>(std::move(arg))});
  return Expression::make<Kind::Lateral>(std::move(lateral));
}

// A failure to generate comes back as its error text, so a comparison shows the reason instead of
// reading a result that is not there.
std::string sql_of(const Expression& e) {
  auto r = generate_sql(dialect_of_type(D::Snowflake), e);
  return r.ok() ? *r : r.error().to_string();
}

TEST(FlattenPositionZip, PicksTheElementByPositionAndNamesTheColumns) {
  // The order matters: alias and position column of the shared series, then alias, position column
  // and element column of the array.
  const PositionZipNames names{"_u", "pos", "_u_2", "pos_2", "entity"};
  ast::Lateral plain = flatten_lateral_to_position_zip(flatten_lateral("t.arr").get<Kind::Lateral>(), names);
  EXPECT_EQ(sql_of(plain.this_), "IFF(_u.pos = _u_2.pos_2, _u_2.entity, NULL)");
  // flatten_lateral sets no column aliases, so the six output columns of FLATTEN are filled in.
  EXPECT_EQ(plain.column_aliases, (std::vector<std::string>{"SEQ", "KEY", "PATH", "INDEX", "VALUE", "THIS"}));
  // Names given by the caller are used, and given column aliases stay.
  ast::Lateral given = flatten_lateral("t.arr").get<Kind::Lateral>();
  // Two aliases are fewer than FLATTEN's six columns; the list must come back as it is, not
  // padded.
  given.column_aliases = {"a", "b"};
  ast::Lateral kept = flatten_lateral_to_position_zip(
      std::move(given), PositionZipNames{"_u", "pos", "_u_3", "pos_3", "entity_2"});
  EXPECT_EQ(sql_of(kept.this_), "IFF(_u.pos = _u_3.pos_3, _u_3.entity_2, NULL)");
  EXPECT_EQ(kept.column_aliases, (std::vector<std::string>{"a", "b"}));
}

// A SELECT whose projections `slots` (by index) are replaced by FLATTEN
// laterals over the given inputs.
Expression with_laterals(std::string_view sql, std::vector<std::pair<std::size_t, std::string>> slots) {
  Expression select = parsed(sql);
  // The whole projection is overwritten and the index is not checked, so the SQL needs a
  // placeholder at each slot, such as the x in "SELECT t.id, x FROM t" for slot 1.
  for (auto& [i, input] : slots) select.get<Kind::Select>().expressions[i] = flatten_lateral(input);
  return select;
}

std::string where_and_joins(const Expression& select) {
  const auto& s = select.get<Kind::Select>();
  std::string out;
  // Only the joined source is written, one per line in join order; a join's kind and its own
  // condition do not show in the expected texts.
  for (const ast::Join& j : s.joins) out += sql_of(j.this_) + "\n";
  if (s.where_clause) out += sql_of(s.where_clause->this_);
  return out;
}

TEST(FlattenAlignment, OneArrayGetsARangeAndTheArray) {
  auto r =
      align_flatten_projections_root(with_laterals("SELECT t.id, x FROM t", {{1, "t.arr"}}), D::Snowflake);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  // For three elements the range is ARRAY_GENERATE_RANGE(0, (3 - 1) + 1); its end is exclusive, so
  // the positions are 0, 1 and 2. The series names its value column pos, while the array names its
  // index column pos_2 and its value column entity.
  EXPECT_EQ(
      where_and_joins(*r),
      "TABLE(FLATTEN(INPUT => ARRAY_GENERATE_RANGE(0, (GREATEST(ARRAY_SIZE(INPUT => t.arr)) - 1) + 1))) AS "
      "_u(seq, key, path, index, pos, this)\n"
      "TABLE(FLATTEN(INPUT => t.arr)) AS _u_2(seq, key, path, pos_2, entity, this)\n"
      "_u.pos = _u_2.pos_2 OR (_u.pos > (ARRAY_SIZE(INPUT => t.arr) - 1) AND _u_2.pos_2 = "
      "(ARRAY_SIZE(INPUT => t.arr) - 1))");
}

// Two arrays share one position series (no product of ranges), and each
// projection reads its own array's columns.
TEST(FlattenAlignment, TwoArraysShareOneSeries) {
  auto r = align_flatten_projections_root(
      with_laterals("SELECT x, y FROM t WHERE t.k = 1 OR t.k = 2", {{0, "t.a"}, {1, "t.b"}}), D::Snowflake);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  const auto& s = r->get<Kind::Select>();
  // The series takes _u and pos but no element name, so the element names run one behind: entity
  // goes with _u_2, entity_2 with _u_3.
  EXPECT_EQ(sql_of(s.expressions[0].get<Kind::Lateral>().this_),
            "IFF(_u.pos = _u_2.pos_2, _u_2.entity, NULL)");
  EXPECT_EQ(sql_of(s.expressions[1].get<Kind::Lateral>().this_),
            "IFF(_u.pos = _u_3.pos_3, _u_3.entity_2, NULL)");
  // With three elements in t.a and two in t.b, the positions are 0 to 2. At position 2, t.b has no
  // match, but 2 > 1 holds and its last element (pos_3 = 1) keeps the row; the IFF above then
  // gives NULL for it. The source's OR needs its parentheses, or the added AND conditions would
  // bind to t.k = 2 alone.
  EXPECT_EQ(
      where_and_joins(*r),
      "TABLE(FLATTEN(INPUT => ARRAY_GENERATE_RANGE(0, (GREATEST(ARRAY_SIZE(INPUT => t.a), ARRAY_SIZE(INPUT "
      "=> t.b)) - 1) + 1))) AS _u(seq, key, path, index, pos, this)\n"
      "TABLE(FLATTEN(INPUT => t.a)) AS _u_2(seq, key, path, pos_2, entity, this)\n"
      "TABLE(FLATTEN(INPUT => t.b)) AS _u_3(seq, key, path, pos_3, entity_2, this)\n"
      "(t.k = 1 OR t.k = 2) AND (_u.pos = _u_2.pos_2 OR (_u.pos > (ARRAY_SIZE(INPUT => t.a) - 1) AND "
      "_u_2.pos_2 = (ARRAY_SIZE(INPUT => t.a) - 1))) AND (_u.pos = _u_3.pos_3 OR (_u.pos > "
      "(ARRAY_SIZE(INPUT => t.b) - 1) AND _u_3.pos_3 = (ARRAY_SIZE(INPUT => t.b) - 1)))");
}

TEST(FlattenAlignment, LeavesOtherQueriesAndRefusesMixedProjections) {
  Expression plain = parsed("SELECT a FROM t");
  auto same = align_flatten_projections_root(plain, D::Snowflake);
  ASSERT_TRUE(same.ok());
  EXPECT_EQ(*same, plain);
  // A root that is a set operation, not a SELECT, also comes back equal to its input.
  Expression set_op = parsed("SELECT a FROM t UNION SELECT b FROM u");
  EXPECT_EQ(*align_flatten_projections_root(set_op, D::Snowflake), set_op);
  // Two laterals of different arrays in one projection cannot both be read
  // by one array's positions.
  Expression mixed = parsed("SELECT ARRAY_CONSTRUCT(x, y) FROM t");
  auto& call = mixed.get<Kind::Select>().expressions.front();
  auto* fn = call.get_if<Kind::Function>();
  // The arguments are overwritten through this pointer, so the test must stop here if the parser
  // gave the call a node of another kind.
  ASSERT_NE(fn, nullptr) << call.kind_name();
  fn->args[0] = flatten_lateral("t.a");
  fn->args[1] = flatten_lateral("t.b");
  auto refused = align_flatten_projections_root(mixed, D::Snowflake);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().to_string(),
            "Unsupported: LATERAL FLATTEN of several arrays in one projection is not supported in snowflake");
}

}  // namespace
}  // namespace tarnwick
