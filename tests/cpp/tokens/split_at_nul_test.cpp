// Token texts of two parts joined by a NUL byte.
#include "tokens/split_at_nul.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick {
namespace {

TEST(SplitAtNul, Parts) {
  using namespace std::string_literals;
  EXPECT_EQ(split_at_nul("body"),
            (std::pair<std::optional<std::string_view>, std::string_view>{std::nullopt, "body"}));
  // The `s` suffix keeps the literal's whole length; read as a plain C string it would stop at the
  // NUL and hold just "tag".
  const std::string tagged = "tag\0body"s;
  const auto [tag, rest] = split_at_nul(tagged);
  EXPECT_EQ(tag, "tag");
  EXPECT_EQ(rest, "body");
  const std::string trailing = "tag\0"s;
  EXPECT_EQ(split_at_nul(trailing).first, "tag");
  EXPECT_EQ(split_at_nul(trailing).second, "");
  // The first NUL splits and later ones stay in the rest, so the expected view needs its explicit
  // length of 3.
  const std::string twice = "a\0b\0c"s;
  EXPECT_EQ(split_at_nul(twice).second, std::string_view("b\0c", 3));
}

}  // namespace
}  // namespace tarnwick
