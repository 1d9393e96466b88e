// The generator's unsupported-feature notes under each unsupported level,
// and the error that names the target.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialects/dialect_settings.h"
#include "entries/entries.h"
#include "entries/transpile.h"
#include "generator/core/generator.h"
#include "generator/core/output.h"
#include "generator/core/refusal.h"

namespace tarnwick {
namespace {

// Starts from default-constructed settings and sets just the level and the target, so a result
// here depends on these two alone. The settings are built mutable, then handed over as a shared
// pointer to const.
Generator generator_with(ErrorLevel level, std::optional<DialectType> target) {
  auto settings = std::make_shared<DialectSettings>();
  settings->unsupported_level = level;
  settings->target_dialect = target;
  return Generator(std::shared_ptr<const DialectSettings>(std::move(settings)));
}

// At this level the note itself becomes the returned error. Neither the message list nor the
// output may change, so the caller has nothing to undo.
TEST(UnsupportedNotes, ImmediateFailsAtOnceWithTheMessage) {
  Generator g = generator_with(ErrorLevel::Immediate, DialectType::PostgreSQL);
  Status noted = note_unsupported(g, "LATERAL VIEW is not supported");
  ASSERT_FALSE(noted.ok());
  EXPECT_EQ(noted.error().kind, ErrorKind::Generate);
  EXPECT_EQ(noted.error().message, "LATERAL VIEW is not supported");
  EXPECT_TRUE(is_refusal(noted.error()));
  EXPECT_TRUE(g.unsupported_messages.empty());
  EXPECT_TRUE(g.output.empty());
}

TEST(UnsupportedNotes, OtherLevelsRecordInOrder) {
  for (ErrorLevel level : {ErrorLevel::Ignore, ErrorLevel::Warn, ErrorLevel::Raise}) {
    // Each level gets its own generator; with a shared one the messages of the previous level
    // would still be in the list and the comparison with two entries would fail.
    Generator g = generator_with(level, std::nullopt);
    ASSERT_TRUE(note_unsupported(g, "first").ok());
    ASSERT_TRUE(note_unsupported(g, "second").ok());
    EXPECT_EQ(g.unsupported_messages, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(g.output.empty());
  }
}

// The name comes from the generator's target, and an empty target reads as "generic". The level is
// Warn in both calls, yet an error value is built: this function does not consult the level to
// decide whether to fail.
TEST(UnsupportedNotes, TheErrorNamesTheTargetOrGeneric) {
  const Error generic =
      unsupported_for_dialect_error(generator_with(ErrorLevel::Warn, std::nullopt), "PIVOT");
  EXPECT_EQ(generic.kind, ErrorKind::Unsupported);
  EXPECT_EQ(generic.to_string(), "Unsupported: PIVOT is not supported in generic");
  const Error duckdb =
      unsupported_for_dialect_error(generator_with(ErrorLevel::Warn, DialectType::DuckDB), "PIVOT");
  EXPECT_EQ(duckdb.to_string(), "Unsupported: PIVOT is not supported in duckdb");
}

// Under raise the recorded reports fail the statement as a Generate error
// (GenerateError in Python, the text unchanged) that is told apart from a
// failure to write: a refusal of what the target cannot express.
TEST(UnsupportedNotes, RaisedReportsAreARefusalOfTheTarget) {
  // Goes through the whole pipeline, since the recorded notes become an error only once the
  // statement is finished.
  TranspileOptions options;
  options.unsupported_level = ErrorLevel::Raise;
  Result<std::vector<std::string>> out =
      transpile_sql(dialect_of_type(DialectType::PostgreSQL), "SELECT 7 | 3",
                    dialect_of_type(DialectType::Oracle), options);
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error().kind, ErrorKind::Generate);
  EXPECT_EQ(out.error().to_string(), "Generation error: bitwise operator |");
  EXPECT_TRUE(is_refusal(out.error()));
  // The kind alone does not decide: these two are built by the generate factories and are no
  // refusals, while the operator report above has kind Generate and is one.
  EXPECT_FALSE(is_refusal(Error::generate("Invalid COPY option")));
  EXPECT_FALSE(is_refusal(Error::generate_guard(GuardCode::AstDepthExceeded, 9, 1)));
  EXPECT_TRUE(is_refusal(Error::unsupported("PIVOT", "duckdb")));
}

}  // namespace
}  // namespace tarnwick
