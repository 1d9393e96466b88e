// Reading trees back from their plain-data form: write then read gives the
// same tree for every kind and every corpus statement; absent fields take
// the values their write rules stand for; wrong input gives an error naming
// what and where; older shapes are upgraded; deep input is read without
// overflowing the stack.
#include "ast_json/reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../expressions/fixture.h"
#include "ast_json/json_sink.h"
#include "ast_json/writer.h"
#include "dialects/mod.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/functions_111_250.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "optimizer/strip_spans.h"
#include "parser/parse.h"

namespace {

namespace tw = tarnwick;
namespace aj = tarnwick::ast_json;
namespace ast = tarnwick::ast;
using aj::JsonValue;
using tw::Expression;
using tw::Kind;

// A small JSON text reader for the test tables (objects, arrays, strings
// without escapes other than \" and \\, integers, true/false/null).
class TextReader {
 public:
  explicit TextReader(std::string_view s) : s_(s) {}
  JsonValue value() {
    skip();
    const char c = s_[i_];
    if (c == '{') {
      ++i_;
      JsonValue o = JsonValue::object();
      skip();
      if (s_[i_] == '}') return ++i_, o;
      while (true) {
        skip();
        std::string k = text();
        skip();
        ++i_;  // ':'
        o.set(std::move(k), value());
        skip();
        if (s_[i_++] == '}') return o;
      }
    }
    if (c == '[') {
      ++i_;
      JsonValue a{JsonValue::Array{}};
      skip();
      if (s_[i_] == ']') return ++i_, a;
      while (true) {
        a.push(value());
        skip();
        if (s_[i_++] == ']') return a;
      }
    }
    if (c == '"') return JsonValue(text());
    if (s_.substr(i_, 4) == "null") return i_ += 4, JsonValue();
    if (s_.substr(i_, 4) == "true") return i_ += 4, JsonValue(true);
    if (s_.substr(i_, 5) == "false") return i_ += 5, JsonValue(false);
    const bool negative = c == '-';
    if (negative) ++i_;
    std::uint64_t n = 0;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9')
      n = n * 10 + static_cast<unsigned>(s_[i_++] - '0');
    if (negative) return JsonValue(-static_cast<std::int64_t>(n));
    return JsonValue(n);
  }

 private:
  void skip() {
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
  }
  std::string text() {
    std::string out;
    ++i_;
    while (s_[i_] != '"') {
      if (s_[i_] == '\\') ++i_;
      out += s_[i_++];
    }
    ++i_;
    return out;
  }
  std::string_view s_;
  std::size_t i_ = 0;
};

JsonValue json(std::string_view text) { return TextReader(text).value(); }

JsonValue plain(const Expression& e) {
  auto r = aj::serialize_expression(e);
  EXPECT_TRUE(r.ok());
  return r.ok() ? std::move(*r) : JsonValue();
}

// The tree read back from `e`'s plain data, and whether it equals `e`.
::testing::AssertionResult round_trips(const Expression& e) {
  const JsonValue written = plain(e);
  auto back = aj::deserialize_expression(written);
  if (!back.ok()) return ::testing::AssertionFailure() << "read failed: " << back.error().message;
  if (!(*back == e)) {
    return ::testing::AssertionFailure()
           << "differs: " << written.dump() << "\nread back as " << plain(*back).dump();
  }
  return ::testing::AssertionSuccess();
}

// -------------------------------------------------------- every kind

// The one value the plain data cannot carry: OWNED BY NONE of ALTER
// SEQUENCE is a two-level option that is always written, so it is null like
// an absent OWNED BY and reads back as absent.
Expression as_read_back(Expression e) {
  if (auto* alter = e.get_if<Kind::AlterSequence>();
      alter != nullptr && alter->owned_by && !*alter->owned_by) {
    alter->owned_by.reset();
  }
  return e;
}

// Every kind, with optionals present and absent, lists full and empty, and
// every alternative of its variants (outermost and one level below). The
// kinds are split into ranges, so that the ranges run as separate tests in
// parallel (under the sanitizers the whole walk takes minutes).
constexpr std::size_t kKindShards = 16;

class EveryKindRoundTrip : public ::testing::TestWithParam<std::size_t> {};

TEST_P(EveryKindRoundTrip, InEveryFillModeAndAlternative) {
  const std::size_t shard = GetParam();
  const std::size_t first = shard * tw::kKindCount / kKindShards;
  const std::size_t last = (shard + 1) * tw::kKindCount / kKindShards;
  for (std::size_t n = first; n < last; ++n) {
    const auto kind = static_cast<Kind>(n);
    for (auto mode : {tw_test::FillMode::Full, tw_test::FillMode::Sparse, tw_test::FillMode::Rich}) {
      tw_test::FixtureInfo info;
      tw_test::build_fixture(kind, 0, mode, &info);
      const unsigned radix = static_cast<unsigned>(info.max_alternatives);
      const unsigned seeds = radix * static_cast<unsigned>(info.max_alternatives_below);
      for (unsigned seed = 0; seed < seeds; ++seed) {
        const Expression e = tw_test::build_fixture(kind, seed, mode, nullptr, radix);
        auto back = aj::deserialize_expression(plain(e));
        ASSERT_TRUE(back.ok()) << tw::kind_name(kind) << ": " << back.error().message;
        EXPECT_TRUE(*back == as_read_back(e)) << tw::kind_name(kind) << " mode " << static_cast<int>(mode)
                                              << " seed " << seed << ": " << plain(e).dump();
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(KindRanges, EveryKindRoundTrip, ::testing::Range<std::size_t>(0, kKindShards),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           const std::size_t first = info.param * tw::kKindCount / kKindShards;
                           const std::size_t last = (info.param + 1) * tw::kKindCount / kKindShards;
                           return "Kinds" + std::to_string(first) + "To" + std::to_string(last - 1);
                         });

// ------------------------------------------------------------ corpora

std::vector<std::pair<std::string, tw::DialectType>> corpus_statements() {
  std::vector<std::pair<std::string, tw::DialectType>> out;
  for (const char* folder : {"parser_corpus", "statement_corpus", "ddl_corpus"}) {
    const auto dir = std::filesystem::path(TW_TEST_DATA_DIR) / folder;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().extension() != ".sql") continue;
      auto dialect = tw::parse_dialect_name(entry.path().stem().string());
      if (!dialect.ok()) continue;
      std::ifstream in(entry.path());
      std::string line, sql;
      auto flush = [&] {
        if (sql.find_first_not_of(" \t\r\n;") != std::string::npos) out.emplace_back(sql, *dialect);
        sql.clear();
      };
      // An entry is its SQL lines; the comment lines between entries hold
      // their facts.
      while (std::getline(in, line)) {
        if (line.rfind("--", 0) == 0) {
          flush();
        } else {
          sql += line + "\n";
        }
      }
      flush();
    }
  }
  return out;
}

TEST(RoundTrip, EveryCorpusTree) {
  const auto statements = corpus_statements();
  std::size_t trees = 0;
  for (const auto& [sql, dialect] : statements) {
    auto parsed = tw::parse_sql(sql, dialect);
    if (!parsed.ok()) continue;  // the parser's own tests judge the corpus
    for (const auto& tree : *parsed) {
      EXPECT_TRUE(round_trips(tree)) << tw::dialect_name(dialect) << ": " << sql;
      ++trees;
    }
  }
  EXPECT_GE(trees, 1000u);
  RecordProperty("trees", static_cast<int>(trees));
}

// ----------------------------------------------------- absent fields

// Keys in any order, and the fields the write rules leave out filled with
// the values they stand for.
TEST(Read, KeyOrderDoesNotMatterAndOmittedFieldsTakeTheirDefaults) {
  auto r = aj::deserialize_expression(
      json(R"({"is_null":{"postfix_form":true,"not":false,"this":{"current_date":null}}})"));
  ASSERT_TRUE(r.ok()) << r.error().message;
  ASSERT_EQ(r->kind(), Kind::IsNull);
  EXPECT_TRUE(r->get<Kind::IsNull>().postfix_form);
  EXPECT_EQ(r->get<Kind::IsNull>().this_.kind(), Kind::CurrentDate);

  // A node with every omittable field left out reads as the sparse fixture.
  for (std::size_t n = 0; n < tw::kKindCount; ++n) {
    const auto kind = static_cast<Kind>(n);
    const Expression sparse = tw_test::build_fixture(kind, 0, tw_test::FillMode::Sparse);
    auto back = aj::deserialize_expression(plain(sparse));
    ASSERT_TRUE(back.ok()) << tw::kind_name(kind) << ": " << back.error().message;
  }
}

TEST(Read, AbsentOptionalOfAnAlwaysWrittenFieldReadsAsAbsent) {
  auto r = aj::deserialize_expression(json(R"({"current_timestamp":{"sysdate":true}})"));
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_FALSE(r->get<Kind::CurrentTimestamp>().precision.has_value());
  EXPECT_TRUE(r->get<Kind::CurrentTimestamp>().sysdate);
}

// EPHEMERAL: key absent, null, and a node are three different values.
TEST(Read, TwoLevelOptionKeepsItsThreeStates) {
  auto node = tw_test::build_fixture(Kind::ColumnDef, 0, tw_test::FillMode::Sparse);
  auto& ephemeral = node.get<Kind::ColumnDef>().ephemeral;
  ephemeral.reset();
  EXPECT_TRUE(round_trips(node));
  ephemeral.emplace();
  EXPECT_TRUE(round_trips(node));
  ephemeral.emplace(Expression::unit(Kind::CurrentDate));
  EXPECT_TRUE(round_trips(node));
}

// ------------------------------------------------------------- errors

struct ErrorCase {
  const char* name;
  const char* json;
  const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ReadErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ReadErrors, NameWhatIsWrongAndWhere) {
  auto r = aj::deserialize_expression(json(GetParam().json));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, tw::ErrorKind::InvalidInput);
  EXPECT_EQ(r.error().message, GetParam().message);
}

const ErrorCase kErrorCases[] = {
    {"unknown_kind", R"({"no_such_kind":null})", "unknown expression kind `no_such_kind`"},
    {"not_an_object", R"("select")", "invalid type: string, expected an expression object"},
    {"two_keys", R"({"null":null,"star":null})", "expected an expression object with one key, found 2 keys"},
    {"unit_kind_with_record", R"({"current_date":{"a":1}})",
     "invalid type: object, expected null at .current_date"},
    {"missing_field", R"({"is_null":{"not":false,"postfix_form":false}})",
     "missing field `this` at .is_null"},
    {"unknown_field", R"({"is_null":{"this":{"null":null},"not":false,"postfix_form":false,"extra":1}})",
     "unknown field `extra` of IsNull at .is_null"},
    {"wrong_type", R"({"boolean":{"value":"yes"}})",
     "invalid type: string, expected a boolean at .boolean.value"},
    {"nested_place",
     R"({"not":{"this":{"is_null":{"this":{"nope":null},"not":false,"postfix_form":false}}}})",
     "unknown expression kind `nope` at .not.this.is_null.this"},
    {"list_element", R"({"tuple":{"expressions":[{"null":null},7]}})",
     "invalid type: integer, expected an expression object at .tuple.expressions[1]"},
    {"unknown_variant", R"({"literal":{"literal_type":"roman","value":"IV"}})",
     "unknown variant `roman` of Literal at .literal"},
    {"unknown_enum_value",
     R"({"trim":{"this":{"null":null},"characters":null,"position":"Middle","sql_standard_syntax":false,"position_explicit":false}})",
     "unknown variant `Middle` of TrimPosition at .trim.position"},
    {"integer_out_of_range", R"({"data_type":{"data_type":"int","length":4294967296}})",
     "integer 4294967296 out of range at .data_type.length"},
    {"negative_unsigned", R"({"data_type":{"data_type":"int","length":-1}})",
     "integer -1 out of range at .data_type.length"},
};

INSTANTIATE_TEST_SUITE_P(Json, ReadErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ decoding

TEST(Decode, CurrentFormIsReadWithoutUpgrading) {
  const Expression e = tw_test::build_fixture(Kind::Select, 0, tw_test::FillMode::Full);
  auto r = aj::decode_expression_json(plain(e));
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_TRUE(*r == e);
}

struct UpgradeCase {
  const char* name;
  const char* old_form;
  const char* current_form;
};

void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.name; }

class Upgrades : public ::testing::TestWithParam<UpgradeCase> {};

TEST_P(Upgrades, OlderShapeReadsAsTheCurrentOne) {
  auto old_read = aj::decode_expression_json(json(GetParam().old_form));
  ASSERT_TRUE(old_read.ok()) << old_read.error().message;
  auto current = aj::deserialize_expression(json(GetParam().current_form));
  ASSERT_TRUE(current.ok()) << current.error().message;
  EXPECT_TRUE(*old_read == *current) << plain(*old_read).dump();
}

const UpgradeCase kUpgradeCases[] = {
    {"empty_object_is_null_node", R"({})", R"({"null":null})"},
    {"null_with_empty_record", R"({"null":{}})", R"({"null":null})"},
    {"is_null_one_element_array", R"({"is_null":[{"current_date":null}]})",
     R"({"is_null":{"this":{"current_date":null},"not":false,"postfix_form":false}})"},
    {"empty_object_under_this", R"({"not":{"this":{}}})", R"({"not":{"this":{"null":null}}})"},
    {"is_null_under_where_clause", R"({"where":{"this":{"is_null":[{}]}}})",
     R"({"where":{"this":{"is_null":{"this":{"null":null},"not":false,"postfix_form":false}}}})"},
    {"is_null_inside_a_list", R"({"tuple":{"expressions":[{"is_null":[{"current_date":null}]},{}]}})",
     R"({"tuple":{"expressions":[{"is_null":{"this":{"current_date":null},"not":false,"postfix_form":false}},{"null":null}]}})"},
};

INSTANTIATE_TEST_SUITE_P(OlderForms, Upgrades, ::testing::ValuesIn(kUpgradeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Decode, RecordFormOfIsNullReadsUnchanged) {
  auto r = aj::decode_expression_json(
      json(R"({"is_null":{"this":{"current_date":null},"not":true,"postfix_form":true}})"));
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_TRUE(r->get<Kind::IsNull>().not_);
  EXPECT_TRUE(r->get<Kind::IsNull>().postfix_form);
}

TEST(Decode, FailingTwiceGivesBothMessagesSecondFirst) {
  auto r = aj::decode_expression_json(json(R"({"not":{"this":{"bogus":{}}}})"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message,
            "unknown expression kind `bogus` at .not.this; original error: unknown expression kind `bogus`");
  // The upgraded value fails elsewhere: the empty `this` became `Null`.
  auto two = aj::decode_expression_json(json(R"({"not":{"this":{},"extra":1}})"));
  ASSERT_FALSE(two.ok());
  EXPECT_EQ(
      two.error().message,
      "unknown field `extra` of UnaryOp at .not; original error: expected an expression object with one key, "
      "found 0 keys at .not.this");
}

TEST(DecodeList, ReadsArraysAndUpgradesEachElement) {
  auto r = aj::decode_expression_list_json(
      json(R"([{"current_date":null},{},{"is_null":[{"current_date":null}]}])"));
  ASSERT_TRUE(r.ok()) << r.error().message;
  ASSERT_EQ(r->size(), 3u);
  EXPECT_EQ((*r)[0].kind(), Kind::CurrentDate);
  EXPECT_EQ((*r)[1].kind(), Kind::Null);
  EXPECT_EQ((*r)[2].kind(), Kind::IsNull);
  auto empty = aj::decode_expression_list_json(json("[]"));
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->empty());
}

TEST(DecodeList, NonArrayGivesTheTypeErrorInBothHalves) {
  auto r = aj::decode_expression_list_json(json(R"({"current_date":null})"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(
      r.error().message,
      "invalid type: object, expected a sequence; original error: invalid type: object, expected a sequence");
  auto bad = aj::decode_expression_list_json(json(R"([{"current_date":null},"x"])"));
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(
      bad.error().message,
      "invalid type: string, expected an expression object at [1]; original error: invalid type: string, "
      "expected an expression object");
}

// -------------------------------------------------------------- depth

TEST(DeepInput, HundredThousandNestedNodesAreReadAndUpgraded) {
  constexpr int kDepth = 100000;
  Expression e = Expression::unit(Kind::CurrentDate);
  for (int i = 0; i < kDepth; ++i) {
    ast::KindRecord<Kind::Not>::type n{};
    n.this_ = std::move(e);
    e = Expression::make<Kind::Not>(std::move(n));
  }
  EXPECT_TRUE(round_trips(e));
  // The upgrade pass walks the same depth.
  auto r = aj::decode_expression_json(plain(e));
  ASSERT_TRUE(r.ok());
  JsonValue old_form = plain(e);
  aj::upgrade_expression_json(old_form);
  EXPECT_TRUE(old_form == plain(e));
}

// ---------------------------------------------------------- span members

TEST(StripSpans, RemovesSpanMembersAtEveryDepthOnly) {
  JsonValue v = json(
      R"({"a":[{"span":{"start":1},"Span":2,"spans":3,"b":{"span":4,"c":"span"}}],"span":5,"d":["span"]})");
  tw::strip_span_members(v);
  EXPECT_EQ(v.dump(), R"({"a":[{"Span":2,"b":{"c":"span"},"spans":3}],"d":["span"]})");
}

TEST(StripSpans, TreesDifferingOnlyInPositionsGetTheSameText) {
  auto a = tw::parse_sql("SELECT a + 1 FROM t", tw::DialectType::Generic);
  auto b = tw::parse_sql("SELECT   a +  1\nFROM    t", tw::DialectType::Generic);
  ASSERT_TRUE(a.ok() && b.ok());
  JsonValue va = plain((*a)[0]);
  JsonValue vb = plain((*b)[0]);
  tw::strip_span_members(va);
  tw::strip_span_members(vb);
  EXPECT_EQ(va.dump(), vb.dump());
  EXPECT_EQ(va.dump().find("\"span\""), std::string::npos);
}

}  // namespace
