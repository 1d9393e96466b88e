// Reading MySQL's ASCII(s), the first byte of s (0 for ''), for the targets
// whose ASCII gives the code point of the first character:
// CASE WHEN s = '' THEN 0 ELSE <the first byte of s's UTF-8 encoding> END,
// the byte spelled as each target reads it.
#include <array>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;

// PostgreSQL: GET_BYTE(CONVERT_TO(s, 'UTF8'), 0).
Expression postgres_first_byte(Expression s) {
  return call("GET_BYTE", call("CONVERT_TO", std::move(s), make_string_literal("UTF8")), number(0));
}

// DuckDB: the byte read from its hex digits,
// CAST('0x' || LEFT(HEX(ENCODE(s)), 2) AS INTEGER).
Expression duckdb_first_byte(Expression s) {
  Expression text = paren(make_dpipe(make_string_literal("0x"),
                                     call("LEFT", call("HEX", call("ENCODE", std::move(s))), number(2))));
  return cast(std::move(text), ast::DataType{ast::DataType::Int{}});
}

struct FirstByteForm {
  DialectType target;
  Expression (*first_byte)(Expression);
};

constexpr std::array kForms{
    FirstByteForm{DialectType::PostgreSQL, postgres_first_byte},
    FirstByteForm{DialectType::DuckDB, duckdb_first_byte},
};

Result<Expression> first_byte(Expression node, const StatementContext& context) {
  auto& f = node.get<Kind::Function>();
  if (f.args.size() != 1 || f.quoted || !f.qualified_name.empty() || !word_equal(f.name, "ASCII"))
    return untouched(std::move(node));
  for (const FirstByteForm& form : kForms) {
    if (form.target != context.write_kind()) continue;
    Expression s = std::move(f.args[0]);
    std::vector<std::tuple<Expression, Expression>> whens;
    whens.emplace_back(make_binary<Kind::Eq>(s, make_empty_string_literal()), number(0));
    return searched_case(std::move(whens), form.first_byte(std::move(s)));
  }
  return untouched(std::move(node));
}

}  // namespace

TW_PASS_ROW(spell_mysql_ascii_first_byte){
    .name = "spell_mysql_ascii_first_byte",
    .stage = Stage::WriteSide,
    .after = {"rewrite_mysql_date_arithmetic_as_dates",
              "both can change a Function, from mysql or tidb to postgresql or duckdb"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::DuckDB},
    .node = first_byte,
    .kinds = {Kind::Function},
    .calls = call_name_classes({"ASCII"}),
    .shares_walk = true,
};

}  // namespace tarnwick
