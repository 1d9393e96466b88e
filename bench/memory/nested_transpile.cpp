// Time and allocations per nesting level of transpiling deeply nested
// statements to postgresql: CTEs nested in CTE bodies and CASE expressions
// nested in WHEN results, each at several depths. Flat figures per level
// mean the whole road (parse, rewrites, checks, generation) is linear in the
// depth.
//
// Like alloc_stats, the program counts with the counting allocator
// (counting_allocator.h), so it is a program of its own and not part of the
// timed benchmarks.
//
//   tarnwick_bench_nested [cte | case] [depth ...]
//
// Without a case name both cases run; the default depths are 100, 1000 and
// 5000.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "dialects/mod.h"
#include "entries/transpile.h"
#include "guard.h"

namespace {

using tarnwick::bench::AllocationCounters;
using tarnwick::bench::g_counters;

std::string repeated(const std::string& piece, std::size_t n) {
  std::string out;
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

// WITH a AS (WITH a AS (... SELECT 1 ...) SELECT * FROM a) SELECT * FROM a
std::string nested_ctes(std::size_t depth) {
  return repeated("WITH a AS (", depth) + "SELECT 1" + repeated(") SELECT * FROM a", depth);
}

// SELECT CASE WHEN a THEN CASE WHEN a THEN ... 1 ... END END
std::string nested_cases(std::size_t depth) {
  return "SELECT " + repeated("CASE WHEN a THEN ", depth) + "1" + repeated(" END", depth);
}

struct Figures {
  double ms = 0;           // per transpile
  double allocations = 0;  // per transpile
  double bytes = 0;        // per transpile
  std::int64_t peak = 0;   // the most held at once, above what was held before
  bool ok = true;
};

Figures measure(const std::string& sql) {
  using namespace tarnwick;
  const Dialect read = dialect_for_type(DialectType::Generic);
  const Dialect write = dialect_for_type(DialectType::PostgreSQL);
  TranspileOptions options;
  options.limits = ComplexityGuardOptions::unlimited();
  Figures f;
  f.ok = transpile_sql(read, sql, write, options).ok();  // warm-up
  // Enough rounds for about a fifth of a second, at least three.
  const auto t0 = std::chrono::steady_clock::now();
  const AllocationCounters before = g_counters;
  g_counters.peak = g_counters.live;
  std::size_t rounds = 0;
  for (;;) {
    f.ok = transpile_sql(read, sql, write, options).ok() && f.ok;
    ++rounds;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (rounds >= 3 && elapsed > 0.2) {
      f.ms = elapsed * 1000.0 / static_cast<double>(rounds);
      break;
    }
  }
  f.allocations =
      static_cast<double>(g_counters.allocations - before.allocations) / static_cast<double>(rounds);
  f.bytes = static_cast<double>(g_counters.bytes - before.bytes) / static_cast<double>(rounds);
  f.peak = g_counters.peak - before.live;
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::size_t> depths;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "cte" || arg == "case") {
      only = arg;
    } else {
      depths.push_back(static_cast<std::size_t>(std::strtoull(argv[i], nullptr, 10)));
    }
  }
  if (depths.empty()) depths = {100, 1000, 5000};
  struct Case {
    const char* key;
    const char* name;
    std::string (*sql)(std::size_t);
  };
  const Case cases[] = {{"cte", "nested CTE -> postgresql", nested_ctes},
                        {"case", "nested CASE -> postgresql", nested_cases}};
  for (const Case& c : cases) {
    if (!only.empty() && only != c.key) continue;
    std::printf("%s\n", c.name);
    std::printf("  %6s %10s %10s %12s %12s %10s\n", "depth", "ms", "us/level", "allocs/level", "bytes/level",
                "peak MB");
    for (std::size_t depth : depths) {
      const Figures f = measure(c.sql(depth));
      const double d = static_cast<double>(depth);
      std::printf("  %6zu %10.2f %10.2f %12.1f %12.0f %10.1f%s\n", depth, f.ms, f.ms * 1000.0 / d,
                  f.allocations / d, f.bytes / d, static_cast<double>(f.peak) / (1024.0 * 1024.0),
                  f.ok ? "" : "  (failed)");
    }
    std::printf("\n");
  }
  return 0;
}
