// The settings a transpile call makes once for all its statements
// (`transpile_settings`, `generate_sql_under`) against the settings made
// afresh for each statement (`generate_sql_with_options`): the same text,
// the same error and the same unsupported-construct messages, for corpus
// statements, several targets and the options that change the settings.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "generator/core/generator.h"
#include "generator/core/noted_generation.h"
#include "parser/parse.h"
#include "support/roundtrip.h"
#include "text.h"
#include "tree/budget.h"

namespace tarnwick {
namespace {

const std::filesystem::path kData = TW_TEST_DATA_DIR;

// A generation's outcome in one comparable text.
std::string outcome(const Result<std::string>& text, const std::vector<std::string>& messages) {
  std::string out = text.ok() ? concat("ok: ", *text) : concat("error: ", text.error().to_string());
  for (const std::string& m : messages) out += concat("\n  note: ", m);
  return out;
}

struct OptionsCase {
  const char* name;
  TranspileOptions options;
};

std::vector<OptionsCase> option_cases() {
  std::vector<OptionsCase> cases;
  cases.push_back({"defaults", TranspileOptions{}});
  TranspileOptions pretty;
  pretty.pretty = true;
  cases.push_back({"pretty", pretty});
  TranspileOptions raise;
  raise.unsupported_level = ErrorLevel::Raise;
  raise.max_unsupported = 0;
  cases.push_back({"raise, no message limit given", raise});
  TranspileOptions ignore;
  ignore.unsupported_level = ErrorLevel::Ignore;
  cases.push_back({"ignore", ignore});
  // Tight tree limits: the larger statements fail the generation budget
  // on both roads, whether their facts are known or not.
  TranspileOptions tight;
  tight.limits.max_ast_nodes = 12;
  tight.limits.max_ast_depth = 6;
  cases.push_back({"tight tree limits", tight});
  return cases;
}

TEST(CallSettings, OneRecordPerCallWritesAsARecordPerStatement) {
  std::vector<test_support::CorpusStatement> corpus =
      test_support::read_marked_corpus(kData / "parser_corpus", "-- query:");
  for (test_support::CorpusStatement& s :
       test_support::read_marked_corpus(kData / "statement_corpus", "-- stmt:"))
    corpus.push_back(std::move(s));
  for (test_support::CorpusStatement& s : test_support::read_line_corpus(kData / "ddl_corpus"))
    corpus.push_back(std::move(s));
  ASSERT_FALSE(corpus.empty());
  const DialectType targets[] = {DialectType::PostgreSQL, DialectType::TSQL,   DialectType::MySQL,
                                 DialectType::BigQuery,   DialectType::SQLite, DialectType::Generic};
  const std::vector<OptionsCase> cases = option_cases();
  std::size_t compared = 0;
  for (std::size_t at = 0; at < corpus.size(); ++at) {
    const test_support::CorpusStatement& statement = corpus[at];
    std::vector<TreeFacts> facts;
    auto trees = parse_sql(statement.sql, statement.dialect, ComplexityGuardOptions{}, &facts);
    if (!trees.ok()) continue;
    for (std::size_t i = 0; i < trees->size(); ++i) {
      const Expression& tree = (*trees)[i];
      for (const DialectType target : targets) {
        const Dialect write = dialect_for_type(target);
        for (const OptionsCase& c : cases) {
          const std::optional<TranspileGeneration> settings =
              transpile_settings(write, statement.dialect, c.options);
          ASSERT_TRUE(settings);
          // Known facts, and none: the budget walk is spared only for the
          // first, on the road under test and on the road it replaces
          // (there the limits are dropped for a tree within them).
          for (const bool known : {true, false}) {
            const TreeFacts given = known ? facts[i] : TreeFacts{};
            TranspileOptions options = c.options;
            if (given.known && within_ast_budget(given.measure, options.limits)) {
              options.limits.max_ast_nodes.reset();
              options.limits.max_ast_depth.reset();
            }
            std::vector<std::string> each_messages;
            const Result<std::string> each =
                generate_sql_noting(write, tree, statement.dialect, options, each_messages);
            std::vector<std::string> once_messages;
            const Result<std::string> once = generate_sql_under(*settings, tree, given, &once_messages);
            ASSERT_EQ(outcome(once, once_messages), outcome(each, each_messages))
                << statement.sql << "\n  target " << static_cast<int>(target) << ", " << c.name
                << (known ? ", facts known" : ", facts unknown");
            ++compared;
          }
        }
      }
    }
  }
  EXPECT_GT(compared, 0U);
}

TEST(CallSettings, DialectWhoseSettingsFollowTheStatementHasNone) {
  const std::optional<Dialect> athena = lookup_dialect("athena");
  ASSERT_TRUE(athena);
  ASSERT_NE(athena->settings_for_statement, nullptr);
  EXPECT_FALSE(transpile_settings(*athena, DialectType::Generic, TranspileOptions{}));
  EXPECT_TRUE(
      transpile_settings(dialect_for_type(DialectType::Athena), DialectType::Generic, TranspileOptions{}))
      << "a dialect made by its type carries no chooser";
}

TEST(CallSettings, OptionsAreLaidOverTheDialectsOwn) {
  TranspileOptions options;
  options.pretty = true;
  options.unsupported_level = ErrorLevel::Immediate;
  options.max_unsupported = 0;
  options.limits.max_ast_depth = 7;
  const Dialect write = dialect_for_type(DialectType::PostgreSQL);
  const std::optional<TranspileGeneration> s = transpile_settings(write, DialectType::MySQL, options);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->call.pretty);
  EXPECT_EQ(s->call.unsupported_level, ErrorLevel::Immediate);
  EXPECT_EQ(s->call.max_unsupported, 1U) << "no limit given counts as one message";
  EXPECT_EQ(s->call.max_ast_depth, std::optional<std::uint64_t>(7));
  EXPECT_EQ(s->call.max_ast_nodes, options.limits.max_ast_nodes);
  EXPECT_EQ(s->call.source_dialect, std::optional<DialectType>(DialectType::MySQL));
  // Everything else is the dialect's own row, not a copy of it.
  EXPECT_EQ(s->settings, write.settings.get());
  // The call is what a record with the options laid over the row holds.
  DialectSettings own = *write.settings;
  own.set_complexity_guard_options(options.limits);
  own.pretty = true;
  own.unsupported_level = ErrorLevel::Immediate;
  own.max_unsupported = 1;
  own.source_dialect = DialectType::MySQL;
  EXPECT_TRUE(s->call == GenerationCall::of(own));
}

// A fragment written apart (a nested generator) asks for what its parent asks
// for: a reader of the source dialect or the unsupported level inside it
// sees the call's, not the row's own fields.
TEST(CallSettings, NestedGeneratorKeepsTheCall) {
  TranspileOptions options;
  options.unsupported_level = ErrorLevel::Raise;
  options.pretty = true;
  const Dialect write = dialect_for_type(DialectType::PostgreSQL);
  const std::optional<TranspileGeneration> s = transpile_settings(write, DialectType::TSQL, options);
  ASSERT_TRUE(s);
  const Generator parent(std::shared_ptr<const DialectSettings>(std::shared_ptr<const void>(), s->settings),
                         s->call);
  const Generator nested = nested_generator(parent);
  EXPECT_EQ(nested.source_dialect(), std::optional<DialectType>(DialectType::TSQL));
  EXPECT_EQ(nested.unsupported_level(), ErrorLevel::Raise);
  EXPECT_TRUE(nested.pretty());
  EXPECT_FALSE(nested.reads_own_dialect());
  EXPECT_EQ(nested.settings.get(), write.settings.get());
  EXPECT_EQ(nested.features, parent.features);
}

}  // namespace
}  // namespace tarnwick
