// Allocation figures of parsing the shared SELECT corpus (generic dialect):
// allocations and bytes allocated per statement, and bytes kept per tree
// (memory still held after the parse, while every result is alive), the
// allocations per statement when each tree is freed before the next parse,
// plus the sizes of the records that dominate the trees. For the kept trees
// it also reports what they cost the process: the resident memory the
// process gained while they were parsed, against the live bytes they hold,
// and the bytes the C allocator holds free (mallinfo2) at that moment.
//
// The program counts with the counting allocator (counting_allocator.h),
// which is why it is a program of its own and not part of the timed
// benchmarks.
//
// With `--sites N`, it also records the call stack of every allocation of
// the counted parses and prints the N stacks that allocate most often, each
// frame resolved by addr2line (function and inlined callers): where the
// allocations of a typical statement come from.
//
//   tarnwick_bench_memory [data_dir] [--sites N]
#include <dlfcn.h>
#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "counting_allocator.h"
#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/payload_pool_slabs.h"
#include "parser/parse.h"
#include "select_corpus.h"
#include "tokens/token.h"

namespace {

using tarnwick::bench::AllocationCounters;
using tarnwick::bench::g_counters;

// The call stacks of the recorded allocations, in a fixed store so that
// recording allocates nothing.
constexpr int kFrames = 14;
constexpr std::size_t kMaxStacks = 1 << 19;
struct Stack {
  void* frames[kFrames];
  int depth;
  std::size_t size;  // the requested bytes
};
Stack* g_stacks = nullptr;
std::size_t g_stack_count = 0;
bool g_recording = false;

void record_stack(std::size_t size) {
  if (!g_recording || g_stack_count >= kMaxStacks) return;
  g_recording = false;  // backtrace may allocate on its first call
  Stack& s = g_stacks[g_stack_count++];
  s.depth = backtrace(s.frames, kFrames);
  s.size = size;
  g_recording = true;
}

// The resident bytes of the process.
std::int64_t resident_bytes() {
  long pages = 0;
  long resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE);
}

}  // namespace

namespace {

// "function (file:line)" lines of one address, innermost inlined frame first.
std::string resolve(void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return "??";
  // A return address: the call is the byte before it.
  const auto offset =
      reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
  char command[4096];
  std::snprintf(command, sizeof command, "addr2line -f -C -i -p -e '%s' 0x%llx 2>/dev/null", info.dli_fname,
                static_cast<unsigned long long>(offset));
  std::string out;
  if (FILE* pipe = popen(command, "r")) {
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) out += line;
    pclose(pipe);
  }
  return out.empty() ? "??\n" : out;
}

// Prints the `top` most frequent stacks (the frames below the allocator),
// each with the sizes it requests, most frequent first.
void print_sites(std::size_t top, double statements) {
  constexpr int kSkip = 2;  // record_stack and the allocator's operator new
  struct Site {
    std::size_t count = 0;
    std::map<std::size_t, std::size_t> sizes;  // requested bytes -> allocations
  };
  std::map<std::vector<void*>, Site> sites;
  for (std::size_t i = 0; i < g_stack_count; ++i) {
    const Stack& s = g_stacks[i];
    std::vector<void*> key;
    for (int f = kSkip; f < s.depth; ++f) key.push_back(s.frames[f]);
    Site& site = sites[key];
    ++site.count;
    ++site.sizes[s.size];
  }
  std::vector<std::pair<std::size_t, const std::pair<const std::vector<void*>, Site>*>> sorted;
  for (const auto& entry : sites) sorted.emplace_back(entry.second.count, &entry);
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::printf("\nallocation sites (%zu stacks recorded)\n", g_stack_count);
  for (std::size_t i = 0; i < sorted.size() && i < top; ++i) {
    std::printf("\n#%zu  %.3f per statement, bytes:", i + 1,
                static_cast<double>(sorted[i].first) / statements);
    std::vector<std::pair<std::size_t, std::size_t>> sizes;
    for (const auto& [size, n] : sorted[i].second->second.sizes) sizes.emplace_back(n, size);
    std::sort(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t k = 0; k < sizes.size() && k < 4; ++k)
      std::printf(" %zu (x%zu)", sizes[k].second, sizes[k].first);
    if (sizes.size() > 4) std::printf(" ...");
    std::printf("\n");
    int shown = 0;
    for (void* frame : sorted[i].second->first) {
      if (shown++ == 8) break;
      std::printf("    %s", resolve(frame).c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarnwick;
  std::string dir = TW_CORPUS_DIR;
  std::size_t sites = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sites") == 0 && i + 1 < argc) {
      sites = static_cast<std::size_t>(std::strtoul(argv[++i], nullptr, 10));
    } else {
      dir = argv[i];
    }
  }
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
  if (sites) {
    g_stacks = static_cast<Stack*>(std::malloc(sizeof(Stack) * kMaxStacks));
    void* warm[2];
    (void)backtrace(warm, 2);
    g_recording = g_stacks != nullptr;
    tarnwick::bench::g_on_allocation = record_stack;
  }
  // Every tree stays alive until all are parsed, so that memory the parse
  // could reuse once a tree is freed is counted where a caller keeps its
  // trees.
  std::vector<Result<std::vector<Expression>>> trees;
  trees.reserve(statements.size());
  const std::int64_t live_before = g_counters.live;
  const std::int64_t resident_before = resident_bytes();
  for (const auto& sql : statements) {
    const AllocationCounters before = g_counters;
    trees.push_back(parse_sql(sql, DialectType::Generic));
    if (!trees.back().ok()) ++failed;
    // What the finished result holds: its trees and the vector of them.
    kept += g_counters.live - before.live;
    allocations += g_counters.allocations - before.allocations;
    bytes += g_counters.bytes - before.bytes;
  }
  g_recording = false;
  const std::int64_t resident_gain = resident_bytes() - resident_before;
  const std::int64_t live_gain = g_counters.live - live_before;
  const std::size_t allocator_free = mallinfo2().fordblks;
  const std::size_t slabs = detail::pooled_slabs_held();
  trees.clear();
  // The same parses, each tree freed before the next one is parsed.
  std::uint64_t freed_allocations = 0;
  for (const auto& sql : statements) {
    const AllocationCounters before = g_counters;
    (void)parse_sql(sql, DialectType::Generic);
    freed_allocations += g_counters.allocations - before.allocations;
  }
  const double n = static_cast<double>(statements.size());
  std::printf("statements                  %zu (failed %llu)\n", statements.size(),
              static_cast<unsigned long long>(failed));
  std::printf("allocations per statement   %.2f\n", static_cast<double>(allocations) / n);
  std::printf("bytes allocated / statement %.0f\n", static_cast<double>(bytes) / n);
  std::printf("bytes kept per tree         %.0f\n", static_cast<double>(kept) / n);
  std::printf("allocations, trees freed    %.2f\n", static_cast<double>(freed_allocations) / n);
  std::printf("\nall trees kept\n");
  std::printf("  resident gained           %.2f MB\n", static_cast<double>(resident_gain) / 1e6);
  std::printf("  live bytes gained         %.2f MB\n", static_cast<double>(live_gain) / 1e6);
  std::printf("  resident / live           %.2f\n",
              live_gain > 0 ? static_cast<double>(resident_gain) / static_cast<double>(live_gain) : 0.0);
  std::printf("  allocator's free bytes    %.2f MB\n", static_cast<double>(allocator_free) / 1e6);
  std::printf("  pool slabs held           %zu\n", slabs);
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
  if (sites) print_sites(sites, n);
  return 0;
}
