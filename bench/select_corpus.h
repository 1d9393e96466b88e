// The shared SELECT corpus of the speed benchmarks: the Spider and Gretel
// SELECT statements (tests/data/spider_select.txt, gretel_select.txt, the
// copies the tests read too), one statement a line, all read in the generic
// dialect.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

namespace tarnwick::bench {

inline std::vector<std::string> read_statement_lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

inline std::vector<std::string> load_select_corpus(const std::string& data_dir = TW_CORPUS_DIR) {
  std::vector<std::string> out;
  for (const char* name : {"spider_select.txt", "gretel_select.txt"}) {
    for (auto& line : read_statement_lines(data_dir + "/" + name)) out.push_back(std::move(line));
  }
  return out;
}

inline std::size_t total_bytes(const std::vector<std::string>& statements) {
  std::size_t n = 0;
  for (const auto& s : statements) n += s.size();
  return n;
}

}  // namespace tarnwick::bench
