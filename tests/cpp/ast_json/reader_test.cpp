// Reading trees back from their plain-data form: write then read gives the
// same tree for every kind (in the object form and in the array form) and
// every corpus statement; absent fields take what their absence rules say;
// the tagged forms read as declared; wrong input gives the one message its
// template makes; older shapes are upgraded; deep and long input is read, or
// refused, without overflowing the stack.
#include "ast_json/reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "../expressions/fixture.h"
#include "ast_json/json_sink.h"
#include "ast_json/read_text.h"
#include "ast_json/write_rules.h"
#include "ast_json/writer.h"
#include "dialects/mod.h"
#include "expressions/nodes.h"
#include "expressions/record_traits.h"
#include "json_text.h"
#include "optimizer/strip_spans.h"
#include "parser/parse.h"
#include "plain_checks.h"

namespace {

namespace tw = tarnwick;
namespace aj = tarnwick::ast_json;
namespace ast = tarnwick::ast;
using aj::JsonValue;
using tw::Expression;
using tw::Kind;
using tw_test::json;

// A failed write is noted without ending the test, and the caller gets a null value. Reading null
// back is refused as well ("expected string or map"), so `round_trips` then returns a failure of
// its own rather than passing by accident.
JsonValue plain(const Expression& e) {
  auto r = aj::serialize_expression(e);
  EXPECT_TRUE(r.ok());
  return r.ok() ? std::move(*r) : JsonValue();
}

// The test-only array form: every record and tagged value as an array of
// its fields in declaration order.
JsonValue plain_arrays(const Expression& e) {
  aj::JsonSink sink;
  // The switch comes before the write because the sink builds its value while `write_plain_data`
  // runs. `take` is called only after a good status, so a half-built value does not leave this
  // function.
  sink.set_record_arrays(true);
  const tw::Status written = aj::write_plain_data(e, sink);
  EXPECT_TRUE(written.ok()) << tw::kind_name(e.kind()) << ": the array form was not written";
  return written.ok() ? sink.take() : JsonValue();
}

// The tree read back from `e`'s plain data, and whether it equals `e`.
::testing::AssertionResult round_trips(const Expression& e) {
  // Going through `plain` means a write failure shows up here as a read failure too. On a mismatch
  // both sides are printed in the object form, where the keys show which field was lost or
  // changed.
  const JsonValue written = plain(e);
  auto back = aj::deserialize_expression(written);
  if (!back.ok()) return ::testing::AssertionFailure() << "read failed: " << back.error().message;
  if (!(*back == e)) {
    return ::testing::AssertionFailure()
           << "differs: " << written.dump() << "\nread back as " << plain(*back).dump();
  }
  return ::testing::AssertionSuccess();
}

// The same through the array form; the tree read back may differ only
// where the array form cannot tell two values apart (plain_checks.h).
::testing::AssertionResult round_trips_as_arrays(const Expression& e) {
  const JsonValue written = plain_arrays(e);
  auto back = aj::deserialize_expression(written);
  if (!back.ok()) {
    return ::testing::AssertionFailure() << "read failed: " << back.error().message << "\n" << written.dump();
  }
  // Tree equality is tried first and settles most inputs. Only on a mismatch are the two trees
  // compared in the object form, since the array form writes the two states alike. An absent
  // EPHEMERAL comes back as one holding nothing, so `plain(*back)` has one more key with null. The
  // original must be the first argument: extra null keys are allowed only in the second.
  if (!(*back == e) && !tw_test::differs_only_by_extra_nulls(plain(e), plain(*back))) {
    return ::testing::AssertionFailure()
           << "differs: " << written.dump() << "\nread back as " << plain(*back).dump();
  }
  return ::testing::AssertionSuccess();
}

// -------------------------------------------------------- every kind

// Every kind, with optionals present and absent, lists full and empty, and
// every alternative of its variants (outermost and one level below), in the
// object form and in the array form. The kinds are split into ranges, so
// that the ranges run as separate tests in parallel (under the sanitizers
// the whole walk takes minutes).
constexpr std::size_t kKindShards = 16;

// The parameter is the number of a range, not of a kind. Each instance works out its own bounds
// from it, so the instances share no state and can run in any order or in separate processes.
class EveryKindRoundTrip : public ::testing::TestWithParam<std::size_t> {};

TEST_P(EveryKindRoundTrip, InEveryFillModeAndAlternativeInBothForms) {
  const std::size_t shard = GetParam();
  // Multiplying before dividing makes neighbouring ranges meet without gap or overlap, even when
  // the kinds do not divide evenly by 16. With 100 kinds, range 0 covers 0 to 5 (100 / 16 = 6,
  // exclusive), range 1 covers 6 to 11, and range 15 ends at 1600 / 16 = 100.
  const std::size_t first = shard * tw::kKindCount / kKindShards;
  const std::size_t last = (shard + 1) * tw::kKindCount / kKindShards;
  for (std::size_t n = first; n < last; ++n) {
    const auto kind = static_cast<Kind>(n);
    for (auto mode : {tw_test::FillMode::Full, tw_test::FillMode::Sparse, tw_test::FillMode::Rich,
                      tw_test::FillMode::Omitted}) {
      tw_test::FixtureInfo info;
      // This first build is a probe. Its tree is dropped, and only the counts it leaves in `info`
      // are used, because the number of alternatives depends on both the kind and the fill mode.
      tw_test::build_fixture(kind, 0, mode, &info);
      const unsigned radix = static_cast<unsigned>(info.max_alternatives);
      // One seed is needed for each pair of an outer alternative and one a level below: 3 outer
      // and 4 inner alternatives give seeds 0 to 11. The same radix is handed back to
      // `build_fixture`, so that it divides the seed on the basis that was used to count the
      // seeds.
      const unsigned seeds = radix * static_cast<unsigned>(info.max_alternatives_below);
      for (unsigned seed = 0; seed < seeds; ++seed) {
        const Expression e = tw_test::build_fixture(kind, seed, mode, nullptr, radix);
        auto back = aj::deserialize_expression(plain(e));
        // A fatal check, because the next line dereferences `back`, which holds no tree after a
        // failed read. It ends this range at the first such kind, while the two checks after it
        // are non-fatal and let the remaining seeds run.
        ASSERT_TRUE(back.ok()) << tw::kind_name(kind) << ": " << back.error().message;
        EXPECT_TRUE(*back == e) << tw::kind_name(kind) << " mode " << static_cast<int>(mode) << " seed "
                                << seed << ": " << plain(e).dump();
        EXPECT_TRUE(round_trips_as_arrays(e))
            << tw::kind_name(kind) << " mode " << static_cast<int>(mode) << " seed " << seed;
      }
    }
  }
}

// `Range` leaves out its end, so the parameters are 0 to 15, one for each shard.
INSTANTIATE_TEST_SUITE_P(KindRanges, EveryKindRoundTrip, ::testing::Range<std::size_t>(0, kKindShards),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           // These are the same formulas as in the test body and must change
                           // together with them, or a test's name would no longer tell which kinds
                           // it covers. The upper bound is exclusive, hence `last - 1`: with 100
                           // kinds the first instance is named "Kinds0To5".
                           const std::size_t first = info.param * tw::kKindCount / kKindShards;
                           const std::size_t last = (info.param + 1) * tw::kKindCount / kKindShards;
                           return "Kinds" + std::to_string(first) + "To" + std::to_string(last - 1);
                         });

// ------------------------------------------------------------ corpora

std::vector<std::pair<std::string, tw::DialectType>> corpus_statements() {
  // Collects pairs of SQL text and dialect in directory order, which the standard leaves
  // unspecified. Callers must not rely on the position of an entry.
  std::vector<std::pair<std::string, tw::DialectType>> out;
  for (const char* folder : {"parser_corpus", "statement_corpus", "ddl_corpus"}) {
    const auto dir = std::filesystem::path(TW_TEST_DATA_DIR) / folder;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().extension() != ".sql") continue;
      // The file name carries the dialect: `mysql.sql` is looked up as "mysql". A `.sql` file
      // whose stem is no known dialect name is passed over silently, so a misnamed corpus file
      // adds no statements and raises no failure here.
      auto dialect = tw::parse_dialect_name(entry.path().stem().string());
      if (!dialect.ok()) continue;
      std::ifstream in(entry.path());
      std::string line, sql;
      auto flush = [&] {
        // Text made only of blanks and semicolons is no entry. Without this test, two comment
        // lines in a row would add an empty statement. The buffer is cleared in both cases, so
        // such leftovers do not run into the next entry.
        if (sql.find_first_not_of(" \t\r\n;") != std::string::npos) out.emplace_back(sql, *dialect);
        sql.clear();
      };
      // An entry is its SQL lines; the comment lines between entries hold
      // their facts.
      while (std::getline(in, line)) {
        // `rfind` with position 0 matches only at the start of the line. An indented `--` comment
        // therefore stays part of the SQL instead of ending the entry.
        if (line.rfind("--", 0) == 0) {
          flush();
        } else {
          // `getline` drops the line break, so it is put back. Otherwise the words at the end of
          // one line and the start of the next would join, and a `--` comment at the end of a line
          // would swallow the line after it.
          sql += line + "\n";
        }
      }
      // The last entry of a file has no comment line after it to end it, so it is added here.
      // `sql` is declared per file, which keeps text from leaking into the next file.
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
    // A corpus statement may yield several trees, and each is checked on its own. The expectation
    // in the inner loop is non-fatal, so a failing tree is counted too and the total does not
    // depend on the outcome.
    if (!parsed.ok()) continue;  // the parser's own tests judge the corpus
    for (const auto& tree : *parsed) {
      EXPECT_TRUE(round_trips(tree)) << tw::dialect_name(dialect) << ": " << sql;
      ++trees;
    }
  }
  // Both loops would pass without checking anything if the folders were empty or parsing broke
  // widely. This lower bound turns that situation into a failure.
  EXPECT_GE(trees, 1000u);
  RecordProperty("trees", static_cast<int>(trees));
}

// ----------------------------------------------------- absent fields

// Keys in any order, unknown keys skipped unread, and the fields the write
// rules leave out filled with the values they stand for.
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
    // Only a successful read is needed here. Equality for these same trees (seed 0, Sparse) is
    // checked by `EveryKindRoundTrip`.
    auto back = aj::deserialize_expression(plain(sparse));
    ASSERT_TRUE(back.ok()) << tw::kind_name(kind) << ": " << back.error().message;
  }
}

// A missing optional is not an error even when the writer puts its key out as null. Compare
// `ordered`, where leaving out `this`, which is no optional, gives "missing field `this`".
TEST(Read, AbsentOptionalOfAnAlwaysWrittenFieldReadsAsAbsent) {
  auto r = aj::deserialize_expression(json(R"({"current_timestamp":{"sysdate":true}})"));
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_FALSE(r->get<Kind::CurrentTimestamp>().precision.has_value());
  EXPECT_TRUE(r->get<Kind::CurrentTimestamp>().sysdate);
}

// EPHEMERAL: key absent, null, and a node are three different values; in
// the array form null at its position is EPHEMERAL alone.
TEST(Read, TwoLevelOptionKeepsItsThreeStates) {
  auto node = tw_test::build_fixture(Kind::ColumnDef, 0, tw_test::FillMode::Sparse);
  // A reference into the tree, so each change below alters `node` itself before it is written
  // again. `reset()` leaves the outer optional empty, `emplace()` fills the outer one with an
  // empty inner one, and `emplace(node)` fills both.
  auto& ephemeral = node.get<Kind::ColumnDef>().ephemeral;
  ephemeral.reset();
  EXPECT_TRUE(round_trips(node));
  ephemeral.emplace();
  EXPECT_TRUE(round_trips(node));
  // The array form is held to strict equality only in the states it can express. Null at this
  // position reads as the filled outer optional with nothing inside, which is what `node` holds
  // now. The fully absent state would come back as this one, so it is checked in the object form
  // alone.
  const JsonValue arrays = plain_arrays(node);
  auto back = aj::deserialize_expression(arrays);
  ASSERT_TRUE(back.ok()) << back.error().message;
  EXPECT_TRUE(*back == node);
  ephemeral.emplace(Expression::unit(Kind::CurrentDate));
  EXPECT_TRUE(round_trips(node));
  EXPECT_TRUE(round_trips_as_arrays(node));
}

// A payload whose every field has a default reads from an empty object and
// from an empty array; one with a field without a default refuses the empty
// array (with the position of that field).
template <class Rec>
constexpr int first_field_without_default() {
  // Gives the index of the first field whose absence rule is not `Default`, or -1 if there is
  // none. Payloads that are no field record, `void` included, also give -1, so the caller must
  // sort those out before reading -1 as "all defaults". The `if constexpr` keeps
  // `Rec::kFieldCount` from being instantiated for them.
  if constexpr (tw::detail::FieldRecord<Rec>) {
    for (std::size_t i = 0; i < Rec::kFieldCount; ++i) {
      if (aj::PlainForm<Rec>::kFields[i].absence != aj::Absence::Default) return static_cast<int>(i);
    }
  }
  return -1;
}

TEST(Read, PayloadsWithOnlyDefaultsReadFromEmptyArraysOthersNameTheFirstPosition) {
  // The macro drops the kind number and relies on position: entry n belongs to kind n only as long
  // as `kinds.def` lists the kinds in number order. `kUnit` below depends on the same order.
  static constexpr int kFirst[] = {
#define TW_KIND(number, Name, Record, STORAGE) \
  first_field_without_default<ast::KindRecord<Kind::Name>::type>(),
#include "expressions/kinds.def"
  };
  static constexpr bool kUnit[] = {
#define TW_KIND(number, Name, Record, STORAGE) std::is_void_v<ast::KindRecord<Kind::Name>::type>,
#include "expressions/kinds.def"
  };
  std::size_t all_default = 0;
  for (std::size_t n = 0; n < tw::kKindCount; ++n) {
    const auto kind = static_cast<Kind>(n);
    const std::string key(tw::kind_key(kind));
    const std::string_view name = aj::kPayloadNames[n];
    // These payloads have -1 in `kFirst` too. Without this skip they would fall into the branch
    // for records with only defaults and be expected to read from an empty array.
    if (name.empty()) continue;  // a node or an enum, not a record
    auto from_array = aj::deserialize_expression(json("{\"" + key + "\":[]}"));
    // Tested before `kFirst`, because a unit kind also has -1 there. Read directly, a unit payload
    // refuses even an empty array; the row `unit_buffered_unit_struct` shows that the buffered
    // route below a tag accepts one.
    if (kUnit[n]) {
      ASSERT_FALSE(from_array.ok()) << key;
      EXPECT_EQ(from_array.error().message,
                "invalid type: sequence, expected unit struct " + std::string(name));
    } else if (kFirst[n] < 0) {
      ++all_default;
      EXPECT_TRUE(from_array.ok()) << key << ": " << from_array.error().message;
      auto from_object = aj::deserialize_expression(json("{\"" + key + "\":{}}"));
      EXPECT_TRUE(from_object.ok()) << key << ": " << from_object.error().message;
    } else {
      ASSERT_FALSE(from_array.ok()) << key;
      // The length named is the index of the field that could not be filled. `AggregateFunction`
      // can default field 0 but not field 1, so `[]` gives "invalid length 1, expected struct
      // AggregateFunction with ". Only this prefix is compared, which leaves out the element count
      // and the choice between "element" and "elements".
      const std::string expected =
          "invalid length " + std::to_string(kFirst[n]) + ", expected struct " + std::string(name) + " with ";
      EXPECT_EQ(from_array.error().message.substr(0, expected.size()), expected) << key;
    }
  }
  // Guards the branch above: if no record had defaults throughout, the empty array and empty
  // object reads would never have been tried.
  EXPECT_GT(all_default, 0u);
}

// ------------------------------------------------------------- reading

struct ReadCase {
  // Becomes the suffix of the test's name, so it must be unique within the table and use only
  // letters, digits and underscores.
  const char* name;
  const char* json;
  const char* message;  // nullptr: the value reads
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter. Without it
// a failure would print the raw contents of the struct instead of the case name.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadCases : public ::testing::TestWithParam<ReadCase> {};

// Each row is one whole expression given to `deserialize_expression`. Messages are compared in
// full, so a change of wording, punctuation or order of checks fails here. Failing rows must also
// carry the kind `InvalidInput`.
TEST_P(ReadCases, ReadOrFailWithTheTemplateMessage) {
  auto r = aj::deserialize_expression(json(GetParam().json));
  if (GetParam().message == nullptr) {
    // The streamed text is evaluated only when the check fails, so `error()` is not called on a
    // result that holds a tree.
    EXPECT_TRUE(r.ok()) << r.error().message;
    return;
  }
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, tw::ErrorKind::InvalidInput);
  EXPECT_EQ(r.error().message, GetParam().message);
}

// These macros splice JSON text by joining adjacent string literals, so an argument must itself be
// a literal holding JSON, quotes included: `TRIM("7")` puts a number at the position,
// `TRIM(R"("Middle")")` a string.
#define NODE R"({"null":null})"
#define TRIM(position)                                                      \
  R"({"trim":{"this":{"null":null},"characters":null,"position":)" position \
  R"(,"sql_standard_syntax":false,"position_explicit":false}})"
#define DATA_TYPE(type) R"({"data_type":)" type "}"
// Nests one tagged value inside another, so what is under `oracle_type` is read on the buffered
// route below the outer tag. That route is more lenient: `{"char":{}}` is accepted here for a unit
// variant, while `{"Both":{}}` under `TRIM` is refused with "expected unit".
#define ORACLE(type) DATA_TYPE(R"({"data_type":"oracle","oracle_type":)" type "}")
#define INTERVAL_UNIT(unit) R"({"interval":{"this":null,"unit":)" unit "}}"
#define LITERAL(literal) R"({"literal":)" literal "}"

// Lengths in messages are counted in two ways. A short array names the index it lacked: `ordered`
// with 3 elements fails at 3, but with 5 it reads, as the sixth has a default. A long one names
// its full length, 7 for six fields. Below an internal tag the tag is not counted, so
// `["int",10,true,1]` has length 3; `["string"]` for a literal counts it and has length 1. Object
// keys are read in sorted order, so a bad `desc` is reported before a bad `this`.
const ReadCase kReadCases[] = {
    // Nodes.
    {"null_node", NODE, nullptr},
    {"key_alone", R"({"not":{"this":"null"}})", "invalid type: unit variant, expected newtype variant"},
    {"unit_payload_map", R"({"null":{}})", "invalid type: map, expected unit struct Null"},
    {"unit_payload_sequence", R"({"null":[]})", "invalid type: sequence, expected unit struct Null"},
    {"unit_payload_boolean", R"({"pi":true})", "invalid type: boolean `true`, expected unit struct Pi"},
    {"unit_payload_acronym", R"({"j_s_o_n_path_root":1})",
     "invalid type: integer `1`, expected unit struct JSONPathRoot"},
    {"empty_object", R"({})", "invalid value: map, expected map with a single key"},
    {"two_valid_keys", R"({"select":{},"from":{}})", "invalid value: map, expected map with a single key"},
    {"whole_null", R"(null)", "invalid type: null, expected string or map"},
    {"whole_array", R"([])", "invalid type: sequence, expected string or map"},
    {"whole_number", R"(7)", "invalid type: integer `7`, expected string or map"},
    {"unknown_key_ignored", R"({"not":{"this":{"null":null},"x":[1]}})", nullptr},
    {"unknown_key_of_any_kind_ignored", R"({"not":{"this":{"null":null},"This":{"bad":1},"zz":7}})", nullptr},
    // Records: object and array forms.
    {"record_array_form", R"({"not":[{"null":null}]})", nullptr},
    {"shared_record_name", R"({"try_cast":[{"null":null}]})",
     "invalid length 1, expected struct Cast with 7 elements"},
    {"shared_record_wrong_type", R"({"or":5})", "invalid type: integer `5`, expected struct BinaryOp"},
    {"first_field_defaulted", R"({"aggregate_function":[]})",
     "invalid length 1, expected struct AggregateFunction with 9 elements"},
    {"record_given_number", R"({"ordered":5})", "invalid type: integer `5`, expected struct Ordered"},
    {"record_given_string", R"({"ordered":"a\nb"})",
     "invalid type: string \"a\\nb\", expected struct Ordered"},
    {"smallest_key_fails_first", R"({"ordered":{"this":1,"desc":"x"}})",
     "invalid type: string \"x\", expected a boolean"},
    {"bad_value_before_missing_field", R"({"ordered":{"desc":"x"}})",
     "invalid type: string \"x\", expected a boolean"},
    {"first_missing_in_declaration_order", R"({"ordered":{}})", "missing field `this`"},
    {"array_stops_at_optional", R"({"ordered":[false,{"null":null},true]})",
     "invalid length 3, expected struct Ordered with 6 elements"},
    {"array_six_elements", R"({"ordered":[false,{"null":null},true,null,false,null]})", nullptr},
    {"array_defaults_after_the_end", R"({"ordered":[false,{"null":null},true,null,false]})", nullptr},
    {"array_too_long", R"({"ordered":[false,{"null":null},true,null,false,null,1]})",
     "invalid length 7, expected fewer elements in array"},
    {"defaulted_flag_given_null",
     R"({"ordered":{"this":{"null":null},"desc":true,"nulls_first":null,"explicit_asc":false,"nulls_auto":null}})",
     "invalid type: null, expected a boolean"},
    // Scalars.
    {"u32_float", DATA_TYPE(R"({"data_type":"var_char","length":3.0})"),
     "invalid type: floating point `3.0`, expected u32"},
    {"u32_negative", DATA_TYPE(R"({"data_type":"var_char","length":-1})"),
     "invalid value: integer `-1`, expected u32"},
    {"u32_too_large", DATA_TYPE(R"({"data_type":"var_char","length":4294967296})"),
     "invalid value: integer `4294967296`, expected u32"},
    {"u32_largest", DATA_TYPE(R"({"data_type":"var_char","length":4294967295})"), nullptr},
    {"u32_string", DATA_TYPE(R"({"data_type":"var_char","length":"10"})"),
     "invalid type: string \"10\", expected u32"},
    {"i64_past_its_range", R"({"s_h_a2":{"this":{"null":null},"length":18446744073709551615}})",
     "invalid value: integer `18446744073709551615`, expected i64"},
    {"i64_smallest", R"({"s_h_a2":{"this":{"null":null},"length":-9223372036854775808}})", nullptr},
    {"text_huge_float", R"({"identifier":{"name":1e300,"quoted":false}})",
     "invalid type: floating point `1e+300`, expected a string"},
    {"text_integral_float", R"({"identifier":{"name":2.0,"quoted":false}})",
     "invalid type: floating point `2.0`, expected a string"},
    {"text_number", R"({"identifier":{"name":5,"quoted":false}})",
     "invalid type: integer `5`, expected a string"},
    {"text_boolean", R"({"identifier":{"name":true,"quoted":false}})",
     "invalid type: boolean `true`, expected a string"},
    {"size_float",
     R"({"identifier":{"name":"a","quoted":false,"span":{"start":1.0,"end":1,"line":1,"column":1}}})",
     "invalid type: floating point `1.0`, expected usize"},
    {"span_array_short", R"({"identifier":{"name":"a","quoted":false,"span":[1,2,3]}})",
     "invalid length 3, expected struct Span with 4 elements"},
    {"span_array", R"({"identifier":{"name":"a","quoted":false,"trailing_comments":[],"span":[1,2,3,4]}})",
     nullptr},
    {"span_missing", R"({"identifier":{"name":"a","quoted":false,"span":{"end":1,"line":1}}})",
     "missing field `start`"},
    // Lists and pairs.
    {"list_not_an_array", R"({"tuple":{"expressions":5}})", "invalid type: integer `5`, expected a sequence"},
    {"list_null", R"({"tuple":{"expressions":null}})", "invalid type: null, expected a sequence"},
    {"pair_short", R"({"case":{"operand":null,"whens":[[{"null":null}]],"else_":null}})",
     "invalid length 1, expected a tuple of size 2"},
    {"pair_long", R"({"case":{"operand":null,"whens":[[{"null":null},{"null":null},3]],"else_":null}})",
     "invalid length 3, expected fewer elements in array"},
    {"pair_map", R"({"case":{"operand":null,"whens":[{"a":1}],"else_":null}})",
     "invalid type: map, expected a tuple of size 2"},
    // Externally tagged enums.
    {"enum_unknown_name", TRIM(R"("Middle")"),
     "unknown variant `Middle`, expected one of `Both`, `Leading`, `Trailing`"},
    {"enum_number", TRIM("7"), "invalid type: integer `7`, expected string or map"},
    {"enum_empty_map", TRIM("{}"), "invalid value: map, expected map with a single key"},
    {"enum_two_keys", TRIM(R"({"Both":null,"Leading":null})"),
     "invalid value: map, expected map with a single key"},
    {"unit_variant_null_content", TRIM(R"({"Both":null})"), nullptr},
    {"unit_variant_map_content", TRIM(R"({"Both":{}})"), "invalid type: map, expected unit"},
    {"enum_null", TRIM("null"), "invalid type: null, expected string or map"},
    {"two_names", ORACLE(R"({"oracle_data_type":"character","kind":"char","length":null,"semantics":"x"})"),
     "unknown variant `x`, expected `byte` or `char`"},
    {"unit_variant_map_content_buffered",
     ORACLE(R"({"oracle_data_type":"character","kind":{"char":{}},"length":null,"semantics":null})"),
     nullptr},
    {"dialect_as_map",
     R"({"aggregate_function":{"source_dialect":{"postgresql":null},"name":"f","args":[],"distinct":false,"filter":null}})",
     nullptr},
    {"struct_variant_alone",
     R"({"list_agg":{"this":{"null":null},"separator":null,"on_overflow":"Truncate","order_by":null,"distinct":false,"filter":null}})",
     "invalid type: unit variant, expected struct variant"},
    {"struct_variant_array",
     R"({"list_agg":{"this":{"null":null},"separator":null,"on_overflow":{"Truncate":[null,true]},"order_by":null,"distinct":false,"filter":null}})",
     "invalid type: sequence, expected struct variant"},
    {"struct_variant_object",
     R"({"list_agg":{"this":{"null":null},"separator":null,"on_overflow":{"Truncate":{"with_count":true}},"order_by":null,"distinct":false,"filter":null}})",
     nullptr},
    // Internally tagged enums.
    {"tag_not_a_name", DATA_TYPE(R"({"data_type":4})"),
     "invalid type: integer `4`, expected variant identifier"},
    {"tag_position_below_a_tag", DATA_TYPE(R"({"data_type":"array","element_type":{"data_type":4}})"),
     nullptr},
    {"tag_position_past_the_end", DATA_TYPE(R"({"data_type":"array","element_type":{"data_type":49}})"),
     "invalid value: integer `49`, expected variant index 0 <= i < 49"},
    {"tag_negative_position", DATA_TYPE(R"({"data_type":"array","element_type":{"data_type":-1}})"),
     "invalid type: integer `-1`, expected variant identifier"},
    {"tag_float_position", DATA_TYPE(R"({"data_type":"array","element_type":{"data_type":1.0}})"),
     "invalid type: floating point `1.0`, expected variant identifier"},
    {"tag_anywhere_unknown_key_skipped", DATA_TYPE(R"({"collation":1,"data_type":"var_char","length":10})"),
     nullptr},
    {"tagged_array_too_long", DATA_TYPE(R"(["int",10,true,1])"),
     "invalid length 3, expected 2 elements in sequence"},
    {"tagged_array", DATA_TYPE(R"(["int",10])"), nullptr},
    {"tagged_array_short", DATA_TYPE(R"(["small_int"])"),
     "invalid length 0, expected struct variant DataType::SmallInt with 1 element"},
    {"tagged_array_one_too_many", DATA_TYPE(R"(["small_int",1,2])"),
     "invalid length 2, expected 1 element in sequence"},
    {"tagged_missing_field", DATA_TYPE(R"({"data_type":"timestamp","precision":3})"),
     "missing field `timezone`"},
    {"tagged_given_string", DATA_TYPE(R"("int")"),
     "invalid type: string \"int\", expected internally tagged enum DataType"},
    {"tagged_empty_array", DATA_TYPE("[]"), "missing field `data_type`"},
    {"tagged_without_tag", DATA_TYPE(R"({"length":1})"), "missing field `data_type`"},
    {"tagged_unit_extra_entries", DATA_TYPE(R"({"data_type":"boolean","length":5})"), nullptr},
    {"tagged_unit_extra_elements", DATA_TYPE(R"(["boolean",1])"),
     "invalid length 1, expected 0 elements in sequence"},
    {"tagged_unit_no_elements", DATA_TYPE(R"(["boolean"])"), nullptr},
    {"oracle_position_past_the_end", ORACLE(R"({"oracle_data_type":14})"),
     "invalid value: integer `14`, expected variant index 0 <= i < 14"},
    {"oracle_unit_extra_key", ORACLE(R"({"oracle_data_type":"date","note":1})"), nullptr},
    {"oracle_unit_extra_element", ORACLE(R"(["date",1])"),
     "invalid length 1, expected 0 elements in sequence"},
    {"oracle_negative_scale", ORACLE(R"({"oracle_data_type":"number","precision":38,"scale":-84})"), nullptr},
    {"oracle_scale_past_i32", ORACLE(R"({"oracle_data_type":"number","precision":38,"scale":2147483648})"),
     "invalid value: integer `2147483648`, expected i32"},
    {"unit_simple", INTERVAL_UNIT(R"({"type":"simple","unit":"Day","use_plural":false})"), nullptr},
    {"unit_simple_array", INTERVAL_UNIT(R"(["simple","Day",false])"), nullptr},
    {"unit_simple_short", INTERVAL_UNIT(R"(["simple","Day"])"),
     "invalid length 1, expected struct variant IntervalUnitSpec::Simple with 2 elements"},
    {"unit_simple_long", INTERVAL_UNIT(R"(["simple","Day",false,1])"),
     "invalid length 3, expected 2 elements in sequence"},
    {"unit_without_tag", INTERVAL_UNIT(R"({"unit":"Day","use_plural":false})"), "missing field `type`"},
    {"unit_unknown_tag_first", INTERVAL_UNIT(R"({"type":"Simple","unit":"Day"})"),
     "unknown variant `Simple`, expected one of `simple`, `span`, `expr_span`, `expr`"},
    {"unit_missing_flag", INTERVAL_UNIT(R"({"type":"simple","unit":"Day"})"), "missing field `use_plural`"},
    {"unit_given_string", INTERVAL_UNIT(R"("simple")"),
     "invalid type: string \"simple\", expected internally tagged enum IntervalUnitSpec"},
    {"unit_tag_number", INTERVAL_UNIT(R"({"type":0,"unit":"Day","use_plural":false})"),
     "invalid type: integer `0`, expected variant identifier"},
    {"unit_expression", INTERVAL_UNIT(R"({"type":"expr","current_date":null})"), nullptr},
    {"unit_expression_missing", INTERVAL_UNIT(R"({"type":"expr"})"),
     "invalid value: map, expected map with a single key"},
    {"unit_expression_extra", INTERVAL_UNIT(R"({"type":"expr","current_date":null,"extra":1})"),
     "invalid value: map, expected map with a single key"},
    {"unit_expression_array", INTERVAL_UNIT(R"(["expr",{"current_date":null}])"),
     "invalid type: sequence, expected string or map"},
    {"unit_span", INTERVAL_UNIT(R"({"type":"span","this":"Day","expression":"Second"})"), nullptr},
    {"unit_unknown_name", INTERVAL_UNIT(R"({"type":"simple","unit":"day","use_plural":false})"),
     "unknown variant `day`, expected one of `Year`, `Quarter`, `Month`, `Week`, `Day`, `Hour`, `Minute`, "
     "`Second`, `Millisecond`, `Microsecond`, `Nanosecond`"},
    {"unit_buffered_unit_struct", INTERVAL_UNIT(R"({"type":"expr","current_date":[]})"), nullptr},
    {"unit_buffered_unit_struct_full", INTERVAL_UNIT(R"({"type":"expr","current_date":[1]})"),
     "invalid type: sequence, expected unit struct CurrentDate"},
    // Adjacently tagged enums.
    {"literal_object", LITERAL(R"({"literal_type":"number","value":"1.5e3"})"), nullptr},
    {"literal_number_value", LITERAL(R"({"literal_type":"number","value":1.5})"),
     "invalid type: floating point `1.5`, expected a string"},
    {"literal_array", LITERAL(R"(["string","abc"])"), nullptr},
    {"literal_array_short", LITERAL(R"(["string"])"),
     "invalid length 1, expected adjacently tagged enum Literal"},
    {"literal_array_empty", LITERAL(R"([])"), "invalid length 0, expected adjacently tagged enum Literal"},
    {"literal_array_long", LITERAL(R"(["string","abc",1])"),
     "invalid length 3, expected fewer elements in array"},
    {"literal_array_tag_map", LITERAL(R"([{"string":null},"abc"])"),
     "invalid type: map, expected variant identifier"},
    {"literal_tag_as_map", LITERAL(R"({"literal_type":{"string":null},"value":"abc"})"), nullptr},
    {"literal_tag_map_content", LITERAL(R"({"literal_type":{"string":1},"value":"abc"})"),
     "invalid type: integer `1`, expected unit"},
    {"literal_without_tag", LITERAL(R"({"value":"abc","extra":1})"), "missing field `literal_type`"},
    {"literal_without_value", LITERAL(R"({"literal_type":"date"})"), "missing field `value`"},
    {"literal_given_string", LITERAL(R"("abc")"),
     "invalid type: string \"abc\", expected adjacently tagged enum Literal"},
    {"literal_empty_text", LITERAL(R"({"literal_type":"string","value":""})"), nullptr},
    {"triple_quoted", LITERAL(R"({"literal_type":"triple_quoted_string","value":["abc","'"]})"), nullptr},
    {"triple_quoted_character_of_two_bytes",
     LITERAL(R"({"literal_type":"triple_quoted_string","value":["abc","\u00e9"]})"), nullptr},
    {"triple_quoted_two_characters",
     LITERAL(R"({"literal_type":"triple_quoted_string","value":["abc","ab"]})"),
     "invalid value: string \"ab\", expected a character"},
    {"triple_quoted_empty_character",
     LITERAL(R"({"literal_type":"triple_quoted_string","value":["abc",""]})"),
     "invalid value: string \"\", expected a character"},
    {"triple_quoted_character_number",
     LITERAL(R"({"literal_type":"triple_quoted_string","value":["abc",1]})"),
     "invalid type: integer `1`, expected a character"},
    {"triple_quoted_short", LITERAL(R"({"literal_type":"triple_quoted_string","value":["abc"]})"),
     "invalid length 1, expected tuple variant Literal::TripleQuotedString with 2 elements"},
    {"triple_quoted_bad_first_before_length",
     LITERAL(R"({"literal_type":"triple_quoted_string","value":[1]})"),
     "invalid type: integer `1`, expected a string"},
    {"triple_quoted_long", LITERAL(R"({"literal_type":"triple_quoted_string","value":["abc","'","x"]})"),
     "invalid length 3, expected fewer elements in array"},
    {"triple_quoted_text", LITERAL(R"({"literal_type":"triple_quoted_string","value":"x"})"),
     "invalid type: string \"x\", expected tuple variant Literal::TripleQuotedString"},
};

INSTANTIATE_TEST_SUITE_P(Json, ReadCases, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Kind keys are matched by exact case, so `Null` is unknown although `null` is a key. The message
// lists the accepted keys, which makes this test sensitive to a kind being added, removed, renamed
// or moved to either end.
TEST(Read, UnknownKindListsEveryKeyInKindOrder) {
  auto r = aj::deserialize_expression(json(R"({"Null":null})"));
  ASSERT_FALSE(r.ok());
  const std::string& m = r.error().message;
  const std::string head = "unknown variant `Null`, expected ";
  ASSERT_EQ(m.substr(0, head.size()), head);
  const std::string list = m.substr(head.size());
  const std::string first = "one of `vertica`, `literal`, `boolean`, ";
  const std::string last = ", `next_value_for`, `return_stmt`";
  EXPECT_EQ(list.substr(0, first.size()), first);
  EXPECT_EQ(list.substr(list.size() - last.size()), last);
  // The head and tail pin only the ends of the list; the total size catches changes between them.
  // Each further key adds its own length plus 4, for two backticks and a comma with a blank, so
  // adding a kind named `abc` means raising this number by 7.
  EXPECT_EQ(list.size(), 14751u);
  // The payload is not looked at; a key alone and a key with a trailing
  // blank are unknown too.
  for (const char* text : {R"({"Null":{"this":5}})", R"("Null")", R"({"null ":null})"}) {
    auto other = aj::deserialize_expression(json(text));
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.error().message.rfind("unknown variant `", 0), 0u) << text;
    // 31 is the length of the expected tail: 14 letters and underscores plus 2 backticks, a comma
    // and a blank, then 11 plus 2 backticks.
    EXPECT_EQ(other.error().message.substr(other.error().message.size() - 31),
              "`next_value_for`, `return_stmt`");
  }
  // Every key names its kind; every key alone fails the same way.
  for (std::size_t n = 0; n < tw::kKindCount; ++n) {
    const std::string key(tw::kind_key(static_cast<Kind>(n)));
    // A bare string is refused even for a unit kind such as `null`, unlike the plain enums, where
    // a unit variant may be written as its name alone, as "Day" is in `unit_simple`.
    auto alone = aj::deserialize_expression(JsonValue(key));
    ASSERT_FALSE(alone.ok());
    EXPECT_EQ(alone.error().message, "invalid type: unit variant, expected newtype variant") << key;
  }
}

TEST(Read, InnermostFailureIsTheWholeMessage) {
  // The unknown key sits three nodes down, inside `and`, `or` and `not`, yet the message starts
  // with it: no enclosing node adds a path or a prefix.
  auto r = aj::deserialize_expression(json(
      R"({"and":{"left":{"or":{"left":{"not":{"this":{"x":1}}},"right":)" NODE R"(}},"right":)" NODE "}}"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message.rfind("unknown variant `x`, expected one of `vertica`", 0), 0u);
  auto element =
      aj::deserialize_expression(json(R"({"tuple":{"expressions":[{"null":null},{"null":null},{"x":1}]}})"));
  ASSERT_FALSE(element.ok());
  auto alone = aj::deserialize_expression(json(R"({"x":1})"));
  ASSERT_FALSE(alone.ok());
  // The third list element gives exactly the message it gives when read alone, so the index of a
  // failing element is not reported either.
  EXPECT_EQ(element.error().message, alone.error().message);
}

TEST(Read, TagIsReadBeforeThePayload) {
  // The tag and `length` are both wrong here, and only the tag is reported: which fields exist and
  // what types they have is known only once the variant is chosen.
  auto r = aj::deserialize_expression(json(DATA_TYPE(R"({"data_type":"Int","length":"bad"})")));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(
      r.error().message.rfind("unknown variant `Int`, expected one of `vertica`, `boolean`, `tiny_int`", 0),
      0u)
      << r.error().message;
  // The ends of the list are checked on either side of this; the pair here pins the order of two
  // neighbours in the middle.
  EXPECT_NE(r.error().message.find("`uint8`, `uint16`"), std::string::npos);
  const std::string last = ", `character_set`, `unknown`";
  EXPECT_EQ(r.error().message.substr(r.error().message.size() - last.size()), last);
}

TEST(Read, DialectsAreUnitVariantsNamedInLowerCase) {
  // The short spelling `postgres` is not accepted, because the name must match the one in the list
  // exactly. As with other unit variants, the map form with null content is equivalent to the
  // plain name.
  auto r = aj::deserialize_expression(json(
      R"({"aggregate_function":{"source_dialect":"postgres","name":"f","args":[],"distinct":false,"filter":null}})"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message.rfind(
                "unknown variant `postgres`, expected one of `generic`, `postgresql`, `mysql`", 0),
            0u)
      << r.error().message;
  auto as_map = aj::deserialize_expression(json(
      R"({"aggregate_function":{"source_dialect":{"duckdb":null},"name":"f","args":[],"distinct":false,"filter":null}})"));
  ASSERT_TRUE(as_map.ok()) << as_map.error().message;
  EXPECT_EQ(as_map->get<Kind::AggregateFunction>().source_dialect, tw::DialectType::DuckDB);
}

// What the values read become: positions, defaults and tags.
TEST(Read, ValuesReadFromEachForm) {
  // Variant positions count from 0 and are accepted only below another tag, which is why the
  // number sits under `element_type`. The same 4 as the outermost tag is refused, as
  // `tag_not_a_name` shows.
  auto nested =
      aj::deserialize_expression(json(DATA_TYPE(R"({"data_type":"array","element_type":{"data_type":4}})")));
  ASSERT_TRUE(nested.ok());
  const auto& array = std::get<ast::DataType::Array>(nested->get<Kind::DataType>().value);
  EXPECT_TRUE(array.element_type->is<ast::DataType::Int>());

  // After the tag the elements fill the fields in declaration order. One value gives `length`, and
  // the flag after it takes its default, so `["int",10]` reads without a third element.
  auto int_array = aj::deserialize_expression(json(DATA_TYPE(R"(["int",10])")));
  ASSERT_TRUE(int_array.ok());
  const auto& int_type = std::get<ast::DataType::Int>(int_array->get<Kind::DataType>().value);
  EXPECT_EQ(int_type.length, 10u);
  EXPECT_FALSE(int_type.integer_spelling);

  auto keyed =
      aj::deserialize_expression(json(DATA_TYPE(R"({"collation":1,"data_type":"var_char","length":10})")));
  ASSERT_TRUE(keyed.ok());
  EXPECT_EQ(std::get<ast::DataType::VarChar>(keyed->get<Kind::DataType>().value).length, 10u);

  auto scale =
      aj::deserialize_expression(json(ORACLE(R"({"oracle_data_type":"number","precision":38,"scale":-84})")));
  ASSERT_TRUE(scale.ok());
  const auto& oracle = std::get<ast::DataType::Oracle>(scale->get<Kind::DataType>().value);
  EXPECT_EQ(std::get<ast::OracleDataType::Number>(oracle.oracle_type.value).scale, -84);

  auto literal = aj::deserialize_expression(
      json(LITERAL(R"({"literal_type":"triple_quoted_string","value":["abc","'"]})")));
  ASSERT_TRUE(literal.ok());
  const auto& triple = std::get<ast::Literal::TripleQuotedString>(literal->get<Kind::Literal>().value);
  EXPECT_EQ(triple._0, "abc");
  EXPECT_EQ(triple._1, "'");

  // Five of six elements are given. The last field, `with_fill`, is left to its default, and
  // `true` at index 2 lands in `desc`, which shows that the values are matched by position.
  auto ordered = aj::deserialize_expression(json(R"({"ordered":[false,{"null":null},true,null,false]})"));
  ASSERT_TRUE(ordered.ok());
  EXPECT_TRUE(ordered->get<Kind::Ordered>().desc);
  EXPECT_FALSE(ordered->get<Kind::Ordered>().with_fill.has_value());
}

#undef NODE
#undef TRIM
#undef DATA_TYPE
#undef ORACLE
#undef INTERVAL_UNIT
#undef LITERAL

// ------------------------------------------------------------ decoding

TEST(Decode, CurrentFormIsReadWithoutUpgrading) {
  // A full fixture already has the current shape, so decoding must return it unchanged. The
  // upgrade step is a second attempt, used when the first read fails.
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

// The two forms take different routes: the old one goes through decoding with its upgrade, the
// current one through the strict reader alone. The expected tree thus does not depend on the
// upgrade code being tested.
TEST_P(Upgrades, OlderShapeReadsAsTheCurrentOne) {
  auto old_read = aj::decode_expression_json(json(GetParam().old_form));
  ASSERT_TRUE(old_read.ok()) << old_read.error().message;
  auto current = aj::deserialize_expression(json(GetParam().current_form));
  ASSERT_TRUE(current.ok()) << current.error().message;
  EXPECT_TRUE(*old_read == *current) << plain(*old_read).dump();
}

// The upgrades turn an empty object standing for a node into `null`, and a one-element `is_null`
// array into a record with both flags false. The later rows put these shapes below `this` and in
// lists. `{"is_null":[{}]}` needs both at once: the array becomes a record, and the empty object
// in it becomes the null node.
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

// Both flags are true, the opposite of what the upgrade fills in for the array shape. If the
// record form were rewritten by mistake, the flags would be lost and this would fail.
TEST(Decode, RecordFormOfIsNullReadsUnchanged) {
  auto r = aj::decode_expression_json(
      json(R"({"is_null":{"this":{"current_date":null},"not":true,"postfix_form":true}})"));
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_TRUE(r->get<Kind::IsNull>().not_);
  EXPECT_TRUE(r->get<Kind::IsNull>().postfix_form);
}

TEST(Decode, FailingTwiceGivesBothMessagesSecondFirst) {
  // The upgrade has nothing to change in this value, so both reads fail at the same place. The
  // message of the second read comes first, then the separator, then that of the first read.
  auto r = aj::decode_expression_json(json(R"({"not":{"this":{"current_date":5}}})"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(
      r.error().message,
      "invalid type: integer `5`, expected unit struct CurrentDate; original error: invalid type: integer "
      "`5`, expected unit struct CurrentDate");
  // The upgraded value fails elsewhere: the empty `this` became `Null`.
  auto two = aj::decode_expression_json(json(R"({"not":{"this":{},"inferred_type":5}})"));
  ASSERT_FALSE(two.ok());
  EXPECT_EQ(
      two.error().message,
      "invalid type: integer `5`, expected internally tagged enum DataType; original error: invalid type: "
      "integer `5`, expected internally tagged enum DataType");
  // Here the first read fails at the empty `this` and the second succeeds, since the unknown key
  // `zz` is skipped. The result is then a plain success with no trace of the first error.
  auto three = aj::decode_expression_json(json(R"({"not":{"this":{},"zz":{}}})"));
  ASSERT_TRUE(three.ok()) << three.error().message;
}

TEST(Decode, UnknownKindKeyGivesTheVariantErrorInBothHalves) {
  auto r = aj::decode_expression_json(json(R"({"no_such_kind":{}})"));
  ASSERT_FALSE(r.ok());
  const std::string& message = r.error().message;
  const std::string separator = "; original error: ";
  // The first occurrence of the separator splits the message. Both halves hold the full list of
  // kind keys, so they are compared with each other instead of being spelled out.
  const std::size_t at = message.find(separator);
  ASSERT_NE(at, std::string::npos) << message;
  EXPECT_EQ(message.rfind("unknown variant `no_such_kind`, expected one of ", 0), 0u) << message;
  EXPECT_EQ(message.substr(0, at), message.substr(at + separator.size()));
}

// Of the three elements, one is current and two have older shapes, so a list may mix them and its
// order is kept. An empty array is a valid list and gives an empty result, not an error.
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
  // A single node is not taken as a list of one. Since the upgrade does not wrap it in an array
  // either, the second read fails exactly as the first did.
  auto r = aj::decode_expression_list_json(json(R"({"current_date":null})"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message,
            "invalid type: map, expected a sequence; original error: invalid type: map, expected a sequence");
  auto bad = aj::decode_expression_list_json(json(R"([{"current_date":null},7])"));
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().message,
            "invalid type: integer `7`, expected string or map; original error: invalid type: integer `7`, "
            "expected string or map");
}

// ------------------------------------------------------- found wording

TEST(FoundWording, FloatsInTheirShortestForm) {
  // The shortest digits that read back to the same double are used. Whole values keep ".0" so that
  // they cannot be mistaken for integers. 1e15 is still written out while 1e16 switches to an
  // exponent, and on the small side 0.00001 is written out and 2.5e-7 is not. The sign of negative
  // zero is kept.
  const std::pair<double, const char*> cases[] = {
      {3.0, "3.0"},
      {0.5, "0.5"},
      {123.456, "123.456"},
      {0.00001, "0.00001"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {2.5e-7, "2.5e-7"},
      {1e300, "1e+300"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {-1.5, "-1.5"},
      {0.1 + 0.2, "0.30000000000000004"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(aj::detail::found(JsonValue(value)), std::string("floating point `") + text + "`") << text;
  }
}

TEST(FoundWording, EveryKindOfValue) {
  EXPECT_EQ(aj::detail::found(JsonValue()), "null");
  EXPECT_EQ(aj::detail::found(JsonValue(false)), "boolean `false`");
  // The smallest 64-bit integer cannot be written as one literal, because 9223372036854775808 does
  // not fit the signed type before the minus is applied. Subtracting 1 from its neighbour avoids
  // that.
  EXPECT_EQ(aj::detail::found(JsonValue(std::int64_t{-9223372036854775807 - 1})),
            "integer `-9223372036854775808`");
  EXPECT_EQ(aj::detail::found(JsonValue(std::uint64_t{18446744073709551615u})),
            "integer `18446744073709551615`");
  EXPECT_EQ(aj::detail::found(json("[1]")), "sequence");
  EXPECT_EQ(aj::detail::found(json(R"({"a":1})")), "map");
}

TEST(FoundWording, StringsAreQuotedAndEscaped) {
  const std::pair<std::string, const char*> cases[] = {
      {"plain", R"("plain")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"t\tr\rn\n", R"("t\tr\rn\n")"},
      {std::string("nul\0", 4), R"("nul\0")"},
      {"\x01\x1f\x7f", R"("\u{1}\u{1f}\u{7f}")"},
      {"caf\xc3\xa9 \xe6\x97\xa5", "\"caf\xc3\xa9 \xe6\x97\xa5\""},  // printable non-ASCII as it is
      {"e\xcc\x81", R"("e\u{301}")"},                                // a combining mark
      {"\xc2\xa0\xe2\x80\x8b\xe2\x80\xa8",
       R"("\u{a0}\u{200b}\u{2028}")"},    // no-break space, format, separator
      {"\xef\xbf\xbf", R"("\u{ffff}")"},  // not a character
      {"bad\xff", R"("bad\u{dcff}")"},    // a byte that is no UTF-8
      {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
  };
  for (const auto& [text, quoted] : cases) {
    EXPECT_EQ(aj::detail::found(JsonValue(text)), std::string("string ") + quoted) << quoted;
  }
}

TEST(FoundWording, NameLists) {
  const std::string_view names[] = {"A", "B", "C"};
  // The span covers the first n names only, which tries the three wordings on one array: a single
  // name stands alone, two are joined by "or", and three or more follow "one of" with commas.
  EXPECT_EQ(aj::detail::name_list(std::span(names, 1)), "`A`");
  EXPECT_EQ(aj::detail::name_list(std::span(names, 2)), "`A` or `B`");
  EXPECT_EQ(aj::detail::name_list(std::span(names, 3)), "one of `A`, `B`, `C`");
}

// An unknown name comes from the input: shown as messages show input text.
TEST(FoundWording, UnknownNamesAreShownAsInputText) {
  const std::string_view names[] = {"A", "B"};
  // The explicit length of 3 keeps the NUL and the `b` after it in the name. In the message the
  // NUL appears as the two characters `\0`.
  EXPECT_EQ(aj::detail::unknown_variant(std::string_view("a\0b", 3), names),
            "unknown variant `a\\0b`, expected `A` or `B`");
  // 300 characters are cut to the first 100 and the last 100 with an ellipsis between them. As the
  // name is half `n` and half `m`, the expected text shows that both ends are kept and that the
  // middle 100 (50 of each) are dropped.
  const std::string long_name = std::string(150, 'n') + std::string(150, 'm');
  EXPECT_EQ(aj::detail::unknown_variant(long_name, names), "unknown variant `" + std::string(100, 'n') +
                                                               "\xE2\x80\xA6" + std::string(100, 'm') +
                                                               "`, expected `A` or `B`");
}

// -------------------------------------------------------------- depth

// A chain of `not` nodes as plain data, `depth` deep, around `leaf`.
JsonValue not_chain(int depth, JsonValue leaf) {
  // Builds from the inside out in a loop, two objects per level: depth 2 gives
  // `{"not":{"this":{"not":{"this":leaf}}}}`, and depth 0 gives the leaf itself. Moving `v` into
  // each new level matters, because copying the growing value each time would make the work
  // quadratic and walk the full depth at every step.
  JsonValue v = std::move(leaf);
  for (int i = 0; i < depth; ++i) {
    JsonValue record = JsonValue::object();
    record.set("this", std::move(v));
    JsonValue node = JsonValue::object();
    node.set("not", std::move(record));
    v = std::move(node);
  }
  return v;
}

TEST(DeepInput, HundredThousandNestedNodesAreReadAndUpgraded) {
  constexpr int kDepth = 100000;
  Expression e = Expression::unit(Kind::CurrentDate);
  // Each pass moves the tree so far into a new record and then assigns the finished node back to
  // `e`, so no level is copied. Writing, reading, comparing and releasing this tree must each cope
  // with 100,000 levels.
  for (int i = 0; i < kDepth; ++i) {
    ast::KindRecord<Kind::Not>::type n{};
    n.this_ = std::move(e);
    e = Expression::make<Kind::Not>(std::move(n));
  }
  EXPECT_TRUE(round_trips(e));
  EXPECT_TRUE(round_trips_as_arrays(e));
  // The upgrade pass walks the same depth.
  auto r = aj::decode_expression_json(plain(e));
  ASSERT_TRUE(r.ok());
  // `decode_expression_json` above succeeds on its first read, so it does not exercise the
  // upgrade. Hence the direct call here, which changes its argument in place. A value already in
  // the current form must come out equal to a fresh written copy.
  JsonValue old_form = plain(e);
  aj::upgrade_expression_json(old_form);
  EXPECT_TRUE(old_form == plain(e));
}

TEST(DeepInput, FailureAtTheBottomOfADeepChainIsReportedAndReleased) {
  JsonValue leaf = JsonValue::object();
  leaf.set("current_date", JsonValue(std::int64_t{5}));
  // The error arises only after 100,000 enclosing levels have been entered, so it must travel back
  // out, and the unfinished levels must be given up, without one stack frame per level.
  auto r = aj::deserialize_expression(not_chain(100000, std::move(leaf)));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "invalid type: integer `5`, expected unit struct CurrentDate");
}

// A data type nested `depth` deep through `Array`, read below the tag of
// the outermost one (the buffered route), around `leaf`.
JsonValue array_types(int depth, JsonValue leaf) {
  // Works inside out like `not_chain`. In the result `data_type` has two roles: the outermost key
  // names the node's kind, and the same key inside each type object is the tag. Depth 1 gives
  // `{"data_type":{"data_type":"array","element_type":leaf}}`.
  JsonValue v = std::move(leaf);
  for (int i = 0; i < depth; ++i) {
    JsonValue type = JsonValue::object();
    type.set("data_type", JsonValue("array"));
    type.set("element_type", std::move(v));
    v = std::move(type);
  }
  JsonValue node = JsonValue::object();
  node.set("data_type", std::move(v));
  return node;
}

TEST(DeepInput, HundredThousandNestedTypesOnTheBufferedRoute) {
  JsonValue int_type = JsonValue::object();
  int_type.set("data_type", JsonValue(std::uint64_t{4}));  // a position: read below a tag
  auto r = aj::deserialize_expression(array_types(100000, std::move(int_type)));
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(r->kind(), Kind::DataType);
  JsonValue bad = JsonValue::object();
  // There are 49 variants, numbered 0 to 48, so 49 is the first position past the end. It sits in
  // the innermost type, which takes the failure back through the whole nesting.
  bad.set("data_type", JsonValue(std::uint64_t{49}));
  auto failed = aj::deserialize_expression(array_types(100000, std::move(bad)));
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message, "invalid value: integer `49`, expected variant index 0 <= i < 49");
}

TEST(DeepInput, AMillionElementsAreReadOrTheFirstBadOneReported) {
  constexpr std::size_t kLength = 1000000;
  JsonValue::Array elements(kLength, json(R"({"null":null})"));
  JsonValue record = JsonValue::object();
  // The array is passed without a move because it is needed again for the failing input below;
  // there it is moved.
  record.set("expressions", JsonValue(elements));
  JsonValue node = JsonValue::object();
  node.set("tuple", std::move(record));
  auto r = aj::deserialize_expression(node);
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(r->get<Kind::Tuple>().expressions.size(), kLength);
  // Only the last element is wrong, so 999,999 good ones are read first and then dropped when the
  // read fails. The message is the one for the element itself, without its index.
  elements.back() = json(R"({"null":1})");
  JsonValue bad_record = JsonValue::object();
  bad_record.set("expressions", JsonValue(std::move(elements)));
  JsonValue bad = JsonValue::object();
  bad.set("tuple", std::move(bad_record));
  auto failed = aj::deserialize_expression(bad);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message, "invalid type: integer `1`, expected unit struct Null");
}

// ---------------------------------------------------------- span members

TEST(StripSpans, RemovesSpanMembersAtEveryDepthOnly) {
  // Only members named exactly `span` go, whatever their value is. `Span`, `spans` and the string
  // "span" as a value or list element stay. The expected text has its keys in byte order, capitals
  // first, which is how `dump` writes an object and not an effect of the stripping.
  JsonValue v = json(
      R"({"a":[{"span":{"start":1},"Span":2,"spans":3,"b":{"span":4,"c":"span"}}],"span":5,"d":["span"]})");
  tw::strip_span_members(v);
  EXPECT_EQ(v.dump(), R"({"a":[{"Span":2,"b":{"c":"span"},"spans":3}],"d":["span"]})");
}

TEST(StripSpans, TreesDifferingOnlyInPositionsGetTheSameText) {
  // The second text has the same tokens with other blanks and a line break, so columns and lines
  // differ while the trees otherwise agree. Both parses must succeed before the first tree of each
  // is taken.
  auto a = tw::parse_sql("SELECT a + 1 FROM t", tw::DialectType::Generic);
  auto b = tw::parse_sql("SELECT   a +  1\nFROM    t", tw::DialectType::Generic);
  ASSERT_TRUE(a.ok() && b.ok());
  JsonValue va = plain((*a)[0]);
  JsonValue vb = plain((*b)[0]);
  tw::strip_span_members(va);
  tw::strip_span_members(vb);
  EXPECT_EQ(va.dump(), vb.dump());
  // Equal texts alone would not prove that the positions were removed. No name or string in the
  // statement is "span", so finding the quoted word here could only mean a member was left behind.
  EXPECT_EQ(va.dump().find("\"span\""), std::string::npos);
}

}  // namespace
