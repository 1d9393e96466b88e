// Guard failures: each check of a parse reports its own code, the message
// users see, and a mark that callers recognise guard failures by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "parser/parse.h"
#include "parser/types/data_types.h"
#include "tree/budget.h"
#include "tree/build.h"
#include "tree/kinds_below.h"

namespace tarnwick {
namespace {

struct GuardCase {
  const char* name;
  std::string sql;
  ComplexityGuardOptions limits;
  GuardCode code;
  std::string message;
  std::uint32_t start;  // 0 for the input-size and tree checks
};

void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

ComplexityGuardOptions with(std::optional<std::uint64_t> ComplexityGuardOptions::*limit,
                            std::uint64_t value) {
  ComplexityGuardOptions o;
  o.*limit = value;
  return o;
}

class GuardCodes : public ::testing::TestWithParam<GuardCase> {};

TEST_P(GuardCodes, ParseReportsTheCodeAndItsMessage) {
  const GuardCase& c = GetParam();
  auto r = parse_sql(c.sql, DialectType::Generic, c.limits);
  ASSERT_FALSE(r.ok());
  const Error& e = r.error();
  EXPECT_EQ(e.kind, ErrorKind::Parse);
  ASSERT_TRUE(e.is_guard_failure());
  EXPECT_EQ(*e.guard, c.code);
  EXPECT_EQ(e.message, c.message);
  EXPECT_EQ(e.start, c.start);
}

INSTANTIATE_TEST_SUITE_P(
    EveryParseCheck, GuardCodes,
    ::testing::Values(
        GuardCase{"input_size", "SELECT 1", with(&ComplexityGuardOptions::max_input_bytes, 4),
                  GuardCode::InputTooLarge, "E_GUARD_INPUT_TOO_LARGE: value 8 exceeds configured limit 4", 0},
        GuardCase{"token_budget", "SELECT a, b", with(&ComplexityGuardOptions::max_tokens, 2),
                  GuardCode::TokenBudgetExceeded,
                  "E_GUARD_TOKEN_BUDGET_EXCEEDED: value 4 exceeds configured limit 2", 8},
        GuardCase{"parenthesis_nesting", "SELECT ((1))",
                  with(&ComplexityGuardOptions::max_parenthesis_depth, 1), GuardCode::NestingDepthExceeded,
                  "E_GUARD_NESTING_DEPTH_EXCEEDED: value 2 exceeds configured limit 1", 8},
        GuardCase{"call_nesting", "SELECT f(g(1))", with(&ComplexityGuardOptions::max_function_call_depth, 1),
                  GuardCode::FunctionNestingDepthExceeded,
                  "E_GUARD_FUNCTION_NESTING_DEPTH_EXCEEDED: value 2 exceeds configured limit 1", 10},
        GuardCase{"tree_nodes", "SELECT a, b, c", with(&ComplexityGuardOptions::max_ast_nodes, 2),
                  GuardCode::AstBudgetExceeded,
                  "E_GUARD_AST_BUDGET_EXCEEDED: value 3 exceeds configured limit 2", 0},
        GuardCase{"tree_depth", "SELECT a + 1", with(&ComplexityGuardOptions::max_ast_depth, 1),
                  GuardCode::AstDepthExceeded,
                  "E_GUARD_AST_DEPTH_EXCEEDED: value 2 exceeds configured limit 1", 0}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

TEST(GuardCodes, ParserDepthIsMarked) {
  std::string sql = "SELECT ";
  for (int i = 0; i < 40; ++i) sql += "(";
  sql += "1";
  for (int i = 0; i < 40; ++i) sql += ")";
  auto r = parse_sql(sql, DialectType::Generic, with(&ComplexityGuardOptions::max_parser_depth, 10));
  ASSERT_FALSE(r.ok());
  ASSERT_TRUE(r.error().is_guard_failure());
  EXPECT_EQ(*r.error().guard, GuardCode::ParserDepthExceeded);
  EXPECT_EQ(r.error().message.rfind("E_GUARD_PARSER_DEPTH_EXCEEDED: value ", 0), 0u) << r.error().message;
}

TEST(GuardCodes, OtherErrorsAreNotGuardFailures) {
  // A message that merely starts like a guard message is not one.
  const Error lookalike = Error::parse("E_GUARD_INPUT_TOO_LARGE: value 9 exceeds configured limit 1", 0, 0);
  EXPECT_FALSE(lookalike.is_guard_failure());
  auto r = parse_sql("SELECT (", DialectType::Generic);
  ASSERT_FALSE(r.ok());
  EXPECT_FALSE(r.error().is_guard_failure());
}

TEST(GuardCodes, GenerateGuardKeepsTheMessageForm) {
  const Error e = Error::generate_guard(GuardCode::SetOpChainExceeded, 2, 1);
  EXPECT_EQ(e.kind, ErrorKind::Generate);
  EXPECT_EQ(e.guard, GuardCode::SetOpChainExceeded);
  EXPECT_EQ(e.to_string(),
            "Generation error: E_GUARD_SET_OP_CHAIN_EXCEEDED: value 2 exceeds configured limit 1");
}

TEST(GuardCodes, DataTypeEntryMarksTheInputSize) {
  auto r = parse_data_type("DECIMAL(10, 2)", DialectType::Generic,
                           with(&ComplexityGuardOptions::max_input_bytes, 3));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().guard, GuardCode::InputTooLarge);
  EXPECT_EQ(r.error().message, "E_GUARD_INPUT_TOO_LARGE: value 14 exceeds configured limit 3");
}

// The tree walk behind the node and depth budgets: several statements, a
// node with more children than fit the walk's first buffer, AND chains (a
// plain chain adds depth only where it ends, a commented link does not take
// part) and nested operands. The node count must match a plain recursive
// count; the budget at exactly the measured size passes, and one less fails
// and reports the size.
struct TreeSize {
  const char* name;
  std::string sql;
};

void PrintTo(const TreeSize& c, std::ostream* os) { *os << c.name; }

std::string wide_select(int columns) {
  std::string sql = "SELECT ";
  for (int i = 0; i < columns; ++i) sql += (i ? ", c" : "c") + std::to_string(i);
  return sql + " FROM t";
}

std::uint64_t count_nodes(const Expression& e) {
  std::vector<const Expression*> children;
  collect_children(e, children);
  std::uint64_t n = 1;
  for (const Expression* c : children) n += count_nodes(*c);
  return n;
}

// The greatest depth by plain recursion: a link of an And / Or chain
// without comments stays at its chain's level.
bool plain_link(const Expression& e, Kind kind) {
  if (!e.is(kind)) return false;
  const ast::BinaryOp& op = kind == Kind::And ? e.get<Kind::And>() : e.get<Kind::Or>();
  return op.left_comments.empty() && op.operator_comments.empty() && op.trailing_comments.empty();
}

std::uint64_t deepest(const Expression& e, std::uint64_t depth) {
  std::uint64_t most = depth;
  for (const Kind kind : {Kind::And, Kind::Or}) {
    if (plain_link(e, kind)) {
      const ast::BinaryOp& op = kind == Kind::And ? e.get<Kind::And>() : e.get<Kind::Or>();
      for (const Expression* side : {&op.left, &op.right}) {
        most = std::max(most, deepest(*side, plain_link(*side, kind) ? depth : depth + 1));
      }
      return most;
    }
  }
  std::vector<const Expression*> children;
  collect_children(e, children);
  for (const Expression* c : children) most = std::max(most, deepest(*c, depth + 1));
  return most;
}

class TreeBudget : public ::testing::TestWithParam<TreeSize> {};

TEST_P(TreeBudget, MeasuresTheTreeAndStopsAtTheLimit) {
  const TreeSize& c = GetParam();
  auto parsed = parse_sql(c.sql, DialectType::Generic, ComplexityGuardOptions::unlimited());
  ASSERT_TRUE(parsed.ok()) << parsed.error().to_string();
  std::vector<const Expression*> roots;
  for (const Expression& e : parsed.value()) roots.push_back(&e);
  const AstMeasure measured = measure_ast(roots, false, 0, false, 0);
  std::uint64_t counted = 0;
  for (const Expression* r : roots) counted += count_nodes(*r);
  EXPECT_EQ(measured.nodes, counted);
  std::uint64_t depth_by_recursion = 0;
  for (const Expression* r : roots) depth_by_recursion = std::max(depth_by_recursion, deepest(*r, 0));
  EXPECT_EQ(measured.depth, depth_by_recursion);
  ASSERT_GT(measured.depth, 0u);
  // What the parse keeps of each statement adds up to the same measure, and
  // holds the kind of every node.
  std::vector<TreeFacts> facts;
  ASSERT_TRUE(check_ast_budget(parsed.value(), ComplexityGuardOptions{}, &facts).ok());
  ASSERT_EQ(facts.size(), roots.size());
  std::uint64_t fact_nodes = 0;
  std::uint64_t fact_depth = 0;
  for (std::size_t i = 0; i < facts.size(); ++i) {
    ASSERT_TRUE(facts[i].known);
    fact_nodes += facts[i].measure.nodes;
    fact_depth = std::max(fact_depth, facts[i].measure.depth);
    std::vector<const Expression*> pending;
    collect_children(*roots[i], pending);
    EXPECT_TRUE(facts[i].kinds.has(roots[i]->kind()));
    // The forms of the literals, a bit per alternative of the record.
    auto form_of = [](const Expression& e) {
      const auto* literal = e.get_if<Kind::Literal>();
      return literal ? std::uint32_t{1} << literal->value.index() : std::uint32_t{0};
    };
    // The classes of the call names.
    auto name_of = [](const Expression& e) {
      const auto* call = e.get_if<Kind::Function>();
      return call ? call_name_class(call->name) : std::uint64_t{0};
    };
    std::uint32_t forms = form_of(*roots[i]);
    std::uint64_t names = name_of(*roots[i]);
    while (!pending.empty()) {
      const Expression* e = pending.back();
      pending.pop_back();
      EXPECT_TRUE(facts[i].kinds.has(e->kind())) << kind_name(e->kind());
      EXPECT_TRUE(facts[i].kinds_below.has(e->kind())) << kind_name(e->kind());
      forms |= form_of(*e);
      names |= name_of(*e);
      collect_children(*e, pending);
    }
    EXPECT_EQ(facts[i].literal_forms, forms);
    EXPECT_EQ(facts[i].call_names, names);
    // The parse hands over the kinds below the root as the driver's own
    // measure finds them, so that measure need not be taken first.
    TreeFacts measured;
    EXPECT_TRUE(measure_kinds_below_root(*roots[i], measured) == facts[i].kinds_below);
    EXPECT_TRUE(measured.kinds == facts[i].kinds);
    EXPECT_EQ(measured.literal_forms, forms);
    EXPECT_EQ(measured.forms, facts[i].forms);
    EXPECT_EQ(measured.call_names, names);
    EXPECT_EQ(measured.measure.nodes, facts[i].measure.nodes);
    EXPECT_EQ(measured.measure.depth, facts[i].measure.depth);
  }
  EXPECT_EQ(fact_nodes, measured.nodes);
  EXPECT_EQ(fact_depth, measured.depth);
  const std::uint64_t c_nodes = measured.nodes;
  const std::uint64_t c_depth = measured.depth;

  ComplexityGuardOptions at_size = ComplexityGuardOptions::unlimited();
  at_size.max_ast_nodes = c_nodes;
  at_size.max_ast_depth = c_depth;
  EXPECT_TRUE(parse_sql(c.sql, DialectType::Generic, at_size).ok());

  auto nodes =
      parse_sql(c.sql, DialectType::Generic, with(&ComplexityGuardOptions::max_ast_nodes, c_nodes - 1));
  ASSERT_FALSE(nodes.ok());
  EXPECT_EQ(nodes.error().message, "E_GUARD_AST_BUDGET_EXCEEDED: value " + std::to_string(c_nodes) +
                                       " exceeds configured limit " + std::to_string(c_nodes - 1));
  auto depth =
      parse_sql(c.sql, DialectType::Generic, with(&ComplexityGuardOptions::max_ast_depth, c_depth - 1));
  ASSERT_FALSE(depth.ok());
  EXPECT_EQ(depth.error().message, "E_GUARD_AST_DEPTH_EXCEEDED: value " + std::to_string(c_depth) +
                                       " exceeds configured limit " + std::to_string(c_depth - 1));

  // The generation check walks one tree the same way.
  const Expression& last = parsed.value().back();
  const AstMeasure one = measure_ast({&last}, false, 0, false, 0);
  ComplexityGuardOptions tight = ComplexityGuardOptions::unlimited();
  tight.max_ast_nodes = one.nodes - 1;
  const Status s = check_generation_ast_budget(last, tight);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().message, "E_GUARD_AST_BUDGET_EXCEEDED: value " + std::to_string(one.nodes) +
                                   " exceeds configured limit " + std::to_string(one.nodes - 1));
}

INSTANTIATE_TEST_SUITE_P(
    KnownTrees, TreeBudget,
    ::testing::Values(
        TreeSize{"several_statements", "SELECT a; SELECT b, c FROM t; SELECT 1"},
        TreeSize{"wide_select_list", wide_select(150)},
        TreeSize{"plain_and_chain", "SELECT * FROM t WHERE a = 1 AND b = 2 AND c = 3 AND d = 4 AND e = 5"},
        TreeSize{"commented_and_chain", "SELECT * FROM t WHERE a = 1 /* x */ AND b = 2 AND c = 3"},
        TreeSize{"nested_operands", "SELECT ((((1 + 2) * 3) - 4) / 5) FROM t"},
        TreeSize{"mixed_connectors",
                 "SELECT * FROM t WHERE a = 1 AND (b = 2 OR c = 3 OR d = 4) AND e = 5 OR f"},
        TreeSize{"deep_operand_then_shallow", "SELECT f(g(h(1))), 2 FROM t WHERE NOT (a AND b) OR c AND d"},
        TreeSize{"subquery", "SELECT (SELECT MAX(x) FROM u WHERE u.id = t.id OR u.k IS NULL) AS m FROM t"},
        TreeSize{"call_names",
                 "SELECT my_udf(a), Other_Call(b, c) FROM t WHERE x > (SELECT third(y) FROM u)"},
        TreeSize{
            "literal_forms",
            "SELECT 'a', X'01' FROM t WHERE d > TIMESTAMP '2020-01-01 10:00:00' AND e = DATE '2020-01-02'"},
        TreeSize{"field_forms", "SELECT a = 1 FROM (SELECT a FROM t) AS s WHERE b NOT IN (1, 2)"}),
    [](const ::testing::TestParamInfo<TreeSize>& info) { return std::string(info.param.name); });

// The budget check of a parse walks a tree in one of two ways: with the
// kinds of its nodes (when the caller keeps the facts) or for the measure
// alone. Under every pair of small limits both stop at the same node and
// report the same failure, and a tree within them has the same measure.
TEST(TreeBudget, TheWalkWithKindsAndTheMeasureAloneAgreeUnderEveryLimit) {
  const char* const statements[] = {
      "SELECT CAST(x AS STRUCT<a STRUCT<b STRUCT<c INT64>>>) + 1, y FROM t WHERE a AND b AND c",
      "SELECT a, (SELECT MAX(x) FROM u WHERE u.id = t.id OR u.k IS NULL) FROM t JOIN v ON t.a = v.a",
      "SELECT 1 /* c */ AND 2 AND (3 OR 4 OR 5), CAST(z AS ARRAY<STRUCT<q STRING>>); SELECT f(g(h(1)))",
      "INSERT INTO t (a, b) VALUES (1, NULL), (2, CAST(NULL AS STRUCT<a INT64, b STRUCT<c INT64>>))",
  };
  for (const char* sql : statements) {
    auto parsed = parse_sql(sql, DialectType::BigQuery, ComplexityGuardOptions::unlimited());
    ASSERT_TRUE(parsed.ok()) << sql << ": " << parsed.error().to_string();
    for (std::uint64_t nodes = 1; nodes <= 40; ++nodes) {
      for (std::uint64_t depth = 0; depth <= 8; ++depth) {
        ComplexityGuardOptions limits = ComplexityGuardOptions::unlimited();
        limits.max_ast_nodes = nodes;
        limits.max_ast_depth = depth;
        std::vector<TreeFacts> facts;
        const Status with_kinds = check_ast_budget(parsed.value(), limits, &facts);
        const Status alone = check_ast_budget(parsed.value(), limits);
        ASSERT_EQ(with_kinds.ok(), alone.ok()) << sql << " nodes " << nodes << " depth " << depth;
        // The check before writing a tree walks the same two ways.
        for (const Expression& tree : parsed.value()) {
          TreeFacts unknown;
          const Status write_with_kinds = check_generation_ast_budget(tree, limits, unknown);
          const Status write_alone = check_generation_ast_budget(tree, limits);
          ASSERT_EQ(write_with_kinds.ok(), write_alone.ok()) << sql;
          if (!write_alone.ok()) {
            EXPECT_EQ(write_with_kinds.error().message, write_alone.error().message);
          }
        }
        if (!alone.ok()) {
          EXPECT_EQ(with_kinds.error().message, alone.error().message) << sql;
          continue;
        }
        std::vector<const Expression*> roots;
        for (const Expression& e : parsed.value()) roots.push_back(&e);
        std::uint64_t fact_nodes = 0;
        for (const TreeFacts& f : facts) fact_nodes += f.measure.nodes;
        EXPECT_EQ(measure_ast(roots, true, nodes, true, depth).nodes, fact_nodes) << sql;
      }
    }
  }
}

// Data types nest inside one node (STRUCT<a STRUCT<...>>): each level of
// nesting below the type itself counts as one level below the node that holds
// it, so a deep type cannot slip past the depth limit, while a flat type adds
// nothing.
std::string nested_struct_cast(int levels) {
  std::string type = "INT64";
  for (int i = 0; i < levels; ++i) type = "STRUCT<a " + type + ">";
  return "SELECT CAST(x AS " + type + ")";
}

std::uint64_t tree_depth(const std::string& sql) {
  auto parsed = parse_sql(sql, DialectType::BigQuery, ComplexityGuardOptions::unlimited());
  EXPECT_TRUE(parsed.ok()) << parsed.error().to_string();
  if (!parsed.ok()) return 0;
  return measure_ast({&parsed.value().front()}, false, 0, false, 0).depth;
}

TEST(TreeDepth, NestedDataTypesCountOneLevelEach) {
  // SELECT (0) > CAST (1) > x (2); the cast's type nests below depth 1.
  EXPECT_EQ(tree_depth(nested_struct_cast(0)), 2u);
  EXPECT_EQ(tree_depth(nested_struct_cast(1)), 2u);
  EXPECT_EQ(tree_depth(nested_struct_cast(2)), 3u);
  EXPECT_EQ(tree_depth(nested_struct_cast(20)), 21u);
  EXPECT_EQ(tree_depth("SELECT CAST(x AS STRUCT<a INT64, b STRUCT<c STRUCT<d STRING>>, e INT64>)"), 4u);

  ComplexityGuardOptions limits = ComplexityGuardOptions::unlimited();
  limits.max_ast_depth = 20;
  auto deep = parse_sql(nested_struct_cast(20), DialectType::BigQuery, limits);
  ASSERT_FALSE(deep.ok());
  EXPECT_EQ(deep.error().message, "E_GUARD_AST_DEPTH_EXCEEDED: value 21 exceeds configured limit 20");
  limits.max_ast_depth = 21;
  EXPECT_TRUE(parse_sql(nested_struct_cast(20), DialectType::BigQuery, limits).ok());
}

// A query's ORDER BY and OFFSET are clause records, not nodes; the facts of
// a parse name them as the kinds `OrderBy` and `Offset` wherever a query
// holds them, so rows on these clauses are not skipped.
struct ClauseKinds {
  const char* sql;
  bool order_by;
  bool offset;
};

class TreeFactsClauses : public ::testing::TestWithParam<ClauseKinds> {};

TEST_P(TreeFactsClauses, NameTheOrderAndOffsetOfEveryQuery) {
  const ClauseKinds& c = GetParam();
  auto parsed = parse_sql(c.sql, DialectType::PostgreSQL, ComplexityGuardOptions::unlimited());
  ASSERT_TRUE(parsed.ok()) << parsed.error().to_string();
  std::vector<TreeFacts> facts;
  ASSERT_TRUE(check_ast_budget(parsed.value(), ComplexityGuardOptions{}, &facts).ok());
  ASSERT_EQ(facts.size(), 1u);
  ASSERT_TRUE(facts[0].known);
  EXPECT_EQ(facts[0].kinds.has(Kind::OrderBy), c.order_by);
  EXPECT_EQ(facts[0].kinds.has(Kind::Offset), c.offset);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, TreeFactsClauses,
    ::testing::Values(ClauseKinds{"SELECT a FROM t LIMIT 5", false, false},
                      ClauseKinds{"SELECT a FROM t ORDER BY a", true, false},
                      ClauseKinds{"SELECT a FROM t OFFSET 2", false, true},
                      ClauseKinds{"SELECT * FROM (SELECT a FROM t ORDER BY a LIMIT 1) AS s", true, false},
                      ClauseKinds{"SELECT a FROM t WHERE a IN (SELECT b FROM u OFFSET 3)", false, true},
                      ClauseKinds{"SELECT a FROM t UNION SELECT b FROM u ORDER BY 1", true, false},
                      ClauseKinds{"(SELECT a FROM t) UNION ALL (SELECT b FROM u) OFFSET 1", false, true},
                      ClauseKinds{"INSERT INTO x SELECT a FROM t ORDER BY a", true, false},
                      ClauseKinds{"WITH c AS (SELECT a FROM t ORDER BY a OFFSET 1) SELECT a FROM c", true,
                                  true}));

// Trees far deeper than any limit's default: a chain of additions nested
// one below the other, and a left-deep AND chain whose links all sit at one
// level. The measure walks them to the end (or stops at the limit) without
// running out of stack.
TEST(TreeDepth, DeepTreesAreMeasuredToTheEnd) {
  constexpr std::uint64_t kLinks = 200000;
  for (const Kind kind : {Kind::Add, Kind::And}) {
    Expression tree = make_column("c");
    for (std::uint64_t i = 0; i < kLinks; ++i) tree = make_binary(kind, std::move(tree), make_column("c"));
    // Each link adds itself and a column.
    const std::uint64_t nodes = 1 + 2 * kLinks;
    const std::uint64_t depth = kind == Kind::Add ? kLinks : 1;
    const AstMeasure m = measure_ast({&tree}, false, 0, false, 0);
    EXPECT_EQ(m.nodes, nodes) << kind_name(kind);
    EXPECT_EQ(m.depth, depth) << kind_name(kind);
    TreeFacts facts;
    const KindSet below = measure_kinds_below_root(tree, facts);
    EXPECT_EQ(facts.measure.nodes, nodes) << kind_name(kind);
    EXPECT_TRUE(below.has(kind) && below.has(Kind::Column)) << kind_name(kind);

    ComplexityGuardOptions limits = ComplexityGuardOptions::unlimited();
    limits.max_ast_depth = depth - 1;
    const Status s = check_generation_ast_budget(tree, limits);
    ASSERT_FALSE(s.ok()) << kind_name(kind);
    EXPECT_EQ(s.error().message, "E_GUARD_AST_DEPTH_EXCEEDED: value " + std::to_string(depth) +
                                     " exceeds configured limit " + std::to_string(depth - 1));
  }
}

}  // namespace
}  // namespace tarnwick
