// Case files: tables of SQL cases kept as data (tests/data/cases/<area>.txt)
// instead of C++ tables, so that editing an expected text recompiles
// nothing. One runner (tests/cpp/cases/case_files_test.cpp) runs every case
// and, on every case's SQL, the round trips.
//
// A case file holds comment lines ("# ..."), blank lines and cases. A case
// starts with its line of five fields
//
//     name | read | write | level | SQL
//
// (the first four split at " | "; the SQL is the rest of the line, so it
// may hold "|" itself), then its expected outcome:
//
//     => a statement written          (one line per statement written)
//     !! the error                    (the exact text of the error)
//
// and, for a case that shows where its behaviour comes from, after them
//
//     trace: row, row: rule, ...      (one line per statement run)
//
// the pass rows that changed the statement and the normalization rules
// that rewrote one of its nodes, in running order (support/change_trace.h;
// for "normalize" cases the rules alone, for "generate" cases nothing). A
// case without a trace line is not traced; "trace:" alone asks for one
// (the regeneration fills it in).
//
// A line ".. text" continues the line above it (the SQL or an outcome) on a
// new line. `name` is letters, digits and "_", unique within its file; the
// test is named "<area>_<name>". `read` and `write` are dialect names.
// `level` is the unsupported level the SQL is transpiled at ("ignore",
// "warn", "raise", "immediate"), or "generate": the SQL is read and each
// statement is written by the writer alone, with no rewrite of the
// transpile passes (the cases of the writer's own forms), or "normalize" /
// "normalize_strict": each statement read is given to the cross-dialect
// normalization alone (lenient, or strict) and written for `write`, or
// "tree": the SQL is one expression, read in `read` by the expression reader
// alone (it must use up the input), and the outcome is its tree text
// (support/support.h's `tree_text`) on one "=>" line, or the reading error;
// `write` names the read dialect again, and "none" for both reads with no
// dialect at all (the parser's own defaults); or "items": the SQL is one
// statement read in `read`, and the outcome, on one "=>" line, is the tree
// texts of a SELECT's projection items joined by " | " ("(no items)" for
// none), the kind name of any other statement, or the reading error
// (`write` names the read dialect again).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"

namespace tarnwick::test_support {

struct CaseOutcome {
  std::vector<std::string> texts;    // the statements written
  std::optional<std::string> error;  // or the error's text
  // Of a traced case: per statement run, the names joined by ", ".
  std::optional<std::vector<std::string>> trace;

  bool operator==(const CaseOutcome&) const = default;
};

struct SqlCase {
  std::string area;  // the file's stem
  std::string name;
  std::size_t line = 0;  // where the case starts in its file
  DialectType read = DialectType::Generic;
  DialectType write = DialectType::Generic;
  // A "tree" case read with no dialect ("none"; `read` is then generic for
  // the round trips).
  bool without_dialect = false;
  std::string level;
  std::string sql;
  CaseOutcome expected;
};

// A case shown by its file, line and name (a failing test's parameter).
void PrintTo(const SqlCase& c, std::ostream* os);

// Every case of the `*.txt` files of `dir`, in file-name order. What cannot
// be read as a case (a bad field, a duplicate name, a case without an
// outcome) is added to `problems` as "file:line: what".
std::vector<SqlCase> read_case_files(const std::filesystem::path& dir, std::vector<std::string>& problems);

// The folder of the case files: tests/data/cases.
std::filesystem::path case_file_dir();

// The one expression of `sql` read as the "tree" case `c` reads its SQL.
Result<Expression> read_case_expression(const SqlCase& c, std::string_view sql);

// What the build gives for `c` today.
CaseOutcome run_case(const SqlCase& c);

// The outcome as the lines of a case file ("=> ...", "!! ...", ".. ...",
// "trace: ...").
std::vector<std::string> outcome_lines(const CaseOutcome& outcome);

// Rewrites the outcome lines of every case of `file` with what the build
// gives now, keeping everything else of the file as it is. Returns the
// number of cases whose outcome changed.
std::size_t regenerate_case_file(const std::filesystem::path& file);

}  // namespace tarnwick::test_support
