// Parse and tokenize speed on the shared SELECT corpus (Spider and Gretel,
// about 6,400 statements, generic dialect, one statement per call).
//
//   BM_SelectParse            ns per statement ("per_stmt"), MB/s
//   BM_SelectTokenize         tokenize MB/s, one statement per line
//   BM_SelectParseThreads/N   the same parse work on N threads at once
//                             (each thread parses the whole corpus);
//                             statements per second over all threads
//
// Allocations and bytes kept per tree are counted by the separate program
// tarnwick_bench_memory (bench/memory/), whose counting allocator would
// otherwise slow these timings.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "dialects/mod.h"
#include "parser/parse.h"
#include "select_corpus.h"
#include "tokens/tokenizer.h"

namespace tarnwick {
namespace {

const std::vector<std::string>& corpus() {
  static const std::vector<std::string> statements = bench::load_select_corpus();
  return statements;
}

void report(benchmark::State& state, std::size_t statements, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * statements));
  state.counters["statements"] = static_cast<double>(statements);
  // Seconds per statement (shown as e.g. "5.1u" = 5.1 microseconds).
  state.counters["per_stmt"] =
      benchmark::Counter(static_cast<double>(statements),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void parse_all(benchmark::State& state) {
  const auto& statements = corpus();
  std::size_t failed = 0;
  for (auto _ : state) {
    failed = 0;
    for (const auto& sql : statements) {
      auto r = parse_sql(sql, DialectType::Generic);
      if (!r.ok()) ++failed;
      benchmark::DoNotOptimize(r);
    }
  }
  report(state, statements.size(), bench::total_bytes(statements));
  state.counters["failed"] = static_cast<double>(failed);
}

void BM_SelectParse(benchmark::State& state) { parse_all(state); }
BENCHMARK(BM_SelectParse)->Unit(benchmark::kMillisecond);

void BM_SelectParseThreads(benchmark::State& state) { parse_all(state); }
BENCHMARK(BM_SelectParseThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->ThreadRange(1, 16);

void BM_SelectTokenize(benchmark::State& state) {
  const Dialect& dialect = dialect_for_type(DialectType::Generic);
  std::vector<SharedText> texts;
  for (const auto& sql : corpus()) texts.push_back(std::make_shared<const std::string>(sql));
  for (auto _ : state) {
    for (const auto& text : texts) {
      auto r = tokenize_source(dialect, text);
      if (!r.ok()) {
        state.SkipWithError(r.error().to_string().c_str());
        return;
      }
      benchmark::DoNotOptimize(r);
    }
  }
  report(state, texts.size(), bench::total_bytes(corpus()));
}
BENCHMARK(BM_SelectTokenize)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick
