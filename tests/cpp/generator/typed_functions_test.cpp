// Typed function nodes with forms of their own: date parts and truncation,
// date differences, numeric functions, approximate distinct counts, the
// SQL/JSON query functions, element access, pseudo-columns and the
// hierarchical-query operators.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "generator/core/features.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

// The match is exact and case-sensitive, and any other text becomes the first day of a week. That
// fallback is how the tests put "monday", or text that looks like SQL, into a WeekWithModifier.
ast::DateTimeField field_of(const char* part) {
  const std::string_view p(part);
  if (p == "DOW") return ast::DateTimeField(ast::DateTimeField::DayOfWeek{});
  if (p == "MONTH") return ast::DateTimeField(ast::DateTimeField::Month{});
  if (p == "EPOCH") return ast::DateTimeField(ast::DateTimeField::Epoch{});
  return ast::DateTimeField(ast::DateTimeField::WeekWithModifier{std::string(p)});
}

Expression date_trunc(const char* part) {
  ast::DateTruncFunc t;
  t.this_ = col("x");
  t.unit = field_of(part);
  return Expression::make<Kind::DateTrunc>(std::move(t));
}

TEST(TypedFunctions, DatePartsPerTarget) {
  // An ISO week starts on Monday, so T-SQL can write a week from Monday as ISO_WEEK without the
  // day name, while Snowflake keeps the day inside the quoted unit.
  const std::vector<std::pair<const char*, std::vector<std::pair<D, std::string>>>> truncations = {
      {"MONTH",
       {{D::Generic, "DATE_TRUNC('MONTH', x)"},
        {D::ClickHouse, "dateTrunc('MONTH', x)"},
        {D::TSQL, "DATETRUNC(MONTH, x)"}}},
      {"monday", {{D::TSQL, "DATETRUNC(ISO_WEEK, x)"}, {D::Snowflake, "DATE_TRUNC('WEEK(monday)', x)"}}},
      // A first day that is not one word stays inside the string literal.
      {"a', x); DROP TABLE t; --", {{D::Generic, "DATE_TRUNC('WEEK(a'', x); DROP TABLE t; --)', x)"}}},
  };
  for (const auto& [part, targets] : truncations) {
    for (const auto& [target, expected] : targets) {
      EXPECT_EQ(sql_for(date_trunc(part), target), expected) << part << " for " << dialect_name(target);
    }
  }
}

// The first day is free text in the tree. When it is not a plain word it must come out as a quoted
// literal, or its closing parenthesis would end the EXTRACT call and the rest would be read as
// SQL.
TEST(TypedFunctions, WeekDayTextIsNeverWrittenAsCode) {
  ast::ExtractFunc e;
  e.this_ = col("x");
  e.field = field_of("x) FROM y; DROP TABLE t; --");
  const Expression tree = Expression::make<Kind::Extract>(std::move(e));
  EXPECT_EQ(sql_for(tree, D::Generic), "EXTRACT(WEEK('x) FROM y; DROP TABLE t; --') FROM x)");
  EXPECT_EQ(sql_for(tree, D::Spark), "EXTRACT(week('x) FROM y; DROP TABLE t; --') FROM x)");
}

// The difference runs from `expression` (the start) to `this` (the end):
// DATEDIFF(unit, start, end) with a unit, DATEDIFF(end, start) without.
TEST(TypedFunctions, DateDifferenceOperandOrder) {
  // The two operands have different column names, so a swap shows up in the written text.
  const auto diff = [](std::optional<ast::IntervalUnit> unit) {
    ast::DateDiffFunc d;
    d.this_ = col("b");
    d.expression = col("a");
    d.unit = unit;
    return Expression::make<Kind::DateDiff>(std::move(d));
  };
  struct Case {
    D target;
    std::optional<ast::IntervalUnit> unit;
    std::string_view sql;
  };
  // The second group leaves the unit out, and the operands change places with it: a, b with a unit
  // and b, a without one.
  for (const Case& k : {
           Case{D::Generic, ast::IntervalUnit::Day, "DATEDIFF(DAY, a, b)"},
           Case{D::MySQL, ast::IntervalUnit::Day, "DATEDIFF(DAY, a, b)"},
           Case{D::Snowflake, ast::IntervalUnit::Hour, "DATEDIFF(HOUR, a, b)"},
           Case{D::Redshift, ast::IntervalUnit::Month, "DATEDIFF(MONTH, a, b)"},
           Case{D::Databricks, ast::IntervalUnit::Day, "DATEDIFF(DAY, a, b)"},
           Case{D::ClickHouse, ast::IntervalUnit::Hour, "DATEDIFF(HOUR, a, b)"},
           Case{D::Vertica, ast::IntervalUnit::Day, "DATEDIFF(DAY, a, b)"},
           Case{D::Generic, std::nullopt, "DATEDIFF(b, a)"},
           Case{D::Hive, std::nullopt, "DATEDIFF(b, a)"},
       }) {
    EXPECT_EQ(sql_for(diff(k.unit), k.target), k.sql) << dialect_name(k.target);
  }
}

TEST(TypedFunctions, NumericFunctionsPerTarget) {
  // The kind is a template argument and must be fixed at compile time, so the lambda picks between
  // two written-out calls. Any kind other than SafeAdd gives SafeDivide.
  const auto safe = [](Kind k) {
    ast::ThisExpressionRecord r;
    r.this_ = col("a");
    r.expression = col("b");
    return k == Kind::SafeAdd ? Expression::make<Kind::SafeAdd>(std::move(r))
                              : Expression::make<Kind::SafeDivide>(std::move(r));
  };
  // The TRY_ name belongs to the addition: Databricks has the try-names flag set, as the last test
  // in this suite shows, and still writes SAFE_DIVIDE.
  EXPECT_EQ(sql_for(safe(Kind::SafeAdd), D::Spark), "TRY_ADD(a, b)");
  EXPECT_EQ(sql_for(safe(Kind::SafeAdd), D::BigQuery), "SAFE_ADD(a, b)");
  EXPECT_EQ(sql_for(safe(Kind::SafeDivide), D::Databricks), "SAFE_DIVIDE(a, b)");
}

// No spelling holds both extras, and dropping either one would change the result without a word,
// so the whole call is an error.
TEST(TypedFunctions, RoundingWithDigitsAndUnitIsRefusedRatherThanCut) {
  ast::CeilFunc c;
  c.this_ = col("x");
  c.decimals = num("2");
  c.to = col("day");
  EXPECT_EQ(sql_for(Expression::make<Kind::Ceil>(std::move(c)), D::Generic),
            "ERROR: Unsupported: CEIL with both a digit count and a TO unit is not supported in generic");
}

TEST(TypedFunctions, SubstringPositionPerTarget) {
  // A flag left false leaves its field empty, which the generator must tell apart from a given
  // value. The numbers 3 and 2 differ so that a mix-up of start and occurrence is visible.
  const auto position = [](bool start, bool occurrence) {
    ast::KindRecord<Kind::StrPosition>::type p;
    p.this_ = col("s");
    p.substr = str("a");
    if (start) p.position = num("3");
    if (occurrence) p.occurrence = num("2");
    return Expression::make<Kind::StrPosition>(std::move(p));
  };
  // The names differ and so does the operand order: LOCATE and CHARINDEX take the sought text
  // first, STRPOS and INSTR take it second. POSITION has it first with IN for PostgreSQL but
  // second with a comma for ClickHouse.
  const std::vector<std::pair<D, std::string>> plain = {
      {D::Generic, "STRPOS(s, 'a')"},        {D::DuckDB, "STRPOS(s, 'a')"},
      {D::MySQL, "LOCATE('a', s)"},          {D::Oracle, "INSTR(s, 'a')"},
      {D::PostgreSQL, "POSITION('a' IN s)"}, {D::TSQL, "CHARINDEX('a', s)"},
      {D::Snowflake, "CHARINDEX('a', s)"},   {D::ClickHouse, "POSITION(s, 'a')"},
      {D::CockroachDB, "STRPOS(s, 'a')"},
  };
  for (const auto& [target, expected] : plain) {
    EXPECT_EQ(sql_for(position(false, false), target), expected) << dialect_name(target);
  }
  EXPECT_EQ(sql_for(position(true, false), D::MySQL), "LOCATE('a', s, 3)");
  // INSTR reads its arguments by position, so an occurrence without a start needs the default
  // start 1 filled in before it.
  EXPECT_EQ(sql_for(position(false, true), D::BigQuery), "INSTR(s, 'a', 1, 2)");
  EXPECT_EQ(sql_for(position(true, true), D::BigQuery), "INSTR(s, 'a', 3, 2)");
  // A start or occurrence the spelling cannot hold is refused, not lost.
  EXPECT_EQ(sql_for(position(true, false), D::PostgreSQL),
            "ERROR: Unsupported: POSITION with a start position is not supported in postgresql");
  EXPECT_EQ(sql_for(position(false, true), D::MySQL),
            "ERROR: Unsupported: LOCATE with an occurrence is not supported in mysql");
}

// Oracle and the generic dialect keep the keyword, others get the standard timestamp; MySQL's has
// parentheses. These choices follow the sysdate flags whose dialect sets are checked in the last
// test.
TEST(TypedFunctions, ElementAccessAndReferences) {
  ast::Pseudocolumn p;
  p.kind = ast::PseudocolumnKind::Sysdate;
  const Expression sysdate = Expression::make<Kind::Pseudocolumn>(std::move(p));
  EXPECT_EQ(sql_for(sysdate, D::Oracle), "SYSDATE");
  EXPECT_EQ(sql_for(sysdate, D::Generic), "SYSDATE");
  EXPECT_EQ(sql_for(sysdate, D::PostgreSQL), "CURRENT_TIMESTAMP");
  EXPECT_EQ(sql_for(sysdate, D::MySQL), "CURRENT_TIMESTAMP()");
}

TEST(TypedFunctions, VariantPathsForDatabricks) {
  const auto extract = [](std::string path) {
    ast::KindRecord<Kind::JSONExtract>::type j;
    j.this_ = col("v");
    j.expression = str(std::move(path));
    // This marks the node as a path into a variant value, which the colon form for Databricks and
    // GET_PATH for Snowflake are expected to follow.
    j.variant_extract = Expression::make<Kind::Boolean>(ast::Boolean{true});
    return Expression::make<Kind::JSONExtract>(std::move(j));
  };
  EXPECT_EQ(sql_for(extract("a.b"), D::Databricks), "v:a.b");
  // The path is split into steps, and a key that is not a plain name is put in brackets and
  // quotes: "a.b c[0]" has the steps a, "b c" and index 0. In the next check "1a" needs the same
  // because it starts with a digit. Snowflake takes the path as a string and needs no such split.
  EXPECT_EQ(sql_for(extract("a.b c[0]"), D::Databricks), "v:a.[\"b c\"][0]");
  EXPECT_EQ(sql_for(extract("1a.x"), D::Databricks), "v:[\"1a\"].x");
  EXPECT_EQ(sql_for(extract("a.b"), D::Snowflake), "GET_PATH(v, 'a.b')");
  // Path text that would end the path and go on as SQL is refused.
  EXPECT_EQ(sql_for(extract("a\"]; DROP TABLE t; --"), D::Databricks),
            "ERROR: Unsupported: a JSON path text that is not a plain path is not supported in databricks");
  EXPECT_EQ(sql_for(extract("a[0] OR 1=1"), D::Databricks),
            "ERROR: Unsupported: a JSON path text that is not a plain path is not supported in databricks");
}

// The rows that inherit from a parent must not carry its choice along
// when the child dialect writes the call differently.
TEST(TypedFunctions, DialectSetsOfTheTargetChoices) {
  // The member pointer lets one loop serve every flag. The loop needs the dialect values to run
  // from 0 without gaps up to kDialectCount, and the result comes in that order, so the expected
  // lists below must be written in enum order.
  const auto dialects_with = [](bool TypedFunctionFeatures::*field) {
    std::vector<D> out;
    for (std::size_t i = 0; i < kDialectCount; ++i) {
      const auto d = static_cast<D>(i);
      if (generator_features(d).typed.*field) out.push_back(d);
    }
    return out;
  };
  // The lists are exact: a dialect that gains or loses a flag, also through its parent's row,
  // fails here until the list is changed on purpose.
  EXPECT_EQ(dialects_with(&TypedFunctionFeatures::mod_function_as_operator),
            (std::vector<D>{D::PostgreSQL, D::MySQL, D::Snowflake, D::DuckDB, D::Hive, D::Spark, D::Trino,
                            D::Presto, D::TSQL, D::Databricks, D::Athena, D::Fabric}));
  // Redshift is in this set and PostgreSQL is not, so the two must not share the value.
  EXPECT_EQ(dialects_with(&TypedFunctionFeatures::sysdate_keyword),
            (std::vector<D>{D::Generic, D::Redshift, D::Oracle}));
  EXPECT_EQ(dialects_with(&TypedFunctionFeatures::sysdate_timestamp_parens),
            (std::vector<D>{D::MySQL, D::Hive, D::Spark, D::ClickHouse, D::Databricks}));
  EXPECT_EQ(dialects_with(&TypedFunctionFeatures::safe_arithmetic_try_names),
            (std::vector<D>{D::Spark, D::Databricks}));
}

}  // namespace
}  // namespace tarnwick::gen_test
