// MySQL's cast types SIGNED and UNSIGNED written for every target: a target
// that reads them keeps them; any other gets its own 64-bit integer, written
// exactly as it writes a cast to BIGINT (or UBIGINT where it has unsigned
// types), or a report. Every text written is read back by the target, and
// none holds the words unless the target reads them.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "entries/entries.h"
#include "guard.h"
#include "normalization/features.h"
#include "support/written.h"
#include "text.h"

namespace tarnwick {
namespace {

using D = DialectType;
using test_support::written;

// Whether `text` holds SIGNED or UNSIGNED as a word of its own.
bool holds_cast_word(std::string_view text) {
  const std::string upper = ascii_upper(text);
  for (std::string_view word : {"SIGNED", "UNSIGNED"}) {
    for (std::size_t at = upper.find(word); at != std::string::npos; at = upper.find(word, at + 1)) {
      const std::size_t end = at + word.size();
      const auto letter = [&](std::size_t i) {
        const char ch = upper[i];
        return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
      };
      if ((at == 0 || !letter(at - 1)) && (end == upper.size() || !letter(end))) return true;
    }
  }
  return false;
}

// The MySQL cast and, read without a dialect, what a target that does not
// read the words writes for it: without unsigned types (none: refused) and
// with them.
struct WordCase {
  const char* name;
  const char* mysql;
  const char* plain;
  const char* plain_unsigned;
};

const WordCase kCases[] = {
    {"signed", "SELECT CAST(a AS SIGNED)", "SELECT CAST(a AS BIGINT)", "SELECT CAST(a AS BIGINT)"},
    {"signed_integer", "SELECT CAST(a + 1 AS SIGNED INTEGER) FROM t", "SELECT CAST(a + 1 AS BIGINT) FROM t",
     "SELECT CAST(a + 1 AS BIGINT) FROM t"},
    // (Of a text literal, the number MySQL reads in it: mysql_text_numbers.txt.)
    {"convert_signed_int", "SELECT CONVERT(a, SIGNED INT) * 2", "SELECT CAST(a AS BIGINT) * 2",
     "SELECT CAST(a AS BIGINT) * 2"},
    {"unsigned_column", "SELECT CAST(a AS UNSIGNED)", nullptr, "SELECT CAST(a AS UBIGINT)"},
    {"convert_unsigned_integer", "SELECT CONVERT(a, UNSIGNED INTEGER) FROM t", nullptr,
     "SELECT CAST(a AS UBIGINT) FROM t"},
    // A literal in the unsigned range keeps its value in a wide decimal.
    {"unsigned_largest", "SELECT CAST('018446744073709551615' AS UNSIGNED)",
     "SELECT CAST('018446744073709551615' AS DECIMAL(20, 0))",
     "SELECT CAST('018446744073709551615' AS UBIGINT)"},
    {"unsigned_number", "SELECT CAST(42 AS UNSIGNED) + 1", "SELECT CAST(42 AS DECIMAL(20, 0)) + 1",
     "SELECT CAST(42 AS UBIGINT) + 1"},
    // The source wraps a negative value and refuses one past the range.
    {"unsigned_negative", "SELECT CAST('-1' AS UNSIGNED)", nullptr, "SELECT CAST('-1' AS UBIGINT)"},
    {"unsigned_past_range", "SELECT CAST(18446744073709551616 AS UNSIGNED)", nullptr,
     "SELECT CAST(18446744073709551616 AS UBIGINT)"},
};

TEST(IntegerCastWords, EveryTargetWritesItsOwnIntegerOrReports) {
  for (const WordCase& c : kCases) {
    for (std::size_t t = 0; t < kDialectCount; ++t) {
      const auto target = static_cast<D>(t);
      const NormalizationFeatures& row = normalization_features(target);
      const std::string out = written(D::MySQL, c.mysql, target);
      SCOPED_TRACE(std::string(c.name) + " for " + std::string(dialect_name(target)) + ": " + out);
      if (row.integer_cast_words) {
        EXPECT_TRUE(holds_cast_word(out));
      } else {
        if (!out.starts_with("!! ")) {
          EXPECT_FALSE(holds_cast_word(out));
        }
        // The target's own integer, written as it writes the plain cast read
        // as PostgreSQL, whose cast rounds a fraction as MySQL's does (a
        // target may spell that out; HANA refuses both alike: its numeric
        // casts need a known source).
        const char* plain = row.unsigned_integer_types ? c.plain_unsigned : c.plain;
        EXPECT_EQ(out, plain ? written(D::PostgreSQL, plain, target)
                             : "!! Unsupported: the unsigned integer type UNSIGNED is not supported in " +
                                   std::string(dialect_name(target)));
      }
      if (out.starts_with("!! ")) continue;
      auto again = parse_sql(dialect_of_type(target), out, default_guard_options(target));
      EXPECT_TRUE(again.ok()) << again.error().to_string();
    }
  }
}

}  // namespace
}  // namespace tarnwick
