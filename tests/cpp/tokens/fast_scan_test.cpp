// The parser road reads common tokens with a quick scanner of its own and
// hands everything else to the general rules. These inputs sit on the
// borders between the two: each must give, in every dialect, the tokens,
// spans, comments and errors of the owning road (which never takes the quick
// scanner), and a guard summary equal to one counted token by token.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "support/support.h"
#include "tokens/tokenizer.h"

namespace tarnwick {
namespace {

std::vector<DialectType> all_dialects() {
  std::vector<DialectType> out;
#define TW_FAST_SCAN_DIALECT(variant, name) out.push_back(DialectType::variant);
  TW_DIALECTS(TW_FAST_SCAN_DIALECT)
#undef TW_FAST_SCAN_DIALECT
  return out;
}

std::string dialect_label(DialectType d) { return std::string(dialect_name(d)); }

void expect_same_as_owning_road(DialectType dialect, const std::string& sql) {
  const Dialect d = dialect_for_type(dialect);
  const std::string where = dialect_label(dialect) + ": " + sql;
  auto owned = tokenize_sql(d, sql);
  auto ranged = tokenize_source(d, std::make_shared<const std::string>(sql));
  ASSERT_EQ(owned.ok(), ranged.ok()) << where;
  if (!owned.ok()) {
    EXPECT_EQ(owned.error().to_string(), ranged.error().to_string()) << where;
    EXPECT_EQ(owned.error().start, ranged.error().start) << where;
    EXPECT_EQ(owned.error().end, ranged.error().end) << where;
    return;
  }
  ASSERT_EQ(owned->size(), ranged->tokens.size()) << where;
  TokenizerGuardSummary counted;
  for (std::size_t i = 0; i < owned->size(); ++i) {
    const Token& a = (*owned)[i];
    const Token& b = ranged->tokens[i];
    EXPECT_EQ(token_type_name(a.token_type), token_type_name(b.token_type)) << where << " #" << i;
    EXPECT_EQ(a.text(), b.text()) << where << " #" << i;
    EXPECT_EQ(a.span, test_support::shown_span(*ranged, b.span)) << where << " #" << i;
    EXPECT_EQ(a.comments(), b.comments()) << where << " #" << i;
    EXPECT_EQ(a.trailing_comments(), b.trailing_comments()) << where << " #" << i;
    guard_observe_token(counted, b.token_type, test_support::shown_span(*ranged, b.span));
  }
  const TokenizerGuardSummary& s = ranged->summary;
  EXPECT_EQ(s.token_count, counted.token_count) << where;
  EXPECT_EQ(s.paren_depth, counted.paren_depth) << where;
  EXPECT_EQ(s.function_depth, counted.function_depth) << where;
  EXPECT_EQ(s.open_parens, counted.open_parens) << where;
  EXPECT_EQ(s.paren_depth_spans, counted.paren_depth_spans) << where;
  EXPECT_EQ(s.function_depth_spans, counted.function_depth_spans) << where;
  EXPECT_EQ(s.last_significant_type, counted.last_significant_type) << where;
}

struct BorderCase {
  const char* what;
  std::string sql;
};

void PrintTo(const BorderCase& c, std::ostream* os) { *os << c.what; }

class FastScanBorders : public ::testing::TestWithParam<BorderCase> {};

TEST_P(FastScanBorders, MatchTheGeneralRulesInEveryDialect) {
  for (DialectType d : all_dialects()) expect_same_as_owning_road(d, GetParam().sql);
}

INSTANTIATE_TEST_SUITE_P(
    Tokenizer, FastScanBorders,
    ::testing::Values(
        BorderCase{"PlainSelect", "SELECT a, b FROM t WHERE c = 1 AND d <> 'x' ORDER BY a LIMIT 10"},
        BorderCase{"StringPrefixWords", "SELECT x'AB', b'01', n'z', e'\\n', r'q', u&'d', X, n FROM t"},
        BorderCase{"NotEqualWord", "a not= b AND not b AND nOt=c AND NOT (x)"},
        BorderCase{"NumberForms", "1 1.5 1. 1..2 1.5e3 1e-2 1_000 0x1F 0b1 12abc 3.x 7$ 8@ .5 a.5 t.c"},
        BorderCase{"NumberAtEnd", "SELECT 42"}, BorderCase{"WordAtEnd", "SELECT abc"},
        BorderCase{"HashInsideWords", "a#b a#-b a#>b #t ##t @v @@v $1 $$x$$ $t$y$t$"},
        BorderCase{"QuotedStrings", "'a' '' 'it''s' 'a\\'b' '''t''' 'a\nb' 'x' 'open"},
        BorderCase{"StringThenLineCount", "SELECT 'a'\nFROM 'b\nc' WHERE\n  d = 'e'"},
        BorderCase{"OperatorBorders",
                   "a=b a==b a=>b a*b a**b a<b a<=b a<>b a<=>b a<-b a<->b a<@b a<<b "
                   "a>b a>=b a>>b a-b a--b\n a->b a->>b a-|-b a.:b a.b.c"},
        BorderCase{"CommentsBetweenFastTokens",
                   "SELECT a -- one\n, b /* two */ FROM t # three\n// four\nWHERE 1"},
        BorderCase{"CommentBeforeFirstToken", "/* lead */ SELECT 1 -- tail"},
        BorderCase{"ParenthesesAndCalls", "SELECT f(g(1), (2)), COUNT(*), (SELECT max(x) FROM t) FROM u)"},
        BorderCase{"QuotedNames", "SELECT \"a\", `b`, [c], \"d\"\"e\" FROM \"t\""},
        BorderCase{"BlanksAndLineFeeds", "\n\n  \tSELECT\r\n  a\t,\n\nb   "},
        BorderCase{"ControlCharacter", "SELECT a \x01 b"},
        BorderCase{"InsertFormat", "INSERT INTO t FORMAT CSV 1,2\n3,4\n\nSELECT 1"}),
    [](const ::testing::TestParamInfo<BorderCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tarnwick

namespace tarnwick {
namespace {

// The ASCII test reads whole words, the last ones overlapping earlier ones:
// a byte past ASCII must be found wherever it stands, in texts of every
// length around the word sizes.
TEST(IsAsciiText, FindsAByteAboveAsciiAtEveryPosition) {
  for (std::size_t n = 0; n <= 140; ++n) {
    const std::string plain(n, 'a');
    EXPECT_TRUE(is_ascii_text(plain)) << n;
    for (std::size_t at = 0; at < n; ++at) {
      std::string text = plain;
      text[at] = static_cast<char>(0x80);
      EXPECT_FALSE(is_ascii_text(text)) << n << " @" << at;
    }
  }
}

}  // namespace
}  // namespace tarnwick
