// The Snowflake rewrites' name tables and text conversions, and the
// per-node transform on deep chains.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entries/entries.h"
#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/generator.h"
#include "passes/registry.h"
#include "transforms/engine.h"
#include "transforms/format_tokens.h"
#include "transforms/snowflake/data_types.h"
#include "transforms/snowflake/date_part_names.h"
#include "transforms/snowflake/function_calls.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

// The views point at string literals, which live for the whole program; a temporary std::string
// put here would leave them dangling.
struct TextCase {
  std::string_view in;
  std::string_view out;
};

TEST(SnowflakeFormatTokens, NormalizeFormatTokens) {
  // The longest token wins and the rest is kept as it stands: MMMMM is mmmm plus M, YYY is yy plus
  // Y, and MONTH is mon plus TH. A bare FF gets the precision 9, while FF3 keeps its own. AM and
  // PM both become pm, as either one marks the same field. An unclosed quote is closed at the end,
  // and the bytes of a non-ASCII letter pass through unchanged.
  const TextCase cases[] = {
      {"YYYY-MM-DD\"T\"HH24:MI:SS.FF TZH:TZM", "yyyy-mm-DD\"T\"hh24:mi:ss.ff9 tzh:tzm"},
      {"yyyy-mm-dd", "yyyy-mm-DD"},
      {"Mon DD, YYYY", "mon DD, yyyy"},
      {"MMMMM", "mmmmM"},
      {"YYY", "yyY"},
      {"HH12:MI AM", "hh12:mi pm"},
      {"HH12:MI PM", "hh12:mi pm"},
      {"FF3", "ff3"},
      {"FF", "ff9"},
      {"FFF", "ff9F"},
      // Literal text keeps its quotes, so Snowflake does not read it as tokens.
      {"DD \"of\" MON", "DD \"of\" mon"},
      {"x\"abc", "x\"abc\""},
      {"", ""},
      {"Y\xc3\xa9", "Y\xc3\xa9"},
      {"MONTH DAY", "monTH DAY"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(normalize_format_tokens(c.in), c.out) << c.in;
}

TEST(SnowflakeFormatTokens, StrftimeToSnowflake) {
  // %T expands to three fields. A specifier without a counterpart, such as %e, the escape %% and a
  // lone % at the end are copied as they are, so no input text is lost.
  const TextCase cases[] = {
      {"%Y-%m-%d %H:%i:%s", "yyyy-mm-DD hh24:mi:ss"},
      {"%a %b %d", "DY mon DD"},
      {"%e", "%e"},
      {"%%", "%%"},
      {"100%", "100%"},
      {"%T.%f", "hh24:mi:ss.ff"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(strftime_format_to_snowflake(c.in), c.out) << c.in;
}

TEST(SnowflakeDateParts, CanonicalNames) {
  // No value means that there is nothing to replace, which covers names already canonical, such as
  // "year", as well as unknown words like "fortnight". Matching ignores case but needs the whole
  // word: the trailing X in EPOCH_MILLISECONDSX is enough to miss.
  const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
      {"yy", "YEAR"},
      {"YRS", "YEAR"},
      {"dow", "DAYOFWEEK"},
      {"day of week", "DAYOFWEEK"},
      {"MILLISECON", "MILLISECOND"},
      {"MILLENIA", "MILLENNIUM"},
      {"c", "CENTURY"},
      {"epoch_seconds", "EPOCH_SECOND"},
      {"year", std::nullopt},
      {"MILLISECOND", std::nullopt},
      {"M", std::nullopt},
      {"N", std::nullopt},
      {"", std::nullopt},
      {"fortnight", std::nullopt},
      {"EPOCH_MILLISECONDSX", std::nullopt},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(snowflake::canonical_date_part_name(in), out) << in;
}

// The prefix records the node kind, so "id:day" and "str:day" cannot be confused. A column's table
// is dropped from the text, and a literal must be a string, because std::get throws on another
// alternative.
std::string identifier_or_string(const Expression& e) {
  if (const auto* id = e.get_if<Kind::Identifier>()) return "id:" + id->name;
  if (const auto* lit = e.get_if<Kind::Literal>())
    return "str:" + std::get<ast::Literal::String>(lit->value)._0;
  if (const auto* col = e.get_if<Kind::Column>()) return "col:" + col->name.name;
  return "other";
}

TEST(SnowflakeDateParts, UnitArgumentsAsKeywords) {
  using snowflake::date_part_name_to_identifier;
  using snowflake::date_part_to_identifier;
  // A bare name may be parsed as an identifier, a column or a var, and all three must end as the
  // same keyword.
  EXPECT_EQ(identifier_or_string(date_part_to_identifier(make_identifier_expression("yy"))), "id:YEAR");
  EXPECT_EQ(identifier_or_string(date_part_to_identifier(make_column("dd"))), "id:DAY");
  EXPECT_EQ(identifier_or_string(date_part_to_identifier(make_var("yy"))), "id:YEAR");
  // A table qualifier shows a real column reference, so the name yy must not be read as a unit.
  EXPECT_EQ(identifier_or_string(date_part_to_identifier(make_qualified_column("t", "yy"))), "col:yy");
  EXPECT_EQ(identifier_or_string(date_part_to_identifier(make_identifier_expression("year"))), "id:year");
  // A string becomes a keyword only when it holds a date-part word.
  EXPECT_EQ(identifier_or_string(date_part_to_identifier(make_string_literal("day"))), "id:day");
  // The word in a string is recognised but not replaced by its canonical name: dd stays dd here,
  // while the column dd above becomes DAY.
  EXPECT_EQ(identifier_or_string(date_part_to_identifier(make_string_literal("dd"))), "id:dd");
  EXPECT_EQ(identifier_or_string(date_part_to_identifier(make_string_literal("x) OR (1"))), "str:x) OR (1");
  EXPECT_EQ(identifier_or_string(date_part_to_identifier(make_string_literal("fortnight"))), "str:fortnight");
  // The second function is stricter with strings: the alias yy stays a string.
  EXPECT_EQ(identifier_or_string(date_part_name_to_identifier(make_string_literal("yy"))), "str:yy");
}

TEST(SnowflakeJsonPath, PathTexts) {
  // Colons become dots and subscripts are kept. A key that is no plain name, because it has a
  // blank, starts with a digit or is empty, goes into quoted brackets; a leading underscore is
  // fine.
  const TextCase cases[] = {
      {"a:b[0]:c", "a.b[0].c"}, {"a.b", "a.b"},     {"my key", "[\"my key\"]"},
      {"", "[\"\"]"},           {"1a", "[\"1a\"]"}, {"_x1", "_x1"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(snowflake::json_path_to_snowflake(c.in), c.out) << c.in;
}

// A JSON_EXTRACT call (as a builder makes it: the readers build the JSON
// node) holds a JSONPath text, which GET_PATH reads without its root.
TEST(SnowflakeJsonPath, JsonExtractCallPathLosesItsRoot) {
  // The root alone selects the whole value, so the call disappears and only v is left. A path
  // without a root is taken as it is.
  const TextCase cases[] = {
      {"$.a[0].b", "GET_PATH(v, 'a[0].b')"}, {"$[\"a b\"].c", "GET_PATH(v, '\"a b\".c')"},
      {"$[1]", "GET_PATH(v, '[1]')"},        {"$", "v"},
      {"a.b", "GET_PATH(v, 'a.b')"},
  };
  for (const TextCase& c : cases) {
    std::vector<Expression> args;
    args.push_back(make_column("v"));
    args.push_back(make_string_literal(std::string(c.in)));
    Expression out =
        snowflake::rewrite_snowflake_function(make_function_expression("JSON_EXTRACT", std::move(args)));
    Result<std::string> sql = generate_sql(dialect_of_type(DialectType::Snowflake), out);
    ASSERT_TRUE(sql.ok()) << c.in;
    EXPECT_EQ(*sql, c.out) << c.in;
  }
}

TEST(SnowflakeDataTypes, NumberWrittenAsOneName) {
  using T = ast::DataType;
  // The whole text, parentheses included, is stored as the name of a custom type, so the mapping
  // has to take the precision and scale out of the string itself.
  const auto mapped = [](std::string name) {
    return snowflake::snowflake_map_data_type(T(T::Custom{std::move(name)}));
  };
  const T a = mapped("NUMBER(10,2)");
  ASSERT_TRUE(a.is<T::Decimal>());
  EXPECT_EQ(a.get_if<T::Decimal>()->precision, 10u);
  EXPECT_EQ(a.get_if<T::Decimal>()->scale, 2u);
  // The reader joins the pieces with ", ": the blank does not cost the scale.
  const T b = mapped("NUMBER(10, 2)");
  EXPECT_EQ(b.get_if<T::Decimal>()->precision, 10u);
  EXPECT_EQ(b.get_if<T::Decimal>()->scale, 2u);
  const T d = mapped("NUMBER( 12 , 3 )");
  EXPECT_EQ(d.get_if<T::Decimal>()->precision, 12u);
  EXPECT_EQ(d.get_if<T::Decimal>()->scale, 3u);
  // Empty parentheses still make a Decimal, but one with no precision set instead of zero.
  const T c = mapped("NUMBER()");
  EXPECT_FALSE(c.get_if<T::Decimal>()->precision);
  // The NUMBER( form is matched in upper case only and needs its closing parenthesis; otherwise
  // the type stays custom. Plain names such as "string" and "Nested" are matched in other cases
  // too.
  EXPECT_TRUE(mapped("number(10,2)").is<T::Custom>());
  EXPECT_TRUE(mapped("NUMBER(").is<T::Custom>());
  EXPECT_EQ(mapped("timestamp_ntz").get_if<T::Custom>()->name, "TIMESTAMPNTZ");
  EXPECT_EQ(mapped("Nested").get_if<T::Custom>()->name, "OBJECT");
  EXPECT_TRUE(mapped("string").is<T::VarChar>());
}

// The Snowflake per-node transform as the driver runs it: every node, bottom
// up, handed to the row of its kind.
class SnowflakeRows final : public NodeCallback {
 public:
  SnowflakeRows()
      : context_{dialect_of_type(DialectType::Generic), dialect_of_type(DialectType::Snowflake), {}} {
    context_.pipeline = DialectType::Snowflake;
  }
  // The first row that fits the stage, the dialect and the node's kind takes the node, and later
  // rows do not see it. A node that no row wants is returned unchanged.
  Result<Expression> operator()(Expression node) override {
    // Counted before the lookup, so nodes without a matching row count as well.
    ++calls;
    for (const PassRow* row : pass_rows()) {
      if (row->stage != Stage::DialectNodes || !row->dialects.contains(DialectType::Snowflake)) continue;
      if (!row->kinds.has(node.kind())) continue;
      return row->node(std::move(node), context_);
    }
    return node;
  }
  std::size_t calls = 0;

 private:
  StatementContext context_;
};

TEST(SnowflakeTransform, DeepChainsOfCastsAndParenthesesTakeOneCallPerNode) {
  constexpr std::size_t kDepth = 100000;
  Expression e = make_column("x");
  for (std::size_t i = 0; i < kDepth; ++i) {
    ast::Cast c;
    c.this_ = std::move(e);
    c.to = ast::DataType(ast::DataType::Float{});
    // The flag is set so that the check below can see the transform clear it.
    c.double_colon_syntax = true;
    e = make_cast_node(std::move(c));
    ast::Paren p;
    p.this_ = std::move(e);
    e = Expression::make<Kind::Paren>(std::move(p));
  }
  SnowflakeRows rows;
  auto r = transform_every_node(std::move(e), rows);
  ASSERT_TRUE(r.ok());
  // Each level adds one cast and one pair of parentheses, and the column at the bottom adds one
  // more: 200,001 calls. A higher number would mean that nodes are visited again.
  EXPECT_EQ(rows.calls, 2 * kDepth + 1);
  const Expression* x = &*r;
  std::size_t casts = 0;
  // The result is walked with a loop, since recursion at this depth could itself exhaust the
  // stack.
  while (const auto* p = x->get_if<Kind::Paren>()) {
    const auto* c = p->this_.get_if<Kind::Cast>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->to.is<ast::DataType::Double>());
    EXPECT_FALSE(c->double_colon_syntax);
    ++casts;
    x = &c->this_;
  }
  // The loop ends at the first node that is no Paren, so only this count proves that it reached
  // the bottom.
  EXPECT_EQ(casts, kDepth);
}

}  // namespace
}  // namespace tarnwick
