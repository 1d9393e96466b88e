// Regular-expression calls: plain calls, HANA's keyword syntax for calls
// read with their source options, and the refusal elsewhere.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/records.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

// Builds regular-expression call nodes with and without the options recorded from their source,
// generates each for one target and compares the whole SQL text. The builders below fix the
// subject as column s and take the options as an optional: without them the node becomes an
// ordinary comma-separated call, with them it becomes HANA's keyword syntax or, for DuckDB and
// Generic, an error. This helper sets just the source name, so a test fills in further option
// fields before handing the value to a builder.
ast::RegexOptions options(std::string source_name) {
  ast::RegexOptions o;
  o.source_name = std::move(source_name);
  return o;
}

Expression like(std::optional<ast::RegexOptions> o, std::optional<Expression> flags = std::nullopt) {
  Rec<Kind::RegexpLike> r;
  r.options = std::move(o);
  r.this_ = col("s");
  r.pattern = str("a.*");
  r.flags = std::move(flags);
  return Expression::make<Kind::RegexpLike>(std::move(r));
}

Expression replace(std::optional<ast::RegexOptions> o, std::optional<Expression> flags = std::nullopt) {
  Rec<Kind::RegexpReplace> r;
  r.options = std::move(o);
  r.this_ = col("s");
  r.pattern = str("a");
  r.replacement = str("b");
  r.flags = std::move(flags);
  return Expression::make<Kind::RegexpReplace>(std::move(r));
}

Expression extract(std::optional<ast::RegexOptions> o, std::optional<Expression> group = std::nullopt) {
  Rec<Kind::RegexpExtract> r;
  r.options = std::move(o);
  r.this_ = col("s");
  r.pattern = str("(a)");
  r.group = std::move(group);
  return Expression::make<Kind::RegexpExtract>(std::move(r));
}

Expression instr(std::optional<ast::RegexOptions> o, bool all) {
  Rec<Kind::RegexpInstr> r;
  r.options = std::move(o);
  r.this_ = col("s");
  r.expression = str("a");
  if (all) {
    // The values all differ, so two arguments written in the wrong order would change the text;
    // the Oracle case expects 1, 2, 0, 'i', 3.
    r.position = num("1");
    r.occurrence = num("2");
    r.option = num("0");
    r.parameters = str("i");
    r.group = num("3");
  }
  return Expression::make<Kind::RegexpInstr>(std::move(r));
}

// Neither optional has a default: they are neighbours of the same type, so a caller spells out
// std::nullopt for the one it leaves out.
Expression count(std::optional<ast::RegexOptions> o, std::optional<Expression> position,
                 std::optional<Expression> parameters) {
  Rec<Kind::RegexpCount> r;
  r.options = std::move(o);
  r.this_ = col("s");
  r.expression = str("a");
  r.position = std::move(position);
  r.parameters = std::move(parameters);
  return Expression::make<Kind::RegexpCount>(std::move(r));
}

struct Case {
  const char* name;
  Expression e;
  D target;
  std::string sql;
};

TEST(GeneratorRegexp, PlainCalls) {
  std::vector<Case> cases;
  cases.push_back({"replace", replace(std::nullopt), D::Generic, "REGEXP_REPLACE(s, 'a', 'b')"});
  cases.push_back({"replace with flags", replace(std::nullopt, str("g")), D::PostgreSQL,
                   "REGEXP_REPLACE(s, 'a', 'b', 'g')"});
  cases.push_back(
      {"extract with group", extract(std::nullopt, num("1")), D::DuckDB, "REGEXP_EXTRACT(s, '(a)', 1)"});
  cases.push_back({"instr with every argument", instr(std::nullopt, true), D::Oracle,
                   "REGEXP_INSTR(s, 'a', 1, 2, 0, 'i', 3)"});
  cases.push_back({"instr without options", instr(std::nullopt, false), D::Hana, "REGEXP_INSTR(s, 'a')"});
  // With no position set, no placeholder is written for it: 'i' directly follows the pattern as
  // the third argument.
  cases.push_back({"count parameters move up", count(std::nullopt, std::nullopt, str("i")), D::Snowflake,
                   "REGEXP_COUNT(s, 'a', 'i')"});
  // The text with the quote is passed as the flags argument; its quote is doubled, so it's comes
  // out as 'it''s'.
  cases.push_back({"pattern escaped", replace(std::nullopt, str("it's")), D::MySQL,
                   "REGEXP_REPLACE(s, 'a', 'b', 'it''s')"});
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.e, c.target), c.sql) << c.name;

  // The keyword setting needs a generator of its own instead of sql_for. It must be changed before
  // make_shared, which copies s into the shared settings.
  DialectSettings s;
  s.uppercase_keywords = false;
  Generator g(std::make_shared<const DialectSettings>(s));
  auto r = generate_statement(g, count(std::nullopt, num("1"), std::nullopt));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, "regexp_count(s, 'a', 1)");
}

TEST(GeneratorRegexp, HanaForms) {
  auto negated = options("LIKE_REGEXPR");
  negated.negated = true;
  auto extract_options = options("SUBSTRING_REGEXPR");
  extract_options.start = num("2");
  extract_options.occurrence = num("3");
  extract_options.flags = str("i");
  auto after = options("LOCATE_REGEXPR");
  after.position_after = true;
  // position_after has three states: true writes AFTER, false writes START, and unset writes
  // neither word.
  auto start = options("REPLACE_REGEXPR");
  start.position_after = false;
  start.occurrence = col("n");
  std::vector<Case> cases;
  cases.push_back({"operator form", like(options("LIKE_REGEXPR")), D::Hana, "s LIKE_REGEXPR 'a.*'"});
  cases.push_back(
      {"negated operator with flags", like(negated, str("i")), D::Hana, "s NOT LIKE_REGEXPR 'a.*' FLAG 'i'"});
  // The name's case matters: LIKE_REGEXPR gives the infix operator, while the lower-case spelling
  // gives a call with the pattern first and the subject after IN.
  cases.push_back(
      {"lower-case name is a call", like(options("like_regexpr")), D::Hana, "like_regexpr('a.*' IN s)"});
  // Start, occurrence and flags come from the options here, while GROUP 1 comes from the node's
  // own group.
  cases.push_back({"extract clauses, flags from the options", extract(extract_options, num("1")), D::Hana,
                   "SUBSTRING_REGEXPR('(a)' FLAG 'i' IN s FROM 2 OCCURRENCE 3 GROUP 1)"});
  cases.push_back({"replace with START", replace(start, str("g")), D::Hana,
                   "REPLACE_REGEXPR(START 'a' FLAG 'g' IN s WITH 'b' OCCURRENCE n)"});
  // These clauses are filled from the node's own arguments: position 1 becomes FROM 1, parameters
  // 'i' becomes FLAG 'i'. The option argument 0 has no clause and is dropped.
  cases.push_back({"instr with AFTER, option left out", instr(after, true), D::Hana,
                   "LOCATE_REGEXPR(AFTER 'a' FLAG 'i' IN s FROM 1 OCCURRENCE 2 GROUP 3)"});
  cases.push_back({"count", count(options("OCCURRENCES_REGEXPR"), num("4"), std::nullopt), D::Hana,
                   "OCCURRENCES_REGEXPR('a' IN s FROM 4)"});
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.e, c.target), c.sql) << c.name;
}

TEST(GeneratorRegexp, OptionsAreRefusedOutsideHana) {
  // The expected text is built through Error itself, so this test pins the message and the dialect
  // name but not how to_string joins them.
  const auto refusal = [](std::string dialect) {
    return "ERROR: " +
           Error::unsupported("Regular-expression source semantics have no verified target mapping", dialect)
               .to_string();
  };
  std::vector<Expression> nodes;
  nodes.push_back(like(options("LIKE_REGEXPR")));
  nodes.push_back(replace(options("REPLACE_REGEXPR")));
  nodes.push_back(extract(options("SUBSTRING_REGEXPR")));
  nodes.push_back(instr(options("LOCATE_REGEXPR"), false));
  nodes.push_back(count(options("OCCURRENCES_REGEXPR"), std::nullopt, std::nullopt));
  for (const auto& e : nodes) {
    EXPECT_EQ(sql_for(e, D::DuckDB), refusal("duckdb")) << kind_name(e.kind());
    EXPECT_EQ(sql_for(e, D::Generic), refusal("generic")) << kind_name(e.kind());
  }
}

}  // namespace
}  // namespace tarnwick::gen_test
