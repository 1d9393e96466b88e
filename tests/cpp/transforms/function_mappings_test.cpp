// Calls that the target spells otherwise, between popular pairs: each case
// is read in one dialect and written for another through the public
// transpile entry; a case that expects a refusal runs under raise.
#include <gtest/gtest.h>

#include <string>

#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;

using Mapping = dialect_cases::PairCase;

// Holds no state of its own: a case is wholly its Mapping, written as name, dialect read, dialect
// written, source SQL and expected text. The name becomes part of the test's name, so it must be
// unique within its suite and made of letters, digits and underscores.
class FunctionMappings : public ::testing::TestWithParam<Mapping> {};

// The expected text does two jobs: it is compared with the result, and level_for picks the error
// level from it. A refusal is therefore written as its full "Unsupported: ..." message in the
// place of the SQL, and a change to the wording of a message fails its case.
TEST_P(FunctionMappings, WritesTheTargetForm) {
  const Mapping& m = GetParam();
  EXPECT_EQ(dialect_cases::transpiled(m.sql, m.read, m.write, dialect_cases::level_for(m.expected)),
            m.expected);
}

// The form is chosen from the count's sign and size, so the count must be a literal other than
// zero. For 'a.b.c' and 2, the slice [1:2] of {a,b,c} joins to 'a.b'. For -2 the text is reversed
// to 'c.b.a', its first two fields give 'c.b', and reversing again gives 'b.c'; this turns the
// delimiter round too, so one of several characters is refused. In SQLite, 'a@b@c' is trimmed of
// every trailing character but '@' to 'a@b@', and removing that from the text leaves 'c'.
INSTANTIATE_TEST_SUITE_P(
    SubstringIndex, FunctionMappings,
    ::testing::Values(
        Mapping{"one_field_either_end", D::MySQL, D::PostgreSQL,
                "SELECT SUBSTRING_INDEX(e, '@', -1), SUBSTRING_INDEX(e, '@', 1)",
                "SELECT SPLIT_PART(e, '@', -1), SPLIT_PART(e, '@', 1)"},
        Mapping{"fields_from_the_start", D::MySQL, D::PostgreSQL, "SELECT SUBSTRING_INDEX(e, '.', 2)",
                "SELECT ARRAY_TO_STRING((STRING_TO_ARRAY(e, '.'))[1:2], '.')"},
        Mapping{"fields_from_the_end", D::MySQL, D::PostgreSQL, "SELECT SUBSTRING_INDEX(e, '.', -2)",
                "SELECT REVERSE(ARRAY_TO_STRING((STRING_TO_ARRAY(REVERSE(e), '.'))[1:2], '.'))"},
        Mapping{"duckdb_one_field", D::MySQL, D::DuckDB, "SELECT SUBSTRING_INDEX(e, '@', -1)",
                "SELECT SPLIT_PART(e, '@', -1)"},
        // SQLite finds the text after the last one-character delimiter as what
        // RTRIM of every other character leaves.
        Mapping{"sqlite_one_field_either_end", D::MySQL, D::SQLite,
                "SELECT SUBSTRING_INDEX(e, '@', -1), SUBSTRING_INDEX(e, '@', 1)",
                "SELECT REPLACE(e, RTRIM(e, REPLACE(e, '@', '')), ''), CASE WHEN INSTR(e, '@') > 0 THEN "
                "SUBSTR(e, 1, INSTR(e, '@') - 1) ELSE e END"},
        Mapping{
            "sqlite_count_not_a_literal", D::MySQL, D::SQLite, "SELECT SUBSTRING_INDEX(e, '@', n)",
            "Unsupported: SUBSTRING_INDEX other than one field by a literal delimiter is not supported in "
            "sqlite"},
        Mapping{
            "count_not_a_literal", D::MySQL, D::PostgreSQL, "SELECT SUBSTRING_INDEX(e, '@', n)",
            "Unsupported: SUBSTRING_INDEX with a count that is not a non-zero literal is not supported in "
            "postgresql"},
        Mapping{
            "count_zero", D::MySQL, D::PostgreSQL, "SELECT SUBSTRING_INDEX(e, '@', 0)",
            "Unsupported: SUBSTRING_INDEX with a count that is not a non-zero literal is not supported in "
            "postgresql"},
        Mapping{
            "empty_delimiter", D::MySQL, D::DuckDB, "SELECT SUBSTRING_INDEX(e, '', 1)",
            "Unsupported: SUBSTRING_INDEX with a delimiter that is not a non-empty literal is not supported "
            "in duckdb"},
        Mapping{"from_the_end_by_a_long_delimiter", D::MySQL, D::PostgreSQL,
                "SELECT SUBSTRING_INDEX(e, '::', -2)",
                "Unsupported: SUBSTRING_INDEX counting fields from the end by a delimiter of several "
                "characters is not supported in postgresql"}));

// SPLIT_PART counts from 1 and SAFE_OFFSET from 0, so part 2 reads offset 1, and part -1 reads
// offset 0 of the reversed array. A part past the end, such as part 2 of 'a', makes SAFE_OFFSET
// give NULL; COALESCE turns that into an empty text, while the IF keeps NULL for a NULL input. A
// format with time fields gives FORMAT_TIMESTAMP, one of date fields alone FORMAT_DATE, and a
// literal percent sign is doubled. One field without a counterpart, such as FF3, refuses the whole
// call. SAFE_CAST gives NULL for text that is no number, as TRY_TO_NUMBER does.
INSTANTIATE_TEST_SUITE_P(
    SnowflakeToBigQuery, FunctionMappings,
    ::testing::Values(
        Mapping{"date_format", D::Snowflake, D::BigQuery, "SELECT TO_VARCHAR(d, 'YYYY-MM-DD')",
                "SELECT FORMAT_DATE('%Y-%m-%d', d)"},
        Mapping{"time_format_quoted_text_and_percent", D::Snowflake, D::BigQuery,
                "SELECT TO_CHAR(ts, 'yyyy-mm-dd\"T\"hh24:mi:ss %')",
                "SELECT FORMAT_TIMESTAMP('%Y-%m-%dT%H:%M:%S %%', ts)"},
        Mapping{"month_and_day_names", D::Snowflake, D::BigQuery, "SELECT TO_VARCHAR(d, 'DY, DD MON YYYY')",
                "SELECT FORMAT_DATE('%a, %d %b %Y', d)"},
        Mapping{"unmapped_format_token", D::Snowflake, D::BigQuery, "SELECT TO_VARCHAR(ts, 'HH24:MI:SS.FF3')",
                "Unsupported: TO_VARCHAR with a format that is not a literal of date and time fields is not "
                "supported in bigquery"},
        Mapping{"number_format", D::Snowflake, D::BigQuery, "SELECT TO_VARCHAR(n, '999.99')",
                "Unsupported: TO_VARCHAR with a format that is not a literal of date and time fields is not "
                "supported in bigquery"},
        // TRY_TO_NUMBER reads NUMBER(38, 0): the value rounded.
        Mapping{"try_to_number", D::Snowflake, D::BigQuery, "SELECT TRY_TO_NUMBER(s)",
                "SELECT ROUND(SAFE_CAST(s AS NUMERIC))"},
        Mapping{"try_to_number_with_scale", D::Snowflake, D::BigQuery, "SELECT TRY_TO_NUMBER(s, 10, 2)",
                "Unsupported: TRY_TO_NUMBER with a format, precision or scale is not supported in bigquery"},
        Mapping{"split_part", D::Snowflake, D::BigQuery, "SELECT SPLIT_PART(s, ',', 2)",
                "SELECT COALESCE(SPLIT(s, ',')[SAFE_OFFSET(1)], IF(s IS NULL, NULL, ''))"},
        Mapping{"split_part_from_the_end", D::Snowflake, D::BigQuery, "SELECT SPLIT_PART(s, ',', -1)",
                "SELECT COALESCE(ARRAY_REVERSE(SPLIT(s, ','))[SAFE_OFFSET(0)], IF(s IS NULL, NULL, ''))"},
        Mapping{"split_part_zero_is_the_first", D::Snowflake, D::BigQuery, "SELECT SPLIT_PART(s, ',', 0)",
                "SELECT COALESCE(SPLIT(s, ',')[SAFE_OFFSET(0)], IF(s IS NULL, NULL, ''))"},
        Mapping{"split_part_part_not_a_literal", D::Snowflake, D::BigQuery, "SELECT SPLIT_PART(s, ',', i)",
                "Unsupported: SPLIT_PART with a delimiter or part that is not a literal is not supported in "
                "bigquery"}));

// Spark's collect functions skip NULLs and give an empty array when nothing is left; PostgreSQL's
// ARRAY_AGG keeps NULLs and gives NULL over no rows. So 1, NULL, 2 needs the FILTER to become
// {1,2}, and a group of NULLs alone needs the COALESCE to become '{}'. A filter already there is
// joined by AND, not replaced. The other way round, 1 and NULL are collected as two structs, and
// TRANSFORM takes v out of each to give [1, NULL]. COLLECT_LIST promises no order, so an ordered
// list is refused.
INSTANTIATE_TEST_SUITE_P(
    Collections, FunctionMappings,
    ::testing::Values(
        Mapping{"spark_collect_list", D::Spark, D::PostgreSQL, "SELECT collect_list(x) FROM t",
                "SELECT COALESCE(ARRAY_AGG(x) FILTER(WHERE NOT x IS NULL), '{}') FROM t"},
        Mapping{"spark_collect_set_keeps_its_filter", D::Spark, D::PostgreSQL,
                "SELECT collect_set(x) FILTER (WHERE y > 1) FROM t",
                "SELECT COALESCE(ARRAY_AGG(DISTINCT x) FILTER(WHERE y > 1 AND NOT x IS NULL), '{}') FROM t"},
        // DuckDB's LIST keeps NULLs; each value rides in a struct that is never NULL.
        Mapping{"duckdb_list", D::DuckDB, D::Spark, "SELECT list(t) FROM x",
                "SELECT TRANSFORM(COLLECT_LIST(NAMED_STRUCT('v', t)), e -> e.v) FROM x"},
        Mapping{"duckdb_list_distinct", D::DuckDB, D::Spark, "SELECT list(DISTINCT t) FROM x",
                "SELECT TRANSFORM(COLLECT_SET(NAMED_STRUCT('v', t)), e -> e.v) FROM x"},
        Mapping{"duckdb_list_ordered", D::DuckDB, D::Spark, "SELECT list(t ORDER BY t) FROM x",
                "Unsupported: LIST with ORDER BY or LIMIT is not supported in spark"}));

// ADD_MONTHS(d, 3) from 28 February at 10:00 in a common year: the next day is the 1st, so the
// first branch runs; 28 May is cut to 1 May, a month on and a day back is 31 May, and the last
// term restores 10:00. ROWNUM < 10 becomes LIMIT 9 and leaves the AND chain. ROWNUM = 1 is LIMIT
// 1, but ROWNUM = 2 matches no row, since the number moves on only when a row is accepted. Under
// OR, rows with a = 1 pass beyond the limit; over COUNT(*), LIMIT would cut the single result row
// instead of the rows counted.
INSTANTIATE_TEST_SUITE_P(
    OracleToPostgres, FunctionMappings,
    ::testing::Values(
        // d + n months stops at a shorter month's last day, as ADD_MONTHS does;
        // from a month's last day ADD_MONTHS lands on the new month's last day.
        Mapping{
            "add_months", D::Oracle, D::PostgreSQL, "SELECT ADD_MONTHS(d, 3) FROM t",
            "SELECT CASE WHEN EXTRACT(DAY FROM d + INTERVAL '1 DAY') = 1 THEN DATE_TRUNC('month', d + "
            "INTERVAL '3 MONTH') + INTERVAL '1 MONTH' - INTERVAL '1 DAY' + (d - DATE_TRUNC('day', d)) ELSE "
            "d + INTERVAL '3 MONTH' END FROM t"},
        Mapping{
            "add_months_by_a_column", D::Oracle, D::PostgreSQL, "SELECT ADD_MONTHS(d, n) FROM t",
            "SELECT CASE WHEN EXTRACT(DAY FROM d + INTERVAL '1 DAY') = 1 THEN DATE_TRUNC('month', d + "
            "INTERVAL '1 MONTH' * n) + INTERVAL '1 MONTH' - INTERVAL '1 DAY' + (d - DATE_TRUNC('day', d)) "
            "ELSE d + INTERVAL '1 MONTH' * n END FROM t"},
        Mapping{"rownum_at_most", D::Oracle, D::PostgreSQL, "SELECT * FROM t WHERE ROWNUM <= 10",
                "SELECT * FROM t LIMIT 10"},
        Mapping{"rownum_below_beside_a_condition", D::Oracle, D::PostgreSQL,
                "SELECT a FROM t WHERE a > 1 AND ROWNUM < 10 AND b = 2",
                "SELECT a FROM t WHERE a > 1 AND b = 2 LIMIT 9"},
        Mapping{"rownum_first_row_written_backwards", D::Oracle, D::PostgreSQL,
                "SELECT a FROM t WHERE 1 = ROWNUM", "SELECT a FROM t LIMIT 1"},
        Mapping{"rownum_in_a_subquery", D::Oracle, D::PostgreSQL,
                "SELECT COUNT(*) FROM (SELECT a FROM t WHERE ROWNUM <= 3) s",
                "SELECT COUNT(*) FROM (SELECT a FROM t LIMIT 3) s"},
        // ROWNUM counts the rows before ORDER BY and aggregation see them.
        Mapping{"rownum_with_order_by", D::Oracle, D::PostgreSQL,
                "SELECT a FROM t WHERE ROWNUM <= 3 ORDER BY a",
                "Unsupported: ROWNUM outside a row limit of a plain query is not supported in postgresql"},
        Mapping{"rownum_under_an_aggregate", D::Oracle, D::PostgreSQL,
                "SELECT COUNT(*) FROM t WHERE ROWNUM <= 3",
                "Unsupported: ROWNUM outside a row limit of a plain query is not supported in postgresql"},
        Mapping{"rownum_projected", D::Oracle, D::PostgreSQL, "SELECT ROWNUM, a FROM t",
                "Unsupported: ROWNUM outside a row limit of a plain query is not supported in postgresql"},
        Mapping{"rownum_equal_to_two", D::Oracle, D::PostgreSQL, "SELECT a FROM t WHERE ROWNUM = 2",
                "Unsupported: ROWNUM outside a row limit of a plain query is not supported in postgresql"},
        Mapping{"rownum_under_or", D::Oracle, D::PostgreSQL, "SELECT a FROM t WHERE ROWNUM <= 2 OR a = 1",
                "Unsupported: ROWNUM outside a row limit of a plain query is not supported in postgresql"}));

// In BigQuery the alias is the element; in Snowflake it names a row of FLATTEN, whose element sits
// in the fifth column. So item becomes item.value and item.id becomes GET_PATH(item.value, 'id'),
// each with an alias that keeps the output column's name. The alias list goes by position: WITH
// OFFSET AS pos renames the index column to pos and the value column to item, which is why the
// field is then read from item.item.
INSTANTIATE_TEST_SUITE_P(
    BigQueryUnnestToSnowflake, FunctionMappings,
    ::testing::Values(
        Mapping{"element_fields", D::BigQuery, D::Snowflake,
                "SELECT item.id, item.name AS n FROM t, UNNEST(items) AS item WHERE item.id > 1",
                "SELECT GET_PATH(item.value, 'id') AS id, GET_PATH(item.value, 'name') AS n FROM t, "
                "TABLE(FLATTEN(INPUT => items)) AS item(seq, key, path, index, value, this) WHERE "
                "GET_PATH(item.value, 'id') > 1"},
        Mapping{"the_element_itself", D::BigQuery, D::Snowflake, "SELECT item FROM t, UNNEST(items) AS item",
                "SELECT item.value AS item FROM t, TABLE(FLATTEN(INPUT => items)) AS item(seq, key, path, "
                "index, value, this)"},
        Mapping{"with_offset", D::BigQuery, D::Snowflake,
                "SELECT item.id, pos FROM t, UNNEST(items) AS item WITH OFFSET AS pos",
                "SELECT GET_PATH(item.item, 'id') AS id, pos FROM t, TABLE(FLATTEN(INPUT => items)) AS "
                "item(seq, key, path, pos, item, this)"},
        // FLATTEN's own columns stay columns.
        Mapping{
            "flatten_columns_kept", D::BigQuery, D::Snowflake,
            "SELECT x.index FROM t CROSS JOIN UNNEST(t.items) AS x",
            "SELECT x.index FROM t CROSS JOIN TABLE(FLATTEN(INPUT => t.items)) AS x(seq, key, path, index, "
            "value, this)"}));

// Under ignore a refused call stays as the source wrote it: nothing of the
// statement is lost.
TEST(FunctionMappingsRefused, KeptUnderIgnore) {
  // In the last row WHERE ROWNUM <= 2 could be a LIMIT by itself, but the projected ROWNUM refuses
  // the query, so the filter must stay too and not be half rewritten.
  const Mapping kept[] = {
      // PostgreSQL has no SUBSTRING_INDEX: the call is kept after its note.
      {"substring_index", D::MySQL, D::PostgreSQL, "SELECT SUBSTRING_INDEX(e, '@', n) FROM t",
       "SELECT /* the function SUBSTRING_INDEX */ SUBSTRING_INDEX(e, '@', n) FROM t"},
      {"split_part", D::Snowflake, D::BigQuery, "SELECT SPLIT_PART(s, ',', i) FROM t",
       "SELECT SPLIT_PART(s, ',', i) FROM t"},
      {"rownum", D::Oracle, D::PostgreSQL, "SELECT ROWNUM, a FROM t WHERE ROWNUM <= 2",
       "SELECT ROWNUM, a FROM t WHERE ROWNUM <= 2"},
  };
  for (const Mapping& m : kept) {
    // The level is given outright, as these expected texts are SQL and not refusals. A failed row
    // is told by its name and the loop goes on to the next.
    EXPECT_EQ(dialect_cases::transpiled(m.sql, m.read, m.write, ErrorLevel::Ignore), m.expected) << m.name;
  }
}

}  // namespace
}  // namespace tarnwick
