// The nested parse of the DuckDB rewrites that write a whole query as a
// filled template: the template is parsed without dialect through
// `grow_stack`, so the parse has room however deep the calling rewrite
// stands.
#include <optional>
#include <string>
#include <utility>

#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/sql_text.h"
#include "parser/parse.h"
#include "stack.h"
#include "transforms/duckdb/duckdb_rewrites.h"
#include "unicode_case.h"

namespace tarnwick {

namespace {

// The first statement of the template as a subquery.
Result<Expression> parse_template_statement(const std::string& sql) {
  TW_TRY(std::vector<Expression> statements, parse_sql_generic(sql));
  if (statements.empty()) return Error::generate("Failed to parse template SQL");
  ast::Subquery sub;
  sub.this_ = std::move(statements.front());
  return Expression::make<Kind::Subquery>(std::move(sub));
}

bool is_random_name(std::string_view name) {
  if (name.size() != 6) return false;
  return unicode_upper(name) == "RANDOM";
}

}  // namespace

Result<Expression> parse_template_query(std::string_view sql) {
  const std::string text(sql);
  return stack::grow_stack([&] { return parse_template_statement(text); });
}

std::optional<std::string> expression_sql_text(const Expression& e) { return default_sql_text(e); }

std::optional<std::pair<std::string, bool>> random_source_text(const Expression& e) {
  if (const auto* f = e.get_if<Kind::Function>(); f && is_random_name(f->name)) {
    if (f->args.empty()) return std::pair<std::string, bool>{"RANDOM()", true};
    auto text = expression_sql_text(f->args.front());
    if (!text) return std::nullopt;
    return std::pair<std::string, bool>{std::move(*text), false};
  }
  if (e.is(Kind::Random)) return std::pair<std::string, bool>{"RANDOM()", true};
  if (const auto* r = e.get_if<Kind::Rand>()) {
    if (!r->seed) return std::pair<std::string, bool>{"RANDOM()", true};
    auto text = expression_sql_text(*r->seed);
    if (!text) return std::nullopt;
    return std::pair<std::string, bool>{std::move(*text), false};
  }
  auto text = expression_sql_text(e);
  if (!text) return std::nullopt;
  return std::pair<std::string, bool>{std::move(*text), false};
}

}  // namespace tarnwick
