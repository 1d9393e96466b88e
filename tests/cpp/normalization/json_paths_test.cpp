// JSON path conversions and the property value reader, called directly:
// keys holding quotes, backslashes and brackets, text-array paths, and the
// literal nodes the conversions build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entries/entries.h"
#include "generator/core/generator.h"
#include "normalization/json_paths.h"
#include "normalization/property_values.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using Keys = std::vector<std::string>;

// An error comes back as text, so it shows up in the failed comparison.
std::string sql_of(const Expression& e) {
  auto r = generate_sql(dialect_of_type(DialectType::Generic), e);
  return r.ok() ? *r : r.error().to_string();
}

// Joins the nodes with commas through the overload above; an empty list gives an empty text.
std::string sql_of(const std::vector<Expression>& list) {
  std::string out;
  for (const Expression& e : list) out += (out.empty() ? "" : ", ") + sql_of(e);
  return out;
}

// Array indexes come back as text, just like keys, so "0" here no longer tells which it was. The
// [*] wildcard leaves no key at all, while an empty pair of brackets leaves one empty key. A
// bracket inside quotes does not end the key.
TEST(JsonPathTexts, ParsesKeys) {
  EXPECT_EQ(parse_json_path_keys("$.a.b[0]"), (Keys{"a", "b", "0"}));
  EXPECT_EQ(parse_json_path_keys("$['x.y'][*].z"), (Keys{"x.y", "z"}));
  EXPECT_EQ(parse_json_path_keys("a..b"), (Keys{"a", "b"}));
  EXPECT_EQ(parse_json_path_keys("$"), Keys{});
  EXPECT_EQ(parse_json_path_keys("$."), Keys{});
  EXPECT_EQ(parse_json_path_keys(""), Keys{});
  EXPECT_EQ(parse_json_path_keys("$[]"), Keys{""});
  EXPECT_EQ(parse_json_path_keys("$[*]"), Keys{});
  EXPECT_EQ(parse_json_path_keys("$[\"a]b\"]"), Keys{"a]b"});
  EXPECT_EQ(parse_json_path_keys("$['it''s']"), Keys{"its"});
}

TEST(JsonPathTexts, RewritesBracketsAndRoots) {
  EXPECT_EQ(strip_json_path_root("$.a"), "a");
  EXPECT_EQ(strip_json_path_root("$[0]"), "[0]");
  EXPECT_EQ(strip_json_path_root("$."), "");
  EXPECT_EQ(simplify_json_path_text("a[*].b."), "a.b");
  // Two dots become one in a single pass, so of three dots two remain.
  EXPECT_EQ(simplify_json_path_text("a...b"), "a..b");
  EXPECT_EQ(quote_bracket_keys("$['a b'][0][*]"), "$.\"a b\"[0][*]");
  // A quote or backslash inside a key is escaped, so the key cannot end early.
  EXPECT_EQ(quote_bracket_keys("$['a\"b\\\\c']"), "$.\"a\\\"b\\\\\\\\c\"");
  EXPECT_EQ(single_quote_bracket_keys("$[\"a\"].b"), "$['a'].b");
  // A key with no closing quote still gets one.
  EXPECT_EQ(single_quote_bracket_keys("$[\"a"), "$['a'");
}

// The last argument of append_json_path_segment says whether a segment of digits is an array
// index: "12" becomes [12] with it and the quoted key "12" without. Segments are added to the path
// in place, so each call builds on the one before.
TEST(JsonPathTexts, AppendsSegmentsAndBuildsPaths) {
  std::string path = "$";
  append_json_path_segment(path, "a\"b\\", false);
  EXPECT_EQ(path, "$.\"a\\\"b\\\\\"");
  path = "$";
  append_json_path_segment(path, "12", true);
  append_json_path_segment(path, "12", false);
  append_json_path_segment(path, "", false);
  append_json_path_segment(path, "$x", false);
  EXPECT_EQ(path, "$[12].\"12\".\"\".\"$x\"");
  EXPECT_EQ(text_to_json_path("  $.a  ", false), "$.a");
  EXPECT_EQ(text_to_json_path("[0].x", false), "$[0].x");
  // A path that starts with a mode word is kept whole and gets no second root.
  EXPECT_EQ(text_to_json_path("LAX $.a", false), "LAX $.a");
  EXPECT_EQ(text_to_json_path("7", true), "$[7]");
  EXPECT_EQ(text_to_json_path("7", false), "$.\"7\"");
  EXPECT_EQ(text_to_json_path("a b", true), "$.\"a b\"");
}

TEST(JsonPathTexts, ReadsTextArrayPaths) {
  // As PostgreSQL reads an array literal: spaces around an element are
  // dropped, quoted ones kept, and an unquoted NULL is no key.
  struct Case {
    // For has_null the key list still holds the word as it was written; only the flag tells an
    // unquoted NULL from the quoted key "NULL".
    const char* text;
    Keys keys;
    bool has_null;
  };
  const Case cases[] = {
      {"{a,\"b,c\",\"d\"\"e\"}", {"a", "b,c", "d\"e"}, false},
      {"{\"x\\\"y\"}", {"x\"y"}, false},
      {"{}", {}, false},
      {"{ }", {}, false},
      {"{\"\"}", {""}, false},
      {"{a,,b}", {"a", "", "b"}, false},
      {" { a , b } ", {"a", "b"}, false},
      {"{\" a \", \"b \"  }", {" a ", "b "}, false},
      {"{ a b }", {"a b"}, false},
      {"{a\\,b,c\\ }", {"a,b", "c "}, false},
      {"{a,NULL}", {"a", "NULL"}, true},
      {"{a, null }", {"a", "null"}, true},
      {"{a,\"NULL\"}", {"a", "NULL"}, false},
      {"{NULLS}", {"NULLS"}, false},
  };
  for (const Case& c : cases) {
    const std::optional<TextArrayPath> path = parse_text_array_path(c.text);
    // The optional is dereferenced below, so a refused text has to end the test here.
    ASSERT_TRUE(path.has_value()) << c.text;
    EXPECT_EQ(path->keys, c.keys) << c.text;
    EXPECT_EQ(path->has_null, c.has_null) << c.text;
  }
  // Text without braces is no array, which differs from "{}", an array with no keys.
  EXPECT_EQ(parse_text_array_path("a,b"), std::nullopt);
}

// The first flag of normalize_json_path_argument allows a text in braces to be taken as a path:
// '{a,0}' is then $.a[0], and otherwise one key with that odd name. A number literal is an index
// even with both flags off, and a column passes through unchanged.
TEST(JsonPathNodes, ConvertsLiteralArguments) {
  EXPECT_EQ(sql_of(number_literal_from_text("+007")), "7");
  EXPECT_EQ(sql_of(number_literal_from_text("-")), "-");
  EXPECT_EQ(sql_of(normalize_json_path_argument(make_string_literal("{a,0}"), true, false)), "'$.a[0]'");
  EXPECT_EQ(sql_of(normalize_json_path_argument(make_string_literal("{a,0}"), false, false)),
            "'$.\"{a,0}\"'");
  EXPECT_EQ(sql_of(normalize_json_path_argument(make_number_literal("3"), false, false)), "'$[3]'");
  EXPECT_EQ(sql_of(normalize_json_path_argument(make_column("p"), true, true)), "p");

  std::vector<Expression> keys;
  keys.push_back(make_string_literal("a"));
  keys.push_back(make_string_literal("{b,0}"));
  // A text array among the keys is spread into its own segments.
  EXPECT_EQ(sql_of(json_path_from_keys(std::move(keys))), "'$.a.b[0]'");
  std::vector<Expression> mixed;
  mixed.push_back(make_column("k"));
  mixed.push_back(make_string_literal("a"));
  // A column has no text to put into a path, so here it is returned by itself.
  EXPECT_EQ(sql_of(json_path_from_keys(std::move(mixed))), "k");
  EXPECT_EQ(sql_of(json_path_from_keys({})), "'$'");

  // Whole numbers with a sign become number literals, -1 and 2, while x1 stays a string.
  EXPECT_EQ(sql_of(json_path_argument_to_keys(make_string_literal("{a,-1,+2,x1}"), true)),
            "'a', -1, 2, 'x1'");
  EXPECT_EQ(sql_of(json_path_argument_to_keys(make_string_literal("{a,-1}"), false)), "'{a,-1}'");
  EXPECT_EQ(sql_of(json_path_argument_to_keys(make_string_literal("+"), true)), "'+'");
}

// The value is written back as SQL after reading, so the expected texts show the kind of node
// built: a bare word, a number, a string or an array. Both array spellings and either letter case
// end as ARRAY(...).
TEST(PropertyValues, ReadsEachValueForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"'ORC'", "'ORC'"},
      {"'a''b'", "'a''b'"},  // one quote inside, written back doubled once
      {" 42 ", "42"},
      {"-7", "-7"},
      {"1.5e3", "1.5e3"},
      {"ARRAY['a', 'b']", "ARRAY('a', 'b')"},
      {"array('x')", "ARRAY('x')"},
      {"ARRAY[]", "ARRAY()"},
      {"PARQUET", "PARQUET"},
      {"inf", "inf"},
      // Text that is not a plain word stays a string: written bare it
      // would be SQL code.
      {"a b; DROP TABLE t", "'a b; DROP TABLE t'"},
      {"", "''"},
      {"   ", "''"},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(sql_of(parse_property_value_text(text)), expected) << text;
}

}  // namespace
}  // namespace tarnwick
