// The query analysis report of one SQL text: parsed as exactly one
// statement in the options' dialect and under their guard limits.
#pragma once

#include <string_view>

#include "error.h"
#include "query_analysis/report/report.h"

namespace tarnwick {

Result<AnalyzeQueryReport> analyze_query_report(std::string_view sql, const AnalyzeQueryOptions& options);

}  // namespace tarnwick
