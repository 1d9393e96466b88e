// Records of known outcomes: files under tests/data/records/ that hold what a
// test found when the record was last written (the known differences of a
// corpus, a dump of a table), so that a test checks its findings against
// them instead of a rate.
//
// A record file holds comment lines ("# ..."), figures ("name: value") and
// entries (lines with at least one tab: the fields of one finding). The
// check fails on every entry found that is not in the record (with the
// detail the test gives for it) and on every recorded entry no longer found
// (asking for the record to be rewritten). An exact figure must match; a cap
// may fall (the check then asks for the record to be rewritten) but never
// rise, and rewriting the record never raises it: raising a cap is a hand
// edit of its line.
//
// Setting TW_RECORD in the environment makes the checks rewrite their
// records instead (scripts/record-tests.sh does that for every record test).
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::test_support {

// Whether this run rewrites the records instead of checking them.
bool recording();

// One field of an entry: backslashes, tabs and line breaks escaped, so that
// an entry stays one line and its fields stay apart.
std::string record_field(std::string_view text);

struct RecordFigure {
  std::string name;
  std::size_t value = 0;
  bool cap = false;  // may fall, never rise
};

struct RecordFindings {
  // Comment lines written at the top of the record (without the "# ").
  std::vector<std::string> comments;
  std::vector<RecordFigure> figures;
  // Each entry with what to show when it is new; written in byte order.
  std::map<std::string, std::string> entries;
};

// Checks `found` against tests/data/records/<name>, or rewrites that record
// when recording. `noun` names an entry in the messages ("difference").
void check_record(std::string_view name, const RecordFindings& found, std::string_view noun);

// The same for the record at `path`.
void check_record_at(const std::filesystem::path& path, const RecordFindings& found, std::string_view noun);

}  // namespace tarnwick::test_support
