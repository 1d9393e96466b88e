// The shared helpers of the normalizers, called directly: literal readers at
// their 64-bit edges, numeric classes, replacement references, Snowflake
// REGEXP_LIKE parameters, LIKE patterns for PATINDEX, zone suffixes and
// generated names.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "entries/entries.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "normalization/builders.h"
#include "normalization/formats.h"
#include "normalization/helpers.h"
#include "normalization/scalar_helpers.h"
#include "support/support.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using test_support::parse_expr;

using D = DialectType;

// A parse failure is recorded without ending the test: the SQL is reported and a
// default-constructed node is returned, so the checks that follow still run, on an empty
// expression.
Expression expr(std::string_view sql, D dialect = D::Generic) {
  auto e = parse_expr(sql, dialect);
  EXPECT_TRUE(e.ok()) << sql;
  return e.ok() ? std::move(*e) : Expression();
}

// Prints in the Generic dialect whatever dialect the node was parsed in, so expected texts below
// are Generic SQL even for T-SQL input. A generator failure returns its message, which then shows
// up as the mismatching text.
std::string sql_of(const Expression& e) {
  auto r = generate_sql(dialect_of_type(D::Generic), e);
  return r.ok() ? *r : r.error().to_string();
}

TEST(NormalizationHelpers, ReadsSigned64BitLiterals) {
  EXPECT_EQ(literal_as_i64(expr("42")), 42);
  // The minimum is passed as one literal with its sign inside, because its magnitude
  // 9223372036854775808 is one past the signed maximum and has no 64-bit value by itself, as a
  // check below shows.
  EXPECT_EQ(literal_as_i64(make_number_literal("-9223372036854775808")),
            std::numeric_limits<std::int64_t>::min());
  // A minus in front of a number is folded into the value, but a minus in front of a column has no
  // value to read.
  EXPECT_EQ(literal_as_i64(expr("-3")), -3);
  EXPECT_EQ(literal_as_i64(expr("-c")), std::nullopt);
  EXPECT_EQ(literal_as_i64(expr("9223372036854775808")), std::nullopt);
  // The spelling decides, not the value: 1.0 and 1e3 are whole numbers, yet a decimal point or an
  // exponent gives no integer.
  EXPECT_EQ(literal_as_i64(expr("1.0")), std::nullopt);
  EXPECT_EQ(literal_as_i64(expr("1e3")), std::nullopt);
  // The text reader takes either sign but needs at least one digit, so a lone sign and an empty
  // text both give none rather than 0.
  EXPECT_EQ(parse_i64("+7"), 7);
  EXPECT_EQ(parse_i64("-0"), 0);
  EXPECT_EQ(parse_i64("-"), std::nullopt);
  EXPECT_EQ(parse_i64(""), std::nullopt);
  EXPECT_EQ(sql_of(make_number_literal(std::int64_t{-5})), "-5");
}

TEST(NormalizationHelpers, IntegerWidthsOfOperands) {
  auto rank = [](std::string_view sql, D source) {
    // -1 stands for "no integer type", so one integer comparison covers both outcomes; the ranks
    // expected below are 2 for INT and 3 for BIGINT.
    auto w = integer_operand_type(expr(sql), source);
    return w ? static_cast<int>(w->rank) : -1;
  };
  // 2147483647 is the largest 32-bit value, so one more moves a PostgreSQL literal up to BIGINT.
  // T-SQL types that same literal as numeric, hence no integer type there.
  EXPECT_EQ(rank("2147483647", D::PostgreSQL), 2);
  EXPECT_EQ(rank("2147483648", D::PostgreSQL), 3);
  EXPECT_EQ(rank("2147483648", D::TSQL), -1);
  EXPECT_EQ(rank("9223372036854775808", D::PostgreSQL), -1);
  EXPECT_EQ(rank("1.5", D::PostgreSQL), -1);
  // A sum takes the wider of its operands, here INT over SMALLINT. Parentheses and a unary minus
  // pass the inner type through.
  EXPECT_EQ(rank("CAST(a AS SMALLINT) + CAST(b AS INT)", D::PostgreSQL), 2);
  EXPECT_EQ(rank("-(CAST(a AS BIGINT))", D::PostgreSQL), 3);
}

TEST(NormalizationHelpers, NumericKinds) {
  EXPECT_EQ(infer_numeric_kind(expr("15")), NumericKind::Integer);
  EXPECT_EQ(infer_numeric_kind(expr("1.5")), NumericKind::Decimal);
  EXPECT_EQ(infer_numeric_kind(expr("2.5E-1")), NumericKind::Float);
  EXPECT_EQ(infer_numeric_kind(expr("'1'")), NumericKind::Unknown);
  // Decimal spreads through the arithmetic: 1 + 2.5 is Decimal, and multiplying by the integer 3
  // leaves it so.
  EXPECT_EQ(infer_numeric_kind(expr("(1 + 2.5) * 3")), NumericKind::Decimal);
  // Dividing two integers counts as Float, while one decimal operand is enough to make the
  // quotient Decimal.
  EXPECT_EQ(infer_numeric_kind(expr("1 / 2")), NumericKind::Float);
  EXPECT_EQ(infer_numeric_kind(expr("1.0 / 2")), NumericKind::Decimal);
  // A float operand settles the result even beside a column of unknown type. An integer operand
  // can't, since x may turn out to be a decimal or a float.
  EXPECT_EQ(infer_numeric_kind(expr("1e0 + x")), NumericKind::Float);
  EXPECT_EQ(infer_numeric_kind(expr("2 + x")), NumericKind::Unknown);
  EXPECT_EQ(infer_numeric_kind(expr("CAST(x AS number)")), NumericKind::Decimal);
  // This reader is stricter than infer_numeric_kind, which calls the same expression Float: here
  // the untyped x makes the whole operand Unknown. It does look through NULLIF to its first
  // argument.
  EXPECT_EQ(integer_division_operand_kind(expr("1e0 + x")), NumericKind::Unknown);
  EXPECT_EQ(integer_division_operand_kind(expr("NULLIF(2, 0)")), NumericKind::Integer);
}

TEST(NormalizationHelpers, NumericLiteralClasses) {
  // Class 0 is a zero in any spelling, 1 a usable nonzero number, 2 a number outside the range of
  // a double, and 3 something that is not a number.
  EXPECT_EQ(numeric_literal_class(expr("0")).cls, 0);
  EXPECT_EQ(numeric_literal_class(expr("-0.0")).cls, 0);
  EXPECT_EQ(numeric_literal_class(expr("00.00e7")).cls, 0);
  // As a double 1e-400 would underflow to 0, so its digits have to be considered too; otherwise a
  // nonzero literal would be classed as zero. 1e400 overflows at the other end and shares class 2.
  EXPECT_EQ(numeric_literal_class(expr("1e-400")).cls, 2);
  EXPECT_EQ(numeric_literal_class(expr("1e400")).cls, 2);
  EXPECT_EQ(numeric_literal_class(expr("'a'")).cls, 3);
  const LiteralClass five = numeric_literal_class(expr("5"));
  EXPECT_EQ(five.cls, 1);
  EXPECT_EQ(five.value, 5.0);
}

struct ReplacementCase {
  const char* in;
  const char* out;  // or the error's text
};

TEST(NormalizationHelpers, DuckDBReplacementReferences) {
  // C++ escaping doubles each backslash here. The first case turns a$1b into a\1b; an escaped
  // dollar becomes a plain one, while an escaped backslash stays escaped so that it can't start a
  // reference. A dollar without a digit after it, a two-digit reference and a trailing backslash
  // are errors.
  const ReplacementCase cases[] = {
      {"a$1b", "a\\1b"},
      {"\\\\", "\\\\"},
      {"\\$", "$"},
      {"$$",
       "Unsupported: DuckDB REGEXP_REPLACE requires numbered capture references is not supported in duckdb"},
      {"$x",
       "Unsupported: DuckDB REGEXP_REPLACE requires numbered capture references is not supported in duckdb"},
      {"a$",
       "Unsupported: DuckDB REGEXP_REPLACE requires numbered capture references is not supported in duckdb"},
      {"$12",
       "Unsupported: DuckDB REGEXP_REPLACE does not support multi-digit capture references is not supported "
       "in "
       "duckdb"},
      {"a\\", "Unsupported: REGEXP_REPLACE replacement ends in an escape is not supported in duckdb"},
  };
  for (const ReplacementCase& c : cases) {
    // Success and failure are compared through the same text column, so an unexpected error prints
    // its message beside the input.
    auto r = translate_duckdb_replacement(c.in);
    EXPECT_EQ(r.ok() ? *r : r.error().to_string(), c.out) << c.in;
  }
}

// $N replacements as \N ones: the whole match as the target names it, an
// escaped character as itself (a backslash escaped again); none where no
// such text exists.
TEST(NormalizationHelpers, DollarGroupsAsBackslash) {
  struct Case {
    std::string_view in;
    // Empty when the replacement has no equivalent: two-digit and named groups, a dollar at the
    // end, or a backslash at the end.
    std::optional<std::string> out;
  } cases[] = {
      {"$1b", "\\1b"},      {"[$0]", "[\\&]"},     {"\\\\", "\\\\"},      {"\\$x", "$x"},
      {"\\q\\1", "q1"},     {"a&b", "a&b"},        {"$12", std::nullopt}, {"${name}", std::nullopt},
      {"b$", std::nullopt}, {"b\\", std::nullopt},
  };
  // The second argument is how the target spells the whole match, so [$0] becomes [\&]. A plain
  // ampersand in the input is left alone, and an escaped digit is the digit itself: \q\1 gives q1,
  // not a reference to group 1.
  for (const Case& c : cases) EXPECT_EQ(dollar_groups_as_backslash(c.in, "\\&"), c.out) << c.in;
}

// The predicate node of a REGEXP_LIKE(text, pattern[, flags]) call.
Expression regexp_like(std::string_view sql) {
  Expression call = expr(sql);
  auto* f = call.get_if<Kind::Function>();
  // Anything but a call with two or more arguments is returned as parsed; the kind check in the
  // test below then reports it.
  if (!f || f->args.size() < 2) return call;
  ast::RegexpFunc r;
  // f points into call, so the arguments are moved out of it while call is still alive, and only
  // the new node is used afterwards.
  r.this_ = std::move(f->args[0]);
  r.pattern = std::move(f->args[1]);
  // Flags stay unset for a two-argument call, which keeps "no parameters" distinct from a given
  // parameter string.
  if (f->args.size() == 3) r.flags = std::move(f->args[2]);
  return Expression::make<Kind::RegexpLike>(std::move(r));
}

TEST(NormalizationHelpers, SnowflakeRegexpLikeParameters) {
  // Snowflake matches the whole text, so the pattern is wrapped as ^(...)$; the group keeps the
  // anchors around all of it, even an alternation. The prefix turns s off unless it was asked for,
  // so that a dot doesn't match a newline. Of c and i the later one wins: 'ci' gives (?i-s), 'ic'
  // gives (?-s). A column as pattern is wrapped at run time through CONCAT.
  struct FlagCase {
    const char* sql;
    // Decides what happens to parameters that can't be carried over: the call 'x', 'x' comes back
    // unchanged when false and becomes an error when true.
    bool strict;
    const char* out;
  } cases[] = {
      {"REGEXP_LIKE(a, 'a.b', 'i')", false, "REGEXP_LIKE(a, '(?i-s)^(a.b)$')"},
      {"REGEXP_LIKE(a, 'a.b', 'is')", false, "REGEXP_LIKE(a, '(?is)^(a.b)$')"},
      {"REGEXP_LIKE(a, 'a.b', 'ci')", false, "REGEXP_LIKE(a, '(?i-s)^(a.b)$')"},
      {"REGEXP_LIKE(a, 'a.b', 'ic')", false, "REGEXP_LIKE(a, '(?-s)^(a.b)$')"},
      {"REGEXP_LIKE(a, 'a.b')", false, "REGEXP_LIKE(a, '(?-s)^(a.b)$')"},
      {"REGEXP_LIKE(a, col)", false, "REGEXP_LIKE(a, CONCAT('(?-s)^(', col, ')$'))"},
      {"REGEXP_LIKE(a, 'x', 'x')", false, "REGEXP_LIKE(a, 'x', 'x')"},
      {"REGEXP_LIKE(a, 'x', 'x')", true,
       "Unsupported: Snowflake REGEXP_LIKE parameter `x` cannot be preserved is not supported in clickhouse"},
      {"REGEXP_LIKE(a, 'x', f)", true,
       "Unsupported: Snowflake REGEXP_LIKE with dynamic parameters cannot be preserved is not supported in "
       "clickhouse"},
  };
  for (const FlagCase& c : cases) {
    Expression e = regexp_like(c.sql);
    // Fatal, so a call that was not rebuilt as a predicate ends the test before it reaches the
    // normalizer.
    ASSERT_TRUE(e.is(Kind::RegexpLike)) << c.sql;
    const NormalizationContext context{c.strict, D::Snowflake, D::ClickHouse, nullptr};
    auto r = anchor_snowflake_regexp_like(std::move(e), context);
    EXPECT_EQ(r.ok() ? sql_of(*r) : r.error().to_string(), c.out) << c.sql;
  }
}

TEST(NormalizationHelpers, RegexAsLikeContains) {
  // The result is a contains pattern, so text without metacharacters only gains a % at each end.
  EXPECT_EQ(regex_as_like_contains("abc"), "%abc%");
  // In a T-SQL pattern % and _ are wildcards, so each is put in brackets to match itself.
  EXPECT_EQ(regex_as_like_contains("a%b_c"), "%a[%]b[_]c%");
  EXPECT_EQ(regex_as_like_contains(""), "%%");
  // Each of these uses regex syntax that plain contained text can't express, so no pattern is
  // returned instead of one that would match the characters literally.
  for (const char* p : {"x+", "a.b", "^a", "a$", "a|b", "(a)", "a\\d", "[ab]"}) {
    EXPECT_EQ(regex_as_like_contains(p), std::nullopt) << p;
  }
}

TEST(NormalizationHelpers, TimestampLiteralType) {
  struct TypeCase {
    const char* text;
    // Counts the fractional digits: .123 gives 3, .5 gives 1, and no fraction gives 0. Outer
    // blanks and a wider gap between date and time are accepted; year 0000, one-digit months or
    // hours, a point without digits and a bare date are not.
    std::optional<std::uint32_t> precision;  // none: no timestamp type
    bool zoned;
  } cases[] = {
      {"2024-01-02 03:04:05", 0, false},           {"2024-01-02T03:04:05.123", 3, false},
      {"2024-01-02 03:04:05.5 +02:00", 1, true},   {" 2024-01-02  03:04:05Z ", 0, true},
      {"2024-01-02 03:04:05 \t", 0, false},        {"0000-01-02 03:04:05", std::nullopt, false},
      {"2024-1-02 03:04:05", std::nullopt, false}, {"2024-01-02 03:04:05.", std::nullopt, false},
      {"2024-01-02", std::nullopt, false},         {"2024-01-02 3:04:05", std::nullopt, false},
      {"yesterday", std::nullopt, false},
  };
  for (const TypeCase& c : cases) {
    const auto t = timestamp_literal_type(c.text);
    // Fatal on purpose: both sides must agree on whether there is a type before the result is
    // dereferenced.
    ASSERT_EQ(t.has_value(), c.precision.has_value()) << c.text;
    if (!t) continue;
    EXPECT_EQ(t->precision, c.precision) << c.text;
    EXPECT_EQ(t->timezone, c.zoned) << c.text;
  }
}

TEST(NormalizationHelpers, ZoneSuffixes) {
  // Zone abbreviations count as well as signed offsets, in either case and with a trailing blank.
  EXPECT_TRUE(has_numeric_utc_offset("2024-01-01 10:00 +05:30"));
  EXPECT_TRUE(has_numeric_utc_offset("2024-01-01 10:00 UTC"));
  EXPECT_TRUE(has_numeric_utc_offset("2024-01-01 10:00 est"));
  EXPECT_TRUE(has_numeric_utc_offset("2024-01-01 10:00 PST "));
  // Near misses: an offset attached to the time without a space, a sign without digits, and a zone
  // name with nothing before it.
  EXPECT_FALSE(has_numeric_utc_offset("2024-01-01 10:00-05"));
  EXPECT_FALSE(has_numeric_utc_offset("2024-01-01 10:00 +"));
  EXPECT_FALSE(has_numeric_utc_offset("utc"));
}

TEST(NormalizationHelpers, GeneratedNamesCountFromOneAndFoldCase) {
  UsedNames names;
  collect_used_names(names, expr("_VERTICA_HIDDEN + t.x"));
  // The used name was collected from an upper-case column, yet it blocks the lower-case claim, so
  // the first suffix _1 is handed out.
  EXPECT_EQ(claim_unique_name(names, "_vertica_hidden"), "_vertica_hidden_1");
  // Each claim is recorded in the set, so repeating the same request gives base, then base_1, then
  // base_2.
  EXPECT_EQ(claim_unique_name(names, "base"), "base");
  EXPECT_EQ(claim_unique_name(names, "base"), "base_1");
  EXPECT_EQ(claim_unique_name(names, "base"), "base_2");
  UsedNames taken{"base", "base_1"};
  // Lookup ignores case but the result keeps the caller's spelling: Base collides with base,
  // Base_1 with base_1, so Base_2 is the first free name.
  EXPECT_EQ(claim_unique_name(taken, "Base"), "Base_2");
  UsedNames only_one{"base_1"};
  // A taken suffix doesn't matter while the plain name itself is free.
  EXPECT_EQ(claim_unique_name(only_one, "base"), "base");
}

TEST(NormalizationFormats, TranslatorsApplyTheirPairsInOrder) {
  struct FormatCase {
    // A plain function pointer, so that one table could hold rows for different translators.
    std::string (*fn)(std::string_view);
    const char* in;
    const char* out;
  } cases[] = {
      {shorten_strftime_format, "%Y-%m-%d %H:%M:%S", "%F %T"},
      {shorten_strftime_format, "%Y-%m-%dT%H:%M:%S", "%FT%T"},
      {shorten_strftime_format, "%-d.%m.%Y", "%e.%m.%Y"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << c.in;
  // The whole format must match; a single trailing blank is enough to refuse it.
  EXPECT_FALSE(is_iso_date_format("%Y-%m-%d "));
  EXPECT_TRUE(is_iso_date_format("%F"));
  // MySQL writes minutes as %i, and its %M is the month name, so the strftime spelling of the same
  // layout is not the MySQL default.
  EXPECT_TRUE(is_mysql_default_datetime_format("%Y-%m-%d %H:%i:%s"));
  EXPECT_FALSE(is_mysql_default_datetime_format("%Y-%m-%d %H:%M:%S"));
  EXPECT_EQ(sql_of(expand_format_shorthands(expr("'%FT%T'"))), "'%Y-%m-%dT%H:%M:%S'");
  EXPECT_EQ(sql_of(expand_format_shorthands(expr("c"))), "c");
  // This variant also expands %c into its full date and time layout and %E6S into seconds plus a
  // fraction, %S.%f.
  EXPECT_EQ(sql_of(expand_strftime_shorthands(expr("'%c %E6S'"))), "'%a %b %-d %H:%M:%S %Y %S.%f'");
  // Each literal piece is converted as a whole literal format would be,
  // its letters quoted as literal text.
  EXPECT_EQ(sql_of(pattern_format_of_expression(expr("CONCAT('%Y', c, concat('%m at %-d'))"))),
            "CONCAT('yyyy', c, CONCAT('MM ''at'' d'))");
}

TEST(NormalizationBuilders, ConcatChainsAndMinusOne) {
  EXPECT_EQ(sql_of(concat_to_add_chain(expr("concat('a', b, 'c')"))), "'a' + b + 'c'");
  EXPECT_EQ(sql_of(concat_to_pipe_chain(expr("concat('a', b, 'c')"))), "'a' || b || 'c'");
  EXPECT_EQ(sql_of(concat_args_as_varchar(expr("concat('a', b)"))),
            "CONCAT(CAST('a' AS VARCHAR), CAST(b AS VARCHAR))");
  // A single argument leaves nothing to chain, and CONCAT_WS treats its first argument as a
  // separator, so both calls are kept.
  EXPECT_EQ(sql_of(concat_to_add_chain(expr("concat(a)"))), "CONCAT(a)");
  EXPECT_EQ(sql_of(concat_to_add_chain(expr("concat_ws(a, b)"))), "CONCAT_WS(a, b)");
  // Signed integer literals are folded; other operands get a written subtraction. A parenthesized
  // 5, a decimal and a column are not folded, and neither are the two values at the 64-bit edge:
  // 9223372036854775808 doesn't fit, and the minimum has no predecessor that does.
  const std::pair<const char*, const char*> minus[] = {
      {"10", "9"},
      {"-3", "-4"},
      {"+7", "6"},
      {"-(5)", "-(5) - 1"},
      {"1.5", "1.5 - 1"},
      {"x", "x - 1"},
      {"9223372036854775808", "9223372036854775808 - 1"},
      {"-9223372036854775808", "-9223372036854775808 - 1"},
  };
  for (const auto& [in, out] : minus) EXPECT_EQ(sql_of(subtract_one(expr(in))), out) << in;
  // Precision grows together with the scale, so DECIMAL(10, 0) becomes DECIMAL(11, 1) and still
  // holds ten digits before the point.
  EXPECT_EQ(sql_of(widen_to_one_place_decimal(expr("CAST(x AS DECIMAL(10, 0))"))),
            "CAST(CAST(x AS DECIMAL(10, 0)) AS DECIMAL(11, 1))");
  EXPECT_EQ(sql_of(widen_to_one_place_decimal(expr("CAST(x AS DECIMAL)"))),
            "CAST(CAST(x AS DECIMAL) AS DECIMAL(39, 1))");
  // Precision stops at 76, so here the added decimal place costs one digit before the point.
  EXPECT_EQ(sql_of(widen_to_one_place_decimal(expr("CAST(x AS DECIMAL(76, 0))"))),
            "CAST(CAST(x AS DECIMAL(76, 0)) AS DECIMAL(76, 1))");
  // A decimal that already has places, or a type that is not a decimal, is returned without a new
  // cast.
  EXPECT_EQ(sql_of(widen_to_one_place_decimal(expr("CAST(x AS DECIMAL(10, 2))"))),
            "CAST(x AS DECIMAL(10, 2))");
  EXPECT_EQ(sql_of(widen_to_one_place_decimal(expr("CAST(x AS INT)"))), "CAST(x AS INT)");
}

TEST(NormalizationBuilders, RebuiltCallsKeepSpellingAndDropPositions) {
  Expression call = expr("Div(DISTINCT a, b, c)");
  ASSERT_EQ(call.kind(), Kind::Function);
  auto& f = shared_record<ast::Function>(call);
  // The parsed call is given a qualifier, a comment and an inferred type by hand, so that the
  // checks below can tell what a rebuild keeps from what it drops.
  f.qualified_name.push_back(make_identifier("sch"));
  f.trailing_comments.push_back("c1");
  f.inferred_type = custom_type("T");
  // The record is moved from here, so call must not be read after this line.
  Expression rebuilt = rebuilt_call(std::move(f));
  const auto& r = shared_record<ast::Function>(rebuilt);
  EXPECT_EQ(r.name, "Div");
  EXPECT_TRUE(r.distinct);
  EXPECT_EQ(r.args.size(), 3U);
  EXPECT_EQ(r.trailing_comments, std::vector<std::string>{"c1"});
  // The qualifier, the inferred type and the source span belong to the old call and don't carry
  // over, unlike its name, DISTINCT, arguments and comments.
  EXPECT_TRUE(r.qualified_name.empty());
  EXPECT_FALSE(r.inferred_type.has_value());
  EXPECT_FALSE(r.span.has_value());

  // The function form of MOD is wrapped just like the % operator, while another call and a unary
  // minus stay bare.
  const std::pair<const char*, const char*> operands[] = {{"a + b", "(a + b)"},
                                                          {"a % b", "(a % b)"},
                                                          {"MOD(a, b)", "(MOD(a, b))"},
                                                          {"F(a)", "F(a)"},
                                                          {"-a", "-a"}};
  for (const auto& [in, out] : operands) EXPECT_EQ(sql_of(paren_if_arithmetic(expr(in))), out) << in;
}

TEST(NormalizationBuilders, DateInATimeZone) {
  // A numeric offset becomes minutes added to the UTC time: '+05:30' is 5 * 60 + 30 = 330 and
  // '-08' is -480. '+15' and '+05:' are not converted and stay as zone names. A literal without a
  // zone is cast to TIMESTAMP and first placed in UTC; one with a zone, or a column, is cast to
  // TIMESTAMPTZ.
  struct ZoneCase {
    const char* ts;
    const char* zone;
    const char* out;
  } cases[] = {
      {"'2024-03-01 23:30:00'", "'+05:30'",
       "CAST(CAST('2024-03-01 23:30:00' AS TIMESTAMP) AT TIME ZONE 'UTC' AT TIME ZONE 'UTC' + INTERVAL '330' "
       "MINUTE "
       "AS DATE)"},
      {"'2024-03-01 23:30:00+02'", "'Europe/Berlin'",
       "CAST(CAST('2024-03-01 23:30:00+02' AS TIMESTAMPTZ) AT TIME ZONE 'Europe/Berlin' AS DATE)"},
      {"ts", "'-08'", "CAST(CAST(ts AS TIMESTAMPTZ) AT TIME ZONE 'UTC' + INTERVAL '-480' MINUTE AS DATE)"},
      {"ts", "'+15'", "CAST(CAST(ts AS TIMESTAMPTZ) AT TIME ZONE '+15' AS DATE)"},
      {"ts", "'+05:'", "CAST(CAST(ts AS TIMESTAMPTZ) AT TIME ZONE '+05:' AS DATE)"},
      {"ts", "z", "CAST(CAST(ts AS TIMESTAMPTZ) AT TIME ZONE z AS DATE)"},
      {"'2024-03-01T10:00:00Z'", "'UTC'",
       "CAST(CAST('2024-03-01T10:00:00Z' AS TIMESTAMPTZ) AT TIME ZONE 'UTC' AS DATE)"},
  };
  for (const ZoneCase& c : cases) {
    auto r = date_at_time_zone(expr(c.ts), expr(c.zone));
    EXPECT_EQ(r.ok() ? sql_of(*r) : r.error().to_string(), c.out) << c.ts << " " << c.zone;
  }
  // Epoch milliseconds and microseconds are instants in UTC; seconds and an
  // absent scale are left as they are.
  const std::pair<std::optional<std::int64_t>, const char*> epochs[] = {
      {3, "CAST(TO_TIMESTAMP(e, 3) AT TIME ZONE 'UTC' AT TIME ZONE 'Asia/Tokyo' AS DATE)"},
      {6, "CAST(TO_TIMESTAMP(e, 6) AT TIME ZONE 'UTC' AT TIME ZONE 'Asia/Tokyo' AS DATE)"},
      {0, "CAST(TO_TIMESTAMP(e, 0) AT TIME ZONE 'Asia/Tokyo' AS DATE)"},
      {std::nullopt, "CAST(TO_TIMESTAMP(e) AT TIME ZONE 'Asia/Tokyo' AS DATE)"},
  };
  for (const auto& [scale, out] : epochs) {
    // The node is built by hand so that the scale can be set directly, including leaving it
    // absent.
    ast::KindRecord<Kind::UnixToTime>::type u;
    u.this_ = expr("e");
    u.scale = scale;
    auto r = date_at_time_zone(Expression::make<Kind::UnixToTime>(std::move(u)), expr("'Asia/Tokyo'"));
    EXPECT_EQ(r.ok() ? sql_of(*r) : r.error().to_string(), out);
  }
}

TEST(NormalizationScalarHelpers, ReadersAndShapes) {
  EXPECT_EQ(literal_text_or_one(expr("'abc'")), "abc");
  EXPECT_EQ(literal_text_or_one(expr("-5")), "-5");
  // The sign is kept and only the column falls back to 1, giving -1. The national string below
  // falls back to 1 as well.
  EXPECT_EQ(literal_text_or_one(expr("-c")), "-1");
  EXPECT_EQ(literal_text_or_one(expr("N'x'", D::TSQL)), "1");
  // Two integers are multiplied on the spot, 2 * 7 = 14, but only if the product fits in 64 bits;
  // doubling the maximum would overflow, so that product stays in the SQL, as does one with a
  // decimal or a column.
  EXPECT_EQ(sql_of(multiply_by_constant(expr("2"), 7)), "14");
  EXPECT_EQ(sql_of(multiply_by_constant(expr("c"), 1000)), "c * 1000");
  EXPECT_EQ(sql_of(multiply_by_constant(expr("2.5"), 7)), "2.5 * 7");
  EXPECT_EQ(sql_of(multiply_by_constant(expr("9223372036854775807"), 2)), "9223372036854775807 * 2");
  EXPECT_EQ(type_text_of_expression(expr("1")), "INTEGER");
  EXPECT_EQ(type_text_of_expression(expr("1.5")), "DOUBLE");
  // An exponent without a decimal point still reads as INTEGER, unlike 1.5.
  EXPECT_EQ(type_text_of_expression(expr("1e5")), "INTEGER");
  EXPECT_EQ(type_text_of_expression(expr("TRUE")), "BOOLEAN");
  EXPECT_EQ(type_text_of_expression(expr("CAST(x AS DECIMAL(10, 2))")), "VARCHAR");
  EXPECT_EQ(type_text_of_expression(expr("now()")), "TIMESTAMP");
  EXPECT_EQ(sql_of(any_value_call_for_target(expr("e"), D::Databricks)), "ANY_VALUE(e)");
  // The name is read from the node because printing could change its case, as f(a) below is
  // printed as F(a).
  EXPECT_EQ(any_value_call_for_target(expr("e"), D::ClickHouse).get<Kind::Function>().name, "any");
  std::vector<Expression> args;
  for (const char* a : {"a", "b", "c"}) args.push_back(expr(a));
  // One NULL argument makes the whole result NULL, so each argument gets its own test in front of
  // the call.
  EXPECT_EQ(sql_of(concat_ws_null_guard(std::move(args), expr("f(a)"))),
            "CASE WHEN a IS NULL OR b IS NULL OR c IS NULL THEN NULL ELSE F(a) END");
  // The search runs on the text from p onward, so a hit is shifted back by p - 1: for 'a' in
  // 'banana' from 3, the substring 'nana' gives 2, and 2 + 3 - 1 = 4. The test for 0 comes first,
  // since a miss would otherwise be shifted to p - 1.
  EXPECT_EQ(
      sql_of(locate_from_position(expr("s"), expr("t"), expr("p"), std::nullopt, "STRPOS", "IF", false)),
      "IF(STRPOS(SUBSTRING(s, p), t) = 0, 0, STRPOS(SUBSTRING(s, p), t) + p - 1)");
  // A LOCATE-style search finds nothing from a start below 1; NULL stays NULL.
  EXPECT_EQ(sql_of(locate_from_position(expr("s"), expr("t"), expr("p"), std::nullopt, "STRPOS", "IF", true)),
            "IF(STRPOS(SUBSTRING(s, p), t) = 0, 0, IF(p < 1, STRPOS(SUBSTRING(s, p), t) * 0, "
            "STRPOS(SUBSTRING(s, p), t) + p - 1))");
  // With a literal start the comparison with 1 is settled in advance: 0 leaves only the product
  // with 0, which is still NULL for NULL input, and 2 needs no inner IF.
  EXPECT_EQ(sql_of(locate_from_position(expr("s"), expr("t"), expr("0"), std::nullopt, "STRPOS", "IF", true)),
            "STRPOS(SUBSTRING(s, 0), t) * 0");
  EXPECT_EQ(sql_of(locate_from_position(expr("s"), expr("t"), expr("2"), std::nullopt, "STRPOS", "IF", true)),
            "IF(STRPOS(SUBSTRING(s, 2), t) = 0, 0, STRPOS(SUBSTRING(s, 2), t) + 2 - 1)");
  // The type argument is parsed as an ordinary expression, so NVARCHAR(50) has to be recognized as
  // a type afterwards; "none" marks an expression that names no type.
  auto type_of = [](std::string_view sql, D d = D::TSQL) {
    auto t = data_type_of_type_argument(expr(sql, d));
    return t ? sql_of(Expression::make<Kind::DataType>(*t)) : std::string("none");
  };
  EXPECT_EQ(type_of("NVARCHAR(50)"), "VARCHAR(50)");
  EXPECT_EQ(type_of("DECIMAL(10, 2)"), "DECIMAL(10, 2)");
  EXPECT_EQ(type_of("'x'"), "none");
}

}  // namespace
}  // namespace tarnwick
