// Text written for a target must read back there. Each fixture below once
// gave, for some targets, text the target's own reader rejects: a
// case-insensitive regular-expression match written as an infix word no
// reader knows, an OFFSET ... FETCH written after a LIMIT, Teradata names
// that are Teradata's operator words written bare. Each fixture is
// transpiled (under raise) to each of the 36 dialects; unless the target
// refuses the construct, the text must read back in the target, and for
// the fixture's own dialect be written the same again.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "entries/entries.h"
#include "entries/format.h"
#include "entries/transpile.h"
#include "generator/core/generator.h"
#include "generator/core/refusal.h"

namespace tarnwick {
namespace {

using D = DialectType;

struct Fixture {
  D source;
  const char* sql;
};

const Fixture kFixtures[] = {
    {D::PostgreSQL, "SELECT a ~* 'x' FROM t"},
    {D::PostgreSQL, "SELECT a FROM t WHERE a ~* b"},
    {D::PostgreSQL, "SELECT a FROM t WHERE NOT a ~* 'x'"},
    {D::Oracle, "SELECT a FROM t ORDER BY a OFFSET 5 ROWS FETCH NEXT 10 ROWS ONLY"},
    {D::PostgreSQL, "SELECT a FROM t ORDER BY a OFFSET 5 ROWS FETCH NEXT 10 ROWS ONLY"},
    {D::TSQL, "SELECT a FROM t ORDER BY a OFFSET 5 ROWS FETCH NEXT 10 ROWS ONLY"},
    {D::PostgreSQL, "SELECT gt.a, lt.b, mod.c FROM t AS gt JOIN u AS lt ON gt.a = lt.b, v AS mod"},
    {D::Generic, "SELECT eq, ne, ge, le FROM t"},
};

std::string label(D source, D target) {
  return std::string(dialect_name(source)) + " -> " + std::string(dialect_name(target));
}

// Reads `text` in `target`; for a statement written for its own dialect the
// round trip holds: written again there, the text is the same.
void expect_reads_back(const std::string& text, D source, D target, const std::string& where) {
  const Dialect dialect = dialect_of_type(target);
  Result<std::vector<Expression>> again = parse_sql(dialect, text, default_guard_options(target));
  ASSERT_TRUE(again.ok()) << where << "\n  written: " << text
                          << "\n  read back: " << again.error().to_string();
  ASSERT_EQ(again->size(), 1u) << where << ": " << text;
  if (source != target) return;
  Result<std::string> rewritten = generate_sql(dialect, again->front());
  ASSERT_TRUE(rewritten.ok()) << where << ": " << rewritten.error().to_string();
  EXPECT_EQ(*rewritten, text) << where << ": the text read back is written otherwise";
}

TEST(RereadTargets, FixturesTranspiledToEveryTargetReadBack) {
  TranspileOptions options;
  options.unsupported_level = ErrorLevel::Raise;
  for (const Fixture& f : kFixtures) {
    for (std::size_t t = 0; t < kDialectCount; ++t) {
      const auto target = static_cast<D>(t);
      const std::string where = label(f.source, target) + ": " + f.sql;
      Result<std::vector<std::string>> texts =
          transpile_sql(dialect_of_type(f.source), f.sql, dialect_of_type(target), options);
      if (!texts.ok()) {
        EXPECT_TRUE(is_refusal(texts.error())) << where << "\n  fails with: " << texts.error().to_string();
        continue;
      }
      ASSERT_EQ(texts->size(), 1u) << where;
      expect_reads_back(texts->front(), f.source, target, where);
    }
  }
}

// The formatter writes a case-insensitive match in the dialect it read.
TEST(RereadTargets, FormattedCaseInsensitiveMatchReadsBack) {
  for (const D dialect : {D::Generic, D::Presto, D::Hive, D::Oracle, D::PostgreSQL}) {
    Result<std::vector<std::string>> texts =
        pretty_format_sql("SELECT a ~* 'x' FROM t", dialect_of_type(dialect), FormatGuardOptions{});
    const std::string where(dialect_name(dialect));
    if (!texts.ok()) continue;  // a reader without ~* refuses it at once
    ASSERT_EQ(texts->size(), 1u) << where;
    Result<std::vector<Expression>> again =
        parse_sql(dialect_of_type(dialect), texts->front(), default_guard_options(dialect));
    EXPECT_TRUE(again.ok()) << where << "\n  written: " << texts->front()
                            << "\n  read back: " << again.error().to_string();
  }
}

// What each target writes for the case-insensitive match: a call or
// operator of its own that ignores case, never an infix REGEXP_ILIKE.
TEST(RereadTargets, CaseInsensitiveMatchTakesEachTargetsForm) {
  struct Case {
    D target;
    const char* expected;
  };
  const Case cases[] = {
      {D::Trino, "SELECT REGEXP_LIKE(a, '(?i)x') FROM t"},
      {D::BigQuery, "SELECT REGEXP_CONTAINS(a, '(?i)x') FROM t"},
      {D::Spark, "SELECT a RLIKE '(?i)x' FROM t"},
      {D::Oracle, "SELECT REGEXP_LIKE(a, 'x', 'i') FROM t"},
      {D::Vertica, "SELECT REGEXP_LIKE(a, 'x', 'i') FROM t"},
      {D::Exasol, "SELECT a REGEXP_LIKE '(?i)x' FROM t"},
      {D::CockroachDB, "SELECT a ~* 'x' FROM t"},
  };
  TranspileOptions options;
  options.unsupported_level = ErrorLevel::Raise;
  for (const Case& c : cases) {
    Result<std::vector<std::string>> texts = transpile_sql(
        dialect_of_type(D::PostgreSQL), "SELECT a ~* 'x' FROM t", dialect_of_type(c.target), options);
    ASSERT_TRUE(texts.ok()) << dialect_name(c.target) << ": " << texts.error().to_string();
    EXPECT_EQ(texts->front(), c.expected) << dialect_name(c.target);
  }
  // A target without one reports the match, from raise on; below raise the
  // match is written with its note.
  Result<std::vector<std::string>> refused = transpile_sql(
      dialect_of_type(D::PostgreSQL), "SELECT a ~* 'x' FROM t", dialect_of_type(D::Teradata), options);
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(is_refusal(refused.error())) << refused.error().to_string();
}

// PostgreSQL has no "!" operator: "!" before a number is no model
// attribute (refused as it stands), and "5! AS f" keeps its alias.
TEST(RereadTargets, BangBeforeNumberOrKeywordIsNoModelAttribute) {
  const Dialect pg = dialect_of_type(D::PostgreSQL);
  EXPECT_FALSE(parse_sql(pg, "SELECT 3 ! 3", default_guard_options(D::PostgreSQL)).ok());
  Result<std::vector<std::string>> texts = transpile_sql(pg, "SELECT 5! AS f", pg, TranspileOptions{});
  if (texts.ok()) {
    EXPECT_EQ(texts->front().find("\"AS\""), std::string::npos) << texts->front();
    EXPECT_TRUE(parse_sql(pg, texts->front(), default_guard_options(D::PostgreSQL)).ok()) << texts->front();
  }
  Result<std::vector<Expression>> model = parse_sql(
      dialect_of_type(D::Snowflake), "SELECT m!predict(x) FROM t", default_guard_options(D::Snowflake));
  ASSERT_TRUE(model.ok()) << model.error().to_string();
}

}  // namespace
}  // namespace tarnwick
