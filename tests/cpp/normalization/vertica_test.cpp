// Vertica read for other dialects through the public transpile entry: the
// per-partition LIMIT as a ROW_NUMBER() filter, DATEDIFF counting unit
// boundaries, the statement-start timestamps and Vertica's own calls, the
// NULL placement Vertica derives from a sort key's type, and the refusals,
// which hold at every unsupported level. Also BigQuery's COUNTIF for Vertica.
#include <gtest/gtest.h>

#include <string>

#include "../transforms/dialect_cases.h"
#include "expressions/nodes/functions_111_250.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/vertica.h"
#include "passes/registry.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;
using dialect_cases::transpiled;

struct Case {
  const char* name;
  const char* sql;
  D read;
  D write;
  const char* expected;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class VerticaRead : public ::testing::TestWithParam<Case> {};

TEST_P(VerticaRead, KeepsItsMeaningOrIsRefused) {
  const Case& c = GetParam();
  EXPECT_EQ(transpiled(c.sql, c.read, c.write, dialect_cases::level_for(c.expected)), c.expected) << c.sql;
}

constexpr const char* kLimitRefused =
    "Unsupported: Vertica partitioned LIMIT requires named outputs, resolvable ordering and no locking or "
    "event-series clauses is not supported in ";
std::string limit_refused(const char* dialect) { return std::string(kLimitRefused) + dialect; }
const std::string kLimitRefusedDuckDB = limit_refused("duckdb");
const std::string kLimitRefusedPostgres = limit_refused("postgresql");
const std::string kLimitRefusedSnowflake = limit_refused("snowflake");
constexpr const char* kOrderRefusedDuckDB =
    "Unsupported: Vertica ORDER BY requires a known, unambiguous sort-key type is not supported in duckdb";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    PartitionedLimit, VerticaRead,
    ::testing::Values(
        Case{"duckdb", "SELECT a, b FROM t LIMIT 2 OVER (PARTITION BY a ORDER BY b)", D::Vertica, D::DuckDB,
             "SELECT a, b FROM (SELECT a, b, ROW_NUMBER() OVER (PARTITION BY a ORDER BY b NULLS LAST) AS "
             "_vertica_row_number FROM (SELECT a, b FROM t) AS _vertica_source) AS _vertica_ranked "
             "WHERE _vertica_ranked._vertica_row_number <= 2"},
        Case{"postgresql_descending", "SELECT a, b FROM t LIMIT 2 OVER (PARTITION BY a ORDER BY b DESC)",
             D::Vertica, D::PostgreSQL,
             "SELECT a, b FROM (SELECT a, b, ROW_NUMBER() OVER (PARTITION BY a ORDER BY b DESC) AS "
             "_vertica_row_number FROM (SELECT a, b FROM t) AS _vertica_source) AS _vertica_ranked "
             "WHERE _vertica_ranked._vertica_row_number <= 2"},
        // Keys that are no output are computed in the input as hidden
        // outputs, which the outer select list leaves out; the outer ORDER BY
        // reads ordinals and output names.
        Case{"hidden_outputs",
             "SELECT CAST(a AS INT) AS a, b FROM t ORDER BY 1, CAST(c AS INT) LIMIT 2 OVER (PARTITION BY a ORDER BY d)",
             D::Vertica, D::DuckDB,
             "SELECT a, b FROM (SELECT a, b, _vertica_hidden, _vertica_hidden_1, ROW_NUMBER() OVER (PARTITION BY a "
             "ORDER BY _vertica_hidden NULLS LAST) AS _vertica_row_number FROM (SELECT CAST(a AS BIGINT) AS a, b, "
             "d AS _vertica_hidden, CAST(c AS BIGINT) AS _vertica_hidden_1 FROM t) AS _vertica_source) AS "
             "_vertica_ranked WHERE _vertica_ranked._vertica_row_number <= 2 ORDER BY a NULLS FIRST, "
             "_vertica_hidden_1 NULLS FIRST"},
        // Generated names avoid the query's own names, in any letter case.
        Case{"names_taken",
             "SELECT a, _VERTICA_HIDDEN FROM _vertica_source JOIN _VERTICA_SOURCE_1 ON TRUE "
             "LIMIT 1 OVER (PARTITION BY a ORDER BY c)",
             D::Vertica, D::DuckDB,
             "SELECT a, _VERTICA_HIDDEN FROM (SELECT a, _VERTICA_HIDDEN, _vertica_hidden_1, ROW_NUMBER() OVER "
             "(PARTITION BY a ORDER BY _vertica_hidden_1 NULLS LAST) AS _vertica_row_number FROM (SELECT a, "
             "_VERTICA_HIDDEN, c AS _vertica_hidden_1 FROM _vertica_source JOIN _VERTICA_SOURCE_1 ON TRUE) AS "
             "_vertica_source_2) AS _vertica_ranked WHERE _vertica_ranked._vertica_row_number <= 1"},
        Case{"inside_a_subquery", "SELECT a FROM (SELECT a, b FROM t LIMIT 2 OVER (PARTITION BY a ORDER BY b)) s",
             D::Vertica, D::DuckDB,
             "SELECT a FROM (SELECT a, b FROM (SELECT a, b, ROW_NUMBER() OVER (PARTITION BY a ORDER BY b NULLS LAST) "
             "AS _vertica_row_number FROM (SELECT a, b FROM t) AS _vertica_source) AS _vertica_ranked WHERE "
             "_vertica_ranked._vertica_row_number <= 2) s"},
        // DuckDB reads a select item's alias inside the select list.
        Case{"alias_key_duckdb", "SELECT a, x + 1 AS b FROM t LIMIT 2 OVER (PARTITION BY a ORDER BY b + 1)",
             D::Vertica, D::DuckDB,
             "SELECT a, b FROM (SELECT a, b, _vertica_hidden, ROW_NUMBER() OVER (PARTITION BY a ORDER BY "
             "_vertica_hidden NULLS LAST) AS _vertica_row_number FROM (SELECT a, x + 1 AS b, b + 1 AS "
             "_vertica_hidden FROM t) AS _vertica_source) AS _vertica_ranked WHERE "
             "_vertica_ranked._vertica_row_number <= 2"},
        Case{"grouped_outputs", "SELECT a, b FROM t GROUP BY a, b LIMIT 2 OVER (PARTITION BY a ORDER BY b)",
             D::Vertica, D::DuckDB,
             "SELECT a, b FROM (SELECT a, b, ROW_NUMBER() OVER (PARTITION BY a ORDER BY b NULLS LAST) AS "
             "_vertica_row_number FROM (SELECT a, b FROM t GROUP BY a, b) AS _vertica_source) AS _vertica_ranked "
             "WHERE _vertica_ranked._vertica_row_number <= 2"},
        Case{"other_target", "SELECT a, b FROM t LIMIT 2 OVER (PARTITION BY a ORDER BY b)", D::Vertica,
             D::Snowflake, kLimitRefusedSnowflake.c_str()},
        Case{"limit_zero", "SELECT a, b FROM t LIMIT 0 OVER (PARTITION BY a ORDER BY b)", D::Vertica, D::DuckDB,
             kLimitRefusedDuckDB.c_str()},
        Case{"limit_parameter", "SELECT a, b FROM t LIMIT :n OVER (PARTITION BY a ORDER BY b)", D::Vertica,
             D::DuckDB, kLimitRefusedDuckDB.c_str()},
        Case{"star", "SELECT * FROM t LIMIT 2 OVER (PARTITION BY a ORDER BY b)", D::Vertica, D::DuckDB,
             kLimitRefusedDuckDB.c_str()},
        Case{"unnamed_output", "SELECT a, b + 1 FROM t LIMIT 2 OVER (PARTITION BY a ORDER BY b)", D::Vertica,
             D::DuckDB, kLimitRefusedDuckDB.c_str()},
        Case{"outputs_equal_but_case", "SELECT a, b AS A FROM t LIMIT 2 OVER (PARTITION BY a ORDER BY b)",
             D::Vertica, D::DuckDB, kLimitRefusedDuckDB.c_str()},
        Case{"no_partition", "SELECT a, b FROM t LIMIT 2 OVER (ORDER BY b)", D::Vertica, D::DuckDB,
             kLimitRefusedDuckDB.c_str()},
        Case{"no_order", "SELECT a, b FROM t LIMIT 2 OVER (PARTITION BY a)", D::Vertica, D::DuckDB,
             kLimitRefusedDuckDB.c_str()},
        // A DISTINCT input cannot take a hidden output without changing its rows.
        Case{"distinct_hidden_key", "SELECT DISTINCT a, b FROM t LIMIT 2 OVER (PARTITION BY a ORDER BY c)",
             D::Vertica, D::DuckDB, kLimitRefusedDuckDB.c_str()},
        Case{"grouped_hidden_key", "SELECT a, b FROM t GROUP BY a, b LIMIT 2 OVER (PARTITION BY a ORDER BY c)",
             D::Vertica, D::DuckDB, kLimitRefusedDuckDB.c_str()},
        Case{"largest_count", "SELECT a FROM t LIMIT 18446744073709551615 OVER (PARTITION BY a ORDER BY a)",
             D::Vertica, D::DuckDB,
             "SELECT a FROM (SELECT a, ROW_NUMBER() OVER (PARTITION BY a ORDER BY a NULLS LAST) AS "
             "_vertica_row_number FROM (SELECT a FROM t) AS _vertica_source) AS _vertica_ranked WHERE "
             "_vertica_ranked._vertica_row_number <= 18446744073709551615"},
        // PostgreSQL would read b as t's column, not as the output alias.
        Case{"alias_key_postgresql", "SELECT a, x + 1 AS b FROM t LIMIT 2 OVER (PARTITION BY a ORDER BY b + 1)",
             D::Vertica, D::PostgreSQL, kLimitRefusedPostgres.c_str()},
        Case{"alias_in_where_postgresql",
             "SELECT a, x AS b FROM t WHERE b > 1 LIMIT 2 OVER (PARTITION BY a ORDER BY x)", D::Vertica,
             D::PostgreSQL, kLimitRefusedPostgres.c_str()}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    DateDiffAndCalls, VerticaRead,
    ::testing::Values(
        Case{"datediff_day", "SELECT DATEDIFF('day', DATE '2024-01-01', DATE '2024-01-31')", D::Vertica, D::DuckDB,
             "SELECT DATE_DIFF('day', CAST('2024-01-01' AS DATE), CAST('2024-01-31' AS DATE))"},
        // SQL_TSI_ prefixes are dropped; 'y' is the day of the year.
        Case{"datediff_unit_words",
             "SELECT DATEDIFF('SQL_TSI_MONTH', DATE '2024-01-31', CAST(b AS DATE)), "
             "TIMESTAMPDIFF('y', TIMESTAMP '2024-01-01 00:00:00', DATE '2024-02-01')",
             D::Vertica, D::DuckDB,
             "SELECT DATE_DIFF('month', CAST('2024-01-31' AS DATE), CAST(b AS DATE)), "
             "DATE_DIFF('day', CAST('2024-01-01 00:00:00' AS TIMESTAMP), CAST('2024-02-01' AS DATE))"},
        Case{"datediff_week", "SELECT DATEDIFF('week', a, b)", D::Vertica, D::DuckDB,
             "Unsupported: Vertica DATEDIFF week cutoff requires engine verification is not supported in duckdb"},
        Case{"datediff_unknown_unit", "SELECT DATEDIFF('fortnight', a, b)", D::Vertica, D::DuckDB,
             "Unsupported: Vertica DATEDIFF dynamic unit is not supported in duckdb"},
        Case{"datediff_untyped_operand", "SELECT DATEDIFF('day', a, DATE '2024-01-31')", D::Vertica, D::DuckDB,
             "Unsupported: Vertica DATEDIFF requires known DATE or TIMESTAMP WITHOUT TIME ZONE operands is not "
             "supported in duckdb"},
        Case{"datediff_zoned_operand", "SELECT DATEDIFF('day', CAST(a AS TIMESTAMPTZ), DATE '2024-02-01')",
             D::Vertica, D::DuckDB,
             "Unsupported: Vertica DATEDIFF requires known DATE or TIMESTAMP WITHOUT TIME ZONE operands is not "
             "supported in duckdb"},
        Case{"timestampadd_postgresql", "SELECT TIMESTAMPADD('hour', 3, ts), TIMESTAMPADD('SQL_TSI_HOUR', n, ts)",
             D::Vertica, D::PostgreSQL, "SELECT ts + INTERVAL '3 HOUR', ts + INTERVAL '1 HOUR' * n"},
        Case{"timestampadd_clickhouse", "SELECT TIMESTAMPADD('hour', 3, ts)", D::Vertica, D::ClickHouse,
             "SELECT DATE_ADD(ts, INTERVAL 3 HOUR)"},
        Case{"vertica_calls", "SELECT APPROXIMATE_COUNT_DISTINCT(x), ZEROIFNULL(x), NULLIFZERO(x) FROM t",
             D::Vertica, D::DuckDB, "SELECT APPROX_COUNT_DISTINCT(x), COALESCE(x, 0), NULLIF(x, 0) FROM t"},
        Case{"statement_start_postgresql", "SELECT GETDATE(), SYSDATE, GETUTCDATE()", D::Vertica, D::PostgreSQL,
             "SELECT CAST(STATEMENT_TIMESTAMP() AS TIMESTAMP), CAST(STATEMENT_TIMESTAMP() AS TIMESTAMP), "
             "CAST(STATEMENT_TIMESTAMP() AT TIME ZONE 'UTC' AS TIMESTAMP)"},
        Case{"utc_clickhouse", "SELECT GETUTCDATE()", D::Vertica, D::ClickHouse,
             "SELECT CAST(CURRENT_TIMESTAMP() AT TIME ZONE 'UTC' AS DateTime)"},
        Case{"statement_start_tsql", "SELECT GETDATE(), GETUTCDATE()", D::Vertica, D::TSQL,
             "SELECT GETDATE(), GETUTCDATE()"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    NullPlacement, VerticaRead,
    ::testing::Values(
        // Integers and dates sort NULLs first ascending; strings, floats and
        // booleans last.
        Case{"integer_ordinal", "SELECT CAST(id AS INT) AS id FROM t ORDER BY 1", D::Vertica, D::DuckDB,
             "SELECT CAST(id AS BIGINT) AS id FROM t ORDER BY 1 NULLS FIRST"},
        Case{"string_alias_descending", "SELECT CAST(name AS VARCHAR) AS n FROM t ORDER BY n DESC", D::Vertica,
             D::DuckDB, "SELECT CAST(name AS TEXT) AS n FROM t ORDER BY n DESC NULLS FIRST"},
        Case{"literal_keys", "SELECT a FROM t ORDER BY 'x', 2.5, DATE '2024-01-01', TRUE", D::Vertica, D::DuckDB,
             "SELECT a FROM t ORDER BY 'x' NULLS LAST, 2.5 NULLS LAST, CAST('2024-01-01' AS DATE) NULLS FIRST, "
             "TRUE NULLS LAST"},
        Case{"explicit_kept", "SELECT a FROM t ORDER BY a NULLS FIRST", D::Vertica, D::DuckDB,
             "SELECT a FROM t ORDER BY a NULLS FIRST"},
        Case{"union_same_class",
             "SELECT CAST(a AS INT) AS a FROM t UNION ALL SELECT CAST(b AS BIGINT) FROM u ORDER BY a DESC",
             D::Vertica, D::DuckDB,
             "SELECT CAST(a AS BIGINT) AS a FROM t UNION ALL SELECT CAST(b AS BIGINT) FROM u ORDER BY a DESC NULLS "
             "LAST"},
        Case{"ordered_subquery", "SELECT a FROM (SELECT CAST(a AS BOOLEAN) AS a FROM t ORDER BY 1 LIMIT 3) AS s",
             D::Vertica, D::DuckDB,
             "SELECT a FROM (SELECT CAST(a AS BOOLEAN) AS a FROM t ORDER BY 1 NULLS LAST LIMIT 3) AS s"},
        Case{"window_order", "SELECT ROW_NUMBER() OVER (ORDER BY a), RANK() OVER (ORDER BY a DESC) FROM t",
             D::Vertica, D::DuckDB,
             "SELECT ROW_NUMBER() OVER (ORDER BY a NULLS LAST), RANK() OVER (ORDER BY a DESC NULLS FIRST) FROM t"},
        Case{"untyped_key", "SELECT a FROM t ORDER BY a", D::Vertica, D::DuckDB, kOrderRefusedDuckDB},
        Case{"nulls_auto", "SELECT CAST(a AS INT) AS a FROM t ORDER BY a NULLS AUTO", D::Vertica, D::DuckDB,
             kOrderRefusedDuckDB},
        Case{"union_classes_differ",
             "SELECT CAST(a AS FLOAT) AS a FROM t UNION ALL SELECT CAST(b AS BIGINT) FROM u ORDER BY 1", D::Vertica,
             D::DuckDB, kOrderRefusedDuckDB},
        Case{"window_nulls_auto", "SELECT ROW_NUMBER() OVER (ORDER BY a NULLS AUTO) FROM t", D::Vertica,
             D::DuckDB, "Unsupported: Vertica NULLS AUTO is not supported in duckdb"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    CountIf, VerticaRead,
    ::testing::Values(
        Case{"plain", "SELECT COUNTIF(x > 0) FROM t", D::BigQuery, D::Vertica,
             "SELECT COUNT(CASE WHEN x > 0 THEN 1 END) FROM t"},
        Case{"distinct", "SELECT COUNTIF(DISTINCT x > 0) FROM t", D::BigQuery, D::Vertica,
             "SELECT COUNT(DISTINCT CASE WHEN x > 0 THEN 1 END) FROM t"},
        Case{"filter", "SELECT COUNTIF(x > 0) FILTER (WHERE y) FROM t", D::BigQuery, D::Vertica,
             "SELECT COUNT(CASE WHEN x > 0 AND y THEN 1 END) FROM t"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The Vertica refusals fail from raise on; below it the construct is written
// as read (with a note), except a partitioned LIMIT, which no other target
// can write at all.
TEST(VerticaRead, RefusesFromRaiseAndWritesBelowIt) {
  EXPECT_EQ(transpiled("SELECT a FROM t ORDER BY a", D::Vertica, D::DuckDB, ErrorLevel::Raise),
            kOrderRefusedDuckDB);
  for (ErrorLevel level : {ErrorLevel::Ignore, ErrorLevel::Warn}) {
    EXPECT_EQ(transpiled("SELECT a FROM t ORDER BY a", D::Vertica, D::DuckDB, level),
              "SELECT a FROM t ORDER BY a");
  }
  for (ErrorLevel level : {ErrorLevel::Ignore, ErrorLevel::Warn, ErrorLevel::Raise}) {
    EXPECT_EQ(transpiled("SELECT a, b FROM t LIMIT 2 OVER (PARTITION BY a ORDER BY b)", D::Vertica,
                         D::Snowflake, level),
              kLimitRefusedSnowflake);
  }
}

// A call whose name is a quoted identifier is the user's own function.
TEST(VerticaRead, QuotedCallIsKept) {
  ast::Function f = make_function("ZEROIFNULL", make_expression_list(make_column("x")));
  f.quoted = true;
  auto r = normalize_vertica_source_node(Expression::make<Kind::Function>(std::move(f)), D::DuckDB);
  ASSERT_TRUE(r.ok());
  ASSERT_TRUE(r->is(Kind::Function));
  EXPECT_TRUE(r->get<Kind::Function>().quoted);
}

// COUNTIF modifiers (here IGNORE NULLS, which BigQuery text cannot carry
// on COUNTIF) have no Vertica COUNT form.
TEST(VerticaRead, CountIfModifiersAreRefused) {
  const PassRow* row = nullptr;
  for (const PassRow* r : pass_rows()) {
    if (r->name == "rewrite_countif_for_vertica") row = r;
  }
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->node, nullptr);
  const StatementContext context{dialect_of_type(D::BigQuery), dialect_of_type(D::Vertica),
                                 TranspileOptions{}};
  ast::AggFunc agg;
  agg.this_ = make_column("x");
  agg.ignore_nulls = true;
  auto r = row->node(Expression::make<Kind::CountIf>(std::move(agg)), context);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().to_string(), "Unsupported: COUNTIF modifiers is not supported in vertica");
}

}  // namespace
}  // namespace tarnwick
