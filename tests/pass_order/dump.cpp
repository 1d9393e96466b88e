// What the transpiles do with the case files and the corpora, one line per
// case and per statement and target, for a comparison of two builds of the
// pass registry: rows that no constraint orders are taken by name in one,
// by name backwards in the other (passes/gen_registry.py --ties-reversed),
// and both must give the same lines (tests/pass_order/compare_ties.py).
//
//     tarnwick_pass_order_dump [--trace]
//
// Each case gives its outcome lines (with its trace where it has one); each
// statement of the corpora, read in its dialect, its texts or error and its
// notes under warn for every target. With --trace, every case and statement
// also gives the rows that changed it, to find, where two orders differ, the
// rows that made the difference.
#include <cstddef>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "entries/entries.h"
#include "entries/transpile.h"
#include "support/case_files.h"
#include "support/parallel.h"
#include "support/roundtrip.h"
#include "transforms/change_trace.h"

namespace tarnwick {
namespace {

namespace ts = test_support;

const std::filesystem::path kData = TW_TEST_DATA_DIR;

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += " \\n ";
    out += line;
  }
  return out;
}

std::vector<std::string> case_lines(bool traced) {
  std::vector<std::string> problems;
  std::vector<ts::SqlCase> cases = ts::read_case_files(ts::case_file_dir(), problems);
  std::vector<std::string> out(cases.size());
  ts::for_each_shard(cases.size(), ts::shard_count(), [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      ts::SqlCase c = cases[i];
      if (traced && !c.expected.trace && c.level != "generate") c.expected.trace = std::vector<std::string>{};
      out[i] = c.area + "_" + c.name + " | " + joined(ts::outcome_lines(ts::run_case(c)));
    }
  });
  for (const std::string& problem : problems) out.push_back("problem | " + problem);
  return out;
}

std::vector<ts::CorpusStatement> corpus_statements() {
  std::vector<ts::CorpusStatement> all = ts::read_marked_corpus(kData / "parser_corpus", "-- query:");
  const auto append = [&](std::vector<ts::CorpusStatement> part) {
    for (ts::CorpusStatement& s : part) all.push_back(std::move(s));
  };
  append(ts::read_marked_corpus(kData / "statement_corpus", "-- stmt:"));
  append(ts::read_marked_corpus(kData / "merge_index_corpus", "-- stmt:"));
  append(ts::read_line_corpus(kData / "ddl_corpus"));
  const std::pair<const char*, DialectType> shared[] = {{"spider_select.txt", DialectType::SQLite},
                                                        {"gretel_select.txt", DialectType::Generic},
                                                        {"gretel_insert.txt", DialectType::Generic},
                                                        {"gretel_update.txt", DialectType::Generic},
                                                        {"gretel_delete.txt", DialectType::Generic}};
  for (const auto& [file, dialect] : shared) {
    for (std::string& line : ts::read_lines(kData / file))
      all.push_back(ts::CorpusStatement{dialect, std::move(line)});
  }
  return all;
}

std::vector<std::string> corpus_lines(bool traced) {
  const std::vector<ts::CorpusStatement> statements = corpus_statements();
  std::vector<std::string> out(statements.size());
  TranspileOptions options;
  options.unsupported_level = ErrorLevel::Warn;
  ts::for_each_shard(
      statements.size(), ts::shard_count(), [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
          const ts::CorpusStatement& s = statements[i];
          const Dialect read = dialect_of_type(s.dialect);
          std::string line = std::string(dialect_name(s.dialect)) + " | " + s.sql;
          for (std::size_t t = 0; t < kDialectCount; ++t) {
            std::vector<std::string> notes;
            ChangeTrace trace;
            const auto target = static_cast<DialectType>(t);
            Result<std::vector<std::string>> texts = transpile_sql(
                read, s.sql, dialect_of_type(target), options, &notes, traced ? &trace : nullptr);
            line += "\n  " + std::string(dialect_name(target)) + ": ";
            line += texts.ok() ? joined(*texts) : "!! " + texts.error().message;
            if (!notes.empty()) line += " ## " + joined(notes);
            for (const std::vector<std::string>& rows : trace.statements) line += " @@ " + joined(rows);
          }
          out[i] = std::move(line);
        }
      });
  return out;
}

}  // namespace
}  // namespace tarnwick

int main(int argc, char** argv) {
  const bool traced = argc > 1 && std::string(argv[1]) == "--trace";
  for (const std::string& line : tarnwick::case_lines(traced)) std::cout << line << '\n';
  for (const std::string& line : tarnwick::corpus_lines(traced)) std::cout << line << '\n';
  return 0;
}
