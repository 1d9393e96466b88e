// The case files (tests/data/cases/<area>.txt, see support/case_files.h):
// every case gives its expected outcome, and every case's SQL, read in the
// case's read dialect, survives the three round trips each tree must: it
// equals its copy, reads back equal from its plain data, and written for
// that dialect reads back as an equal tree whose text is a fixpoint (the
// comparison of support/roundtrip.h). The round trips that differ today are
// in the record tests/data/records/case_roundtrips.txt, which may only
// shrink.
//
// Rewrite the expected outcomes from the build (for review) with
//     bash scripts/regenerate-cases.sh [build-dir]
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ast_json/reader.h"
#include "ast_json/writer.h"
#include "dialects/mod.h"
#include "generator/core/generator.h"
#include "parser/parse.h"
#include "support/case_files.h"
#include "support/records.h"
#include "support/roundtrip.h"

namespace tarnwick::test_support {
namespace {

struct Loaded {
  std::vector<SqlCase> cases;
  std::vector<std::string> problems;
};

const Loaded& loaded() {
  static const Loaded all = [] {
    Loaded l;
    l.cases = read_case_files(case_file_dir(), l.problems);
    return l;
  }();
  return all;
}

std::string shown(const CaseOutcome& o) {
  std::string out;
  for (const std::string& line : outcome_lines(o)) out += "\n    " + line;
  return out;
}

TEST(CaseFiles, AreWellFormed) {
  for (const std::string& problem : loaded().problems) ADD_FAILURE() << problem;
  EXPECT_FALSE(loaded().cases.empty()) << "no case read from " << case_file_dir();
}

class SqlCases : public ::testing::TestWithParam<SqlCase> {};

TEST_P(SqlCases, GiveTheirOutcome) {
  const SqlCase& c = GetParam();
  const CaseOutcome got = run_case(c);
  EXPECT_TRUE(got == c.expected) << c.area << ".txt:" << c.line << " " << c.name << " ("
                                 << dialect_name(c.read) << " -> " << dialect_name(c.write) << ", " << c.level
                                 << ")\n  SQL: " << c.sql << "\n  expected:" << shown(c.expected)
                                 << "\n  got:" << shown(got);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlCases, ::testing::ValuesIn(loaded().cases),
                         [](const ::testing::TestParamInfo<SqlCase>& info) {
                           return info.param.area + "_" + info.param.name;
                         });

// The round trips of one tree, each failure as a record entry. The text
// written is read back as the case read its SQL: a statement, or for a
// "tree" case one expression.
void round_trips(const SqlCase& c, std::size_t index, const Expression& tree, RecordFindings& found) {
  const std::string where =
      c.area + "/" + c.name + '\t' + std::string(dialect_name(c.read)) + '\t' + std::to_string(index + 1);
  auto differs = [&](std::string_view kind, std::string detail) {
    found.entries.emplace(std::string(kind) + '\t' + where, c.sql + "\n    " + detail);
  };
  const Expression copy = tree;
  if (!(copy == tree)) differs("copy differs", "a copy of the tree is not equal to it");

  auto plain = ast_json::serialize_expression(tree);
  if (!plain.ok()) {
    differs("plain data fails", plain.error().to_string());
  } else {
    auto back = ast_json::deserialize_expression(*plain);
    if (!back.ok()) {
      differs("plain data fails", "read back: " + back.error().to_string() + "\n    " + plain->dump());
    } else if (!(*back == tree)) {
      differs("plain data differs", "read back as another tree: " + plain->dump());
    }
  }

  const Dialect d = dialect_for_type(c.read);
  auto text = generate_sql(d, tree);
  if (!text.ok()) {
    differs(text.error().message.find("no SQL writer for") != std::string::npos ? "writer missing"
                                                                                : "generate fails",
            text.error().to_string());
    return;
  }
  auto again = c.level == "tree" ? read_case_expression(c, *text) : parse_one_sql(*text, c.read);
  if (!again.ok()) {
    differs("re-parse fails", "wrote: " + *text + "\n    reparse: " + again.error().to_string());
    return;
  }
  if (!equal_round_tripped(tree, *again, c.read)) {
    differs("tree differs",
            "wrote: " + *text + "\n    the re-read tree differs" + first_difference(tree, *again, c.read));
  }
  auto second = generate_sql(d, *again);
  if (!second.ok() || *second != *text) {
    differs("not a fixpoint",
            "wrote: " + *text + "\n    then:  " + (second.ok() ? *second : second.error().to_string()));
  }
}

TEST(CaseFiles, EveryCaseRoundTripMatchesTheRecord) {
  RecordFindings found;
  found.comments = {
      "Known round-trip differences of the SQL of the case files (tests/data/cases).",
      "Checked by CaseFiles.EveryCaseRoundTripMatchesTheRecord (tests/cpp/cases/case_files_test.cpp);",
      "rewrite with: bash scripts/record-tests.sh. Each tree of a case's SQL, read in the case's read",
      "dialect, must equal its copy, read back equal from its plain data, and written for that dialect",
      "read back as an equal tree whose text is a fixpoint. One difference a line: kind, area/case,",
      "read dialect, statement number (tab-separated).",
  };
  std::size_t cases = 0, trees = 0;
  for (const SqlCase& c : loaded().cases) {
    ++cases;
    Result<std::vector<Expression>> parsed = std::vector<Expression>{};
    if (c.level == "tree") {
      auto one = read_case_expression(c, c.sql);
      if (one.ok()) parsed->push_back(std::move(*one));
    } else {
      parsed = parse_sql(c.sql, c.read);
    }
    if (!parsed.ok()) continue;  // a case of a refused text: its outcome says so
    for (std::size_t i = 0; i < parsed->size(); ++i) {
      ++trees;
      round_trips(c, i, (*parsed)[i], found);
    }
  }
  std::cout << "case files: " << cases << " cases, " << trees << " trees read, " << found.entries.size()
            << " round-trip differences\n";
  check_record("case_roundtrips.txt", found, "round-trip difference");
}

// The texts a case writes are statements of its write dialect too: each
// one that reads there goes through the corpus round trip in that dialect
// (support/roundtrip.h), against its own record.
TEST(CaseFiles, EveryWrittenTextRoundTripMatchesTheRecord) {
  std::set<std::pair<DialectType, std::string>> texts;
  for (const SqlCase& c : loaded().cases) {
    if (c.level == "tree") continue;
    for (const std::string& text : c.expected.texts) texts.emplace(c.write, text);
  }
  RoundTripOutcome o;
  for (const auto& [dialect, text] : texts) round_trip(text, dialect, o);
  ASSERT_GT(o.statements, 1000u);
  check_against_record("case_written_roundtrips.txt",
                       "the texts the case files write (tests/data/cases), each in its write dialect", o);
}

// Rewrites the outcomes of the case files from this build when
// TW_REGENERATE_CASES is set (scripts/regenerate-cases.sh); otherwise a no-op.
TEST(CaseFiles, RegenerateOnRequest) {
  if (std::getenv("TW_REGENERATE_CASES") == nullptr) GTEST_SKIP() << "set TW_REGENERATE_CASES to rewrite";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(case_file_dir())) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::size_t changed = regenerate_case_file(file);
    if (changed != 0) std::cout << file.filename().string() << ": " << changed << " outcomes rewritten\n";
  }
}

}  // namespace
}  // namespace tarnwick::test_support
