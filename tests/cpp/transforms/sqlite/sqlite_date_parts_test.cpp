// SQLite's date parts and truncation through STRFTIME, DATE and CAST, and
// the tests of floating casts and the "public" schema name.
#include <gtest/gtest.h>

#include <string>

#include "transforms/call_rewrite_cases.h"
#include "transforms/sqlite/date_parts.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using call_cases::sql_of;
using Field = ast::DateTimeField;

// Parses one expression for the tests below. It uses EXPECT because the fatal ASSERT macros need a
// function returning void; on a parse error it records the failure with the SQL text and returns
// an empty expression, so the calling test carries on.
Expression unit_expr(std::string_view sql) {
  Result<Expression> e = test_support::parse_expr(sql);
  EXPECT_TRUE(e.ok()) << sql;
  return e.ok() ? std::move(*e) : Expression();
}

// Pins which spellings count as a unit. The accepted set is a fixed list and not a pattern: "hrs"
// and 'secs' are read, but 'months', "week" and 'd' are not. A qualified column, an empty string
// and a number give no unit either.
TEST(SqliteDateUnit, ReadsWordsAndStringsInAnyCase) {
  struct Case {
    const char* sql;
    // An empty optional means that the text must not be read as a unit.
    std::optional<std::size_t> field;  // index of the DateTimeField alternative
  };
  // Each expected index is computed from a constructed alternative, so reordering the variant does
  // not break the table.
  const Case cases[] = {
      {"'Month'", Field::Alternatives(Field::Month{}).index()},
      {"MONTH", Field::Alternatives(Field::Month{}).index()},
      {"yyyy", Field::Alternatives(Field::Year{}).index()},
      {"hrs", Field::Alternatives(Field::Hour{}).index()},
      {"'secs'", Field::Alternatives(Field::Second{}).index()},
      {"dow", Field::Alternatives(Field::DayOfWeek{}).index()},
      {"doy", Field::Alternatives(Field::DayOfYear{}).index()},
      {"epoch", Field::Alternatives(Field::Epoch{}).index()},
      {"t.month", std::nullopt},
      {"'months'", std::nullopt},
      {"week", std::nullopt},
      {"'d'", std::nullopt},
      {"''", std::nullopt},
      {"1", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<Field> got = parse_sqlite_date_unit(unit_expr(c.sql));
    // Both sides must agree on having a value before either is read: once this passes, a unit that
    // was found implies that c.field is set, so *c.field below is valid. A mismatch here ends the
    // test, while a wrong index lets the later cases run.
    ASSERT_EQ(got.has_value(), c.field.has_value()) << c.sql;
    if (got) {
      EXPECT_EQ(got->value.index(), *c.field) << c.sql;
    }
  }
}

// Parts without a STRFTIME code in this mapping, here quarter and week, must come back as a plain
// EXTRACT. Seconds use %f, which includes the fraction, and so are cast to REAL where year and
// weekday are cast to INT.
TEST(SqliteExtract, WritesStrftimeCastsForTheKnownParts) {
  auto extract = [](Field field) {
    ast::ExtractFunc e;
    e.this_ = make_column(std::string("d"));
    e.field = std::move(field);
    return sql_of(extract_as_strftime(std::move(e)));
  };
  EXPECT_EQ(extract(Field::Year{}), "CAST(STRFTIME('%Y', d) AS INT)");
  EXPECT_EQ(extract(Field::Second{}), "CAST(STRFTIME('%f', d) AS REAL)");
  EXPECT_EQ(extract(Field::DayOfWeek{}), "CAST(STRFTIME('%w', d) AS INT)");
  EXPECT_EQ(extract(Field::Epoch{}), "CAST(STRFTIME('%s', d) AS REAL)");
  EXPECT_EQ(extract(Field::Quarter{}), "EXTRACT(QUARTER FROM d)");
  EXPECT_EQ(extract(Field::Week{}), "EXTRACT(WEEK FROM d)");
}

// Truncation writes the smaller parts as constants in the format: a minute keeps %H:%M and ends in
// :00, a month ends in -01. A day needs only DATE, which drops the time.
TEST(SqliteDateTrunc, WritesStrftimeOrDate) {
  auto trunc = [](Field unit) {
    ast::DateTruncFunc t;
    t.this_ = make_column(std::string("d"));
    t.unit = std::move(unit);
    Expression out = date_trunc_as_strftime(std::move(t));
    // A unit that cannot be truncated must leave the DateTrunc node in place. The marker checks
    // the node itself, whatever text the generator would write for it.
    return out.is(Kind::DateTrunc) ? std::string("<DateTrunc>") : sql_of(out);
  };
  EXPECT_EQ(trunc(Field::Year{}), "STRFTIME('%Y-01-01', d)");
  EXPECT_EQ(trunc(Field::Month{}), "STRFTIME('%Y-%m-01', d)");
  EXPECT_EQ(trunc(Field::Day{}), "DATE(d)");
  EXPECT_EQ(trunc(Field::Minute{}), "STRFTIME('%Y-%m-%d %H:%M:00', d)");
  // The modifiers step back six days and then forward to the next Monday, staying put if already
  // on one. Wednesday 2024-01-31 goes to Thursday 2024-01-25 and then to Monday 2024-01-29; Monday
  // 2024-01-29 goes to 2024-01-23 and returns to itself.
  EXPECT_EQ(trunc(Field::Week{}), "DATE(d, '-6 days', 'weekday 1')");
  EXPECT_EQ(trunc(Field::DayOfYear{}), "<DateTrunc>");
}

TEST(SqliteFloatingCast, KnowsFloatingTargets) {
  EXPECT_TRUE(is_floating_cast(unit_expr("CAST(x AS DOUBLE)")));
  EXPECT_TRUE(is_floating_cast(unit_expr("CAST(x AS FLOAT)")));
  // This cast is built by hand so that its target is a custom type name, which must be matched
  // without regard to case: "Real" counts as floating.
  ast::Cast real;
  real.this_ = make_column(std::string("x"));
  real.to = ast::DataType{ast::DataType::Custom{"Real"}};
  EXPECT_TRUE(is_floating_cast(make_cast_node(std::move(real))));
  // DECIMAL does not count as a floating type. The next two checks show that TRY_CAST is not
  // accepted even with a floating target, and that an expression without a cast is simply false.
  EXPECT_FALSE(is_floating_cast(unit_expr("CAST(x AS DECIMAL)")));
  EXPECT_FALSE(is_floating_cast(unit_expr("TRY_CAST(x AS DOUBLE)")));
  EXPECT_FALSE(is_floating_cast(unit_expr("x")));
}

// The whole name has to match, ignoring case: "publics" merely begins with the word, and an empty
// name is not taken for the schema.
TEST(SqlitePublicSchema, MatchesPublicInAnyCase) {
  EXPECT_TRUE(is_public_schema_name(make_identifier(std::string("PUBLIC"))));
  EXPECT_TRUE(is_public_schema_name(make_identifier(std::string("Public"))));
  EXPECT_FALSE(is_public_schema_name(make_identifier(std::string("publics"))));
  EXPECT_FALSE(is_public_schema_name(make_identifier(std::string())));
}

}  // namespace
}  // namespace tarnwick
