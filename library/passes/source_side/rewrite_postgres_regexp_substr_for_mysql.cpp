// Reading PostgreSQL's regexp_substr(s, p) for MySQL: PostgreSQL gives NULL
// where p does not match, MariaDB's REGEXP_SUBSTR an empty text, which is
// also what an empty match gives. The match is tested first, with the same
// engine's REGEXP: CASE WHEN s REGEXP p THEN REGEXP_SUBSTR(s, p) END.
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> null_where_no_match(Expression node, const StatementContext&) {
  ast::Function& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || f.args.size() != 2 || !word_equal(f.name, "regexp_substr"))
    return node;
  ast::RegexpFunc match;
  match.this_ = f.args[0];
  match.pattern = f.args[1];
  ast::Case substring;
  substring.whens.emplace_back(Expression::make<Kind::RegexpLike>(std::move(match)), std::move(node));
  return Expression::make<Kind::Case>(std::move(substring));
}

}  // namespace

TW_PASS_ROW(rewrite_postgres_regexp_substr_for_mysql){
    .name = "rewrite_postgres_regexp_substr_for_mysql",
    .stage = Stage::SourceSide,
    .after = {"spell_postgres_encode_for_mysql",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL},
    .write = DialectSet{DialectType::MySQL},
    .node = null_where_no_match,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
