// The record of what changed each statement of one transpile, for tests and
// developers: the pass rows whose output differed from their input and the
// normalization rules that rewrote a node. A run records only when it is
// given a trace (`StatementContext::trace`, the `trace` of
// `normalize_between_dialects`); without one the driver asks a null pointer
// once a row, and the normalization once a rule that applied.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

struct ChangeTrace {
  // Per statement, in running order: the name of each pass row that changed
  // it ("write_dialect_pipeline.<row>" for a dialect pipeline's rows), each
  // followed by the normalization rules the row ran that rewrote a node, as
  // "<row>: <rule>" (the rule as the rule listing names it: "pair.<name>",
  // "scalar.nvl2").
  std::vector<std::vector<std::string>> statements;
  // The rules that rewrote a node while the current row runs, each once, in
  // the order they first did; the normalization alone leaves them here.
  std::vector<std::string> rules;

  // Starts the record of statement `index` afresh: a statement that runs
  // again keeps only what its last run recorded.
  void begin(std::size_t index) {
    if (statements.size() <= index) statements.resize(index + 1);
    statements[index].clear();
    rules.clear();
    current_ = index;
  }

  // A rule rewrote a node.
  void rule(std::string_view name) {
    if (std::find(rules.begin(), rules.end(), name) == rules.end()) rules.emplace_back(name);
  }

  // The row `name` ran: recorded, with the rules it ran, when it changed the
  // statement.
  void row(std::string_view name, bool changed) {
    if (changed) {
      if (statements.empty()) statements.resize(1);
      std::vector<std::string>& lines = statements[current_];
      lines.emplace_back(name);
      for (const std::string& r : rules) lines.push_back(std::string(name) + ": " + r);
    }
    rules.clear();
  }

 private:
  std::size_t current_ = 0;
};

}  // namespace tarnwick
