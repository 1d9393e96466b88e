// The lenient reading of type texts into value-type classes.
#include "schema/value_type_class.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarnwick {
namespace {

using C = ValueTypeClass;

// Checks that classify_type_text maps loosely written type texts to one coarse class. Case, outer
// spaces, quotes, length arguments and repeated inner spaces do not affect the class, and a text
// that fits nothing gives Unknown, not an error.
TEST(ClassifyTypeText, Forms) {
  struct Case {
    const char* text;
    C type_class;
  };
  // Known wrappers are peeled off repeatedly, so Nullable(Nullable(date)) is Date, but foo(int)
  // stays Unknown because foo is no known wrapper. UNSIGNED may stand on either side of an integer
  // type; alone it names no type.
  const std::vector<Case> cases = {
      {"VARCHAR(255)", C::String},
      {"Nullable(Int32)", C::Integer},
      {"LowCardinality(String)", C::String},
      {"Array(Int64)", C::Array},
      {"INT[]", C::Array},
      {"Map(String, Int64)", C::Map},
      {"STRUCT<a INT>", C::Struct},
      {"row(a int)", C::Struct},
      {"INT UNSIGNED", C::Integer},
      {"UNSIGNED BIGINT", C::Integer},
      {"UNSIGNED", C::Unknown},
      {"`timestamp`", C::Timestamp},
      {"'date'", C::Date},
      {"TIMESTAMP   WITH TIME   ZONE", C::Timestamp},
      {"  double precision ", C::Numeric},
      {"decimal(10,2)", C::Numeric},
      {"money", C::Unknown},
      {"", C::Unknown},
      {"\"\"", C::Unknown},
      {"uniqueidentifier", C::Uuid},
      {"JSONB", C::Json},
      {"interval", C::Interval},
      {"bytea", C::Binary},
      {"bool", C::Boolean},
      {"Nullable(Nullable(date))", C::Date},
      {"foo(int)", C::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(classify_type_text(c.text), c.type_class) << c.text;
}

}  // namespace
}  // namespace tarnwick
