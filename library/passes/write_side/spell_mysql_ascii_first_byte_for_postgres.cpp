// Reading MySQL's ASCII(s), the first byte of s (0 for ''), for PostgreSQL,
// whose ASCII gives the code point of the first character: the first byte
// of the UTF-8 encoding, CASE WHEN s = '' THEN 0 ELSE
// GET_BYTE(CONVERT_TO(s, 'UTF8'), 0) END.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;

Result<Expression> first_byte(Expression node, const StatementContext&) {
  auto& f = node.get<Kind::Function>();
  if (f.args.size() != 1 || f.quoted || !f.qualified_name.empty() || !word_equal(f.name, "ASCII"))
    return node;
  Expression s = std::move(f.args[0]);
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(make_binary<Kind::Eq>(s, make_empty_string_literal()), number(0));
  Expression bytes = call("CONVERT_TO", std::move(s), make_string_literal("UTF8"));
  return searched_case(std::move(whens), call("GET_BYTE", std::move(bytes), number(0)));
}

}  // namespace

TW_PASS_ROW(spell_mysql_ascii_first_byte_for_postgres){
    .name = "spell_mysql_ascii_first_byte_for_postgres",
    .stage = Stage::WriteSide,
    .step = 248,
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = first_byte,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
