// Reading DuckDB's regexp_full_match(s, p), true when the whole of s
// matches, for another dialect whose regular-expression test finds a match
// anywhere: the pattern is anchored, regexp_matches(s, '^(?:' || p || ')$'),
// which the targets write as their own test (~, REGEXP).
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/queries.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

Expression anchored(Expression pattern) {
  if (const auto* lit = pattern.get_if<Kind::Literal>()) {
    if (const auto* s = std::get_if<ast::Literal::String>(&lit->value)) {
      return make_string_literal("^(?:" + s->_0 + ")$");
    }
  }
  std::vector<Expression> parts;
  parts.push_back(make_string_literal("^(?:"));
  parts.push_back(std::move(pattern));
  parts.push_back(make_string_literal(")$"));
  return make_named_function("CONCAT", std::move(parts));
}

Result<Expression> full_match(Expression node, const StatementContext&) {
  ast::Function& f = node.get<Kind::Function>();
  if (f.args.size() != 2 || !word_equal(f.name, "regexp_full_match")) return node;
  f.args[1] = anchored(std::move(f.args[1]));
  f.name = "regexp_matches";
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_duckdb_full_regex_match){
    .name = "rewrite_duckdb_full_regex_match",
    .stage = Stage::SourceSide,
    .step = 76,
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    .relation = Relation::Different,
    .node = full_match,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
