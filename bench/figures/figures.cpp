// The speed figures of the library in one run, over the shared corpora (one
// statement a line: Spider and Gretel SELECT, Gretel INSERT, UPDATE and
// DELETE), one statement per call:
//
//   parse                  parse_sql, generic dialect
//   parse+generate         parse_sql, then generate_sql of each tree as parsed,
//                          with what the parse measured of it (generic)
//   tokenize               tokenize_source of each statement (generic)
//   tokenize script        the whole corpus as one text, tokenized at once
//   tokenize script 1 non-ASCII line
//                          the same text with one accented name in its first
//                          line (the rest of the text is unchanged)
//   tokenize script 1 char <kind> <place> ASCII / non-ASCII
//                          the same text with one character past ASCII in a
//                          name, a string or a comment (kind) at its start,
//                          middle or end (place), and its ASCII twin, which
//                          differs by that character alone
//   tokenize third non-ASCII, tokenize third ASCII
//                          tokenize_source of each line of bench/data's
//                          third_non_ascii.txt (a third of the lines hold
//                          names, strings and comments past ASCII) and of
//                          its ASCII pair third_ascii.txt (the same tokens)
//   tokenize script third non-ASCII, tokenize script third ASCII
//                          the same two files, each as one text
//   transpile duckdb->tsql, transpile mysql->postgresql, transpile generic->generic
//                          transpile_sql of each statement
//   transpile duckdb->tsql with notes, transpile mysql->postgresql with notes,
//   transpile generic->generic with notes
//                          the same with a notes list, as the Python entry
//                          calls it (the target-support checks then run
//                          under warn too)
//
// Each figure is CPU time of the process per statement. The workloads run
// interleaved: a round runs each of them once, and the figure is the median
// over the rounds, so a burst of load on a shared machine touches every
// workload alike. For steady figures, run one round under callgrind
// (`--callgrind`): each workload is then counted on its own (its
// instructions are dumped as one part named after it), after a warm-up pass.
//
//   tarnwick_bench_figures [--corpus DIR] [--rounds N] [--only NAME[,NAME]] [--callgrind]
//
// bench/figures.py runs this program pinned to one core together with the
// allocation counts of tarnwick_bench_memory and the callgrind counts, and
// prints one report.
#include <time.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__has_include)
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TW_HAVE_CALLGRIND 1
#endif
#endif

#include "dialects/mod.h"
#include "entries/transpile.h"
#include "generator/core/generator.h"
#include "parser/parse.h"
#include "tokens/tokenizer.h"

namespace tarnwick::bench {
namespace {

constexpr const char* kCorpusFiles[] = {"spider_select.txt", "gretel_select.txt", "gretel_insert.txt",
                                        "gretel_update.txt", "gretel_delete.txt"};

// The shared corpus sits beside the checkout (../shared/corpus); from a
// worktree further down, the nearest parent directory that has one.
std::string find_corpus(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* env = std::getenv("TW_SHARED_CORPUS")) return env;
  std::filesystem::path d = std::filesystem::path(TW_BENCH_SOURCE_DIR);
  for (;;) {
    const std::filesystem::path candidate = d.parent_path() / "shared" / "corpus";
    std::error_code ec;
    if (std::filesystem::is_directory(candidate, ec)) return candidate.string();
    if (d.parent_path() == d) break;
    d = d.parent_path();
  }
  return std::string(TW_BENCH_SOURCE_DIR) + "/tests/data";
}

// The non-empty lines of a file.
std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

std::vector<std::string> load(const std::string& dir) {
  std::vector<std::string> out;
  for (const char* name : kCorpusFiles) {
    std::ifstream in(dir + "/" + name);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty()) out.push_back(line);
    }
  }
  return out;
}

double cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

struct Workload {
  std::string name;
  // One pass; returns the number of calls that failed.
  std::function<std::size_t()> run;
  std::size_t statements = 0;
  std::vector<double> ns_per_statement;
  std::size_t failed = 0;
};

// The first name-like word of `line` (letters, digits, `_`) of at least four
// letters, with its second letter made accented: a line that differs from
// the ASCII one only by one character.
std::string accented(std::string line) {
  std::size_t i = 0;
  while (i < line.size()) {
    std::size_t j = i;
    while (j < line.size() && (std::isalnum(static_cast<unsigned char>(line[j])) || line[j] == '_')) ++j;
    if (j - i >= 4 && std::islower(static_cast<unsigned char>(line[i + 1]))) {
      line.replace(i + 1, 1, "\xC3\xA9");  // é
      return line;
    }
    i = j + 1;
  }
  return "\xC3\xA9" + line;
}

// The script with one character past ASCII at its start, middle or end, in
// a name, a string or a comment, and the same text with that character left
// ASCII: the two differ by that character alone, so their ratio is what the
// one character costs. A name takes an accented letter (`accented`); a
// string, the first of the letters after a quote on the nearest line that
// has one; a comment, one put at the head of the line (in both texts).
struct OneCharPair {
  std::string name;
  SharedText ascii;
  SharedText wide;
};

std::vector<OneCharPair> one_char_pairs(const std::string& script) {
  std::vector<std::string> lines;
  for (std::size_t b = 0; b < script.size();) {
    const std::size_t e = script.find('\n', b);
    lines.push_back(script.substr(b, e - b));
    b = e == std::string::npos ? script.size() : e + 1;
  }
  const auto join = [&](std::size_t at, const std::string& line) {
    std::string out;
    out.reserve(script.size() + 32);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      out += i == at ? line : lines[i];
      out += '\n';
    }
    return std::make_shared<const std::string>(std::move(out));
  };
  const auto share = [&] { return std::make_shared<const std::string>(script); };
  // The first letter after a quote on `line`, or npos.
  const auto string_letter = [](const std::string& line) {
    for (std::size_t q = line.find('\''); q != std::string::npos; q = line.find('\'', q + 1)) {
      if (q + 1 < line.size() && std::isalpha(static_cast<unsigned char>(line[q + 1]))) return q + 1;
    }
    return std::string::npos;
  };
  std::vector<OneCharPair> out;
  const std::pair<const char*, std::size_t> places[] = {
      {"start", 0}, {"middle", lines.size() / 2}, {"end", lines.size() - 1}};
  for (const auto& [place, at] : places) {
    out.push_back({std::string("name ") + place, share(), join(at, accented(lines[at]))});
    // The nearest line with a letter after a quote, looking towards the
    // middle of the text.
    std::size_t line = at;
    while (string_letter(lines[line]) == std::string::npos) {
      if (at < lines.size() / 2 ? line + 1 >= lines.size() : line == 0) break;
      line = at < lines.size() / 2 ? line + 1 : line - 1;
    }
    std::string quoted = lines[line];
    if (const std::size_t k = string_letter(quoted); k != std::string::npos) quoted.replace(k, 1, "\xC3\xA9");
    out.push_back({std::string("string ") + place, share(), join(line, quoted)});
    out.push_back({std::string("comment ") + place, join(at, "/* note e */ " + lines[at]),
                   join(at, "/* note \xC3\xA9 */ " + lines[at])});
  }
  return out;
}

}  // namespace
}  // namespace tarnwick::bench

int main(int argc, char** argv) {
  using namespace tarnwick;
  using namespace tarnwick::bench;
  std::string corpus_dir;
  int rounds = 13;
  bool callgrind = false;
  std::vector<std::string> only;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--corpus" && i + 1 < argc) {
      corpus_dir = argv[++i];
    } else if (a == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--only" && i + 1 < argc) {
      std::string list = argv[++i];
      std::size_t s = 0;
      while (s <= list.size()) {
        std::size_t e = list.find(',', s);
        if (e == std::string::npos) e = list.size();
        if (e > s) only.push_back(list.substr(s, e - s));
        s = e + 1;
      }
    } else if (a == "--callgrind") {
      callgrind = true;
    } else {
      std::fprintf(stderr, "usage: %s [--corpus DIR] [--rounds N] [--only NAME[,NAME]] [--callgrind]\n",
                   argv[0]);
      return 2;
    }
  }
  corpus_dir = find_corpus(corpus_dir);
  const std::vector<std::string> statements = load(corpus_dir);
  if (statements.empty()) {
    std::fprintf(stderr, "no statements found in %s\n", corpus_dir.c_str());
    return 1;
  }

  std::size_t ascii_count = 0;
  for (const auto& s : statements) ascii_count += is_ascii_text(s) ? 1 : 0;
  // The script texts: every ASCII statement, one a line.
  std::string script;
  std::size_t script_lines = 0;
  std::string first_ascii;
  for (const auto& s : statements) {
    if (!is_ascii_text(s)) continue;
    if (first_ascii.empty()) first_ascii = s;
    std::string line = s;
    while (!line.empty() && (line.back() == ';' || line.back() == ' ')) line.pop_back();
    script += line;
    script += ";\n";
    ++script_lines;
  }
  const std::string first_line = script.substr(0, script.find('\n'));
  const std::string script_non_ascii = accented(first_line) + script.substr(first_line.size());
  const auto script_text = std::make_shared<const std::string>(script);
  const auto script_non_ascii_text = std::make_shared<const std::string>(script_non_ascii);
  std::vector<SharedText> texts;
  texts.reserve(statements.size());
  for (const auto& s : statements) texts.push_back(std::make_shared<const std::string>(s));
  // The pair of inputs a third of whose lines are past ASCII, by line and
  // as one text each.
  struct Lines {
    std::vector<SharedText> lines;
    SharedText script;
  };
  const auto lines_of = [](const std::string& file) {
    Lines out;
    std::string script;
    for (auto& line : read_lines(std::string(TW_BENCH_SOURCE_DIR) + "/bench/data/" + file)) {
      script += line;
      script += '\n';
      out.lines.push_back(std::make_shared<const std::string>(std::move(line)));
    }
    out.script = std::make_shared<const std::string>(std::move(script));
    return out;
  };
  const Lines third_wide = lines_of("third_non_ascii.txt");
  const Lines third_ascii = lines_of("third_ascii.txt");

  const Dialect generic = dialect_for_type(DialectType::Generic);
  const Dialect duckdb = dialect_for_type(DialectType::DuckDB);
  const Dialect tsql = dialect_for_type(DialectType::TSQL);
  const Dialect mysql = dialect_for_type(DialectType::MySQL);
  const Dialect postgres = dialect_for_type(DialectType::PostgreSQL);
  const std::size_t n = statements.size();

  std::vector<Workload> workloads;
  // Each statement parsed in one dialect, one call each.
  auto parse_workload = [&](std::string name, DialectType dialect) {
    workloads.push_back({std::move(name),
                         [&statements, dialect] {
                           std::size_t failed = 0;
                           for (const auto& sql : statements) {
                             auto r = parse_sql(sql, dialect);
                             if (!r.ok()) ++failed;
                           }
                           return failed;
                         },
                         n});
  };
  parse_workload("parse", DialectType::Generic);
  // MySQL's reading of the same statements, against the generic one above.
  parse_workload("parse mysql", DialectType::MySQL);
  workloads.push_back({"parse+generate",
                       [&] {
                         std::size_t failed = 0;
                         std::vector<TreeFacts> facts;
                         for (const auto& sql : statements) {
                           auto r = parse_sql(sql, DialectType::Generic, ComplexityGuardOptions{}, &facts);
                           if (!r.ok()) {
                             ++failed;
                             continue;
                           }
                           for (std::size_t i = 0; i < r->size(); ++i) {
                             auto text = generate_sql(generic, (*r)[i], facts[i]);
                             if (!text.ok()) ++failed;
                           }
                         }
                         return failed;
                       },
                       n});
  workloads.push_back({"tokenize",
                       [&] {
                         std::size_t failed = 0;
                         for (const auto& text : texts) {
                           auto r = tokenize_source(generic, text);
                           if (!r.ok()) ++failed;
                         }
                         return failed;
                       },
                       n});
  workloads.push_back({"tokenize script",
                       [&] {
                         auto r = tokenize_source(generic, script_text);
                         return r.ok() ? std::size_t{0} : std::size_t{1};
                       },
                       script_lines});
  workloads.push_back({"tokenize script 1 non-ASCII line",
                       [&] {
                         auto r = tokenize_source(generic, script_non_ascii_text);
                         return r.ok() ? std::size_t{0} : std::size_t{1};
                       },
                       script_lines});
  // One character past ASCII in the script, by place and kind, and its
  // ASCII twin.
  const std::vector<OneCharPair> one_char = one_char_pairs(script);
  for (const OneCharPair& pair : one_char) {
    for (const auto& [suffix, text] : {std::pair{" ASCII", pair.ascii}, std::pair{" non-ASCII", pair.wide}}) {
      workloads.push_back({"tokenize script 1 char " + pair.name + suffix,
                           [&generic, text = text] {
                             auto r = tokenize_source(generic, text);
                             return r.ok() ? std::size_t{0} : std::size_t{1};
                           },
                           script_lines});
    }
  }
  for (const auto& [name, input] :
       {std::pair{"third non-ASCII", &third_wide}, std::pair{"third ASCII", &third_ascii}}) {
    workloads.push_back({std::string("tokenize ") + name,
                         [&generic, input = input] {
                           std::size_t failed = 0;
                           for (const auto& text : input->lines) {
                             auto r = tokenize_source(generic, text);
                             if (!r.ok()) ++failed;
                           }
                           return failed;
                         },
                         input->lines.size()});
    workloads.push_back({std::string("tokenize script ") + name,
                         [&generic, input = input] {
                           auto r = tokenize_source(generic, input->script);
                           return r.ok() ? std::size_t{0} : std::size_t{1};
                         },
                         input->lines.size()});
  }
  const TranspileOptions options;
  // Each statement transpiled from `read` to `write`, one call each.
  auto transpile_workload = [&](std::string name, const Dialect& read, const Dialect& write) {
    workloads.push_back({std::move(name),
                         [&statements, &options, &read, &write] {
                           std::size_t failed = 0;
                           for (const auto& sql : statements) {
                             auto r = transpile_sql(read, sql, write, options);
                             if (!r.ok()) ++failed;
                           }
                           return failed;
                         },
                         n});
  };
  // The same with a notes list, as the Python entry calls it: the
  // target-support checks then look at each statement under warn too.
  auto noted_workload = [&](std::string name, const Dialect& read, const Dialect& write) {
    workloads.push_back({std::move(name),
                         [&statements, &options, &read, &write] {
                           std::size_t failed = 0;
                           std::vector<std::string> notes;
                           for (const auto& sql : statements) {
                             notes.clear();
                             auto r = transpile_sql(read, sql, write, options, &notes);
                             if (!r.ok()) ++failed;
                           }
                           return failed;
                         },
                         n});
  };
  transpile_workload("transpile duckdb->tsql", duckdb, tsql);
  noted_workload("transpile duckdb->tsql with notes", duckdb, tsql);
  transpile_workload("transpile mysql->postgresql", mysql, postgres);
  noted_workload("transpile mysql->postgresql with notes", mysql, postgres);
  transpile_workload("transpile generic->generic", generic, generic);
  noted_workload("transpile generic->generic with notes", generic, generic);
  if (!only.empty()) {
    std::erase_if(workloads, [&](const Workload& w) {
      return std::find(only.begin(), only.end(), w.name) == only.end();
    });
  }

  std::printf("corpus %s: %zu statements (%zu ASCII), script %zu lines, %zu bytes\n", corpus_dir.c_str(), n,
              ascii_count, script_lines, script.size());
  // A warm-up pass: one-time tables (dialects, keyword maps) are built and
  // the per-thread buffers reach their working size. Under callgrind it is
  // not collected, so the instructions of a dumped part are those of its
  // counted pass alone (as a whole-program run shows); the call counts of a
  // part still hold the warm-up's calls too (callgrind counts calls while
  // collection is off), so each call shows twice. Collecting the warm-up and
  // zeroing it would mend the call counts but adds instructions to the
  // counted pass.
  for (Workload& w : workloads) w.failed = w.run();

  if (callgrind) {
#if defined(TW_HAVE_CALLGRIND)
    for (Workload& w : workloads) {
      CALLGRIND_ZERO_STATS;
      CALLGRIND_TOGGLE_COLLECT;
      w.run();
      CALLGRIND_TOGGLE_COLLECT;
      CALLGRIND_DUMP_STATS_AT(w.name.c_str());
      std::printf("%-48s %8zu statements (counted under callgrind)\n", w.name.c_str(), w.statements);
    }
    return 0;
#else
    std::fprintf(stderr, "built without valgrind/callgrind.h\n");
    return 1;
#endif
  }

  for (int r = 0; r < rounds; ++r) {
    for (Workload& w : workloads) {
      const double t0 = cpu_seconds();
      w.run();
      const double t1 = cpu_seconds();
      w.ns_per_statement.push_back(1e9 * (t1 - t0) / static_cast<double>(w.statements));
    }
  }
  std::printf("%-48s %10s %10s %10s %8s %7s\n", "workload", "median ns", "min ns", "max ns", "stmts",
              "failed");
  for (Workload& w : workloads) {
    std::vector<double> v = w.ns_per_statement;
    std::sort(v.begin(), v.end());
    const double median = v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
    std::printf("%-48s %10.0f %10.0f %10.0f %8zu %7zu\n", w.name.c_str(), median, v.front(), v.back(),
                w.statements, w.failed);
  }
  return 0;
}
