// BigQuery clock differences, parsing, regular expressions, series and
// ClickHouse's numeric guards given to the entry directly, for the forms
// the BigQuery reader never hands it. The calls the reader leaves to the
// scalar normalizer, through transpile, are the cases of
// tests/data/cases/normalization_last_scalar_calls.txt.
#include <gtest/gtest.h>

#include <string>

#include "dialects/mod.h"
#include "expressions/nodes/operators_clauses.h"
#include "generator/core/generator.h"
#include "normalization/other_scalar.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using D = DialectType;
// Source dialect of the cases below, apart from the two "other_source" rows. Those read Snowflake,
// to show that the call comes back in its own form when the source is not BigQuery.
constexpr D kBq = D::BigQuery;

// The entry given one call directly: `args` are parsed as the arguments of
// a generic call, which is then renamed to `name`.
std::string entry(std::string_view name, std::string_view args, D read, D write, bool strict) {
  // The placeholder name gets the argument text parsed without the real function name taking part.
  // An empty `args` gives "_F()", a call with no arguments.
  auto parsed = test_support::parse_expr("_F(" + std::string(args) + ")");
  // Failures are returned as text, so a row that does not parse shows up as an ordinary mismatch
  // carrying the message.
  if (!parsed.ok()) return "parse error: " + parsed.error().to_string();
  Expression call = std::move(*parsed);
  // This needs the parse to have produced a plain Function node. The name is set byte for byte, so
  // "round" reaches the entry in lower case.
  call.get<Kind::Function>().name = std::string(name);
  auto out = normalize_other_scalar_function(std::move(call), read, write, strict);
  // A refusal is a result that rows can expect. It carries no prefix, so `expected` has to hold
  // the complete message, from "Unsupported:" to the dialect name.
  if (!out.ok()) return out.error().to_string();
  auto text = generate_sql(dialect_for_type(write), *out);
  return text.ok() ? *text : "generate error: " + text.error().to_string();
}

// Rows fill this by position, and neighbouring fields share a type, so swapping `name` and `args`,
// or `read` and `write`, would still compile.
struct EntryCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // and underscores.
  const char* label;
  const char* name;
  const char* args;
  D read;
  D write;
  // Either the SQL in the target's spelling or the full text of the refusal.
  const char* expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EntryCase. Without it a parameter would print as raw bytes, pointer values included.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.label; }

class LastScalarArms : public ::testing::TestWithParam<EntryCase> {};

TEST_P(LastScalarArms, RewriteTheCall) {
  const EntryCase& c = GetParam();
  // Strict mode is fixed here, so the out-of-range years give errors. As a trace, TIMESTAMP_DIFF
  // with "a, b, 7" for Trino is parsed as _F(a, b, 7) and renamed. The entry takes the unit 7 as
  // DAY and swaps the operands, which gives DATE_DIFF('DAY', b, a).
  EXPECT_EQ(entry(c.name, c.args, c.read, c.write, true), c.expected) << c.name << "(" << c.args << ")";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Arms, LastScalarArms,
    ::testing::Values(
        EntryCase{"round_without_arguments_rebuilt", "round", "", kBq, D::ClickHouse, "round()"},
        // DateTime64 holds the years 1900 to 2299.
        EntryCase{"timestamp_year_1900_kept", "TIMESTAMP", "'1900-01-01'", kBq, D::ClickHouse, "toDateTime64('1900-01-01', 6, 'UTC')"},
        EntryCase{"timestamp_year_2299_kept", "TIMESTAMP", "'2299-12-31'", kBq, D::ClickHouse, "toDateTime64('2299-12-31', 6, 'UTC')"},
        EntryCase{"timestamp_year_2300_refused", "TIMESTAMP", "'2300-01-01'", kBq, D::ClickHouse,
                  "Unsupported: BigQuery TIMESTAMP literal is outside ClickHouse DateTime64's 1900-2299 range is not supported in clickhouse"},
        EntryCase{"timestamp_plus_sign_counts_as_digit", "TIMESTAMP", "'+199-01-01'", kBq, D::ClickHouse,
                  "Unsupported: BigQuery TIMESTAMP literal is outside ClickHouse DateTime64's 1900-2299 range is not supported in clickhouse"},
        EntryCase{"timestamp_no_year_kept", "TIMESTAMP", "'abcd'", kBq, D::ClickHouse, "toDateTime64('abcd', 6, 'UTC')"},
        EntryCase{"diff_two_arguments_rebuilt", "TIMESTAMP_DIFF", "a, b", kBq, D::DuckDB, "TIMESTAMP_DIFF(a, b)"},
        EntryCase{"trunc_one_argument_rebuilt", "DATETIME_TRUNC", "x", kBq, D::DuckDB, "DATETIME_TRUNC(x)"},
        EntryCase{"diff_number_unit_is_day", "TIMESTAMP_DIFF", "a, b, 7", kBq, D::Trino, "DATE_DIFF('DAY', b, a)"},
        EntryCase{"datetime_trunc_timestamp_literal_plain", "DATETIME_TRUNC", "TIMESTAMP '2024-01-01 10:00:00', 'DAY'", kBq,
                  D::DuckDB, "DATE_TRUNC('DAY', CAST('2024-01-01 10:00:00' AS TIMESTAMP))"},
        EntryCase{"timestamp_trunc_timestamp_literal_zoned", "TIMESTAMP_TRUNC", "TIMESTAMP '2024-01-01 10:00:00', 'DAY'", kBq,
                  D::DuckDB, "DATE_TRUNC('DAY', CAST('2024-01-01 10:00:00' AS TIMESTAMPTZ))"},
        EntryCase{"parse_datetime_three_arguments_rebuilt", "PARSE_DATETIME", "f, s, z", kBq, D::DuckDB, "PARSE_DATETIME(f, s, z)"},
        EntryCase{"format_timestamp_three_arguments_rebuilt", "FORMAT_TIMESTAMP", "f, s, z", kBq, D::DuckDB, "FORMAT_TIMESTAMP(f, s, z)"},
        EntryCase{"epoch_without_argument_rebuilt", "TIMESTAMP_MILLIS", "", kBq, D::DuckDB, "TIMESTAMP_MILLIS()"},
        EntryCase{"epoch_every_target", "TIMESTAMP_MILLIS", "x", kBq, D::Snowflake, "TO_TIMESTAMP(x, 3)"},
        EntryCase{"regexp_extract_other_source_rebuilt", "REGEXP_EXTRACT", "s, 'a(b)'", D::Snowflake, D::DuckDB,
                  "REGEXP_EXTRACT(s, 'a(b)')"},
        EntryCase{"regexp_extract_all_one_argument_rebuilt", "REGEXP_EXTRACT_ALL", "s", kBq, D::DuckDB, "REGEXP_EXTRACT_ALL(s)"},
        EntryCase{"regexp_extract_all_snowflake_group", "REGEXP_EXTRACT_ALL", "s, 'a(b)'", kBq, D::Snowflake,
                  "REGEXP_EXTRACT_ALL(s, 'a(b)', 1, 1, 'c', 1)"},
        EntryCase{"generate_date_array_postgres_step", "GENERATE_DATE_ARRAY", "a, b", kBq, D::PostgreSQL,
                  "GENERATE_SERIES(a, b, INTERVAL '1 DAY')"},
        EntryCase{"array_concat_agg_snowflake", "ARRAY_CONCAT_AGG", "x", kBq, D::Snowflake, "ARRAY_FLATTEN(ARRAY_AGG(x))"},
        EntryCase{"percentile_cont_duckdb", "PERCENTILE_CONT", "x, 0.5, y", kBq, D::DuckDB, "QUANTILE_CONT(x, 0.5)"},
        EntryCase{"percentile_cont_other_source_rebuilt", "PERCENTILE_CONT", "x, 0.5", D::Snowflake, D::DuckDB,
                  "PERCENTILE_CONT(x, 0.5)"},
        EntryCase{"json_value_array_bare_dollar_path", "JSON_VALUE_ARRAY", "j, '$'", kBq, D::Snowflake,
                  "TRANSFORM(GET_PATH(PARSE_JSON(j), ''), x -> CAST(x AS VARCHAR))"},
        EntryCase{"json_value_array_one_argument_rebuilt", "JSON_VALUE_ARRAY", "j", kBq, D::Snowflake, "JSON_VALUE_ARRAY(j)"}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

}  // namespace
}  // namespace tarnwick
