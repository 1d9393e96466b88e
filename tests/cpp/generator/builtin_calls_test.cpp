// A built-in call of the read dialect that the target's engine does not
// have is reported, not copied across: under raise the transpile fails,
// under warn the call is written after its note. Calls of the target's own
// functions, calls read in the target itself, a user's functions and
// targets without an engine catalogue are written as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <span>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/features.h"
#include "text.h"

namespace tarnwick {
namespace {

using D = DialectType;

TEST(BuiltinFunctionNames, ListsAreSortedAndSearchedWithoutCase) {
  std::size_t listed = 0;
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const auto names = generator_features(static_cast<D>(i)).builtin_function_names;
    if (names.empty()) continue;
    ++listed;
    // The binary search needs byte order.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << dialect_name(static_cast<D>(i));
    EXPECT_TRUE(has_builtin_name(names, names.front()));
    EXPECT_TRUE(has_builtin_name(names, names.back()));
  }
  // The four engines here, the eleven lists of the targets checked from
  // outside and the four dialects that take their parent's list
  // (databricks, presto, athena, fabric).
  EXPECT_EQ(listed, 19u);
  EXPECT_TRUE(has_builtin_name(generator_features(D::Athena).builtin_function_names, "approx_percentile"));
  EXPECT_FALSE(has_builtin_name(generator_features(D::Trino).builtin_function_names, "list_concat"));
  const auto pg = generator_features(D::PostgreSQL).builtin_function_names;
  EXPECT_TRUE(has_builtin_name(pg, "ABS"));
  EXPECT_TRUE(has_builtin_name(pg, "Abs"));
  EXPECT_FALSE(has_builtin_name(pg, "ab"));
  EXPECT_FALSE(has_builtin_name(pg, "absx"));
  EXPECT_FALSE(has_builtin_name(pg, ""));
  EXPECT_FALSE(has_builtin_name(pg, "approx_top_k"));
}

// The rows' lists are looked up through an index built once; a list of
// the caller's own is searched as it is. Both must answer as a plain
// search does, for every entry in any case and for the near misses around
// each (one byte shorter, one longer, the last byte changed).
TEST(BuiltinFunctionNames, IndexedListsAnswerAsASearch) {
  const auto plain = [](std::span<const std::string_view> names, std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::find(names.begin(), names.end(), lower) != names.end();
  };
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    for (const auto names : {generator_features(static_cast<D>(i)).builtin_function_names,
                             generator_features(static_cast<D>(i)).builtin_words_not_functions}) {
      // The same names at another address: not a row's list.
      const std::vector<std::string_view> copy(names.begin(), names.end());
      for (const std::string_view entry : names) {
        std::string upper(entry);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string longer = concat(entry, "_");
        std::string changed(entry);
        if (!changed.empty()) changed.back() = changed.back() == 'z' ? 'y' : 'z';
        const std::string_view shorter = entry.substr(0, entry.empty() ? 0 : entry.size() - 1);
        for (const std::string_view probe :
             {entry, std::string_view(upper), std::string_view(longer), std::string_view(changed), shorter}) {
          EXPECT_EQ(has_builtin_name(names, probe), plain(names, probe))
              << dialect_name(static_cast<D>(i)) << " " << probe;
          EXPECT_EQ(has_builtin_name(copy, probe), plain(names, probe)) << probe;
        }
      }
    }
  }
  // Longer than any indexed name: searched, still without case.
  const std::string long_name(100, 'q');
  const std::vector<std::string_view> own = {"abs", std::string_view(long_name)};
  EXPECT_TRUE(has_builtin_name(own, std::string(100, 'Q')));
  EXPECT_FALSE(has_builtin_name(generator_features(D::PostgreSQL).builtin_function_names, long_name));
}

}  // namespace
}  // namespace tarnwick
