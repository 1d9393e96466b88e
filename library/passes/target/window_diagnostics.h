// What T-SQL-like targets cannot write of windows and ordered-set
// aggregates: frames and FIRST_VALUE / LAST_VALUE over windows without
// ORDER BY (named windows resolved per SELECT), hypothetical-set and MODE
// aggregates, PERCENTILE_CONT / PERCENTILE_DISC outside the forms the
// targets have. Each finding is a feature text added to the message list.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/ordering.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// Window name (ASCII lower case) -> its definition, for one SELECT.
using NamedWindowMap = std::unordered_map<std::string, const ast::Over*>;

// Whether a window has an ORDER BY and a frame, its own or those of the
// named windows it builds on (a cycle ends the search).
std::pair<bool, bool> window_order_and_frame(const ast::Over& spec, const NamedWindowMap& windows,
                                             std::vector<std::string>& visiting);

void collect_window_order_diagnostics(const Expression& tree, std::vector<std::string>& messages);
void collect_ordered_set_diagnostics(const Expression& tree, std::vector<std::string>& messages);

bool is_hypothetical_set_name(std::string_view name);
bool is_mode_aggregate(const Expression& e);
bool is_percentile_aggregate(const Expression& e);

}  // namespace tarnwick
