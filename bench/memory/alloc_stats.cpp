// Allocation figures of parsing the shared SELECT corpus (generic dialect):
// allocations and bytes allocated per statement, and bytes kept per tree
// (memory still held after the parse, while its result is alive), plus the
// sizes of the records that dominate the trees.
//
// The program replaces the global operator new/delete with a counting pair
// that stores each block's requested size in front of it; this is why it is
// a program of its own and not part of the timed benchmarks.
//
//   tarnwick_bench_memory [data_dir]
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/parse.h"
#include "select_corpus.h"
#include "tokens/token.h"

namespace {

// The program is single-threaded; the counters are plain.
struct Counters {
  std::uint64_t allocations = 0;
  std::uint64_t bytes = 0;  // requested bytes of every allocation
  std::int64_t live = 0;    // requested bytes allocated and not yet freed
};
Counters g_counters;

// Every block carries its requested size in a header of this many bytes
// (a multiple of the default new alignment, so blocks stay aligned).
constexpr std::size_t kHeader = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

void* counted_alloc(std::size_t n) {
  void* raw = std::malloc(n + kHeader);
  if (!raw) throw std::bad_alloc();
  *static_cast<std::size_t*>(raw) = n;
  ++g_counters.allocations;
  g_counters.bytes += n;
  g_counters.live += static_cast<std::int64_t>(n);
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
// Over-aligned allocations are not used by the library; they are passed
// through uncounted.
void* operator new(std::size_t n, std::align_val_t a) {
  void* p = std::aligned_alloc(static_cast<std::size_t>(a),
                               (n + static_cast<std::size_t>(a) - 1) & ~(static_cast<std::size_t>(a) - 1));
  if (!p) throw std::bad_alloc();
  return p;
}
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
  using namespace tarnwick;
  const std::string dir = argc > 1 ? argv[1] : TW_CORPUS_DIR;
  const std::vector<std::string> statements = bench::load_select_corpus(dir);
  if (statements.empty()) {
    std::fprintf(stderr, "no statements found in %s\n", dir.c_str());
    return 1;
  }

  // One pass first, so that one-time tables (dialects, keyword maps) are
  // built before counting.
  for (const auto& sql : statements) (void)parse_sql(sql, DialectType::Generic);

  std::uint64_t allocations = 0;
  std::uint64_t bytes = 0;
  std::int64_t kept = 0;
  std::uint64_t failed = 0;
  for (const auto& sql : statements) {
    const Counters before = g_counters;
    {
      auto r = parse_sql(sql, DialectType::Generic);
      if (!r.ok()) ++failed;
      // What the finished result holds: its trees and the vector of them.
      kept += g_counters.live - before.live;
    }
    allocations += g_counters.allocations - before.allocations;
    bytes += g_counters.bytes - before.bytes;
  }
  const double n = static_cast<double>(statements.size());
  std::printf("statements                  %zu (failed %llu)\n", statements.size(),
              static_cast<unsigned long long>(failed));
  std::printf("allocations per statement   %.2f\n", static_cast<double>(allocations) / n);
  std::printf("bytes allocated / statement %.0f\n", static_cast<double>(bytes) / n);
  std::printf("bytes kept per tree         %.0f\n", static_cast<double>(kept) / n);
  std::printf("\nrecord sizes (bytes)\n");
  std::printf("  Expression                %zu\n", sizeof(Expression));
  std::printf("  Result<Expression>        %zu\n", sizeof(Result<Expression>));
  std::printf("  Result<void>              %zu\n", sizeof(Result<void>));
  std::printf("  Error                     %zu\n", sizeof(Error));
  std::printf("  Token                     %zu\n", sizeof(Token));
  std::printf("  Identifier                %zu\n", sizeof(ast::Identifier));
  std::printf("  Column                    %zu\n", sizeof(ast::Column));
  std::printf("  TableRef                  %zu\n", sizeof(ast::TableRef));
  std::printf("  Select                    %zu\n", sizeof(ast::Select));
  return 0;
}
