// Generator core: entry points, guard checks, unsupported-feature policy,
// comments, identifier quoting and string escaping.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/features.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "support.h"
#include "tree/budget.h"

namespace tarnwick::gen_test {
namespace {

Expression tuple_of(std::vector<Expression> items) {
  ast::KindRecord<Kind::Tuple>::type t;
  t.expressions = std::move(items);
  return Expression::make<Kind::Tuple>(std::move(t));
}

Generator generator_for(D target) { return Generator(dialect_for_type(target).settings); }

// ----------------------------------------------------------- entry points

TEST(GeneratorEntry, NodeBudgetIsCheckedBeforeWriting) {
  std::vector<Expression> items(1000000);  // a tuple of 1,000,000 NULLs: 1,000,001 nodes
  const Expression big = tuple_of(std::move(items));
  auto r = generate_sql(dialect_for_type(D::Generic), big);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, ErrorKind::Generate);
  EXPECT_EQ(r.error().message, "E_GUARD_AST_BUDGET_EXCEEDED: value 1000001 exceeds configured limit 1000000");
  EXPECT_EQ(r.error().to_string(),
            "Generation error: E_GUARD_AST_BUDGET_EXCEEDED: value 1000001 exceeds configured limit 1000000");

  std::vector<Expression> fewer(999999);  // exactly 1,000,000 nodes passes
  auto ok = generate_sql(dialect_for_type(D::Generic), tuple_of(std::move(fewer)));
  ASSERT_TRUE(ok.ok()) << ok.error().to_string();
  EXPECT_TRUE(ok->starts_with("(NULL, NULL"));
}

TEST(GeneratorEntry, DepthBudgetAndItsRemoval) {
  Expression e = col("x");
  for (int i = 0; i < 600; ++i) e = unary<Kind::Not>(std::move(e));
  auto r = generate_sql(dialect_for_type(D::Generic), e);
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.error().message.starts_with("E_GUARD_AST_DEPTH_EXCEEDED: value ")) << r.error().message;
  auto unlimited =
      generate_sql_with_guard(dialect_for_type(D::Generic), e, ComplexityGuardOptions::unlimited());
  ASSERT_TRUE(unlimited.ok());
  EXPECT_TRUE(unlimited->ends_with("NOT NOT x"));
}

// A write handed the parse's facts of a tree as parsed gives what the write
// that measures the tree itself gives, text or error, at limits on both
// sides of the tree's own measure; facts left unknown are measured.
struct KnownFactsCase {
  const char* name;
  std::string sql;
};

void PrintTo(const KnownFactsCase& c, std::ostream* os) { *os << c.name; }

class GeneratorKnownFacts : public ::testing::TestWithParam<KnownFactsCase> {};

Dialect generic_limited(std::optional<std::uint64_t> nodes, std::optional<std::uint64_t> depth) {
  Dialect d = dialect_for_type(D::Generic);
  DialectSettings s = *d.settings;
  ComplexityGuardOptions limits = ComplexityGuardOptions::unlimited();
  limits.max_ast_nodes = nodes;
  limits.max_ast_depth = depth;
  s.set_complexity_guard_options(limits);
  d.settings = std::make_shared<const DialectSettings>(std::move(s));
  return d;
}

TEST_P(GeneratorKnownFacts, WriteAsTheWalkingWriteAroundTheLimits) {
  std::vector<TreeFacts> facts;
  auto parsed = parse_sql(GetParam().sql, D::Generic, ComplexityGuardOptions{}, &facts);
  ASSERT_TRUE(parsed.ok()) << parsed.error().to_string();
  ASSERT_EQ(facts.size(), parsed->size());
  for (std::size_t i = 0; i < parsed->size(); ++i) {
    const Expression& tree = (*parsed)[i];
    ASSERT_TRUE(facts[i].known);
    const AstMeasure m = facts[i].measure;
    ASSERT_GT(m.nodes, 1u);
    ASSERT_GT(m.depth, 0u);
    struct Limits {
      std::optional<std::uint64_t> nodes, depth;
      const char* error;  // the expected message (empty: any), or null when the write succeeds
    };
    const std::string nodes_over = "E_GUARD_AST_BUDGET_EXCEEDED: value " + std::to_string(m.nodes) +
                                   " exceeds configured limit " + std::to_string(m.nodes - 1);
    const std::string depth_over = "E_GUARD_AST_DEPTH_EXCEEDED: value " + std::to_string(m.depth) +
                                   " exceeds configured limit " + std::to_string(m.depth - 1);
    const Limits cases[] = {
        {m.nodes, m.depth, nullptr},
        {std::nullopt, std::nullopt, nullptr},
        {m.nodes - 1, std::nullopt, nodes_over.c_str()},
        {std::nullopt, m.depth - 1, depth_over.c_str()},
        {m.nodes - 1, m.depth - 1, ""},  // whichever limit the walk passes first
        {m.nodes, m.depth - 1, depth_over.c_str()},
    };
    for (const Limits& l : cases) {
      const Dialect d = generic_limited(l.nodes, l.depth);
      for (const TreeFacts& given : {facts[i], TreeFacts{}}) {
        for (const bool pretty : {false, true}) {
          SCOPED_TRACE(std::to_string(i) + " nodes " + std::to_string(l.nodes.value_or(0)) + " depth " +
                       std::to_string(l.depth.value_or(0)) + (given.known ? " known" : " unknown") +
                       (pretty ? " pretty" : ""));
          auto walked = pretty ? generate_sql_pretty(d, tree) : generate_sql(d, tree);
          auto known = pretty ? generate_sql_pretty(d, tree, given) : generate_sql(d, tree, given);
          if (!l.error) {
            ASSERT_TRUE(walked.ok()) << walked.error().to_string();
            ASSERT_TRUE(known.ok()) << known.error().to_string();
            EXPECT_EQ(*known, *walked);
            continue;
          }
          ASSERT_FALSE(walked.ok());
          ASSERT_FALSE(known.ok());
          EXPECT_EQ(known.error().kind, ErrorKind::Generate);
          if (*l.error) {
            EXPECT_EQ(known.error().message, l.error);
          }
          EXPECT_EQ(known.error().to_string(), walked.error().to_string());
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    ParsedTrees, GeneratorKnownFacts,
    ::testing::Values(
        KnownFactsCase{"several_statements", "SELECT a; SELECT b, c FROM t WHERE b > 1; SELECT 1"},
        KnownFactsCase{"plain_and_chain", "SELECT * FROM t WHERE a = 1 AND b = 2 AND c = 3 AND d = 4"},
        KnownFactsCase{"commented_and_chain", "SELECT * FROM t WHERE a = 1 /* x */ AND b = 2 AND c = 3"},
        KnownFactsCase{"nested_operands", "SELECT ((((1 + 2) * 3) - 4) / 5) FROM t"},
        KnownFactsCase{"nested_type", "SELECT CAST(x AS STRUCT<a STRUCT<b ARRAY<INT>>>)"},
        KnownFactsCase{"subquery", "SELECT (SELECT MAX(x) FROM u WHERE u.id = t.id) AS m FROM t ORDER BY 1"}),
    [](const ::testing::TestParamInfo<KnownFactsCase>& info) { return std::string(info.param.name); });

struct UnsupportedCase {
  const char* name;
  ErrorLevel level;
  std::uint64_t max_unsupported;
  int constructs;
  std::string expected;  // the text, or "ERROR: " and the error display
};

TEST(GeneratorEntry, UnsupportedLevelDecidesTheOutcome) {
  const std::vector<UnsupportedCase> cases = {
      {"warn keeps comments", ErrorLevel::Warn, 3, 2,
       "(/* unsupported expression */, /* unsupported expression */)"},
      {"ignore keeps comments", ErrorLevel::Ignore, 3, 1, "(/* unsupported expression */)"},
      {"raise joins all when within the limit", ErrorLevel::Raise, 2, 2,
       "ERROR: Generation error: unsupported expression; unsupported expression"},
      {"raise with limit 0 shows one and counts the rest", ErrorLevel::Raise, 0, 3,
       "ERROR: Generation error: unsupported expression; ... and 2 more"},
      {"immediate stops at the first", ErrorLevel::Immediate, 3, 3,
       "ERROR: Generation error: unsupported expression"},
  };
  for (const auto& c : cases) {
    std::vector<Expression> items;
    for (int i = 0; i < c.constructs; ++i) items.push_back(unsupported_node());
    TranspileOptions options;
    options.unsupported_level = c.level;
    options.max_unsupported = c.max_unsupported;
    auto r = generate_sql_with_options(dialect_for_type(D::PostgreSQL), tuple_of(std::move(items)), D::MySQL,
                                       options);
    const std::string got = r.ok() ? *r : "ERROR: " + r.error().to_string();
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// Generations with options one after another on one thread: each call's
// options and dialect record decide its text, whatever the call before it
// asked (the settings a call makes are kept for the next call that asks the
// same).
TEST(GeneratorEntry, EachCallWritesWithItsOwnOptionsAndRecord) {
  const Dialect pg = dialect_for_type(D::PostgreSQL);
  std::vector<Expression> wide;
  for (int i = 0; i < 12; ++i) wide.push_back(col("column_number_" + std::to_string(i)));
  const Expression tuple = tuple_of(wide);
  const Expression keyword = col("select");
  TranspileOptions plain;
  TranspileOptions pretty;
  pretty.pretty = true;
  TranspileOptions bounded;
  bounded.limits.max_ast_nodes = 3;
  auto text = [&](const Dialect& d, const Expression& e, const TranspileOptions& o) {
    auto r = generate_sql_with_options(d, e, std::nullopt, o);
    return r.ok() ? *r : "ERROR: " + r.error().to_string();
  };
  const std::string one_line = text(pg, tuple, plain);
  EXPECT_TRUE(one_line.starts_with("(column_number_0, column_number_1,")) << one_line;
  const std::string lines = text(pg, tuple, pretty);
  EXPECT_TRUE(lines.starts_with("(\n  column_number_0,\n")) << lines;
  EXPECT_EQ(text(pg, tuple, plain), one_line);
  EXPECT_TRUE(text(pg, tuple, bounded).starts_with("ERROR: ")) << text(pg, tuple, bounded);
  EXPECT_EQ(text(pg, tuple, plain), one_line);
  // A record of the caller's own, with the same options as the call before
  // it, and another made after the first is gone (it may take its place).
  for (const char32_t quote : {U'[', U'`'}) {
    DialectSettings own = *pg.settings;
    own.identifier_quote_start = quote;
    own.identifier_quote_end = quote == U'[' ? U']' : U'`';
    Dialect custom = pg;
    custom.settings = std::make_shared<const DialectSettings>(own);
    EXPECT_EQ(text(custom, keyword, plain), quote == U'[' ? "[select]" : "`select`");
  }
  EXPECT_EQ(text(pg, keyword, plain), "\"select\"");
}

TEST(GeneratorEntry, PrettyVariantAndSharedSettings) {
  const Dialect pg = dialect_for_type(D::PostgreSQL);
  const Expression e = col("a");
  EXPECT_EQ(*generate_sql_with_guard(pg, e, std::nullopt), *generate_sql(pg, e));
  std::vector<Expression> wide;
  for (int i = 0; i < 12; ++i) wide.push_back(col("column_number_" + std::to_string(i)));
  auto pretty = generate_sql_pretty(pg, tuple_of(wide));
  ASSERT_TRUE(pretty.ok());
  EXPECT_TRUE(pretty->starts_with("(\n  column_number_0,\n  column_number_1,")) << *pretty;
  EXPECT_TRUE(pretty->ends_with("column_number_11\n)"));
  // Short tuples and non-pretty generation stay on one line.
  EXPECT_EQ(*generate_sql_pretty(pg, tuple_of({col("a"), col("b")})), "(a, b)");
  EXPECT_EQ(pg.settings->pretty, false);
}

TEST(GeneratorEntry, NestedRenderingKeepsTargetSpellingAndNeverFails) {
  Generator parent = generator_for(D::MySQL);
  auto text = generate_to_string(parent, col("select"));
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text, "`select`");
  DialectSettings raising = *dialect_for_type(D::MySQL).settings;
  raising.unsupported_level = ErrorLevel::Immediate;
  Generator strict(std::make_shared<const DialectSettings>(raising));
  auto nested = generate_to_string(strict, unsupported_node());
  ASSERT_TRUE(nested.ok());
  EXPECT_EQ(*nested, "/* unsupported expression */");
}

// A kind without a writer fails with the dispatch's text, which names the
// kind (every kind has a writer today).
TEST(GeneratorEntry, KindsWithoutAWriterFailLoudly) {
  const Error e = not_implemented_error(Kind::Quantile);
  EXPECT_EQ(e.kind, ErrorKind::Generate);
  EXPECT_EQ(e.message, "no SQL writer for Quantile nodes yet");
}

TEST(GeneratorEntry, TargetPreChecksRefuseBeforeWriting) {
  // Below raise (the default warn here) the kind is written after its note.
  const std::string raw =
      sql_for(Expression::make<Kind::Raw>(ast::KindRecord<Kind::Raw>::type{"x"}), D::Hana);
  EXPECT_NE(raw.find("/* raw requires a verified conversion to HANA semantics */"), std::string::npos) << raw;
  const std::string date = sql_for(Expression::unit(Kind::CurrentDate), D::Hana);
  EXPECT_NE(date.find("/* current_date requires a verified conversion to HANA semantics */"),
            std::string::npos)
      << date;
  EXPECT_EQ(sql_for(Expression::unit(Kind::CurrentDate), D::Vertica), "CURRENT_DATE");
  ast::KindRecord<Kind::StorageProperty>::type storage;
  storage.name = "ROW";
  EXPECT_EQ(sql_for(Expression::make<Kind::StorageProperty>(storage), D::Snowflake),
            "ERROR: Unsupported: HANA storage property has no verified target mapping is not supported in "
            "snowflake");
  EXPECT_EQ(sql_for(Expression::make<Kind::StorageProperty>(storage), D::Hana), "ROW");
}

// ---------------------------------------------------------------- comments

TEST(GeneratorOutput, CommentsAreWrittenSafely) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"-- note", "/* note */"},
      {"/* x */", "/* x */"},
      {"a*/b", "/* a* /b */"},
      {"--", ""},
      {"   ", ""},
      {"/*/", "/* / * / */"},
      {"/*/* x */", "/* / * x */"},
  };
  for (const auto& [comment, expected] : cases) {
    Generator g = new_generator();
    write_comment(g, comment);
    EXPECT_EQ(g.output, expected) << comment;
  }
}

TEST(GeneratorOutput, KeywordAndFunctionNameCase) {
  DialectSettings lower;
  lower.uppercase_keywords = false;
  Generator g(std::make_shared<const DialectSettings>(lower));
  write_keyword(g, "NULLS FIRST");
  EXPECT_EQ(g.output, "nulls first");
  EXPECT_EQ(sql_for(unary<Kind::Not>(col("x")), D::Generic), "NOT x");
  Generator lowered(std::make_shared<const DialectSettings>(lower));
  ASSERT_TRUE(generate_guarded(lowered, unary<Kind::Not>(col("x"))).ok());
  EXPECT_EQ(lowered.output, "not x");

  const std::vector<std::pair<D, std::string>> names = {
      {D::Generic, "DATEADD"}, {D::DataFusion, "dateadd"}, {D::BigQuery, "dateAdd"}};
  for (const auto& [dialect, expected] : names) {
    EXPECT_EQ(apply_function_name_case(generator_for(dialect), "dateAdd"), expected);
  }
}

// --------------------------------------------------------------- identifiers

struct NameCase {
  std::string name;
  bool quoted;
  D target;
  std::string expected;
};

TEST(GeneratorIdentifiers, QuotingByTarget) {
  const std::vector<NameCase> cases = {
      {"select", false, D::PostgreSQL, "\"select\""},
      {"table", false, D::PostgreSQL, "table"},
      {"user", false, D::PostgreSQL, "\"user\""},
      // A word that opens a clause is quoted for every target, those
      // without reserved words too: no reader takes it bare as a name.
      {"select", false, D::Generic, "\"select\""},
      {"from", false, D::TSQL, "[from]"},
      // A bare name quoted for being a word takes the case the target
      // folds bare names to; where names keep their case, it is as read.
      {"Qualify", false, D::Snowflake, "\"QUALIFY\""},
      {"Range", false, D::PostgreSQL, "\"range\""},
      {"Range", true, D::PostgreSQL, "\"Range\""},
      {"Range", false, D::MySQL, "`Range`"},
      {"key", false, D::Generic, "key"},
      {"1abc", false, D::PostgreSQL, "\"1abc\""},
      {"1abc", false, D::MySQL, "1abc"},
      {"1abc", false, D::Generic, "1abc"},
      {"0xZZ", false, D::MySQL, "`0xZZ`"},
      {"0x1F", false, D::MySQL, "0x1F"},
      {"a]b", true, D::TSQL, "[a]]b]"},
      {"a[b", true, D::TSQL, "[a[b]"},
      {"a`b", true, D::BigQuery, "`a\\`b`"},
      {"a\tb", true, D::BigQuery, "`a\\tb`"},
      {"a\"b", true, D::ClickHouse, "\"a\"\"b\""},
      {"a\\b\n", true, D::ClickHouse, "\"a\\\\b\\n\""},
      {"a\"b", true, D::PostgreSQL, "\"a\"\"b\""},
      {"select", false, D::Exasol, "\"SELECT\""},
      {"Select", true, D::Exasol, "\"Select\""},
      // Only a length or a sort word stays outside the quotes, and only for
      // names that were not quoted in the source.
      {"1col(10)", false, D::PostgreSQL, "\"1col\"(10)"},
      {"1col(10) DESC", false, D::PostgreSQL, "\"1col\"(10) DESC"},
      {"col(10)", true, D::PostgreSQL, "\"col(10)\""},
      {"x DESC", true, D::PostgreSQL, "\"x DESC\""},
      {"a(1); DROP TABLE t; --)", true, D::PostgreSQL, "\"a(1); DROP TABLE t; --)\""},
      {"a(1); DROP TABLE t; --)", true, D::MySQL, "`a(1); DROP TABLE t; --)`"},
      {"1(1); DROP TABLE t; --)", false, D::PostgreSQL, "\"1(1); DROP TABLE t; --)\""},
      {"a\"; DROP TABLE t; --", true, D::Generic, "\"a\"\"; DROP TABLE t; --\""},
      // A name not marked quoted that would not read back as one name is
      // quoted all the same; words of the reader stay bare.
      {"u; DROP TABLE x", false, D::PostgreSQL, "\"u; DROP TABLE x\""},
      {"u; DROP TABLE x", false, D::Generic, "\"u; DROP TABLE x\""},
      {"a'b", false, D::MySQL, "`a'b`"},
      {"a]b", false, D::TSQL, "[a]]b]"},
      {"a`b", false, D::BigQuery, "`a\\`b`"},
      {"a\nb", false, D::ClickHouse, "\"a\\nb\""},
      {"a--b", false, D::Oracle, "\"a--b\""},
      {"a#-b", false, D::PostgreSQL, "\"a#-b\""},
      {"a\xC2\xA0"
       "b",
       false, D::PostgreSQL,
       "\"a\xC2\xA0"
       "b\""},  // a no-break space
      {"a\xFF"
       "b",
       false, D::PostgreSQL,
       "\"a\xFF"
       "b\""},  // no UTF-8
      {"#tmp", false, D::TSQL, "#tmp"},
      {"@v", false, D::TSQL, "@v"},
      {"a$b", false, D::Snowflake, "a$b"},
      {"caf\xC3\xA9", false, D::PostgreSQL, "caf\xC3\xA9"},
      {"*", false, D::PostgreSQL, "*"},
      {"col(10)", false, D::MySQL, "col(10)"},
      {"x DESC", false, D::PostgreSQL, "x DESC"},
      {"a;b DESC", false, D::PostgreSQL, "\"a;b DESC\""},
      {"a;b(10)", false, D::PostgreSQL, "\"a;b(10)\""},
      // A dotted name's quoted parts read back as they are; an empty part,
      // or a dot that ends the name, is no such name.
      {"n.\"x\"\"y\"", false, D::CockroachDB, "n.\"x\"\"y\""},
      {"\"\".", false, D::CockroachDB, "\"\"\"\"\".\""},
      {"n.\"\"", false, D::PostgreSQL, "\"n.\"\"\"\"\""},
      {"\"x\".", false, D::PostgreSQL, "\"\"\"x\"\".\""},
      // A name that opens with a dot, or holds two in a row, has an empty
      // part before its quoted one: it is one name, quoted whole.
      {".\"\"\"\"", false, D::CockroachDB, "\".\"\"\"\"\"\"\"\"\""},
      {"n..\"x\"", false, D::PostgreSQL, "\"n..\"\"x\"\"\""},
      // Only a name that starts bare keeps its quoted parts: one that opens
      // with a quote is one name, and reads back as one only quoted whole.
      {"\"x\".\"y\"", false, D::PostgreSQL, "\"\"\"x\"\".\"\"y\"\"\""},
      {"\"\"\"\".\"\"\"\"", false, D::DuckDB, "\"\"\"\"\"\"\"\"\".\"\"\"\"\"\"\"\"\""},
  };
  for (const auto& c : cases) {
    Generator g = generator_for(c.target);
    ast::Identifier id;
    id.name = c.name;
    id.quoted = c.quoted;
    generate_identifier(g, id);
    EXPECT_EQ(g.output, c.expected) << c.name << " for " << dialect_name(c.target);
  }
}

TEST(GeneratorIdentifiers, ClauseAndTableSyntaxWordsInAnyLetterCase) {
  struct Case {
    std::string_view name;
    bool table_part;
    std::string_view expected;
  };
  const Case cases[] = {
      // Every clause word is quoted in any letter case, wherever it stands;
      // names one letter longer or shorter, or with a letter before or after,
      // stay bare.
      {"SeT", false, "\"SeT\""},
      {"intersect", false, "\"intersect\""},
      {"Unpivot", false, "\"Unpivot\""},
      {"with", false, "\"with\""},
      {"sets", false, "sets"},
      {"selec", false, "selec"},
      {"xselect", false, "xselect"},
      {"_from", false, "_from"},
      {"intersects", false, "intersects"},
      // Table-syntax words are quoted only as a part of a table reference.
      {"on", true, "\"on\""},
      {"Only", true, "\"Only\""},
      {"create_replication_slot", true, "\"create_replication_slot\""},
      {"st_geometry", true, "\"st_geometry\""},
      {"on", false, "on"},
      {"onl", true, "onl"},
      {"leadings", true, "leadings"},
      {"9on", true, "9on"},
      // A name with a blank outside a length or sort suffix is quoted; a
      // name of word bytes never is for the blank rule.
      {"a b", false, "\"a b\""},
      {"x DESC", false, "x DESC"},
      {"a_b_1", false, "a_b_1"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    Generator g = generator_for(D::Generic);
    ast::Identifier id;
    id.name = std::string(c.name);
    generate_object_identifier(g, id, c.table_part);
    EXPECT_EQ(g.output, c.expected) << c.name << (c.table_part ? " as a table part" : "");
  }
}

TEST(GeneratorIdentifiers, ClickHouseBothWaysAndAthenaHiveSyntax) {
  DialectSettings ch = *dialect_for_type(D::ClickHouse).settings;
  ch.source_dialect = D::ClickHouse;
  const std::vector<std::pair<std::string, std::string>> ch_cases = {
      {"my-col", "\"my-col\""},
      {"{p:UInt8}", "{p:UInt8}"},
      {"f(x)", "f(x)"},
      {"?", "?"},
      {"ok_1", "ok_1"},
      {"f(x); DROP TABLE t", "\"f(x); DROP TABLE t\""},
      {"{p:UInt8}; DROP TABLE t", "\"{p:UInt8}; DROP TABLE t\""}};
  for (const auto& [name, expected] : ch_cases) {
    Generator g(std::make_shared<const DialectSettings>(ch));
    generate_name(g, name, false);
    EXPECT_EQ(g.output, expected) << name;
  }
  for (bool hive : {false, true}) {
    Generator g = generator_for(D::Athena);
    g.hive_syntax = hive;
    generate_name(g, "1x", false);
    write_char(g, ' ');
    generate_name(g, "plain", false);
    write_char(g, ' ');
    write_escaped_string(g, "a\\b");
    EXPECT_EQ(g.output, hive ? "`1x` plain 'a\\\\b'" : "\"1x\" plain 'a\\b'");
  }
}

TEST(GeneratorIdentifiers, AliasNamesThatAreNoWordAreQuoted) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"b", "b"}, {"b; DROP TABLE x", "\"b; DROP TABLE x\""}, {"x -- c", "\"x -- c\""}, {"", ""}};
  for (const auto& [name, expected] : cases) {
    Generator g = generator_for(D::PostgreSQL);
    ast::Identifier id;
    id.name = name;
    generate_alias_name(g, id);
    EXPECT_EQ(g.output, expected) << name;
  }
}

TEST(GeneratorIdentifiers, WordRunsTakeOnlyTheGivenPunctuation) {
  struct Case {
    std::string_view text;
    std::string_view punctuation;
    bool word;
  };
  const Case cases[] = {
      {"abc_1", "_", true},
      {"", "_", true},
      {"a.b", "_", false},
      {"a.b", "_.", true},
      {"a#b", "_$#@", true},
      {"a#-b", "_$#@", false},  // "#-" is an operator: "-" ends the word
      {"a b", "_ ", true},
      {"a\xc3\xa9", "_", true},       // a letter past ASCII
      {"a\xe2\x80\x94", "_", false},  // a dash past ASCII
      {"a\xc3", "_", false},          // malformed UTF-8
      {std::string_view("a\0b", 3), "_", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_word_run(c.text, c.punctuation), c.word) << c.text;
}

TEST(GeneratorIdentifiers, FieldNamesAndSqlText) {
  Generator g = new_generator();
  write_field_name(g, "`a``b`");
  write_char(g, ' ');
  write_field_name(g, "plain_1");
  write_char(g, ' ');
  write_field_name(g, "has space");
  EXPECT_EQ(g.output, "\"a`b\" plain_1 \"has space\"");
  ast::Identifier id;
  id.name = "a\"b";
  id.quoted = true;
  EXPECT_EQ(identifier_sql_text(id), "\"a\"\"b\"");
}

TEST(GeneratorIdentifiers, AlwaysQuoteAndLowercaseRows) {
  GeneratorFeatures row = generator_features(std::nullopt);
  row.always_quote_identifiers = true;
  Generator g(std::make_shared<const DialectSettings>(), row);
  generate_name(g, "abc", false);
  EXPECT_EQ(g.output, "\"abc\"");
  GeneratorFeatures lower = generator_features(std::nullopt);
  lower.lowercase_identifiers = true;
  Generator l(std::make_shared<const DialectSettings>(), lower);
  generate_name(l, "MiXed", false);
  write_char(l, ' ');
  generate_name(l, "Kept", true);
  EXPECT_EQ(l.output, "mixed \"Kept\"");
}

// ------------------------------------------------------------------ strings

struct EscapeCase {
  std::string text;
  std::vector<D> targets;
  std::string expected;
};

TEST(GeneratorStrings, EscapingByTarget) {
  const std::vector<EscapeCase> cases = {
      {"it's", {D::PostgreSQL, D::TSQL, D::Generic, D::MySQL, D::ClickHouse, D::Redshift}, "'it''s'"},
      {"it's", {D::BigQuery, D::Snowflake, D::Hive}, "'it\\'s'"},
      {"a\\b",
       {D::MySQL, D::Hive, D::Drill, D::Snowflake, D::BigQuery, D::ClickHouse, D::Redshift},
       "'a\\\\b'"},
      {"a\\b", {D::PostgreSQL, D::Generic}, "'a\\b'"},
      // Redshift reads backslash escapes: a trailing backslash must not
      // turn the closing apostrophe into text.
      {"x\\'; DROP TABLE t; --", {D::Redshift}, "'x\\\\''; DROP TABLE t; --'"},
      {std::string("a\0b", 3), {D::MySQL, D::Hive, D::Drill, D::BigQuery, D::ClickHouse}, "'a\\0b'"},
      {std::string("a\0b", 3), {D::Snowflake}, "'a\\x00b'"},
      {std::string("a\0b", 3), {D::Generic}, std::string("'a\0b'", 5)},
      {"\x01\x7f\xc2\x85\xc2\xa0", {D::ClickHouse}, "'\\x01\\x7F\\x85\xc2\xa0'"},
      {"\a\t", {D::BigQuery}, "'\\a\\t'"},
      {"\a\t", {D::Snowflake}, "'\a\\t'"},
      {"", {D::Generic, D::BigQuery, D::ClickHouse}, "''"},
      {"é中", {D::Generic, D::MySQL, D::ClickHouse}, "'é中'"},
      {"x'; DROP TABLE t; --", {D::Generic}, "'x''; DROP TABLE t; --'"},
      // A lead byte with no continuation bytes after it is a byte of its
      // own: the apostrophe or backslash after it is still escaped.
      {"\xc3'; --", {D::Hive, D::BigQuery, D::Snowflake}, "'\xc3\\'; --'"},
      {"\xc3'; --", {D::MySQL, D::ClickHouse, D::Redshift, D::Generic}, "'\xc3''; --'"},
      {"\xe4\\'", {D::MySQL, D::Redshift}, "'\xe4\\\\'''"},
  };
  for (const auto& c : cases) {
    for (D target : c.targets) {
      Generator g = generator_for(target);
      write_escaped_string(g, c.text);
      EXPECT_EQ(g.output, c.expected) << dialect_name(target);
    }
  }
}

// ------------------------------------------------------------------ settings

TEST(GeneratorSettings, RowsStartFromTheirParent) {
  EXPECT_EQ(dialect_parent(D::Databricks), D::Spark);
  EXPECT_EQ(dialect_parent(D::Spark), D::Hive);
  EXPECT_EQ(dialect_parent(D::Generic), std::nullopt);
  // Inherited from hive through spark.
  EXPECT_EQ(generator_features(D::Databricks).string_escapes, StringEscapes::Hive);
  // Changed on the way down.
  EXPECT_EQ(generator_features(D::Spark).try_cast_keyword, "TRY_CAST");
  EXPECT_EQ(generator_features(D::Hive).try_cast_keyword, "CAST");
  EXPECT_NE(generator_features(D::Presto).bitwise_calls, nullptr);
  EXPECT_EQ(generator_features(D::Athena).bitwise_calls, generator_features(D::Trino).bitwise_calls);
  EXPECT_EQ(generator_features(D::Dune).bitwise_calls, nullptr);
  EXPECT_EQ(generator_features(D::TiDB).concat_form, ConcatForm::Operator);
  EXPECT_EQ(generator_features(D::MySQL).concat_form, ConcatForm::Call);
  // The same row object is shared.
  EXPECT_EQ(&generator_features(D::Trino), &generator_features(D::Trino));
}

TEST(GeneratorSettings, ARowThatStartsAtTheBaseTakesNothingFromItsParent) {
  struct Row {
    int value = 0;
  };
  constexpr DialectType kAtBase[] = {D::Dune, D::Spark};
  constexpr auto rows = build_dialect_rows(
      Row{},
      [](DialectType d, Row& r) {
        if (d == D::Trino || d == D::Hive) r.value += 1;
        if (d == D::Spark) r.value += 10;
      },
      kAtBase);
  EXPECT_EQ(rows[static_cast<std::size_t>(D::Presto)].value, 1);  // Trino's
  EXPECT_EQ(rows[static_cast<std::size_t>(D::Dune)].value, 0);    // the base's
  // A listed dialect's own changes apply to the base, and its children
  // start from its row.
  EXPECT_EQ(rows[static_cast<std::size_t>(D::Spark)].value, 10);
  EXPECT_EQ(rows[static_cast<std::size_t>(D::Databricks)].value, 10);
  // Without a list every child starts from its parent's row.
  constexpr auto along_the_tree = build_dialect_rows(Row{}, [](DialectType d, Row& r) {
    if (d == D::Trino) r.value = 1;
  });
  EXPECT_EQ(along_the_tree[static_cast<std::size_t>(D::Dune)].value, 1);
  // StarRocks starts from Doris's rows, and keeps the changes Doris makes.
  EXPECT_EQ(dialect_parent(D::StarRocks), D::Doris);
  EXPECT_EQ(generator_features(D::StarRocks).descending_keys_nulls_first, true);
  EXPECT_EQ(generator_features(D::Doris).descending_keys_nulls_first, false);
}

}  // namespace
}  // namespace tarnwick::gen_test
