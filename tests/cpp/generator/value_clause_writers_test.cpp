// The value, series, array, JSON path, encoding, reference, clause,
// property and constraint writers: tables of (tree, target, text).

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/encoding_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/ml_functions.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "generator/core/output.h"
#include "generator/functions/value_clause_writers.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

// Builds a node of any kind directly, without a parser, so trees that no SQL text yields can be
// tested too. The record is value-initialized before the callback runs: a field the callback
// leaves alone is absent, empty or false, which the rows for "empty" and "bare" nodes rely on.
template <Kind K>
Expression node(const std::function<void(Rec<K>&)>& fill) {
  Rec<K> r{};
  fill(r);
  return Expression::make<K>(std::move(r));
}

// Takes the settings by value, so the caller's copy can be altered freely before it is moved into
// the generator. A failure comes back as text with an "ERROR: " prefix, which lets a refusal stand
// in a table row as an ordinary expected string.
std::string with_settings(DialectSettings s, const Expression& e) {
  Generator g(std::make_shared<const DialectSettings>(std::move(s)));
  auto r = generate_statement(g, e);
  return r.ok() ? *r : "ERROR: " + r.error().to_string();
}

// No target dialect.
std::string sql_none(const Expression& e) {
  // Not the same as the Generic target, which goes through sql_for with a dialect of its own. Rows
  // with an empty target come here.
  Generator g = new_generator();
  auto r = generate_statement(g, e);
  return r.ok() ? *r : "ERROR: " + r.error().to_string();
}

// Shows which parts of a text are keywords: those turn to lower case, while names, literals and
// copied texts must not. The dereference copies the dialect's settings, so clearing the flag does
// not reach other tests.
std::string lower_sql(const Expression& e, D target) {
  DialectSettings s = *dialect_for_type(target).settings;
  s.uppercase_keywords = false;
  return with_settings(std::move(s), e);
}

// Same copy as in lower_sql, with line breaking turned on instead. The other helpers leave pretty
// as the dialect sets it.
std::string pretty_sql(const Expression& e, D target) {
  DialectSettings s = *dialect_for_type(target).settings;
  s.pretty = true;
  return with_settings(std::move(s), e);
}

// One row of a table: the tree is held by value, so a row may build it in place or copy one shared
// by several rows. The name appears just in the failure message.
struct Case {
  const char* name;
  Expression tree;
  std::optional<D> target;  // none: generation without a target
  std::string expected;
};

// Uses EXPECT, not ASSERT, so one wrong row does not hide the rows after it. The message gives the
// row's name and target, because the line number is the same for the whole table.
void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const std::string got = c.target ? sql_for(c.tree, *c.target) : sql_none(c.tree);
    EXPECT_EQ(got, c.expected) << c.name << " for " << (c.target ? dialect_name(*c.target) : "no target");
  }
}

// Parses a full statement in one dialect and writes it in another, for the cases where the reading
// side matters as well. A parse failure has its own prefix, so it cannot pass for an expected
// "ERROR: " row of the generator.
std::string statement_for(std::string_view sql, D read, D write) {
  auto tree = parse_one_sql(sql, read);
  if (!tree.ok()) return "PARSE ERROR: " + tree.error().to_string();
  return sql_for(*tree, write);
}

// The operand and the amount are fixed; only the unit varies. An empty unit must leave no trace in
// the text, not even a blank before the closing parenthesis.
Expression unit_node_sub(std::optional<std::string> unit) {
  return node<Kind::TimestampSub>([&](auto& r) {
    r.this_ = col("ts");
    r.expression = num("5");
    r.unit = unit;
  });
}

// The node kinds place amount and unit differently: DatetimeAdd and TimestampAdd write them as two
// plain arguments, TimestampSub joins them into one INTERVAL. A shared writer for all three would
// break one of these rows.
TEST(ValueWriters, DateArithmetic) {
  const auto add = [](std::optional<std::string> unit) {
    return node<Kind::DatetimeAdd>([&](auto& r) {
      r.this_ = col("x");
      r.expression = num("1");
      r.unit = unit;
    });
  };
  // Both extras are optional and the arguments close up: without a unit the return type r becomes
  // the third argument, with one it is the fourth.
  const auto ts_add = [](bool unit, bool ret) {
    return node<Kind::TsOrDsAdd>([&](auto& r) {
      r.this_ = col("x");
      r.expression = num("1");
      if (unit) r.unit = "DAY";
      if (ret) r.return_type = col("r");
    });
  };
  // Fixes the node kind, so the rows can pass generic lambdas that set only the parts they need.
  const auto interval = [](std::function<void(Rec<Kind::MakeInterval>&)> fill) {
    return node<Kind::MakeInterval>(fill);
  };
  expect_cases({
      {"datetime add", add("DAY"), D::BigQuery, "DATETIME_ADD(x, 1, DAY)"},
      {"datetime add without unit", add(std::nullopt), D::BigQuery, "DATETIME_ADD(x, 1)"},
      {"timestamp sub", unit_node_sub("MINUTE"), D::Generic, "TIMESTAMP_SUB(ts, INTERVAL 5 MINUTE)"},
      {"timestamp sub without unit", unit_node_sub(std::nullopt), D::Generic,
       "TIMESTAMP_SUB(ts, INTERVAL 5)"},
      {"timestamp add", node<Kind::TimestampAdd>([](auto& r) {
         r.this_ = col("ts");
         r.expression = num("5");
         r.unit = "MINUTE";
       }),
       D::Generic, "TIMESTAMP_ADD(ts, 5, MINUTE)"},
      {"ts_or_ds_add return type third", ts_add(false, true), D::Generic, "TS_OR_DS_ADD(x, 1, r)"},
      {"ts_or_ds_add unit then type", ts_add(true, true), D::Generic, "TS_OR_DS_ADD(x, 1, DAY, r)"},
      {"make_interval", interval([](auto& r) {
         // The parts are written as named arguments, and the names differ from the fields: day
         // gives days, second gives secs and minute gives mins. Parts that are not set are left
         // out, since the names make the positions irrelevant.
         r.day = num("3");
         r.second = num("10");
       }),
       D::DuckDB, "MAKE_INTERVAL(days => 3, secs => 10)"},
      {"make_interval minutes", interval([](auto& r) { r.minute = num("5"); }), D::PostgreSQL,
       "MAKE_INTERVAL(mins => 5)"},
      {"make_interval empty", interval([](auto&) {}), D::PostgreSQL, "MAKE_INTERVAL()"},
  });
  // The unit is lowered together with the function name, so it is written as a keyword and not as
  // a copied text.
  EXPECT_EQ(lower_sql(add("DAY"), D::BigQuery), "datetime_add(x, 1, day)");
  // The unit-first difference takes the start first wherever it is written.
  EXPECT_EQ(transpile_expr("DATEDIFF(DAY, a, b)", D::Snowflake, D::MySQL), "DATEDIFF(DAY, a, b)");
  // The round trip within one dialect guards against a swap of a and b on reading that a second
  // swap on writing would hide in other pairs.
  EXPECT_EQ(transpile_expr("DATEDIFF(DAY, a, b)", D::Snowflake, D::Snowflake), "DATEDIFF(DAY, a, b)");
}

// Mostly one node against several targets: the name of the function, the empty parentheses and the
// escaping of texts depend on the target, while the tree stays the same.
TEST(ValueWriters, DateAndTimeValues) {
  const Expression time_to_unix = unary<Kind::TimeToUnix>(col("x"));
  // With a precision the parentheses are needed to hold it. Without one they depend on the target:
  // MySQL and TiDB write an empty pair, Doris and PostgreSQL write none.
  const auto current_time = [](std::optional<std::uint32_t> precision) {
    return node<Kind::CurrentTime>([&](auto& r) { r.precision = precision; });
  };
  // The two flags allow a format without a value. The format is then dropped, as it has nothing to
  // apply to: MySQL gets an empty call, and Spark gets the current timestamp as an explicit
  // argument.
  const auto unix_ts = [](bool x, bool format) {
    return node<Kind::UnixTimestamp>([&](auto& r) {
      if (x) r.this_ = col("x");
      if (format) r.format = str("f");
    });
  };
  // The text holds a quote, so the Exasol row checks that the literal is still escaped after the
  // function has been renamed to TO_DATE.
  const Expression quoted_date = unary<Kind::Date>(str("it's"));
  const Expression parse_time = node<Kind::ParseTime>([](auto& r) {
    r.this_ = col("x");
    // The format is a plain string in the record and not a literal node, so the writer has to
    // quote and escape it itself. BigQuery takes a backslash before the quote; Generic, in the
    // TS_OR_DS_TO_TIME row of the next test, doubles it.
    r.format = "%H'%M";
  });
  expect_cases({
      {"time_to_unix presto", time_to_unix, D::Presto, "TO_UNIXTIME(x)"},
      {"time_to_unix duckdb", time_to_unix, D::DuckDB, "EPOCH(x)"},
      // MySQL has no TIME_TO_UNIX: its seconds since the epoch are UNIX_TIMESTAMP.
      {"time_to_unix mysql", time_to_unix, D::MySQL, "UNIX_TIMESTAMP(x)"},
      {"time_to_unix generic", time_to_unix, D::Generic, "TIME_TO_UNIX(x)"},
      {"time_to_unix spark", time_to_unix, D::Spark, "UNIX_TIMESTAMP(x)"},
      {"time_to_unix doris", time_to_unix, D::Doris, "UNIX_TIMESTAMP(x)"},
      {"current_time precision", current_time(3), D::PostgreSQL, "CURRENT_TIME(3)"},
      {"current_time mysql", current_time(std::nullopt), D::MySQL, "CURRENT_TIME()"},
      {"current_time tidb", current_time(std::nullopt), D::TiDB, "CURRENT_TIME()"},
      {"current_time postgres", current_time(std::nullopt), D::PostgreSQL, "CURRENT_TIME"},
      {"current_time none", current_time(std::nullopt), std::nullopt, "CURRENT_TIME"},
      {"current_time doris", current_time(std::nullopt), D::Doris, "CURRENT_TIME"},
      {"unix_timestamp mysql", unix_ts(false, true), D::MySQL, "UNIX_TIMESTAMP()"},
      {"unix_timestamp spark", unix_ts(false, true), D::Spark, "UNIX_TIMESTAMP(CURRENT_TIMESTAMP())"},
      {"unix_timestamp with format", unix_ts(true, true), D::MySQL, "UNIX_TIMESTAMP(x, 'f')"},
      {"timestamp with zone", node<Kind::Timestamp>([](auto& r) {
         // The zone is a second argument for BigQuery. The next row has the same tree, and there
         // Exasol's TO_TIMESTAMP is written with the value alone.
         r.this_ = col("x");
         r.zone = col("z");
       }),
       D::BigQuery, "TIMESTAMP(x, z)"},
      {"timestamp exasol", node<Kind::Timestamp>([](auto& r) {
         r.this_ = col("x");
         r.zone = col("z");
       }),
       D::Exasol, "TO_TIMESTAMP(x)"},
      {"date exasol literal", quoted_date, D::Exasol, "TO_DATE('it''s')"},
      {"date exasol column", unary<Kind::Date>(col("x")), D::Exasol, "TO_DATE(x)"},
      {"date", unary<Kind::Date>(col("x")), D::BigQuery, "DATE(x)"},
      {"systimestamp ignores this", node<Kind::Systimestamp>([](auto& r) { r.this_ = col("x"); }), D::Oracle,
       "SYSTIMESTAMP"},
      {"localtime with this", node<Kind::Localtime>([](auto& r) { r.this_ = num("3"); }), D::PostgreSQL,
       "LOCALTIME(3)"},
      {"utc_timestamp clickhouse", node<Kind::UtcTimestamp>([](auto&) {}), D::ClickHouse,
       "CURRENT_TIMESTAMP('UTC')"},
      {"utc_timestamp mysql", node<Kind::UtcTimestamp>([](auto&) {}), D::MySQL, "UTC_TIMESTAMP"},
      {"parse_time escapes the format", parse_time, D::BigQuery, "PARSE_TIME('%H\\'%M', x)"},
      {"parse_datetime order", node<Kind::ParseDatetime>([](auto& r) {
         // The format goes first although the value is the main operand of the node, and the zone
         // goes last. With no format the value moves up to the first place.
         r.this_ = col("x");
         r.format = "%Y";
         r.zone = col("z");
       }),
       D::BigQuery, "PARSE_DATETIME('%Y', x, z)"},
      {"parse_datetime without format", node<Kind::ParseDatetime>([](auto& r) { r.this_ = col("x"); }),
       D::BigQuery, "PARSE_DATETIME(x)"},
      {"make_timestamp six", node<Kind::MakeTimestamp>([](auto& r) {
         // Six different numbers, one for each part, so that two swapped fields change the text.
         r.year = num("1");
         r.month = num("2");
         r.day = num("3");
         r.hour = num("4");
         r.minute = num("5");
         r.second = num("6");
       }),
       D::DuckDB, "MAKE_TIMESTAMP(1, 2, 3, 4, 5, 6)"},
  });
  // The empty pair of parentheses stays when keywords are lowered. In the next check the zone
  // 'UTC' keeps its case, because it is a literal and not a keyword.
  EXPECT_EQ(lower_sql(current_time(std::nullopt), D::MySQL), "current_time()");
  EXPECT_EQ(lower_sql(node<Kind::UtcTimestamp>([](auto&) {}), D::ClickHouse), "current_timestamp('UTC')");
}

TEST(ValueWriters, ConstructorsAndConversions) {
  // The sysdate flag selects another function in some targets: Snowflake, Oracle and Vertica each
  // have their own spelling. PostgreSQL has none and falls back to CURRENT_TIMESTAMP, where the
  // precision can be kept; Snowflake's SYSDATE() is written without it.
  const auto now = [](bool sysdate, std::optional<std::uint32_t> precision) {
    return node<Kind::CurrentTimestamp>([&](auto& r) {
      r.sysdate = sysdate;
      r.precision = precision;
    });
  };
  // The format is in strftime codes and is translated for the target. Snowflake omits it when it
  // is %Y-%m-%d, so TO_DATE(x) there stands for that format and not for a missing one.
  const auto to_date = [](std::optional<std::string> format) {
    return node<Kind::TsOrDsToDate>([&](auto& r) {
      r.this_ = col("x");
      r.format = format;
    });
  };
  expect_cases({
      {"date_from_parts gap", node<Kind::DateFromParts>([](auto& r) {
         // Just the parts that are set are written, in the order year, month, day. The unset month
         // puts no NULL or other filler between y and d.
         r.year = col("y");
         r.day = col("d");
       }),
       D::Snowflake, "DATE_FROM_PARTS(y, d)"},
      {"timestamp_from_parts order", node<Kind::TimestampFromParts>([](auto& r) {
         // The fields that are set here come after the unset numeric parts, and the expression
         // precedes the zone.
         r.expression = col("e");
         r.zone = col("z");
       }),
       D::Snowflake, "TIMESTAMP_FROM_PARTS(e, z)"},
      {"time_from_parts drops fractions", node<Kind::TimeFromParts>([](auto& r) { r.fractions = num("1"); }),
       D::Snowflake, "TIME_FROM_PARTS()"},
      {"sysdate postgres precision", now(true, 3), D::PostgreSQL, "CURRENT_TIMESTAMP(3)"},
      {"sysdate snowflake", now(true, 3), D::Snowflake, "SYSDATE()"},
      {"sysdate oracle", now(true, std::nullopt), D::Oracle, "SYSDATE"},
      {"sysdate vertica", now(true, std::nullopt), D::Vertica, "GETDATE()"},
      {"current_timestamp none", now(false, std::nullopt), std::nullopt, "CURRENT_TIMESTAMP"},
      {"current_timestamp bigquery", now(false, std::nullopt), D::BigQuery, "CURRENT_TIMESTAMP()"},
      {"time_str_to_date hive", unary<Kind::TimeStrToDate>(col("x")), D::Hive, "TO_DATE(x)"},
      {"time_str_to_date spark", unary<Kind::TimeStrToDate>(col("x")), D::Spark, "TIME_STR_TO_DATE(x)"},
      {"ts_or_ds_to_time escapes", node<Kind::TsOrDsToTime>([](auto& r) {
         // The same quoted format as in the PARSE_TIME row of the previous test, for a target that
         // doubles the quote.
         r.this_ = col("x");
         r.format = "%H'%M";
       }),
       D::Generic, "TS_OR_DS_TO_TIME(x, '%H''%M')"},
      {"convert using", node<Kind::ConvertToCharset>([](auto& r) {
         // The character set follows USING as a bare name; as a quoted text or a second argument
         // it would be a different call in MySQL.
         r.this_ = col("x");
         r.dest = col("utf8");
       }),
       D::MySQL, "CONVERT(x USING utf8)"},
      {"to_date snowflake default", to_date("%Y-%m-%d"), D::Snowflake, "TO_DATE(x)"},
      {"to_date snowflake format", to_date("%Y/%m/%d"), D::Snowflake, "TO_DATE(x, 'yyyy/mm/DD')"},
      {"to_date trino", to_date(std::nullopt), D::Trino, "CAST(CAST(x AS TIMESTAMP) AS DATE)"},
      {"to_date clickhouse", to_date(std::nullopt), D::ClickHouse, "CAST(x AS Nullable(DATE))"},
      {"to_date none", to_date(std::nullopt), std::nullopt, "CAST(x AS DATE)"},
      {"to_date mysql", to_date(std::nullopt), D::MySQL, "DATE(x)"},
      {"to_date spark format", to_date("%d/%m/%Y"), D::Spark, "TO_DATE(x, 'dd/MM/yyyy')"},
      // The MySQL family parses with MySQL's own STR_TO_DATE.
      {"to_date doris format", to_date("%d/%m/%Y"), D::Doris, "CAST(STR_TO_DATE(x, '%d/%m/%Y') AS DATE)"},
      {"to_date starrocks format", to_date("%d/%m/%Y"), D::StarRocks, "STR_TO_DATE(x, '%d/%m/%Y')"},
      {"to_date tidb format", to_date("%d/%m/%Y"), D::TiDB, "CAST(STR_TO_DATE(x, '%d/%m/%Y') AS DATE)"},
      {"to_date singlestore format", to_date("%d/%m/%Y"), D::SingleStore,
       "CAST(STR_TO_DATE(x, '%d/%m/%Y') AS DATE)"},
  });
  // CAST and AS are lowered, but Nullable(DATE) is a type and keeps its case; ClickHouse type
  // names such as Nullable are case-sensitive.
  EXPECT_EQ(lower_sql(to_date(std::nullopt), D::ClickHouse), "cast(x as Nullable(DATE))");
  // The inner text is not spelled out: it is whatever the StrToTime writer gives for the same
  // operand and format. This check fixes the cast around it, and a change to that writer does not
  // break it.
  EXPECT_EQ(sql_for(to_date("%d/%m/%Y"), D::PostgreSQL), "CAST(" +
                                                             sql_for(node<Kind::StrToTime>([](auto& r) {
                                                                       r.this_ = col("x");
                                                                       r.format = "%d/%m/%Y";
                                                                     }),
                                                                     D::PostgreSQL) +
                                                             " AS DATE)");
  // Traces the codes one by one: %d gives DD, %-d gives dd, %-m gives mm, %H gives hh24, %M gives
  // mi, %S gives ss and %f gives ff. The dots, colons and blanks between them are copied.
  EXPECT_EQ(convert_strftime_to_template_format("%d.%-d.%-m %H:%M:%S.%f"), "DD.dd.mm hh24:mi:ss.ff");
  // Codes without a counterpart in the table are copied with their percent sign and raise no
  // error.
  EXPECT_EQ(convert_strftime_to_template_format("%B %e"), "%B %e");
  // A percent sign at the very end has no code letter after it. It is kept, and the conversion
  // must not read past the end of the text.
  EXPECT_EQ(convert_strftime_to_template_format("50%"), "50%");
  EXPECT_EQ(convert_strftime_to_template_format("%%Y"), "%yyyy");
  // The dash form is known for day and month, as above, but not for the hour: the text stays whole
  // instead of being converted as %H with the dash lost.
  EXPECT_EQ(convert_strftime_to_template_format("%-H"), "%-H");
}

// These names are keywords in some targets and calls in others, so what is checked is mainly the
// presence of the parentheses.
TEST(ValueWriters, UserSchemaAndPseudoColumns) {
  const Expression user = node<Kind::CurrentUser>([](auto&) {});
  // An argument on the node turns the PostgreSQL form into a call, but the argument itself does
  // not appear in the text.
  const Expression user_arg = node<Kind::CurrentUser>([](auto& r) { r.this_ = col("x"); });
  // PostgreSQL keeps the argument, whereas Snowflake's function of the same name is written with
  // none.
  const Expression schemas = node<Kind::CurrentSchemas>([](auto& r) { r.this_ = col("x"); });
  expect_cases({
      {"current_user postgres", user, D::PostgreSQL, "CURRENT_USER"},
      {"current_user generic", user, D::Generic, "CURRENT_USER"},
      {"current_user snowflake", user, D::Snowflake, "CURRENT_USER()"},
      {"current_user doris", user, D::Doris, "CURRENT_USER"},
      {"current_user with argument", user_arg, D::PostgreSQL, "CURRENT_USER()"},
      {"current_schemas", schemas, D::PostgreSQL, "CURRENT_SCHEMAS(x)"},
      {"current_schemas snowflake", schemas, D::Snowflake, "CURRENT_SCHEMAS()"},
      {"current_schema", node<Kind::CurrentSchema>([](auto&) {}), D::PostgreSQL, "CURRENT_SCHEMA"},
  });
}

TEST(ValueWriters, SeriesAndArrays) {
  // The bounds are fixed columns, so a row differs from the next just in its step and its target.
  const auto series = [](Expression step) {
    return node<Kind::GenerateSeries>([&](auto& r) {
      r.start = col("s");
      r.end = col("e");
      r.step = std::move(step);
    });
  };
  // The same two weeks in the two shapes a tree can have: as one text "2 week" with no unit, or as
  // an amount "2" with a separate unit. The rewrite for Trino and Presto has to recognise both.
  const auto week_interval = [](Expression amount, bool unit) {
    return node<Kind::Interval>([&](auto& r) {
      r.this_ = std::move(amount);
      if (unit) r.unit = ast::IntervalUnitSpec(ast::IntervalUnitSpec::Simple{ast::IntervalUnit::Week, false});
    });
  };
  // The step expected for two weeks where the target gets no week unit: 2 times an interval of 7
  // days, which is 14 days. The rows write this tree with sql_for, so the interval is spelled as
  // the target spells it. The parentheses are part of the tree.
  const Expression seven_days = node<Kind::Paren>([](auto& r) {
    r.this_ = bin<Kind::Mul>(
        num("2"), node<Kind::Interval>([](auto& i) {
          i.this_ = str("7");
          i.unit = ast::IntervalUnitSpec(ast::IntervalUnitSpec::Simple{ast::IntervalUnit::Day, false});
        }));
  });
  // Plain numeric bounds and step, which the week rewrite must leave alone: only the function name
  // changes, to SEQUENCE for Spark and Athena.
  const Expression numbers = node<Kind::GenerateSeries>([](auto& r) {
    r.start = num("1");
    r.end = num("10");
    r.step = num("2");
  });
  // The flag is a Boolean node, not a C++ bool. The series is 1 to 9: DuckDB's RANGE stops before
  // its end, so it fits. PostgreSQL's GENERATE_SERIES includes the end and would add 10, hence the
  // refusal in place of a renamed call.
  const Expression exclusive = node<Kind::GenerateSeries>([](auto& r) {
    r.start = num("1");
    r.end = num("10");
    r.is_end_exclusive = node<Kind::Boolean>([](auto& b) { b.value_ = true; });
  });
  // The first flag records that the source used brackets, the second that it used the LIST
  // keyword. The target has the last word: bracket notation still becomes ARRAY(1, 2) for Spark,
  // and ARRAY[1, 2] for PostgreSQL, which needs the keyword.
  const auto array = [](bool brackets, bool list) {
    return node<Kind::ArrayFunc>([&](auto& r) {
      r.expressions = {num("1"), num("2")};
      r.bracket_notation = brackets;
      r.use_list_keyword = list;
    });
  };
  expect_cases({
      {"series postgres", numbers, D::PostgreSQL, "GENERATE_SERIES(1, 10, 2)"},
      {"series none", numbers, std::nullopt, "GENERATE_SERIES(1, 10, 2)"},
      {"series spark", numbers, D::Spark, "SEQUENCE(1, 10, 2)"},
      {"series athena", numbers, D::Athena, "SEQUENCE(1, 10, 2)"},
      {"week text step trino", series(week_interval(str("2 week"), false)), D::Trino,
       "SEQUENCE(s, e, " + sql_for(seven_days, D::Trino) + ")"},
      {"week unit step presto", series(week_interval(str("2"), true)), D::Presto,
       "SEQUENCE(s, e, " + sql_for(seven_days, D::Presto) + ")"},
      {"week step duckdb unchanged", series(week_interval(str("2 week"), false)), D::DuckDB,
       "GENERATE_SERIES(s, e, " + sql_for(week_interval(str("2 week"), false), D::DuckDB) + ")"},
      {"weeks plural unchanged", series(week_interval(str("2 weeks"), false)), D::Trino,
       "SEQUENCE(s, e, " + sql_for(week_interval(str("2 weeks"), false), D::Trino) + ")"},
      {"end-exclusive duckdb", exclusive, D::DuckDB, "RANGE(1, 10)"},
      {"end-exclusive postgres", exclusive, D::PostgreSQL,
       "ERROR: Unsupported: an end-exclusive series is not supported in postgresql"},
      {"date array", node<Kind::GenerateDateArray>([](auto& r) {
         // No step is set, so the call ends after the two bounds and the target's default step
         // applies.
         r.start = col("s");
         r.end = col("e");
       }),
       D::BigQuery, "GENERATE_DATE_ARRAY(s, e)"},
      {"array brackets postgres", array(true, false), D::PostgreSQL, "ARRAY[1, 2]"},
      {"array brackets spark", array(true, false), D::Spark, "ARRAY(1, 2)"},
      {"array brackets none", array(true, false), std::nullopt, "ARRAY(1, 2)"},
      {"array brackets duckdb", array(true, false), D::DuckDB, "[1, 2]"},
      {"array brackets bigquery", array(true, false), D::BigQuery, "[1, 2]"},
      {"array generic", array(false, false), D::Generic, "ARRAY[1, 2]"},
      {"array hive", array(false, false), D::Hive, "ARRAY(1, 2)"},
      {"list keyword", array(false, true), D::DuckDB, "LIST[1, 2]"},
      {"string_to_array", node<Kind::StringToArray>([](auto& r) {
         r.this_ = col("s");
         r.null = col("n");
       }),
       D::PostgreSQL, "STRING_TO_ARRAY(s, n)"},
      {"map braces", node<Kind::MapFunc>([](auto& r) {
         // Keys and values are two separate lists paired by index. With three keys and two values,
         // the pairs end with the shorter list, and 'c' does not appear. The writer must not index
         // the values by the number of keys.
         r.keys = {str("a"), str("b"), str("c")};
         r.values = {num("1"), num("2")};
         r.curly_brace_syntax = true;
         r.with_map_keyword = true;
       }),
       D::DuckDB, "MAP {'a': 1, 'b': 2}"},
      {"map arrays", node<Kind::MapFunc>([](auto& r) {
         // Without the brace flag the same two lists are written whole, as two parallel arrays,
         // and no pairing takes place.
         r.keys = {str("a"), str("b")};
         r.values = {num("1"), num("2")};
       }),
       D::DuckDB, "MAP(ARRAY['a', 'b'], ARRAY[1, 2])"},
      // A named field is the value followed by its name.
      {"struct constructor", node<Kind::StructFunc>([](auto& r) {
         ast::Identifier a;
         a.name = "a";
         r.fields_.emplace_back(std::nullopt, col("x"));
         r.fields_.emplace_back(a, col("y"));
       }),
       D::BigQuery, "STRUCT(x, y AS a)"},
  });
  // LIST is a keyword like ARRAY and follows the case setting.
  EXPECT_EQ(lower_sql(array(false, true), D::DuckDB), "list[1, 2]");
  // BigQuery keeps ARRAY(SELECT ...) in parentheses.
  EXPECT_EQ(transpile_expr("ARRAY(SELECT 1)", D::BigQuery, D::BigQuery), "ARRAY(SELECT 1)");
  // The parsed counterpart of the table above: the reader has to record the brackets so that
  // PostgreSQL gets them back and Spark gets the call form.
  EXPECT_EQ(transpile_expr("ARRAY[1, 2]", D::PostgreSQL, D::PostgreSQL), "ARRAY[1, 2]");
  EXPECT_EQ(transpile_expr("ARRAY[1, 2]", D::PostgreSQL, D::Spark), "ARRAY(1, 2)");
}

// The element texts add up to 80 bytes in the first case and 81 in the second, so the limit is
// held from both sides. Moving it by one in either direction, or changing from "greater" to
// "greater or equal", fails a check.
TEST(ValueWriters, PrettyArrayBreaksPastTheLineWidth) {
  // Two elements of 40 bytes stay on one line; 40 and 41 break.
  const auto array_of = [](std::size_t second) {
    // The column names are plain letters and need no quotes, so the length of each name is exactly
    // the width of its element.
    return node<Kind::ArrayFunc>([&](auto& r) {
      r.expressions = {col(std::string(40, 'a')), col(std::string(second, 'b'))};
      r.bracket_notation = true;
    });
  };
  const std::string a(40, 'a');
  // The whole line is longer than 80: 6 bytes for the opening, 80 for the elements, 2 for the
  // separator and 1 for the bracket make 89. Counting any of these in a different way moves the
  // point where lines break.
  EXPECT_EQ(pretty_sql(array_of(40), D::PostgreSQL), "ARRAY[" + a + ", " + std::string(40, 'b') + "]");
  EXPECT_EQ(pretty_sql(array_of(41), D::PostgreSQL),
            "ARRAY[\n  " + a + ",\n  " + std::string(41, 'b') + "\n]");
  // With no elements there is nothing to break, so pretty output must not put a line break between
  // the brackets.
  EXPECT_EQ(pretty_sql(node<Kind::ArrayFunc>([](auto&) {}), D::Generic), "ARRAY[]");
}

TEST(ValueWriters, ApproximateAggregates) {
  // The filter changes which rows are aggregated, so it may not be lost. Vertica gets an error,
  // because a call without the filter would also count the rows where y is 0 or less and return
  // another value.
  const Expression percentile = node<Kind::ApproxPercentile>([](auto& r) {
    r.this_ = col("x");
    r.percentile = num("0.5");
    r.filter = bin<Kind::Gt>(col("y"), num("0"));
  });
  // ClickHouse takes two argument lists. The field named expressions fills the first pair of
  // parentheses and params the second, so 0.5 is the level and x the column. Both pairs are
  // written even when the lists are empty.
  const Expression parameterized = node<Kind::ParameterizedAgg>([](auto& r) {
    r.this_ = col("quantile");
    r.expressions = {num("0.5")};
    r.params = {col("x")};
  });
  expect_cases({
      {"quantiles", node<Kind::ApproxQuantiles>([](auto& r) { r.this_ = col("x"); }), D::BigQuery,
       "APPROX_QUANTILES(x)"},
      {"quantiles with count", node<Kind::ApproxQuantiles>([](auto& r) {
         // The count is optional; the row before, without it, must not end in a dangling comma.
         r.this_ = col("x");
         r.expression = num("4");
       }),
       D::BigQuery, "APPROX_QUANTILES(x, 4)"},
      {"percentile filter", percentile, D::Generic, "APPROX_PERCENTILE(x, 0.5) FILTER(WHERE y > 0)"},
      {"percentile filter vertica", percentile, D::Vertica,
       "ERROR: Unsupported: aggregate FILTER without a verified CASE rewrite is not supported in vertica"},
      {"parameterized", parameterized, D::ClickHouse, "quantile(0.5)(x)"},
      {"parameterized empty", node<Kind::ParameterizedAgg>([](auto& r) { r.this_ = col("quantile"); }),
       D::ClickHouse, "quantile()()"},
  });
  // FILTER and WHERE are lowered together with the function name, so no part of the clause is a
  // fixed uppercase text.
  EXPECT_EQ(lower_sql(percentile, D::Generic), "approx_percentile(x, 0.5) filter(where y > 0)");
}

TEST(ValueWriters, JsonPathsAndCalls) {
  // Path pieces are written on their own here, outside any path. An absent slice bound leaves its
  // place empty while the colons keep the positions apart: start 1 alone gives [1:], and step 2
  // alone needs both colons, [::2].
  expect_cases({
      {"slice start", node<Kind::JSONPathSlice>([](auto& r) { r.start = num("1"); }), D::Generic, "[1:]"},
      {"slice step", node<Kind::JSONPathSlice>([](auto& r) { r.step = num("2"); }), D::Generic, "[::2]"},
      {"recursive", node<Kind::JSONPathRecursive>([](auto&) {}), D::Generic, ".."},
      {"union empty", node<Kind::JSONPathUnion>([](auto&) {}), D::Generic, "[]"},
      {"filter", node<Kind::JSONPathFilter>([](auto& r) { r.this_ = col("x"); }), D::Generic, "?(x)"},
      {"quotes", node<Kind::JSONExtractQuote>([](auto&) {}), D::Generic, "QUOTES"},
      {"quotes scalar", node<Kind::JSONExtractQuote>([](auto& r) {
         // The option is written by its name, in front of QUOTES. The scalar field only counts as
         // present or absent: it adds SCALAR_ONLY, and its own content s is not written.
         r.option = col("KEEP");
         r.scalar = col("s");
       }),
       D::Generic, "KEEP QUOTES SCALAR_ONLY"},
      {"value array one argument", node<Kind::JSONValueArray>([](auto& r) {
         r.this_ = col("j");
         r.expression = str("$");
       }),
       D::BigQuery, "JSON_VALUE_ARRAY(j)"},
      {"array append empty", node<Kind::JSONArrayAppend>([](auto& r) { r.this_ = col("j"); }), D::MySQL,
       "JSON_ARRAY_APPEND(j)"},
      {"keys at depth", node<Kind::JSONKeysAtDepth>([](auto& r) {
         r.this_ = col("j");
         r.mode = col("m");
       }),
       D::MySQL, "JSON_KEYS(j)"},
      {"openjson column", node<Kind::OpenJSONColumnDef>([](auto& r) {
         // The type is held as text and copied as it stands, including its lower case. The field
         // as_json again works by presence: t does not show, AS JSON does.
         r.this_ = col("c");
         r.kind = "nvarchar(50)";
         r.as_json = col("t");
       }),
       D::TSQL, "c nvarchar(50) AS JSON"},
  });
  EXPECT_EQ(
      sql_for(node<Kind::OpenJSONColumnDef>([](auto& r) {
                // Since the type text is copied into the statement, it has to look like a type.
                // This one would close the column list and begin a second statement, so generation
                // fails instead of writing it or quoting it.
                r.this_ = col("c");
                r.kind = "int) AS x; DROP TABLE t --";
              }),
              D::TSQL),
      "ERROR: Unsupported: an OPENJSON column type text that is not a plain type is not supported in tsql");
  EXPECT_EQ(lower_sql(node<Kind::JSONStripNulls>([](auto& r) { r.this_ = col("j"); }), D::Generic),
            "json_strip_nulls(j)");
}

TEST(ValueWriters, EncodingsVectorsAndRegexps) {
  // The operator form is written for PostgreSQL and Redshift. Elsewhere, and with no target at
  // all, the node falls back to a function call with the same two operands in the same order.
  const Expression distance = node<Kind::EuclideanDistance>([](auto& r) {
    r.this_ = col("a");
    r.expression = col("b");
  });
  // A separate node from the one above, with its own operator: <=> for the cosine distance and <->
  // for the Euclidean one. Mixing them up gives valid SQL with other numbers.
  const Expression cosine = node<Kind::CosineDistance>([](auto& r) {
    r.this_ = col("a");
    r.expression = col("b");
  });
  // The position says where the search begins. On the text 'aab' the pattern a+ finds 'aa' from
  // position 1 but only 'a' from position 2, so a call without it would return other matches.
  const Expression extract_all = node<Kind::RegexpExtractAll>([](auto& r) {
    r.this_ = col("s");
    r.expression = str("a+");
    r.position = num("2");
  });
  expect_cases({
      {"distance postgres", distance, D::PostgreSQL, "a <-> b"},
      {"distance redshift", distance, D::Redshift, "a <-> b"},
      {"distance duckdb", distance, D::DuckDB, "EUCLIDEAN_DISTANCE(a, b)"},
      {"distance none", distance, std::nullopt, "EUCLIDEAN_DISTANCE(a, b)"},
      {"cosine distance postgres", cosine, D::PostgreSQL, "a <=> b"},
      {"cosine distance duckdb", cosine, D::DuckDB, "COSINE_DISTANCE(a, b)"},
      {"fingerprint empty", node<Kind::FarmFingerprint>([](auto&) {}), D::BigQuery, "FARM_FINGERPRINT()"},
      {"decompress escapes", node<Kind::DecompressString>([](auto& r) {
         // The method is a plain string that the writer quotes itself. Snowflake's form puts a
         // backslash before the inner quote.
         r.this_ = col("x");
         r.method = "zs'td";
       }),
       D::Snowflake, "DECOMPRESS(x, 'zs\\'td')"},
      {"features at time", node<Kind::FeaturesAtTime>([](auto& r) {
         // The row count is an optional second argument and is written by position, without a
         // name.
         r.this_ = col("t");
         r.num_rows = num("5");
       }),
       D::BigQuery, "FEATURES_AT_TIME(t, 5)"},
      {"embedding", node<Kind::GenerateEmbedding>([](auto& r) {
         // The field is_text is set here but has no place in the written call, which ends after
         // the model and the second operand.
         r.this_ = col("m");
         r.expression = col("t");
         r.is_text = col("x");
       }),
       D::BigQuery, "ML.GENERATE_EMBEDDING(m, t)"},
      {"extract all with group", node<Kind::RegexpExtractAll>([](auto& r) {
         r.this_ = col("s");
         r.expression = str("a+");
         r.group = num("1");
       }),
       D::DuckDB, "REGEXP_EXTRACT_ALL(s, 'a+', 1)"},
      // A start position changes the matches: never dropped.
      {"extract all with position", extract_all, D::DuckDB,
       "ERROR: Unsupported: REGEXP_EXTRACT_ALL with a position, occurrence or parameters is not supported in "
       "duckdb"},
  });
  // PostgreSQL's <=> is the vector distance; MySQL's stays the NULL-safe equality.
  EXPECT_EQ(statement_for("SELECT a <=> b FROM t", D::PostgreSQL, D::PostgreSQL), "SELECT a <=> b FROM t");
  // The operator has been turned into a cosine distance while reading, so a target without the
  // operator gets the function.
  EXPECT_EQ(statement_for("SELECT a <=> b FROM t", D::PostgreSQL, D::DuckDB),
            "SELECT COSINE_DISTANCE(a, b) FROM t");
  // The same characters read as MySQL are a comparison in which two NULLs are equal. IS NOT
  // DISTINCT FROM keeps that result, whereas a plain equals sign would give NULL for them.
  EXPECT_EQ(statement_for("SELECT a <=> b FROM t", D::MySQL, D::PostgreSQL),
            "SELECT a IS NOT DISTINCT FROM b FROM t");
  // The prefix belongs to the function name, so it follows the case setting as well.
  EXPECT_EQ(lower_sql(node<Kind::GenerateEmbedding>([](auto& r) {
                        r.this_ = col("m");
                        r.expression = col("t");
                      }),
                      D::BigQuery),
            "ml.generate_embedding(m, t)");
}

// The ordered-set aggregates take the sorted value from the node's own operand, while the JSON
// ones carry an ordering of their own inside the call. The two order_by fields have the same type
// but are used differently.
TEST(ValueWriters, OrderedAndJsonAggregates) {
  // An empty desc means that the node has no ordering at all, which is not the same as ascending:
  // true gives DESC, false an explicit ascending entry, and none leaves order_by unset.
  const auto percentile = [](std::optional<bool> desc, bool filter) {
    return node<Kind::PercentileCont>([&](auto& r) {
      r.this_ = col("x");
      r.percentile = num("0.5");
      if (desc) {
        ast::Ordered o;
        // Just the direction of this entry is used. The sort expression is the node's operand x,
        // so the word "ignored" in any output would mean that the writer took the wrong one.
        o.this_ = col("ignored");
        o.desc = *desc;
        r.order_by = std::vector<ast::Ordered>{o};
      }
      if (filter) r.filter = col("f");
    });
  };
  // Ordering and NULL handling are independent options of one call. When both are set, the
  // ordering comes first and ABSENT ON NULL last, both inside the parentheses.
  const auto json_array = [](bool order, std::optional<ast::JsonNullHandling> handling) {
    return node<Kind::JsonArrayAgg>([&](auto& r) {
      r.this_ = col("x");
      if (order) {
        ast::Ordered o;
        o.this_ = col("y");
        o.desc = true;
        r.order_by = std::vector<ast::Ordered>{o};
      }
      r.null_handling = handling;
    });
  };
  expect_cases({
      {"percentile desc", percentile(true, false), D::PostgreSQL,
       "PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x DESC)"},
      {"percentile asc with filter", percentile(false, true), D::PostgreSQL,
       "PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x) FILTER(WHERE f)"},
      // Without an ordering the value is still the one ordered: never dropped.
      {"percentile without ordering", percentile(std::nullopt, false), D::PostgreSQL,
       "PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x)"},
      {"percentile disc", node<Kind::PercentileDisc>([](auto& r) {
         // The ordering is present but holds no entries. It has to give the same text as a missing
         // one, so the writer may not take the first entry without checking for an empty list.
         r.this_ = col("x");
         r.percentile = num("0.9");
         r.order_by = std::vector<ast::Ordered>{};
       }),
       D::Oracle, "PERCENTILE_DISC(0.9) WITHIN GROUP (ORDER BY x)"},
      {"quantile", node<Kind::Quantile>([](auto& r) {
         // The quantile is optional, and without it the call has a single argument.
         r.this_ = col("x");
         r.quantile = num("0.25");
       }),
       D::DuckDB, "QUANTILE(x, 0.25)"},
      {"quantile alone", node<Kind::Quantile>([](auto& r) { r.this_ = col("x"); }), D::DuckDB, "QUANTILE(x)"},
      {"json array agg", json_array(true, ast::JsonNullHandling::AbsentOnNull), D::Oracle,
       "JSON_ARRAYAGG(x ORDER BY y DESC ABSENT ON NULL)"},
      {"json array agg plain", json_array(false, std::nullopt), D::Oracle, "JSON_ARRAYAGG(x)"},
      {"json object agg", node<Kind::JsonObjectAgg>([](auto& r) {
         // Key and value are joined by a colon, and the NULL clause follows them inside the
         // parentheses. The filter belongs to the aggregate as a whole and stands after the
         // closing one.
         r.key = col("k");
         r.value_ = col("v");
         r.null_handling = ast::JsonNullHandling::NullOnNull;
         r.filter = col("f");
       }),
       D::PostgreSQL, "JSON_OBJECTAGG(k: v NULL ON NULL) FILTER(WHERE f)"},
      {"json object agg filter vertica", node<Kind::JsonObjectAgg>([](auto& r) {
         // The refusal of an aggregate filter holds for this writer too, with the same message as
         // for the percentile. Dropping the filter would put rows into the object that the query
         // excludes.
         r.key = col("k");
         r.value_ = col("v");
         r.filter = col("f");
       }),
       D::Vertica,
       "ERROR: Unsupported: aggregate FILTER without a verified CASE rewrite is not supported in vertica"},
  });
  // Ascending is the default order in SQL, so no ASC is written, even though the entry is there.
  EXPECT_EQ(lower_sql(percentile(false, false), D::PostgreSQL),
            "percentile_cont(0.5) within group (order by x)");
  // A statement checked by a round trip: the qualified target name has to keep its database part,
  // while the synonym itself has none.
  EXPECT_EQ(statement_for("CREATE SYNONYM s FOR db.t", D::Snowflake, D::Snowflake),
            "CREATE SYNONYM s FOR db.t");
}

TEST(ValueWriters, ReferenceForms) {
  expect_cases({
      {"session parameter", node<Kind::SessionParameter>([](auto& r) { r.this_ = col("x"); }), D::MySQL,
       "@@x"},
      {"session parameter scope", node<Kind::SessionParameter>([](auto& r) {
         // The scope is text in the record, written between the @@ and the variable with a dot
         // after it. Its case is kept.
         r.this_ = col("x");
         r.kind = "global";
       }),
       D::MySQL, "@@global.x"},
      {"session parameter odd scope", node<Kind::SessionParameter>([](auto& r) {
         // As the scope is copied unquoted, it must be a single word. Anything else fails the
         // generation, because no quoted form of a scope exists to fall back to.
         r.this_ = col("x");
         r.kind = "a; DROP";
       }),
       D::MySQL, "ERROR: Unsupported: a session variable scope that is not a word is not supported in mysql"},
      {"scope resolution bare", node<Kind::ScopeResolution>([](auto& r) { r.expression = col("n"); }),
       D::TSQL, "n"},
      {"scope resolution", node<Kind::ScopeResolution>([](auto& r) {
         // The left side is optional: with it the two names are joined by ::, and without it, as
         // in the row before, the operator goes as well.
         r.this_ = col("s");
         r.expression = col("n");
       }),
       D::TSQL, "s::n"},
      {"udf wrapped", node<Kind::UserDefinedFunction>([](auto& r) {
         // The field wrapped counts by presence: it puts the function name into parentheses, and
         // its content w is not written. The argument list comes after them unchanged.
         r.this_ = col("f");
         r.expressions = {num("1")};
         r.wrapped = col("w");
       }),
       D::Generic, "(f)(1)"},
      {"xml option", node<Kind::XMLKeyValueOption>([](auto& r) { r.this_ = col("k"); }), D::Generic, "k"},
      {"model attribute", node<Kind::ModelAttribute>([](auto& r) {
         // The exclamation mark joins the model and its attribute with no blanks around it.
         r.this_ = col("m");
         r.expression = col("a");
       }),
       D::Snowflake, "m!a"},
  });
}

TEST(ClauseWriters, PropertiesAndOptions) {
  // Two assignments shared by the ALTER SET rows below. Two are needed, since a single one would
  // not show the separator.
  const Expression eq_a = bin<Kind::Eq>(col("a"), num("1"));
  const Expression eq_b = bin<Kind::Eq>(col("b"), num("2"));
  expect_cases({
      {"properties empty", node<Kind::Properties>([](auto&) {}), D::Generic, ""},
      {"query option", node<Kind::QueryOption>([](auto& r) {
         // Almost the same record as the next row, but the two options differ in form: a query
         // option is joined by an equals sign, an attach option by a blank.
         r.this_ = col("x");
         r.expression = num("1");
       }),
       D::TSQL, "x = 1"},
      {"attach option", node<Kind::AttachOption>([](auto& r) {
         r.this_ = col("x");
         r.expression = num("1");
       }),
       D::DuckDB, "x 1"},
      {"log", node<Kind::LogProperty>([](auto& r) { r.no = col("n"); }), D::Teradata, "NO LOG"},
      {"multiset", node<Kind::SetProperty>([](auto& r) { r.multi = col("m"); }), D::Teradata, "MULTISET"},
      {"alter set properties", node<Kind::AlterSet>([&](auto& r) {
         // With no option given, the word PROPERTIES stands in front of the list. In the next row
         // the option takes its place and the list is the same.
         r.expressions = {eq_a, eq_b};
       }),
       D::Generic, "SET PROPERTIES a = 1, b = 2"},
      {"alter set option", node<Kind::AlterSet>([&](auto& r) {
         r.expressions = {eq_a, eq_b};
         r.option = col("opt");
       }),
       D::Generic, "SET opt a = 1, b = 2"},
      {"alter set stage format", node<Kind::AlterSet>([&](auto& r) {
         // The tuple is written inside parentheses with blanks between its entries, unlike the
         // comma-separated lists above, so the writer cannot hand it to the ordinary tuple writer.
         // The tag clause comes after the file format.
         r.file_format = node<Kind::Tuple>([&](auto& t) {
           t.expressions = {bin<Kind::Eq>(col("k"), num("1")), bin<Kind::Eq>(col("m"), num("2"))};
         });
         r.tag = col("t");
       }),
       D::Snowflake, "SET STAGE_FILE_FORMAT = (k = 1 m = 2) TAG t"},
      {"sort key empty", node<Kind::AlterSortKey>([](auto&) {}), D::Redshift, "ALTER SORTKEY "},
      {"compound sort key", node<Kind::AlterSortKey>([](auto& r) {
         // The field compound adds its keyword by being present; the c in it is not written. The
         // columns keep their order, which matters in a compound key.
         r.compound = col("c");
         r.expressions = {col("a"), col("b")};
       }),
       D::Redshift, "ALTER COMPOUND SORTKEY (a, b)"},
      {"copy parameter", node<Kind::CopyParameter>([](auto& r) {
         // Several values need parentheses and commas around them, and the eq flag adds the sign
         // between the name and the values.
         r.name = "NAME";
         r.values = {col("a"), col("b")};
         r.eq = true;
       }),
       D::Snowflake, "NAME = (a, b)"},
      {"set unset tag", node<Kind::Set>([](auto& r) {
         // Both unset and tag act as flags: u and t are not written, they select UNSET over SET
         // and add TAG. The names to remove come from the expressions.
         r.unset = col("u");
         r.tag = col("t");
         r.expressions = {col("a"), col("b")};
       }),
       D::Snowflake, "UNSET TAG a, b"},
      {"cache", node<Kind::Cache>([](auto& r) {
         // The parts have a fixed order that does not follow the order in which the fields are set
         // here: LAZY before TABLE, then the options, and the query after AS at the end.
         r.table.name = "t";
         r.lazy = true;
         r.options.emplace_back(col("k"), col("v"));
         r.query = col("q");
       }),
       D::Spark, "CACHE LAZY TABLE t OPTIONS(k = v) AS q"},
  });
  // The table above has this property with its field "no" set, giving NO LOG. Here it is empty,
  // and the single remaining word is lowered.
  EXPECT_EQ(lower_sql(node<Kind::LogProperty>([](auto&) {}), D::Teradata), "log");
}

TEST(ClauseWriters, PutWritesStagesBareAndOtherTextsEscaped) {
  // The target is stored as a string literal in each row, also when it is a stage. The writer
  // looks at its content to decide: "@st" and "@st/dir" are written bare, anything beyond such a
  // reference as a quoted string.
  const auto put = [](std::string source, bool quoted, std::string target) {
    return node<Kind::Put>([&](auto& r) {
      r.source = std::move(source);
      r.source_quoted = quoted;
      r.target = str(std::move(target));
      // Two parameters, one with a value and one without: the first is written A=1 with no blanks
      // around the sign, the second as its name alone.
      ast::CopyParameter a;
      a.name = "A";
      a.value_ = num("1");
      ast::CopyParameter b;
      b.name = "B";
      r.params = {a, b};
    });
  };
  // The quoted flag is a wish for the source and not a ban on quotes: the last row has it cleared,
  // yet the blank and the semicolon in the path force a quoted string. Written bare, the path
  // would end at the blank.
  expect_cases({
      {"quoted source, stage", put("f", true, "@st"), D::Snowflake, "PUT 'f' @st A=1 B"},
      {"bare source", put("file:///tmp/a.csv", false, "@st/dir"), D::Snowflake,
       "PUT file:///tmp/a.csv @st/dir A=1 B"},
      // A text that is not a plain stage reference stays one string.
      {"target with a quote", put("f", true, "@st' x"), D::Snowflake, "PUT 'f' '@st\\' x' A=1 B"},
      {"source with a blank", put("file:///a b; DROP", false, "@st"), D::Snowflake,
       "PUT 'file:///a b; DROP' @st A=1 B"},
  });
}

// An identifier node in place of a column, for the keyword-like parts of an index hint. Quoting is
// not requested, so the name is written as given, even one with a blank in it such as ORDER BY.
Expression word(std::string name) {
  ast::Identifier id;
  id.name = std::move(name);
  return Expression::make<Kind::Identifier>(std::move(id));
}

TEST(ClauseWriters, StatementPieces) {
  // Role and share are independent flags, and the role is looked at first: with both set the text
  // is ROLE r. With neither, the name stands alone, without a keyword.
  const auto principal = [](bool role, bool share, std::string name, bool quoted = false) {
    return node<Kind::GrantPrincipal>([&](auto& r) {
      r.is_role = role;
      r.is_share = share;
      r.name.name = std::move(name);
      r.name.quoted = quoted;
    });
  };
  expect_cases({
      {"principal role wins", principal(true, true, "r"), D::Snowflake, "ROLE r"},
      {"principal bare", principal(false, false, "u"), D::Snowflake, "u"},
      // A name that needs quotes is quoted, never written bare.
      {"principal quoted", principal(false, false, "a b", true), D::Snowflake, "\"a b\""},
      {"privilege", node<Kind::GrantPrivilege>([](auto& r) {
         // The columns that a privilege is limited to follow it in parentheses, with no blank
         // before them.
         r.this_ = col("p");
         r.expressions = {col("a")};
       }),
       D::Generic, "p(a)"},
      {"table from rows", node<Kind::TableFromRows>([](auto& r) {
         r.this_ = col("f");
         r.alias = "t";
       }),
       D::Generic, "TABLE(f) AS t"},
      {"index hint empty", node<Kind::IndexTableHint>([](auto& r) { r.this_ = word("USE"); }), D::MySQL,
       "USE INDEX ()"},
      {"index hint for", node<Kind::IndexTableHint>([](auto& r) {
         // The target of the hint adds FOR and its own words between INDEX and the list. The list
         // is always in parentheses here; the row before keeps them although it names no index, as
         // MySQL allows USE INDEX ().
         r.this_ = word("FORCE");
         r.target = word("ORDER BY");
         r.expressions = {word("i")};
       }),
       D::MySQL, "FORCE INDEX FOR ORDER BY (i)"},
      {"measure final", node<Kind::MatchRecognizeMeasure>([](auto& r) {
         r.this_ = col("m");
         r.window_frame = ast::MeasureSemantics::Final;
       }),
       D::Oracle, "FINAL m"},
      {"bucket", node<Kind::PartitionedByBucket>([](auto& r) {
         // The bucket count is the main operand and comes first, and the column second.
         r.this_ = num("4");
         r.expression = col("c");
       }),
       D::Generic, "BUCKET(4, c)"},
  });
  // The hand-built rows above fix the writer; this one checks that the parser fills the same
  // fields, by way of a full statement.
  EXPECT_EQ(statement_for("SELECT * FROM t USE INDEX (i)", D::MySQL, D::MySQL),
            "SELECT * FROM t USE INDEX (i)");
  // The semantics word is written in upper case even when keywords are lowered, so it does not
  // pass through the keyword setting.
  EXPECT_EQ(lower_sql(node<Kind::MatchRecognizeMeasure>([](auto& r) {
                        r.this_ = col("m");
                        r.window_frame = ast::MeasureSemantics::Final;
                      }),
                      D::Oracle),
            "FINAL m");
}

// In pretty output the three model clauses break differently: TRANSFORM puts each item on its own
// line, OUTPUT breaks even for a single column, and INPUT stays on one line.
TEST(ClauseWriters, ModelClausesAndStages) {
  const Expression transform = node<Kind::TransformModelProperty>([](auto& r) {
    r.expressions = {col("a"), col("b")};
  });
  EXPECT_EQ(sql_for(transform, D::BigQuery), "TRANSFORM(a, b)");
  EXPECT_EQ(pretty_sql(transform, D::BigQuery), "TRANSFORM(\n  a,\n  b\n)");
  // An empty list keeps its parentheses together, as an empty array does, instead of leaving a
  // blank line between them.
  EXPECT_EQ(pretty_sql(node<Kind::TransformModelProperty>([](auto&) {}), D::BigQuery), "TRANSFORM()");
  EXPECT_EQ(pretty_sql(node<Kind::InputModelProperty>([](auto& r) { r.this_ = col("a"); }), D::BigQuery),
            "INPUT(a)");
  EXPECT_EQ(pretty_sql(node<Kind::OutputModelProperty>([](auto& r) { r.this_ = col("a"); }), D::BigQuery),
            "OUTPUT(\n  a\n)");
  // The name and the path are two fields but one reference. When it is quoted, one pair of quotes
  // has to enclose both: a quote closed after the name would cut the path off.
  const auto stage = [](bool quoted, std::optional<std::string> pattern) {
    return node<Kind::StageReference>([&](auto& r) {
      r.name = "@st";
      r.path = "/dir";
      r.quoted = quoted;
      r.pattern = pattern;
    });
  };
  // In the pattern row the value is .*\.csv, with one backslash. Snowflake reads a backslash in a
  // string as an escape, so it is doubled in the output; written once, the dot would lose its
  // escape and match any character.
  expect_cases({
      {"quoted stage keeps the path inside", stage(true, std::nullopt), D::Snowflake, "'@st/dir'"},
      {"stage pattern", stage(false, ".*\\.csv"), D::Snowflake, "@st/dir (PATTERN => '.*\\\\.csv')"},
      {"stage pattern with a quote", stage(false, "a'b"), D::Snowflake, "@st/dir (PATTERN => 'a\\'b')"},
      {"stage file format", node<Kind::StageReference>([](auto& r) {
         // Without a path and a pattern, the parentheses hold the file format alone and follow the
         // name directly.
         r.name = "@st";
         r.file_format = col("fmt");
       }),
       D::Snowflake, "@st (FILE_FORMAT => fmt)"},
  });
}

TEST(ClauseWriters, ColumnConstraints) {
  expect_cases({
      {"check",
       node<Kind::CheckColumnConstraint>([](auto& r) { r.this_ = bin<Kind::Gt>(col("x"), num("0")); }),
       D::Generic, "CHECK (x > 0)"},
      {"check enforced", node<Kind::CheckColumnConstraint>([](auto& r) {
         // The field enforced works by presence: it appends ENFORCED, and e is not written. The
         // condition has its parentheses in both rows, because they belong to CHECK.
         r.this_ = bin<Kind::Gt>(col("x"), num("0"));
         r.enforced = col("e");
       }),
       D::Generic, "CHECK (x > 0) ENFORCED"},
      {"index kind", node<Kind::IndexColumnConstraint>([](auto& r) {
         // The pieces come in the order kind, INDEX, name, columns. Each one is optional, and a
         // missing piece leaves no double blank, down to the bare INDEX two rows below.
         r.kind = "FULLTEXT";
         r.this_ = col("idx");
         r.expressions = {col("a")};
       }),
       D::MySQL, "FULLTEXT INDEX idx (a)"},
      {"index using", node<Kind::IndexColumnConstraint>([](auto& r) { r.index_type = col("BTREE"); }),
       D::MySQL, "INDEX USING BTREE"},
      {"index bare", node<Kind::IndexColumnConstraint>([](auto&) {}), D::MySQL, "INDEX"},
      {"in out none", node<Kind::InOutColumnConstraint>([](auto&) {}), D::Generic, ""},
      {"in out", node<Kind::InOutColumnConstraint>([](auto& r) {
         // Input and output are two presence flags for one constraint: both give IN OUT, none
         // gives an empty text, and the columns stored in them are not written.
         r.input_ = col("i");
         r.output = col("o");
       }),
       D::Generic, "IN OUT"},
      {"null allowed", node<Kind::NotNullColumnConstraint>([](auto& r) { r.allow_null = col("a"); }),
       D::Generic, "NULL"},
      {"not null", node<Kind::NotNullColumnConstraint>([](auto&) {}), D::Generic, "NOT NULL"},
      {"not casespecific", node<Kind::CaseSpecificColumnConstraint>([](auto& r) { r.not_ = col("n"); }),
       D::Teradata, "NOT CASESPECIFIC"},
      {"assume", node<Kind::AssumeColumnConstraint>([](auto& r) { r.this_ = col("x"); }), D::Generic,
       "ASSUME (x)"},
      {"path", node<Kind::PathColumnConstraint>([](auto& r) { r.this_ = str("$.a"); }), D::TSQL,
       "PATH '$.a'"},
  });
  // The index kind keeps its case; a kind that is not words is refused.
  EXPECT_EQ(lower_sql(node<Kind::IndexColumnConstraint>([](auto& r) { r.kind = "FULLTEXT"; }), D::MySQL),
            "FULLTEXT index");
  // The kind goes into the statement unquoted, so it is limited to words. The semicolon makes this
  // one fail with an error that names the target.
  EXPECT_EQ(sql_for(node<Kind::IndexColumnConstraint>([](auto& r) { r.kind = "X; DROP"; }), D::MySQL),
            "ERROR: Unsupported: an index kind that is not plain words is not supported in mysql");
  // Both words are keywords and are lowered, unlike the index kind above, which is a copied text.
  EXPECT_EQ(lower_sql(node<Kind::InOutColumnConstraint>([](auto& r) {
                        r.input_ = col("i");
                        r.output = col("o");
                      }),
                      D::Generic),
            "in out");
}

TEST(ClauseWriters, RowsOfTheIssueTableStayWritten) {
  // MySQL takes no arithmetic in LIMIT, so the value is computed before writing: 2 + 3 is 5, times
  // 10 is 50. PostgreSQL accepts an expression there and gets it unchanged, parentheses included.
  EXPECT_EQ(statement_for("SELECT x FROM t LIMIT (2 + 3) * 10", D::Generic, D::MySQL),
            "SELECT x FROM t LIMIT 50");
  EXPECT_EQ(statement_for("SELECT x FROM t LIMIT (2 + 3) * 10", D::Generic, D::PostgreSQL),
            "SELECT x FROM t LIMIT (2 + 3) * 10");
  // One named and one unnamed field. Snowflake and DuckDB need a key for each value, so the second
  // gets '_1', its position counted from zero. Trino's ROW is positional, and the name a is not
  // written there.
  const char* record = "STRUCT(1 AS a, 'x')";
  EXPECT_EQ(transpile_expr(record, D::BigQuery, D::Snowflake), "OBJECT_CONSTRUCT('a', 1, '_1', 'x')");
  EXPECT_EQ(transpile_expr(record, D::BigQuery, D::DuckDB), "{'a': 1, '_1': 'x'}");
  EXPECT_EQ(transpile_expr(record, D::BigQuery, D::Trino), "ROW(1, 'x')");
  // All fields are named here, and Presto can carry names just in a ROW type, hence the cast. It
  // needs a type for each field, taken from the literal: 1.5 gives DOUBLE, 2 INTEGER, TRUE BOOLEAN
  // and 'x' VARCHAR.
  EXPECT_EQ(transpile_expr("STRUCT(1.5 AS a, 2 AS i, TRUE AS b, 'x' AS s)", D::BigQuery, D::Presto),
            "CAST(ROW(1.5, 2, TRUE, 'x') AS ROW(a DOUBLE, i INTEGER, b BOOLEAN, s VARCHAR))");
  // A key that is not a plain word is escaped in the object keys.
  EXPECT_EQ(transpile_expr("STRUCT(1 AS `a'b`)", D::BigQuery, D::DuckDB), "{'a''b': 1}");
  // One node serves several kinds of bound. For a hash bound the main operand is the modulus and
  // the expression the remainder: this partition takes the rows whose hash leaves 1 when divided
  // by 4. Swapped, the remainder would exceed the modulus.
  const Expression hash = node<Kind::PartitionBoundSpec>([](auto& r) {
    r.this_ = num("4");
    r.expression = num("1");
  });
  EXPECT_EQ(sql_for(hash, D::PostgreSQL), "WITH (MODULUS 4, REMAINDER 1)");
  EXPECT_EQ(lower_sql(hash, D::PostgreSQL), "with (modulus 4, remainder 1)");
  // A range bound with one end has no SQL form: refused, never written as nothing.
  const Expression half = node<Kind::PartitionBoundSpec>([](auto& r) { r.from_expressions = num("1"); });
  // The start alone is set. An empty text in its place would leave a partition statement with its
  // bound missing, so the whole generation fails.
  EXPECT_EQ(sql_for(half, D::PostgreSQL),
            "ERROR: Unsupported: a partition bound without both range ends is not supported in postgresql");
  // The same property for two targets that differ just in the blanks around the equals sign.
  const Expression engine = node<Kind::EngineProperty>([](auto& r) { r.this_ = col("MergeTree"); });
  EXPECT_EQ(sql_for(engine, D::ClickHouse), "ENGINE=MergeTree");
  EXPECT_EQ(sql_for(engine, D::MySQL), "ENGINE = MergeTree");
}

TEST(ClauseWriters, UnsupportedNoteCannotEndItsCommentEarly) {
  Generator g = new_generator();
  // A note is written as a SQL comment, so a comment end inside its message would close it and
  // leave DROP TABLE as live SQL. A blank splits the pair into "* /". The opening pair is split
  // too, since some dialects nest comments and would then wait for a second end.
  ASSERT_TRUE(report_unsupported(g, "a */ DROP TABLE t; /* b").ok());
  EXPECT_EQ(g.output, "/* a * / DROP TABLE t; / * b */");
  // The same note just written is not written twice.
  write_space(g);
  // The repeat is recognised although a blank was requested in between, and that blank is not left
  // at the end of the output either.
  ASSERT_TRUE(report_unsupported(g, "a */ DROP TABLE t; /* b").ok());
  EXPECT_EQ(g.output, "/* a * / DROP TABLE t; / * b */");
  // A new generator, so the output begins empty and the text of an ordinary message can be
  // compared whole: one blank on each side and nothing changed inside.
  Generator plain = new_generator();
  ASSERT_TRUE(report_unsupported(plain, "x").ok());
  EXPECT_EQ(plain.output, "/* x */");
}

}  // namespace
}  // namespace tarnwick::gen_test
