// Tree difference of two statements of about 2,000 nodes each (a wide
// SELECT of CASE items, a WHERE chain and an ORDER BY), against itself and
// against a copy with items changed, reordered, added and removed.
//
//   BM_DiffEqual     the statement against itself
//   BM_DiffChanged   against the edited copy (the usual case)
//
// "nodes" is the size of the source tree as the parser built it.
#include <benchmark/benchmark.h>

#include <string>

#include "diff/diff.h"
#include "entries/entries.h"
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

}  // namespace
}  // namespace tarnwick
