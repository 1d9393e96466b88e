// The kind table generated from the catalogue: numbering, names, plain-data
// keys and the storage of each kind.

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>

#include "expressions/expression.h"
#include "expressions/kinds.h"
#include "fixture.h"

namespace tw_test {
namespace {

using tarnwick::kind_key;
using tarnwick::kind_name;
using tarnwick::kKindCount;

// snake_case with acronyms split letter by letter: an underscore before
// every upper-case letter but the first, everything lower-cased; digits stay
// attached to what precedes them.
std::string snake_key(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (std::isupper(c) && i > 0) out += '_';
    out += static_cast<char>(std::tolower(c));
  }
  return out;
}

TEST(Catalogue, NumbersNamesAndKeys) {
  ASSERT_EQ(kKindCount, 932u);
  EXPECT_EQ(kind_name(Kind::Vertica), "Vertica");
  EXPECT_EQ(static_cast<int>(Kind::ReturnStmt), 931);
  std::set<std::string_view> names, keys;
  for (std::size_t k = 0; k < kKindCount; ++k) {
    Kind kind = static_cast<Kind>(k);
    EXPECT_EQ(kind_key(kind), snake_key(kind_name(kind))) << kind_name(kind);
    names.insert(kind_name(kind));
    keys.insert(kind_key(kind));
    EXPECT_EQ(kind_by_name(kind_name(kind)), kind);
  }
  EXPECT_EQ(names.size(), kKindCount);
  EXPECT_EQ(keys.size(), kKindCount);
}

TEST(Catalogue, KeyExamples) {
  const std::pair<std::string_view, std::string_view> examples[] = {
      {"JSONPathRoot", "j_s_o_n_path_root"},
      {"AIClassify", "a_i_classify"},
      {"SHA1Digest", "s_h_a1_digest"},
      {"MD5NumberLower64", "m_d5_number_lower64"},
      {"RegrR2", "regr_r2"},
      {"MergeTreeTTLAction", "merge_tree_t_t_l_action"},
      {"CurrentTimestampLTZ", "current_timestamp_l_t_z"},
      {"Select", "select"},
      {"DataType", "data_type"},
  };
  for (const auto& [name, key] : examples) {
    std::optional<Kind> kind = kind_by_name(name);
    ASSERT_TRUE(kind.has_value()) << name;
    EXPECT_EQ(kind_key(*kind), key) << name;
  }
}

TEST(Catalogue, UnitAndSingleChildKinds) {
  // Kinds that carry nothing but their kind.
  const std::set<int> units = {3, 149, 218, 246, 249, 289, 472, 473, 823};
  // Kinds that hold one owned child and no record.
  const std::set<int> boxed = {8, 931};
  std::set<int> got_units, got_boxed;
#define TW_KIND(num, Name, Record, STORAGE)                        \
  if (std::string_view(#STORAGE) == "UNIT") got_units.insert(num); \
  if (std::string_view(#STORAGE) == "BOXED") got_boxed.insert(num);
#include "expressions/kinds.def"
#undef TW_KIND
  EXPECT_EQ(got_units, units);
  EXPECT_EQ(got_boxed, boxed);
  for (int k : units) {
    Expression e = Expression::unit(static_cast<Kind>(k));
    EXPECT_EQ(e, Expression::unit(static_cast<Kind>(k)));
    EXPECT_FALSE(e == Expression::unit(k == 3 ? Kind::Pi : Kind::Null));
  }
  EXPECT_TRUE(Expression().is_null());
}

}  // namespace
}  // namespace tw_test
