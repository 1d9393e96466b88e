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
#include "expressions/nodes/functions_251_379.h"
#include "expressions/nodes/functions_660_756.h"
#include "expressions/nodes/functions_statements_840_931.h"
#include "generator/core/generator.h"
#include "passes/rewrites.h"
#include "transforms/dialect_cases.h"
#include "transforms/duckdb/duckdb_rewrites.h"
#include "transforms/json_path_brackets.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;

struct DuckCase {
  const char* name;
  const char* sql;
  D read;
  const char* expected;
};
void PrintTo(const DuckCase& c, std::ostream* os) { *os << c.name; }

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

class DuckdbTransform : public ::testing::TestWithParam<DuckCase> {};

TEST_P(DuckdbTransform, WritesTheExpectedSql) { EXPECT_EQ(to_duckdb(GetParam()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    NodeKinds, DuckdbTransform,
    ::testing::Values(
        DuckCase{"not_in", "SELECT x NOT IN (1, 2)", D::Generic, "SELECT NOT x IN (1, 2)"},
        DuckCase{"in_keeps_shape", "SELECT x IN (1, 2)", D::Generic, "SELECT x IN (1, 2)"},
        DuckCase{"nvl2", "SELECT NVL2(a, b, c)", D::Generic,
                 "SELECT CASE WHEN NOT a IS NULL THEN b ELSE c END"},
        DuckCase{"floor_digits", "SELECT FLOOR(x, 2)", D::Generic,
                 "SELECT ROUND(FLOOR(x * POWER(10, 2)) / POWER(10, 2), 2)"},
        DuckCase{"floor_sum_in_parens", "SELECT FLOOR(a + b, 2)", D::Generic,
                 "SELECT ROUND(FLOOR((a + b) * POWER(10, 2)) / POWER(10, 2), 2)"},
        DuckCase{
            "floor_decimal_digits", "SELECT FLOOR(x, 2.0)", D::Generic,
            "SELECT ROUND(FLOOR(x * POWER(10, CAST(2.0 AS INT))) / POWER(10, CAST(2.0 AS INT)), CAST(2.0 AS "
            "INT))"},
        DuckCase{"floor_plain", "SELECT FLOOR(x)", D::Generic, "SELECT FLOOR(x)"},
        DuckCase{"ceil_digits", "SELECT CEIL(x, 2)", D::Generic,
                 "SELECT ROUND(CEIL(x * POWER(10, 2)) / POWER(10, 2), 2)"},
        DuckCase{"iff_to_case", "SELECT IFF(a, b, c)", D::Generic, "SELECT CASE WHEN a THEN b ELSE c END"},
        DuckCase{"quoted_at_column_stays", "SELECT \"@x\"", D::Generic, "SELECT \"@x\""},
        // DuckDB reads @x as ABS(x): a variable of the source has no form.
        DuckCase{"mysql_variable_reported", "SELECT @x", D::MySQL,
                 "Unsupported: the variable @x is not supported in duckdb"},
        DuckCase{"tsql_variable_reported", "SELECT @x + 1", D::TSQL,
                 "Unsupported: the variable @x is not supported in duckdb"},
        DuckCase{"postgres_abs_operator", "SELECT @x", D::PostgreSQL, "SELECT ABS(x)"},
        DuckCase{"unix_timestamp_now", "SELECT UNIX_TIMESTAMP()", D::MySQL,
                 "SELECT EPOCH(CURRENT_TIMESTAMP)"},
        DuckCase{"unix_timestamp_of_value", "SELECT UNIX_TIMESTAMP(x)", D::MySQL, "SELECT EPOCH(x)"},
        // The cast's operand is rewritten once: a second pass would add the
        // day-of-week shift twice.
        DuckCase{"cast_operand_rewritten_once", "SELECT CAST(DAYOFWEEK(d) AS CHAR)", D::MySQL,
                 "SELECT CAST((ISODOW(d) % 7 + 1) AS TEXT)"},
        // The unit says what the difference counts.
        DuckCase{"timestamp_diff_keeps_unit", "SELECT TIMESTAMP_DIFF(a, b, HOUR)", D::BigQuery,
                 "SELECT DATE_DIFF('HOUR', b, a)"},
        // REGEXP_LIKE of MySQL finds the pattern anywhere; Snowflake's must
        // match the whole text.
        DuckCase{"mysql_regexp_like_partial", "SELECT REGEXP_LIKE(a, 'b')", D::MySQL,
                 "SELECT REGEXP_MATCHES(a, 'b')"},
        DuckCase{"snowflake_regexp_like_whole", "SELECT REGEXP_LIKE(a, 'b')", D::Snowflake,
                 "SELECT REGEXP_FULL_MATCH(a, 'b')"},
        DuckCase{"hex_string", "SELECT X'FF'", D::Generic, "SELECT UNHEX('FF')"},
        DuckCase{"rand_without_seed", "SELECT RAND()", D::Generic, "SELECT RANDOM()"}));

INSTANTIATE_TEST_SUITE_P(
    TypesAndIntervals, DuckdbTransform,
    ::testing::Values(
        DuckCase{"interval_text", "SELECT INTERVAL '5 days'", D::Generic, "SELECT INTERVAL '5' DAY"},
        DuckCase{"interval_no_space", "SELECT INTERVAL '5days'", D::Generic, "SELECT INTERVAL '5' DAY"},
        DuckCase{"interval_m_is_minute", "SELECT INTERVAL '2 M'", D::Generic, "SELECT INTERVAL '2' MINUTE"},
        DuckCase{"interval_fraction", "SELECT INTERVAL ' -1.5 hours '", D::Generic,
                 "SELECT INTERVAL '-1.5' HOUR"},
        DuckCase{"interval_two_units_stay", "SELECT INTERVAL '5 days 3 hours'", D::Generic,
                 "SELECT INTERVAL '5 days 3 hours'"},
        DuckCase{"interval_bare_number_stays", "SELECT INTERVAL '5'", D::Generic, "SELECT INTERVAL '5'"},
        DuckCase{"interval_dots_stay", "SELECT INTERVAL '1.2.3 days'", D::Generic,
                 "SELECT INTERVAL '1.2.3 days'"},
        DuckCase{"cast_int8", "SELECT CAST(x AS int8)", D::Generic, "SELECT CAST(x AS BIGINT)"},
        DuckCase{"cast_custom_kept", "SELECT CAST(x AS my_type)", D::Generic, "SELECT CAST(x AS my_type)"}));

INSTANTIATE_TEST_SUITE_P(
    Calls, DuckdbTransform,
    ::testing::Values(
        DuckCase{"date_with_format", "SELECT DATE(s, 'YYYY-MM-DD')", D::Generic,
                 "SELECT CAST(STRPTIME(s, '%Y-%m-%d') AS DATE)"},
        DuckCase{"date_from_parts", "SELECT DATE(2024, 1, 31)", D::Generic, "SELECT MAKE_DATE(2024, 1, 31)"},
        DuckCase{"to_date_column_format", "SELECT TO_DATE(s, c)", D::Generic,
                 "SELECT CAST(STRPTIME(s, c) AS DATE)"},
        DuckCase{"to_date_month_abbreviation", "SELECT TO_DATE(s, 'DD-MON-YY')", D::Generic,
                 "SELECT CAST(STRPTIME(s, '%d-%b-%y') AS DATE)"},
        DuckCase{"to_date_full_month", "SELECT TO_DATE(s, 'DD MONTH YYYY')", D::Generic,
                 "SELECT CAST(STRPTIME(s, '%d %B %Y') AS DATE)"},
        DuckCase{"list_aggregate", "SELECT LIST(x)", D::Generic, "SELECT ARRAY_AGG(x)"},
        DuckCase{"list_distinct_kept", "SELECT LIST(DISTINCT x)", D::Generic, "SELECT LIST(DISTINCT x)"},
        DuckCase{"next_day_literal", "SELECT NEXT_DAY(d, 'friday')", D::Generic,
                 "SELECT CAST(d + INTERVAL ((((5 - ISODOW(d)) + 6) % 7) + 1) DAY AS DATE)"},
        DuckCase{"uniform_random", "SELECT UNIFORM(1, 6, RANDOM())", D::Generic,
                 "SELECT CAST(FLOOR(1 + RANDOM() * (6 - 1 + 1)) AS BIGINT)"},
        DuckCase{"uniform_seeded", "SELECT UNIFORM(1, 6, 42)", D::Generic,
                 "SELECT CAST(FLOOR(1 + (ABS(HASH(42)) % 1000000) / 1000000.0 * (6 - 1 + 1)) AS BIGINT)"},
        DuckCase{"date_part_dow", "SELECT DATE_PART('dow', d)", D::Generic,
                 "SELECT EXTRACT(DAYOFWEEK FROM d)"},
        DuckCase{"date_part_epoch_ms", "SELECT DATE_PART('epoch_millisecond', d)", D::Generic,
                 "SELECT EPOCH_MS(d)"},
        DuckCase{"date_part_number_unit", "SELECT DATEPART(2, d)", D::Generic, "SELECT DATE_PART(2, d)"},
        DuckCase{"charindex", "SELECT CHARINDEX('b', s)", D::Generic, "SELECT STRPOS(s, 'b')"},
        DuckCase{"dateadd_nanoseconds", "SELECT DATEADD(ns, 5, ts)", D::Generic,
                 "SELECT MAKE_TIMESTAMP_NS(EPOCH_NS(CAST(ts AS TIMESTAMP_NS)) + 5)"},
        DuckCase{"dateadd_quarter", "SELECT TIMESTAMPADD(quarter, 2, ts)", D::Generic,
                 "SELECT ts + INTERVAL (2 * 3) MONTH"},
        DuckCase{"dateadd_unknown_unit_refused", "SELECT TIMESTAMPADD(fortnight, 1, ts)", D::Generic,
                 "Unsupported: DATEADD with the unit 'FORTNIGHT' is not supported in duckdb"},
        DuckCase{"timestampadd_days", "SELECT TIMESTAMPADD(dd, 2, ts), TIMESTAMPADD(wk, 1, ts)", D::Generic,
                 "SELECT ts + INTERVAL 2 DAY, ts + INTERVAL (1 * 7) DAY"},
        // DuckDB reads neither {} nor STRUCT_PACK() as a map, and refuses
        // JSON_OBJECT's colon pairs.
        DuckCase{
            "map_cat_empty_object", "SELECT MAP_CAT(m, OBJECT_CONSTRUCT())", D::Snowflake,
            "SELECT CASE WHEN m IS NULL OR MAP() IS NULL THEN NULL ELSE MAP_FROM_ENTRIES(LIST_FILTER("
            "LIST_TRANSFORM(LIST_DISTINCT(LIST_CONCAT(MAP_KEYS(m), MAP_KEYS(MAP()))), __k -> STRUCT_PACK("
            "key := __k, value := COALESCE(MAP()[__k], m[__k]))), __x -> NOT __x.value IS NULL)) END"},
        DuckCase{"json_object_comma_pairs", "SELECT JSON_OBJECT('k', v)", D::MySQL,
                 "SELECT JSON_OBJECT('k', v)"},
        // DuckDB's own DAYOFWEEK counts Sunday as 0.
        DuckCase{"duckdb_dayofweek_from_zero", "SELECT DAYOFWEEK(d)", D::DuckDB,
                 "SELECT EXTRACT(DAYOFWEEK FROM d)"},
        DuckCase{"datediff_literals", "SELECT DATEDIFF(day, '2024-01-01', '2024-02-01')", D::Generic,
                 "SELECT DATE_DIFF('DAY', CAST('2024-01-01' AS DATE), CAST('2024-02-01' AS DATE))"},
        DuckCase{"nvl_lower_case", "SELECT nvl(x, 0)", D::Generic, "SELECT COALESCE(x, 0)"},
        DuckCase{"nvl_one_argument_kept", "SELECT Nvl(x)", D::Generic, "SELECT NVL(x)"},
        DuckCase{"decode_null_search", "SELECT DECODE(e, NULL, 'none', 'some')", D::Generic,
                 "SELECT CASE WHEN e IS NULL THEN 'none' ELSE 'some' END"},
        DuckCase{"div0", "SELECT DIV0(a, b)", D::Generic,
                 "SELECT CASE WHEN b = 0 AND NOT a IS NULL THEN 0 ELSE a / b END"},
        DuckCase{"round_half_even", "SELECT ROUND(x, 1, 'HALF_TO_EVEN')", D::Generic,
                 "SELECT ROUND_EVEN(x, 1)"},
        DuckCase{"bitor_shift_in_parens", "SELECT BITOR(a << 1, b)", D::Generic, "SELECT (a << 1) | b"},
        DuckCase{"seq1_signed", "SELECT SEQ1(1)", D::Generic,
                 "SELECT (CASE WHEN (ROW_NUMBER() OVER (ORDER BY 1 NULLS FIRST) - 1) % 256 >= 128 THEN "
                 "(ROW_NUMBER() OVER (ORDER BY 1 NULLS FIRST) - 1) % 256 - 256 ELSE (ROW_NUMBER() OVER "
                 "(ORDER BY 1 "
                 "NULLS FIRST) - 1) % 256 END)"},
        DuckCase{"date_format_percent", "SELECT DATE_FORMAT(d, '%F %H:%i')", D::Generic,
                 "SELECT STRFTIME(d, '%Y-%m-%d %H:%M')"},
        DuckCase{"get_index_shifts", "SELECT GET(arr, 2)", D::Generic, "SELECT arr[3]"},
        DuckCase{"array_sort_keeps_direction", "SELECT ARRAY_SORT(x, 'DESC')", D::Generic,
                 "SELECT ARRAY_SORT(x, 'DESC')"},
        DuckCase{"edit_distance_keeps_maximum", "SELECT EDIT_DISTANCE(a, b, 3)", D::Generic,
                 "SELECT CASE WHEN LEVENSHTEIN(a, b) IS NULL OR 3 IS NULL THEN NULL ELSE "
                 "LEAST(LEVENSHTEIN(a, b), 3) "
                 "END"},
        DuckCase{"regexp_replace_all_occurrences", "SELECT REGEXP_REPLACE(s, p, r, 1, 0, 'i')", D::Generic,
                 "SELECT REGEXP_REPLACE(s, p, r, 'ig')"},
        DuckCase{"regexp_replace_position_refused", "SELECT REGEXP_REPLACE(s, p, r, 5)", D::Generic,
                 "Unsupported: REGEXP_REPLACE with a start position other than 1 is not supported in duckdb"},
        DuckCase{
            "regexp_replace_third_occurrence_refused", "SELECT REGEXP_REPLACE(s, p, r, 1, 3)", D::Generic,
            "Unsupported: REGEXP_REPLACE of one occurrence other than the first is not supported in duckdb"},
        DuckCase{"array_length_first_dimension", "SELECT ARRAY_LENGTH(ARRAY[1, 2], 1)", D::PostgreSQL,
                 "SELECT ARRAY_LENGTH([1, 2])"},
        DuckCase{"array_length_other_dimension_refused", "SELECT ARRAY_LENGTH(ARRAY[1, 2], 2)", D::PostgreSQL,
                 "Unsupported: ARRAY_LENGTH of a dimension other than 1 is not supported in duckdb"},
        DuckCase{"array_length_column_dimension_refused", "SELECT ARRAY_LENGTH(a, d)", D::PostgreSQL,
                 "Unsupported: ARRAY_LENGTH of a dimension other than 1 is not supported in duckdb"},
        DuckCase{"base64_url_alphabet", "SELECT BASE64_DECODE_STRING(x, '-_')", D::Generic,
                 "SELECT DECODE(FROM_BASE64(TRANSLATE(x, '-_=', '+/=')))"},
        DuckCase{"base64_default_alphabet", "SELECT BASE64_DECODE_BINARY(x)", D::Generic,
                 "SELECT FROM_BASE64(x)"},
        DuckCase{
            "base64_column_alphabet_refused", "SELECT BASE64_DECODE_STRING(x, a)", D::Generic,
            "Unsupported: BASE64_DECODE with an alphabet that is not a literal of up to three characters is "
            "not supported in duckdb"},
        DuckCase{"plain_rename", "SELECT ENDSWITH(a, b), regexp_split(s, p)", D::Generic,
                 "SELECT ENDS_WITH(a, b), STR_SPLIT_REGEX(s, p)"},
        DuckCase{"arrays_zip_one", "SELECT ARRAYS_ZIP(a)", D::Generic,
                 "SELECT CASE WHEN a IS NULL THEN NULL WHEN LENGTH(a) = 0 THEN [{'$1': NULL}] ELSE "
                 "LIST_TRANSFORM(RANGE(0, LENGTH(a)), __i -> {'$1': COALESCE(a, [])[__i + 1]}) END"},
        DuckCase{"get_path_brackets", "SELECT GET_PATH(v, '[\"x y\"].a'), GET_PATH(v, '')", D::Generic,
                 "SELECT v -> '$.\"x y\".a', v -> '$.'"},
        DuckCase{"table_generator", "SELECT * FROM TABLE(GENERATOR(ROWCOUNT => 5, ROWCOUNT => 7))",
                 D::Generic, "SELECT * FROM RANGE(7)"},
        DuckCase{"comma_unnest_joins", "SELECT * FROM a, b, UNNEST(x), c", D::Generic,
                 "SELECT * FROM a, b, c JOIN UNNEST(x) ON TRUE"},
        DuckCase{"json_arrow_operand_in_parens", "SELECT j -> 'a' = 1", D::Generic,
                 "SELECT (j -> '$.a') = 1"},
        DuckCase{"unlisted_name_kept", "SELECT my_func(x)", D::Generic, "SELECT MY_FUNC(x)"},
        DuckCase{"name_with_trailing_underscore", "SELECT NVL_(x, 0)", D::Generic, "SELECT NVL_(x, 0)"}));

INSTANTIATE_TEST_SUITE_P(
    Aggregates, DuckdbTransform,
    ::testing::Values(DuckCase{"percentile_cont", "SELECT PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x)",
                               D::Generic, "SELECT QUANTILE_CONT(x, 0.5 ORDER BY x NULLS FIRST)"},
                      DuckCase{"max_by_keeps_filter", "SELECT MAX_BY(a, b) FILTER (WHERE c)", D::Generic,
                               "SELECT ARG_MAX(a, b) FILTER(WHERE c)"},
                      DuckCase{"string_agg_distinct", "SELECT STRING_AGG(DISTINCT x, ',')", D::Generic,
                               "SELECT LISTAGG(DISTINCT x, ',')"},
                      DuckCase{"group_concat_distinct", "SELECT GROUP_CONCAT(DISTINCT x)", D::Generic,
                               "SELECT LISTAGG(DISTINCT x, ',')"},
                      DuckCase{"boolxor_agg", "SELECT BOOLXOR_AGG(flag)", D::Generic,
                               "SELECT COUNT_IF(CAST(flag AS BOOLEAN)) = 1"}));

// Texts that the rewrites build from templates keep what the arguments
// hold: quotes and backslashes survive writing and parsing again.
TEST(DuckdbTemplates, ArgumentsKeepQuotesAndBackslashes) {
  const std::string out =
      to_duckdb(DuckCase{"minhash", "SELECT MINHASH(3, 'it''s \\ here')", D::Generic, ""});
  EXPECT_NE(out.find("FROM (SELECT LIST('it''s \\ here') AS vals), RANGE(0, 3) AS t(seed)"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.rfind("SELECT (SELECT ", 0), 0u) << out;
}

// ------------------------------------------------------------ pieces

TEST(DuckdbFormatTokens, ConvertsTheLongestToken) {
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
      {"TZH:TZM", "%z:"},
      {"\xC3\xA9YY", "\xC3\xA9%y"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(convert_format_tokens(in), out) << in;
}

TEST(DuckdbJsonPath, BracketedKeysBecomeDottedMembers) {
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
  EXPECT_EQ(sql(make_hash_fraction(make_column("s"))), "(ABS(HASH(s)) % 1000000) / 1000000.0");
  EXPECT_EQ(sql(make_length_is_zero(make_column("c"))), "LENGTH(c) = 0");
  Expression shift = make_binary<Kind::BitwiseLeftShift>(make_column("a"), make_column("b"));
  EXPECT_EQ(sql(parenthesize_shift_operand(shift)), "(a << b)");
  Expression sum = make_binary<Kind::Add>(make_column("a"), make_column("b"));
  EXPECT_EQ(sql(parenthesize_shift_operand(sum)), "a + b");
}

// Calls and constructs of other dialects that DuckDB spells otherwise or
// cannot express: the sound DuckDB form, or the report naming the construct.
INSTANTIATE_TEST_SUITE_P(
    OtherDialectsCalls, DuckdbTransform,
    ::testing::Values(
        // MariaDB's INTERVAL(n, n1, ...) counts the bounds n reaches; -1 for NULL.
        DuckCase{"interval_index", "SELECT INTERVAL(x, 1, 10) AS v", D::MySQL,
                 "SELECT CASE WHEN x IS NULL THEN -1 WHEN x < 1 THEN 0 WHEN x < 10 THEN 1 ELSE 2 END AS v"},
        DuckCase{"interval_with_unit_stays", "SELECT INTERVAL (1 + 2) DAY", D::MySQL,
                 "SELECT INTERVAL (1 + 2) DAY"},
        // DuckDB's // of a decimal divides exactly: an operand known to be
        // fractional takes the quotient of a multiple of the divisor.
        DuckCase{"int_div_of_decimals", "SELECT 7.5 DIV 2, CAST(x AS DECIMAL(10, 2)) DIV (b + 0.5)", D::MySQL,
                 "SELECT ROUND((7.5 - 7.5 % 2) // 2), ROUND((CAST(x AS DECIMAL(10, 2)) - CAST(x AS "
                 "DECIMAL(10, 2)) % "
                 "(b + 0.5)) // (b + 0.5))"},
        DuckCase{"int_div_of_integers_and_unknowns", "SELECT 7 DIV 2, a DIV b", D::MySQL,
                 "SELECT 7 // 2, a // b"},
        DuckCase{"encode_hex", "SELECT encode(b, 'hex')", D::PostgreSQL, "SELECT LOWER(HEX(b))"},
        // DuckDB casts only escaped ASCII text to bytes; ENCODE gives the bytes
        // of any text. A literal with a backslash keeps its cast.
        DuckCase{"text_literal_to_bytes",
                 "SELECT CAST('Zoë' AS BYTEA), CAST('abc' AS BYTEA), CAST('é\\x' AS BYTEA)", D::PostgreSQL,
                 "SELECT ENCODE('Zoë'), CAST('abc' AS BLOB), CAST('é\\x' AS BLOB)"},
        DuckCase{"encode_with_a_key", "SELECT ENCODE(s, 'key')", D::MySQL,
                 "Unsupported: MariaDB's ENCODE (a cipher) is not supported in duckdb"},
        DuckCase{"clickhouse_date_calls", "SELECT toDate(ts), toYear(d), toMonth(d), toStartOfMonth(t)",
                 D::ClickHouse,
                 "SELECT CAST(ts AS DATE), EXTRACT(YEAR FROM d), EXTRACT(MONTH FROM d), "
                 "CAST(DATE_TRUNC('MONTH', t) AS DATE)"},
        DuckCase{"transform_lambda", "SELECT TRANSFORM(xs, x -> x + 1)", D::Spark,
                 "SELECT LIST_TRANSFORM(xs, x -> x + 1)"},
        DuckCase{"transform_index_lambda", "SELECT TRANSFORM(xs, (x, i) -> x + i)", D::Spark,
                 "Unsupported: TRANSFORM with an index parameter is not supported in duckdb"},
        DuckCase{"json_arrayagg_null_on_null", "SELECT JSON_ARRAYAGG(f ORDER BY g NULL ON NULL)",
                 D::PostgreSQL, "SELECT TO_JSON(LIST(f ORDER BY g))"},
        DuckCase{"json_arrayagg_absent_on_null_filtered",
                 "SELECT JSON_ARRAYAGG(f ORDER BY g ABSENT ON NULL) FILTER (WHERE g > 1)", D::PostgreSQL,
                 "SELECT TO_JSON(LIST(f ORDER BY g) FILTER(WHERE (g > 1) AND (NOT f IS NULL)))"},
        DuckCase{
            "json_arrayagg_default_nulls", "SELECT JSON_ARRAYAGG(f)", D::MySQL,
            "Unsupported: JSON_ARRAYAGG without NULL ON NULL or ABSENT ON NULL (whether it keeps NULLs) is "
            "not supported in duckdb"},
        DuckCase{"json_table", "SELECT * FROM JSON_TABLE(d, '$[*]' COLUMNS (id INT PATH '$.id')) AS j",
                 D::MySQL, "Unsupported: JSON_TABLE is not supported in duckdb"},
        DuckCase{"xmlelement", "SELECT XMLELEMENT(NAME c, x)", D::PostgreSQL,
                 "Unsupported: XMLELEMENT is not supported in duckdb"},
        DuckCase{"transform_script", "SELECT TRANSFORM(a) USING 'cat' AS (b STRING) FROM t", D::Hive,
                 "Unsupported: TRANSFORM ... USING a script is not supported in duckdb"},
        DuckCase{"with_fill", "SELECT d FROM t ORDER BY d WITH FILL FROM 1 TO 5", D::ClickHouse,
                 "Unsupported: ORDER BY ... WITH FILL is not supported in duckdb"},
        DuckCase{"index_prefix", "CREATE INDEX i ON t (name(10), (lower(f)))", D::MySQL,
                 "Unsupported: the index key prefix name(10) is not supported in duckdb"}));

// SQLite's typeof names storage classes and its upper/lower fold ASCII only.
INSTANTIATE_TEST_SUITE_P(
    SqliteMeanings, DuckdbTransform,
    ::testing::Values(
        DuckCase{
            "typeof_storage_class", "SELECT typeof(x)", D::SQLite,
            "SELECT CASE WHEN x IS NULL THEN 'null' WHEN TYPEOF(x) IN ('TINYINT', 'SMALLINT', 'INTEGER', "
            "'BIGINT', 'HUGEINT', 'UTINYINT', 'USMALLINT', 'UINTEGER', 'UBIGINT', 'UHUGEINT', 'BOOLEAN') "
            "THEN "
            "'integer' WHEN TYPEOF(x) IN ('FLOAT', 'DOUBLE') OR TYPEOF(x) LIKE 'DECIMAL%' THEN 'real' WHEN "
            "TYPEOF(x) = 'BLOB' THEN 'blob' ELSE 'text' END"},
        DuckCase{"typeof_of_duckdb_kept", "SELECT typeof(x)", D::DuckDB, "SELECT TYPEOF(x)"},
        DuckCase{"ascii_upper_lower", "SELECT upper(a), lower(b)", D::SQLite,
                 "SELECT TRANSLATE(a, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'), "
                 "TRANSLATE(b, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"},
        DuckCase{"upper_of_postgres_kept", "SELECT upper(a)", D::PostgreSQL, "SELECT UPPER(a)"}));

}  // namespace
}  // namespace tarnwick
