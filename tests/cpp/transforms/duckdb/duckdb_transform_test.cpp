// The per-node transform of the duckdb write dialect, as SQL in and SQL (or
// the error text) out: node kinds DuckDB lacks, generic calls of other
// dialects, aggregates, data types and intervals, date formats and the
// queries written from templates.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "entries/entries.h"
#include "entries/transpile.h"
#include "expressions/nodes/common/binary_op.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/encoding_functions.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "passes/rewrites.h"
#include "transforms/dialect_cases.h"
#include "transforms/duckdb/duckdb_rewrites.h"
#include "transforms/json_path_brackets.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;

// Tests the DuckDB target at several depths. The template test goes through the full transpile
// entry with a case of this type. The format, JSON path and template helpers are called directly
// on strings. Nodes built by hand go through the dialect transform and then the generator, which
// reaches kinds that no SQL text read by DuckDB would produce. The small expression builders are
// checked by writing their result as generic SQL.
struct DuckCase {
  const char* name;
  const char* sql;
  D read;
  const char* expected;
};

// Gives back either the written statements or the error's text, so a case can expect both in the
// same field. The expected text also picks the unsupported level: one starting with "Unsupported:"
// runs under raise.
std::string to_duckdb(const DuckCase& c) {
  TranspileOptions options;
  options.unsupported_level = dialect_cases::level_for(c.expected);
  auto r = transpile_sql(dialect_of_type(c.read), c.sql, dialect_of_type(D::DuckDB), options);
  if (!r.ok()) return r.error().to_string();
  std::string out;
  for (const std::string& text : *r) {
    if (!out.empty()) out += ";\n";
    out += text;
  }
  return out;
}

// Texts that the rewrites build from templates keep what the arguments
// hold: quotes and backslashes survive writing and parsing again.
TEST(DuckdbTemplates, ArgumentsKeepQuotesAndBackslashes) {
  const std::string out =
      to_duckdb(DuckCase{"minhash", "SELECT MINHASH(3, 'it''s \\ here')", D::Generic, ""});
  // The count 3 becomes the end of `RANGE(0, 3)`, which excludes its end and so yields the seeds
  // 0, 1 and 2. In the SQL itself there is a single backslash; the second one belongs to the C++
  // literal.
  EXPECT_NE(out.find("FROM (SELECT LIST('it''s \\ here') AS vals), RANGE(0, 3) AS t(seed)"),
            std::string::npos)
      << out;
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(out.rfind("SELECT (SELECT ", 0), 0u) << out;
}

// ------------------------------------------------------------ pieces

TEST(DuckdbFormatTokens, ConvertsTheLongestToken) {
  // Longer tokens must be tried first: MONTH read as MON would give `%bTH`, and HH24 read as HH
  // would give `%I24`. What no token covers is copied, so MMM is MM plus a leftover M, giving
  // `%mM`. The bytes of a non-ASCII character pass through whole.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"YYYY-MM-DD HH24:MI:SS", "%Y-%m-%d %H:%M:%S"},
      {"yyyy-mm-dd hh24:mi:ss", "%Y-%m-%d %H:%M:%S"},
      {"HH24MISS", "%H%M%S"},
      {"HH24MI", "%H%M"},
      {"DD-MON-YY", "%d-%b-%y"},
      {"MONTH", "%B"},
      {"MMM", "%mM"},
      {"HH:MI AM", "%I:%M %p"},
      {"SS.FF3", "%S.%f"},
      {"SS.FF9", "%S.%n"},
      {"FFX", "%fX"},
      // %z reads the offset's hours and minutes, the colon between them
      // included; minutes anywhere else have no code and are kept.
      {"TZH:TZM", "%z"},
      {"TZHTZM", "%z"},
      {"TZH TZM", "%z TZM"},
      {"TZM", "TZM"},
      {"TZM:TZH", "TZM:%z"},
      {"\xC3\xA9YY", "\xC3\xA9%y"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(convert_format_tokens(in), out) << in;
}

TEST(DuckdbJsonPath, BracketedKeysBecomeDottedMembers) {
  // Only double-quoted keys are rewritten; indexes and single-quoted keys stay. The dot is added
  // only where needed: `$.["a"]` already has one, and a path starting with the bracket gets none.
  // A key ends at a quote followed by the closing bracket, so the inner quote of `a"b` does not
  // end it, and an unclosed bracket is returned unchanged.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"$[\"a b\"].c", "$.\"a b\".c"},
      {"$.x[\"y\"]", "$.x.\"y\""},
      {"$[\"a\"][\"b\"]", "$.\"a\".\"b\""},
      {"$.[\"a\"]", "$.\"a\""},
      {"[\"k\"]", "\"k\""},
      {"$[0]", "$[0]"},
      {"$['a']", "$['a']"},
      {"$[", "$["},
      {"$[\"a\"b\"]", "$.\"a\"b\""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(rewrite_json_path_brackets(in), out) << in;
}

TEST(DuckdbTemplateParse, FirstStatementBecomesASubquery) {
  auto one = parse_template_query("SELECT 1; SELECT 2");
  ASSERT_TRUE(one.ok());
  EXPECT_TRUE(one->is(Kind::Subquery));
  // Text holding just a comment parses to no statement, which has to be an error because there is
  // nothing to wrap.
  auto none = parse_template_query("  /* nothing */ ");
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().message, "Failed to parse template SQL");
  EXPECT_FALSE(parse_template_query("SELECT (").ok());
}

// Node kinds no DuckDB reader builds (other transforms and the builders do)
// through the DuckDB transform: day and month names by their abbreviation,
// digests as their bytes.
TEST(DuckdbTransform, BuiltNodesKeepTheirMeaning) {
  auto duckdb = [](Expression e) {
    auto r = run_dialect_transform(dialect_of_type(D::DuckDB), std::move(e), TranspileOptions{});
    if (!r.ok()) return r.error().to_string();
    auto text = generate_sql(dialect_of_type(D::DuckDB), *r);
    return text.ok() ? *text : text.error().to_string();
  };
  // The flag has three states: true gives the short name, while false and unset both give the full
  // one.
  auto named = [](bool date_of_month, std::optional<bool> abbreviated) {
    ast::ThisAbbreviatedRecord r;
    r.this_ = make_column("d");
    if (abbreviated) r.abbreviated = make_boolean(*abbreviated);
    return date_of_month ? Expression::make<Kind::Monthname>(std::move(r))
                         : Expression::make<Kind::Dayname>(std::move(r));
  };
  EXPECT_EQ(duckdb(named(false, true)), "STRFTIME(d, '%a')");
  EXPECT_EQ(duckdb(named(false, false)), "STRFTIME(d, '%A')");
  EXPECT_EQ(duckdb(named(false, std::nullopt)), "STRFTIME(d, '%A')");
  EXPECT_EQ(duckdb(named(true, true)), "STRFTIME(d, '%b')");
  EXPECT_EQ(duckdb(named(true, std::nullopt)), "STRFTIME(d, '%B')");

  ast::UnaryFunc sha1;
  sha1.this_ = make_column("x");
  EXPECT_EQ(duckdb(Expression::make<Kind::SHA1Digest>(std::move(sha1))), "UNHEX(SHA1(x))");
  ast::ThisExpressionsRecord md5;
  md5.this_ = make_column("x");
  EXPECT_EQ(duckdb(Expression::make<Kind::MD5Digest>(std::move(md5))), "UNHEX(MD5(x))");
  // An unset length means 256 bits. A length of 512 is refused, as writing SHA256 for it would
  // silently give a different digest.
  auto sha2 = [](std::optional<std::int64_t> length) {
    ast::SHA2 r;
    r.this_ = make_column("x");
    r.length = length;
    return Expression::make<Kind::SHA2Digest>(std::move(r));
  };
  EXPECT_EQ(duckdb(sha2(std::nullopt)), "UNHEX(SHA256(x))");
  EXPECT_EQ(duckdb(sha2(256)), "UNHEX(SHA256(x))");
  EXPECT_EQ(duckdb(sha2(512)), "Unsupported: SHA-2 digest of 512 bits is not supported in duckdb");
}

TEST(DuckdbBuilders, HashFractionAndShifts) {
  auto sql = [](const Expression& e) {
    auto r = generate_sql(dialect_of_type(DialectType::Generic), e);
    return r.ok() ? *r : r.error().to_string();
  };
  // The remainder keeps six digits and the division scales it to at least 0 and below 1: a hash of
  // 2500000 leaves 500000, which gives 0.5.
  EXPECT_EQ(sql(make_hash_fraction(make_column("s"))), "(ABS(HASH(s)) % 1000000) / 1000000.0");
  EXPECT_EQ(sql(make_length_is_zero(make_column("c"))), "LENGTH(c) = 0");
  // Only a shift gets parentheses; the sum below comes back as it was, so the helper can be
  // applied to an operand of either kind.
  Expression shift = make_binary<Kind::BitwiseLeftShift>(make_column("a"), make_column("b"));
  EXPECT_EQ(sql(parenthesize_shift_operand(shift)), "(a << b)");
  Expression sum = make_binary<Kind::Add>(make_column("a"), make_column("b"));
  EXPECT_EQ(sql(parenthesize_shift_operand(sum)), "a + b");
}

}  // namespace
}  // namespace tarnwick
