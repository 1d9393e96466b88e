// The kind of the value a JSON text holds at a path, read from literals.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "transforms/json_literal_value.h"

namespace tarnwick {
namespace {

using K = JsonValueKind;

struct KindCase {
  std::string_view document;
  std::string_view path;
  std::optional<JsonValueKind> kind;
};

TEST(JsonLiteralValue, KindAtPath) {
  const KindCase cases[] = {
      {R"({"a": {"b": [5, 6]}})", "$.a.b[1]", K::Integer},
      {R"({"a": {"b": [5, 6]}})", "$.a.b", K::Array},
      {R"({"a": {"b": [5, 6]}})", "$.a", K::Object},
      {R"({"a": {"b": [5, 6]}})", "$", K::Object},
      {R"({"a": -1.50})", "$.a", K::Real},
      {R"({"a": 1e3})", "$.a", K::Real},
      {R"({"a": -0})", "$.a", K::Integer},
      {R"({"a": "6"})", "$.a", K::String},
      {R"({"a": true, "b": false, "c": null})", "$.a", K::True},
      {R"({"a": true, "b": false, "c": null})", "$.b", K::False},
      {R"({"a": true, "b": false, "c": null})", "$.c", K::Null},
      {R"({"a b": 7})", R"($."a b")", K::Integer},
      {R"({"a": "x\"}", "b": 2})", "$.b", K::Integer},
      {R"([[1, [2.5]]])", "$[0][1][0]", K::Real},
      {" \n 42 ", "$", K::Integer},
      // Nothing there: a missing key, a position past the end, a key of an
      // array, a position of an object.
      {R"({"a": 1})", "$.b", std::nullopt},
      {R"([1, 2])", "$[2]", std::nullopt},
      {R"([1, 2])", "$.a", std::nullopt},
      {R"({"0": 1})", "$[0]", std::nullopt},
      // A key given twice is not decided.
      {R"({"a": 1, "a": "x"})", "$.a", std::nullopt},
      // Paths it does not take.
      {R"([1, 2])", "$[#-1]", std::nullopt},
      {R"({"a": [1]})", "$.a[*]", std::nullopt},
      {R"({"a": 1})", "a", std::nullopt},
      {R"({"a": 1})", "$..a", std::nullopt},
      // No JSON text, anywhere in the document.
      {R"({"a": 1,})", "$.a", std::nullopt},
      {R"({"a": 1} x)", "$.a", std::nullopt},
      {R"({"a": 01})", "$.a", std::nullopt},
      {R"({"a": 1., "b": 2})", "$.b", std::nullopt},
      {R"({"a": "open)", "$.a", std::nullopt},
      {"", "$", std::nullopt},
      // A whole number past 18 digits may not fit in 64 bits, a real past
      // the range of a DOUBLE is no DOUBLE.
      {R"({"a": 1234567890123456789})", "$.a", std::nullopt},
      {R"({"a": 1e400})", "$.a", std::nullopt},
      {R"({"a": -1e-400})", "$.a", std::nullopt},
      {R"({"a": 1.7e308})", "$.a", K::Real},
  };
  for (const KindCase& c : cases) {
    EXPECT_EQ(json_value_kind_at(c.document, c.path), c.kind) << c.document << " at " << c.path;
  }
}

TEST(JsonLiteralValue, DeepNestingIsNotRead) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_EQ(json_value_kind_at(deep, "$"), std::nullopt);
  const std::string shallow = std::string(200, '[') + "1" + std::string(200, ']');
  EXPECT_EQ(json_value_kind_at(shallow, "$"), K::Array);
}

}  // namespace
}  // namespace tarnwick
