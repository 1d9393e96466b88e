// The one reader of JSONPath steps, through both of its callers: the keys a
// path converts to, and the kind found at the path in a literal document
// (a reader that refuses a step reads no kind).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "transforms/json_literal_value.h"
#include "transforms/json_path_text.h"

namespace tarnwick {
namespace {

using K = JsonValueKind;
using Keys = std::vector<std::string>;

constexpr std::string_view kDocument =
    R"({"a": {"b": [10, "x"]}, "x.y": true, "a-b": null, "a b": 1.5, "q\"k": 1, "*": 2})";

struct PathCase {
  std::string_view path;
  Keys keys;
  std::optional<JsonValueKind> kind;
};

TEST(JsonPathSteps, BothReadersOfAPath) {
  const PathCase cases[] = {
      {"$", {}, K::Object},
      {"$.a", {"a"}, K::Object},
      {"$.a.b[0]", {"a", "b", "0"}, K::Integer},
      {"$.a.b[1]", {"a", "b", "1"}, K::String},
      {"$.a-b", {"a-b"}, K::Null},
      // Quoted names, holding '.', '-' and spaces.
      {R"($."x.y")", {"x.y"}, K::True},
      {R"($."a-b")", {"a-b"}, K::Null},
      {R"($."a b")", {"a b"}, K::Real},
      {R"($."x.y".z)", {"x.y", "z"}, std::nullopt},
      {R"($.a."b"[1])", {"a", "b", "1"}, K::String},
      // Bracketed keys: keys for the conversion, not taken for a kind.
      {"$['x.y']", {"x.y"}, std::nullopt},
      {R"($["a b"])", {"a b"}, std::nullopt},
      {R"($["0"])", {"0"}, std::nullopt},
      // Escapes in a quoted name: read as keys, not taken for a kind.
      {R"($."q\"k")", {"q\"k"}, std::nullopt},
      {R"($."t\\u\n")", {"t\\u\n"}, std::nullopt},
      {R"($."x\u0041\/")", {"x\\u0041/"}, std::nullopt},
      // Wildcards: dropped from the keys when bracketed.
      {"$.a[*]", {"a"}, std::nullopt},
      {"$[*]", {}, std::nullopt},
      {"$.*", {"*"}, std::nullopt},
      // Positions past the end or past nine digits.
      {"$.a.b[2]", {"a", "b", "2"}, std::nullopt},
      {"$.a.b[1234567890]", {"a", "b", "1234567890"}, std::nullopt},
      // Bad paths: read as far as they go, refused for a kind.
      {"$.a b", {"a b"}, std::nullopt},
      {"$..a", {"a"}, std::nullopt},
      {"$.", {}, std::nullopt},
      {"$a", {"a"}, std::nullopt},
      {"a.b", {"a", "b"}, std::nullopt},
      {"", {}, std::nullopt},
      {R"($."a)", {"a"}, std::nullopt},
      {"$.a.b[0", {"a", "b", "0"}, std::nullopt},
      {"$.a.b[0]x", {"a", "b", "0", "x"}, std::nullopt},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(parse_json_path_keys(c.path), c.keys) << c.path;
    EXPECT_EQ(json_value_kind_at(kDocument, c.path), c.kind) << c.path;
  }
}

}  // namespace
}  // namespace tarnwick
