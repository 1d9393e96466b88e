// The project's corpora transpiled to every target: each statement that its
// own dialect reads is transpiled, under raise, to each of the 36 dialects;
// every text written must read back in the target, or the transpile must
// refuse what the target cannot express: an `Unsupported` error, or the
// generator's report of such constructs (`is_refusal`). Any
// other failure is a finding: "re-read fails" (the target's reader rejects
// the text written for it) or "transpile fails" (another error).
//
// Today's findings are recorded in tests/data/records/corpus_targets.txt
// (kind, source dialect, target, statement a line): a finding that is not
// recorded fails, a recorded one that is gone fails asking for the record to
// be rewritten (bash scripts/record-tests.sh), so the list only shrinks as
// the rewrites land.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "entries/entries.h"
#include "entries/transpile.h"
#include "generator/core/refusal.h"
#include "support/records.h"
#include "support/roundtrip.h"

namespace tarnwick {
namespace {

using test_support::CorpusStatement;
using test_support::record_field;
using test_support::RecordFigure;
using test_support::RecordFindings;

const std::filesystem::path kData = TW_TEST_DATA_DIR;

std::vector<CorpusStatement> corpus_statements() {
  std::vector<CorpusStatement> all = test_support::read_marked_corpus(kData / "parser_corpus", "-- query:");
  auto append = [&](std::vector<CorpusStatement> part) {
    for (CorpusStatement& s : part) all.push_back(std::move(s));
  };
  append(test_support::read_marked_corpus(kData / "statement_corpus", "-- stmt:"));
  append(test_support::read_marked_corpus(kData / "merge_index_corpus", "-- stmt:"));
  append(test_support::read_line_corpus(kData / "ddl_corpus"));
  return all;
}

struct Tally {
  std::size_t read = 0;         // statements their own dialect reads
  std::size_t transpiles = 0;   // (statement, target) pairs tried
  std::size_t re_read = 0;      // written and read back in the target
  std::size_t unsupported = 0;  // refused as unsupported
};

void add_finding(RecordFindings& found, std::string_view kind, DialectType source, DialectType target,
                 const std::string& sql, std::string detail) {
  std::string entry(kind);
  entry += '\t';
  entry += dialect_name(source);
  entry += '\t';
  entry += dialect_name(target);
  entry += '\t';
  entry += record_field(sql);
  found.entries.emplace(std::move(entry), std::move(detail));
}

TEST(CorpusTargets, CorpusTranspiledToEveryTargetMatchesTheRecord) {
  TranspileOptions options;
  options.unsupported_level = ErrorLevel::Raise;
  RecordFindings found;
  Tally tally;
  for (const CorpusStatement& s : corpus_statements()) {
    const Dialect read = dialect_of_type(s.dialect);
    if (!parse_sql(read, s.sql, ComplexityGuardOptions::defaults_for(s.dialect)).ok()) continue;
    ++tally.read;
    for (std::size_t t = 0; t < kDialectCount; ++t) {
      const auto target = static_cast<DialectType>(t);
      const Dialect write = dialect_of_type(target);
      ++tally.transpiles;
      Result<std::vector<std::string>> texts = transpile_sql(read, s.sql, write, options);
      if (!texts.ok()) {
        if (is_refusal(texts.error())) {
          ++tally.unsupported;
        } else {
          add_finding(found, "transpile fails", s.dialect, target, s.sql, texts.error().to_string());
        }
        continue;
      }
      bool all_read = true;
      for (const std::string& text : *texts) {
        Result<std::vector<Expression>> again =
            parse_sql(write, text, ComplexityGuardOptions::defaults_for(target));
        if (again.ok()) continue;
        all_read = false;
        add_finding(found, "re-read fails", s.dialect, target, s.sql,
                    "written: " + text + "\n  read back: " + again.error().to_string());
        break;
      }
      if (all_read) ++tally.re_read;
    }
  }
  ASSERT_GT(tally.read, 1000u);
  found.comments = {
      "What the corpora give when each statement is transpiled, under raise, to every target and the",
      "text is read back in the target. Checked by tests/cpp/entries/corpus_targets_test.cpp;",
      "rewrite with: bash scripts/record-tests.sh (the list may only shrink as rewrites land).",
      "One finding a line: kind, source dialect, target, statement (tab-separated; \\n, \\t, \\\\ escaped).",
      "Transpiles refused as unsupported are clean and not listed.",
  };
  // How many texts read back and how many were refused moves with every
  // rewrite and check that lands; it is shown, not recorded.
  std::cout << "corpus x targets: " << tally.read << " statements, " << tally.transpiles << " transpiles, "
            << tally.re_read << " read back, " << tally.unsupported << " refused as unsupported, "
            << found.entries.size() << " findings\n";
  found.figures = {RecordFigure{"statements read", tally.read, false},
                   RecordFigure{"transpiles", tally.transpiles, false}};
  test_support::check_record("corpus_targets.txt", found, "corpus transpile finding");
}

}  // namespace
}  // namespace tarnwick
