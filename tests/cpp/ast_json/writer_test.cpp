/*
 * Checks the JSON text written for expression trees, and the parts that produce it: a writer that
 * walks a node and calls a sink, and a sink that gathers those calls into a value. The first half
 * compares hand-built nodes and generated fixtures with exact JSON text, then runs through the
 * whole range of kinds checking only the outer key. The second half puts a recording sink under
 * the writer to see the order of calls and how a failure comes back, then tests the value and its
 * sink without the writer. The split matters when reading a failure: the writer emits keys in
 * field order, and sorting happens only in the value model. The last test takes a very deep tree
 * through writing, dumping, copying and comparing.
 */
#include "ast_json/writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../expressions/fixture.h"
#include "ast_json/json_sink.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"

namespace {

namespace tw = tarnwick;
namespace aj = tarnwick::ast_json;
namespace ast = tarnwick::ast;
using tw::Expression;
using tw::Kind;

// A failed write comes back as "<error>", which is not valid JSON, so it can't equal an expected
// text and the comparison fails with a readable value instead of the test reading an empty result.
std::string json_of(const Expression& e) {
  auto r = aj::serialize_expression(e);
  if (!r) return "<error>";
  return r.value().dump();
}

// ------------------------------------------------------- small node forms

struct FormCase {
  // Becomes the suffix of the generated test name, so it must be unique within the suite and hold
  // only letters, digits and underscores, as GoogleTest requires.
  const char* name;
  Expression node;
  // The exact dump, compared as text: keys must be in sorted order, and a null member is different
  // from an absent one.
  const char* json;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name for a parameter;
// without it the fallback is a dump of the object's raw bytes.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

std::vector<FormCase> form_cases() {
  std::vector<FormCase> cases;
  // The number travels as text, so "1.50" keeps its trailing zero and comes out quoted.
  cases.push_back({"number_literal",
                   Expression::make<Kind::Literal>(ast::Literal(ast::Literal::Number{"1.50"})),
                   R"({"literal":{"literal_type":"number","value":"1.50"}})"});
  // A kind without data still writes a one-key object, with null as the value.
  cases.push_back({"null", Expression::unit(Kind::Null), R"({"null":null})"});
  cases.push_back({"boolean_false", Expression::make<Kind::Boolean>(ast::Boolean{false}),
                   R"({"boolean":{"value":false}})"});
  // The node is made with no arguments, so this pins the defaults: an unset precision is written
  // as null and not left out.
  cases.push_back({"current_timestamp", Expression::make<Kind::CurrentTimestamp>(),
                   R"({"current_timestamp":{"precision":null,"sysdate":false}})"});
  // An alternative without data is a bare string here, with its capital kept; the Vertica case
  // below writes a similar one as an object with a snake-case "kind" tag.
  cases.push_back({"column_position_first",
                   Expression::make<Kind::ColumnPosition>(ast::ColumnPosition(ast::ColumnPosition::First{})),
                   R"({"column_position":"First"})"});
  cases.push_back(
      {"vertica_partition_best",
       Expression::make<Kind::Vertica>(ast::VerticaExpression(ast::VerticaExpression::PartitionBest{})),
       R"({"vertica":{"kind":"partition_best"}})"});
  // A DataType node has the key "data_type" outside and as the tag inside.
  cases.push_back({"data_type_int", Expression::make<Kind::DataType>(ast::DataType(ast::DataType::Int{})),
                   R"({"data_type":{"data_type":"int","length":null}})"});
  // A type written with its own tag rather than the snake-case rule.
  {
    ast::OracleDataType::Character ch{};
    // The snake-case rule splits after the single leading capital, so NVarChar becomes
    // "n_var_char".
    ch.kind = ast::OracleCharacterKind::NVarChar;
    ch.semantics = ast::OracleLengthSemantics::Char;
    // Two tagged types nest here: the outer one has the tag "oracle" and holds the inner one under
    // "oracle_type", whose own tag "oracle_data_type" sits among its fields in sorted position.
    cases.push_back(
        {"oracle_nvarchar",
         Expression::make<Kind::DataType>(ast::DataType(ast::DataType::Oracle{ast::OracleDataType(ch)})),
         R"({"data_type":{"data_type":"oracle","oracle_type":{"kind":"n_var_char","length":null,)"
         R"("oracle_data_type":"character","semantics":"char"}}})"});
  }
  // Splitting at capitals as for NVarChar would give "u_int8"; the expected tag is "uint8".
  cases.push_back({"data_type_uint8", Expression::make<Kind::DataType>(ast::DataType(ast::DataType::UInt8{})),
                   R"({"data_type":{"data_type":"uint8"}})"});
  // A braced wildcard's value is the child's own one-key object.
  cases.push_back(
      {"braced_wildcard", Expression::boxed(Kind::BracedWildcard, Expression::make<Kind::Star>()),
       R"({"braced_wildcard":{"star":{"except":null,"rename":null,"replace":null,"table":null}}})"});
  // An internally tagged unit given by an expression: the tag joins the
  // node's own one-key object.
  {
    ast::Interval interval{};
    // The field this_ is written as "this", without the underscore. That isn't a general rule for
    // trailing underscores: "else_" and "final_" keep theirs in the record cases below.
    interval.this_ = Expression::make<Kind::Literal>(ast::Literal(ast::Literal::String{"5"}));
    // CurrentDate alone would write {"current_date":null}; as a unit it gains "type":"expr" in the
    // same object, with no extra level between.
    interval.unit = ast::IntervalUnitSpec(ast::IntervalUnitSpec::Expr{Expression::unit(Kind::CurrentDate)});
    cases.push_back({"interval_expr_unit", Expression::make<Kind::Interval>(std::move(interval)),
                     R"({"interval":{"this":{"literal":{"literal_type":"string","value":"5"}},)"
                     R"("unit":{"current_date":null,"type":"expr"}}})"});
  }
  {
    ast::Interval interval{};
    ast::IntervalUnitSpec::Simple simple{};
    // This enum value keeps its capital, "Day", while the Oracle length semantics above are
    // written in lower case. The spelling belongs to the enum, so a new one can't be assumed to
    // follow either form.
    simple.unit = ast::IntervalUnit::Day;
    interval.unit = ast::IntervalUnitSpec(std::move(simple));
    cases.push_back(
        {"interval_simple_unit", Expression::make<Kind::Interval>(std::move(interval)),
         R"({"interval":{"this":null,"unit":{"type":"simple","unit":"Day","use_plural":false}}})"});
  }
  // A triple-quoted string holds two texts: an array.
  cases.push_back({"triple_quoted_literal",
                   Expression::make<Kind::Literal>(ast::Literal(ast::Literal::TripleQuotedString{"x", "'"})),
                   R"({"literal":{"literal_type":"triple_quoted_string","value":["x","'"]}})"});
  return cases;
}

class SmallForms : public ::testing::TestWithParam<FormCase> {};

// Runs once per entry of form_cases(), so a new node form needs only a new entry there.
TEST_P(SmallForms, WritesItsPlainDataForm) { EXPECT_EQ(json_of(GetParam().node), GetParam().json); }

INSTANTIATE_TEST_SUITE_P(Nodes, SmallForms, ::testing::ValuesIn(form_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// --------------------------------------------- records from the catalogue

// Records filled generically from the catalogue: "full" has every optional
// present and every list with two elements; "sparse" has every optional
// absent and every list empty, so the rules that leave absent and empty
// values out show. Both set every flag. Leaves are `Identifier` nodes named
// e1, e2, ...
struct RecordCase {
  const char* name;
  Kind kind;
  // Selects the fixture's filling, so one kind can appear twice with different expected texts, as
  // In and Limit do.
  tw_test::FillMode mode;
  const char* json;
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

// Works by joining adjacent string literals, so n must itself be a literal: ID("e2") gives
// {"identifier":{"name":"e2","quoted":false,"trailing_comments":[]}}.
#define ID(n) R"({"identifier":{"name":")" n R"(","quoted":false,"trailing_comments":[]}})"

// Names come from one counter shared by strings (s) and leaves (e), taken in fill order:
// alias_sparse uses e1 for "this" and then s2 for the alias. Output is sorted, so in_full shows e2
// and e3 before e1. Reordering fields changes these numbers. The sparse cases show that leaving
// out is decided per field: In writes "query":null but drops "unnest", and Limit drops its empty
// "comments" while Alias writes "column_aliases":[].
const RecordCase kRecordCases[] = {
    {"alias_sparse", Kind::Alias, tw_test::FillMode::Sparse,
     R"({"alias":{"alias":{"name":"s2","quoted":true,"trailing_comments":[]},"alias_explicit_as":true,)"
     R"("column_aliases":[],"pre_alias_comments":[],"this":{"identifier":{"name":"e1","quoted":false,)"
     R"("trailing_comments":[]}},"trailing_comments":[]}})"},
    {"in_sparse", Kind::In, tw_test::FillMode::Sparse,
     R"({"in":{"expressions":[],"global":true,"is_field":true,"not":true,"query":null,)"
     R"("this":{"identifier":{"name":"e1","quoted":false,"trailing_comments":[]}}}})"},
    {"in_full", Kind::In, tw_test::FillMode::Full,
     R"({"in":{"expressions":[)" ID("e2") "," ID("e3") R"(],"global":true,"is_field":true,"not":true,"query":)" ID(
         "e4") R"(,"this":)" ID("e1") R"(,"unnest":)" ID("e5") "}}"},
    {"limit_sparse", Kind::Limit, tw_test::FillMode::Sparse,
     R"({"limit":{"percent":true,"this":{"identifier":{"name":"e1","quoted":false,"trailing_comments":[]}}}})"},
    {"limit_full", Kind::Limit, tw_test::FillMode::Full,
     R"({"limit":{"comments":["s2","s3"],"percent":true,"this":)" ID("e1") "}}"},
    {"offset_sparse", Kind::Offset, tw_test::FillMode::Sparse,
     R"({"offset":{"this":{"identifier":{"name":"e1","quoted":false,"trailing_comments":[]}}}})"},
    {"case_sparse", Kind::Case, tw_test::FillMode::Sparse,
     R"({"case":{"else_":null,"operand":null,"whens":[]}})"},
    {"between_sparse", Kind::Between, tw_test::FillMode::Sparse,
     R"({"between":{"high":{"identifier":{"name":"e3","quoted":false,"trailing_comments":[]}},)"
     R"("low":{"identifier":{"name":"e2","quoted":false,"trailing_comments":[]}},"not":true,)"
     R"("symmetric":null,"this":{"identifier":{"name":"e1","quoted":false,"trailing_comments":[]}}}})"},
    {"column_full", Kind::Column, tw_test::FillMode::Full,
     R"({"column":{"inferred_type":{"data_type":"vertica","vertica_type":{"bound":{"kind":"elements",)"
     R"("value":10},"element_type":{"data_type":"boolean"},"kind":"array"}},"join_mark":true,)"
     R"("name":{"name":"s1","quoted":true,"span":{"column":2,"end":5,"line":1,"start":1},)"
     R"("trailing_comments":["s2","s3"]},"span":{"column":2,"end":5,"line":1,"start":1},)"
     R"("table":{"name":"s4","quoted":true,"span":{"column":2,"end":5,"line":1,"start":1},)"
     R"("trailing_comments":["s5","s6"]},"trailing_comments":["s7","s8"]}})"},
    {"create_procedure_sparse", Kind::CreateProcedure, tw_test::FillMode::Sparse,
     R"({"create_procedure":{"body":null,"execute_as":null,"if_not_exists":true,"language":null,)"
     R"("name":{"alias":null,"alias_explicit_as":true,"catalog":null,"column_aliases":[],"final_":true,)"
     R"("hints":[],"name":{"name":"s1","quoted":true,"trailing_comments":[]},"only":true,"schema":null,)"
     R"("trailing_comments":[],"when":null},"or_alter":true,"or_replace":true,"parameters":[],)"
     R"("return_type":null,"security":null,"use_proc_keyword":true}})"},
    {"json_column_def_sparse", Kind::JSONColumnDef, tw_test::FillMode::Sparse,
     R"({"j_s_o_n_column_def":{"format_json":true,"kind":null,"nested_schema":null,"ordinality":null,)"
     R"("path":null,"this":null}})"},
    {"split_table_sparse", Kind::SplitTable, tw_test::FillMode::Sparse,
     R"({"split_table":{"mode":{"lower":[],"regions":3,"type":"between","upper":[]},)"
     R"("partition_scope":{"type":"table"},"table":{"alias":null,"alias_explicit_as":true,"catalog":null,)"
     R"("column_aliases":[],"final_":true,"hints":[],"name":{"name":"s1","quoted":true,)"
     R"("trailing_comments":[]},"only":true,"schema":null,"trailing_comments":[],"when":null}}})"},
    {"window_function_sparse", Kind::WindowFunction, tw_test::FillMode::Sparse,
     R"({"window_function":{"over":{"alias":null,"frame":null,"order_by":[],"partition_by":[],)"
     R"("window_name":null},"this":{"identifier":{"name":"e1","quoted":false,"trailing_comments":[]}}}})"},
};

class RecordForms : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordForms, FollowTheirWriteRules) {
  const auto& c = GetParam();
  // Seed 0 picks the first choice of variants; the other seeds are covered by the EveryKind test
  // below, which doesn't compare whole texts.
  EXPECT_EQ(json_of(tw_test::build_fixture(c.kind, 0, c.mode)), c.json);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, RecordForms, ::testing::ValuesIn(kRecordCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every kind, filled both ways and with each alternative of its outermost
// variants, writes a one-key object under its own key.
TEST(EveryKind, WritesOneKeyObjectUnderItsKey) {
  for (std::size_t n = 0; n < tw::kKindCount; ++n) {
    // The cast relies on the kinds being numbered from 0 to kKindCount - 1 without gaps.
    const auto kind = static_cast<Kind>(n);
    for (auto mode : {tw_test::FillMode::Full, tw_test::FillMode::Sparse}) {
      tw_test::FixtureInfo info;
      // This first build is made only to fill info; the node is dropped, and the loop below
      // rebuilds it per seed.
      tw_test::build_fixture(kind, 0, mode, &info);
      // A kind without variants is checked only if max_alternatives is at least 1 for it, since 0
      // would skip the body.
      for (unsigned seed = 0; seed < info.max_alternatives; ++seed) {
        auto r = aj::serialize_expression(tw_test::build_fixture(kind, seed, mode));
        ASSERT_TRUE(r) << tw::kind_name(kind);
        const auto* o = r.value().as_object();
        // Has to be an ASSERT: the next line calls front(), which needs a non-null, non-empty
        // object.
        ASSERT_TRUE(o && o->size() == 1) << tw::kind_name(kind);
        EXPECT_EQ(o->front().first, tw::kind_key(kind));
      }
    }
  }
}

// EPHEMERAL is a two-level option: not ephemeral leaves the key out,
// EPHEMERAL alone writes null, EPHEMERAL with an expression writes the node.
TEST(TwoLevelOption, EphemeralColumnThreeStates) {
  // The return type is spelled out because the returns mix a string literal and a std::string,
  // which a lambda can't deduce together.
  auto ephemeral_of = [](std::optional<std::optional<Expression>> value) -> std::string {
    auto node = tw_test::build_fixture(Kind::ColumnDef, 0, tw_test::FillMode::Sparse);
    // Overrides just this field of a sparse node, so the three results differ only by it.
    node.get<Kind::ColumnDef>().ephemeral = std::move(value);
    auto r = aj::serialize_expression(node);
    if (!r) return "<error>";
    const auto* v = r.value().find("column_def")->find("ephemeral");
    // "<missing>" keeps an absent key apart from a key whose value dumps as "null".
    return v ? v->dump() : "<missing>";
  };
  EXPECT_EQ(ephemeral_of(std::nullopt), "<missing>");
  // An empty inner optional makes the outer one engaged, which is the EPHEMERAL-alone state.
  // Passing {} instead would leave the outer one empty and repeat the case above.
  EXPECT_EQ(ephemeral_of(std::optional<Expression>()), "null");
  EXPECT_EQ(ephemeral_of(std::optional<Expression>(Expression::unit(Kind::CurrentDate))),
            R"({"current_date":null})");
}

// -------------------------------------------------------- the sink side

// Records the calls of the writer; optionally fails at the n-th call.
class RecordingSink final : public aj::PlainDataSink {
 public:
  // The default of -1 never matches, because the call count starts at 1 and goes up.
  explicit RecordingSink(int fail_at = -1) : fail_at_(fail_at) {}
  std::vector<std::string> keys;
  int calls = 0;
  bool begin_object() override { return step(); }
  // The key is recorded before the step, so a key whose call fails is still in the list.
  bool key(std::string_view k) override {
    keys.emplace_back(k);
    return step();
  }
  bool end_object() override { return step(); }
  bool begin_array() override { return step(); }
  bool end_array() override { return step(); }
  bool null() override { return step(); }
  bool boolean(bool) override { return step(); }
  bool unsigned_number(std::uint64_t) override { return step(); }
  bool signed_number(std::int64_t) override { return step(); }
  bool real_number(double) override { return step(); }
  bool string(std::string_view) override { return step(); }
  tw::Error failure() const override { return tw::Error::internal("sink failed"); }

 private:
  // Counts first and compares after, so fail_at is 1-based: with 2, the first call succeeds and
  // the second fails. Later calls succeed again and go on counting, which is how a writer that
  // ignored the failure would show up.
  bool step() { return ++calls != fail_at_; }
  int fail_at_;
};

TEST(Sink, ReceivesKeysInDeclarationOrder) {
  RecordingSink sink;
  ASSERT_TRUE(aj::write_plain_data(tw_test::build_fixture(Kind::Alias, 0, tw_test::FillMode::Sparse), sink));
  // Depth-first order: the first "alias" is the node's own key, the second is its field. "this"
  // comes before that field, the reverse of the sorted text in alias_sparse. The field's name
  // record is written inline, so no "identifier" key precedes its "name".
  const std::vector<std::string> want = {"alias",
                                         "this",
                                         "identifier",
                                         "name",
                                         "quoted",
                                         "trailing_comments",
                                         "alias",
                                         "name",
                                         "quoted",
                                         "trailing_comments",
                                         "column_aliases",
                                         "alias_explicit_as",
                                         "pre_alias_comments",
                                         "trailing_comments"};
  EXPECT_EQ(sink.keys, want);
}

TEST(Sink, FailureStopsTheWriterAndIsPassedUp) {
  const auto node = tw_test::build_fixture(Kind::Select, 0, tw_test::FillMode::Full);
  RecordingSink all;
  // A run without failure, needed for its call count, from which the middle and last positions
  // below are taken.
  ASSERT_TRUE(aj::write_plain_data(node, all));
  // Covers a failure at the first call, just after it, midway and at the very last call, where
  // nothing is left to write but the error must still be returned.
  for (int at : {1, 2, all.calls / 2, all.calls}) {
    RecordingSink sink(at);
    auto r = aj::write_plain_data(node, sink);
    ASSERT_FALSE(r) << at;
    EXPECT_EQ(r.error().message, "sink failed");
    // Equality proves that the writer made no call after the one that failed.
    EXPECT_EQ(sink.calls, at);
  }
}

// ------------------------------------------------------ the value model

TEST(JsonValue, KeysSortedAndReplacedOnInsert) {
  auto v = aj::JsonValue::object();
  v.set("this", aj::JsonValue(std::uint64_t{1}));
  v.set("alias", aj::JsonValue("a\"\n\x01"));
  v.set("this", aj::JsonValue(true));
  EXPECT_EQ(v.dump(), R"({"alias":"a\"\n\u0001","this":true})");
  ASSERT_NE(v.find("alias"), nullptr);
  EXPECT_EQ(v.find("missing"), nullptr);
}

TEST(JsonSink, SortsMembersAndKeepsTheLaterOfTwoEqualKeys) {
  aj::JsonSink sink;
  // The chain runs left to right and stops at the first false, so it both makes the calls in order
  // and checks that they succeed. "this" is given as 1 and later as false; only false stays.
  ASSERT_TRUE(sink.begin_object() && sink.key("this") && sink.unsigned_number(1) && sink.key("alias") &&
              sink.begin_array() && sink.null() && sink.end_array() && sink.key("this") &&
              sink.boolean(false) && sink.key("b") && sink.string("x") && sink.end_object());
  EXPECT_EQ(sink.take().dump(), R"({"alias":[null],"b":"x","this":false})");
}

// Members gathered in any order make one sorted object; of equal keys the
// last one given stays. Large objects in descending, ascending and mixed
// order are all sorted once (the test checks the result, not the time).
TEST(JsonValue, ObjectFromGatheredMembersSortsOnceAndKeepsTheLastOfEqualKeys) {
  // Object is a plain sequence of key and value pairs, so it may hold unsorted and repeated keys
  // until object() turns it into a value.
  aj::JsonValue::Object few;
  few.emplace_back("this", aj::JsonValue(std::uint64_t{1}));
  few.emplace_back("alias", aj::JsonValue("a"));
  few.emplace_back("this", aj::JsonValue(true));
  few.emplace_back("b", aj::JsonValue());
  EXPECT_EQ(aj::JsonValue::object(std::move(few)).dump(), R"({"alias":"a","b":null,"this":true})");

  constexpr int kKeys = 100000;
  auto key = [](int i) {
    char text[16];
    // Zero padding makes text order equal number order: k00000009 sorts before k00000010, while k9
    // would sort after k10. The later check by index depends on this.
    std::snprintf(text, sizeof text, "k%08d", i);
    return std::string(text);
  };
  // Each function maps 0..kKeys-1 onto the same range without repeats. For "mixed" that holds
  // because 7919 shares no factor with 100000; for example, i = 13 gives 102947 % 100000 = 2947.
  const std::vector<std::pair<const char*, int (*)(int)>> orders = {
      {"descending", [](int i) { return kKeys - 1 - i; }},
      {"ascending", [](int i) { return i; }},
      {"mixed", [](int i) { return static_cast<int>((static_cast<long long>(i) * 7919) % kKeys); }},
  };
  for (const auto& [name, order] : orders) {
    SCOPED_TRACE(name);
    aj::JsonValue::Object members;
    for (int i = 0; i < kKeys; ++i) members.emplace_back(key(order(i)), aj::JsonValue(std::int64_t{i}));
    // A repeated key late in the list replaces the earlier one.
    members.emplace_back(key(5), aj::JsonValue("last"));
    const aj::JsonValue v = aj::JsonValue::object(std::move(members));
    const auto* o = v.as_object();
    ASSERT_NE(o, nullptr);
    // kKeys + 1 members went in and one key was repeated, so kKeys remain. Checking the size first
    // also keeps the indexing below in bounds.
    ASSERT_EQ(o->size(), static_cast<std::size_t>(kKeys));
    // ASSERT stops at the first wrong key instead of reporting up to 100000 of them.
    for (int i = 0; i < kKeys; ++i) ASSERT_EQ((*o)[static_cast<std::size_t>(i)].first, key(i));
    ASSERT_NE(v.find(key(5)), nullptr);
    EXPECT_EQ(*v.find(key(5)), aj::JsonValue("last"));
  }
}

// -------------------------------------------------------------- depth

TEST(DeepTree, TwoHundredThousandNestedBinaryNodesAreWritten) {
  // Deep enough that code using a stack frame per level would risk overflowing the stack, in the
  // writer as well as in dump, copy, comparison and destruction.
  constexpr int kDepth = 200000;
  Expression e = Expression::make<Kind::Literal>(ast::Literal(ast::Literal::Number{"0"}));
  for (int i = 0; i < kDepth; ++i) {
    ast::BinaryOp add{};
    // Moves the tree built so far under the new node, so the tree grows at the root and is never
    // copied; e is empty only until it is reassigned below.
    add.left = std::move(e);
    add.right = Expression::unit(Kind::Null);
    e = Expression::make<Kind::Add>(std::move(add));
  }
  auto r = aj::serialize_expression(e);
  ASSERT_TRUE(r);
  // Follow the left spine down to the literal.
  const aj::JsonValue* v = &r.value();
  int depth = 0;
  // Ends at the innermost value, a literal object that has no "add" key.
  while (const auto* add = v->find("add")) {
    v = add->find("left");
    ASSERT_NE(v, nullptr);
    ++depth;
  }
  EXPECT_EQ(depth, kDepth);
  EXPECT_NE(v->find("literal"), nullptr);
  const std::string text = r.value().dump();
  // rfind with position 0 can match only at the start, so this is a prefix test that doesn't scan
  // the long text.
  EXPECT_EQ(text.rfind(R"({"add":{"left":{"add":)", 0), 0u);
  // Copying and comparing must cope with the same depth, as must the destructors of both values
  // when the test ends.
  aj::JsonValue copy = r.value();
  EXPECT_TRUE(copy == r.value());
}

}  // namespace
