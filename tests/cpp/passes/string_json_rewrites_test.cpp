// String joins, date formats and JSON paths between dialects that write
// them differently: T-SQL's `+` of strings, FORMAT, CONVERT styles and
// TRY_CAST for PostgreSQL; PostgreSQL's arrow keys and Snowflake's colon
// paths for BigQuery; MySQL's JSONPath arrows for PostgreSQL. Each case is
// SQL read in one dialect and the text written for another, or the error
// that reports what the target cannot run.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "entries/entries.h"
#include "expressions/nodes.h"
#include "passes/driver.h"
#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;
using L = ErrorLevel;

using Case = dialect_cases::PairCase;
constexpr auto case_name = dialect_cases::pair_case_name;

class StringJsonRewrites : public ::testing::TestWithParam<Case> {};

TEST_P(StringJsonRewrites, WritesWhatTheTargetRuns) {
  const Case& c = GetParam();
  EXPECT_EQ(dialect_cases::transpiled(c.sql, c.read, c.write, c.level), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    TsqlPlusOfStrings, StringJsonRewrites,
    ::testing::Values(
        Case{"names_and_space", D::TSQL, D::PostgreSQL, "SELECT first_name + ' ' + last_name FROM t",
             "SELECT first_name || ' ' || last_name FROM t"},
        Case{"cast_to_nvarchar", D::TSQL, D::PostgreSQL, "SELECT a + CAST(b AS NVARCHAR(5)) FROM t",
             "SELECT a || CAST(b AS VARCHAR(5)) FROM t"},
        Case{"parenthesized_join", D::TSQL, D::PostgreSQL, "SELECT (a + 'x') + b FROM t",
             "SELECT (a || 'x') || b FROM t"},
        // Neither type known: the addition is kept as written.
        Case{"two_columns", D::TSQL, D::PostgreSQL, "SELECT a + b FROM t", "SELECT a + b FROM t"},
        // A number and a string add in T-SQL (the string is converted).
        Case{"number_and_string", D::TSQL, D::PostgreSQL, "SELECT 1 + '2'", "SELECT 1 + '2'"},
        Case{"cast_to_int_and_string", D::TSQL, D::PostgreSQL, "SELECT CAST(a AS INT) + '2' FROM t",
             "SELECT CAST(a AS INT) + '2' FROM t"},
        Case{"numbers", D::TSQL, D::PostgreSQL, "SELECT 1 + 2", "SELECT 1 + 2"}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    TsqlFormats, StringJsonRewrites,
    ::testing::Values(
        Case{"format_date", D::TSQL, D::PostgreSQL, "SELECT FORMAT(d, 'yyyy-MM-dd') FROM t",
             "SELECT TO_CHAR(d, 'YYYY-MM-DD') FROM t"},
        Case{"format_date_time", D::TSQL, D::PostgreSQL, "SELECT FORMAT(d, 'dd/MM/yyyy HH:mm:ss.fff') FROM t",
             "SELECT TO_CHAR(d, 'DD/MM/YYYY HH24:MI:SS.FF3') FROM t"},
        Case{"format_names_unpadded", D::TSQL, D::PostgreSQL,
             "SELECT FORMAT(d, 'dddd, MMMM d, yyyy h:mm tt') FROM t",
             "SELECT TO_CHAR(d, 'FMDay, FMMonth FMDD, YYYY FMHH12:MI AM') FROM t"},
        // Letters that are no .NET code, and quoted text, are literal text.
        Case{"format_literal_letter", D::TSQL, D::PostgreSQL, "SELECT FORMAT(d, 'yyyy-MM-ddTHH:mm') FROM t",
             "SELECT TO_CHAR(d, 'YYYY-MM-DD\"T\"HH24:MI') FROM t"},
        Case{"format_quoted_text", D::TSQL, D::PostgreSQL, "SELECT FORMAT(d, 'yyyy ''week'' MM') FROM t",
             "SELECT TO_CHAR(d, 'YYYY \"week\" MM') FROM t"},
        Case{"format_numeric", D::TSQL, D::PostgreSQL, "SELECT FORMAT(n, 'N2') FROM t",
             "Unsupported: FORMAT with a format other than a date pattern is not supported in postgresql"},
        Case{"format_placeholders", D::TSQL, D::PostgreSQL, "SELECT FORMAT(n, '#,##0.00') FROM t",
             "Unsupported: FORMAT with a format other than a date pattern is not supported in postgresql"},
        Case{"format_standard_letter", D::TSQL, D::PostgreSQL, "SELECT FORMAT(d, 'd') FROM t",
             "Unsupported: FORMAT with a format other than a date pattern is not supported in postgresql"},
        Case{"format_time_zone_code", D::TSQL, D::PostgreSQL, "SELECT FORMAT(d, 'yyyy zzz') FROM t",
             "Unsupported: FORMAT with a format other than a date pattern is not supported in postgresql"},
        Case{"format_culture", D::TSQL, D::PostgreSQL, "SELECT FORMAT(d, 'yyyy', 'de-DE') FROM t",
             "Unsupported: FORMAT with a culture is not supported in postgresql"},
        Case{"format_column_pattern", D::TSQL, D::PostgreSQL, "SELECT FORMAT(d, p) FROM t",
             "Unsupported: FORMAT with a format that is not a literal is not supported in postgresql"},
        // Under ignore the call is kept as written.
        Case{"format_numeric_ignored", D::TSQL, D::PostgreSQL, "SELECT FORMAT(n, 'N2') FROM t",
             "SELECT FORMAT(n, 'N2') FROM t", L::Ignore},
        Case{"try_cast_int", D::TSQL, D::PostgreSQL, "SELECT TRY_CAST(x AS INT) FROM t",
             "Unsupported: TRY_CAST is not supported in postgresql"},
        Case{"try_cast_to_string", D::TSQL, D::PostgreSQL, "SELECT TRY_CAST(x AS NVARCHAR(3)) FROM t",
             "SELECT CAST(x AS VARCHAR(3)) FROM t"},
        Case{"convert_120_date_part", D::TSQL, D::PostgreSQL, "SELECT CONVERT(VARCHAR(10), d, 120) FROM t",
             "SELECT CAST(TO_CHAR(d, 'YYYY-MM-DD HH24:MI:SS') AS VARCHAR(10)) FROM t"},
        Case{"convert_120_of_a_timestamp", D::TSQL, D::PostgreSQL,
             "SELECT CONVERT(VARCHAR(19), CAST(x AS DATETIME), 120) FROM t",
             "SELECT TO_CHAR(CAST(x AS TIMESTAMP), 'YYYY-MM-DD HH24:MI:SS') FROM t"},
        Case{"convert_120_of_now", D::TSQL, D::PostgreSQL, "SELECT CONVERT(VARCHAR(19), GETDATE(), 120)",
             "SELECT TO_CHAR(CURRENT_TIMESTAMP, 'YYYY-MM-DD HH24:MI:SS')"},
        Case{"convert_120_unknown_operand", D::TSQL, D::PostgreSQL,
             "SELECT CONVERT(VARCHAR(19), d, 120) FROM t",
             "Unsupported: CONVERT with style 120 of a value not known to hold a time is not supported in "
             "postgresql"},
        Case{"convert_112_default_length", D::TSQL, D::PostgreSQL, "SELECT CONVERT(VARCHAR, d, 112) FROM t",
             "SELECT TO_CHAR(d, 'YYYYMMDD') FROM t"},
        Case{"convert_103_cut", D::TSQL, D::PostgreSQL, "SELECT CONVERT(NVARCHAR(5), d, 103) FROM t",
             "SELECT CAST(TO_CHAR(d, 'DD/MM/YYYY') AS VARCHAR(5)) FROM t"},
        Case{"try_convert_int", D::TSQL, D::PostgreSQL, "SELECT TRY_CONVERT(INT, x) FROM t",
             "Unsupported: TRY_CONVERT is not supported in postgresql"},
        Case{"try_convert_to_string", D::TSQL, D::PostgreSQL, "SELECT TRY_CONVERT(VARCHAR(8), d, 112) FROM t",
             "SELECT TO_CHAR(d, 'YYYYMMDD') FROM t"},
        Case{"convert_text_to_date_103", D::TSQL, D::PostgreSQL, "SELECT CONVERT(DATE, s, 103) FROM t",
             "SELECT TO_DATE(s, 'DD/MM/YYYY') FROM t"},
        Case{"convert_text_to_date_iso", D::TSQL, D::PostgreSQL, "SELECT CONVERT(DATE, s, 23) FROM t",
             "SELECT CAST(s AS DATE) FROM t"},
        Case{"convert_text_to_datetime_113", D::TSQL, D::PostgreSQL,
             "SELECT CONVERT(DATETIME, s, 113) FROM t",
             "Unsupported: CONVERT with style 113 to a date or time is not supported in postgresql"},
        Case{"convert_int_style_kept", D::TSQL, D::PostgreSQL, "SELECT CONVERT(INT, x, 1) FROM t",
             "SELECT CAST(x AS INT) FROM t"},
        Case{"convert_unknown_style", D::TSQL, D::PostgreSQL, "SELECT CONVERT(VARCHAR(30), d, 109) FROM t",
             "Unsupported: CONVERT with style 109 is not supported in postgresql"}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    PostgresArrowsForBigQuery, StringJsonRewrites,
    ::testing::Values(
        Case{"one_key", D::PostgreSQL, D::BigQuery, "SELECT data->>'name' FROM t",
             "SELECT JSON_EXTRACT_SCALAR(data, '$.name') FROM t"},
        Case{"chain", D::PostgreSQL, D::BigQuery, "SELECT data->'a'->>'zip' FROM t",
             "SELECT JSON_EXTRACT_SCALAR(data, '$.a.zip') FROM t"},
        Case{"position", D::PostgreSQL, D::BigQuery, "SELECT data->'a'->0->>'id' FROM t",
             "SELECT JSON_EXTRACT_SCALAR(data, '$.a[0].id') FROM t"},
        Case{"json_value", D::PostgreSQL, D::BigQuery, "SELECT data->'a' FROM t",
             "SELECT JSON_EXTRACT(data, '$.a') FROM t"},
        Case{"key_needing_quotes", D::PostgreSQL, D::BigQuery, "SELECT data->>'first name' FROM t",
             "SELECT JSON_EXTRACT_SCALAR(data, '$[\\'first name\\']') FROM t"},
        Case{"text_array", D::PostgreSQL, D::BigQuery, "SELECT data#>>'{a,0,b}' FROM t",
             "SELECT JSON_EXTRACT_SCALAR(data, '$.a[0].b') FROM t"},
        Case{"text_array_json", D::PostgreSQL, D::BigQuery, "SELECT data#>'{a,b}' FROM t",
             "SELECT JSON_EXTRACT(data, '$.a.b') FROM t"},
        Case{"text_array_then_key", D::PostgreSQL, D::BigQuery, "SELECT data#>'{a}'->>'b' FROM t",
             "SELECT JSON_EXTRACT_SCALAR(data, '$.a.b') FROM t"},
        Case{"whole_document", D::PostgreSQL, D::BigQuery, "SELECT data#>>'{}' FROM t",
             "SELECT JSON_EXTRACT_SCALAR(data, '$') FROM t"},
        Case{"empty_key", D::PostgreSQL, D::BigQuery, "SELECT data#>>'{\"\"}' FROM t",
             "SELECT JSON_EXTRACT_SCALAR(data, '$[\\'\\']') FROM t"},
        Case{"from_the_end", D::PostgreSQL, D::BigQuery, "SELECT data->-1 FROM t",
             "Unsupported: JSON array positions counted from the end is not supported in bigquery"},
        Case{"column_key", D::PostgreSQL, D::BigQuery, "SELECT data->>k FROM t",
             "Unsupported: JSON keys that are not literals is not supported in bigquery"},
        Case{"key_with_quote", D::PostgreSQL, D::BigQuery, "SELECT data->>'it''s' FROM t",
             "Unsupported: JSON keys that BigQuery's JSONPath cannot name is not supported in bigquery"}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    ColonPathTextForBigQuery, StringJsonRewrites,
    ::testing::Values(Case{"cast_to_string", D::Snowflake, D::BigQuery,
                           "SELECT payload:customer.name::string FROM t",
                           "SELECT JSON_EXTRACT_SCALAR(payload, '$.customer.name') FROM t"},
                      Case{"cast_to_varchar", D::Snowflake, D::BigQuery,
                           "SELECT CAST(payload:items[0].id AS VARCHAR) FROM t",
                           "SELECT JSON_EXTRACT_SCALAR(payload, '$.items[0].id') FROM t"},
                      Case{"databricks_cast", D::Databricks, D::BigQuery, "SELECT v:a.b::string FROM t",
                           "SELECT JSON_EXTRACT_SCALAR(v, '$.a.b') FROM t"},
                      Case{"no_cast", D::Snowflake, D::BigQuery, "SELECT payload:customer.name FROM t",
                           "SELECT JSON_EXTRACT(payload, '$.customer.name') FROM t"},
                      Case{"cast_to_number", D::Snowflake, D::BigQuery, "SELECT payload:n::int FROM t",
                           "SELECT CAST(JSON_EXTRACT(payload, '$.n') AS INT64) FROM t"}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    MysqlPathsForPostgres, StringJsonRewrites,
    ::testing::Values(Case{"text_of_member", D::MySQL, D::PostgreSQL, "SELECT doc->>'$.c' FROM t",
                           "SELECT doc ->> 'c' FROM t"},
                      Case{"json_of_member", D::MySQL, D::PostgreSQL, "SELECT doc->'$.a' FROM t",
                           "SELECT doc -> 'a' FROM t"},
                      Case{"text_of_path", D::MySQL, D::PostgreSQL, "SELECT doc->>'$.a.b' FROM t",
                           "SELECT doc #>> '{a,b}' FROM t"},
                      Case{"json_of_path", D::MySQL, D::PostgreSQL, "SELECT doc->'$.a.b' FROM t",
                           "SELECT doc #> '{a,b}' FROM t"},
                      Case{"position", D::MySQL, D::PostgreSQL, "SELECT doc->>'$[0]' FROM t",
                           "SELECT doc ->> 0 FROM t"},
                      Case{"path_with_position", D::MySQL, D::PostgreSQL, "SELECT doc->>'$.a[1].b' FROM t",
                           "SELECT doc #>> '{a,1,b}' FROM t"},
                      Case{"quoted_member", D::MySQL, D::PostgreSQL, "SELECT doc->>'$.\"a b\".c' FROM t",
                           "SELECT doc #>> '{\"a b\",c}' FROM t"},
                      Case{"whole_document", D::MySQL, D::PostgreSQL, "SELECT doc->'$' FROM t",
                           "SELECT doc #> '{}' FROM t"},
                      Case{"wildcard", D::MySQL, D::PostgreSQL, "SELECT doc->>'$.a[*]' FROM t",
                           "Unsupported: JSON paths with steps other than members and positions is not "
                           "supported in postgresql"},
                      Case{"any_depth", D::MySQL, D::PostgreSQL, "SELECT doc->>'$**.b' FROM t",
                           "Unsupported: JSON paths with steps other than members and positions is not "
                           "supported in postgresql"},
                      Case{"empty_path", D::MySQL, D::PostgreSQL, "SELECT doc->>'' FROM t",
                           "Unsupported: JSON paths with steps other than members and positions is not "
                           "supported in postgresql"},
                      Case{"last", D::MySQL, D::PostgreSQL, "SELECT doc->>'$[last]' FROM t",
                           "Unsupported: JSON paths with steps other than members and positions is not "
                           "supported in postgresql"},
                      Case{"wildcard_kept_under_ignore", D::MySQL, D::PostgreSQL,
                           "SELECT doc->>'$.a[*]' FROM t", "SELECT doc ->> '$.a[*]' FROM t", L::Ignore},
                      // PostgreSQL's own text-array paths read back as they were written.
                      Case{"postgres_text_array", D::PostgreSQL, D::PostgreSQL,
                           "SELECT doc #> '{a,b}' FROM t", "SELECT doc #> '{a,b}' FROM t"}),
    case_name);

// The type of a column, once annotated, decides what T-SQL's `+` does.
TEST(StringJsonRewritesTyped, PlusOfTypedColumns) {
  struct Typed {
    ast::DataType left;
    ast::DataType right;
    const char* expected;
  };
  const Typed cases[] = {
      {ast::DataType::VarChar{}, ast::DataType::VarChar{}, "SELECT first_name || last_name FROM t"},
      {ast::DataType::VarChar{}, ast::DataType::Unknown{}, "SELECT first_name || last_name FROM t"},
      {ast::DataType::Int{}, ast::DataType::Int{}, "SELECT first_name + last_name FROM t"},
      {ast::DataType::Int{}, ast::DataType::VarChar{}, "SELECT first_name + last_name FROM t"},
  };
  for (const Typed& c : cases) {
    auto parsed =
        parse_sql(dialect_of_type(D::TSQL), "SELECT first_name + last_name FROM t", ComplexityGuardOptions{});
    ASSERT_TRUE(parsed.ok());
    Expression tree = std::move(parsed->front());
    auto& add = tree.get<Kind::Select>().expressions.front().get<Kind::Add>();
    add.left.get<Kind::Column>().inferred_type = c.left;
    add.right.get<Kind::Column>().inferred_type = c.right;
    TranspileOptions options;
    options.unsupported_level = L::Raise;
    StatementContext context{dialect_of_type(D::TSQL), dialect_of_type(D::PostgreSQL), options};
    auto written = transpile_statement(context, std::move(tree));
    ASSERT_TRUE(written.ok()) << written.error().to_string();
    EXPECT_EQ(*written, c.expected);
  }
}

}  // namespace
}  // namespace tarnwick
