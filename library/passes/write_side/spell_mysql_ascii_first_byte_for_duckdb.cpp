// Reading MySQL's ASCII(s), the first byte of s (0 for ''), for DuckDB,
// whose ASCII gives the code point of the first character: the first byte
// of the UTF-8 encoding read from its hex digits, CASE WHEN s = '' THEN 0
// ELSE CAST('0x' || LEFT(HEX(ENCODE(s)), 2) AS INTEGER) END.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/properties.h"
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
  Expression digits = call("LEFT", call("HEX", call("ENCODE", std::move(s))), number(2));
  ast::DPipe pipe;
  pipe.this_ = make_string_literal("0x");
  pipe.expression = std::move(digits);
  Expression text = paren(Expression::make<Kind::DPipe>(std::move(pipe)));
  return searched_case(std::move(whens), cast(std::move(text), ast::DataType{ast::DataType::Int{}}));
}

}  // namespace

TW_PASS_ROW(spell_mysql_ascii_first_byte_for_duckdb){
    .name = "spell_mysql_ascii_first_byte_for_duckdb",
    .stage = Stage::WriteSide,
    .step = 168,
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::DuckDB},
    .node = first_byte,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
