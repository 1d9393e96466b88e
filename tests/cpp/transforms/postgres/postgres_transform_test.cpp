// The PostgreSQL target's per-node transform: SQL read in a source dialect
// and written for PostgreSQL through the public transpile entry, and a few
// nodes no reader builds run through the dialect's pipeline directly.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "entries/entries.h"
#include "expressions/nodes.h"
#include "generator/core/generator.h"
#include "passes/rewrites.h"
#include "transforms/mysql/write_case.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

// Checks the SQL the PostgreSQL transform yields, along two routes. Table cases are WriteCase
// values, holding a name, the input SQL, the source and target dialects and the expected text, and
// one parameterized body puts them through write_cases::written. Nodes built by hand go through
// pipeline_sql, which wraps one expression in a Select, runs the dialect transform on it and then
// the generator. Both routes hand a failure back as text, so an "Unsupported: ..." message is
// compared just as SQL is. The cases share no state.
class PostgresTransform : public ::testing::TestWithParam<WriteCase> {};

TEST_P(PostgresTransform, WritesTheExpectedSql) {
  // The text is compared whole, so a construct that should be reported fails here once it is
  // written as SQL instead, and so does a reworded message.
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

// DuckDB's unicode gives -1 for an empty string where PostgreSQL's ASCII gives 0, hence the CASE
// on the length. ARRAY_PREPEND swaps its arguments because PostgreSQL takes the element first.
// LAST_DAY is built from interval steps: for 2024-02-10 the truncation gives 2024-02-01, adding a
// month gives 2024-03-01, and taking a day off gives 2024-02-29.
INSTANTIATE_TEST_SUITE_P(
    NodesAsCalls, PostgresTransform,
    ::testing::Values(
        WriteCase{"variance_is_the_sample_variance", "SELECT VARIANCE(x), VAR_POP(x)", D::Generic,
                  D::PostgreSQL, "SELECT VAR_SAMP(x), VAR_POP(x)"},
        WriteCase{"unicode_as_ascii", "SELECT unicode(s)", D::DuckDB, D::PostgreSQL,
                  "SELECT CASE WHEN LENGTH(s) = 0 THEN -1 ELSE ASCII(s) END"},
        WriteCase{"array_prepend_element_first", "SELECT ARRAY_PREPEND(a, 1)", D::Generic, D::PostgreSQL,
                  "SELECT ARRAY_PREPEND(1, a)"},
        WriteCase{"uuid", "SELECT UUID()", D::Generic, D::PostgreSQL, "SELECT GEN_RANDOM_UUID()"},
        WriteCase{"make_time_and_timestamp", "SELECT make_time(1, 2, 3), make_timestamp(2024, 1, 2, 3, 4, 5)",
                  D::DuckDB, D::PostgreSQL, "SELECT MAKE_TIME(1, 2, 3), MAKE_TIMESTAMP(2024, 1, 2, 3, 4, 5)"},
        WriteCase{"explode_as_unnest", "SELECT EXPLODE(x)", D::Generic, D::PostgreSQL, "SELECT UNNEST(x)"},
        WriteCase{"last_day", "SELECT LAST_DAY(d)", D::MySQL, D::PostgreSQL,
                  "SELECT CAST(DATE_TRUNC('month', d) + INTERVAL '1 MONTH' - INTERVAL '1 DAY' AS DATE)"}));

// STRING_AGG needs a separator, so the default comma is written out. In the DISTINCT case x stays
// without a cast: PostgreSQL wants the ORDER BY expressions of a DISTINCT aggregate among its
// arguments, and CAST(x AS TEXT) would no longer match ORDER BY x. NULLS FIRST keeps MySQL's
// ascending order, since PostgreSQL puts nulls last by default. The COUNT form has no ELSE because
// COUNT skips the NULL that a failed condition then yields; an ELSE 0 would count every row.
INSTANTIATE_TEST_SUITE_P(
    Aggregates, PostgresTransform,
    ::testing::Values(WriteCase{"group_concat_default_separator", "SELECT GROUP_CONCAT(x)", D::Generic,
                                D::PostgreSQL, "SELECT STRING_AGG(CAST(x AS TEXT), ',')"},
                      // DISTINCT and ORDER BY change the text the aggregate returns: kept.
                      WriteCase{"group_concat_keeps_distinct_and_order",
                                "SELECT GROUP_CONCAT(DISTINCT x ORDER BY x SEPARATOR '-')", D::MySQL,
                                D::PostgreSQL, "SELECT STRING_AGG(DISTINCT x, '-' ORDER BY x NULLS FIRST)"},
                      WriteCase{"count_if_as_sum_keeps_filter", "SELECT COUNT_IF(x > 1) FILTER (WHERE y)",
                                D::DuckDB, D::PostgreSQL,
                                "SELECT SUM(CASE WHEN x > 1 THEN 1 ELSE 0 END) FILTER(WHERE y)"},
                      WriteCase{"bigquery_countif_and_logical_or", "SELECT COUNTIF(x > 1), LOGICAL_OR(x)",
                                D::BigQuery, D::PostgreSQL,
                                "SELECT COUNT(CASE WHEN x > 1 THEN 1 END), BOOL_OR(x)"}));

// PostgreSQL's INNER JOIN and LEFT JOIN need a join condition, and APPLY carries none, so ON TRUE
// is added. CROSS APPLY drops a left row for which the right side is empty and so becomes INNER;
// OUTER APPLY keeps that row and becomes LEFT. TINYINT widens to SMALLINT, the smallest integer
// type PostgreSQL has.
INSTANTIATE_TEST_SUITE_P(
    KindChanges, PostgresTransform,
    ::testing::Values(
        WriteCase{"safe_and_try_casts", "SELECT TRY_CAST(x AS INT), SAFE_CAST(x AS INT)", D::Generic,
                  D::PostgreSQL, "SELECT CAST(x AS INT), CAST(x AS INT)"},
        // IFNULL read as COALESCE keeps its name for other targets;
        // PostgreSQL has no IFNULL.
        WriteCase{"ifnull_and_nvl_as_coalesce", "SELECT IFNULL(a, b), NVL(a, b)", D::Generic, D::PostgreSQL,
                  "SELECT COALESCE(a, b), COALESCE(a, b)"},
        WriteCase{"data_types", "SELECT CAST(x AS TINYINT), CAST(y AS DOUBLE)", D::Generic, D::PostgreSQL,
                  "SELECT CAST(x AS SMALLINT), CAST(y AS DOUBLE PRECISION)"},
        WriteCase{"byte_string_as_bytea", "SELECT b'ab'", D::BigQuery, D::PostgreSQL,
                  "SELECT CAST(e'ab' AS BYTEA)"},
        WriteCase{"cross_apply_gets_on_true", "SELECT a FROM t CROSS APPLY u", D::Generic, D::PostgreSQL,
                  "SELECT a FROM t INNER JOIN LATERAL u ON TRUE"},
        WriteCase{"outer_apply_gets_on_true", "SELECT a FROM t OUTER APPLY (SELECT 1) AS u", D::Generic,
                  D::PostgreSQL, "SELECT a FROM t LEFT JOIN LATERAL (SELECT 1) AS u ON TRUE"},
        // APPLY joins in every list of joins: a parenthesized join, a
        // nested query, UPDATE and DELETE.
        WriteCase{"apply_in_parenthesized_join", "SELECT a FROM (t CROSS APPLY u)", D::TSQL, D::PostgreSQL,
                  "SELECT a FROM (t INNER JOIN LATERAL u ON TRUE)"},
        WriteCase{"apply_in_nested_query",
                  "SELECT * FROM x WHERE y IN (SELECT a FROM t OUTER APPLY (SELECT 1) AS u)", D::TSQL,
                  D::PostgreSQL,
                  "SELECT * FROM x WHERE y IN (SELECT a FROM t LEFT JOIN LATERAL (SELECT 1) AS u "
                  "ON TRUE)"},
        WriteCase{"apply_in_update_from", "UPDATE t SET a = 1 FROM s CROSS APPLY u", D::TSQL, D::PostgreSQL,
                  "UPDATE t SET a = 1 FROM s INNER JOIN LATERAL u ON TRUE"},
        WriteCase{"apply_in_update_tables", "UPDATE t CROSS APPLY u SET a = 1", D::MySQL, D::PostgreSQL,
                  "UPDATE t INNER JOIN LATERAL u ON TRUE SET a = 1"},
        WriteCase{"apply_in_delete", "DELETE t FROM t CROSS APPLY u", D::TSQL, D::PostgreSQL,
                  "DELETE t FROM t INNER JOIN LATERAL u ON TRUE"}));

// Calls go to the PostgreSQL call rewrites; the frame's rules hold for them.
INSTANTIATE_TEST_SUITE_P(
    Calls, PostgresTransform,
    ::testing::Values(
        WriteCase{"getdate", "SELECT GETDATE()", D::Generic, D::PostgreSQL, "SELECT CURRENT_TIMESTAMP"},
        WriteCase{"unicode_upper_casing_matches", "SELECT ſubstr(s, 2)", D::Generic, D::PostgreSQL,
                  "SELECT SUBSTRING(s, 2)"},
        WriteCase{"schema_qualified_call_kept", "SELECT s.substr(s, 2)", D::Generic, D::PostgreSQL,
                  "SELECT s.substr(s, 2)"},
        // A partial unit is not counted: EXTRACT gives a numeric that a plain
        // cast to BIGINT would round.
        WriteCase{
            "timestampdiff_counts_whole_units", "SELECT TIMESTAMPDIFF(HOUR, a, b)", D::MySQL, D::PostgreSQL,
            "SELECT CAST(TRUNC(EXTRACT(epoch FROM CAST(b AS TIMESTAMP) - CAST(a AS TIMESTAMP)) / 3600) AS "
            "BIGINT)"},
        WriteCase{
            "timestampdiff_quarters", "SELECT TIMESTAMPDIFF(QUARTER, a, b)", D::MySQL, D::PostgreSQL,
            "SELECT CAST(EXTRACT(year FROM AGE(CAST(b AS TIMESTAMP), CAST(a AS TIMESTAMP))) * 4 + "
            "TRUNC(EXTRACT(month FROM AGE(CAST(b AS TIMESTAMP), CAST(a AS TIMESTAMP))) / 3) AS BIGINT)"}));

// Nodes that no reader hands to the transform as they are (normalization
// rewrites them first) go through the dialect's pipeline directly.
std::string pipeline_sql(Expression e) {
  // Moving the node into a named vector avoids the copy that a braced initializer list would make
  // of it.
  std::vector<Expression> items;
  items.push_back(std::move(e));
  ast::Select select;
  select.expressions = std::move(items);
  // One Dialect value serves both the transform and the generator, so the tree is written for the
  // same target it was rewritten for.
  const Dialect pg = dialect_of_type(D::PostgreSQL);
  Result<Expression> r = run_dialect_transform(pg, Expression::make<Kind::Select>(std::move(select)), {});
  // The error text is returned in place of SQL, which lets a test expect a failure with the same
  // EXPECT_EQ. The return also has to come before *r is read below.
  if (!r.ok()) return r.error().to_string();
  Result<std::string> text = generate_sql(pg, *r);
  return text.ok() ? *text : text.error().to_string();
}

Expression column(const char* name) { return make_column(name); }

TEST(PostgresTransformNodes, XorIsInequalityAndSeveralOperandsFold) {
  // Two operands sit in this_ and expression, while the longer form below fills only the
  // expressions list; the transform has to accept both layouts.
  ast::Xor two;
  two.this_ = column("a");
  two.expression = column("b");
  EXPECT_EQ(pipeline_sql(Expression::make<Kind::Xor>(std::move(two))), "SELECT a <> b");
  // Several operands are the parity of all of them, never a constant.
  ast::Xor three;
  // The list folds from the left. With a, b and c all true, (a <> b) is false and false <> c is
  // true, which is right for an odd number of true operands. The parentheses are needed because
  // PostgreSQL's comparison operators do not chain: a <> b <> c is a syntax error.
  three.expressions = {column("a"), column("b"), column("c")};
  EXPECT_EQ(pipeline_sql(Expression::make<Kind::Xor>(std::move(three))), "SELECT (a <> b) <> c");
}

TEST(PostgresTransformNodes, DateDiffByUnit) {
  // The end goes in this_ and the start in expression, so a later e gives a positive count.
  auto diff = [](std::optional<ast::IntervalUnit> unit) {
    ast::DateDiffFunc d;
    d.this_ = column("e");
    d.expression = column("s");
    d.unit = unit;
    return pipeline_sql(Expression::make<Kind::DateDiff>(std::move(d)));
  };
  // Units of fixed length divide the elapsed seconds. For 36 hours that is 129600 / 86400 = 1.5,
  // which TRUNC brings to 1; the cast alone would round it to 2.
  const std::string day =
      "SELECT CAST(TRUNC(EXTRACT(epoch FROM CAST(e AS TIMESTAMP) - CAST(s AS TIMESTAMP)) / 86400) AS BIGINT)";
  // A missing unit must give exactly the text of an explicit Day.
  EXPECT_EQ(diff(std::nullopt), day);
  EXPECT_EQ(diff(ast::IntervalUnit::Day), day);
  // A year has no fixed number of seconds, so the count comes from the calendar fields of AGE.
  // From 2023-06-01 to 2024-03-01 the age is 9 months, and its year field is 0. That field is
  // already whole, so no TRUNC is needed.
  EXPECT_EQ(diff(ast::IntervalUnit::Year),
            "SELECT CAST(EXTRACT(year FROM AGE(CAST(e AS TIMESTAMP), CAST(s AS TIMESTAMP))) AS BIGINT)");
  // Units below a second multiply instead of dividing: 1.5 seconds become 1500000000.
  EXPECT_EQ(
      diff(ast::IntervalUnit::Nanosecond),
      "SELECT CAST(TRUNC(EXTRACT(epoch FROM CAST(e AS TIMESTAMP) - CAST(s AS TIMESTAMP)) * 1000000000) AS "
      "BIGINT)");
}

TEST(PostgresTransformNodes, DateArithmeticByAmount) {
  // Both kinds carry the same DateAddFunc payload, so the sign of the result comes from the kind
  // alone. Any kind other than DateAdd is built as DateSub here.
  auto arithmetic = [](Kind kind, Expression amount) {
    ast::DateAddFunc a;
    a.this_ = column("d");
    a.interval = std::move(amount);
    a.unit = ast::IntervalUnit::Day;
    return pipeline_sql(kind == Kind::DateAdd ? Expression::make<Kind::DateAdd>(std::move(a))
                                              : Expression::make<Kind::DateSub>(std::move(a)));
  };
  // A literal amount is folded into the interval text, since its value is known when the SQL is
  // written.
  EXPECT_EQ(arithmetic(Kind::DateAdd, make_number_literal(std::int64_t{3})), "SELECT d + INTERVAL '3 DAY'");
  // A column's value is known only when the query runs, so a one-day interval is scaled by it: n =
  // 3 adds three days.
  EXPECT_EQ(arithmetic(Kind::DateAdd, column("n")), "SELECT d + INTERVAL '1 DAY' * n");
  // A column amount cannot stand inside an interval literal, for - as for +.
  EXPECT_EQ(arithmetic(Kind::DateSub, column("n")), "SELECT d - INTERVAL '1 DAY' * n");
}

TEST(PostgresTransformNodes, TimestampTruncAndVariantExtraction) {
  ast::DateTruncFunc t;
  t.this_ = column("ts");
  // The unit is a DateTimeField alternative, not the IntervalUnit used by the date arithmetic
  // nodes; it is written as a lower-case string literal.
  t.unit = ast::DateTimeField{ast::DateTimeField::Month{}};
  EXPECT_EQ(pipeline_sql(Expression::make<Kind::TimestampTrunc>(std::move(t))),
            "SELECT DATE_TRUNC('month', ts)");

  auto variant = [](std::string path) {
    ast::JSONExtract j;
    j.this_ = column("x");
    j.expression = make_string_literal(std::move(path));
    // The flag is itself an expression node holding true, not a plain bool.
    j.variant_extract = make_boolean(true);
    return pipeline_sql(Expression::make<Kind::JSONExtract>(std::move(j)));
  };
  // The bracket and quote pairs around the key are taken off, and the space inside the key
  // survives.
  EXPECT_EQ(variant("[\"a b\"]"), "SELECT JSON_EXTRACT_PATH(x, 'a b')");
  // Without that wrapping the path is passed on whole as one key; the leading $. is not stripped.
  EXPECT_EQ(variant("$.a"), "SELECT JSON_EXTRACT_PATH(x, '$.a')");
  // These three characters both start with [" and end with "], but the two marks share the one
  // quote. Stripping two characters from each end would need at least four, so the text has to
  // stay as it is.
  EXPECT_EQ(variant("[\"]"), "SELECT JSON_EXTRACT_PATH(x, '[\"]')");
}

TEST(PostgresTransformNodes, ACallThatRecordsItsSourceDialectIsKept) {
  auto ifnull = [](std::optional<D> source) {
    ast::Function f = make_function("IFNULL", {column("a"), column("b")});
    // Only this field differs between the two checks below, so it alone decides whether the call
    // is renamed. With a dialect recorded, the report is a comment inside the generated SQL and
    // not an error result.
    f.source_dialect = source;
    return pipeline_sql(Expression::make<Kind::Function>(std::move(f)));
  };
  EXPECT_EQ(ifnull(std::nullopt), "SELECT COALESCE(a, b)");
  // Kept as read, and reported: PostgreSQL has no IFNULL.
  EXPECT_EQ(ifnull(D::MySQL), "SELECT /* the function IFNULL */ IFNULL(a, b)");
}

TEST(PostgresTransformNodes, GroupConcatLimitIsReported) {
  ast::GroupConcatFunc g;
  g.this_ = column("x");
  // STRING_AGG has no limit on the values it joins. Dropping the limit would join all of three
  // rows where two were asked for, so the transform has to fail rather than write a longer string.
  g.limit = make_number_literal(std::int64_t{2});
  EXPECT_EQ(pipeline_sql(Expression::make<Kind::GroupConcat>(std::move(g))),
            "Unsupported: GROUP_CONCAT with LIMIT is not supported in postgresql");
}

// Calls and constructs of other dialects with no PostgreSQL name: the
// PostgreSQL form, or the report naming the construct.
INSTANTIATE_TEST_SUITE_P(
    OtherDialectsCalls, PostgresTransform,
    ::testing::Values(
        WriteCase{"clickhouse_date_calls", "SELECT toDate(ts), toYear(d), toStartOfMonth(t), today()",
                  D::ClickHouse, D::PostgreSQL,
                  "SELECT CAST(ts AS DATE), EXTRACT(YEAR FROM d), CAST(DATE_TRUNC('MONTH', t) AS DATE), "
                  "CURRENT_DATE"},
        WriteCase{"current_date_call", "SELECT current_date() - 1", D::Databricks, D::PostgreSQL,
                  "SELECT CURRENT_DATE - 1"},
        WriteCase{"posexplode", "SELECT posexplode(xs)", D::Databricks, D::PostgreSQL,
                  "Unsupported: POSEXPLODE is not supported in postgresql"},
        WriteCase{"filter_lambda", "SELECT FILTER(xs, x -> x > 1)", D::Spark, D::PostgreSQL,
                  "Unsupported: FILTER with a lambda is not supported in postgresql"},
        WriteCase{"json_table", "SELECT * FROM JSON_TABLE(d, '$[*]' COLUMNS (id INT PATH '$.id')) AS j",
                  D::MySQL, D::PostgreSQL, "Unsupported: JSON_TABLE is not supported in postgresql"},
        WriteCase{"with_fill", "SELECT d FROM t ORDER BY d WITH FILL", D::ClickHouse, D::PostgreSQL,
                  "Unsupported: ORDER BY ... WITH FILL is not supported in postgresql"},
        WriteCase{"index_prefix", "CREATE INDEX i ON t (name(10))", D::MySQL, D::PostgreSQL,
                  "Unsupported: the index key prefix name(10) is not supported in postgresql"}));

}  // namespace
}  // namespace tarnwick
