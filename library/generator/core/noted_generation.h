// The generation of a transpiled statement that also hands back what it
// could not express: the unsupported-construct messages, which under warn
// and ignore stay in the text as comments too.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "error.h"
#include "expressions/expression.h"
#include "generator/core/generator.h"

namespace tarnwick {

// `generate_sql_with_options`, appending the messages of a successful
// generation to `messages`; with `noted`, the refusals kept already
// (`Generator::noted_constructs`).
Result<std::string> generate_sql_noting(const Dialect& dialect, const Expression& expression,
                                        std::optional<DialectType> source, const TranspileOptions& options,
                                        std::vector<std::string>& messages,
                                        const std::vector<Refusal>* noted = nullptr);

}  // namespace tarnwick
