// The classes of call names the facts count, and the rows that decide on
// them. A row that runs only where the statement holds a call of the names
// it changes still sees a call that an earlier rewrite of the same
// transpile brought in: what that rewrite reports it added keeps the facts
// true. MySQL's CHAR(n) is written as the target's CHR(n) before the row
// that writes CHR's codes for SQLite's family runs; the statement as read
// holds no call named CHR.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "entries/entries.h"
#include "entries/transpile.h"
#include "tree/budget.h"

namespace tarnwick {
namespace {

using D = DialectType;

struct BroughtInCase {
  D write;
  std::string_view want;  // the written statement, or the error's text
};

std::string written(std::string_view sql, D read, D write) {
  TranspileOptions options;
  options.unsupported_level = ErrorLevel::Raise;
  auto r = transpile_sql(dialect_of_type(read), sql, dialect_of_type(write), options);
  if (!r.ok()) return r.error().to_string();
  return r->size() == 1 ? r->front() : std::string("(not one statement)");
}

TEST(CallNameFacts, ACallAnEarlierRewriteBroughtInIsSeenByALaterRow) {
  // Were CHAR of CHR's class, the call as read would admit the row itself.
  ASSERT_EQ(call_name_classes({"CHAR"}) & call_name_classes({"CHR"}), 0U);
  const BroughtInCase cases[] = {
      {D::DuckDB, "SELECT CASE WHEN ROUND(a) >= 0 THEN CHR(CAST(ROUND(a) AS INT)) END FROM t"},
      {D::PostgreSQL,
       "Unsupported: CHR of a code known only at run time (the text holds no character 0) "
       "is not supported in postgresql"},
  };
  for (const BroughtInCase& c : cases) {
    EXPECT_EQ(written("SELECT CHAR(a) FROM t", D::MySQL, c.write), c.want) << dialect_name(c.write);
  }
}

// The spatial calls (ST_ and a name, of any length, in either case) and the
// names past ASCII, whose full upper case may be any name, share one class,
// so that the facts can tell a statement without them; other names keep the
// class of their length and first letter.
TEST(CallNameFacts, SpatialAndWideNamesShareAClassOfTheirOwn) {
  for (std::string_view name :
       {"ST_X", "st_intersects", "St_Distance_Sphere", "ST_AS_GEOJSON", "\xC5\xBFt_x", "caf\xC3\xA9"}) {
    EXPECT_EQ(call_name_class(name), kSpatialOrWideCallClass) << name;
  }
  for (std::string_view name : {"ST_", "STR_TO_DATE", "SUM", "STDDEV", "S_T_X"}) {
    EXPECT_NE(call_name_class(name), kSpatialOrWideCallClass) << name;
  }
  EXPECT_EQ(call_name_class("offset"), call_name_class("OFFSET"));
}

// A call the target's engine lacks is reported whatever the class of its
// name, with the facts of the parse deciding whether the tree is read: the
// spatial names of other lengths and cases, a name whose upper case is a
// spatial one, and a built-in of the reader beside calls of other classes.
TEST(CallNameFacts, CallsTheTargetLacksAreReportedOnTheFactsOfTheParse) {
  struct ReportCase {
    D read;
    std::string_view sql;
    std::string_view want;
  };
  const ReportCase cases[] = {
      {D::MySQL, "SELECT ST_X(p) FROM t", "Unsupported: the function ST_X is not supported in postgresql"},
      {D::MySQL, "SELECT a FROM t WHERE st_contains(g, p) AND b = LOWER(c)",
       "Unsupported: the function ST_CONTAINS is not supported in postgresql"},
      {D::Generic, "SELECT \xC5\xBFt_x(p) FROM t",
       "Unsupported: the function ST_X is not supported in postgresql"},
      {D::BigQuery, "SELECT a FROM t WHERE b IN (SELECT UPPER(SAFE_OFFSET(c)) FROM u)",
       "Unsupported: the function SAFE_OFFSET is not supported in postgresql"},
      {D::MySQL, "SELECT LOWER(a), STR_TO_DATE(b, '%Y') FROM t ORDER BY a",
       "SELECT LOWER(a), CAST(TO_DATE(b, 'YYYY') AS TIMESTAMP) FROM t ORDER BY a NULLS FIRST"},
  };
  for (const ReportCase& c : cases) EXPECT_EQ(written(c.sql, c.read, D::PostgreSQL), c.want) << c.sql;
}

}  // namespace
}  // namespace tarnwick
