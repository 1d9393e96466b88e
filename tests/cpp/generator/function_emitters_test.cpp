// The function emitters of the generic forms, aggregates, dates, strings,
// encodings, JSON, collections, numbers, parameters, aliases, operators and
// table functions: tables of (tree, target, expected text), and the
// constructs a target cannot express refused rather than dropped.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "entries/transpile.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/encoding_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/ml_functions.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/system_functions.h"
#include "expressions/nodes/text_functions.h"
#include "expressions/nodes/window_functions.h"
#include "generator/core/records.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

// Builds a node of kind K from a value-initialized record that fill then edits. A field left unset
// stays empty, which is how the tests below make trees with a missing argument. K has to be named
// at the call, since it cannot be deduced from a lambda, and std::function lets the lambdas
// capture.
template <Kind K>
Expression node(const std::function<void(Rec<K>&)>& fill) {
  Rec<K> r{};
  fill(r);
  return Expression::make<K>(std::move(r));
}

// Serves the kinds whose record keeps its operands in this_ and expression, the first argument
// going to this_. Both operands are moved out through the captured references, which is sound
// because node() runs the lambda once.
template <Kind K>
Expression pair_of(Expression a, Expression b) {
  return node<K>([&](Rec<K>& r) {
    r.this_ = std::move(a);
    r.expression = std::move(b);
  });
}

// The expected text is an owned string because many rows build it at run time from kGap and the
// rest of the message.
struct Case {
  std::string name;
  Expression tree;
  D target;
  std::string expected;
};

// A failed row does not stop the ones after it. The target is printed beside the name because many
// rows share one name and differ only in the target.
void expect_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(sql_for(c.tree, c.target), c.expected) << c.name << " for " << dialect_name(c.target);
  }
}

// Writes a tree with keyword upper-casing switched off. The settings are copied before the flag
// changes, so the dialect's shared ones stay as they are. A failure comes back as text, so the
// comparison in the test prints the message.
std::string lower_sql(const Expression& e, D target) {
  DialectSettings s = *dialect_for_type(target).settings;
  s.uppercase_keywords = false;
  Generator g(std::make_shared<const DialectSettings>(std::move(s)));
  auto r = generate_statement(g, e);
  return r.ok() ? *r : "ERROR: " + r.error().to_string();
}

// Common start of a refusal. A row appends the construct and the closing "is not supported in"
// with the target's name, which pins the full message.
const std::string kGap = "ERROR: Unsupported: ";

TEST(FunctionEmitters, GenericFormsByTarget) {
  // The stored name is optional. When present and a plain word it is written exactly as stored, so
  // atn2 stays in lower case; otherwise the writer falls back to ATAN2 and the stored text never
  // reaches the output.
  auto atan2 = [](std::optional<std::string> name) {
    return node<Kind::Atan2>([&](auto& r) {
      r.this_ = col("a");
      r.expression = col("b");
      r.original_name = name;
    });
  };
  // The Athena form changes the numbering as well as the name. DAY_OF_WEEK there counts Monday as
  // 1 and Sunday as 7, so 7 % 7 + 1 gives 1 for Sunday and 1 % 7 + 1 gives 2 for Monday. The outer
  // parentheses keep the sum whole inside a larger expression.
  expect_cases({
      {"Chr", unary<Kind::Chr>(num("65")), D::PostgreSQL, "CHR(65)"},
      {"StartsWith", pair_of<Kind::StartsWith>(col("a"), col("b")), D::Generic, "STARTS_WITH(a, b)"},
      {"StartsWith", pair_of<Kind::StartsWith>(col("a"), col("b")), D::Databricks, "STARTSWITH(a, b)"},
      {"EndsWith", pair_of<Kind::EndsWith>(col("a"), col("b")), D::Snowflake, "ENDSWITH(a, b)"},
      {"EndsWith", pair_of<Kind::EndsWith>(col("a"), col("b")), D::ClickHouse, "endsWith(a, b)"},
      {"EndsWith", pair_of<Kind::EndsWith>(col("a"), col("b")), D::DuckDB, "ENDS_WITH(a, b)"},
      {"Atan2", atan2(std::nullopt), D::Generic, "ATAN2(a, b)"},
      {"Atan2 stored", atan2("atn2"), D::TSQL, "atn2(a, b)"},
      {"Atan2 stored text that is no word", atan2("x) --"), D::TSQL, "ATAN2(a, b)"},
      {"DayOfWeek", unary<Kind::DayOfWeek>(col("d")), D::Generic, "DAYOFWEEK(d)"},
      {"DayOfWeek", unary<Kind::DayOfWeek>(col("d")), D::DuckDB, "ISODOW(d)"},
      {"DayOfWeek", unary<Kind::DayOfWeek>(col("d")), D::Athena, "(DAY_OF_WEEK(d) % 7 + 1)"},
      {"DayOfMonth", unary<Kind::DayOfMonth>(col("d")), D::Presto, "DAY_OF_MONTH(d)"},
      {"DayOfYear", unary<Kind::DayOfYear>(col("d")), D::Trino, "DAY_OF_YEAR(d)"},
      {"WeekOfYear", unary<Kind::WeekOfYear>(col("d")), D::Generic, "WEEK_OF_YEAR(d)"},
      {"WeekOfYear", unary<Kind::WeekOfYear>(col("d")), D::Spark, "WEEKOFYEAR(d)"},
      {"Introducer", pair_of<Kind::Introducer>(col("_utf8mb4"), str("a")), D::MySQL, "_utf8mb4 'a'"},
      {"PseudoType", node<Kind::PseudoType>([](auto& r) { r.this_ = col("anyelement"); }), D::PostgreSQL,
       "anyelement"},
  });
  // The mixed-case ClickHouse name is lowered here, whereas arraySum in the collections test keeps
  // its spelling under the same setting.
  EXPECT_EQ(lower_sql(pair_of<Kind::EndsWith>(col("a"), col("b")), D::ClickHouse), "endswith(a, b)");
}

// The dependent value comes first in REGR_SLOPE, so swapping the operands would still be valid SQL
// but give a different slope. Covariance and correlation are symmetric, and for them the test only
// fixes the written order.
TEST(FunctionEmitters, StatisticalAggregatesKeepTheirArgumentOrder) {
  for (D target : {D::Generic, D::PostgreSQL, D::Snowflake}) {
    EXPECT_EQ(sql_for(pair_of<Kind::RegrSlope>(col("y"), col("x")), target), "REGR_SLOPE(y, x)");
    EXPECT_EQ(sql_for(pair_of<Kind::CovarSamp>(col("y"), col("x")), target), "COVAR_SAMP(y, x)");
  }
  EXPECT_EQ(lower_sql(pair_of<Kind::RegrSlope>(col("y"), col("x")), D::PostgreSQL), "regr_slope(y, x)");
  EXPECT_EQ(sql_for(pair_of<Kind::Corr>(col("a"), col("b")), D::DuckDB), "CORR(a, b)");
}

TEST(FunctionEmitters, AggregatesWithRecordsOfTheirOwn) {
  // Makes n columns named a, b, c and so on by counting up from 'a', which gives letters only
  // while n is at most 26.
  auto grouping = [](std::size_t n) {
    return node<Kind::Grouping>([&](auto& r) {
      for (std::size_t i = 0; i < n; ++i)
        r.expressions.push_back(col(std::string(1, static_cast<char>('a' + i))));
    });
  };
  // Carries a condition and a separate filter. They must not be merged silently: Generic writes
  // both, and Vertica refuses the tree because of the filter.
  auto sum_if = node<Kind::SumIf>([](auto& r) {
    r.this_ = col("x");
    r.condition = col("c");
    r.filter = col("f");
  });
  // Each operand of Booland and Boolor gets its own parentheses and so does the whole, so neither
  // an operand's operators nor the surrounding expression can regroup the result.
  expect_cases({
      {"Booland", pair_of<Kind::Booland>(col("a"), col("b")), D::Snowflake, "((a) AND (b))"},
      {"Boolor", pair_of<Kind::Boolor>(col("a"), col("b")), D::Generic, "((a) OR (b))"},
      {"Grouping many", grouping(2), D::TSQL, "GROUPING_ID(a, b)"},
      {"Grouping many", grouping(2), D::PostgreSQL, "GROUPING(a, b)"},
      {"Grouping one", grouping(1), D::TSQL, "GROUPING(a)"},
      {"PivotAny", node<Kind::PivotAny>([](auto&) {}), D::Snowflake, "ANY"},
      {"SumIf", sum_if, D::Generic, "SUM_IF(x, c) FILTER(WHERE f)"},
      {"SumIf", sum_if, D::Vertica,
       "ERROR: Unsupported: aggregate FILTER without a verified CASE rewrite is not supported in vertica"},
      {"ArgMax", node<Kind::ArgMax>([](auto& r) {
         // The optional count is written as a third argument, after the value and the ordering
         // key.
         r.this_ = col("a");
         r.expression = col("b");
         r.count = num("3");
       }),
       D::DuckDB, "ARG_MAX(a, b, 3)"},
      {"ApproxTopK gap", node<Kind::ApproxTopK>([](auto& r) {
         // The argument between these two is left unset. Writing APPROX_TOP_K(a, 3) would move 3
         // into the second position and change its meaning, so the gap is an error.
         r.this_ = col("a");
         r.counters = num("3");
       }),
       D::Snowflake,
       kGap + "APPROX_TOP_K with an argument left out before a later one is not supported in snowflake"},
      {"HashAgg", node<Kind::HashAgg>([](auto& r) {
         // The first argument has a field of its own and the remaining ones sit in a list; they
         // are written as one sequence.
         r.this_ = col("a");
         r.expressions.push_back(col("b"));
       }),
       D::Snowflake, "HASH_AGG(a, b)"},
  });
}

TEST(FunctionEmitters, NullTreatmentAndOffsetsAreNotLost) {
  // DuckDB's aggregates take no IGNORE NULLS: refused, not dropped.
  auto tree = parse_one_sql("SELECT ARRAY_AGG(x IGNORE NULLS)", D::BigQuery);
  ASSERT_TRUE(tree.ok());
  EXPECT_EQ(sql_for(*tree, D::DuckDB),
            "ERROR: Unsupported: IGNORE NULLS of an aggregate is not supported in duckdb");
  // RESPECT NULLS asks for what the aggregate does anyway, so dropping it loses nothing and no
  // error is raised.
  auto respect = parse_one_sql("SELECT ARRAY_AGG(x RESPECT NULLS)", D::BigQuery);
  ASSERT_TRUE(respect.ok());
  EXPECT_EQ(sql_for(*respect, D::DuckDB), "SELECT ARRAY_AGG(x)");
  // A default needs its offset: LAG(x, 1, d).
  auto lag = node<Kind::Lag>([](auto& r) {
    r.this_ = col("x");
    r.default_ = num("0");
  });
  EXPECT_EQ(sql_for(lag, D::PostgreSQL), "LAG(x, 1, 0)");
  // Redshift's APPROXIMATE COUNT takes its FILTER as a CASE argument.
  auto approx = parse_one_sql("SELECT APPROX_DISTINCT(x) FILTER (WHERE c > 0)", D::Generic);
  ASSERT_TRUE(approx.ok());
  EXPECT_EQ(sql_for(*approx, D::Redshift), "SELECT APPROXIMATE COUNT(DISTINCT CASE WHEN c > 0 THEN x END)");
}

TEST(FunctionEmitters, DateTruncationsAndUnits) {
  // Has the same fields as the DATETIME_TRUNC row, where the zone becomes a third argument. For
  // TIME_TRUNC the zone is refused, since leaving it out would alter the request without notice.
  auto time_trunc = node<Kind::TimeTrunc>([](auto& r) {
    r.this_ = col("t");
    r.unit = "HOUR";
    r.zone = str("UTC");
  });
  expect_cases({
      {"DatetimeTrunc", node<Kind::DatetimeTrunc>([](auto& r) {
         r.this_ = col("t");
         r.unit = "DAY";
         r.zone = str("UTC");
       }),
       D::BigQuery, "DATETIME_TRUNC(t, DAY, 'UTC')"},
      {"TimeTrunc with zone", time_trunc, D::BigQuery,
       kGap + "TIME_TRUNC with a time zone is not supported in bigquery"},
      {"TimeSlice", node<Kind::TimeSlice>([](auto& r) {
         // The unit is written as a bare word but the kind as a string literal.
         r.this_ = col("t");
         r.expression = num("4");
         r.unit = "HOUR";
         r.kind = "END";
       }),
       D::Snowflake, "TIME_SLICE(t, 4, HOUR, 'END')"},
      {"Unit text that is no word", node<Kind::DatetimeTrunc>([](auto& r) {
         // The text holds a parenthesis and a comment mark, so writing it bare would end the call
         // early. As a string literal it stays one argument.
         r.this_ = col("t");
         r.unit = "DAY) --";
       }),
       D::BigQuery, "DATETIME_TRUNC(t, 'DAY) --')"},
      {"TimeUnit none", node<Kind::TimeUnit>([](auto&) {}), D::Generic, ""},
      {"IntervalSpan", node<Kind::IntervalSpan>([](auto& r) {
         // Both ends are unit enumerators rather than text, so no check for a plain word is needed
         // here.
         r.this_ = ast::IntervalUnit::Day;
         r.expression = ast::IntervalUnit::Second;
       }),
       D::PostgreSQL, "DAY TO SECOND"},
      {"Week", node<Kind::Week>([](auto& r) {
         r.this_ = col("d");
         r.mode = num("1");
       }),
       D::MySQL, "WEEK(d, 1)"},
  });
  // Only the connecting TO follows the lower-case setting; the two unit names stay in upper case.
  EXPECT_EQ(lower_sql(node<Kind::IntervalSpan>([](auto& r) {
                        r.this_ = ast::IntervalUnit::Day;
                        r.expression = ast::IntervalUnit::Second;
                      }),
                      D::PostgreSQL),
            "DAY to SECOND");
}

// The format is given in strftime codes and each target translates it from there, so one tree can
// serve every row below.
Expression time_to_str(std::string format) {
  return node<Kind::TimeToStr>([&](auto& r) {
    r.this_ = col("x");
    r.format = std::move(format);
  });
}

TEST(FunctionEmitters, TimeToStrByTarget) {
  // Some targets change more than the codes: BigQuery puts the format before the value. Month and
  // minute differ only by case in the Java and .NET patterns, so %m must become MM there.
  // Snowflake has a field for %H, written HH24, but %a is refused. In T-SQL %-d becomes d while %q
  // and %-q pass through with a note in front. The quote in the last row is doubled, which keeps
  // the literal closed.
  expect_cases({
      {"TimeToStr", time_to_str("%Y-%m-%d"), D::PostgreSQL, "TO_CHAR(x, 'YYYY-MM-DD')"},
      {"TimeToStr", time_to_str("%Y-%m-%d"), D::Hive, "DATE_FORMAT(x, 'yyyy-MM-dd')"},
      {"TimeToStr", time_to_str("%Y-%m-%d"), D::TSQL, "FORMAT(x, 'yyyy-MM-dd')"},
      {"TimeToStr", time_to_str("%Y-%m-%d"), D::DuckDB, "STRFTIME(x, '%Y-%m-%d')"},
      {"TimeToStr", time_to_str("%Y-%m-%d"), D::BigQuery, "FORMAT_DATE('%Y-%m-%d', x)"},
      {"TimeToStr", time_to_str("%Y-%m-%d"), D::ClickHouse, "formatDateTime(x, '%Y-%m-%d')"},
      {"TimeToStr", time_to_str("%Y-%m-%d"), D::Generic, "TIME_TO_STR(x, '%Y-%m-%d')"},
      {"TimeToStr", time_to_str("%Y-%m-%d"), D::MySQL, "DATE_FORMAT(x, '%Y-%m-%d')"},
      {"TimeToStr", time_to_str("%Y-%m-%d %H"), D::Snowflake, "TO_CHAR(x, 'YYYY-MM-DD HH24')"},
      {"TimeToStr", time_to_str("%a"), D::Snowflake,
       kGap + "TO_CHAR with these format codes is not supported in snowflake"},
      // Codes with no .NET field are reported; a lone "%" is escaped there.
      {"T-SQL codes", time_to_str("%-d %q %-q %"), D::TSQL,
       "/* FORMAT with these format codes */FORMAT(x, 'd %q %-q \\%')"},
      {"T-SQL names", time_to_str("%A %-I %p"), D::TSQL, "FORMAT(x, 'dddd h tt')"},
      {"Quote in format", time_to_str("%Y'"), D::DuckDB, "STRFTIME(x, '%Y''')"},
  });
  // Only the year is asked for, so the error can come only from the zone and not from a format
  // code.
  auto zoned = node<Kind::TimeToStr>([](auto& r) {
    r.this_ = col("x");
    r.format = "%Y";
    r.zone = str("UTC");
  });
  EXPECT_EQ(sql_for(zoned, D::PostgreSQL),
            kGap + "TIME_TO_STR with a time zone is not supported in postgresql");
  // The format is optional so that both the refused and the shortened forms can be built from one
  // helper.
  auto unix_to_str = [](std::optional<std::string> format) {
    return node<Kind::UnixToStr>([&](auto& r) {
      r.this_ = col("u");
      r.format = format;
    });
  };
  // STRFTIME and DATE_FORMAT take a timestamp, so DuckDB and Trino first convert the seconds.
  // DuckDB cannot do without a format and refuses, while Generic just leaves the argument out. The
  // pattern yyyy-MM-dd HH:mm:ss is what Hive's FROM_UNIXTIME uses by default, so it is dropped for
  // Hive; Spark still writes it.
  expect_cases({
      {"UnixToStr", unix_to_str("%Y"), D::DuckDB, "STRFTIME(TO_TIMESTAMP(u), '%Y')"},
      {"UnixToStr", unix_to_str(std::nullopt), D::DuckDB,
       kGap + "UNIX_TO_STR without a format is not supported in duckdb"},
      {"UnixToStr", unix_to_str("yyyy-MM-dd HH:mm:ss"), D::Hive, "FROM_UNIXTIME(u)"},
      {"UnixToStr", unix_to_str("yyyy-MM-dd HH:mm:ss"), D::Spark, "FROM_UNIXTIME(u, 'yyyy-MM-dd HH:mm:ss')"},
      {"UnixToStr", unix_to_str("%Y"), D::Trino, "DATE_FORMAT(FROM_UNIXTIME(u), '%Y')"},
      {"UnixToStr", unix_to_str(std::nullopt), D::Generic, "UNIX_TO_STR(u)"},
  });
}

TEST(FunctionEmitters, StringFunctions) {
  // The flag adds a start position. PostgreSQL's IN form has no place for one and refuses it;
  // ClickHouse's comma form takes it as third argument, with the searched string moved in front of
  // the substring.
  auto position = [](bool start) {
    return node<Kind::Position>([&](auto& r) {
      r.substring = str("a");
      r.string = col("s");
      if (start) r.start = num("2");
    });
  };
  expect_cases({
      {"Position", position(false), D::PostgreSQL, "POSITION('a' IN s)"},
      {"Position", position(true), D::ClickHouse, "POSITION(s, 'a', 2)"},
      {"Position start", position(true), D::PostgreSQL,
       kGap + "POSITION with a start position is not supported in postgresql"},
      {"Stuff", node<Kind::Stuff>([](auto& r) {
         // The length is set from a plain number instead of a node, and a negative value is
         // written as it stands.
         r.this_ = col("s");
         r.start = num("1");
         r.length = -2;
         r.expression = str("x");
       }),
       D::TSQL, "STUFF(s, 1, -2, 'x')"},
      {"CharFunc", node<Kind::CharFunc>([](auto& r) {
         // The character set is written as a bare word after USING, not as a further argument.
         r.args = {num("77"), num("121")};
         r.charset = "utf8mb4";
       }),
       D::MySQL, "CHAR(77, 121 USING utf8mb4)"},
      {"Translate gap", node<Kind::Translate>([](auto& r) {
         // The set of characters to replace is unset. TRANSLATE(s, 'b') would present the
         // replacement as that set, so the tree is refused.
         r.this_ = col("s");
         r.to = str("b");
       }),
       D::PostgreSQL,
       kGap + "TRANSLATE with an argument left out before a later one is not supported in postgresql"},
      {"Lpad", node<Kind::Lpad>([](auto& r) {
         r.this_ = col("s");
         r.length = num("5");
         r.fill = str("0");
       }),
       D::PostgreSQL, "LPAD(s, 5, '0')"},
      {"ConcatWs", node<Kind::ConcatWs>([](auto& r) {
         r.separator = str("-");
         r.expressions = {col("a"), col("b")};
       }),
       D::MySQL, "CONCAT_WS('-', a, b)"},
      {"Normalize casefold", node<Kind::Normalize>([](auto& r) {
         // The flag is a Boolean node rather than a bool, and setting it selects another function
         // name instead of adding an argument.
         r.this_ = col("s");
         r.is_casefold = Expression::make<Kind::Boolean>(Rec<Kind::Boolean>{true});
       }),
       D::BigQuery, "NORMALIZE_AND_CASEFOLD(s)"},
  });
}

TEST(FunctionEmitters, EncodingsAndSafeVariants) {
  // The safe flag is a Boolean node that turns into the TRY_ prefix in Snowflake. The format is
  // plain text in the record and is written as a string literal.
  auto to_binary = node<Kind::ToBinary>([](auto& r) {
    r.this_ = col("s");
    r.format = "HEX";
    r.safe = Expression::make<Kind::Boolean>(Rec<Kind::Boolean>{true});
  });
  // With no stored name, the target alone decides the spelling in the rows below.
  auto uuid = [](std::optional<std::string> name) {
    return node<Kind::Uuid>([&](auto& r) { r.name = name; });
  };
  expect_cases({
      {"ToBinary safe", to_binary, D::Snowflake, "TRY_TO_BINARY(s, 'HEX')"},
      {"SHA2", node<Kind::SHA2>([](auto& r) {
         r.this_ = col("s");
         r.length = 256;
       }),
       D::Spark, "SHA2(s, 256)"},
      {"Uuid", uuid(std::nullopt), D::PostgreSQL, "GEN_RANDOM_UUID()"},
      {"Uuid", uuid(std::nullopt), D::BigQuery, "GENERATE_UUID()"},
      {"Uuid", uuid(std::nullopt), D::Snowflake, "UUID_STRING()"},
      {"Uuid", uuid(std::nullopt), D::DuckDB, "UUID()"},
      {"ParseUrl gap", node<Kind::ParseUrl>([](auto& r) {
         // The part of the URL to read is missing while the key after it is set. Written in order,
         // the key 'k' would be taken for the part.
         r.this_ = col("u");
         r.key = str("k");
       }),
       D::Spark, kGap + "PARSE_URL with an argument left out before a later one is not supported in spark"},
      {"ToBoolean safe", node<Kind::ToBoolean>([](auto& r) {
         r.this_ = col("s");
         r.safe = Expression::make<Kind::Boolean>(Rec<Kind::Boolean>{true});
       }),
       D::Snowflake, "TRY_TO_BOOLEAN(s)"},
  });
}

TEST(FunctionEmitters, JsonForms) {
  // The path steps are a list. PostgreSQL's #> operator wants them as one array on its right side,
  // whereas DuckDB gets them as separate arguments after the value.
  auto path = node<Kind::JsonExtractPath>([](auto& r) {
    r.this_ = col("j");
    r.paths = {str("a")};
  });
  // Only the NULL branch is set, and the unset branches leave no text behind.
  auto on_condition = node<Kind::OnCondition>([](auto& r) { r.null = col("n"); });
  // The row without pairs shows that an empty list adds no stray comma after the first argument,
  // and GetExtract shows a subscript written in brackets instead of a call.
  expect_cases({
      {"ParseJSON", node<Kind::ParseJSON>([](auto& r) { r.this_ = col("s"); }), D::Snowflake,
       "PARSE_JSON(s)"},
      {"JsonExtractPath", path, D::PostgreSQL, "j #> ARRAY['a']"},
      {"JsonExtractPath", path, D::DuckDB, "JSON_EXTRACT_PATH(j, 'a')"},
      {"JsonRemove", node<Kind::JsonRemove>([](auto& r) {
         r.this_ = col("j");
         r.paths = {str("$.a")};
       }),
       D::PostgreSQL, "JSON_REMOVE(j, '$.a')"},
      {"JsonSet no pairs", node<Kind::JsonSet>([](auto& r) { r.this_ = col("j"); }), D::MySQL, "JSON_SET(j)"},
      {"OnCondition", on_condition, D::Oracle, "n ON NULL"},
      {"JSONPathRoot", Expression::make<Kind::JSONPathRoot>(), D::Generic, "$"},
      {"GetExtract", pair_of<Kind::GetExtract>(col("v"), num("0")), D::Snowflake, "v[0]"},
  });
}

TEST(FunctionEmitters, StructsMapsAndLists) {
  // The middle field has no name. Snowflake and DuckDB need a key for each value, so one is made
  // from the zero-based position: index 1 gives _1, although it is the second field. BigQuery
  // leaves the value unnamed, and Presto writes the name before the value.
  auto s = node<Kind::Struct>([](auto& r) {
    r.fields_.emplace_back(std::string("a"), num("1"));
    r.fields_.emplace_back(std::nullopt, num("2"));
    r.fields_.emplace_back(std::string("b"), num("3"));
  });
  // A name with a blank cannot follow AS bare, so it is quoted with the target's backquotes.
  auto spaced = node<Kind::Struct>([](auto& r) { r.fields_.emplace_back(std::string("a b"), num("1")); });
  // The entries arrive as a struct with one unnamed field that holds a key and value pair. DuckDB
  // writes the pair with a colon in braces, Generic with an arrow in brackets.
  auto entries = node<Kind::ToMap>([](auto& r) {
    r.this_ = node<Kind::Struct>(
        [](auto& st) { st.fields_.emplace_back(std::nullopt, bin<Kind::PropertyEQ>(str("k"), num("1"))); });
  });
  // A column offers no pairs to spell out, so DuckDB's literal form cannot be written and the tree
  // is refused.
  auto map_of_column = node<Kind::ToMap>([](auto& r) { r.this_ = col("m"); });
  expect_cases({
      {"Struct", s, D::Snowflake, "OBJECT_CONSTRUCT('a', 1, '_1', 2, 'b', 3)"},
      {"Struct", s, D::DuckDB, "{'a': 1, '_1': 2, 'b': 3}"},
      {"Struct", s, D::BigQuery, "STRUCT(1 AS a, 2, 3 AS b)"},
      {"Struct", s, D::Presto, "STRUCT(a AS 1, 2, b AS 3)"},
      {"Struct spaced name", spaced, D::BigQuery, "STRUCT(1 AS `a b`)"},
      {"Struct spaced name", spaced, D::Spark, "STRUCT(1 AS `a b`)"},
      {"ToMap", entries, D::DuckDB, "MAP {'k': 1}"},
      {"ToMap", entries, D::Generic, "MAP['k' => 1]"},
      {"ToMap of a column", map_of_column, D::DuckDB,
       kGap + "MAP literal over a value that is not a list of entries is not supported in duckdb"},
      {"Map unequal", node<Kind::Map>([](auto& r) {
         // Keys and values are parallel lists joined by position. With two keys and one value, 'b'
         // has no partner, so nothing is written.
         r.keys = {str("a"), str("b")};
         r.values = {num("1")};
       }),
       D::Spark, kGap + "MAP with unequal key and value lists is not supported in spark"},
      {"StructExtract", node<Kind::StructExtract>([](auto& r) {
         // The field is an identifier in the tree, but the function takes its name as a string
         // literal.
         r.this_ = col("s");
         r.field.name = "f";
       }),
       D::DuckDB, "STRUCT_EXTRACT(s, 'f')"},
      {"List", node<Kind::List>([](auto& r) {
         r.expressions = {num("1"), num("2")};
       }),
       D::Materialize, "LIST[1, 2]"},
      {"StrToMap", node<Kind::StrToMap>([](auto& r) { r.this_ = col("s"); }), D::Spark,
       "STR_TO_MAP(s, ',', ':')"},
      {"ArraySort desc", node<Kind::ArraySort>([](auto& r) {
         // The order has no direct place in Spark's one-argument form, and sorting upwards instead
         // would return a wrong result, hence the refusal.
         r.this_ = col("a");
         r.desc = true;
       }),
       D::Spark, kGap + "ARRAY_SORT in descending order or with NULLs first is not supported in spark"},
      {"ArraySum", node<Kind::ArraySum>([](auto& r) { r.this_ = col("a"); }), D::ClickHouse, "arraySum(a)"},
      {"Reduce gap", node<Kind::Reduce>([](auto& r) {
         // The initial value is unset while the merge step is given. REDUCE(a, f) would pass the
         // function off as the initial value.
         r.this_ = col("a");
         r.merge = col("f");
       }),
       D::Spark, kGap + "REDUCE with an argument left out before a later one is not supported in spark"},
  });
  // This ClickHouse name is case-sensitive and keeps its spelling even with keyword upper-casing
  // off.
  EXPECT_EQ(lower_sql(node<Kind::ArraySum>([](auto& r) { r.this_ = col("a"); }), D::ClickHouse),
            "arraySum(a)");
}

TEST(FunctionEmitters, NumbersAndRandomValues) {
  // A seed makes the sequence repeatable, so a target whose function takes none must refuse it;
  // DuckDB does, and MySQL passes it on.
  auto rand = [](bool seed) {
    return node<Kind::Rand>([&](auto& r) {
      if (seed) r.seed = num("1");
    });
  };
  // The base is a sum on purpose. With the ** operator it needs parentheses, since a + b ** 2
  // would square b alone; as a function argument it needs none.
  auto power = node<Kind::Power>([](auto& r) {
    r.this_ = bin<Kind::Add>(col("a"), col("b"));
    r.expression = num("2");
  });
  // RANDOM() in Snowflake returns integers, so the row for it draws from UNIFORM between two float
  // bounds to get a value from 0 to 1. The casts matter because integer bounds would give whole
  // numbers.
  expect_cases({
      {"Rand", rand(false), D::MySQL, "RAND()"},
      {"Rand", rand(true), D::MySQL, "RAND(1)"},
      {"Rand", rand(false), D::Snowflake, "UNIFORM(CAST(0 AS FLOAT), CAST(1 AS FLOAT), RANDOM())"},
      {"Rand seed", rand(true), D::DuckDB, kGap + "RANDOM with a seed is not supported in duckdb"},
      {"Power", power, D::Teradata, "(a + b) ** 2"},
      {"Power", power, D::PostgreSQL, "POWER(a + b, 2)"},
      {"WidthBucket threshold", node<Kind::WidthBucket>([](auto& r) {
         // A bucket call with a threshold array has a different shape from one with bounds and a
         // count, and it is refused rather than cut down to WIDTH_BUCKET(x).
         r.this_ = col("x");
         r.threshold = col("t");
       }),
       D::Snowflake, kGap + "WIDTH_BUCKET over an array of thresholds is not supported in snowflake"},
      {"ToNumber default precision", node<Kind::ToNumber>([](auto& r) {
         // 38 and 0 are Snowflake's own defaults, so leaving them out does not change the result.
         // The next row gives Oracle the same tree, and there both numbers are kept.
         r.this_ = col("s");
         r.precision = num("38");
         r.scale = num("0");
       }),
       D::Snowflake, "TO_NUMBER(s)"},
      {"ToNumber default precision", node<Kind::ToNumber>([](auto& r) {
         r.this_ = col("s");
         r.precision = num("38");
         r.scale = num("0");
       }),
       D::Oracle, "TO_NUMBER(s, 38, 0)"},
      {"Normal", node<Kind::Normal>([](auto& r) {
         // The second argument is missing, so the generator g would slide into its place; the tree
         // is refused instead.
         r.this_ = num("0");
         r.gen = col("g");
       }),
       D::Snowflake,
       kGap + "NORMAL with an argument left out before a later one is not supported in snowflake"},
  });
}

TEST(FunctionEmitters, ParametersAndPlaceholders) {
  // Name and index are both optional because the styles use different ones: Dollar is given an
  // index here, Colon and At a name.
  auto param = [](ast::ParameterStyle style, std::optional<std::string> name,
                  std::optional<std::uint32_t> index) {
    return node<Kind::Parameter>([&](auto& r) {
      r.style = style;
      r.name = name;
      r.index = index;
    });
  };
  using S = ast::ParameterStyle;
  // T-SQL variables cannot begin with a digit, so $1 becomes @P1. The question mark drops both the
  // name and the index it was given. A name that is not a word takes the target's quotes, with an
  // inner quote doubled, so z"z becomes "z""z" after the at sign.
  expect_cases({
      {"Dollar", param(S::Dollar, std::nullopt, 1), D::TSQL, "@P1"},
      {"Dollar", param(S::Dollar, std::nullopt, 1), D::PostgreSQL, "$1"},
      {"Question", param(S::Question, "x", 3), D::MySQL, "?"},
      {"Colon", param(S::Colon, "name", std::nullopt), D::Oracle, ":name"},
      {"At", param(S::At, "p", std::nullopt), D::TSQL, "@p"},
      {"At name that is no word", param(S::At, "p; DROP", std::nullopt), D::PostgreSQL, "@\"p; DROP\""},
      // Such a name is quoted as a quoted one would be, whether or not the
      // tree marks it quoted.
      {"At name that is no word", param(S::At, "z\"z", std::nullopt), D::TiDB, "@\"z\"\"z\""},
      {"At name that is no word", param(S::At, "p; DROP", std::nullopt), D::BigQuery, "@`p; DROP`"},
      {"Percent", param(S::Percent, "p", std::nullopt), D::Generic, "%(p)s"},
      {"DoubleAt", param(S::DoubleAt, "SESSION.sql_mode", std::nullopt), D::MySQL, "@@SESSION.sql_mode"},
      {"Placeholder", node<Kind::Placeholder>([](auto& r) { r.index = 2; }), D::Generic, "?2"},
  });
  // A BigQuery query parameter is DuckDB's $name; a T-SQL variable is
  // reported, since DuckDB reads @p as ABS(p).
  auto duck = transpile_sql(dialect_for_type(D::BigQuery), "SELECT @p", dialect_for_type(D::DuckDB), {});
  ASSERT_TRUE(duck.ok()) << duck.error().to_string();
  // The result is a list with one text per statement, and the input holds a single one.
  EXPECT_EQ(duck->front(), "SELECT $p");
  // The level is raised so that the report becomes an error whose text can be compared.
  TranspileOptions raise;
  raise.unsupported_level = ErrorLevel::Raise;
  auto tsql = transpile_sql(dialect_for_type(D::TSQL), "SELECT @p", dialect_for_type(D::DuckDB), raise);
  ASSERT_FALSE(tsql.ok());
  EXPECT_EQ(tsql.error().to_string(), "Unsupported: the variable @p is not supported in duckdb");
  // The same rewrite as the Dollar row, this time starting from parsed text, which shows that the
  // reader builds a parameter with an index.
  EXPECT_EQ(transpile_expr("$1", D::PostgreSQL, D::TSQL), "@P1");
}

TEST(FunctionEmitters, CommentsCannotEndEarlyOrSwallowWhatFollows) {
  // The flag records how the comment was written in the source; the text decides whether that form
  // can be kept.
  auto comment = [](std::string text, bool block) {
    return node<Kind::SqlComment>([&](auto& r) {
      r.text = std::move(text);
      r.is_block = block;
    });
  };
  expect_cases({
      {"Block", comment(" note ", true), D::Generic, "/* note */"},
      {"Block with end", comment("a */ DROP TABLE t; /* b", true), D::Generic,
       "/*a * / DROP TABLE t; / * b*/"},
      {"Line", comment(" note", false), D::Generic, "-- note\n"},
      {"Line with a break", comment("a\nDROP TABLE t", false), D::Generic, "/*a\nDROP TABLE t*/"},
      // A text that would open an executable comment or a hint stays a
      // comment.
      {"Executable mark", comment("!; DROP TABLE t", true), D::MySQL, "/* !; DROP TABLE t*/"},
      {"MariaDB mark", comment("M!100100 DROP TABLE t", true), D::MySQL, "/* M!100100 DROP TABLE t*/"},
      {"TiDB mark", comment("T! DROP TABLE t", true), D::TiDB, "/* T! DROP TABLE t*/"},
      {"Hint mark", comment("+ FULL(t)", true), D::Oracle, "/* + FULL(t)*/"},
      {"Line without a blank", comment("x; DROP TABLE t", false), D::MySQL, "-- x; DROP TABLE t\n"},
      {"Line with a mark and a break", comment("!a\nb", false), D::MySQL, "/* !a\nb*/"},
  });
}

TEST(FunctionEmitters, MethodCallsOperatorsAndTags) {
  // The name and its quoted flag are set separately, so a name that needs quotes can be tested
  // without the flag.
  auto method = [](std::string name, bool quoted) {
    return node<Kind::MethodCall>([&](auto& r) {
      r.this_ = col("x");
      r.method.name = std::move(name);
      r.method.quoted = quoted;
      r.args = {num("1")};
    });
  };
  // A name that is not a word is quoted even when the flag is off, so its parentheses and comment
  // mark stay part of the name. The last two rows differ on empty input: a tag list still writes
  // its keyword and parentheses, while a lone tag gives no text.
  expect_cases({
      {"MethodCall", method("m", false), D::Generic, "x.m(1)"},
      {"MethodCall quoted", method("a\"b", true), D::Generic, "x.\"a\"\"b\"(1)"},
      {"MethodCall no word", method("m(); --", false), D::Generic, "x.\"m(); --\"(1)"},
      // A double quote would make a string of the name in these targets.
      {"MethodCall quoted MySQL", method("a`b", true), D::MySQL, "x.`a``b`(1)"},
      {"MethodCall quoted BigQuery", method("f", true), D::BigQuery, "x.`f`(1)"},
      {"MethodCall quoted T-SQL", method("f", true), D::TSQL, "x.[f](1)"},
      {"PipeOperator", pair_of<Kind::PipeOperator>(col("t"), col("s")), D::BigQuery, "t |> s"},
      {"Operator", node<Kind::Operator>([](auto& r) {
         // The operator symbol is held in a column node and must come out unquoted inside
         // OPERATOR(...).
         r.this_ = col("a");
         r.operator_ = col("+");
         r.expression = col("b");
       }),
       D::PostgreSQL, "a OPERATOR(+) b"},
      {"Tags", node<Kind::Tags>([](auto&) {}), D::Snowflake, "TAG ()"},
      {"Tag empty", node<Kind::Tag>([](auto&) {}), D::Snowflake, ""},
  });
}

TEST(FunctionEmitters, AliasesPositionsAndTableFunctions) {
  expect_cases({
      {"TableAlias", node<Kind::TableAlias>([](auto& r) {
         // Columns follow the alias directly in parentheses. With an empty list the Aliases row
         // still writes its pair of parentheses.
         r.this_ = col("t");
         r.columns = {col("a"), col("b")};
       }),
       D::PostgreSQL, "t(a, b)"},
      {"Aliases", node<Kind::Aliases>([](auto& r) { r.this_ = col("x"); }), D::Spark, "x AS ()"},
      {"ColumnPosition", node<Kind::ColumnPosition>([](auto& r) { r = ast::ColumnPosition::First{}; }),
       D::MySQL, "FIRST"},
      {"Predict", node<Kind::Predict>([](auto& r) {
         // The first operand gets the MODEL keyword in front, and the table is written without
         // one.
         r.this_ = col("m");
         r.expression = col("t");
       }),
       D::BigQuery, "ML.PREDICT(MODEL m, t)"},
      {"Summarize", node<Kind::Summarize>([](auto& r) {
         // Both fields name the same table, yet it is written once, with the TABLE keyword.
         r.this_ = col("t");
         r.table = col("t");
       }),
       D::DuckDB, "SUMMARIZE TABLE t"},
      {"VectorSearch options", node<Kind::VectorSearch>([](auto& r) {
         // The options have no written form for this target, so the call fails instead of running
         // with other settings than the tree asks for.
         r.this_ = col("t");
         r.options = {col("o")};
       }),
       D::BigQuery, kGap + "VECTOR_SEARCH options is not supported in bigquery"},
      {"ProjectionDef", pair_of<Kind::ProjectionDef>(col("p"), col("q")), D::ClickHouse, "PROJECTION p (q)"},
  });
}

TEST(FunctionEmitters, StatementsReadAndWritten) {
  // Each row is SQL text, the dialect that reads it, the dialect that writes it and the expected
  // output. Unlike the built trees above, these also depend on the reader producing the node that
  // the emitter handles.
  const std::vector<std::tuple<std::string, D, D, std::string>> cases = {
      {"SELECT RAND()", D::MySQL, D::PostgreSQL, "SELECT RANDOM()"},
      {"SELECT RAND()", D::MySQL, D::MySQL, "SELECT RAND()"},
      {"SELECT $1", D::PostgreSQL, D::PostgreSQL, "SELECT $1"},
      {"SELECT STARTS_WITH(a, 'x')", D::DuckDB, D::Spark, "SELECT STARTSWITH(a, 'x')"},
      {"SELECT CORR(a, b) FROM t", D::PostgreSQL, D::DuckDB, "SELECT CORR(a, b) FROM t"},
  };
  for (const auto& [sql, read, write, expected] : cases) {
    auto tree = parse_one_sql(sql, read);
    // A text that cannot be read ends the whole test here, because the tree is dereferenced on the
    // next line; a wrong output only marks its own row as failed.
    ASSERT_TRUE(tree.ok()) << sql << ": " << tree.error().to_string();
    EXPECT_EQ(sql_for(*tree, write), expected) << sql << " for " << dialect_name(write);
  }
}

TEST(FunctionEmitters, PartialOverlapsFails) {
  // Three of the four bounds are set and right_end is left empty. No default exists for a period's
  // end, so the comparison cannot be written.
  auto partial = node<Kind::Overlaps>([](auto& r) {
    r.left_start = col("a");
    r.left_end = col("b");
    r.right_start = col("c");
  });
  EXPECT_EQ(sql_for(partial, D::PostgreSQL),
            kGap + "OVERLAPS with a period bound missing is not supported in postgresql");
}

TEST(FunctionEmitters, DeepChainOfOneArgumentCallsIsWritten) {
  // The nesting is deep enough that a writer using one stack frame per level would risk
  // overflowing the stack, so this guards the handling of long one-argument chains.
  Expression e = col("x");
  for (int i = 0; i < 100000; ++i) e = unary<Kind::Abs>(std::move(e));
  // The limits are lifted so that the test measures the writer itself and is not stopped early by
  // the complexity guard.
  auto r = generate_sql_with_guard(dialect_for_type(D::Generic), e, ComplexityGuardOptions::unlimited());
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  // Each level adds five bytes, four for "ABS(" and one for the closing parenthesis, and the
  // innermost x adds one: 100000 * 5 + 1 = 500001.
  EXPECT_EQ(r->size(), 100000u * 5 + 1);
  EXPECT_TRUE(r->starts_with("ABS(ABS("));
}

}  // namespace
}  // namespace tarnwick::gen_test
