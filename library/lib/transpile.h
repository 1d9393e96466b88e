// Transpiling SQL text from a read dialect to a write dialect: one output
// text per input statement.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialects/mod.h"
#include "error.h"
#include "expressions/expression.h"
#include "generator/core/generator.h"

namespace tarnwick {

// What every statement of one transpile call shares.
struct StatementContext {
  Dialect read;
  Dialect write;
  TranspileOptions options;

  DialectType read_kind() const { return read.dialect_type; }
  DialectType write_kind() const { return write.dialect_type; }
  // Raise or immediate.
  bool at_least_raise() const { return options.unsupported_level >= ErrorLevel::Raise; }
};

// One step of the per-statement road: whether it runs for the context, and
// the step itself (a check gives the statement back unchanged).
struct TranspileStage {
  std::string_view name;
  bool (*applies)(const StatementContext&);
  Result<Expression> (*run)(Expression, const StatementContext&);
};

// The tree steps of statement transpiling in their fixed order; generation
// and the pretty Snowflake touch-up follow them.
std::span<const TranspileStage> transpile_stages();

// The names of the steps a statement goes through in this context, in
// order, ending with "generate" (and "snowflake_pretty_touch_up" for pretty
// Snowflake output).
std::vector<std::string_view> planned_stages(const StatementContext& context);

// One statement into the write dialect's text; the statement is consumed.
Result<std::string> transpile_statement(const StatementContext& context, Expression statement);

// SQL text of `read` into texts of `write`, one per statement. With both
// dialects generic a statement only goes through the target-support checks
// and generation.
Result<std::vector<std::string>> transpile_sql(const Dialect& read, std::string_view sql,
                                               const Dialect& write, const TranspileOptions& options);

// The ClickHouse adjustment of a request's limits: when all seven are at
// their defaults and either dialect is clickhouse, the tree depth and call
// depth limits become 4096 and 512.
ComplexityGuardOptions transpile_limits(const ComplexityGuardOptions& limits, DialectType read,
                                        DialectType write);

}  // namespace tarnwick
