// Reading PostgreSQL calls whose DuckDB namesakes mean something else:
// regexp_split_to_array with a NULL pattern is NULL in PostgreSQL, where
// DuckDB's keeps the text whole, so a pattern known only at run time is
// tested first (a NULL literal gives NULL); OCTET_LENGTH of a text literal,
// which DuckDB takes only as a BLOB, is the count of the literal's UTF-8
// bytes; like_escape(pattern, escape), which rewrites a LIKE pattern for
// another escape character, is reported (DuckDB's like_escape is a match);
// so is ROW() of no fields, as DuckDB has no struct of none.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "dialect_set.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

const std::string* string_literal(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  const auto* s = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
  return s ? &s->_0 : nullptr;
}

// CASE WHEN p IS NULL THEN NULL ELSE regexp_split_to_array(s, p) END
Expression null_for_null_pattern(Expression node) {
  ast::Function& f = node.get<Kind::Function>();
  if (string_literal(f.args[1])) return node;
  if (f.args[1].is(Kind::Null)) return Expression::make<Kind::Null>();
  ast::Case split;
  split.whens.emplace_back(make_binary<Kind::Is>(f.args[1], Expression::make<Kind::Null>()),
                           Expression::make<Kind::Null>());
  split.else_ = std::move(node);
  return Expression::make<Kind::Case>(std::move(split));
}

Result<Expression> postgres_call(Expression node, const StatementContext& c) {
  ast::Function& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty()) return node;
  if (word_equal(f.name, "regexp_split_to_array") && (f.args.size() == 2 || f.args.size() == 3))
    return null_for_null_pattern(std::move(node));
  if (word_equal(f.name, "octet_length") && f.args.size() == 1) {
    if (const std::string* text = string_literal(f.args[0]))
      return make_number_literal(static_cast<std::int64_t>(text->size()));
    return node;
  }
  if (word_equal(f.name, "row") && f.args.empty())
    return Error::unsupported("ROW() of no fields", std::string(dialect_name(c.write_kind())));
  if (word_equal(f.name, "like_escape"))
    return Error::unsupported(
        "PostgreSQL's like_escape, a LIKE pattern rewritten for another escape character",
        std::string(dialect_name(c.write_kind())));
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_postgres_calls_for_duckdb){
    .name = "rewrite_postgres_calls_for_duckdb",
    .stage = Stage::SourceSide,
    .after = {"round_integer_casts_for_truncating_targets",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL},
    .write = DialectSet{DialectType::DuckDB},
    .node = postgres_call,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
