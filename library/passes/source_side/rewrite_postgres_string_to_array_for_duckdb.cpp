// Reading PostgreSQL's string_to_array(s, d) for DuckDB: a NULL delimiter
// splits s into its characters, which DuckDB's split does with the empty
// delimiter; an empty delimiter keeps s whole in PostgreSQL but splits it
// in DuckDB, so that call is reported.
#include <string>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/queries.h"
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

Result<Expression> characters(Expression node, const StatementContext& c) {
  ast::Function& f = node.get<Kind::Function>();
  if (f.args.size() != 2 || !word_equal(f.name, "string_to_array")) return node;
  if (empty_string(f.args[1])) {
    return Error::unsupported("string_to_array with an empty delimiter",
                              std::string(dialect_name(c.write_kind())));
  }
  if (f.args[1].is(Kind::Null)) f.args[1] = make_empty_string_literal();
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_postgres_string_to_array_for_duckdb){
    .name = "rewrite_postgres_string_to_array_for_duckdb",
    .stage = Stage::SourceSide,
    .step = 77,
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL},
    .write = DialectSet{DialectType::DuckDB},
    .node = characters,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
