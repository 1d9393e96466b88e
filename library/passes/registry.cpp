// The ordered list of the collected rows, and the conditions of a row.
#include "passes/registry.h"

#include <array>
#include <vector>

// The test that breaks the ties of the order the other way compiles this
// file again over the other list (tests/pass_order/).
#ifdef TW_PASS_ROWS_TIES_REVERSED
#include "passes/pass_rows_ties_reversed.inc"
#else
#include "passes/pass_rows.inc"
#endif
#include "transforms/statement_context.h"

namespace tarnwick {

std::span<const PassRow* const> pass_rows() { return kCollectedPassRows; }

namespace {

bool in_pipeline_stage(const PassRow& row) {
  return row.stage == Stage::DialectPasses || row.stage == Stage::DialectNodes;
}

struct Lists {
  std::vector<const PassRow*> pair;
  std::array<std::vector<const PassRow*>, kDialectCount> pipelines;
};

const Lists& lists() {
  static const Lists made = [] {
    Lists out;
    for (const PassRow* row : pass_rows()) {
      if (!in_pipeline_stage(*row)) {
        out.pair.push_back(row);
        continue;
      }
      for (std::size_t d = 0; d < kDialectCount; ++d) {
        if (row->dialects.contains(static_cast<DialectType>(d))) out.pipelines[d].push_back(row);
      }
    }
    return out;
  }();
  return made;
}

}  // namespace

std::span<const PassRow* const> pair_rows() { return lists().pair; }

std::span<const PassRow* const> pipeline_rows(DialectType dialect) {
  return lists().pipelines[static_cast<std::size_t>(dialect)];
}

bool row_applies(const PassRow& row, const StatementContext& context) {
  const DialectType r = context.read_kind();
  const DialectType w = context.write_kind();
  const bool in_read = row.read.contains(r);
  const bool in_write = row.write.contains(w);
  if (row.match == Match::Both ? !(in_read && in_write) : !(in_read || in_write)) return false;
  if (row.relation == Relation::Same && r != w) return false;
  if (row.relation == Relation::Different && r == w) return false;
  if (row.pair && !row.pair(r, w)) return false;
  if (context.options.unsupported_level < row.least_level) {
    // A check that fails from raise on gives notes under warn.
    const bool noted =
        row.action == Action::Check && row.least_level == ErrorLevel::Raise && context.gathers_notes();
    if (!noted) return false;
  }
  if (row.pretty_only && !context.options.pretty) return false;
  return true;
}

bool row_in_pipeline(const PassRow& row, DialectType dialect) { return row.dialects.contains(dialect); }

}  // namespace tarnwick
