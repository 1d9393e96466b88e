// Transpile speed beside parse and parse + generate, per statement, on the
// shared SELECT corpus (Spider and Gretel, tests/data), in one run:
//
//   BM_TranspileCorpus/parse              parse_sql, generic
//   BM_TranspileCorpus/parse_generate     parse_sql + generate_sql_with_options,
//                                         generic to generic
//   BM_TranspileCorpus/generic_generic    transpile_sql generic -> generic
//   BM_TranspileCorpus/postgres_tsql      transpile_sql postgresql -> tsql
//   BM_TranspileCorpus/duckdb_snowflake   transpile_sql duckdb -> snowflake
//   BM_TranspileCorpus/<pair>_parse_generate  the pair's parse and generation
//                                         alone (no passes), for comparison
//
// Every measure runs over the same statements: those that parse and write
// in all three pairs (the rest are counted in "left_out"), each through the
// library entry a caller uses, with the default options (unsupported level
// warn). "per_stmt" is the time per statement; compare each transpile with
// parse_generate.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "dialects/mod.h"
#include "entries/entries.h"
#include "entries/transpile.h"
#include "generator/core/generator.h"
#include "select_corpus.h"

namespace tarnwick {
namespace {

using D = DialectType;

struct Pair {
  D read;
  D write;
};
constexpr Pair kPairs[] = {{D::Generic, D::Generic}, {D::PostgreSQL, D::TSQL}, {D::DuckDB, D::Snowflake}};

struct TranspileCorpus {
  std::vector<std::string> sql;
  std::size_t left_out = 0;
};

bool transpiles(const std::string& sql, Pair pair) {
  return transpile_sql(dialect_of_type(pair.read), sql, dialect_of_type(pair.write), TranspileOptions{}).ok();
}

const TranspileCorpus& corpus() {
  static const TranspileCorpus c = [] {
    TranspileCorpus out;
    for (auto& sql : bench::load_select_corpus()) {
      bool all = true;
      for (const Pair& pair : kPairs) all = all && transpiles(sql, pair);
      if (all) {
        out.sql.push_back(std::move(sql));
      } else {
        ++out.left_out;
      }
    }
    return out;
  }();
  return c;
}

void per_statement(benchmark::State& state) {
  const TranspileCorpus& c = corpus();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench::total_bytes(c.sql)));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * c.sql.size()));
  state.counters["statements"] = static_cast<double>(c.sql.size());
  state.counters["left_out"] = static_cast<double>(c.left_out);
  state.counters["per_stmt"] =
      benchmark::Counter(static_cast<double>(c.sql.size()),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TranspileCorpus_parse(benchmark::State& state) {
  const TranspileCorpus& c = corpus();
  const Dialect generic = dialect_of_type(D::Generic);
  const ComplexityGuardOptions limits;
  for (auto _ : state) {
    for (const std::string& sql : c.sql) {
      auto trees = parse_sql(generic, sql, limits);
      benchmark::DoNotOptimize(trees);
    }
  }
  per_statement(state);
}

void BM_TranspileCorpus_parse_generate(benchmark::State& state) {
  const TranspileCorpus& c = corpus();
  const Dialect generic = dialect_of_type(D::Generic);
  const TranspileOptions options;
  for (auto _ : state) {
    for (const std::string& sql : c.sql) {
      auto trees = parse_sql(generic, sql, options.limits);
      if (!trees.ok()) continue;
      for (const Expression& tree : *trees) {
        auto text = generate_sql_with_options(generic, tree, D::Generic, options);
        benchmark::DoNotOptimize(text);
      }
    }
  }
  per_statement(state);
}

// Parse in the read dialect and generate for the write dialect, without the
// passes: what a pair's transpile costs beyond its passes.
template <D Read, D Write>
void BM_TranspileCorpus_pair_parse_generate(benchmark::State& state) {
  const TranspileCorpus& c = corpus();
  const Dialect read = dialect_of_type(Read);
  const Dialect write = dialect_of_type(Write);
  const TranspileOptions options;
  for (auto _ : state) {
    for (const std::string& sql : c.sql) {
      auto trees = parse_sql(read, sql, options.limits);
      if (!trees.ok()) continue;
      for (const Expression& tree : *trees) {
        auto text = generate_sql_with_options(write, tree, Read, options);
        benchmark::DoNotOptimize(text);
      }
    }
  }
  per_statement(state);
}

template <D Read, D Write>
void BM_TranspileCorpus_pair(benchmark::State& state) {
  const TranspileCorpus& c = corpus();
  const Dialect read = dialect_of_type(Read);
  const Dialect write = dialect_of_type(Write);
  const TranspileOptions options;
  for (auto _ : state) {
    for (const std::string& sql : c.sql) {
      auto texts = transpile_sql(read, sql, write, options);
      benchmark::DoNotOptimize(texts);
    }
  }
  per_statement(state);
}

BENCHMARK(BM_TranspileCorpus_parse)->Name("BM_TranspileCorpus/parse")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranspileCorpus_parse_generate)
    ->Name("BM_TranspileCorpus/parse_generate")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranspileCorpus_pair<D::Generic, D::Generic>)
    ->Name("BM_TranspileCorpus/generic_generic")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranspileCorpus_pair<D::PostgreSQL, D::TSQL>)
    ->Name("BM_TranspileCorpus/postgres_tsql")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranspileCorpus_pair<D::DuckDB, D::Snowflake>)
    ->Name("BM_TranspileCorpus/duckdb_snowflake")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranspileCorpus_pair_parse_generate<D::PostgreSQL, D::TSQL>)
    ->Name("BM_TranspileCorpus/postgres_tsql_parse_generate")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranspileCorpus_pair_parse_generate<D::DuckDB, D::Snowflake>)
    ->Name("BM_TranspileCorpus/duckdb_snowflake_parse_generate")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick
