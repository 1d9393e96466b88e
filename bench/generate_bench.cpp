// Generation throughput: MB/s of SQL written and expressions per second.
//
//   BM_SelectCorpusParse      parse ns per statement ("per_stmt") of the
//                             shared SELECT corpus (Spider and Gretel,
//                             generic dialect)
//   BM_SelectCorpusGenerate   generate ns per statement of the same parsed
//                             trees, one reused generator and buffer
//   BM_SelectCorpusWriters    the same without the AST size and depth check
//                             that every generation makes first: the
//                             query writers alone
//   BM_SelectCorpusRoundTrip  parse and generate together: statements per
//                             second of a whole parse + generate
//
// Data: the queries of tests/data/parser_corpus (15 dialects) and the
// Spider queries of tests/data/spider_select.txt, parsed once. Until every
// query kind has a writer, the benchmark generates the largest sub-trees
// that the generator writes today (projections, conditions, join keys,
// ordering keys ...), each for its own dialect, in one reused generator
// per dialect, as a transpile of many statements would.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "generator/core/generator.h"
#include "parser/parse.h"
#include "select_corpus.h"

namespace tarnwick {
namespace {

struct Corpus {
  std::vector<std::vector<Expression>> statements;  // keeps the trees alive
  std::vector<std::pair<DialectType, const Expression*>> items;
  std::size_t output_bytes = 0;
};

std::vector<std::pair<DialectType, std::string>> load_queries() {
  std::vector<std::pair<DialectType, std::string>> out;
  const std::filesystem::path root = std::filesystem::path(TW_CORPUS_DIR) / ".." / "..";
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator(root / "tests" / "data" / "parser_corpus", ec)) {
    if (entry.path().extension() == ".sql") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    auto dialect = parse_dialect_name(path.stem().string());
    if (!dialect.ok()) continue;
    std::ifstream in(path);
    std::string line;
    bool open = false;
    while (std::getline(in, line)) {
      if (line.rfind("-- query:", 0) == 0) {
        out.emplace_back(*dialect, std::string());
        open = true;
      } else if (open && line.rfind("--", 0) != 0) {
        out.back().second += line;
        out.back().second += '\n';
      }
    }
  }
  std::ifstream spider(std::string(TW_CORPUS_DIR) + "/spider_select.txt");
  std::string line;
  while (std::getline(spider, line)) {
    if (!line.empty()) out.emplace_back(DialectType::SQLite, line);
  }
  return out;
}

const Corpus& corpus() {
  static const Corpus c = [] {
    Corpus out;
    for (auto& [dialect, sql] : load_queries()) {
      auto parsed = parse_sql(sql, dialect);
      if (!parsed.ok()) continue;
      out.statements.push_back(std::move(*parsed));
      const Dialect d = dialect_for_type(dialect);
      for (const Expression& root : out.statements.back()) {
        std::vector<const Expression*> work{&root};
        while (!work.empty()) {
          const Expression* e = work.back();
          work.pop_back();
          auto text = generate_sql(d, *e);
          if (text.ok()) {
            out.items.emplace_back(dialect, e);
            out.output_bytes += text->size();
          } else {
            collect_children(*e, work);
          }
        }
      }
    }
    return out;
  }();
  return c;
}

void BM_GenerateCorpusExpressions(benchmark::State& state) {
  const Corpus& c = corpus();
  std::map<DialectType, std::unique_ptr<Generator>> generators;
  for (const auto& [dialect, e] : c.items) {
    if (!generators.count(dialect)) {
      generators.emplace(dialect, std::make_unique<Generator>(dialect_for_type(dialect).settings));
    }
  }
  std::size_t failed = 0;
  for (auto _ : state) {
    failed = 0;
    for (const auto& [dialect, e] : c.items) {
      Generator& g = *generators[dialect];
      auto r = generate_statement(g, *e);
      if (!r.ok()) ++failed;
      benchmark::DoNotOptimize(r);
      // Give the buffer back so the next statement reuses its storage.
      if (r.ok()) g.output = std::move(*r);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.output_bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * c.items.size()));
  state.counters["expressions"] = static_cast<double>(c.items.size());
  state.counters["failed"] = static_cast<double>(failed);
}
BENCHMARK(BM_GenerateCorpusExpressions)->Unit(benchmark::kMillisecond);

// The shared SELECT corpus, parsed once; statements whose generation fails
// (writers of some function kinds are not built yet) are left out of every
// measure, so parse and generate are timed over the same statements.
struct SelectCorpus {
  std::vector<std::string> sql;
  std::vector<Expression> trees;
  std::size_t output_bytes = 0;
  std::size_t left_out = 0;
};

const SelectCorpus& select_corpus() {
  static const SelectCorpus c = [] {
    SelectCorpus out;
    const Dialect d = dialect_for_type(DialectType::Generic);
    for (auto& sql : bench::load_select_corpus()) {
      auto tree = parse_one_sql(sql, DialectType::Generic);
      if (!tree.ok()) {
        ++out.left_out;
        continue;
      }
      auto text = generate_sql(d, *tree);
      if (!text.ok()) {
        ++out.left_out;
        continue;
      }
      out.output_bytes += text->size();
      out.sql.push_back(std::move(sql));
      out.trees.push_back(std::move(*tree));
    }
    return out;
  }();
  return c;
}

void per_statement(benchmark::State& state, std::size_t statements, std::size_t bytes) {
  const SelectCorpus& c = select_corpus();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * statements));
  state.counters["statements"] = static_cast<double>(statements);
  state.counters["left_out"] = static_cast<double>(c.left_out);
  state.counters["per_stmt"] =
      benchmark::Counter(static_cast<double>(statements),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SelectCorpusParse(benchmark::State& state) {
  const SelectCorpus& c = select_corpus();
  for (auto _ : state) {
    for (const auto& sql : c.sql) {
      auto r = parse_one_sql(sql, DialectType::Generic);
      benchmark::DoNotOptimize(r);
    }
  }
  per_statement(state, c.sql.size(), bench::total_bytes(c.sql));
}
BENCHMARK(BM_SelectCorpusParse)->Unit(benchmark::kMillisecond);

void BM_SelectCorpusGenerate(benchmark::State& state) {
  const SelectCorpus& c = select_corpus();
  Generator g(dialect_for_type(DialectType::Generic).settings);
  for (auto _ : state) {
    for (const Expression& tree : c.trees) {
      auto r = generate_statement(g, tree);
      benchmark::DoNotOptimize(r);
      // Give the buffer back so the next statement reuses its storage.
      if (r.ok()) g.output = std::move(*r);
    }
  }
  per_statement(state, c.trees.size(), c.output_bytes);
}
BENCHMARK(BM_SelectCorpusGenerate)->Unit(benchmark::kMillisecond);

void BM_SelectCorpusWriters(benchmark::State& state) {
  const SelectCorpus& c = select_corpus();
  DialectSettings settings = *dialect_for_type(DialectType::Generic).settings;
  settings.max_ast_nodes.reset();
  settings.max_ast_depth.reset();
  Generator g(std::make_shared<const DialectSettings>(settings));
  for (auto _ : state) {
    for (const Expression& tree : c.trees) {
      auto r = generate_statement(g, tree);
      benchmark::DoNotOptimize(r);
      if (r.ok()) g.output = std::move(*r);
    }
  }
  per_statement(state, c.trees.size(), c.output_bytes);
}
BENCHMARK(BM_SelectCorpusWriters)->Unit(benchmark::kMillisecond);

void BM_SelectCorpusRoundTrip(benchmark::State& state) {
  const SelectCorpus& c = select_corpus();
  Generator g(dialect_for_type(DialectType::Generic).settings);
  for (auto _ : state) {
    for (const auto& sql : c.sql) {
      auto tree = parse_one_sql(sql, DialectType::Generic);
      if (!tree.ok()) continue;
      auto r = generate_statement(g, *tree);
      benchmark::DoNotOptimize(r);
      if (r.ok()) g.output = std::move(*r);
    }
  }
  per_statement(state, c.sql.size(), bench::total_bytes(c.sql));
}
BENCHMARK(BM_SelectCorpusRoundTrip)->Unit(benchmark::kMillisecond);

void BM_GenerateLongChain(benchmark::State& state) {
  // a + b + ... over 10,000 columns: the operator path and identifier quoting.
  Expression e = Expression::make<Kind::Column>(ast::KindRecord<Kind::Column>::type{});
  for (int i = 0; i < 10000; ++i) {
    ast::KindRecord<Kind::Column>::type c;
    c.name.name = i % 7 == 0 ? "select" : "column_" + std::to_string(i);
    ast::KindRecord<Kind::Add>::type op;
    op.left = std::move(e);
    op.right = Expression::make<Kind::Column>(std::move(c));
    e = Expression::make<Kind::Add>(std::move(op));
  }
  const Dialect pg = dialect_for_type(DialectType::PostgreSQL);
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto r = generate_sql_with_guard(pg, e, ComplexityGuardOptions::unlimited());
    bytes = r.ok() ? r->size() : 0;
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_GenerateLongChain)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarnwick
