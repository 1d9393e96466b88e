/*
 * Expands the list of planned stages by putting, right behind the normalization row, one entry for
 * each rule of the dialect pair, while the stages keep their order.
 */
#include "passes/normalization/planned_rules.h"

#include <string>
#include <utility>
#include <vector>

#include "normalization/categories.h"
#include "normalization/pair_rules.h"
#include "passes/driver.h"

namespace tarnwick {

std::vector<std::string> planned_stages_and_rules(const StatementContext& context) {
  constexpr std::string_view kRow = "normalize_between_dialects";
  std::vector<std::string> names;
  for (std::string& stage : planned_stages(context)) {
    // Compared before the move below, after which the content of `stage` can no longer be relied
    // on.
    const bool normalizes = stage == kRow;
    names.push_back(std::move(stage));
    if (!normalizes) continue;
    const DialectType read = context.read_kind();
    const DialectType write = context.write_kind();
    for (const std::vector<std::string>& rules :
         {pair_rules_of_pair(read, write), normalization_rules_of_pair(read, write)}) {
      for (const std::string& rule : rules) names.push_back(std::string(kRow) + ": " + rule);
    }
  }
  return names;
}

}  // namespace tarnwick
