// Transpiling SQL text from a read dialect to a write dialect: one output
// text per input statement. The statements go through the pass registry's
// rows (passes/driver.h); this is the request around them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialects/mod.h"
#include "error.h"
#include "generator/core/generator.h"
#include "passes/driver.h"
#include "transforms/change_trace.h"
#include "transforms/statement_context.h"

namespace tarnwick {

// SQL text of `read` into texts of `write`, one per statement. With both
// dialects generic a statement only goes through the target-support checks
// and generation. Under warn, with `notes`, the call's notes are appended
// to it (see StatementContext::notes): what the target cannot express,
// found by the checks and by generation, each once. With `trace`, the rows
// and normalization rules that changed each statement are recorded in it,
// statement by statement (for tests and developers; the Python layer does
// not reach it).
Result<std::vector<std::string>> transpile_sql(const Dialect& read, std::string_view sql,
                                               const Dialect& write, const TranspileOptions& options,
                                               std::vector<std::string>* notes = nullptr,
                                               ChangeTrace* trace = nullptr);

// The ClickHouse adjustment of a request's limits: when all seven are at
// their defaults and either dialect is clickhouse, the tree depth and call
// depth limits become 4096 and 512.
ComplexityGuardOptions transpile_limits(const ComplexityGuardOptions& limits, DialectType read,
                                        DialectType write);

}  // namespace tarnwick
