// Tokenizer throughput (MB/s) on realistic queries.
//
// Data, one query per line (the Spider and Gretel corpora are the tests'
// copies in tests/data, the rest is in bench/data):
//   spider_select.txt   Spider queries (sqlite)
//   gretel_select.txt   Gretel SELECT queries (generic)
//   gretel_insert.txt, gretel_update.txt, gretel_delete.txt
//                       Gretel DML statements (generic): the first 300 of each
//   dialects.txt        "<dialect>\t<query>" lines in several dialects
//   non_ascii.txt       queries with non-ASCII strings, names and comments
//   third_non_ascii.txt a fifth of the corpus, a third of whose lines hold
//                       names, quoted names, strings and comments past ASCII
//                       (written by make_third_non_ascii.py)
//   third_ascii.txt     the same lines with the same tokens, left ASCII
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dialects/mod.h"
#include "tokens/tokenizer.h"

namespace tarnwick {
namespace {

struct Query {
  Dialect dialect;
  SharedText text;
};

// The Spider and Gretel corpora from the tests' copies, every other file
// from bench/data.
std::vector<std::string> read_lines(const std::string& name) {
  const bool shared = name == "spider_select.txt" || name.starts_with("gretel_");
  std::ifstream in(std::string(shared ? TW_CORPUS_DIR : TW_BENCH_DATA_DIR) + "/" + name);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Gretel's INSERT, UPDATE and DELETE statements: the first 300 of each
// corpus.
std::vector<std::string> dml_lines() {
  std::vector<std::string> out;
  for (const char* name : {"gretel_insert.txt", "gretel_update.txt", "gretel_delete.txt"}) {
    std::vector<std::string> lines = read_lines(name);
    if (lines.size() > 300) lines.resize(300);
    for (auto& line : lines) out.push_back(std::move(line));
  }
  return out;
}

std::vector<std::string> corpus_lines(const std::string& name) {
  return name == "gretel_dml" ? dml_lines() : read_lines(name);
}

std::vector<Query> load(const std::string& name, DialectType dialect) {
  std::vector<Query> out;
  for (auto& line : corpus_lines(name)) {
    out.push_back({dialect_for_type(dialect), std::make_shared<const std::string>(std::move(line))});
  }
  return out;
}

// Realistic ASCII mix: Spider (sqlite), Gretel (generic) and the dialect samples.
const std::vector<Query>& ascii_queries() {
  static const std::vector<Query> queries = [] {
    std::vector<Query> q = load("spider_select.txt", DialectType::SQLite);
    for (const char* name : {"gretel_select.txt", "gretel_dml"}) {
      for (auto& x : load(name, DialectType::Generic)) q.push_back(std::move(x));
    }
    for (auto& line : read_lines("dialects.txt")) {
      const auto tab = line.find('\t');
      auto d = lookup_dialect(line.substr(0, tab));
      if (!d) continue;
      q.push_back({*d, std::make_shared<const std::string>(line.substr(tab + 1))});
    }
    return q;
  }();
  return queries;
}

const std::vector<Query>& non_ascii_queries() {
  static const std::vector<Query> queries = load("non_ascii.txt", DialectType::PostgreSQL);
  return queries;
}

const std::vector<Query>& third_non_ascii_queries() {
  static const std::vector<Query> queries = load("third_non_ascii.txt", DialectType::Generic);
  return queries;
}

const std::vector<Query>& third_ascii_queries() {
  static const std::vector<Query> queries = load("third_ascii.txt", DialectType::Generic);
  return queries;
}

// The lines of `queries` as one text, one a line.
std::vector<Query> as_script(const std::vector<Query>& queries) {
  std::string script;
  for (const auto& q : queries) {
    script += *q.text;
    script += '\n';
  }
  return {{dialect_for_type(DialectType::Generic), std::make_shared<const std::string>(std::move(script))}};
}

std::size_t total_bytes(const std::vector<Query>& queries) {
  std::size_t n = 0;
  for (const auto& q : queries) n += q.text->size();
  return n;
}

// The parser road: one call per statement, range tokens into the shared text.
void run_source(benchmark::State& state, const std::vector<Query>& queries) {
  const std::size_t bytes = total_bytes(queries);
  std::size_t tokens = 0;
  for (auto _ : state) {
    for (const auto& q : queries) {
      auto r = tokenize_source(q.dialect, q.text);
      if (!r.ok()) {
        state.SkipWithError(r.error().to_string().c_str());
        return;
      }
      tokens += r->tokens.size();
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}

// Every other caller: tokens own their text.
void run_sql(benchmark::State& state, const std::vector<Query>& queries) {
  const std::size_t bytes = total_bytes(queries);
  for (auto _ : state) {
    for (const auto& q : queries) {
      auto r = tokenize_sql(q.dialect, *q.text);
      if (!r.ok()) {
        state.SkipWithError(r.error().to_string().c_str());
        return;
      }
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_TokenizeSource_Ascii(benchmark::State& state) { run_source(state, ascii_queries()); }
void BM_TokenizeSql_Ascii(benchmark::State& state) { run_sql(state, ascii_queries()); }
void BM_TokenizeSource_NonAscii(benchmark::State& state) { run_source(state, non_ascii_queries()); }
void BM_TokenizeSql_NonAscii(benchmark::State& state) { run_sql(state, non_ascii_queries()); }

// The Spider and Gretel queries as one script. The few lines with bytes
// past ASCII are left out: one such byte sends the whole script through the
// decoded-character scanner.
void BM_TokenizeSource_AsciiScript(benchmark::State& state) {
  std::string script;
  for (const char* name : {"spider_select.txt", "gretel_select.txt", "gretel_dml"}) {
    for (const auto& line : corpus_lines(name)) {
      if (!is_ascii_text(line)) continue;
      script += line;
      script += ";\n";
    }
  }
  const std::vector<Query> one = {
      {dialect_for_type(DialectType::Generic), std::make_shared<const std::string>(script)}};
  run_source(state, one);
}

// A third of the lines past ASCII against the same tokens in ASCII: the
// ratio of the two is the price of the characters alone.
void BM_TokenizeSource_ThirdNonAscii(benchmark::State& state) {
  run_source(state, third_non_ascii_queries());
}
void BM_TokenizeSource_ThirdAscii(benchmark::State& state) { run_source(state, third_ascii_queries()); }
void BM_TokenizeSource_ThirdNonAsciiScript(benchmark::State& state) {
  static const std::vector<Query> script = as_script(third_non_ascii_queries());
  run_source(state, script);
}
void BM_TokenizeSource_ThirdAsciiScript(benchmark::State& state) {
  static const std::vector<Query> script = as_script(third_ascii_queries());
  run_source(state, script);
}

BENCHMARK(BM_TokenizeSource_Ascii);
BENCHMARK(BM_TokenizeSql_Ascii);
BENCHMARK(BM_TokenizeSource_AsciiScript);
BENCHMARK(BM_TokenizeSource_NonAscii);
BENCHMARK(BM_TokenizeSql_NonAscii);
BENCHMARK(BM_TokenizeSource_ThirdAscii);
BENCHMARK(BM_TokenizeSource_ThirdNonAscii);
BENCHMARK(BM_TokenizeSource_ThirdAsciiScript);
BENCHMARK(BM_TokenizeSource_ThirdNonAsciiScript);

}  // namespace
}  // namespace tarnwick

// The benchmark executable's entry point (one per executable: the other
// benchmark files of the project only register benchmarks).
BENCHMARK_MAIN();
