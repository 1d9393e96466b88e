// Tree difference of two statements of about 2,000 nodes each (a wide
// SELECT of CASE items, a WHERE chain and an ORDER BY), against itself and
// against a copy with items changed, reordered, added and removed.
//
//   BM_DiffEqual     the statement against itself
//   BM_DiffChanged   against the edited copy (the usual case)
//
// Long chains of one kind, against a copy whose last term differs (the
// pairs of one kind that share leaves grow with the square of the chain;
// the time should grow with the chain):
//
//   BM_DiffLongSum/N     SELECT a + a + ... + a with N terms
//   BM_DiffLongSumOfProducts/N  SELECT a * 2 + a * 2 + ... with N terms
//   BM_DiffAndChain/N    SELECT * FROM t WHERE x0 = 1 AND x1 = 1 AND ... with N terms
//   BM_DiffUnionChain/N  SELECT a0 FROM t0 UNION SELECT a1 FROM t1 ... with N branches
//
// "nodes" is the size of the source tree as the parser built it.
#include <benchmark/benchmark.h>

#include <string>

#include "diff/diff.h"
#include "entries/entries.h"
#include "guard.h"
#include "tree/visit.h"

namespace tarnwick {
namespace {

std::string item(int i, bool changed) {
  const std::string n = std::to_string(i);
  return "CASE WHEN col_" + n + " > " + n + " THEN amount_" + n + " + fee_" + n + " ELSE " +
         (changed ? "0" : "NULL") + " END AS out_" + n;
}

// `edited` changes every tenth item, swaps two items and ends differently.
std::string statement(bool edited) {
  constexpr int kItems = 200;
  std::string sql = "SELECT ";
  for (int i = 0; i < kItems; ++i) {
    const int at = edited && i == 3 ? 40 : edited && i == 40 ? 3 : i;
    if (i > 0) sql += ", ";
    sql += item(at, edited && at % 10 == 0);
  }
  sql += " FROM orders AS o JOIN customers AS c ON o.customer_id = c.id WHERE ";
  for (int i = 0; i < 60; ++i) {
    if (i > 0) sql += " AND ";
    sql += "o.flag_" + std::to_string(i) + " = " + std::to_string(edited && i == 7 ? 1 : 0);
  }
  sql += edited ? " ORDER BY o.id DESC" : " ORDER BY o.id";
  return sql;
}

Expression parsed(bool edited) {
  Result<Expression> q = parse_one_with_dialect_type(statement(edited), DialectType::Generic, std::nullopt);
  return q.ok() ? std::move(*q) : Expression();
}

std::size_t node_count(const Expression& e) {
  std::size_t n = 0;
  walk_tree(e, [&](const Expression&) {
    ++n;
    return WalkStep::Continue;
  });
  return n;
}

void run(benchmark::State& state, bool edited) {
  const Expression source = parsed(false);
  const Expression target = parsed(edited);
  std::size_t edits = 0;
  for (auto _ : state) {
    std::vector<DiffEdit> out = diff_with_options(source, target, true, DiffOptions{});
    edits = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["nodes"] = static_cast<double>(node_count(source));
  state.counters["edits"] = static_cast<double>(edits);
}

void BM_DiffEqual(benchmark::State& state) { run(state, false); }
void BM_DiffChanged(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_DiffEqual)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiffChanged)->Unit(benchmark::kMillisecond);

// `n` terms joined by `glue`, the last one `last` in place of its own.
std::string chain(std::int64_t n, const std::string& head, const std::string& glue,
                  std::string (*term)(std::int64_t), const std::string& last) {
  std::string sql = head;
  for (std::int64_t i = 0; i < n; ++i) {
    if (i > 0) sql += glue;
    sql += i + 1 == n && !last.empty() ? last : term(i);
  }
  return sql;
}

std::string sum_term(std::int64_t) { return "a"; }
std::string product_term(std::int64_t) { return "a * 2"; }
std::string and_term(std::int64_t i) { return "x" + std::to_string(i) + " = 1"; }
std::string union_term(std::int64_t i) {
  return "SELECT a" + std::to_string(i) + " FROM t" + std::to_string(i);
}

void run_chain(benchmark::State& state, const std::string& a, const std::string& b) {
  const ComplexityGuardOptions limits = ComplexityGuardOptions::unlimited();
  Result<Expression> source = parse_one_with_dialect_type(a, DialectType::Generic, limits);
  Result<Expression> target = parse_one_with_dialect_type(b, DialectType::Generic, limits);
  if (!source.ok() || !target.ok()) {
    state.SkipWithError("parse failed");
    return;
  }
  for (auto _ : state) {
    std::vector<DiffEdit> out = diff_with_options(*source, *target, true, DiffOptions{});
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(a.size());
}

void BM_DiffLongSum(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  run_chain(state, chain(n, "SELECT ", " + ", sum_term, ""), chain(n, "SELECT ", " + ", sum_term, "b"));
}
BENCHMARK(BM_DiffLongSum)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_DiffLongSumOfProducts(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  run_chain(state, chain(n, "SELECT ", " + ", product_term, ""),
            chain(n, "SELECT ", " + ", product_term, "b"));
}
BENCHMARK(BM_DiffLongSumOfProducts)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_DiffAndChain(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const std::string head = "SELECT * FROM t WHERE ";
  run_chain(state, chain(n, head, " AND ", and_term, ""), chain(n, head, " AND ", and_term, "y = 2"));
}
BENCHMARK(BM_DiffAndChain)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_DiffUnionChain(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  run_chain(state, chain(n, "", " UNION ", union_term, ""),
            chain(n, "", " UNION ", union_term, "SELECT b FROM u"));
}
BENCHMARK(BM_DiffUnionChain)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick
