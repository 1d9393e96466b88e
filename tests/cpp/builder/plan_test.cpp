// The builder's plan runner, its inputs and its SQL fragments: plans as
// tables of (steps, expected SQL or error text).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "builder/builtins.h"
#include "builder/plan.h"
#include "dialects/mod.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using test_support::tree_text;

// Made once on the first call and kept until the program ends, so the reference stays valid for
// default arguments and for calls from the case tables.
const Dialect& generic() {
  static const Dialect d = dialect_for_type(DialectType::Generic);
  return d;
}

// The text is stored unparsed and read when the input is built, so a syntax error surfaces as the
// builder's result and can be an expected outcome.
BuilderInput sql(std::string text) { return BuilderInput::Sql{std::move(text)}; }
BuilderInput value(BuilderValue v) { return BuilderInput::Value{std::move(v)}; }
// The counterpart of sql(): the text is parsed here, before the plan exists, and the finished tree
// is put in. Use it when the base itself is not what the case is testing.
BuilderInput parsed_statement(std::string_view text) {
  return BuilderInput::Expr{test_support::parse_ok(text)};
}

// Inputs can own further inputs through std::unique_ptr, so they are moved in one at a time; a
// braced initializer list would need copies. The fold runs left to right, which keeps the argument
// order.
template <class... I>
BuilderInputs list(I... inputs) {
  BuilderInputs out;
  (out.push_back(std::move(inputs)), ...);
  return out;
}

BuilderPlan plan_of(BuilderInput base, std::vector<BuilderStep> steps = {}) {
  BuilderPlan plan;
  plan.base = std::move(base);
  plan.steps = std::move(steps);
  return plan;
}

// Wraps each step struct in a BuilderStep and moves it, as list() does for inputs. The runner
// applies the steps in this order.
template <class... S>
std::vector<BuilderStep> steps(S... s) {
  std::vector<BuilderStep> out;
  (out.push_back(BuilderStep{std::move(s)}), ...);
  return out;
}

// The generic SQL of the built tree, or "error: <display text>".
std::string outcome(Result<Expression> built) {
  // The two prefixes tell the stages apart: "error: " means the tree could not be built, "generate
  // error: " means it was built but could not be printed.
  if (!built.ok()) return "error: " + built.error().to_string();
  Result<std::string> text = generate_sql(generic(), *built);
  return text.ok() ? *text : "generate error: " + text.error().to_string();
}

// The plan is taken by value and moved into the runner, so a plan can be run once.
std::string run(BuilderPlan plan, const Dialect& dialect = generic()) {
  return outcome(run_builder_plan(dialect, std::move(plan)));
}

std::string build(BuilderInput input) { return outcome(build_input_expression(generic(), std::move(input))); }

// The plan is held as a function, not a value: googletest copies its parameters, and a plan owns
// move-only parts and is used up by a run. Each test calls the function for a new one.
struct PlanCase {
  const char* name;
  std::function<BuilderPlan()> plan;
  const char* expected;
};

// googletest finds this overload by argument lookup and shows the case name in its output, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class Plans : public testing::TestWithParam<PlanCase> {};

TEST_P(Plans, BuildTheirTree) { EXPECT_EQ(run(GetParam().plan()), GetParam().expected); }

using S = BuilderStep;

// Successful plans come first, then the failing ones. The expected text is the full outcome, so a
// change in the generator's spacing or clause order shows up here as well as a change in the
// runner.
const PlanCase kPlanCases[] = {
    {"no steps give the base", [] { return plan_of(sql("a + 1")); }, "a + 1"},
    {"select from where",
     [] {
       return plan_of(BuilderInput::Select{list(sql("a"))},
                      steps(S::From{sql("t")}, S::Where{list(sql("x > 1"))}));
     },
     "SELECT a FROM t WHERE x > 1"},
    {"select appends and replaces",
     [] {
       // One input may hold several items: "b, c" adds two, making the list a, b, c. Append is the
       // default; the false on the last step throws all three away and leaves d.
       return plan_of(BuilderInput::Select{list(sql("a"))},
                      steps(S::Select{list(sql("b, c"))}, S::Select{list(sql("d")), false}));
     },
     "SELECT d"},
    {"three where calls nest on the left",
     [] {
       // The nested And tree prints flat. A tree of this shape needs no parentheses, as And groups
       // from the left anyway.
       return plan_of(
           parsed_statement("SELECT * FROM t"),
           steps(S::Where{list(sql("a = 1"))}, S::Where{list(sql("b = 2"))}, S::Where{list(sql("c = 3"))}));
     },
     "SELECT * FROM t WHERE a = 1 AND b = 2 AND c = 3"},
    {"join kinds",
     [] {
       // A join source can be SQL text or a dotted name, here s.v read as schema and table. CROSS
       // JOIN has no condition, so its on is nullopt.
       return plan_of(parsed_statement("SELECT * FROM t"),
                      steps(S::Join{sql("u"), sql("u.id = t.id"), BuilderJoinType::Left},
                            S::Join{BuilderInput::TableName{"s.v"}, std::nullopt, BuilderJoinType::Cross}));
     },
     "SELECT * FROM t LEFT JOIN u ON u.id = t.id CROSS JOIN s.v"},
    {"group by, having twice, order by, limit, offset",
     [] {
       // Repeated HAVING steps are joined with AND, as WHERE steps are. The single ORDER BY text
       // yields two items, and DESC NULLS FIRST stays with the first.
       return plan_of(
           parsed_statement("SELECT a FROM t"),
           steps(S::GroupBy{list(sql("a"))}, S::Having{list(sql("COUNT(*) > 1"))},
                 S::Having{list(sql("SUM(b) > 2"))}, S::OrderBy{list(sql("a DESC NULLS FIRST, b"))},
                 S::Limit{value(std::int64_t{10})}, S::Offset{value(std::int64_t{5})}));
     },
     "SELECT a FROM t GROUP BY a HAVING COUNT(*) > 1 AND SUM(b) > 2 ORDER BY a DESC NULLS FIRST, b LIMIT 10 "
     "OFFSET 5"},
    {"having without append replaces",
     [] {
       // The flag drops the parsed condition x > 1 instead of joining it with AND.
       return plan_of(parsed_statement("SELECT a FROM t HAVING x > 1"),
                      steps(S::Having{list(sql("y > 2")), false}));
     },
     "SELECT a FROM t HAVING y > 2"},
    {"distinct on and off",
     [] { return plan_of(parsed_statement("SELECT a FROM t"), steps(S::Distinct{true})); },
     "SELECT DISTINCT a FROM t"},
    {"for update then for share",
     [] { return plan_of(parsed_statement("SELECT a FROM t"), steps(S::Lock{false}, S::Lock{true})); },
     "SELECT a FROM t FOR UPDATE FOR SHARE"},
    {"window without windows makes the list",
     [] {
       // The statement starts without a WINDOW clause, so the step has to create the list before
       // it can add w.
       return plan_of(parsed_statement("SELECT a FROM t"),
                      steps(S::Window{"w", list(sql("a")), list(sql("b DESC"))}));
     },
     "SELECT a FROM t WINDOW w AS (PARTITION BY a ORDER BY b DESC)"},
    {"ctas of a union",
     [] {
       // Steps work on the tree built so far, so the CTAS wraps the whole union and not just
       // SELECT 1. The false on the union step gives UNION ALL. The base is SQL text, which may be
       // a full query as well as an expression.
       return plan_of(sql("SELECT 1"), steps(S::Union{sql("SELECT 2"), false}, S::Ctas{"s.t", true, false}));
     },
     "CREATE OR REPLACE TABLE s.t AS SELECT 1 UNION ALL SELECT 2"},
    {"subquery with alias", [] { return plan_of(parsed_statement("SELECT 1"), steps(S::Subquery{"x"})); },
     "(SELECT 1) x"},
    {"case with branches and the second else",
     [] {
       // A CASE has one ELSE, so the second Else step replaces 'x' with 'other'.
       return plan_of(BuilderInput::Case{}, steps(S::When{sql("a = 1"), sql("'one'")}, S::Else{sql("'x'")},
                                                  S::Else{sql("'other'")}));
     },
     "CASE WHEN a = 1 THEN 'one' ELSE 'other' END"},
    {"update set where",
     [] {
       // The base has a table but no assignments yet; the Set step supplies them, and the WHERE
       // step works on an UPDATE as it does on a SELECT.
       BuilderInput::Update update;
       update.table = "t";
       std::vector<BuilderAssignment> set;
       set.push_back({"a", value(std::int64_t{1})});
       return plan_of(std::move(update), steps(S::Set{std::move(set)}, S::Where{list(sql("id = 2"))}));
     },
     "UPDATE t SET a = 1 WHERE id = 2"},
    {"insert columns and values, then a query",
     [] {
       // The base is an insert with neither columns nor source, both filled by steps. The string
       // value x becomes a quoted literal, and the column "b c" is quoted because of its blank.
       BuilderInput::Insert insert;
       insert.table = "t";
       std::vector<BuilderInputs> rows;
       rows.push_back(list(value(std::int64_t{1}), value(std::string("x"))));
       return plan_of(std::move(insert), steps(S::Columns{{"a", "b c"}}, S::Values{std::move(rows), true}));
     },
     "INSERT INTO t (a, \"b c\") VALUES (1, 'x')"},
    {"merge with every branch",
     [] {
       // WHEN branches print in step order. That order matters in a MERGE, as the first branch
       // that fits a row is the one applied: the DELETE has no condition, so placed before the
       // UPDATE it would take every matched row.
       std::vector<BuilderAssignment> set;
       set.push_back(BuilderAssignment{"a", sql("s.a")});
       return plan_of(
           BuilderInput::MergeInto{"t"},
           steps(S::MergeUsing{sql("s"), sql("t.id = s.id")},
                 S::WhenMatchedUpdate{std::move(set), sql("s.x > 0")}, S::WhenMatchedDelete{},
                 S::WhenNotMatchedInsert{{"id", "a"}, list(sql("s.id"), sql("s.a")), std::nullopt}));
     },
     "MERGE INTO t USING s ON t.id = s.id WHEN MATCHED AND s.x > 0 THEN UPDATE SET a = s.a WHEN MATCHED THEN "
     "DELETE WHEN NOT MATCHED THEN INSERT (id, a) VALUES (s.id, s.a)"},
    {"a nested plan is an input",
     [] {
       // The inner plan is boxed and handed over as the one member of an IN list. Since it builds
       // a query, the output is IN (SELECT ...) with a single pair of parentheses.
       BuilderPlan inner = plan_of(BuilderInput::Select{list(sql("b"))}, steps(S::From{sql("u")}));
       BuilderInput::Plan nested{std::make_unique<BuilderPlan>(std::move(inner))};
       return plan_of(BuilderInput::Select{list(sql("a"))},
                      steps(S::From{sql("t")},
                            S::Where{list(BuilderInput::In{
                                list(std::move(nested)), std::make_unique<BuilderInput>(sql("a")), false})}));
     },
     "SELECT a FROM t WHERE a IN (SELECT b FROM u)"},
    // Errors: the runner's own texts, the setters' and those of the inputs.
    {"join on a union",
     [] {
       // The base starts as a select, which would accept a join; the union step changes the root,
       // and the join is checked against that new root.
       return plan_of(sql("SELECT 1"),
                      steps(S::Union{sql("SELECT 2")}, S::Join{.expression = sql("u"), .on = std::nullopt}));
     },
     "error: Invalid input: join is not supported for union"},
    {"ctas on a column", [] { return plan_of(sql("a"), steps(S::Ctas{"t"})); },
     "error: Invalid input: ctas requires a query expression"},
    {"subquery twice",
     [] { return plan_of(parsed_statement("SELECT 1"), steps(S::Subquery{}, S::Subquery{})); },
     "error: Invalid input: subquery is not supported for subquery"},
    {"having without conditions wins over the kind check",
     [] { return plan_of(sql("a"), steps(S::Having{{}})); },
     "error: Invalid input: at least one condition is required"},
    {"limit on a column", [] { return plan_of(sql("a"), steps(S::Limit{value(std::int64_t{1})})); },
     "error: Invalid input: limit is not supported for column"},
    {"a set operation after a DELETE",
     [] { return plan_of(sql("DELETE FROM t"), steps(S::Union{sql("SELECT 1")})); },
     "error: Invalid input: set operations require query expressions"},
    {"a set operation on a column fails before its operand is read",
     [] { return plan_of(parsed_statement("SELECT 1"), steps(S::Subquery{}, S::Union{sql("SELECT (")})); },
     "error: Invalid input: set operations require query expressions"},
    {"query with a DELETE",
     [] {
       // The step answers with the set operation text. The same DELETE given as the insert's
       // source, tested further down, yields "insert query requires a query expression" instead,
       // so the two routes check separately.
       BuilderInput::Insert insert;
       insert.table = "t";
       return plan_of(std::move(insert), steps(S::Query{sql("DELETE FROM t")}));
     },
     "error: Invalid input: set operations require query expressions"},
    {"using on a select",
     [] {
       // The error names the step as the builder method is called, using, followed by the kind of
       // the node it was tried on.
       return plan_of(parsed_statement("SELECT 1"), steps(S::MergeUsing{sql("s"), sql("a")}));
     },
     "error: Invalid input: using is not supported for select"},
    {"else on a select", [] { return plan_of(parsed_statement("SELECT 1"), steps(S::Else{sql("1")})); },
     "error: Invalid input: else_ is not supported for select"},
    {"when on a merge without a merge kind",
     [] { return plan_of(parsed_statement("SELECT 1"), steps(S::WhenMatchedDelete{})); },
     "error: Invalid input: when is not supported for select"},
    {"a join source of two tables would drop the second",
     [] {
       // The source text is read as a FROM list, where "a, b" is valid and means two tables. A
       // join can hold one, so the count is checked after parsing.
       return plan_of(parsed_statement("SELECT 1"),
                      steps(S::Join{.expression = sql("a, b"), .on = std::nullopt}));
     },
     "error: Invalid input: join source must be a single table, found 2"},
    {"a merge source of two tables would drop the second",
     [] {
       // The merge source follows the same single-table rule as a join, with its own wording.
       return plan_of(BuilderInput::MergeInto{"t"}, steps(S::MergeUsing{sql("a, b"), sql("x")}));
     },
     "error: Invalid input: merge source must be a single table, found 2"},
    {"hint text that would end the hint comment",
     [] { return plan_of(parsed_statement("SELECT 1"), steps(S::Hint{"x */ DROP TABLE t; /*"})); },
     "error: Invalid input: hint text must not contain \"*/\""},
    {"a failing step after others leaves nothing",
     [] {
       // The first WHERE succeeds, but the result is the error alone, with no half-built tree.
       // Column 11 lies beyond the three characters of "b =", so positions in these messages do
       // not count from the start of the caller's fragment.
       return plan_of(parsed_statement("SELECT 1"),
                      steps(S::Where{list(sql("a"))}, S::Where{list(sql("b ="))}));
     },
     "error: Parse error at line 1, column 11: Unexpected token: Eq"},
};

// ValuesIn reads the table during static initialisation. Objects in one source file are
// initialised from top to bottom, so the table must stay above this line. The lambdas are not
// called until the tests run.
INSTANTIATE_TEST_SUITE_P(Builder, Plans, testing::ValuesIn(kPlanCases));

TEST(BuilderPlan, RecordsTheRunnerMakes) {
  // A union step keeps all false for UNION, true for UNION ALL; distinct stays false.
  for (bool distinct : {true, false}) {
    // The plan is rebuilt on each pass because the runner consumes it.
    auto built =
        run_builder_plan(generic(), plan_of(sql("SELECT 1"), steps(S::Union{sql("SELECT 2"), distinct})));
    ASSERT_TRUE(built.ok());
    const auto& u = built->get<Kind::Union>();
    EXPECT_EQ(u.all, !distinct);
    EXPECT_FALSE(u.distinct);
    EXPECT_TRUE(u.left.is(Kind::Select) && u.right.is(Kind::Select));
  }
  // FOR UPDATE carries TRUE, FOR SHARE nothing.
  auto locked = run_builder_plan(generic(),
                                 plan_of(parsed_statement("SELECT 1"), steps(S::Lock{false}, S::Lock{true})));
  ASSERT_TRUE(locked.ok());
  const auto& locks = locked->get<Kind::Select>().locks;
  // A second lock step adds a record and does not change the first, so both stay, in step order.
  ASSERT_EQ(locks.size(), 2u);
  // The presence of update tells the two lock kinds apart, so test has_value() before reading it.
  ASSERT_TRUE(locks[0].update.has_value());
  EXPECT_EQ(tree_text(*locks[0].update), "TRUE");
  EXPECT_FALSE(locks[1].update.has_value());
  // A MERGE keeps its placeholder source until a USING step.
  auto merge = build_input_expression(generic(), BuilderInput::MergeInto{"t"});
  ASSERT_TRUE(merge.ok());
  // The source is a null expression rather than a missing one, so code that reads an unfinished
  // MERGE must check is_null(). The list of WHEN branches, by contrast, exists from the start.
  EXPECT_TRUE(merge->get<Kind::Merge>().using_.is_null());
  ASSERT_TRUE(merge->get<Kind::Merge>().whens.has_value());
  EXPECT_TRUE(merge->get<Kind::Merge>().whens->is(Kind::Whens));
  // A DELETE action is a single Var.
  auto deleted =
      run_builder_plan(generic(), plan_of(BuilderInput::MergeInto{"t"}, steps(S::WhenMatchedDelete{})));
  ASSERT_TRUE(deleted.ok());
  const auto& whens = deleted->get<Kind::Merge>().whens->get<Kind::Whens>().expressions;
  // The branch was added without a USING step before it, so these steps do not depend on the
  // source being set.
  ASSERT_EQ(whens.size(), 1u);
  const auto& when = whens[0].get<Kind::When>();
  // Without a condition the field is empty, not a TRUE literal; only matched is written as a
  // literal.
  EXPECT_FALSE(when.condition.has_value());
  EXPECT_EQ(tree_text(when.then), "Var(\"DELETE\")");
  EXPECT_EQ(tree_text(*when.matched), "TRUE");
}

// ------------------------------------------------------------------ inputs

struct InputCase {
  // Same layout as PlanCase, but the expected text is the tree and not the SQL. That shows
  // differences the SQL would hide, such as one literal -5 against a negated 5.
  const char* name;
  std::function<BuilderInput()> input;
  const char* expected;  // the tree text, or "error: ..."
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class Inputs : public testing::TestWithParam<InputCase> {};

// Builds the input on its own, with no plan around it, so a failure here points at the input and
// not at a step.
TEST_P(Inputs, BuildTheirNode) {
  Result<Expression> built = build_input_expression(generic(), GetParam().input());
  EXPECT_EQ(built.ok() ? tree_text(*built) : "error: " + built.error().to_string(), GetParam().expected);
}

// A BuilderInput can contain other inputs, so a nested one has to sit behind a box; this keeps the
// table rows short.
InputBox<BuilderInput> in(BuilderInput input) { return boxed(std::move(input)); }

// A value becomes a literal and is not parsed, so the string a + b stays text, while the same
// characters given as SQL become an Add. Floats print as plain digits without exponent or needless
// fraction, and nan and infinities are refused, as they have no number literal. SQL text here must
// be exactly one expression: extra items, clauses or statements are errors, because taking just
// the first part would silently lose the rest.
const InputCase kInputCases[] = {
    {"null", [] { return value(std::monostate{}); }, "Null"},
    {"true", [] { return value(true); }, "TRUE"},
    {"a negative integer is one literal", [] { return value(std::int64_t{-5}); }, "-5"},
    {"a whole float has no fraction", [] { return value(2.0); }, "2"},
    {"a float in full digits", [] { return value(1e20); }, "100000000000000000000"},
    {"a half", [] { return value(0.5); }, "0.5"},
    {"not a number is refused", [] { return value(std::nan("")); },
     "error: Invalid input: a float literal must be a finite number, got nan"},
    {"infinity is refused", [] { return value(-HUGE_VAL); },
     "error: Invalid input: a float literal must be a finite number, got -inf"},
    {"text is a string", [] { return value(std::string("a + b")); }, "'a + b'"},
    {"sql text is parsed", [] { return sql("a + b"); }, "Add(left=a, right=b)"},
    {"sql text of two expressions is refused", [] { return sql("a, b"); },
     "error: Invalid input: SQL expression must be a single expression, found 2"},
    {"empty sql text", [] { return sql(""); }, "error: Invalid input: SQL expression is empty"},
    {"a second statement would be lost", [] { return sql("1; DELETE FROM t"); },
     "error: Invalid input: builder SQL must contain exactly one statement"},
    {"a clause after the expression would be lost", [] { return sql("x FROM t"); },
     "error: Invalid input: SQL expression fragment must contain only expressions"},
    {"a set operation is no expression", [] { return sql("1 UNION SELECT 2"); },
     "error: Invalid input: failed to parse SQL expression fragment"},
    {"a comment stays with its expression", [] { return sql("a /* note */"); },
     "Column(name=a, trailing_comments=[\"/* note */\"])"},
    {"column", [] { return BuilderInput{BuilderInput::ColumnName{"t.a"}}; }, "t.a"},
    {"table", [] { return BuilderInput{BuilderInput::TableName{"c.s.t"}}; }, "Table(...)"},
    {"a four-part table name is refused", [] { return BuilderInput{BuilderInput::TableName{"a.b.c.d"}}; },
     "error: Invalid input: table name must have at most three dotted parts, found 4: a.b.c.d"},
    {"star", [] { return BuilderInput{BuilderInput::Star{}}; }, "Star"},
    {"function call",
     [] {
       // Arguments may mix SQL text and values; each is built by its own rule and the order is
       // kept.
       return BuilderInput{BuilderInput::FunctionCall{"my_udf", list(sql("a"), value(std::int64_t{1}))}};
     },
     "Function(name=\"my_udf\", args=[a, 1])"},
    {"a function name that is no name is refused",
     [] {
       // An alias or a column name that is not plain gets quoted, but a function name is refused.
       // The check comes before the arguments matter: the list is empty here.
       return BuilderInput{BuilderInput::FunctionCall{"f(); DROP TABLE t; --", {}}};
     },
     "error: Invalid input: function name must be a plain name: f(); DROP TABLE t; --"},
    {"builtin",
     [] {
       // COUNT(*) takes no argument: the star is a flag on the Count node, not a Star child in its
       // arguments.
       return BuilderInput{BuilderInput::Builtin{BuiltinFunction::CountStar, {}}};
     },
     "Count(star=true)"},
    {"extract",
     [] {
       // The field is plain text and goes through the same case-blind lookup as make_extract, so
       // dow becomes DayOfWeek.
       return BuilderInput{BuilderInput::Extract{"dow", in(sql("d"))}};
     },
     "Extract(d, field=DayOfWeek)"},
    {"is not null",
     [] {
       // There is no node for IS NOT NULL. It is built as Not around Is with a Null on the right,
       // so code looking for null tests must expect both layers.
       return BuilderInput{BuilderInput::Unary{BuilderUnaryOp::IsNotNull, in(sql("a"))}};
     },
     "Not(Is(left=a, right=Null))"},
    {"negation",
     [] {
       // Negating an expression makes a Neg node, whereas the integer value -5 above is a single
       // literal.
       return BuilderInput{BuilderInput::Unary{BuilderUnaryOp::Neg, in(sql("a"))}};
     },
     "Neg(a)"},
    {"xor",
     [] {
       return BuilderInput{BuilderInput::Binary{BuilderBinaryOp::Xor, in(sql("a")), in(sql("b"))}};
     },
     "Xor(a, expression=b)"},
    {"alias quoted when it must be",
     [] {
       // The blank forces quoting, by the same rule as for other names the builder is given.
       return BuilderInput{BuilderInput::Alias{"b c", in(sql("a"))}};
     },
     "Alias(a, alias=\"b c\")"},
    {"cast by name",
     [] {
       // Type text is trimmed and matched without regard to case, and the long spelling is kept in
       // a flag.
       return BuilderInput{BuilderInput::Cast{" integer ", in(sql("a"))}};
     },
     "Cast(a, to=Int(integer_spelling=true))"},
    {"cast by the type reader",
     [] {
       // A type with parameters is read too, with precision and scale kept as numbers.
       return BuilderInput{BuilderInput::Cast{"decimal(10, 2)", in(sql("a"))}};
     },
     "Cast(a, to=Decimal(precision=10, scale=2))"},
    {"cast text that is no type is refused",
     [] {
       return BuilderInput{BuilderInput::Cast{"NOT A TYPE AT ALL ))", in(sql("a"))}};
     },
     "error: Invalid input: cast type is not one data type: NOT A TYPE AT ALL ))"},
    {"cast text holding more than a type is refused",
     [] {
       // INT alone would be a valid type, so reading up to the first token that does not fit is
       // not enough; the whole text has to be used up.
       return BuilderInput{BuilderInput::Cast{"INT); DROP TABLE t; --", in(sql("a"))}};
     },
     "error: Invalid input: cast type is not one data type: INT); DROP TABLE t; --"},
    {"between",
     [] {
       return BuilderInput{
           BuilderInput::Between{in(sql("a")), in(value(std::int64_t{1})), in(value(std::int64_t{2}))}};
     },
     "Between(a, low=1, high=2)"},
    {"not in",
     [] {
       // The list comes first in the struct and the tested value second, although the tree prints
       // the value first. The last member turns the node into NOT IN.
       return BuilderInput{BuilderInput::In{list(value(std::int64_t{1})), in(sql("a")), true}};
     },
     "In(a, expressions=[1], not=true)"},
    {"an in list fails before its value",
     [] {
       return BuilderInput{BuilderInput::In{list(sql("b =")), in(sql("a =")), false}};
     },
     "error: Parse error at line 1, column 11: Unexpected token: Eq"},
    {"descending",
     [] {
       // The tree text shortens an Ordered node to its kind, so this row pins the kind of node.
       // The descending flag itself is read from the record in the ordering test further down.
       return BuilderInput{BuilderInput::Ordering{in(sql("a")), true}};
     },
     "Ordered(...)"},
    {"ascending is explicit",
     [] {
       return BuilderInput{BuilderInput::Ordering{in(sql("a")), false}};
     },
     "Ordered(...)"},
};

INSTANTIATE_TEST_SUITE_P(Builder, Inputs, testing::ValuesIn(kInputCases));

TEST(BuilderInputs, Statements) {
  // A std::monostate value becomes NULL in the assignment. The from member is SQL text read as a
  // table list, so "a, b" gives two sources. FROM prints before WHERE whatever order the members
  // were set in.
  BuilderInput::Update update;
  update.table = "t";
  update.assignments.push_back(BuilderAssignment{"a", value(std::int64_t{1})});
  update.assignments.push_back(BuilderAssignment{"b", value(std::monostate{})});
  update.where = in(sql("id = 2"));
  update.from = "a, b";
  EXPECT_EQ(build(std::move(update)), "UPDATE t SET a = 1, b = NULL FROM a, b WHERE id = 2");

  BuilderInput::Delete del;
  // The table member is a dotted name, split into schema and table as elsewhere.
  del.table = "s.t";
  del.where = in(sql("x"));
  EXPECT_EQ(build(std::move(del)), "DELETE FROM s.t WHERE x");

  // The source is one piece of SQL text, and what it parses to decides the form: VALUES gives rows
  // and a SELECT gives a query. Other statements, such as DELETE, are refused.
  const auto insert = [](const char* source) {
    BuilderInput::Insert insert;
    insert.table = "t";
    insert.columns = {"a", "b"};
    insert.source = in(sql(source));
    return build(std::move(insert));
  };
  EXPECT_EQ(insert("VALUES (1, 2)"), "INSERT INTO t (a, b) VALUES (1, 2)");
  EXPECT_EQ(insert("SELECT * FROM s"), "INSERT INTO t (a, b) SELECT * FROM s");
  EXPECT_EQ(insert("DELETE FROM s"), "error: Invalid input: insert query requires a query expression");
  // Two statements are refused outright; keeping the first would drop the second without notice.
  EXPECT_EQ(insert("SELECT 1; SELECT 2"),
            "error: Invalid input: builder SQL must contain exactly one statement");

  // An empty select is not an error. The builder returns the unfinished statement and leaves it to
  // later steps to fill, and the CASE below likewise prints with no branches.
  EXPECT_EQ(build(BuilderInput::Select{}), "SELECT");
  EXPECT_EQ(build(BuilderInput::Select{list(sql("a, b + 1"))}), "SELECT a, b + 1");
  EXPECT_EQ(build(BuilderInput::Case{in(sql("x"))}), "CASE x END");
}

// --------------------------------------------------------------- fragments

TEST(BuilderFragments, Ordering) {
  auto items = parse_ordering_fragment(generic(), "x DESC NULLS FIRST, y");
  ASSERT_TRUE(items.ok());
  ASSERT_EQ(items->size(), 2u);
  EXPECT_TRUE((*items)[0].desc);
  // nulls_first has three states: first, last, or not written. It is compared as an optional so
  // that "not written" cannot pass for false.
  EXPECT_EQ((*items)[0].nulls_first, std::optional<bool>(true));
  EXPECT_FALSE((*items)[1].desc);
  EXPECT_FALSE((*items)[1].explicit_asc);
  // An ordering node keeps its direction; a plain expression gets none.
  auto built = build_ordering_list(generic(), list(BuilderInput{BuilderInput::Ordering{in(sql("a")), true}},
                                                   BuilderInput{BuilderInput::ColumnName{"b"}}));
  ASSERT_TRUE(built.ok());
  ASSERT_EQ(built->size(), 2u);
  // The two flags give three cases: DESC sets desc, a written ASC sets explicit_asc, and a plain
  // expression such as b sets neither.
  EXPECT_TRUE((*built)[0].desc);
  EXPECT_FALSE((*built)[1].desc || (*built)[1].explicit_asc);
  // The item x is valid by itself, so it is the trailing LIMIT that must be noticed and refused.
  EXPECT_EQ(parse_ordering_fragment(generic(), "x LIMIT 5").error().to_string(),
            "Invalid input: ORDER BY fragment must contain only ordering items");
}

TEST(BuilderFragments, FromSources) {
  // An alias belongs to its source, so the text counts as two entries, not three.
  auto sources = parse_from_fragment(generic(), "t1, t2 AS x");
  ASSERT_TRUE(sources.ok());
  EXPECT_EQ(sources->size(), 2u);
  // The fragment result is a list of sources with no place for a join or its condition, so the
  // error sends the caller to join().
  EXPECT_EQ(parse_from_fragment(generic(), "a JOIN b ON a.x = b.x").error().to_string(),
            "Invalid input: FROM fragment must not contain joins; add them with join()");
  EXPECT_EQ(parse_from_fragment(generic(), "t WHERE x = 1").error().to_string(),
            "Invalid input: FROM fragment must contain only table sources");
  EXPECT_EQ(parse_from_fragment(generic(), "t; DROP TABLE t").error().to_string(),
            "Invalid input: builder SQL must contain exactly one statement");
}

TEST(BuilderFragments, Statements) {
  // No statement and two statements get the same error. A closing semicolon is not counted as a
  // second, empty statement, as the last check shows.
  EXPECT_EQ(parse_builder_statement(generic(), "SELECT 1; SELECT 2").error().to_string(),
            "Invalid input: builder SQL must contain exactly one statement");
  EXPECT_EQ(parse_builder_statement(generic(), "").error().to_string(),
            "Invalid input: builder SQL must contain exactly one statement");
  EXPECT_TRUE(parse_builder_statement(generic(), "SELECT 1;").ok());
}

TEST(BuilderFragments, ListsAndConditions) {
  // An empty argument list is valid, since a call may have no arguments. build_condition, tested
  // below, differs: without a condition it has nothing to return.
  auto args = build_argument_list(generic(), {});
  ASSERT_TRUE(args.ok());
  EXPECT_TRUE(args->empty());
  auto items = build_expression_list(generic(), list(sql("a, b"), value(std::int64_t{3})));
  ASSERT_TRUE(items.ok());
  // The text "a, b" is split into two expressions and the value adds one, so two inputs give three
  // items.
  EXPECT_EQ(items->size(), 3u);
  // A single condition comes back as it is, with no And around it.
  auto one = build_condition(generic(), list(sql("a = 1")));
  ASSERT_TRUE(one.ok());
  EXPECT_EQ(tree_text(*one), "Eq(left=a, right=1)");
  // Several conditions in one list nest on the left just as repeated WHERE steps do: a with b
  // first, then the result with c.
  auto three = build_condition(generic(), list(sql("a"), sql("b"), sql("c")));
  ASSERT_TRUE(three.ok());
  EXPECT_EQ(tree_text(*three), "And(left=And(left=a, right=b), right=c)");
  EXPECT_EQ(build_condition(generic(), {}).error().to_string(),
            "Invalid input: at least one condition is required");
}

TEST(BuilderFragments, RunUnderTheDialectsDefaultLimits) {
  // The generic dialect runs with default-made options; ClickHouse has limits of its own, which
  // the fragment parsers must pick up from the dialect they are given.
  EXPECT_EQ(builder_guard_limits(DialectType::Generic), ComplexityGuardOptions{});
  const ComplexityGuardOptions clickhouse = builder_guard_limits(DialectType::ClickHouse);
  EXPECT_EQ(clickhouse.max_ast_depth, std::optional<std::uint64_t>(4096));
  EXPECT_EQ(clickhouse.max_function_call_depth, std::optional<std::uint64_t>(512));
  // A call nesting past 64 levels reads in ClickHouse only.
  std::string nested = "x";
  // Builds f(f(...f(x)...)) with 100 calls. That is past the generic limit of 64 and well below
  // the 512 of ClickHouse, so the same text must fail under one dialect and parse under the other.
  for (int i = 0; i < 100; ++i) nested = "f(" + nested + ")";
  EXPECT_FALSE(parse_expression_fragment(generic(), nested).ok());
  EXPECT_TRUE(parse_expression_fragment(dialect_for_type(DialectType::ClickHouse), nested).ok());
}

}  // namespace
}  // namespace tarnwick
