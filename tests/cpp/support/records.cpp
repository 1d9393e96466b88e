/*
 * Compares what a test found with a text file written by an earlier run, or rewrites that file
 * when `recording` says so. `check_record_at` reads the old record first in both modes, because
 * the cap rule needs the old values before anything is overwritten. Differences are reported as
 * non-fatal gtest failures, so one check can report figures, new entries and lost entries
 * together. `read_record` and `write_record` share the line format and have to change together.
 */
#include "support/records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>

namespace tarnwick::test_support {
namespace {

constexpr std::string_view kRewrite = "bash scripts/record-tests.sh";
constexpr std::size_t kShown = 40;  // entries listed per message

std::filesystem::path record_path(std::string_view name) {
  return std::filesystem::path(TW_TEST_DATA_DIR) / "records" / std::string(name);
}

// A record's path as a reader of the sources knows it (tests/data/...).
std::string shown_path(const std::filesystem::path& path) {
  // Two levels above the data folder: for /r/tests/data the root is /r, and a record is shown as
  // tests/data/records/<name>.
  const std::filesystem::path root = std::filesystem::path(TW_TEST_DATA_DIR).parent_path().parent_path();
  const std::filesystem::path relative = path.lexically_relative(root);
  // A path outside the root, or one with no relative form, is shown in full.
  if (relative.empty() || relative.begin()->string() == "..") return path.string();
  return relative.string();
}

struct Recorded {
  std::map<std::string, RecordFigure> figures;
  std::set<std::string> entries;
};

// No value means that the file could not be opened, which differs from an empty record: the check
// then asks for the record to be written instead of listing every entry as new.
std::optional<Recorded> read_record(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  Recorded r;
  std::string line;
  while (std::getline(in, line)) {
    // A checkout that writes CRLF line ends gives the same record.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // Tested before the figure form because an entry's fields may themselves contain ": ". The
    // whole line is the entry, so it compares directly with the keys of `RecordFindings::entries`.
    if (line.find('\t') != std::string::npos) {
      r.entries.insert(line);
      continue;
    }
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) {
      ADD_FAILURE() << path << ": a line that is neither a comment, a figure nor an entry: " << line;
      continue;
    }
    RecordFigure f;
    f.name = line.substr(0, colon);
    std::string value = line.substr(colon + 2);
    // For "differences: 12 (cap)" the suffix is cut off, leaving the value 12 with `cap` set.
    constexpr std::string_view kCap = " (cap)";
    if (value.size() > kCap.size() && value.ends_with(kCap)) {
      f.cap = true;
      value.resize(value.size() - kCap.size());
    }
    f.value = std::strtoull(value.c_str(), nullptr, 10);
    r.figures[f.name] = f;
  }
  return r;
}

// An entry as a reader sees it: its fields apart.
std::string shown(const std::string& entry) {
  std::string out;
  for (char c : entry) {
    if (c == '\t') {
      out += " | ";
    } else {
      out += c;
    }
  }
  return out;
}

void write_record(const std::filesystem::path& path, const RecordFindings& found) {
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps the line ends as "\n" on every platform, so a rewrite elsewhere does not
  // change each line.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& c : found.comments) out << (c.empty() ? "#" : "# " + c) << '\n';
  for (const RecordFigure& f : found.figures)
    out << f.name << ": " << f.value << (f.cap ? " (cap)" : "") << '\n';
  // The detail is left out of the file; it serves only the message for a new entry.
  for (const auto& [entry, detail] : found.entries) out << entry << '\n';
  EXPECT_TRUE(out.good()) << "cannot write " << path;
}

}  // namespace

bool recording() {
  const char* v = std::getenv("TW_RECORD");
  // Unset, empty and "0" mean no; any other value means yes, even "false".
  return v && *v && std::string_view(v) != "0";
}

std::string record_field(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      // The backslash is escaped as well to keep different texts apart: a tab becomes \t, while a
      // backslash followed by the letter t becomes \\t.
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void check_record(std::string_view name, const RecordFindings& found, std::string_view noun) {
  check_record_at(record_path(name), found, noun);
}

void check_record_at(const std::filesystem::path& path, const RecordFindings& found, std::string_view noun) {
  const std::optional<Recorded> recorded = read_record(path);
  const std::string where = shown_path(path);

  // A cap never rises, not even when the record is rewritten.
  bool cap_rose = false;
  for (const RecordFigure& f : found.figures) {
    // `cap` is taken from the findings, not from the record's line. Without a record, or without
    // this figure in it, there is no old value to hold the cap to.
    if (!f.cap || !recorded) continue;
    const auto old = recorded->figures.find(f.name);
    if (old != recorded->figures.end() && f.value > old->second.value) {
      ADD_FAILURE() << where << ": " << f.name << " rose from " << old->second.value << " to " << f.value
                    << "; it is capped and may only fall (raising the cap is a hand edit of its line in "
                    << where << ", to be argued in review)";
      cap_rose = true;
    }
  }

  if (recording()) {
    // The failure is already reported; returning here leaves the whole record as it was, its
    // entries included.
    if (cap_rose) return;
    write_record(path, found);
    std::cout << "record rewritten: " << path.string() << "\n";
    return;
  }
  if (!recorded) {
    ADD_FAILURE() << "no record at " << where << ": write it with " << kRewrite;
    return;
  }

  // A cap that rose matches none of these branches, since it was reported above. An exact figure
  // fails on a change in either direction.
  for (const RecordFigure& f : found.figures) {
    const auto old = recorded->figures.find(f.name);
    if (old == recorded->figures.end()) {
      ADD_FAILURE() << where << " has no figure \"" << f.name << "\" (found " << f.value
                    << "): rewrite the record with " << kRewrite;
    } else if (f.value < old->second.value && f.cap) {
      ADD_FAILURE() << where << ": " << f.name << " fell from " << old->second.value << " to " << f.value
                    << ": lower the cap by rewriting the record with " << kRewrite;
    } else if (f.value != old->second.value && !f.cap) {
      ADD_FAILURE() << where << ": " << f.name << " is " << f.value << ", the record says "
                    << old->second.value << ": if that is intended, rewrite the record with " << kRewrite;
    }
  }
  // The opposite direction: a figure that the test stopped counting would otherwise stay in the
  // record unnoticed.
  for (const auto& [figure, value] : recorded->figures) {
    bool known = false;
    for (const RecordFigure& f : found.figures) known = known || f.name == figure;
    if (!known)
      ADD_FAILURE() << where << " holds the figure \"" << figure << "\", which is no longer counted";
  }

  // Points at the pairs in `found`, which does not change during the check, so entries and details
  // are not copied.
  std::vector<const std::pair<const std::string, std::string>*> added;
  for (const auto& e : found.entries) {
    if (!recorded->entries.contains(e.first)) added.push_back(&e);
  }
  std::vector<const std::string*> gone;
  for (const std::string& e : recorded->entries) {
    if (!found.entries.contains(e)) gone.push_back(&e);
  }
  if (!added.empty()) {
    std::ostringstream m;
    m << added.size() << " " << noun << (added.size() == 1 ? " is" : "s are") << " not in the record "
      << where << " (fix the cause; if the change is intended, rewrite the record with " << kRewrite
      << " and review its diff):";
    // With 43 new entries, the first 40 are listed and the message ends with "... and 3 more".
    for (std::size_t i = 0; i < added.size() && i < kShown; ++i) {
      m << "\n  " << shown(added[i]->first);
      if (!added[i]->second.empty()) m << "\n    " << added[i]->second;
    }
    if (added.size() > kShown) m << "\n  ... and " << added.size() - kShown << " more";
    ADD_FAILURE() << m.str();
  }
  if (!gone.empty()) {
    std::ostringstream m;
    m << gone.size() << " recorded " << noun << (gone.size() == 1 ? " is" : "s are") << " no longer found: "
      << "rewrite the record " << where << " with " << kRewrite << ":";
    for (std::size_t i = 0; i < gone.size() && i < kShown; ++i) m << "\n  " << shown(*gone[i]);
    if (gone.size() > kShown) m << "\n  ... and " << gone.size() - kShown << " more";
    ADD_FAILURE() << m.str();
  }
}

}  // namespace tarnwick::test_support
