// A pair whose generator writes trees of its own dialect as they stand
// (generic to generic) leaves the pass plan out: each statement goes
// through the target-support check, only where that check can find
// anything, and generation under the call's settings. Over the corpora, at
// every unsupported level and with or without a place for notes, the entry
// gives what each statement gives through the check and the generation of
// a transpiled statement: the same texts, the same error, the same notes.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "entries/entries.h"
#include "entries/transpile.h"
#include "parser/parse.h"
#include "passes/checks.h"
#include "passes/driver.h"
#include "support/roundtrip.h"
#include "transforms/statement_context.h"
#include "tree/budget.h"

namespace tarnwick {
namespace {

using D = DialectType;
using L = ErrorLevel;

const std::filesystem::path kData = TW_TEST_DATA_DIR;

// What a call gives: its texts or its error, then its notes.
struct Outcome {
  std::vector<std::string> texts;
  std::string error;
  std::vector<std::string> notes;
  bool operator==(const Outcome&) const = default;
};

std::string shown(const Outcome& o) {
  std::string out = o.error.empty() ? "texts:" : "error: " + o.error;
  for (const std::string& t : o.texts) out += "\n  " + t;
  for (const std::string& n : o.notes) out += "\n  note: " + n;
  return out;
}

Outcome entry_outcome(const std::string& sql, const TranspileOptions& options, bool with_notes) {
  Outcome out;
  const Dialect generic = dialect_of_type(D::Generic);
  auto r = transpile_sql(generic, sql, generic, options, with_notes ? &out.notes : nullptr);
  if (r.ok()) {
    out.texts = std::move(*r);
  } else {
    out.error = r.error().to_string();
  }
  return out;
}

// Each statement as parsed through the target-support check, run as its
// row of the pass registry runs it at every level, then generation under
// the call's options; the first failure ends the call.
Outcome checked_outcome(const std::string& sql, const TranspileOptions& options, bool with_notes) {
  Outcome out;
  const Dialect generic = dialect_of_type(D::Generic);
  std::vector<TreeFacts> facts;
  auto trees = parse_sql(sql, D::Generic, options.limits, &facts);
  if (!trees.ok()) {
    out.error = trees.error().to_string();
    return out;
  }
  StatementContext context{generic, generic, options};
  if (with_notes) context.notes = &out.notes;
  const CheckFn check = [](const Expression& statement, const StatementContext& c,
                           const TranspileOptions& options) {
    return check_target_support(statement, c.read_kind(), c.write_kind(), options);
  };
  for (std::size_t i = 0; i < trees->size(); ++i) {
    Status checked = run_check(check, ErrorLevel::Raise, (*trees)[i], context);
    Result<std::string> text = checked.ok() ? generate_transpiled(context, (*trees)[i], facts[i])
                                            : Result<std::string>(std::move(checked).pass_error());
    if (!text.ok()) {
      out.texts.clear();
      out.error = text.error().to_string();
      return out;
    }
    out.texts.push_back(std::move(*text));
  }
  return out;
}

std::vector<std::string> texts_of_the_corpora() {
  std::vector<std::string> all;
  for (const auto& [dir, marker] :
       {std::pair{"parser_corpus", "-- query:"}, std::pair{"statement_corpus", "-- stmt:"},
        std::pair{"merge_index_corpus", "-- stmt:"}}) {
    for (test_support::CorpusStatement& s : test_support::read_marked_corpus(kData / dir, marker)) {
      all.push_back(std::move(s.sql));
    }
  }
  // Several statements in one text, one the target refuses among them.
  all.emplace_back("SELECT 1; SELECT DISTINCT ON (a) a FROM t; SELECT 3");
  all.emplace_back("SELECT DISTINCT ON (a) a FROM t; SELECT DISTINCT ON (b) b FROM u");
  // Constructs that generation itself notes or refuses.
  all.emplace_back("SELECT LISTAGG(x, ',' ON OVERFLOW TRUNCATE) WITHIN GROUP (ORDER BY x) FROM t");
  all.emplace_back("SELECT 1; SELECT LISTAGG(x, ',' ON OVERFLOW ERROR) WITHIN GROUP (ORDER BY x) FROM t");
  all.emplace_back("SELECT * FROM t MATCH_RECOGNIZE (ORDER BY a PATTERN (x+) DEFINE x AS a > 0)");
  return all;
}

TEST(OwnTrees, EntryAgreesWithTheCheckedWriteOverTheCorpora) {
  const std::vector<std::string> texts = texts_of_the_corpora();
  ASSERT_FALSE(texts.empty());
  struct Case {
    L level;
    bool with_notes;
  };
  const Case cases[] = {{L::Ignore, false}, {L::Ignore, true}, {L::Warn, false},
                        {L::Warn, true},    {L::Raise, false}, {L::Immediate, true}};
  std::size_t with_a_note = 0;
  std::size_t refused = 0;
  for (const Case& c : cases) {
    TranspileOptions options;
    options.unsupported_level = c.level;
    for (const std::string& sql : texts) {
      const Outcome entry = entry_outcome(sql, options, c.with_notes);
      const Outcome checked = checked_outcome(sql, options, c.with_notes);
      EXPECT_EQ(entry, checked) << "level " << static_cast<int>(c.level)
                                << (c.with_notes ? " with notes" : "") << "\n"
                                << sql << "\nentry " << shown(entry) << "\nchecked " << shown(checked);
      if (!entry.notes.empty()) ++with_a_note;
      if (entry.error.find("Unsupported") != std::string::npos) ++refused;
    }
  }
  // Both sides of the check are seen: notes under warn, refusals from raise on.
  EXPECT_GT(with_a_note, 0u);
  EXPECT_GT(refused, 0u);
}

}  // namespace
}  // namespace tarnwick
