// The trace of a transpile: per statement, the pass rows that changed it
// and the normalization rules that rewrote a node, recorded only when the
// call is given a trace, in the order the plan of the pair prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "entries/entries.h"
#include "entries/transpile.h"
#include "passes/driver.h"
#include "passes/normalization/planned_rules.h"
#include "support/change_trace.h"
#include "transforms/change_trace.h"

namespace tarnwick {
namespace {

using D = DialectType;
using L = ErrorLevel;
using test_support::traced_normalize;
using test_support::traced_transpile;
using test_support::TracedRun;

constexpr std::string_view kRuleOf = ": ";

StatementContext context_of(D read, D write, L level) {
  StatementContext c{dialect_of_type(read), dialect_of_type(write), TranspileOptions{}};
  c.options.unsupported_level = level;
  return c;
}

std::vector<std::string> untraced(D read, std::string_view sql, D write, L level) {
  TranspileOptions options;
  options.unsupported_level = level;
  auto texts = transpile_sql(dialect_of_type(read), sql, dialect_of_type(write), options);
  return texts.ok() ? *texts : std::vector<std::string>{"!! " + texts.error().to_string()};
}

bool has(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

struct TraceCase {
  const char* name;
  D read;
  D write;
  L level;
  const char* sql;
};
void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.name; }

class TracedTranspiles : public ::testing::TestWithParam<TraceCase> {};

// Each statement's rows come in the order of the plan, each once; each
// rule line follows its row's line and is a rule the plan lists for the
// row; and the trace changes nothing of what is written.
TEST_P(TracedTranspiles, FollowThePlanAndChangeNothing) {
  const TraceCase& c = GetParam();
  const TracedRun run = traced_transpile(c.read, c.sql, c.write, c.level);
  ASSERT_FALSE(run.error) << *run.error;
  EXPECT_EQ(run.texts, untraced(c.read, c.sql, c.write, c.level));
  ASSERT_EQ(run.statements.size(), run.texts.size());
  const StatementContext context = context_of(c.read, c.write, c.level);
  const std::vector<std::string> plan = planned_stages(context);
  const std::vector<std::string> rules = planned_stages_and_rules(context);
  bool any = false;
  for (const std::vector<std::string>& names : run.statements) {
    std::size_t at = 0;
    std::string row;
    for (const std::string& name : names) {
      any = true;
      if (const std::size_t colon = name.find(kRuleOf); colon != std::string::npos) {
        EXPECT_EQ(name.substr(0, colon), row) << name;
        EXPECT_TRUE(has(rules, name)) << name << " is not in the plan's rules";
        continue;
      }
      const auto found = std::find(plan.begin() + static_cast<std::ptrdiff_t>(at), plan.end(), name);
      ASSERT_NE(found, plan.end()) << name << " is not in the plan after "
                                   << (at ? plan[at - 1] : "its start");
      at = static_cast<std::size_t>(found - plan.begin()) + 1;
      row = name;
    }
  }
  EXPECT_TRUE(any) << "a case whose trace is empty shows nothing of the order";
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TracedTranspiles,
    ::testing::Values(
        TraceCase{"bigquery_to_duckdb", D::BigQuery, D::DuckDB, L::Raise,
                  "SELECT arr[OFFSET(0)], SAFE_DIVIDE(a, b), DATE_ADD(d, INTERVAL 1 DAY) FROM t"},
        TraceCase{"tsql_to_postgres", D::TSQL, D::PostgreSQL, L::Raise,
                  "SELECT TOP 3 ISNULL(a, 0), LEN(b) FROM t WITH (NOLOCK) ORDER BY a"},
        TraceCase{"mysql_to_sqlite", D::MySQL, D::SQLite, L::Raise,
                  "SELECT a / b, IFNULL(c, 1) FROM t LIMIT 2, 3"},
        TraceCase{"generic_to_tsql", D::Generic, D::TSQL, L::Raise, "SELECT a / b FROM t LIMIT 5"},
        TraceCase{
            "snowflake_to_spark", D::Snowflake, D::Spark, L::Raise,
            "SELECT IFF(a, 1, 2), DATEADD(day, 1, d) FROM t QUALIFY ROW_NUMBER() OVER (ORDER BY a) = 1"},
        TraceCase{"postgres_to_mysql", D::PostgreSQL, D::MySQL, L::Raise,
                  "SELECT a::TEXT, b || c FROM t ORDER BY a NULLS FIRST"},
        TraceCase{"trino_to_mysql_kept", D::Trino, D::MySQL, L::Ignore,
                  "SELECT CARDINALITY(x) FROM t ORDER BY a"},
        TraceCase{"two_statements", D::Generic, D::SQLite, L::Raise, "SELECT a / b; SELECT 1"}),
    [](const ::testing::TestParamInfo<TraceCase>& info) { return std::string(info.param.name); });

// Each statement has its own record; a row that changed nothing of it is
// not in it.
TEST(ChangeTrace, KeepsEachStatementApart) {
  const TracedRun run = traced_transpile(D::Generic, "SELECT a / b; SELECT 1", D::SQLite, L::Raise);
  ASSERT_FALSE(run.error) << *run.error;
  ASSERT_EQ(run.statements.size(), 2u);
  EXPECT_TRUE(has(run.statements[0], "normalize_between_dialects: pair.division_made_real"));
  EXPECT_FALSE(has(run.statements[1], "normalize_between_dialects: pair.division_made_real"));
  EXPECT_FALSE(has(run.statements[1], "normalize_between_dialects"));
}

// A statement refused on its first run and written on the run that keeps
// refused constructs is recorded once: as the run that wrote it.
TEST(ChangeTrace, RecordsTheRunThatWroteARefusedStatement) {
  const TracedRun run = traced_transpile(D::Trino, "SELECT CARDINALITY(x)", D::MySQL, L::Ignore);
  ASSERT_FALSE(run.error) << *run.error;
  ASSERT_EQ(run.statements.size(), 1u);
  const std::vector<std::string>& names = run.statements[0];
  const std::set<std::string> once(names.begin(), names.end());
  EXPECT_EQ(once.size(), names.size()) << "a row is recorded twice";
}

// The normalization alone leaves its rules for the caller: the driver's
// own pair rules as "pair.<name>", the routed ones by their listed names.
TEST(ChangeTrace, NamesTheNormalizationRulesAsTheListingDoes) {
  const TracedRun pair = traced_normalize(D::BigQuery, "SELECT arr[OFFSET(0)]", D::DuckDB, true);
  ASSERT_FALSE(pair.error) << *pair.error;
  ASSERT_EQ(pair.statements.size(), 1u);
  EXPECT_EQ(pair.statements[0], std::vector<std::string>{"pair.subscript_from_zero"});
  const TracedRun none = traced_normalize(D::DuckDB, "SELECT a / b", D::DuckDB, true);
  ASSERT_EQ(none.statements.size(), 1u);
  EXPECT_TRUE(none.statements[0].empty());
}

// The rules a row ran are its own: an unchanged row drops what was left,
// and a statement begun again starts from nothing.
TEST(ChangeTrace, GivesRulesToTheRowThatRanThem) {
  ChangeTrace trace;
  trace.begin(0);
  trace.rule("pair.a");
  trace.rule("scalar.b");
  trace.rule("pair.a");
  trace.row("normalize", true);
  trace.rule("stale");
  trace.row("check", false);
  trace.row("write", true);
  EXPECT_EQ(trace.statements[0],
            (std::vector<std::string>{"normalize", "normalize: pair.a", "normalize: scalar.b", "write"}));
  trace.begin(1);
  trace.row("again", true);
  trace.begin(1);
  trace.row("last", true);
  EXPECT_EQ(trace.statements[1], std::vector<std::string>{"last"});
}

}  // namespace
}  // namespace tarnwick
