// Parse throughput (MB/s): tokenizing and parsing whole queries into trees.
//
// Data:
//   tests/data/parser_corpus/<dialect>.sql  the query corpus of the parser
//                                           tests (analytics queries with
//                                           CTEs, windows, grouping sets and
//                                           joins in 15 dialects)
//   tests/data/spider_select.txt            Spider queries, one per line (sqlite)
//   tests/data/gretel_select.txt            Gretel SELECT queries, one per line
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

// Two loaders turn corpus files into lists of statements, each paired with the dialect it is
// parsed in, and one shared loop times a parse of the whole list per iteration. Each benchmark
// holds its list in a function-local static, so the files are read on its first call, before the
// timed loop starts, and reused on later calls.
struct Query {
  DialectType dialect;
  std::string sql;
};

// A file that cannot be opened yields an empty list, since the first getline fails.
std::vector<Query> load_lines(const std::string& name, DialectType dialect) {
  std::ifstream in(std::string(TW_CORPUS_DIR) + "/" + name);
  std::vector<Query> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) out.push_back({dialect, line});
  }
  return out;
}

// The entries of the parser corpus: "-- query:" headers, then the query.
std::vector<Query> load_parser_corpus() {
  std::vector<Query> out;
  const std::filesystem::path dir = std::filesystem::path(TW_CORPUS_DIR) / "parser_corpus";
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // With the error code, a directory that cannot be opened gives an empty range instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".sql") files.push_back(entry.path());
  }
  // Directory iteration order is unspecified; sorting keeps the parse order the same from run to
  // run.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    auto dialect = parse_dialect_name(path.stem().string());
    if (!dialect.ok()) continue;
    std::ifstream in(path);
    std::string line;
    // Reset per file, so text before a file's first header is dropped.
    Query* current = nullptr;
    while (std::getline(in, line)) {
      if (line.rfind("-- query:", 0) == 0) {
        out.push_back({*dialect, {}});
        // push_back may move the elements, so the pointer is taken again after each one.
        current = &out.back();
      } else if (current && line.rfind("--", 0) != 0) {
        // getline strips the newline, so it is put back to keep tokens on adjacent lines apart.
        current->sql += line;
        current->sql += '\n';
      }
    }
  }
  return out;
}

void run(benchmark::State& state, const std::vector<Query>& queries) {
  std::size_t bytes = 0;
  for (const auto& q : queries) bytes += q.sql.size();
  std::size_t failed = 0;
  for (auto _ : state) {
    // Restarted each pass, so the counter reports the failures of one pass, not their sum.
    failed = 0;
    for (const auto& q : queries) {
      auto r = parse_sql(q.sql, q.dialect);
      if (!r.ok()) ++failed;
      benchmark::DoNotOptimize(r);
    }
  }
  // Failed queries count too: 10 iterations over queries of 100 and 50 bytes report 1500 bytes and
  // 20 items.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * queries.size()));
  state.counters["queries"] = static_cast<double>(queries.size());
  state.counters["failed"] = static_cast<double>(failed);
}

void BM_ParseCorpus(benchmark::State& state) {
  static const std::vector<Query> queries = load_parser_corpus();
  run(state, queries);
}
BENCHMARK(BM_ParseCorpus)->Unit(benchmark::kMillisecond);

void BM_ParseSpiderSelect(benchmark::State& state) {
  static const std::vector<Query> queries = load_lines("spider_select.txt", DialectType::SQLite);
  run(state, queries);
}
BENCHMARK(BM_ParseSpiderSelect)->Unit(benchmark::kMillisecond);

void BM_ParseGretelSelect(benchmark::State& state) {
  static const std::vector<Query> queries = load_lines("gretel_select.txt", DialectType::Generic);
  run(state, queries);
}
BENCHMARK(BM_ParseGretelSelect)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick
