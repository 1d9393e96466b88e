// The corpora transpiled to every target: each statement that its own
// dialect reads is transpiled, under raise, to each of the 36 dialects;
// every text written must read back in the target, or the transpile must
// refuse what the target cannot express: an `Unsupported` error, or the
// generator's report of such constructs (`is_refusal`). Any other failure
// is a finding: "re-read fails" (the target's reader rejects the text
// written for it) or "transpile fails" (another error).
//
// What reads back is compared with the source statement
// (support/tree_facts.h): the same table names, every column name, and the
// meaning-carrying constructs, each kept or written as a known rewrite; a
// statement kept as its text comes back as that text in its own dialect.
// Under raise a construct that is lost without a report is a difference.
//
// Today's findings are recorded in tests/data/records/corpus_targets.txt
// (kind, source dialect, target, statement a line) and the differences in
// tests/data/records/corpus_invariants*.txt (invariant, reason class,
// source dialect, statement, targets): a finding that is not recorded
// fails, a recorded one that is gone fails asking for the record to be
// rewritten (bash scripts/record-tests.sh), so the lists only shrink as
// the rewrites land.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <iostream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "entries/entries.h"
#include "entries/transpile.h"
#include "expressions/nodes/statements.h"
#include "generator/core/refusal.h"
#include "support/records.h"
#include "support/roundtrip.h"
#include "support/tree_facts.h"
#include "tree/budget.h"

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
  // The facts of the texts read back, against their source's.
  std::size_t compared = 0;
  std::map<std::string, std::size_t> differing;  // transpiles that differ, by invariant
  // Statements kept as their text (`Command`), and statements read as a
  // bare column or a column with an alias (an expression reading).
  std::size_t commands = 0;
  std::size_t expressions = 0;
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

// The fact differences of one statement: the targets where one difference
// (invariant, reason) occurs, with what the first of them wrote.
struct Differences {
  std::string targets;
  std::string detail;
};

struct CorpusRun {
  RecordFindings targets;     // texts that do not read back, failed transpiles
  RecordFindings invariants;  // facts lost or invented
  Tally tally;
};

void note_difference(std::map<std::string, Differences>& by_key, const test_support::FactDifference& d,
                     DialectType target, const std::string& text) {
  Differences& slot = by_key[d.invariant + '\t' + d.reason];
  if (!slot.targets.empty()) slot.targets += ',';
  slot.targets += dialect_name(target);
  if (slot.detail.empty())
    slot.detail = std::string(dialect_name(target)) + ": " + d.detail + "\n    written: " + text;
}

bool is_expression_reading(const Expression& e) { return e.is(Kind::Column) || e.is(Kind::Alias); }

// Transpiles each statement that its own dialect reads to every target
// under raise, reads each text back in the target, and compares what was
// read back with the source statement's facts.
void run_corpus(const std::vector<CorpusStatement>& statements, CorpusRun& run) {
  TranspileOptions options;
  options.unsupported_level = ErrorLevel::Raise;
  Tally& tally = run.tally;
  for (const CorpusStatement& s : statements) {
    const Dialect read = dialect_of_type(s.dialect);
    Result<std::vector<Expression>> source = parse_sql(read, s.sql, default_guard_options(s.dialect));
    if (!source.ok()) continue;
    ++tally.read;
    for (const Expression& root : *source) {
      if (root.is(Kind::Command)) ++tally.commands;
      if (is_expression_reading(root)) ++tally.expressions;
    }
    const test_support::TreeFacts source_facts = test_support::tree_facts(*source);
    std::map<std::string, Differences> differences;
    for (std::size_t t = 0; t < kDialectCount; ++t) {
      const auto target = static_cast<DialectType>(t);
      const Dialect write = dialect_of_type(target);
      ++tally.transpiles;
      Result<std::vector<std::string>> texts = transpile_sql(read, s.sql, write, options);
      if (!texts.ok()) {
        if (is_refusal(texts.error())) {
          ++tally.unsupported;
        } else {
          add_finding(run.targets, "transpile fails", s.dialect, target, s.sql, texts.error().to_string());
        }
        continue;
      }
      std::vector<Expression> written;
      bool all_read = true;
      for (const std::string& text : *texts) {
        Result<std::vector<Expression>> again = parse_sql(write, text, default_guard_options(target));
        if (again.ok()) {
          for (Expression& e : *again) written.push_back(std::move(e));
          continue;
        }
        all_read = false;
        add_finding(run.targets, "re-read fails", s.dialect, target, s.sql,
                    "written: " + text + "\n  read back: " + again.error().to_string());
        break;
      }
      if (!all_read) continue;
      ++tally.re_read;
      ++tally.compared;
      std::string text;
      for (const std::string& part : *texts) text += (text.empty() ? "" : "; ") + part;
      std::vector<test_support::FactDifference> found =
          test_support::compare_facts(source_facts, test_support::tree_facts(written), s.dialect, target);
      // A statement kept as its text is written back as that text in its
      // own dialect.
      if (target == s.dialect) {
        for (std::size_t i = 0; i < source->size() && i < written.size(); ++i) {
          const auto* was = (*source)[i].get_if<Kind::Command>();
          if (!was) continue;
          const auto* now = written[i].get_if<Kind::Command>();
          if (!now || now->this_ != was->this_)
            found.push_back({"constructs", "statement text changed", "kept as: " + was->this_});
        }
      }
      std::set<std::string> invariants;
      for (const test_support::FactDifference& d : found) {
        note_difference(differences, d, target, text);
        invariants.insert(d.invariant);
      }
      for (const std::string& i : invariants) ++tally.differing[i];
    }
    for (const auto& [key, d] : differences) {
      std::string entry = key;
      entry += '\t';
      entry += dialect_name(s.dialect);
      entry += '\t';
      entry += record_field(s.sql);
      entry += '\t';
      entry += d.targets;
      run.invariants.entries.emplace(std::move(entry), d.detail);
    }
  }
}

const std::vector<std::string> kInvariantComments = {
    "What is lost or invented when each statement of the corpus is transpiled, under raise, to every",
    "target and the text is read back there: the table names (\"tables\": every table of the source and",
    "no other), the column names (\"columns\": every column name of the source; names the rewrites add",
    "are not counted), the meaning-carrying constructs (\"constructs\": clauses, join kinds, DISTINCT,",
    "set operations, window frames, ANY / ALL, EXISTS, IN, ON OVERFLOW; a known rewrite of one into",
    "another counts as kept, see tests/cpp/support/tree_facts.cpp) and the quoted names (\"names\": every",
    "quoted table, column, alias or CTE name of the source read back with its text, and no name read",
    "back holding a quote character that no source name held). Checked by",
    "tests/cpp/entries/corpus_targets_test.cpp; rewrite with: bash scripts/record-tests.sh.",
    "One statement and difference a line: invariant, reason class, source dialect, statement, the",
    "targets where it occurs (tab-separated; \\n, \\t, \\\\ escaped). Transpiles refused as",
    "unsupported and texts that do not read back are not compared.",
};

void print_tally(std::string_view corpus, const CorpusRun& run) {
  const Tally& tally = run.tally;
  // How many texts read back, were refused or differ moves with every
  // rewrite and check that lands; it is shown, not recorded.
  std::cout << corpus << " x targets: " << tally.read << " statements, " << tally.transpiles
            << " transpiles, " << tally.re_read << " read back, " << tally.unsupported
            << " refused as unsupported, " << run.targets.entries.size() << " findings\n";
  std::cout << corpus << " invariants: " << tally.compared << " transpiles compared;";
  for (const std::string_view invariant : {"tables", "columns", "constructs", "names"}) {
    const auto it = tally.differing.find(std::string(invariant));
    std::cout << " " << invariant << " differ in " << (it == tally.differing.end() ? 0 : it->second);
  }
  std::cout << "; " << run.invariants.entries.size() << " recorded differences\n";
  std::cout << corpus << " statements: " << tally.commands << " kept as text (Command), " << tally.expressions
            << " read as a column or an aliased column\n";
  ::testing::Test::RecordProperty(std::string(corpus) + "_compared", static_cast<int>(tally.compared));
  ::testing::Test::RecordProperty(std::string(corpus) + "_commands", static_cast<int>(tally.commands));
}

// The "names" invariant: a quoted name read back with another text, or a
// name quoted twice, is a difference; the same quoted names are none.
TEST(CorpusTargets, QuotedNamesLostOrQuotedTwiceDiffer) {
  auto facts = [](std::string_view sql) {
    Result<std::vector<Expression>> trees = parse_sql(dialect_of_type(DialectType::PostgreSQL), sql,
                                                      default_guard_options(DialectType::PostgreSQL));
    EXPECT_TRUE(trees.ok()) << sql;
    return test_support::tree_facts(trees.ok() ? *trees : std::vector<Expression>{});
  };
  auto name_reasons = [&](std::string_view written) {
    std::vector<std::string> reasons;
    for (const test_support::FactDifference& d :
         test_support::compare_facts(facts("SELECT \"A\" AS \"x y\" FROM \"t\""), facts(written),
                                     DialectType::PostgreSQL, DialectType::PostgreSQL)) {
      if (d.invariant == "names") reasons.push_back(d.reason);
    }
    return reasons;
  };
  EXPECT_EQ(name_reasons("SELECT \"A\" AS \"x y\" FROM \"t\""), std::vector<std::string>{});
  EXPECT_EQ(name_reasons("SELECT a AS \"x y\" FROM t"), std::vector<std::string>{"quoted names changed"});
  EXPECT_EQ(name_reasons("SELECT \"A\" AS \"x y\" FROM \"t\", \"x\"\"t\" AS u"),
            std::vector<std::string>{"names quoted twice"});
}

TEST(CorpusTargets, CorpusTranspiledToEveryTargetMatchesTheRecord) {
  CorpusRun run;
  run_corpus(corpus_statements(), run);
  const Tally& tally = run.tally;
  ASSERT_GT(tally.read, 1000u);
  run.targets.comments = {
      "What the corpora give when each statement is transpiled, under raise, to every target and the",
      "text is read back in the target. Checked by tests/cpp/entries/corpus_targets_test.cpp;",
      "rewrite with: bash scripts/record-tests.sh (the list may only shrink as rewrites land).",
      "One finding a line: kind, source dialect, target, statement (tab-separated; \\n, \\t, \\\\ escaped).",
      "Transpiles refused as unsupported are clean and not listed.",
  };
  print_tally("corpus", run);
  run.targets.figures = {RecordFigure{"statements read", tally.read, false},
                         RecordFigure{"transpiles", tally.transpiles, false}};
  test_support::check_record("corpus_targets.txt", run.targets, "corpus transpile finding");
  run.invariants.comments = kInvariantComments;
  run.invariants.comments.insert(run.invariants.comments.begin(),
                                 "The project's corpora (parser, statement, MERGE and index, DDL).");
  test_support::check_record("corpus_invariants.txt", run.invariants, "lost or invented fact");
}

// The shared real-world corpora, each in the dialect it was written for;
// one test each, so that ctest runs them side by side.
struct SharedCorpus {
  const char* file;
  DialectType dialect;
};

void PrintTo(const SharedCorpus& c, std::ostream* os) { *os << c.file; }

class SharedCorpusTargets : public ::testing::TestWithParam<SharedCorpus> {};

TEST_P(SharedCorpusTargets, FactsKeptOnEveryTargetMatchesTheRecord) {
  const SharedCorpus c = GetParam();
  std::vector<CorpusStatement> statements;
  for (std::string& line : test_support::read_lines(kData / c.file))
    statements.push_back(CorpusStatement{c.dialect, std::move(line)});
  CorpusRun run;
  run_corpus(statements, run);
  ASSERT_GT(run.tally.read, statements.size() / 2);
  const std::string name = std::filesystem::path(c.file).stem().string();
  print_tally(name, run);
  // Texts that do not read back and failed transpiles are findings of the
  // same record, under their own invariant name.
  for (const auto& [entry, detail] : run.targets.entries) {
    run.invariants.entries.emplace("reading\t" + entry, detail);
  }
  run.invariants.comments = kInvariantComments;
  run.invariants.comments.insert(
      run.invariants.comments.begin(),
      "The shared corpus " + std::string(c.file) + ", read as " + std::string(dialect_name(c.dialect)) + ".");
  run.invariants.comments.push_back(
      "Lines of the invariant \"reading\" are texts that do not read back in their target or failed");
  run.invariants.comments.push_back("transpiles: kind, source dialect, target, statement.");
  run.invariants.figures = {RecordFigure{"statements read", run.tally.read, false}};
  test_support::check_record("corpus_invariants_" + name + ".txt", run.invariants, "lost or invented fact");
}

INSTANTIATE_TEST_SUITE_P(Corpora, SharedCorpusTargets,
                         ::testing::Values(SharedCorpus{"spider_select.txt", DialectType::SQLite},
                                           SharedCorpus{"gretel_select.txt", DialectType::Generic},
                                           SharedCorpus{"gretel_insert.txt", DialectType::Generic},
                                           SharedCorpus{"gretel_update.txt", DialectType::Generic},
                                           SharedCorpus{"gretel_delete.txt", DialectType::Generic}),
                         [](const ::testing::TestParamInfo<SharedCorpus>& info) {
                           return std::filesystem::path(info.param.file).stem().string();
                         });

}  // namespace
}  // namespace tarnwick
