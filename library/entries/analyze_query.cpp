/*
 * Parses one SQL statement and hands its tree to the analysis; a parse failure is returned as the
 * error and no analysis runs.
 */
#include "entries/analyze_query.h"

#include <utility>

#include "entries/entries.h"

namespace tarnwick {

Result<AnalyzeQueryReport> analyze_query_report(std::string_view sql, const AnalyzeQueryOptions& options) {
  Result<Expression> statement = parse_one_with_dialect_type(sql, options.dialect, options.complexity_guard);
  if (!statement.ok()) return std::move(statement).error();
  return analyze_parsed_query(std::move(*statement), options);
}

}  // namespace tarnwick
