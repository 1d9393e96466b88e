// Plain-data throughput: the SELECT corpus parsed once, then each tree
// written as a JSON value (and, in the second benchmark, printed), and the
// values written once read back into trees (third benchmark). Reported as
// MB/s of SQL source and trees per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ast_json/reader.h"
#include "ast_json/writer.h"
#include "parser/parse.h"
#include "select_corpus.h"

namespace tarnwick {
namespace {

struct Trees {
  std::vector<Expression> trees;
  std::size_t source_bytes = 0;
};

const Trees& corpus_trees() {
  static const Trees trees = [] {
    Trees t;
    for (const auto& sql : bench::load_select_corpus()) {
      auto parsed = parse_one_sql(sql, DialectType::Generic);
      if (!parsed) continue;
      t.trees.push_back(std::move(parsed.value()));
      t.source_bytes += sql.size();
    }
    return t;
  }();
  return trees;
}

void report(benchmark::State& state, const Trees& t) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.source_bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * t.trees.size()));
}

void BM_PlainDataValue(benchmark::State& state) {
  const auto& t = corpus_trees();
  for (auto _ : state) {
    for (const auto& tree : t.trees) {
      auto value = ast_json::serialize_expression(tree);
      benchmark::DoNotOptimize(value);
    }
  }
  report(state, t);
}
BENCHMARK(BM_PlainDataValue)->Unit(benchmark::kMillisecond);

void BM_PlainDataText(benchmark::State& state) {
  const auto& t = corpus_trees();
  for (auto _ : state) {
    for (const auto& tree : t.trees) {
      auto value = ast_json::serialize_expression(tree);
      if (value) benchmark::DoNotOptimize(value.value().dump());
    }
  }
  report(state, t);
}
BENCHMARK(BM_PlainDataText)->Unit(benchmark::kMillisecond);

void BM_PlainDataRead(benchmark::State& state) {
  const auto& t = corpus_trees();
  std::vector<ast_json::JsonValue> values;
  for (const auto& tree : t.trees) {
    auto value = ast_json::serialize_expression(tree);
    if (value) values.push_back(std::move(value.value()));
  }
  for (auto _ : state) {
    for (const auto& value : values) {
      auto tree = ast_json::deserialize_expression(value);
      benchmark::DoNotOptimize(tree);
    }
  }
  report(state, t);
}
BENCHMARK(BM_PlainDataRead)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick
