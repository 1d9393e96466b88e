/*
 * Turns the text tables of SQL cases into `SqlCase` values, runs them and writes outcomes back as
 * text. `parse_file` does the reading for both users: `read_case_files` takes the usable cases and
 * drops the positions, while `regenerate_case_file` needs the raw lines and each block's line
 * range to replace outcomes in place. `run_case` picks the path through the parser, generator or
 * traced runs by the case's level. `outcome_lines` must write what `parse_file` reads back, so
 * both sides work from the same prefix constants and a change to the format has to be made in
 * both.
 */
#include "support/case_files.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <string_view>
#include <utility>

#include "dialects/mod.h"
#include "expressions/nodes/queries.h"
#include "generator/core/generator.h"
#include "parser/parse.h"
#include "support/change_trace.h"
#include "support/support.h"

namespace tarnwick::test_support {
namespace {

constexpr std::string_view kSeparator = " | ";
// These four prefixes must end in exactly one blank: `after`, `add_lines` and `outcome_lines` cut
// the last character to get the form for an empty text, such as "=>".
constexpr std::string_view kText = "=> ";
constexpr std::string_view kError = "!! ";
constexpr std::string_view kMore = ".. ";
constexpr std::string_view kTrace = "trace: ";
constexpr std::string_view kTraceJoin = ", ";

// One case's place in its file: its lines [head, end), the outcome lines
// starting at `outcome`.
struct Block {
  SqlCase c;
  // Zero-based indexes into `ParsedFile::lines`. While the file is parsed, `outcome` 0 means "none
  // seen yet"; this is unambiguous because an outcome line needs a case line above it and so is at
  // index 1 or later.
  std::size_t head = 0, outcome = 0, end = 0;
  // Whether the case line reads (a name that can name a test, dialects, a
  // level), and whether the case is a test: that and an outcome.
  bool readable = true;
  bool usable = true;
};

struct ParsedFile {
  std::vector<std::string> lines;
  std::vector<Block> blocks;
};

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A line's text after `prefix`; "=>" alone (the prefix without its blank)
// stands for an empty text.
std::optional<std::string> after(std::string_view line, std::string_view prefix) {
  // "=> a" gives "a" and "=>" gives an empty text, but "=>a" matches neither form and gives no
  // value, so `parse_file` goes on to try it as a case line.
  if (starts_with(line, prefix)) return std::string(line.substr(prefix.size()));
  if (line == prefix.substr(0, prefix.size() - 1)) return std::string();
  return std::nullopt;
}

bool is_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
  });
}

bool is_level(std::string_view level) {
  for (std::string_view l : {"ignore", "warn", "raise", "immediate", "generate", "normalize",
                             "normalize_strict", "tree", "items"}) {
    if (level == l) return true;
  }
  return false;
}

// `Warn` is also the answer for a level not listed here. `run_case` handles the tree, items,
// generate and normalize levels before it calls this, which leaves "warn" as the one valid level
// that reaches the last line.
ErrorLevel error_level(std::string_view level) {
  if (level == "ignore") return ErrorLevel::Ignore;
  if (level == "raise") return ErrorLevel::Raise;
  if (level == "immediate") return ErrorLevel::Immediate;
  return ErrorLevel::Warn;
}

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// Works as a small state machine over the lines: `open` is the case being filled and `last` the
// string that a ".." line extends. A problem is recorded and parsing goes on, so one call can
// report several.
ParsedFile parse_file(const std::filesystem::path& path, std::vector<std::string>& problems) {
  ParsedFile file;
  std::ifstream in(path);
  if (!in.good()) {
    problems.push_back(path.string() + ": cannot be read");
    return file;
  }
  std::string line;
  while (std::getline(in, line)) {
    // `getline` leaves the carriage return of a CRLF line end in place; kept, it would become part
    // of the SQL and of the expected texts.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    file.lines.push_back(line);
  }
  const std::string area = path.stem().string();
  const std::string where_file = path.filename().string();
  std::set<std::string> names;
  // Points into `file.blocks`, whose `emplace_back` may move the blocks. It has to be cleared by
  // `close` before a block is added and set again afterwards; the same goes for `last`, which
  // points to a string inside the block.
  Block* open = nullptr;
  // The text a ".." line continues: the SQL or the last outcome line.
  std::string* last = nullptr;
  auto problem = [&](std::size_t at, const std::string& what) {
    problems.push_back(where_file + ":" + std::to_string(at + 1) + ": " + what);
  };
  // Ends the open case before line `at` and does nothing when no case is open. A missing outcome
  // clears `usable` but not `readable`, so the case is not run as a test yet can still be given an
  // outcome by the regeneration.
  auto close = [&](std::size_t at) {
    if (!open) return;
    open->end = at;
    if (open->outcome == 0) {
      problem(open->head, "case " + open->c.name + " has no outcome (=> or !!)");
      open->usable = false;
    }
    open = nullptr;
    last = nullptr;
  };
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const std::string_view text = file.lines[i];
    // A blank line ends a case, so an empty line inside SQL or an outcome has to be written as
    // "..", which `add_lines` does.
    if (text.empty() || starts_with(text, "#")) {
      close(i);
      continue;
    }
    if (auto more = after(text, kMore)) {
      if (!last) {
        problem(i, "a continuation line follows no case line");
      } else {
        *last += '\n';
        *last += *more;
      }
      continue;
    }
    if (auto trace_line = after(text, kTrace)) {
      if (!open) {
        problem(i, "a trace line follows no case line");
        continue;
      }
      // A trace line counts as the start of the outcome too, so a case holding just "trace:" is
      // not reported as having none. The bare form adds an empty string, which sets `trace` and
      // thereby asks `run_case` for one.
      if (open->outcome == 0) open->outcome = i;
      CaseOutcome& expected = open->c.expected;
      if (!expected.trace) expected.trace.emplace();
      expected.trace->push_back(std::move(*trace_line));
      // A trace is one line per statement, so a ".." line after it has nothing to continue and is
      // reported.
      last = nullptr;
      continue;
    }
    auto text_line = after(text, kText);
    auto error_line = after(text, kError);
    if (text_line || error_line) {
      if (!open) {
        problem(i, "an outcome line follows no case line");
        continue;
      }
      CaseOutcome& expected = open->c.expected;
      if (open->outcome == 0) open->outcome = i;
      // In these first two branches the line is reported but not added to the expected outcome,
      // and `last` stays as it was.
      if (expected.trace) {
        problem(i, "case " + open->c.name + " has an outcome line after its trace");
      } else if (expected.error) {
        problem(i, "case " + open->c.name + " has more after its error");
      } else if (error_line) {
        if (!expected.texts.empty()) problem(i, "case " + open->c.name + " has texts and an error");
        expected.error = std::move(*error_line);
        last = &*expected.error;
      } else {
        expected.texts.push_back(std::move(*text_line));
        // Set anew after each `push_back`, which may have moved the earlier texts.
        last = &expected.texts.back();
      }
      continue;
    }
    // Any other line starts a new case, so cases may follow each other without a blank line. This
    // has to come before `emplace_back` below, while `open` is still valid.
    close(i);
    // A case line: four fields, then the SQL.
    std::vector<std::string> fields;
    std::size_t from = 0;
    // Stops after the fourth separator, leaving `from` at the SQL. For "t1 | generic | generic |
    // raise | SELECT a | b" the fields are t1, generic, generic and raise, and the SQL is "SELECT
    // a | b", untrimmed.
    for (int n = 0; n < 4; ++n) {
      const std::size_t at = text.find(kSeparator, from);
      if (at == std::string_view::npos) break;
      fields.push_back(trimmed(text.substr(from, at - from)));
      from = at + kSeparator.size();
    }
    // No case is open at this point, so outcome lines below a rejected line are reported as well
    // instead of being added to the case before it.
    if (fields.size() < 4) {
      problem(i, "not a case line (name | read | write | level | SQL): " + std::string(text));
      continue;
    }
    file.blocks.emplace_back();
    Block& b = file.blocks.back();
    b.head = i;
    b.c.area = area;
    b.c.name = fields[0];
    b.c.line = i + 1;
    b.c.level = fields[3];
    b.c.sql = std::string(text.substr(from));
    // The checks down to `readable` report through `problems`, so a longer list at the end means
    // that this case line failed at least one of them.
    const std::size_t before = problems.size();
    if (!is_name(area)) problem(i, "a case file's name is letters, digits and _: " + area);
    if (!is_name(b.c.name)) problem(i, "a case name is letters, digits and _: " + b.c.name);
    if (!names.insert(b.c.name).second) problem(i, "case " + b.c.name + " is named twice");
    if (b.c.level == "tree" || b.c.level == "items") {
      // A tree or items case is read, never written: its write field
      // repeats the read dialect ("none" in both for no dialect, in a tree
      // case).
      if (fields[1] != fields[2]) {
        problem(i, "case " + b.c.name + ": a " + b.c.level + " case's write is its read dialect, not " +
                       fields[2]);
      }
      // Comes after the comparison above, whose message needs the fields as written. "none" is
      // replaced by "generic" so that the dialect lookup below succeeds; `without_dialect` keeps
      // the difference.
      if (fields[1] == "none" && b.c.level == "tree") {
        b.c.without_dialect = true;
        fields[1] = fields[2] = "generic";
      }
    }
    // Runs the same lookup for both fields, each paired with the member it fills. An unknown name
    // leaves that member at its default, `Generic`, and makes the case unreadable.
    for (auto [field, out] : {std::pair{&fields[1], &b.c.read}, std::pair{&fields[2], &b.c.write}}) {
      auto dialect = parse_dialect_name(*field);
      if (dialect.ok()) {
        *out = *dialect;
      } else {
        problem(i, "case " + b.c.name + ": no dialect is named " + *field);
      }
    }
    if (!is_level(b.c.level)) {
      problem(
          i,
          "case " + b.c.name +
              ": the level is ignore, warn, raise, immediate, generate, normalize, normalize_strict, tree or "
              "items, "
              "not " +
              b.c.level);
    }
    b.readable = b.usable = problems.size() == before;
    open = &b;
    last = &b.c.sql;
  }
  // A case that runs to the last line has no blank line or next case to end it.
  close(file.lines.size());
  // Waits until the loop is over because `close` still reads 0 as "no outcome". Afterwards such a
  // case has the empty range [end, end), which is where the regeneration inserts its lines.
  for (Block& b : file.blocks) {
    if (b.outcome == 0) b.outcome = b.end;
  }
  return file;
}

// The reverse of reading ".." lines: with the prefix "=> ", the text "a\n\nb" becomes "=> a", ".."
// and ".. b", and an empty text becomes "=>". `from` is 0 for the first piece alone, since each
// later piece starts after a line break.
void add_lines(std::vector<std::string>& out, std::string_view prefix, std::string_view text) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find('\n', from);
    const std::string_view piece = text.substr(from, at == std::string_view::npos ? text.npos : at - from);
    const std::string_view lead = from == 0 ? prefix : kMore;
    out.push_back(piece.empty() ? std::string(lead.substr(0, lead.size() - 1))
                                : std::string(lead) + std::string(piece));
    if (at == std::string_view::npos) return;
    from = at + 1;
  }
}

}  // namespace

Result<Expression> read_case_expression(const SqlCase& c, std::string_view sql) {
  return parse_expr(sql, c.without_dialect ? std::nullopt : std::optional<DialectType>(c.read));
}

void PrintTo(const SqlCase& c, std::ostream* os) { *os << c.area << ".txt:" << c.line << " " << c.name; }

std::filesystem::path case_file_dir() { return std::filesystem::path(TW_TEST_DATA_DIR) / "cases"; }

std::vector<SqlCase> read_case_files(const std::filesystem::path& dir, std::vector<std::string>& problems) {
  std::vector<std::filesystem::path> paths;
  std::error_code ec;
  // With `ec`, a directory that cannot be opened gives an empty loop and an entry in `problems`
  // instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".txt") paths.push_back(entry.path());
  }
  if (ec) problems.push_back(dir.string() + ": " + ec.message());
  // Directory iteration has no defined order; sorting keeps the order of the cases the same from
  // run to run.
  std::sort(paths.begin(), paths.end());
  std::vector<SqlCase> out;
  for (const auto& path : paths) {
    // The loop's range is a member of the temporary `ParsedFile`, which keeps that whole object
    // alive until the loop ends, so the cases can be moved out of it.
    for (Block& b : parse_file(path, problems).blocks) {
      if (b.usable) out.push_back(std::move(b.c));
    }
  }
  return out;
}

namespace {

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) {
    if (!out.empty()) out += kTraceJoin;
    out += name;
  }
  return out;
}

}  // namespace

// Fills `trace` only when the expected outcome has one. `CaseOutcome` compares all its members, so
// a trace on an untraced case would make it differ.
CaseOutcome run_case(const SqlCase& c) {
  CaseOutcome out;
  if (c.level == "tree") {
    auto tree = read_case_expression(c, c.sql);
    if (tree.ok()) {
      out.texts.push_back(tree_text(*tree));
    } else {
      out.error = tree.error().to_string();
    }
    // Nothing but the reader runs.
    if (c.expected.trace) out.trace.emplace(1);
    return out;
  }
  if (c.level == "items") {
    auto statement = parse_one_sql(c.sql, c.read);
    if (!statement.ok()) {
      out.error = statement.error().to_string();
    } else if (const auto* select = statement->get_if<Kind::Select>()) {
      std::string items;
      for (const Expression& item : select->expressions) {
        if (!items.empty()) items += " | ";
        items += tree_text(item);
      }
      out.texts.push_back(items.empty() ? "(no items)" : std::move(items));
    } else {
      out.texts.emplace_back(statement->kind_name());
    }
    if (c.expected.trace) out.trace.emplace(1);
    return out;
  }
  if (c.level == "generate") {
    auto trees = parse_sql(c.sql, c.read);
    if (!trees.ok()) {
      out.error = trees.error().to_string();
    } else {
      const Dialect target = dialect_for_type(c.write);
      for (const Expression& tree : *trees) {
        auto text = generate_sql(target, tree);
        if (!text.ok()) {
          // An outcome holds texts or an error: if the third statement fails, the two texts
          // already written are dropped.
          out.texts.clear();
          out.error = text.error().to_string();
          break;
        }
        out.texts.push_back(std::move(*text));
      }
    }
    // No row runs on the writer's own forms.
    if (c.expected.trace) out.trace.emplace(out.error ? 0 : out.texts.size());
    return out;
  }
  // Read, normalized for the write dialect (strict or lenient) and
  // written, with no pass of the transpile around the normalization; or
  // transpiled as the public entries run it (the dialects with their
  // per-statement settings chooser, where they have one).
  TracedRun run = c.level == "normalize" || c.level == "normalize_strict"
                      ? traced_normalize(c.read, c.sql, c.write, c.level == "normalize_strict")
                      : traced_transpile(c.read, c.sql, c.write, error_level(c.level));
  out.texts = std::move(run.texts);
  out.error = std::move(run.error);
  if (c.expected.trace) {
    out.trace.emplace();
    // A statement that nothing changed has an empty list, which joins to an empty string and keeps
    // its place as a bare "trace:" line.
    for (const std::vector<std::string>& names : run.statements) out.trace->push_back(joined(names));
  }
  return out;
}

// The trace goes last because `parse_file` reports an outcome line that follows one.
std::vector<std::string> outcome_lines(const CaseOutcome& outcome) {
  std::vector<std::string> out;
  if (outcome.error) {
    add_lines(out, kError, *outcome.error);
  } else {
    for (const std::string& text : outcome.texts) add_lines(out, kText, text);
  }
  if (outcome.trace) {
    for (const std::string& line : *outcome.trace) {
      out.push_back(line.empty() ? std::string(kTrace.substr(0, kTrace.size() - 1))
                                 : std::string(kTrace) + line);
    }
  }
  return out;
}

std::size_t regenerate_case_file(const std::filesystem::path& file) {
  std::vector<std::string> problems;
  const ParsedFile parsed = parse_file(file, problems);
  std::vector<std::string> lines;
  std::size_t changed = 0, at = 0;
  for (const Block& b : parsed.blocks) {
    // Kept as written: CaseFiles.AreWellFormed names its problem. A case
    // without an outcome yet is given one.
    if (!b.readable) continue;
    lines.insert(lines.end(), parsed.lines.begin() + static_cast<std::ptrdiff_t>(at),
                 parsed.lines.begin() + static_cast<std::ptrdiff_t>(b.outcome));
    const CaseOutcome now = run_case(b.c);
    if (!(now == b.c.expected)) ++changed;
    for (std::string& line : outcome_lines(now)) lines.push_back(std::move(line));
    at = b.end;
  }
  lines.insert(lines.end(), parsed.lines.begin() + static_cast<std::ptrdiff_t>(at), parsed.lines.end());
  // Returns before the file is opened for writing, so an unchanged file keeps its bytes, and one
  // that could not be read (no blocks, so no changes) is not truncated.
  if (changed == 0) return 0;
  std::ofstream out(file, std::ios::trunc);
  for (const std::string& line : lines) out << line << '\n';
  return changed;
}

}  // namespace tarnwick::test_support
