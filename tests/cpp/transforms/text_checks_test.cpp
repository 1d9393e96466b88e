// Date and time texts, binary digits to hex, hints, column names, format
// patterns and arity texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/common/column_def.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/generator.h"
#include "optimizer/temporal_text.h"
#include "parser/parse.h"
#include "transforms/format_helpers.h"
#include "validation/arity_text.h"

namespace tarnwick {
namespace {

// Checks small text helpers by calling each one directly on a few inputs with known results. The
// aliasing test goes further: it parses PostgreSQL text, rewrites the tree and generates SQL from
// it, so it also relies on the parser and the generator. The tests share no state and can run in
// any order. Inside the loops EXPECT lets the remaining rows run after a mismatch, while ASSERT
// guards results that are dereferenced next.
TEST(TemporalText, SplitAndParse) {
  using V = std::vector<std::uint32_t>;
  EXPECT_EQ(split_and_parse_u32("2024-01-05", '-'), V({2024, 1, 5}));
  // One leading plus is accepted, and a text without the separator gives a single element.
  EXPECT_EQ(split_and_parse_u32("+7", '-'), V({7}));
  EXPECT_EQ(split_and_parse_u32("4294967295", '-'), V({4294967295u}));
  // One bad piece rejects the whole text. "-1" fails because the separator is '-', which leaves an
  // empty first piece, and "1-" leaves an empty last one. 4294967296 is one above the largest
  // 32-bit value, and blanks are not trimmed.
  for (const char* bad : {"", "1-", "-1", "1--2", "4294967296", " 1", "1 ", "++1", "+", "1a"}) {
    EXPECT_FALSE(split_and_parse_u32(bad, '-').has_value()) << bad;
  }
}

TEST(TemporalText, Dates) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The widths are fixed, so "2024-1-05" fails, yet "+024-01-05" passes: its year is four
  // characters long and the plus is read as a sign, giving year 24. Year 0 is refused. February 29
  // follows the Gregorian rule: 2000 divides by 400 and is a leap year, 1900 is not.
  const std::vector<Case> cases = {
      {"2024-02-29", true},  {"2000-02-29", true},  {"0024-01-05", true},  {"+024-01-05", true},
      {"9999-12-31", true},  {"2023-02-29", false}, {"1900-02-29", false}, {"2024-04-31", false},
      {"2024-13-01", false}, {"0000-01-01", false}, {"2024-1-05", false},  {"2024-00-10", false},
      {"2024-01-00", false}, {"", false},           {"2024/01/05", false}, {"2024-01-05-1", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_valid_date_text(c.text), c.valid) << c.text;
  }
}

TEST(TemporalText, Times) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The fraction may be empty after its dot and holds at most six digits, so seven fail. Second 60
  // is refused, which rules out leap seconds, and the hour needs both digits.
  const std::vector<Case> cases = {
      {"23:59:59", true},      {"00:00:00.123456", true},
      {"12:00:00.", true},     {"24:00:00", false},
      {"23:60:00", false},     {"23:00:60", false},
      {"1:02:03", false},      {"12:00:00.1234567", false},
      {"12:00:00.12a", false}, {"", false},
      {"12:00", false},        {"12:00:00:00", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_valid_time_text(c.text), c.valid) << c.text;
  }
}

TEST(FormatHelpers, BitsToHex) {
  struct Case {
    const char* bits;
    std::size_t width;
    const char* hex;
  };
  // Groups are cut from the left. With width 8, "11111111101" splits into 11111111 (ff) and 101,
  // which is read as the number 5 and written 05, not filled up on the right to a0. A group takes
  // two hex digits even at width 4, so 1010 gives 0a.
  const std::vector<Case> cases = {
      {"00000101", 8, "05"}, {"1111111100000001", 8, "ff01"},
      {"", 8, ""},           {"11111111101", 8, "ff05"},  // the last group is shorter
      {"1010", 4, "0a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bits_to_hex(c.bits, c.width), c.hex) << c.bits;
  }
}

TEST(FormatHelpers, IndexedByHints) {
  auto id = [](const char* name) {
    return Expression::make<Kind::Identifier>(ast::Identifier{name, false, {}, {}});
  };
  struct Case {
    const char* hint;
    bool found;
  };
  // Matching is case-sensitive and looks at the whole text: NOT INDEXED allows nothing after it,
  // and INDEXED alone is not enough.
  const std::vector<Case> cases = {
      {"INDEXED BY idx_a", true}, {"NOT INDEXED", true}, {"indexed by idx_a", false},
      {"NOT INDEXED x", false},   {"INDEXED", false},
  };
  for (const auto& c : cases) {
    // The tested hint stands second, behind one that does not match, so the search has to go past
    // the first entry.
    EXPECT_EQ(has_indexed_by_hint({id("USE INDEX"), id(c.hint)}), c.found) << c.hint;
  }
  EXPECT_FALSE(has_indexed_by_hint({}));
}

TEST(FormatHelpers, ColumnDefNamed) {
  std::vector<ast::ColumnDef> defs(2);
  defs[0].name.name = "Id";
  defs[1].name.name = "Name";
  // Only the stored name is lowered for the comparison, not the argument: "id" finds the column
  // "Id", but "Id" finds nothing. Callers have to pass a lower-case name.
  EXPECT_TRUE(column_def_named(defs, "id"));
  EXPECT_TRUE(column_def_named(defs, "name"));
  EXPECT_FALSE(column_def_named(defs, "Id"));
  EXPECT_FALSE(column_def_named(defs, "other"));
}

// The query of a CREATE TABLE ... AS written as a derived table: bare names
// of every SELECT, at any depth of FROM items, subqueries and parentheses,
// get an alias of their own name; other items and existing aliases stay.
TEST(FormatHelpers, AliasBareNamesInQuery) {
  struct Case {
    const char* sql;
    const char* expected;
  };
  for (const Case& c : {
           // A qualified t.a takes only its last part as alias, and a quoted name keeps its quotes
           // in the alias. The scalar subquery gets aliases inside but none of its own. A UNION at
           // the root is returned unchanged, with no aliases in either branch.
           Case{"SELECT a, b FROM s", "SELECT a AS a, b AS b FROM s"},
           Case{"SELECT t.a, \"Mixed\", a + 1, q AS r, * FROM t",
                "SELECT t.a AS a, \"Mixed\" AS \"Mixed\", a + 1, q AS r, * FROM t"},
           Case{"SELECT x, (SELECT y FROM u) FROM (SELECT p FROM (SELECT z FROM w) AS i) AS o",
                "SELECT x AS x, (SELECT y AS y FROM u) FROM (SELECT p AS p FROM (SELECT z AS z FROM w) AS i) "
                "AS o"},
           Case{"(SELECT a FROM s)", "(SELECT a AS a FROM s)"},
           Case{"SELECT a FROM s UNION SELECT b FROM t", "SELECT a FROM s UNION SELECT b FROM t"},
       }) {
    auto query = parse_one_sql(c.sql, DialectType::PostgreSQL);
    ASSERT_TRUE(query.ok()) << c.sql << ": " << query.error().to_string();
    auto text = generate_sql(dialect_for_type(DialectType::PostgreSQL), alias_bare_names_in_query(*query));
    ASSERT_TRUE(text.ok()) << c.sql << ": " << text.error().to_string();
    EXPECT_EQ(*text, c.expected) << c.sql;
  }
  // A deep nesting of parentheses is rewritten without running out of stack.
  Expression deep = *parse_one_sql("SELECT a FROM s", DialectType::Generic);
  // The nesting is built by hand, so no parser has to cope with 200000 levels. Each round moves
  // the tree into the new node; copying it would repeat the work for all levels built so far. The
  // tree is also destroyed when the test ends, so destruction must cope with this depth too.
  for (int i = 0; i < 200000; ++i) {
    ast::KindRecord<Kind::Paren>::type paren;
    paren.this_ = std::move(deep);
    deep = Expression::make<Kind::Paren>(std::move(paren));
  }
  deep = alias_bare_names_in_query(std::move(deep));
  // Walks down with a pointer in a loop, since a recursive walk would itself use up the stack at
  // this depth.
  const Expression* inner = &deep;
  while (const auto* paren = inner->get_if<Kind::Paren>()) inner = &paren->this_;
  ASSERT_TRUE(inner->is(Kind::Select));
  EXPECT_TRUE(inner->get<Kind::Select>().expressions.front().is(Kind::Alias));
}

TEST(ArityText, Ranges) {
  struct Case {
    SignatureArity arity;
    const char* text;
  };
  // A missing maximum is written as a plus after the minimum, and equal bounds shrink to one
  // number.
  const std::vector<Case> cases = {
      {{0, std::nullopt}, "0+"},
      {{2, std::nullopt}, "2+"},
      {{2, 2}, "2"},
      {{1, 4}, "1..4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_arity_range(c.arity), c.text);
  }
}

}  // namespace
}  // namespace tarnwick
