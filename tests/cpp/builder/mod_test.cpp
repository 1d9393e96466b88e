// The builder's node helpers: identifiers, dotted names, casts, extracts.
#include <gtest/gtest.h>

#include <string>

#include "builder/mod.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "support/support.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using test_support::tree_text;

// Meant for text known to parse, as the result is unwrapped with no ok() check.
Expression expr(std::string_view sql) { return test_support::parse_expr(sql).value(); }

TEST(BuilderHelpers, QuotingRule) {
  struct Case {
    const char* name;
    bool quoted;
  };
  // A name stays bare if it starts with an ASCII letter or underscore and goes on with letters,
  // digits or underscores; "*" is an exception and stays bare too. Other names are quoted,
  // including the empty one and those with non-ASCII bytes. Keywords get no special care: select
  // stays unquoted.
  const Case cases[] = {
      {"a", false},   {"_b1", false}, {"select", false},  {"*", false},
      {"A_9", false}, {"1a", true},   {"a-b", true},      {"a b", true},
      {"a.b", true},  {"", true},     {"\xc3\xa4", true}, {"x\"; DROP TABLE t; --", true},
  };
  for (const Case& c : cases) {
    const ast::Identifier id = make_builder_identifier(c.name);
    // The name is stored exactly as given, even with a double quote inside. Quoting is a flag on
    // the identifier, not a change to its text.
    EXPECT_EQ(id.name, c.name);
    EXPECT_EQ(id.quoted, c.quoted) << c.name;
    // A built identifier comes from no source text, so it has neither comments nor a position.
    EXPECT_TRUE(id.trailing_comments.empty());
    EXPECT_FALSE(id.span.has_value());
  }
}

TEST(BuilderHelpers, TableNames) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Parts are assigned from the right: the last is the table, the one before it the schema, the
  // first of three the catalog. In "c..t" the empty middle part is kept as an empty quoted schema;
  // dropping it would turn c into the schema.
  const Case cases[] = {
      {"t", "t|-|-"},
      {"s.t", "t|s|-"},
      {"c.s.t", "t|s|c"},
      {"c..t", "t|\"\"|c"},
  };
  // A missing part shows as "-" and an empty quoted one as two quote marks, so the cases "t" and
  // "c..t" can be told apart.
  const auto show = [](const std::optional<ast::Identifier>& id) {
    if (!id) return std::string("-");
    return id->quoted ? "\"" + id->name + "\"" : id->name;
  };
  for (const Case& c : cases) {
    auto ref = make_table_from_dotted_name(c.text);
    ASSERT_TRUE(ref.ok()) << c.text;
    // show takes a std::optional, so the catalog is unwrapped into one first; name and schema can
    // be passed directly.
    std::optional<ast::Identifier> catalog;
    if (ref->catalog) catalog = *ref->catalog;
    EXPECT_EQ(show(ref->name) + "|" + show(ref->schema) + "|" + show(catalog), c.expected) << c.text;
  }
  // Dropping parts of a longer name would name another table.
  EXPECT_EQ(make_table_from_dotted_name("a.b.c.d").error().to_string(),
            "Invalid input: table name must have at most three dotted parts, found 4: a.b.c.d");
}

TEST(BuilderHelpers, ColumnNames) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // One dot gives table and column. Each further part wraps the result in a Dot: t.a.b.c starts as
  // column t.a, then takes field b, then field c. When a middle part is empty this does not apply:
  // "t..a" has the quoted table "t." and column a. Unlike table names, there is no limit on parts
  // in these cases and no error result.
  const Case cases[] = {
      {"a", "a"},
      {"t.a", "t.a"},
      {"t.a.b", "Dot(t.a, field=b)"},
      {"t.a.b.c", "Dot(Dot(t.a, field=b), field=c)"},
      // An empty middle part: split at the last "." only.
      {"t..a", "\"t.\".a"},
      {"t.", "t.\"\""},
      {"my col", "\"my col\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tree_text(make_column_from_dotted_name(c.text)), c.expected) << c.text;
}

TEST(BuilderHelpers, CastTypes) {
  struct Case {
    const char* type;
    const char* expected;
  };
  // Surrounding blanks are trimmed, including the non-ASCII ones around varchar, and a trailing
  // semicolon is accepted. The spelling Integer is remembered in a flag that int does not set. The
  // text must be one type and nothing more: "INT) AS y, (z" starts with a type but is refused
  // whole, and the error repeats the text as given.
  const Case cases[] = {
      {"int", "Cast(x, to=Int)"},
      {" Integer\t", "Cast(x, to=Int(integer_spelling=true))"},
      {"\xc2\xa0varchar\xe3\x80\x80", "Cast(x, to=VarChar)"},
      {"bool", "Cast(x, to=Boolean)"},
      {"timestamp", "Cast(x, to=Timestamp)"},
      {"DECIMAL(10, 2)", "Cast(x, to=Decimal(precision=10, scale=2))"},
      {"VARCHAR(20)", "Cast(x, to=VarChar(length=20))"},
      {"INT;", "Cast(x, to=Int)"},
      {"no such type", "error: Invalid input: cast type is not one data type: no such type"},
      {"", "error: Invalid input: cast type is not one data type: "},
      {"INT) AS y, (z", "error: Invalid input: cast type is not one data type: INT) AS y, (z"},
  };
  for (const Case& c : cases) {
    auto cast = make_cast_from_type_text(expr("x"), c.type);
    EXPECT_EQ(cast.ok() ? tree_text(*cast) : "error: " + cast.error().to_string(), c.expected) << c.type;
  }
}

TEST(BuilderHelpers, ExtractFields) {
  struct Case {
    const char* field;
    const char* expected;
  };
  // Matching ignores case, so DoW becomes DayOfWeek. A name that is not recognised is not an
  // error: it is upper-cased and kept as Custom. Blanks are not trimmed, unlike in cast types, so
  // " year" misses Year and ends up as Custom(" YEAR").
  const Case cases[] = {
      {"year", "Extract(x, field=Year)"},
      {"DoW", "Extract(x, field=DayOfWeek)"},
      {"dayofyear", "Extract(x, field=DayOfYear)"},
      {"timezone_minute", "Extract(x, field=TimezoneMinute)"},
      {" year", "Extract(x, field=Custom(\" YEAR\"))"},
      {"isoweek", "Extract(x, field=Custom(\"ISOWEEK\"))"},
  };
  for (const Case& c : cases) EXPECT_EQ(tree_text(make_extract(c.field, expr("x"))), c.expected) << c.field;
}

TEST(BuilderHelpers, SmallNodes) {
  EXPECT_EQ(tree_text(make_between(expr("a"), expr("1"), expr("2"))), "Between(a, low=1, high=2)");
  // Each helper sets exactly one of desc and explicit_asc, so an ascending item from here differs
  // from one where no direction was written. Null placement stays unset in both.
  for (const bool desc : {false, true}) {
    const Expression ordered = desc ? make_ordered_descending(expr("a")) : make_ordered_ascending(expr("a"));
    const auto& item = ordered.get<Kind::Ordered>();
    EXPECT_EQ(tree_text(item.this_), "a");
    EXPECT_EQ(item.desc, desc);
    EXPECT_EQ(item.explicit_asc, !desc);
    EXPECT_FALSE(item.nulls_first.has_value());
    EXPECT_FALSE(item.nulls_auto);
  }
  // The helper works on the insert record itself, not on an Expression holding it, so a bare
  // record is enough.
  ast::KindRecord<Kind::Insert>::type insert;
  insert.columns.push_back(make_identifier("old"));
  insert_with_columns(insert, {"a", "b c"});
  // Two columns, not three: the list replaces old instead of adding to it, and "b c" goes through
  // the quoting rule.
  ASSERT_EQ(insert.columns.size(), 2u);
  EXPECT_TRUE(insert.columns[1].quoted);
  Expression sub = make_aliased_subquery(test_support::parse_ok("SELECT 1"), make_identifier("s"));
  EXPECT_TRUE(sub.get<Kind::Subquery>().alias_explicit_as);
  EXPECT_TRUE(sub.get<Kind::Subquery>().modifiers_inside);
  ast::Identifier name = make_identifier("Col");
  // An identifier passed in keeps its own flag. The quoting rule would leave Col bare, yet it
  // stays quoted, while the qualifier given as text comes out unquoted.
  name.quoted = true;
  Expression column = make_column_with_qualifier("t", name);
  EXPECT_EQ(tree_text(column), "t.\"Col\"");
  EXPECT_FALSE(column.get<Kind::Column>().table->quoted);
}

}  // namespace
}  // namespace tarnwick
