// The generator's kind -> writer table against the record of the kinds that
// have no writer yet (tests/data/kinds_without_writer.list). The record only
// shrinks: a kind that loses its writer, or a new kind that comes without
// one, fails; a kind that gains a writer fails until its line is removed.
//
// After a deliberate change, rewrite the record by running this test with
// TW_RECORD_KINDS_WITHOUT_WRITER=1 and review the difference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "expressions/kinds.h"
#include "generator/dispatch/dispatch.h"

namespace tarnwick {
namespace {

const std::string kRecordPath = std::string(TW_TEST_DATA_DIR) + "/kinds_without_writer.list";

// The record's header (its comment lines) and its kind names.
struct Record {
  std::string header;
  std::vector<std::string> kinds;
};

Record read_record() {
  Record r;
  std::ifstream in(kRecordPath);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == '#') {
      r.header += line + "\n";
    } else {
      r.kinds.push_back(line);
    }
  }
  return r;
}

std::vector<std::string> current_kinds() {
  std::vector<std::string> out;
  for (Kind k : kinds_without_writer()) out.emplace_back(kind_name(k));
  return out;
}

TEST(DispatchTable, KindsWithoutWriterMatchTheRecord) {
  const Record record = read_record();
  const std::vector<std::string> current = current_kinds();
  if (std::getenv("TW_RECORD_KINDS_WITHOUT_WRITER")) {
    std::ofstream out(kRecordPath);
    out << record.header;
    for (const auto& k : current) out << k << "\n";
    GTEST_SKIP() << "record rewritten: " << kRecordPath;
  }
  ASSERT_FALSE(record.header.empty()) << "no record at " << kRecordPath;
  const std::set<std::string> recorded(record.kinds.begin(), record.kinds.end());
  const std::set<std::string> now(current.begin(), current.end());
  for (const auto& k : current) {
    EXPECT_TRUE(recorded.count(k))
        << k
        << " has no writer and is not in the record: give it a writer (a new kind) "
           "or restore the one it lost";
  }
  for (const auto& k : record.kinds) {
    EXPECT_TRUE(now.count(k)) << k << " has a writer now: remove it from " << kRecordPath;
  }
  std::ostringstream listing;
  for (const auto& k : current) listing << k << "\n";
  std::cout << current.size() << " kinds without a writer:\n" << listing.str();
}

}  // namespace
}  // namespace tarnwick
