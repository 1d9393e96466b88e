// Reading DuckDB's regexp_full_match(s, p), true when the whole of s
// matches, for another dialect whose regular-expression test finds a match
// anywhere: the pattern is anchored, regexp_matches(s, '^(?:' || p || ')$'),
// which the targets write as their own test (~, REGEXP).
#include <string>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

Expression anchored(Expression pattern) {
  if (const auto* lit = pattern.get_if<Kind::Literal>()) {
    if (const auto* s = std::get_if<ast::Literal::String>(&lit->value)) {
      return make_string_literal("^(?:" + s->_0 + ")$");
    }
  }
  // A || chain, NULL for a NULL pattern as the source's test gives: a CONCAT
  // call here would be read with DuckDB's rule, which skips NULL operands.
  Expression whole =
      make_dpipe(make_dpipe(make_string_literal("^(?:"), std::move(pattern)), make_string_literal(")$"));
  // In parentheses: PostgreSQL reads ~ and || at one precedence, left to right.
  ast::Paren paren;
  paren.this_ = std::move(whole);
  return Expression::make<Kind::Paren>(std::move(paren));
}

Result<Expression> full_match(Expression node, const StatementContext&) {
  ast::Function& f = node.get<Kind::Function>();
  if (f.args.size() != 2 || !word_equal(f.name, "regexp_full_match")) return untouched(std::move(node));
  f.args[1] = anchored(std::move(f.args[1]));
  f.name = "regexp_matches";
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_duckdb_full_regex_match){
    .name = "rewrite_duckdb_full_regex_match",
    .stage = Stage::SourceSide,
    .after = {{"read_regexp_replace_flags_for_mysql", "both can change a Function, from duckdb to mysql"},
              {"rewrite_duckdb_series_for_postgres", "both can change a Function, from duckdb to postgresql"},
              {"round_integer_casts_for_sqlite", "both can change a Function, from duckdb to sqlite"}},
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    .relation = Relation::Different,
    .node = full_match,
    .kinds = {Kind::Function},
    .calls = call_name_classes({"regexp_full_match"}),
    .shares_walk = true,
};

}  // namespace tarnwick
