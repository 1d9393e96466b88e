// Time and allocations per nesting level of transpiling deeply nested
// statements to postgresql: CTEs nested in CTE bodies and CASE expressions
// nested in WHEN results, each at several depths. Flat figures per level
// mean the whole road (parse, rewrites, checks, generation) is linear in the
// depth.
//
// Like alloc_stats, the program replaces the global operator new/delete
// with a counting pair, so it is a program of its own and not part of the
// timed benchmarks.
//
//   tarnwick_bench_nested [cte | case] [depth ...]
//
// Without a case name both cases run; the default depths are 100, 1000 and
// 5000.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "dialects/mod.h"
#include "entries/transpile.h"
#include "guard.h"

namespace {

// The program is single-threaded; the counters are plain.
struct Counters {
  std::uint64_t allocations = 0;
  std::uint64_t bytes = 0;  // requested bytes of every allocation
  std::int64_t live = 0;    // requested bytes allocated and not yet freed
  std::int64_t peak = 0;    // the largest `live` seen
};
Counters g_counters;

constexpr std::size_t kHeader = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

void* counted_alloc(std::size_t n) {
  void* raw = std::malloc(n + kHeader);
  if (!raw) throw std::bad_alloc();
  *static_cast<std::size_t*>(raw) = n;
  ++g_counters.allocations;
  g_counters.bytes += n;
  g_counters.live += static_cast<std::int64_t>(n);
  if (g_counters.live > g_counters.peak) g_counters.peak = g_counters.live;
  return static_cast<char*>(raw) + kHeader;
}

void counted_free(void* p) noexcept {
  if (!p) return;
  void* raw = static_cast<char*>(p) - kHeader;
  g_counters.live -= static_cast<std::int64_t>(*static_cast<std::size_t*>(raw));
  std::free(raw);
}

}  // namespace

void* operator new(std::size_t n) { return counted_alloc(n); }
void* operator new[](std::size_t n) { return counted_alloc(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return counted_alloc(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return counted_alloc(n);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { counted_free(p); }
void operator delete[](void* p) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { counted_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { counted_free(p); }
// Over-aligned blocks (the chunks that a parse cuts node records from) are
// counted too; their header is one alignment long, so the block stays
// aligned.
namespace {

void* counted_aligned_alloc(std::size_t n, std::align_val_t a) {
  const std::size_t header = std::max(static_cast<std::size_t>(a), kHeader);
  void* raw = std::aligned_alloc(header, (n + header + header - 1) / header * header);
  if (!raw) throw std::bad_alloc();
  *static_cast<std::size_t*>(raw) = n;
  ++g_counters.allocations;
  g_counters.bytes += n;
  g_counters.live += static_cast<std::int64_t>(n);
  if (g_counters.live > g_counters.peak) g_counters.peak = g_counters.live;
  return static_cast<char*>(raw) + header;
}

void counted_aligned_free(void* p, std::align_val_t a) noexcept {
  if (!p) return;
  const std::size_t header = std::max(static_cast<std::size_t>(a), kHeader);
  void* raw = static_cast<char*>(p) - header;
  g_counters.live -= static_cast<std::int64_t>(*static_cast<std::size_t*>(raw));
  std::free(raw);
}

}  // namespace

void* operator new(std::size_t n, std::align_val_t a) { return counted_aligned_alloc(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return counted_aligned_alloc(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return counted_aligned_alloc(n, a);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p, std::align_val_t a) noexcept { counted_aligned_free(p, a); }
void operator delete[](void* p, std::align_val_t a) noexcept { counted_aligned_free(p, a); }
void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { counted_aligned_free(p, a); }
void operator delete[](void* p, std::size_t, std::align_val_t a) noexcept { counted_aligned_free(p, a); }
void operator delete(void* p, std::align_val_t a, const std::nothrow_t&) noexcept {
  counted_aligned_free(p, a);
}

namespace {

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
  const Counters before = g_counters;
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
