// The corpus round-trip driver shared by the generator's round-trip tests:
// a statement read in a dialect is written for that dialect and read again;
// the two trees must be equal (source positions and the declared spellings
// of `spellings_left_aside` aside), and writing the re-read tree must give
// the same text again (the text is a fixpoint).
//
// Outcomes are counted: statements the dialect does not read are skipped;
// every other statement either round-trips or gives a difference of one
// kind: "writer missing" (it meets a node kind whose writer is not built
// yet: the generator's "no SQL writer for X nodes yet" error), "generate
// fails" (any other generation error), "re-parse fails" (the text written
// does not read back), "tree differs" (it reads back as another tree) or
// "not a fixpoint" (writing the re-read tree gives another text). Each
// difference keeps the text written and where the trees part.
// `check_against_record` compares the differences of a corpus with its
// record of known differences (tests/data/records/, see support/records.h):
// a new one fails, a fixed one asks for the record to be rewritten, and the
// number of statements that wait for a writer is capped.
//
// Corpus readers: files of entries that start at a marker line ("-- query:",
// "-- stmt:") and run to the next one, files of one statement a line after
// comment lines, and plain one-statement-a-line files; the dialect of a
// corpus file is its file name's stem.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "expressions/expression.h"

namespace tarnwick::test_support {

struct CorpusStatement {
  DialectType dialect = DialectType::Generic;
  std::string sql;
};

// The entries of every `<dialect>.sql` file of `dir`, in file-name order:
// each entry starts at a line beginning with `marker` and holds the lines up
// to the next entry that are not comment lines ("--"), without the final
// blanks and ";".
std::vector<CorpusStatement> read_marked_corpus(const std::filesystem::path& dir, std::string_view marker);

// The statements of every `<dialect>.sql` file of `dir`: each line that is
// neither empty nor a comment line is one statement.
std::vector<CorpusStatement> read_line_corpus(const std::filesystem::path& dir);

// The non-empty lines of one file, each one statement.
std::vector<std::string> read_lines(const std::filesystem::path& file);

struct RoundTripDifference {
  std::string kind;  // "writer missing", "tree differs", ... (see above)
  DialectType dialect = DialectType::Generic;
  std::string sql;
  std::string detail;  // the text written and where it parts, for a reader
};

struct RoundTripOutcome {
  std::size_t statements = 0;     // read by their dialect
  std::size_t round_tripped = 0;  // equal tree and stable text
  // Of those, the statements whose trees are equal with the written forms
  // kept too (only positions and the AS flag left aside): a
  // figure for the report, not checked.
  std::size_t written_forms_kept = 0;
  std::size_t writer_missing = 0;
  std::map<std::string, std::size_t> missing_by_message;
  std::vector<RoundTripDifference> differences;
  // Round-tripped statements and differences by root kind name, for the
  // report.
  std::map<std::string, std::size_t> round_tripped_by_kind;
  std::map<std::string, std::size_t> differences_by_kind;
};

// Round-trips one statement of `dialect` into `out`.
void round_trip(std::string_view sql, DialectType dialect, RoundTripOutcome& out);

// Round-trips `sql` in every dialect.
void round_trip_in_every_dialect(std::string_view sql, RoundTripOutcome& out);

// The spellings the round trip leaves aside: each entry is a pair of forms
// that mean the same where it applies (`why`). The comparison resets
// nothing else (source positions aside, which are no SQL). Each entry has
// a pair of statements it treats as equal and a near pair it must tell
// apart in GeneratorQueriesRoundTrip.SpellingsLeftAside, and, where an
// engine here reads the dialect, a harness case that the two forms return
// the same rows (tests/engines/cases/round_trip_spellings.txt).
struct SpellingLeftAside {
  std::string_view name;
  std::string_view why;
};
std::span<const SpellingLeftAside> spellings_left_aside();

// Whether two trees are equal once source positions and the spellings of
// `spellings_left_aside` are left aside. Without a target only the
// spellings every target shares are reset; with the target the text was
// written for, also what that target forces (its reserved names quoted,
// its booleans, interval strings, GET_PATH, character type names and
// negated IS NULL, and its call-name case where it folds call names).
bool equal_round_tripped(const Expression& a, const Expression& b,
                         std::optional<DialectType> target = std::nullopt);

// Where the field dumps of two normalised trees part, with some context
// before.
std::string first_difference(const Expression& a, const Expression& b,
                             std::optional<DialectType> target = std::nullopt);

// Prints the figures of `o` and checks its differences against the record
// tests/data/records/<record> (or rewrites it when recording): every
// difference is an entry "kind, dialect, statement"; the number of
// statements read is an exact figure and `writer_missing` a cap. `title`
// names the corpus in the record's first line.
void check_against_record(std::string_view record, std::string_view title, const RoundTripOutcome& o);

}  // namespace tarnwick::test_support
