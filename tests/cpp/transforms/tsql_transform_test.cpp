// The helpers of the T-SQL and Fabric transforms that SQL text reaches
// only in part: type-name parameters, the unit argument of date calls, the
// seconds of MAKE_TIME, the date-format tokens, the function-call rule
// called directly (the engine never hands it a schema-qualified call), and
// which SELECTs the transform hands back untouched.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "entries/entries.h"
#include "generator/core/generator.h"
#include "support/support.h"
#include "transforms/format_tokens.h"
#include "transforms/shared/unit_argument.h"
#include "transforms/tsql/data_types.h"
#include "transforms/tsql/function_calls.h"
#include "transforms/tsql/make_time.h"
#include "transforms/tsql/transform.h"
#include "transforms/untouched.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;
using test_support::parse_expr;

Expression expr(const char* sql) {
  Result<Expression> e = parse_expr(sql, D::Generic);
  EXPECT_TRUE(e.ok()) << sql;
  return e.ok() ? std::move(*e) : Expression();
}

std::string sql_of(const Expression& e) {
  Result<std::string> text = generate_sql(dialect_of_type(D::TSQL), e);
  return text.ok() ? *text : "error: " + text.error().to_string();
}

TEST(TsqlTypeNames, SplitsBaseAndParameters) {
  struct Case {
    const char* text;
    const char* base;
    std::optional<std::uint32_t> first;
    std::optional<std::uint32_t> second;
  };
  const Case cases[] = {
      {"NUMERIC(10,2)", "NUMERIC", 10, 2},
      {"NUMERIC(10, 2)", "NUMERIC", 10, std::nullopt},
      {"X(", "X", std::nullopt, std::nullopt},
      {"VARCHAR", "VARCHAR", std::nullopt, std::nullopt},
      {"CHAR(+5)", "CHAR", 5, std::nullopt},
      {"CHAR(4294967296)", "CHAR", std::nullopt, std::nullopt},
      {"CHAR(+)", "CHAR", std::nullopt, std::nullopt},
      {"D(1,2,3)", "D", 1, 2},
  };
  for (const Case& c : cases) {
    const TypeNameParameters p = split_type_name_parameters(c.text);
    EXPECT_EQ(p.base, c.base) << c.text;
    EXPECT_EQ(p.first, c.first) << c.text;
    EXPECT_EQ(p.second, c.second) << c.text;
  }
}

TEST(TsqlTypeNames, MapsCustomNamesAfterTrimmingAndUpperCasing) {
  auto mapped = [](ast::DataType t) {
    Result<Expression> r = tsql_map_data_type(std::move(t));
    return r.ok() ? sql_of(*r) : "error";
  };
  EXPECT_EQ(mapped(ast::DataType{ast::DataType::Custom{"  bpchar(12) "}}), "CHAR(12)");
  EXPECT_EQ(mapped(ast::DataType{ast::DataType::Custom{"bpchar"}}), "CHAR");
  EXPECT_EQ(mapped(ast::DataType{ast::DataType::Custom{"double precision"}}), "FLOAT");
  EXPECT_EQ(mapped(ast::DataType{ast::DataType::Custom{"money"}}), "money");
}

TEST(UnitArgument, UpperCasesTheFirstWordOnly) {
  std::vector<Expression> args;
  args.push_back(make_var("week"));
  args.push_back(make_column("day"));
  std::vector<Expression> out = normalize_unit_argument(std::move(args));
  ASSERT_EQ(out.size(), 2u);
  ASSERT_TRUE(out[0].is(Kind::Identifier));
  EXPECT_EQ(out[0].get<Kind::Identifier>().name, "WEEK");
  EXPECT_TRUE(out[1].is(Kind::Column));

  std::vector<Expression> quoted;
  quoted.push_back(
      Expression::make<Kind::Identifier>(make_quoted_identifier("stra\xC3\x9F"
                                                                "e")));
  quoted = normalize_unit_argument(std::move(quoted));
  EXPECT_EQ(quoted[0].get<Kind::Identifier>().name, "STRASSE");
  EXPECT_TRUE(quoted[0].get<Kind::Identifier>().quoted);

  for (const char* kept : {"t.day", "'day'", "1 + 2"}) {
    std::vector<Expression> one;
    one.push_back(expr(kept));
    const Expression before = one[0];
    one = normalize_unit_argument(std::move(one));
    EXPECT_EQ(one[0], before) << kept;
  }
  EXPECT_TRUE(normalize_unit_argument({}).empty());
}

TEST(MakeTimeSeconds, SplitsConstantSeconds) {
  using Parts = std::optional<std::pair<std::int64_t, std::int64_t>>;
  struct Case {
    const char* sql;
    Parts parts;
  };
  const Case cases[] = {
      {"15", Parts{{15, 0}}},
      {"15.5", Parts{{15, 500000}}},
      {"15.0000004", Parts{{15, 0}}},
      // Read as a decimal: a binary floating value would fall just below the half.
      {"15.0000005", Parts{{15, 1}}},
      {"0.0000005", Parts{{0, 1}}},
      {"1.5e1", Parts{{15, 0}}},
      {"9223372036854.775", Parts{{9223372036854, 775000}}},
      {"(15.25)", Parts{{15, 250000}}},
      {"CAST(15.25 AS DOUBLE)", Parts{{15, 250000}}},
      {"CAST(15.25 AS INT)", std::nullopt},
      {"CAST(15.25 AS DECIMAL(4, 2))", std::nullopt},
      {"CAST(0 AS INT)", Parts{{0, 0}}},
      {"9223372036854.776", std::nullopt},
      {"col", std::nullopt},
      {"'15'", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(seconds_literal_parts(expr(c.sql)), c.parts) << c.sql;
}

TEST(FormatTokens, LongestKnownTokenAndStrftimeCodes) {
  EXPECT_EQ(longest_known_format_token("FMDDD", 0), std::optional<std::size_t>(5));
  EXPECT_EQ(longest_known_format_token("FMDDD", 2), std::optional<std::size_t>(3));
  EXPECT_EQ(longest_known_format_token("xyz", 0), std::nullopt);
  EXPECT_EQ(longest_known_format_token("Y,YYY", 0), std::optional<std::size_t>(5));
  struct Case {
    const char* format;
    const char* strftime;
  };
  const Case cases[] = {
      {"YYYY-MM-DD", "%Y-%m-%d"},
      {"FMDDD", "%-j"},
      {"YYYY-MM-DD HH24:MI:SS", "%Y-%m-%d %H:%M:%S"},
      {"", ""},
      {"D\xC3\xA9", "%u\xC3\xA9"},
      {"DDTMDy", "%d%a"},
      // Zone elements with no code are read whole, never as TZ and a letter.
      {"TZH:TZM TZRTZ", "TZH:TZM TZR%Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(oracle_format_to_strftime(c.format), c.strftime) << c.format;
}

TEST(TsqlFunctionCalls, QualifiedCallMatchedOnItsNameWhenCalledDirectly) {
  ast::Function f = make_function("ln", {});
  f.args.push_back(make_column("x"));
  f.qualified_name.push_back(make_identifier("dbo"));
  f.qualified_name.push_back(make_identifier("ln"));
  Result<Expression> r = rewrite_tsql_function(std::move(f));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(sql_of(*r), "LOG(x)");
}

// A call's rule is found by its name in any case, and only for the argument
// counts the rule takes: names at either end of the table's order, names of
// one length that differ in a letter, and names next to a rule's name.
TEST(TsqlFunctionCalls, RuleFoundByNameInAnyCaseAndArgumentCount) {
  struct Case {
    const char* name;
    int args;
    bool rewritten;
  };
  const Case cases[] = {
      {"ln", 1, true},
      {"LN", 2, false},
      {"lo", 1, false},
      {"json_extract_scalar", 1, true},
      {"JSON_EXTRACT_SCALARS", 1, false},
      {"Stddev_Pop", 1, true},
      {"stddev_pip", 1, false},
      {"date_add", 2, true},
      {"DateAdd", 2, true},
      {"date_trunc", 2, true},
      {"datetrunc", 2, true},
      {"string_agg", 2, false},
      {"charindex", 2, false},
      {"lower", 1, false},
      {"lengt", 1, false},
      {"length", 1, true},
      {"lengthx", 1, false},
      {"", 0, false},
      // Upper-cased as text, the dotless i is an I.
      {"l\xC4\xB1stagg", 1, true},
  };
  for (const Case& c : cases) {
    ast::Function f = make_function(c.name, {});
    for (int i = 0; i < c.args; ++i) f.args.push_back(make_column("x"));
    EXPECT_EQ(tsql_function_is_rewritten(f), c.rewritten) << c.name << " with " << c.args;
    // The call node comes back untouched exactly where it is not rewritten.
    Expression node = Expression::make<Kind::Function>(std::move(f));
    const Expression before = node;
    const UntouchedWatch watch(node);
    Result<Expression> out = rewrite_tsql_call(std::move(node));
    if (!out.ok()) {
      EXPECT_TRUE(c.rewritten) << c.name << ": " << out.error().to_string();
      continue;
    }
    EXPECT_EQ(watch.was_untouched(*out), !c.rewritten) << c.name << " with " << c.args;
    EXPECT_EQ(*out == before, !c.rewritten) << c.name << " with " << c.args;
  }
}

// A SELECT the transform lets through (a WITH, a window function, a row
// value) is handed back untouched exactly where nothing of it changed, so
// that the facts of the tree stay known: marked nodes equal their copy,
// unmarked ones differ from it.
TEST(TsqlTransform, SelectIsMarkedUntouchedExactlyWhereNothingChanged) {
  struct Case {
    const char* sql;
    bool changed;
  };
  const Case cases[] = {
      {"SELECT ROW_NUMBER() OVER (ORDER BY a) FROM t", false},
      {"SELECT ROW_NUMBER() OVER (ORDER BY a ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) FROM t", true},
      {"SELECT SUM(a) OVER (ORDER BY a ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) FROM t", false},
      {"SELECT a FROM t ORDER BY RANK() OVER (ORDER BY a ROWS UNBOUNDED PRECEDING)", true},
      {"SELECT RANK() OVER w FROM t WINDOW w AS (ORDER BY a)", false},
      {"SELECT RANK() OVER w FROM t WINDOW w AS (ORDER BY a ROWS UNBOUNDED PRECEDING)", true},
      {"WITH c AS (SELECT a FROM t) SELECT a FROM c", false},
      {"WITH c AS (SELECT 1) SELECT * FROM c", true},
      {"SELECT x = a FROM t", true},
      {"SELECT a FROM t WHERE (a, b) IN (SELECT c, d FROM u)", true},
      {"SELECT a FROM t WHERE NOT (a, b) IN (SELECT c, d FROM u)", true},
      {"SELECT (a, b) = (SELECT c, d FROM u) FROM t", true},
      {"SELECT (a, b) FROM t WHERE a = 1", false},
      // A row value under the operators of a condition is found on either
      // side, at any depth; one only inside a nested query is that query's
      // own.
      {"SELECT a FROM t WHERE x LIKE 'a' AND y BETWEEN 1 AND 2 AND (a, b) IN (SELECT c, d FROM u)", true},
      {"SELECT a FROM t WHERE ((a, b) IN (SELECT c, d FROM u) OR z IN (1, 2)) AND x = 1", true},
      {"SELECT a FROM t WHERE x = 1 AND NOT ((a, b) IN (SELECT c, d FROM u))", true},
      {"SELECT (a, b) IN (SELECT c, d FROM u) AS y, COUNT(*) FROM t", true},
      {"SELECT a FROM t JOIN v ON v.k = t.k AND (a, b) = (SELECT c, d FROM u)", true},
      {"SELECT a FROM t WHERE x = 1 AND a IN (SELECT c FROM u WHERE (c, d) IN (SELECT e, f FROM w))", false},
      {"SELECT COUNT(*), SUM(x) AS s, LOWER(y) FROM t WHERE x LIKE 'a' AND y BETWEEN 1 AND 2 AND -z IN (1, "
       "2)",
       false},
  };
  for (const Case& c : cases) {
    Result<std::vector<Expression>> parsed = parse_sql_with_dialect_type(c.sql, D::DuckDB, std::nullopt);
    ASSERT_TRUE(parsed.ok()) << c.sql << ": " << parsed.error().to_string();
    ASSERT_EQ(parsed->size(), 1u) << c.sql;
    ASSERT_TRUE(parsed->front().is(Kind::Select)) << c.sql;
    const Expression before = parsed->front();
    const UntouchedWatch watch(parsed->front());
    Result<Expression> out = transform_for_tsql(std::move(parsed->front()));
    ASSERT_TRUE(out.ok()) << c.sql << ": " << out.error().to_string();
    EXPECT_EQ(watch.was_untouched(*out), !c.changed) << c.sql;
    EXPECT_EQ(*out == before, !c.changed) << c.sql;
  }
}

}  // namespace
}  // namespace tarnwick
