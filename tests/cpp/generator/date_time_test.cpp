// Date-format conversions and the emitters that parse texts into points in
// time or turn epoch numbers into timestamps.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "expressions/nodes/conversion_functions.h"
#include "generator/core/records.h"
#include "generator/expressions/date_formats.h"
#include "support.h"
#include "transforms/exasol/date_format.h"

namespace tarnwick::gen_test {
namespace {

TEST(GeneratorDateFormats, StrftimeConverters) {
  struct Case {
    // The members follow the order of the braces below. They share one type, so two swapped
    // columns would still compile and show up just as failed expectations.
    std::string format, padded, unpadded, templ, tm, exasol;
  };
  // For %%Y the tokens and templ copy the first percent sign and then convert %Y, while tm and
  // Exasol keep the text whole. A percent sign at the very end is copied. The last row puts
  // multi-byte UTF-8 on both sides of %Y, so a converter that skips or splits bytes fails there.
  // When adding such rows, do not let a hex digit follow a \x escape directly: the compiler would
  // read it as part of the escape.
  std::vector<Case> cases = {
      {"", "", "", "", "", ""},
      {"%Y-%m-%d %H:%M:%S", "yyyy-MM-dd HH:mm:ss", "yyyy-M-d H:m:s", "YYYY-MM-DD HH24:MI:SS",
       "YYYY-MM-DD HH24:MI:SS", "YYYY-MM-DD HH:MI:SS"},
      {"%%Y", "%yyyy", "%yyyy", "%YYYY", "%%Y", "%%Y"},
      {"%-d/%-m", "d/M", "d/M", "FMDD/FMMM", "FMDD/FMMM", "%-d/%-m"},
      {"%I:%M %p", "%I:mm %p", "%I:m %p", "%I:MI %p", "HH12:MI %p", "H12:MI %p"},
      {"%e", "%e", "%e", "%e", "%e", "%e"},
      {"%Y%", "yyyy%", "yyyy%", "YYYY%", "YYYY%", "YYYY%"},
      {"%b %B %a %A %j", "MMM MMMM EEE EEEE DDD", "MMM MMMM EEE EEEE DDD", "Mon Month Dy Day DDD",
       "TMMon TMMonth TMDy TMDay DDD", "MON MONTH DY DAY DDD"},
      {"%u %U %W %V %G %z %Z", "%u %U %W %V %G %z %Z", "%u %U %W %V %G %z %Z", "%u %U %W %V %G %z %Z",
       "D WW %W %V %G OF TZ", "ID UW UW IW IYYY Z %Z"},
      {"%S.%f", "ss.SSSSSS", "s.SSSSSS", "SS.US", "SS.US", "SS.%f"},
      {"%-I %-q %-", "h %-q %-", "h %-q %-", "%-I %-q %-", "%-I %-q %-", "%-I %-q %-"},
      {"\xC3\xA9%Y\xE2\x82\xAC", "\xC3\xA9yyyy\xE2\x82\xAC", "\xC3\xA9yyyy\xE2\x82\xAC",
       "\xC3\xA9YYYY\xE2\x82\xAC", "\xC3\xA9YYYY\xE2\x82\xAC", "\xC3\xA9YYYY\xE2\x82\xAC"},
  };
  for (const auto& c : cases) {
    // The flag picks the padded numeric fields: %m gives MM with true and M with false. %Y stays
    // yyyy either way, and %-d is d either way because the code itself asks for no padding.
    EXPECT_EQ(convert_strftime_to_tokens(c.format, true), c.padded) << c.format;
    EXPECT_EQ(convert_strftime_to_tokens(c.format, false), c.unpadded) << c.format;
    // The two template converters agree on numeric fields but not on names: %b is Mon here and
    // TMMon in the tm form on the next line.
    EXPECT_EQ(convert_strftime_to_template(c.format), c.templ) << c.format;
    EXPECT_EQ(convert_strftime_to_tm_template(c.format), c.tm) << c.format;
    // Exasol's words come from the one Exasol table, which the generator reads too.
    EXPECT_EQ(convert_format_to_exasol(c.format).text, c.exasol) << c.format;
  }
}

// A backslash shields the character after it from conversion. In %Y\%m the year becomes yyyy but
// %m is left as it stands, and a backslash with nothing after it is copied. A quote after a
// backslash comes out doubled, with the backslash kept.
TEST(GeneratorDateFormats, TokensTreatBackslashes) {
  struct Case {
    std::string format, tokens;
  };
  std::vector<Case> cases = {
      {"%Y\\'", "yyyy\\''"},
      {"%Y\\%m", "yyyy\\%m"},
      {"%Y\\", "yyyy\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(convert_strftime_to_tokens(c.format, true), c.tokens) << c.format;
}

// The input here is a format model such as yyyy-mm-DD, converted once to strftime codes and once
// to tokens. Matching depends on case: yyyy, mm and DD are known words, while YYYY, MM and dd pass
// through untouched, which the second and third rows pin.
TEST(GeneratorDateFormats, FormatModelConverters) {
  struct Case {
    std::string format, strftime, tokens;
  };
  std::vector<Case> cases = {
      {"", "", ""},
      {"yyyy-mm-DD hh24:mi:ss.ff3", "%Y-%m-%d %H:%M:%S.%f", "yyyy-M-d H:m:s.SSS"},
      {"YYYY-MM-DD", "YYYY-MM-%d", "YYYY-MM-d"},
      {"yyyy-mm-dd", "%Y-%m-dd", "yyyy-M-dd"},
      {"month", "%bth", "MMMth"},
      {"mmmm dy hh12 hh am pm tz ff ff6", "%B %a %I %H %p %p %Z %f %f", "MMMM EEE h HH a a z SSS SSS"},
      {"yy", "%y", "yy"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(convert_format_model_to_strftime(c.format), c.strftime) << c.format;
    EXPECT_EQ(convert_format_model_to_tokens(c.format), c.tokens) << c.format;
  }
}

// Builds the node directly instead of parsing SQL, so a test decides the exact format text, in
// strftime codes or in another notation. The operand defaults to column x, which is the x in the
// expected SQL.
Expression str_to_time(std::string format, Expression x = col("x")) {
  Rec<Kind::StrToTime> r;
  r.this_ = std::move(x);
  r.format = std::move(format);
  return Expression::make<Kind::StrToTime>(std::move(r));
}

// Operand and format are optional, so the emitters can be tested with either one absent, down to
// Spark's call with no arguments.
Expression str_to_unix(std::optional<Expression> x, std::optional<std::string> format) {
  Rec<Kind::StrToUnix> r;
  r.this_ = std::move(x);
  r.format = std::move(format);
  return Expression::make<Kind::StrToUnix>(std::move(r));
}

// The scale is the power of ten that divides the number into seconds: 3 for milliseconds, 6 for
// microseconds, 9 for nanoseconds. An absent scale is a state of its own, which the generic target
// writes differently from 0.
Expression unix_to_time(std::optional<std::int64_t> scale) {
  Rec<Kind::UnixToTime> r;
  r.this_ = col("x");
  r.scale = scale;
  return Expression::make<Kind::UnixToTime>(std::move(r));
}

// The SQL with ASCII keyword case lowered.
std::string lower_sql(const Expression& e, D target) {
  // Takes a copy, so that switching the keyword case off stays with this one Generator and does
  // not alter the settings that the other tests read.
  DialectSettings s = *dialect_for_type(target).settings;
  s.uppercase_keywords = false;
  Generator g(std::make_shared<const DialectSettings>(std::move(s)));
  auto r = generate_statement(g, e);
  // A failure is turned into text, so the expectation that compares it prints the reason instead
  // of the test reading a result that is not there.
  return r.ok() ? *r : "ERROR: " + r.error().to_string();
}

// A row of the three tests by target. The name is a bare pointer, so it must be a literal or other
// text that outlives the row.
struct EmitCase {
  const char* name;
  Expression e;
  D target;
  std::string sql;
};

// Sends mainly one format to many targets, so the rows differ in function name, argument order and
// format notation. BigQuery takes the format first, PostgreSQL and Oracle get template words,
// Spark and Drill get tokens. A target without a form of its own ends in STR_TO_TIME with the
// strftime text unchanged.
TEST(GeneratorDateTime, StrToTimeByTarget) {
  // The time part is a run that some targets shorten: MySQL and Trino write %H:%M:%S as %T, and
  // BigQuery also folds %Y-%m-%d into %F.
  const std::string full = "%Y-%m-%d %H:%M:%S";
  std::vector<EmitCase> cases;
  cases.push_back({"mysql", str_to_time(full), D::MySQL, "STR_TO_DATE(x, '%Y-%m-%d %T')"});
  cases.push_back({"trino", str_to_time(full), D::Trino, "DATE_PARSE(x, '%Y-%m-%d %T')"});
  cases.push_back({"athena", str_to_time(full), D::Athena, "DATE_PARSE(x, '%Y-%m-%d %T')"});
  cases.push_back({"bigquery", str_to_time(full), D::BigQuery, "PARSE_TIMESTAMP('%F %T', x)"});
  cases.push_back(
      {"postgresql", str_to_time(full), D::PostgreSQL, "TO_TIMESTAMP(x, 'YYYY-MM-DD HH24:MI:SS')"});
  cases.push_back({"oracle", str_to_time(full), D::Oracle, "TO_TIMESTAMP(x, 'YYYY-MM-DD HH24:MI:SS')"});
  cases.push_back({"spark", str_to_time(full), D::Spark, "TO_TIMESTAMP(x, 'yyyy-M-d H:m:s')"});
  cases.push_back({"databricks", str_to_time(full), D::Databricks, "TO_TIMESTAMP(x, 'yyyy-M-d H:m:s')"});
  // Drill gets the padded tokens, where Spark and Databricks above get the unpadded yyyy-M-d H:m:s
  // for the same input.
  cases.push_back({"drill", str_to_time(full), D::Drill, "TO_TIMESTAMP(x, 'yyyy-MM-dd HH:mm:ss')"});
  // Hive's cast reads its default layout by itself, so no format is written for it.
  cases.push_back({"hive default", str_to_time(full), D::Hive, "CAST(x AS TIMESTAMP)"});
  // With another layout the text goes through UNIX_TIMESTAMP, which can take a pattern and returns
  // seconds. FROM_UNIXTIME turns those into text in the default layout, which the cast can then
  // read.
  cases.push_back({"hive other", str_to_time("%d/%m/%Y"), D::Hive,
                   "CAST(FROM_UNIXTIME(UNIX_TIMESTAMP(x, 'd/M/yyyy')) AS TIMESTAMP)"});
  // The date alone counts as a default layout too, both as tokens here and as %Y-%m-%d in the
  // lower-case check at the end of the test.
  cases.push_back(
      {"hive default written as tokens", str_to_time("yyyy-MM-dd"), D::Hive, "CAST(x AS TIMESTAMP)"});
  cases.push_back({"exasol", str_to_time(full), D::Exasol, "TO_DATE(x, 'YYYY-MM-DD HH:MI:SS')"});
  cases.push_back({"snowflake", str_to_time(full), D::Snowflake, "TO_TIMESTAMP(x, '%Y-%m-%d %H:%M:%S')"});
  // CONVERT takes a style number instead of a format text; in T-SQL, style 120 is the yyyy-mm-dd
  // hh:mi:ss layout that the input spells.
  cases.push_back({"tsql", str_to_time(full), D::TSQL, "CONVERT(DATETIME2, x, 120)"});
  cases.push_back({"fabric", str_to_time(full), D::Fabric, "CONVERT(DATETIME2, x, 120)"});
  cases.push_back({"generic", str_to_time(full), D::Generic, "STR_TO_TIME(x, '%Y-%m-%d %H:%M:%S')"});
  // Kinship between dialects does not decide the form: Dune and CockroachDB get the generic call
  // although Trino and PostgreSQL have their own, while TiDB does follow MySQL.
  cases.push_back(
      {"dune is not trino here", str_to_time(full), D::Dune, "STR_TO_TIME(x, '%Y-%m-%d %H:%M:%S')"});
  cases.push_back({"tidb parses like mysql", str_to_time(full), D::TiDB, "STR_TO_DATE(x, '%Y-%m-%d %T')"});
  cases.push_back({"cockroachdb is not postgresql here", str_to_time(full), D::CockroachDB,
                   "STR_TO_TIME(x, '%Y-%m-%d %H:%M:%S')"});
  // In a token pattern a literal letter has to stand in quotes, so T becomes 'T'. Those quotes are
  // then doubled because the pattern itself sits inside an SQL string.
  cases.push_back({"drill quotes T", str_to_time("%Y-%m-%dT%H:%M:%S"), D::Drill,
                   "TO_TIMESTAMP(x, 'yyyy-MM-dd''T''HH:mm:ss')"});
  // MySQL has its own codes for numbers without a leading zero, so %-d becomes %e and %-m becomes
  // %c.
  cases.push_back({"mysql short codes", str_to_time("%-d.%-m.%Y"), D::MySQL, "STR_TO_DATE(x, '%e.%c.%Y')"});
  // A text already written as a format model passes through, since PostgreSQL's template has the
  // same form.
  cases.push_back({"postgresql format model unchanged", str_to_time("yyyy-mm-DD"), D::PostgreSQL,
                   "TO_TIMESTAMP(x, 'yyyy-mm-DD')"});
  // STRPTIME reads percent codes, so here the model is converted first: hh24 becomes %H and mi
  // becomes %M.
  cases.push_back(
      {"duckdb format model", str_to_time("yyyy-mm-DD hh24:mi"), D::DuckDB, "STRPTIME(x, '%Y-%m-%d %H:%M')"});
  // The format is data and may hold a quote. Were it not doubled, the literal would end after YYYY
  // and the rest would be read as SQL.
  cases.push_back(
      {"quote escaped", str_to_time("%Y' OR '1"), D::PostgreSQL, "TO_TIMESTAMP(x, 'YYYY'' OR ''1')"});
  // BigQuery escapes a quote with a backslash rather than by doubling, so the escaping has to
  // follow the target.
  cases.push_back(
      {"quote escaped the target's way", str_to_time("%Y'"), D::BigQuery, "PARSE_TIMESTAMP('%Y\\'', x)"});
  // Two steps in order: T is wrapped, which leaves two quotes before it and one after. Escaping
  // doubles them to four and two, and the outer pair makes five and three.
  cases.push_back({"quote escaped next to T", str_to_time("'T"), D::Drill, "TO_TIMESTAMP(x, '''''T''')"});
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.e, c.target), c.sql) << c.name;
  // The format keeps its capital Y: the case setting reaches the function name but not the
  // literal.
  EXPECT_EQ(lower_sql(str_to_time("%Y"), D::MySQL), "str_to_date(x, '%Y')");
  EXPECT_EQ(lower_sql(str_to_time("%Y-%m-%d"), D::Hive), "cast(x as timestamp)");
}

// Covers the operand and the format being absent as well as the notation that each listed target
// reads.
TEST(GeneratorDateTime, StrToUnixByTarget) {
  std::vector<EmitCase> cases;
  cases.push_back(
      {"spark without anything", str_to_unix(std::nullopt, std::nullopt), D::Spark, "UNIX_TIMESTAMP()"});
  cases.push_back(
      {"spark with format", str_to_unix(col("x"), "%Y-%m-%d"), D::Spark, "UNIX_TIMESTAMP(x, 'yyyy-M-d')"});
  cases.push_back({"duckdb", str_to_unix(col("x"), "%Y"), D::DuckDB, "EPOCH(STRPTIME(x, '%Y'))"});
  cases.push_back(
      {"duckdb without format", str_to_unix(col("x"), std::nullopt), D::DuckDB, "EPOCH(STRPTIME(x))"});
  // With no format given, Trino's text tries two readings of x. TRY turns a failed DATE_PARSE into
  // null, and COALESCE then moves on to the branch that casts x to a timestamp first. The operand
  // is therefore written twice.
  cases.push_back({"trino default format", str_to_unix(col("x"), std::nullopt), D::Trino,
                   "TO_UNIXTIME(COALESCE(TRY(DATE_PARSE(CAST(x AS VARCHAR), '%Y-%m-%d %T')), "
                   "PARSE_DATETIME(DATE_FORMAT(CAST(x AS TIMESTAMP), '%Y-%m-%d %T'), 'yyyy-MM-dd %T')))"});
  // This layout is what Hive's UNIX_TIMESTAMP assumes with one argument, so the format can be left
  // out without changing the result.
  cases.push_back({"hive default tokens left out", str_to_unix(col("x"), "yyyy-MM-dd HH:mm:ss"), D::Hive,
                   "UNIX_TIMESTAMP(x)"});
  cases.push_back({"hive other format", str_to_unix(col("x"), "%d"), D::Hive, "UNIX_TIMESTAMP(x, 'd')"});
  // Doris shares the function name with Hive but reads percent codes, so the format must not
  // become tokens.
  cases.push_back({"doris unchanged", str_to_unix(col("x"), "%Y"), D::Doris, "UNIX_TIMESTAMP(x, '%Y')"});
  cases.push_back({"generic", str_to_unix(col("x"), "%Y"), D::Generic, "STR_TO_UNIX(x, '%Y')"});
  cases.push_back({"athena is generic", str_to_unix(col("x"), std::nullopt), D::Athena, "STR_TO_UNIX(x)"});
  // The generic fallback escapes the format too, not just the targets with a form of their own.
  cases.push_back({"quote escaped", str_to_unix(col("x"), "it's"), D::MySQL, "STR_TO_UNIX(x, 'it''s')"});
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.e, c.target), c.sql) << c.name;
}

// Walks the scale through absent, 0, 3, 6, 9 and a negative value. Targets with a function for a
// unit use it, and several others divide by a power of ten to reach seconds.
TEST(GeneratorDateTime, UnixToTimeByTarget) {
  std::vector<EmitCase> cases;
  const auto none = std::optional<std::int64_t>();
  cases.push_back({"generic absent", unix_to_time(none), D::Generic, "TO_TIMESTAMP(x)"});
  cases.push_back({"generic zero", unix_to_time(0), D::Generic, "TO_TIMESTAMP(x, 0)"});
  cases.push_back({"generic negative", unix_to_time(-3), D::Generic, "TO_TIMESTAMP(x, -3)"});
  cases.push_back({"postgresql millis", unix_to_time(3), D::PostgreSQL, "TO_TIMESTAMP(x, 3)"});
  // Snowflake gets the second argument for 9 but not for 0 or -3, where the generic target above
  // writes the number as it is.
  cases.push_back({"snowflake negative", unix_to_time(-3), D::Snowflake, "TO_TIMESTAMP(x)"});
  cases.push_back({"snowflake zero", unix_to_time(0), D::Snowflake, "TO_TIMESTAMP(x)"});
  cases.push_back({"snowflake nanos", unix_to_time(9), D::Snowflake, "TO_TIMESTAMP(x, 9)"});
  cases.push_back({"bigquery seconds", unix_to_time(none), D::BigQuery, "TIMESTAMP_SECONDS(x)"});
  cases.push_back({"bigquery millis", unix_to_time(3), D::BigQuery, "TIMESTAMP_MILLIS(x)"});
  cases.push_back({"bigquery micros", unix_to_time(6), D::BigQuery, "TIMESTAMP_MICROS(x)"});
  // BigQuery has functions for seconds, milliseconds and microseconds. Nanoseconds are divided by
  // 10 to the 9th instead, and the quotient is cast to the INT64 that TIMESTAMP_SECONDS takes.
  cases.push_back(
      {"bigquery nanos", unix_to_time(9), D::BigQuery, "TIMESTAMP_SECONDS(CAST(x / POWER(10, 9) AS INT64))"});
  // FROM_UNIXTIME returns text in Spark, so the cast is what makes the result a timestamp. An
  // explicit 0 means plain seconds.
  cases.push_back({"spark seconds", unix_to_time(0), D::Spark, "CAST(FROM_UNIXTIME(x) AS TIMESTAMP)"});
  cases.push_back({"spark nanos", unix_to_time(9), D::Spark, "TIMESTAMP_SECONDS(x / POWER(10, 9))"});
  cases.push_back({"databricks millis", unix_to_time(3), D::Databricks, "TIMESTAMP_MILLIS(x)"});
  cases.push_back({"duckdb millis", unix_to_time(3), D::DuckDB, "EPOCH_MS(x)"});
  cases.push_back({"duckdb micros", unix_to_time(6), D::DuckDB, "MAKE_TIMESTAMP(x)"});
  // TO_TIMESTAMP yields a value with a time zone in DuckDB; AT TIME ZONE 'UTC' turns it back into
  // a plain timestamp that does not depend on the session.
  cases.push_back(
      {"duckdb nanos", unix_to_time(9), D::DuckDB, "TO_TIMESTAMP(x / POWER(10, 9)) AT TIME ZONE 'UTC'"});
  cases.push_back({"trino seconds", unix_to_time(none), D::Trino, "FROM_UNIXTIME(x)"});
  // The division is done on a DOUBLE so that the fraction survives: 1500 milliseconds become 1.5
  // seconds.
  cases.push_back(
      {"trino millis", unix_to_time(3), D::Trino, "FROM_UNIXTIME(CAST(x AS DOUBLE) / POW(10, 3))"});
  cases.push_back(
      {"presto millis", unix_to_time(3), D::Presto, "FROM_UNIXTIME(CAST(x AS DOUBLE) / POW(10, 3))"});
  cases.push_back({"hive millis", unix_to_time(3), D::Hive, "FROM_UNIXTIME(x / POWER(10, 3))"});
  // Redshift's form is arithmetic: x times one second, added to the epoch. The outer parentheses
  // keep the sum whole inside a larger expression, and a scaled x gets a pair of its own before
  // the multiplication.
  cases.push_back(
      {"redshift seconds", unix_to_time(none), D::Redshift, "(TIMESTAMP 'epoch' + x * INTERVAL '1 SECOND')"});
  cases.push_back({"redshift millis", unix_to_time(3), D::Redshift,
                   "(TIMESTAMP 'epoch' + (x / POWER(10, 3)) * INTERVAL '1 SECOND')"});
  cases.push_back({"doris ignores the scale", unix_to_time(3), D::Doris, "FROM_UNIXTIME(x)"});
  cases.push_back({"exasol", unix_to_time(6), D::Exasol, "FROM_POSIX_TIME(x)"});
  // Oracle counts in days when a number is added to a date, hence the division by 86400: x = 86400
  // moves the result on by one day.
  cases.push_back({"oracle ignores the scale", unix_to_time(3), D::Oracle,
                   "TO_DATE('1970-01-01', 'YYYY-MM-DD') + (x / 86400)"});
  cases.push_back({"athena is generic", unix_to_time(3), D::Athena, "TO_TIMESTAMP(x, 3)"});
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.e, c.target), c.sql) << c.name;
  // POWER keeps its capitals while the words around it are lowered, which pins how far the case
  // setting reaches in this form.
  EXPECT_EQ(lower_sql(unix_to_time(9), D::DuckDB), "to_timestamp(x / POWER(10, 9)) at time zone 'UTC'");
  EXPECT_EQ(lower_sql(unix_to_time(0), D::Spark), "cast(from_unixtime(x) as timestamp)");
}

}  // namespace
}  // namespace tarnwick::gen_test
