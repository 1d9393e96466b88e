// Calls built from SQL for the tests of call rewrites: the call of a given
// name over arguments read as generic SQL (so that no parser rule turns a
// known name into a node of its own), and the SQL of what a rewrite gives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "entries/entries.h"
#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/operators_clauses.h"
#include "generator/core/generator.h"
#include "support/support.h"

namespace tarnwick::call_cases {

// NAME(args) as a plain call; `args` is comma-separated generic SQL.
inline ast::Function call_of(std::string_view name, std::string_view args) {
  Result<Expression> parsed = test_support::parse_expr("zz_placeholder(" + std::string(args) + ")");
  if (!parsed.ok() || !parsed->is(Kind::Function)) {
    ADD_FAILURE() << "arguments do not parse: " << args;
    return ast::Function{};
  }
  ast::Function f = std::move(parsed->get<Kind::Function>());
  f.name = std::string(name);
  return f;
}

// Generic SQL of one expression, or "error: ..." when it cannot be written.
inline std::string sql_of(const Expression& e, DialectType dialect = DialectType::Generic) {
  Result<std::string> text = generate_sql(dialect_of_type(dialect), e);
  return text.ok() ? *text : "error: " + text.error().to_string();
}

// The same for a rewrite result; an error gives "unsupported: <feature>" or
// "error: ...".
inline std::string sql_of(const Result<Expression>& r, DialectType dialect = DialectType::Generic) {
  if (!r.ok()) {
    if (r.error().kind == ErrorKind::Unsupported) return "unsupported: " + r.error().message;
    return "error: " + r.error().to_string();
  }
  return sql_of(*r, dialect);
}

}  // namespace tarnwick::call_cases
