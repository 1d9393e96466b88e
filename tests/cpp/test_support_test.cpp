// The test helpers that decide what a test reports.
//
// The labels of parameterized cases become ctest names: they must be one
// line, must not end in a backslash (which would join the name to the next
// one in ctest's list) and must keep the text readable.
//
// The record check (support/records.h) must fail on every finding that is
// not recorded and every recorded one no longer found, on an exact figure
// that moves and on a cap that rises or falls; rewriting a record must never
// raise a cap.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "support/records.h"
#include "support/support.h"

namespace tarnwick {
namespace {

TEST(CaseLabels, AreOneReadableLineWithoutATrailingBackslash) {
  struct Row {
    std::optional<DialectType> dialect;
    std::string text;
    std::string label;
  };
  const Row rows[] = {
      {DialectType::Generic, "SELECT 1", "generic: SELECT 1"},
      {std::nullopt, "a", "(none): a"},
      {DialectType::BigQuery, "SELECT 'é'", "bigquery: SELECT 'é'"},
      {DialectType::Generic, "a\n\tb", "generic: a\\n\\tb"},
      {DialectType::Generic, "'a\\", "generic: 'a\\x5c"},
      {DialectType::Generic, std::string("x\0y\x1f\x7f", 5), "generic: x\\x00y\\x1f\\x7f"},
  };
  for (const Row& r : rows) {
    const std::string label = test_support::case_label(r.dialect, r.text);
    EXPECT_EQ(label, r.label);
    EXPECT_EQ(label.find('\n'), std::string::npos) << label;
    EXPECT_NE(label.back(), '\\') << label;
  }
}

// ------------------------------------------------------------------ records

using test_support::RecordFigure;
using test_support::RecordFindings;

// The messages of the failures that `f` reports.
std::vector<std::string> failures_of(const std::function<void()>& f) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    f();
  }
  std::vector<std::string> out;
  for (int i = 0; i < results.size(); ++i) out.emplace_back(results.GetTestPartResult(i).message());
  return out;
}

// A record file of this process and test alone (tests run in parallel, and
// other builds on the machine run them too).
std::filesystem::path scratch_path(std::string_view what) {
  return std::filesystem::path(::testing::TempDir()) /
         ("tw_record_" + std::to_string(getpid()) + "_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + std::string(what) + ".txt");
}

std::filesystem::path scratch_record(const std::string& text) {
  const std::filesystem::path path = scratch_path("record");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  return path;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

RecordFindings findings(std::size_t read, std::size_t missing, std::vector<std::string> entries) {
  RecordFindings f;
  f.comments = {"a record"};
  f.figures = {RecordFigure{"statements read", read, false}, RecordFigure{"writer_missing", missing, true}};
  for (std::string& e : entries) f.entries.emplace(std::move(e), "what was written");
  return f;
}

const std::string kRecord =
    "# a record\nstatements read: 10\nwriter_missing: 3 (cap)\n"
    "tree differs\tmysql\tSELECT 1\nwriter missing\tgeneric\tSELECT 2\n";

TEST(Records, CheckFailsOnEveryChange) {
  struct Row {
    const char* name;
    RecordFindings found;
    std::vector<std::string> messages;  // a part of each failure, in order
  };
  const std::string one = "tree differs\tmysql\tSELECT 1";
  const std::string two = "writer missing\tgeneric\tSELECT 2";
  const Row rows[] = {
      {"as recorded", findings(10, 3, {one, two}), {}},
      {"a new difference",
       findings(10, 3, {one, two, "re-parse fails\ttsql\tSELECT 3"}),
       {"1 round-trip difference is not in the record"}},
      {"a fixed difference", findings(10, 3, {two}), {"1 recorded round-trip difference is no longer found"}},
      {"another kind",
       findings(10, 3, {"not a fixpoint\tmysql\tSELECT 1", two}),
       {"is not in the record", "no longer found"}},
      {"a statement more read", findings(11, 3, {one, two}), {"statements read is 11, the record says 10"}},
      {"a cap that rises", findings(10, 4, {one, two}), {"writer_missing rose from 3 to 4"}},
      {"a cap that falls", findings(10, 2, {one, two}), {"writer_missing fell from 3 to 2"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto path = scratch_record(kRecord);
    const auto messages =
        failures_of([&] { test_support::check_record_at(path, r.found, "round-trip difference"); });
    ASSERT_EQ(messages.size(), r.messages.size()) << (messages.empty() ? "" : messages.front());
    for (std::size_t i = 0; i < messages.size(); ++i) {
      EXPECT_NE(messages[i].find(r.messages[i]), std::string::npos) << messages[i];
    }
    EXPECT_EQ(read_file(path), kRecord) << "a check never writes";
    std::filesystem::remove(path);
  }
  // The message of a new difference shows its fields apart and its detail.
  const auto path = scratch_record(kRecord);
  const auto messages = failures_of([&] {
    test_support::check_record_at(path, findings(10, 3, {one, two, "re-parse fails\ttsql\tSELECT 3"}),
                                  "round-trip difference");
  });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("re-parse fails | tsql | SELECT 3\n    what was written"), std::string::npos)
      << messages[0];
  std::filesystem::remove(path);
  const auto missing = failures_of(
      [&] { test_support::check_record_at(scratch_path("absent"), findings(10, 3, {}), "difference"); });
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_NE(missing[0].find("no record at"), std::string::npos) << missing[0];
}

// Sets TW_RECORD for the life of the object.
struct RecordingRun {
  std::optional<std::string> before;
  RecordingRun() {
    if (const char* v = std::getenv("TW_RECORD")) before = v;
    setenv("TW_RECORD", "1", 1);
  }
  ~RecordingRun() {
    if (before) {
      setenv("TW_RECORD", before->c_str(), 1);
    } else {
      unsetenv("TW_RECORD");
    }
  }
};

TEST(Records, RewritingWritesTheFindingsButNeverRaisesACap) {
  RecordingRun recording;
  const auto path = scratch_record(kRecord);
  // Fewer writers missing, another difference: the record follows.
  EXPECT_TRUE(failures_of([&] {
                test_support::check_record_at(path, findings(12, 2, {"tree differs\tduckdb\tSELECT 4"}),
                                              "difference");
              }).empty());
  EXPECT_EQ(read_file(path),
            "# a record\nstatements read: 12\nwriter_missing: 2 (cap)\ntree differs\tduckdb\tSELECT 4\n");
  // A cap that would rise fails and leaves the record as it was.
  const std::string kept = read_file(path);
  const auto messages =
      failures_of([&] { test_support::check_record_at(path, findings(12, 3, {"x\ty\tz"}), "difference"); });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("writer_missing rose from 2 to 3"), std::string::npos) << messages[0];
  EXPECT_EQ(read_file(path), kept);
  std::filesystem::remove(path);
}

TEST(Records, FieldsStayOnOneLine) {
  EXPECT_EQ(test_support::record_field("SELECT 'a\tb'\nFROM t\r\n"), "SELECT 'a\\tb'\\nFROM t\\r\\n");
  EXPECT_EQ(test_support::record_field("a\\n"), "a\\\\n");  // a backslash and n stay apart from a line end
}

}  // namespace
}  // namespace tarnwick
