// Reading PostgreSQL's string_to_array(s, d) for DuckDB: a NULL delimiter
// splits s into its characters, which DuckDB's split does with the empty
// delimiter; an empty delimiter keeps s whole in PostgreSQL but splits it
// in DuckDB, so that call is reported. A delimiter known only at run time
// takes both apart:
//
//   CASE WHEN s IS NULL THEN NULL WHEN d IS NULL THEN string_to_array(s, '')
//        WHEN d = '' THEN [s] ELSE string_to_array(s, d) END
#include <string>
#include <utility>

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

bool empty_string(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return false;
  const auto* s = std::get_if<ast::Literal::String>(&lit->value);
  return s && s->_0.empty();
}

bool is_literal(const Expression& e) { return e.is(Kind::Null) || e.is(Kind::Literal); }

Expression is_null(Expression e) {
  return make_binary<Kind::Is>(std::move(e), Expression::make<Kind::Null>());
}

Expression split_by_run_time_delimiter(Expression node) {
  ast::Function& f = node.get<Kind::Function>();
  Expression s = f.args[0];
  Expression d = f.args[1];
  Expression by_characters = node;
  by_characters.get<Kind::Function>().args[1] = make_empty_string_literal();
  ast::Array whole;
  whole.expressions.push_back(s);
  ast::Case split;
  split.whens.emplace_back(is_null(std::move(s)), Expression::make<Kind::Null>());
  split.whens.emplace_back(is_null(d), std::move(by_characters));
  split.whens.emplace_back(make_binary<Kind::Eq>(std::move(d), make_empty_string_literal()),
                           Expression::make<Kind::Array>(std::move(whole)));
  split.else_ = std::move(node);
  return Expression::make<Kind::Case>(std::move(split));
}

Result<Expression> characters(Expression node, const StatementContext& c) {
  ast::Function& f = node.get<Kind::Function>();
  if (f.args.size() != 2 || !word_equal(f.name, "string_to_array")) return node;
  if (empty_string(f.args[1])) {
    return Error::unsupported("string_to_array with an empty delimiter",
                              std::string(dialect_name(c.write_kind())));
  }
  if (f.args[1].is(Kind::Null)) f.args[1] = make_empty_string_literal();
  if (!is_literal(f.args[1])) return split_by_run_time_delimiter(std::move(node));
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_postgres_string_to_array_for_duckdb){
    .name = "rewrite_postgres_string_to_array_for_duckdb",
    .stage = Stage::SourceSide,
    .after = {"rewrite_duckdb_full_regex_match",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL},
    .write = DialectSet{DialectType::DuckDB},
    .node = characters,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
