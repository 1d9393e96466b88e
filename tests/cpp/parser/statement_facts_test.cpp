// The facts of a parse's statements kept in place (`StatementFacts`, one
// or two statements without a list on the heap, more in one) are those of
// the parse that fills a list: the same statements, the same error, and
// for each statement the same facts, over the corpora and over texts of
// none to several statements, under the default limits, without tree
// limits (nothing walked: every fact unknown) and past a tree limit.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "parser/core/source_text.h"
#include "parser/parse.h"
#include "support/roundtrip.h"
#include "tokens/tokenizer.h"
#include "tree/budget.h"

namespace tarnwick {
namespace {

using D = DialectType;

const std::filesystem::path kData = TW_TEST_DATA_DIR;

// What a parse gave: its statement count or error, and each statement's facts.
struct Parsed {
  std::size_t statements = 0;
  std::string error;
  std::vector<TreeFacts> facts;
};

Result<SourceTokens> tokens_of(const ParseSourceText& text, D dialect, const ComplexityGuardOptions& limits) {
  return tokenize_source(dialect_for_type(dialect), text.share(), limits.max_tokens);
}

Parsed with_list(const std::string& sql, D dialect, const ComplexityGuardOptions& limits) {
  Parsed out;
  const ParseSourceText text(sql);
  auto tokens = tokens_of(text, dialect, limits);
  if (!tokens.ok()) return {0, tokens.error().to_string(), {}};
  auto r = parse_source_tokens(std::move(*tokens), dialect, limits, &out.facts);
  if (!r.ok()) return {0, r.error().to_string(), {}};
  out.statements = r->size();
  return out;
}

Parsed in_place(const std::string& sql, D dialect, const ComplexityGuardOptions& limits) {
  Parsed out;
  const ParseSourceText text(sql);
  auto tokens = tokens_of(text, dialect, limits);
  if (!tokens.ok()) return {0, tokens.error().to_string(), {}};
  StatementFacts facts;
  auto r = parse_source_tokens(std::move(*tokens), dialect, limits, facts);
  if (!r.ok()) return {0, r.error().to_string(), {}};
  out.statements = r->size();
  EXPECT_EQ(facts.size(), r->size()) << sql;
  for (std::size_t i = 0; i < facts.size(); ++i) out.facts.push_back(facts[i]);
  return out;
}

void expect_same(const Parsed& list, const Parsed& place, const std::string& where) {
  EXPECT_EQ(list.error, place.error) << where;
  EXPECT_EQ(list.statements, place.statements) << where;
  ASSERT_EQ(list.facts.size(), place.facts.size()) << where;
  for (std::size_t i = 0; i < list.facts.size(); ++i) {
    const TreeFacts& a = list.facts[i];
    const TreeFacts& b = place.facts[i];
    EXPECT_EQ(a.known, b.known) << where << " statement " << i;
    EXPECT_EQ(a.measure.nodes, b.measure.nodes) << where << " statement " << i;
    EXPECT_EQ(a.measure.depth, b.measure.depth) << where << " statement " << i;
    EXPECT_TRUE(a.kinds == b.kinds) << where << " statement " << i;
    EXPECT_TRUE(a.kinds_below == b.kinds_below) << where << " statement " << i;
    EXPECT_EQ(a.literal_forms, b.literal_forms) << where << " statement " << i;
    EXPECT_EQ(a.forms, b.forms) << where << " statement " << i;
    EXPECT_EQ(a.call_names, b.call_names) << where << " statement " << i;
  }
}

TEST(StatementFacts, InPlaceFactsAreThoseOfTheList) {
  std::vector<test_support::CorpusStatement> texts;
  for (const auto& [dir, marker] :
       {std::pair{"parser_corpus", "-- query:"}, std::pair{"statement_corpus", "-- stmt:"}}) {
    for (test_support::CorpusStatement& s : test_support::read_marked_corpus(kData / dir, marker)) {
      texts.push_back(std::move(s));
    }
  }
  ASSERT_FALSE(texts.empty());
  // None to several statements: the room in place, and past it the list.
  for (const char* sql :
       {"", "SELECT 1", "SELECT a FROM t; SELECT 'x' || b FROM u WHERE c IN (1, 2)",
        "SELECT 1; SELECT CAST(x AS INT) FROM t; SELECT SUM(a) OVER (PARTITION BY b) FROM u",
        "SELECT 1; SELECT 2; UPDATE t SET a = 1; DELETE FROM t WHERE a > 2; SELECT x'0F'",
        "SELECT 1; SELECT 'open"}) {
    texts.push_back({D::Generic, sql});
  }
  ComplexityGuardOptions no_tree_limits;
  no_tree_limits.max_ast_nodes.reset();
  no_tree_limits.max_ast_depth.reset();
  ComplexityGuardOptions few_nodes;
  few_nodes.max_ast_nodes = 12;
  struct Case {
    const char* name;
    ComplexityGuardOptions limits;
  };
  const Case cases[] = {{"default limits", ComplexityGuardOptions{}},
                        {"no tree limits", no_tree_limits},
                        {"twelve nodes", few_nodes}};
  std::size_t over_budget = 0;
  std::size_t past_the_room = 0;
  for (const Case& c : cases) {
    for (const test_support::CorpusStatement& s : texts) {
      const Parsed list = with_list(s.sql, s.dialect, c.limits);
      const Parsed place = in_place(s.sql, s.dialect, c.limits);
      expect_same(list, place, std::string(c.name) + ": " + s.sql);
      if (list.error.find("budget") != std::string::npos || list.error.find("AST") != std::string::npos) {
        ++over_budget;
      }
      if (list.statements > 2) ++past_the_room;
    }
  }
  EXPECT_GT(over_budget, 0u);
  EXPECT_GT(past_the_room, 0u);
}

}  // namespace
}  // namespace tarnwick
